// report: what the weights of a study do, from the files a run left.
#include "cli/commands.h"
#include "modules/results/results_text.h"
#include "modules/results/study_results.h"
#include "ui/weights/results_charts.h"

#include <QApplication>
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
    std::string pdf;
    bool json = false;
};

// The report the results view exports, drawn without a display: the command
// line never shows a window, so it always takes the offscreen platform.
void WritePdf(const StudyResults& results, const fs::path& file) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tessaret-cli";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ui::WriteResultsPdf(results, file);
}

void Report(const ReportOptions& o) {
    try {
        const StudyResults results = ReadStudyResults(o.dir);
        if (!o.csv.empty()) {
            WriteResultsCsv(results, o.csv, ConstraintsCsvPath(o.csv));
        }
        if (!o.pdf.empty()) {
            WritePdf(results, o.pdf);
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
    r->add_option("--pdf", options.pdf,
                  "write the results view as a PDF report to FILE (no display needed)");
    r->add_flag("--json", options.json, "print JSON instead of the table");
    r->callback([] { Report(options); });
}

} // namespace tessaret::cli
