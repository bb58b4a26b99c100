// report: what the weights of a study do, from the files a run left.
#include "cli/commands.h"
#include "modules/results/results_text.h"
#include "modules/results/study_results.h"

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string>

namespace tessaret::cli {

namespace {

namespace fs = std::filesystem;

struct ReportOptions {
    std::string dir = ".";
    std::string csv;
    bool json = false;
};

void Report(const ReportOptions& o) {
    try {
        const StudyResults results = ReadStudyResults(o.dir);
        if (!o.csv.empty()) {
            WriteResultsCsv(results, o.csv, ConstraintsCsvPath(o.csv));
        }
        fmt::print("{}", o.json ? ResultsJson(results) : ResultsTable(results));
        SetExitCode(0);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        fmt::print(stderr, "tessaret-cli: {}\n", e.what());
        SetExitCode(kExitInternal);
    }
}

} // namespace

void RegisterReportCommand(CLI::App& app) {
    static ReportOptions options;
    auto* r = app.add_subcommand(
        "report", "the weights, effective ensemble size and achieved probabilities of a study");
    r->add_option("--dir", options.dir, "study directory (default: the current directory)")
        ->check(CLI::ExistingDirectory);
    r->add_option("--csv", options.csv,
                  "write the weights (year, weight, usable) to FILE and the constraint table "
                  "to FILE with -constraints before its extension");
    r->add_flag("--json", options.json, "print JSON instead of the table");
    r->callback([] { Report(options); });
}

} // namespace tessaret::cli
