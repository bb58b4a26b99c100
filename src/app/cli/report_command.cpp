// SPDX-License-Identifier: GPL-3.0-or-later
// report: what the weights of a study do, from the files a run left.
#include "cli/commands.h"
#include "foundation/files.h"
#include "modules/results/results_text.h"
#include "modules/results/study_results.h"
#include "modules/results/weighted_stats.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tessaret::cli {

namespace {

namespace fs = std::filesystem;

struct ReportOptions {
    std::string dir = ".";
    std::string csv;
    std::string pdf;
    bool json = false;
    std::vector<std::string> periods;
    std::vector<std::string> quantiles;
};

// The report the results view exports, drawn by the helper next to this
// program (it loads Qt, which the other commands do without), found next to
// this program or, installed, in <prefix>/libexec/tessaret. The helper prints
// its own error; returns its exit status (0 when the PDF was written).
int WritePdf(const ReportOptions& o) {
    fs::path helper = ProgramDirectory() / "tessaret-cli-pdf";
    if (std::error_code ec; !fs::exists(helper, ec)) {
        // installed: <prefix>/bin/tessaret-cli, <prefix>/libexec/tessaret/tessaret-cli-pdf
        helper = ProgramDirectory().parent_path() / "libexec" / "tessaret" / "tessaret-cli-pdf";
    }
    std::vector<std::string> arguments{helper.string(), o.dir, o.pdf};
    for (const std::string& period : o.periods) {
        arguments.push_back("--period=" + period);
    }
    for (const std::string& q : o.quantiles) {
        arguments.push_back("--quantile=" + q);
    }
    const std::string path = arguments.front();
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    if (access(path.c_str(), X_OK) != 0) {
        PrintError(fmt::format("cannot write the PDF report: the helper program {} is missing "
                               "(it is looked for next to tessaret-cli, then in "
                               "../libexec/tessaret)",
                               path));
        return kExitUnavailable;
    }
    std::fflush(stdout);
    // A parent that ignores SIGCHLD would leave nothing to wait for.
    std::signal(SIGCHLD, SIG_DFL);
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
        error != 0) {
        PrintError(fmt::format("cannot run the helper program {}: {}", path, std::strerror(error)));
        return kExitUnavailable;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw EFileError("Cannot run " + path);
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kExitInternal;
}

void Report(const ReportOptions& o) {
    ResultsOptions options;
    try {
        options = ReportResultsOptions(o.periods, o.quantiles);
    } catch (const std::invalid_argument& e) {
        PrintError(e.what());
        SetExitCode(kExitUsage);
        return;
    }
    if (!OneFormatOnStdout(o.json, o.csv)) {
        return;
    }
    const StudyResults results = ReadStudyResults(o.dir, options);
    if (!o.csv.empty() && o.csv != "-") {
        WriteResultsCsv(results, o.csv);
    }
    if (!o.pdf.empty()) {
        const int status = WritePdf(o);
        if (status != 0) {
            const bool fileFault = status == kExitMalformed || status == kExitMissing ||
                                   status == kExitUnwritable || status == kExitUnavailable ||
                                   status == kExitIoError;
            SetExitCode(fileFault ? status : kExitInternal);
            return;
        }
    }
    // The table is read on a terminal: the study's path is shown with its
    // control characters escaped (JSON escapes them itself).
    const auto table = [&] {
        StudyResults shown = results;
        shown.Dir = PrintablePath(results.Dir);
        return ResultsTable(shown);
    };
    // JSON keeps the notes too.
    PrintResultWithNotes(o.json         ? ResultsJson(results)
                         : o.csv == "-" ? AllCsv(results)
                                        : table(),
                         results.Notes);
}

} // namespace

void RegisterReportCommand(CLI::App& app) {
    static ReportOptions options;
    auto* r = app.add_subcommand(
        "report", "the weights, effective ensemble size and achieved probabilities of a study");
    r->add_option("--dir", options.dir, "study directory (default: the current directory)")
        ->check(CLI::ExistingDirectory);
    r->add_option("--csv", options.csv,
                  "write the weights (year, weight, usable) to FILE, and the constraint table, "
                  "the forecast products and the years by weight to FILE with -constraints, "
                  "-products and -years before its extension; - writes all four to stdout, "
                  "separated by an empty line");
    r->add_option("--pdf", options.pdf,
                  "write the results view as a PDF report to FILE (no display needed)");
    r->add_flag("--json", options.json, "print JSON instead of the table");
    r->add_option("--period", options.periods,
                  "also give the forecast products of this period in every area, e.g. "
                  "2025-07-01:2025-07-31 (repeatable)");
    r->add_option("--quantiles", options.quantiles,
                  "quantiles of the products as percentages (default 10,25,50,75,90)")
        ->delimiter(',');
    r->callback([] { Guarded([] { Report(options); }); });
}

} // namespace tessaret::cli
