// SPDX-License-Identifier: GPL-3.0-or-later
// apply: the study's weights on the user's own ensemble traces.
#include "cli/commands.h"
#include "foundation/files.h"
#include "modules/results/study_results.h"
#include "modules/results/traces.h"

#include <cstdio>
#include <fmt/format.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaret::cli {

namespace {

struct ApplyCommandOptions {
    std::string dir = ".";
    std::string traces;
    std::vector<std::string> columns;
    std::vector<std::string> quantiles;
    std::vector<std::string> thresholds;
    bool wide = false;
    bool json = false;
    std::string csv;
};

// The steps run in a fixed order. First the number lists are parsed, then the stdout format is
// checked, then the traces and the study's weights are read, then the weights are applied, then
// any CSV file is written, and the result is printed last. A usage error in the first two steps
// therefore stops the command before any file is read.
void Apply(const ApplyCommandOptions& o) {
    ApplyOptions options;
    options.Columns = o.columns;
    try {
        // Quantiles replace the ApplyOptions default only when given. Thresholds are assigned
        // every time, so with no --thresholds the list is empty.
        if (!o.quantiles.empty()) {
            options.Quantiles = ParseQuantileList(o.quantiles);
        }
        options.Thresholds = ParseNumberList(o.thresholds);
    } catch (const std::invalid_argument& e) {
        PrintError(e.what());
        SetExitCode(kExitUsage);
        return;
    }
    if (!OneFormatOnStdout(o.json, o.csv)) {
        return;
    }
    const Traces traces = ReadTraces(o.traces, o.wide);
    ResultsOptions weightsOnly;
    // Only the weights are needed, so the samples are not read.
    weightsOnly.Samples = false;
    const StudyResults results = ReadStudyResults(o.dir, weightsOnly);
    ApplyResult applied;
    try {
        applied = ApplyWeights(results, traces, options);
    } catch (const std::invalid_argument& e) {
        PrintError(e.what());
        SetExitCode(kExitUsage);
        return;
    }
    // With --csv FILE the file is written first. Stdout still gets the JSON or the table; only "-"
    // sends the CSV to stdout.
    if (!o.csv.empty() && o.csv != "-") {
        WriteFileAtomicallyOrThrow(o.csv, ApplyCsv(applied));
    }
    // The table is read on a terminal: the study's path is shown with its
    // control characters escaped (JSON escapes them itself).
    const auto table = [&] {
        // A copy is escaped, so the JSON, the CSV and ApplyNotes still see the raw path.
        ApplyResult shown = applied;
        shown.Study = PrintablePath(applied.Study);
        return ApplyTable(shown);
    };
    // --json wins, then --csv -, else the table. OneFormatOnStdout has already refused both at
    // once. The lambda runs only when the table is chosen.
    PrintResultWithNotes(o.json         ? ApplyJson(applied)
                         : o.csv == "-" ? ApplyCsv(applied)
                                        : table(),
                         ApplyNotes(applied));
}

} // namespace

void RegisterApplyCommand(CLI::App& app) {
    // Static because the callback runs during parsing, after this function has returned, and CLI11
    // writes into these fields.
    static ApplyCommandOptions options;
    auto* a = app.add_subcommand(
        "apply", "weight your own ensemble traces (one value per historical year) with the "
                 "study's weights: weighted and unweighted mean, quantiles and exceedance");
    a->add_option("--dir", options.dir, "study directory (default: the current directory)")
        ->check(CLI::ExistingDirectory);
    a->add_option("--traces", options.traces,
                  "CSV file: a \"year\" column and one numeric column per variable or lead "
                  "time, one row per historical year")
        ->required();
    a->add_option("--column", options.columns, "only these columns (repeatable)");
    // With delimiter ',' the text "10,50,90" yields three entries, and the option may also be
    // repeated.
    a->add_option("--quantiles", options.quantiles,
                  "quantiles as percentages (default 10,25,50,75,90)")
        ->delimiter(',');
    a->add_option("--thresholds", options.thresholds,
                  "exceedance probabilities of these values, in the traces' units")
        ->delimiter(',');
    a->add_flag("--wide", options.wide,
                "the traces file has one column per year (header: a name, then the years) and "
                "one row per variable");
    a->add_flag("--json", options.json, "print JSON instead of the table");
    a->add_option("--csv", options.csv,
                  "write column,quantity,probability,threshold,weighted,unweighted to FILE "
                  "(- for stdout)");
    // Exceptions from reading the traces or results, or from writing the CSV, are printed by
    // Guarded and set the exit status.
    a->callback([] { Guarded([] { Apply(options); }); });
}

} // namespace tessaret::cli
