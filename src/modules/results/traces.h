// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Weighting the user's own ensemble: a traces file holds one value per
// historical year for each of its numeric columns (streamflow, lake levels,
// energy demand, lead times...), and the study's weights turn each column
// into weighted statistics with the definitions of weighted_stats.h.
//
//   Traces t = ReadTraces(file, wide);                    // EFileError naming file and line
//   ApplyResult a = ApplyWeights(results, t, options);    // std::invalid_argument for
//                                                         // an unknown column
//   ApplyTable(a) / ApplyJson(a) / ApplyCsv(a)
//
// Layouts (comma, semicolon or tab separated; the header decides):
//   long (default): a header with a "year" column and one column per
//                   variable; one row per historical year;
//   wide:           a header whose first cell names the rows and whose other
//                   cells are years; one row per variable.
// A value may be empty (or NA / NaN): that year has no value in that column.
// Years of the traces without a weight (not usable or not selected, or not a
// historical year of the study) and usable years missing in the traces are
// listed, never counted as zero: the statistics are over the years with both
// a weight and a value.
#include "modules/results/forecast_products.h"
#include "modules/results/study_results.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

struct Traces {
    std::vector<std::string> Columns;
    std::vector<int> Years; // in file order, each once
    // Values[column][row], row in Years order; nullopt for an empty cell.
    std::vector<std::vector<std::optional<double>>> Values;
};

// `file` names the file in messages ("flows.csv, line 4: ...").
Traces ParseTraces(std::string_view text, const std::string& file, bool wide);
// EFileError Missing when the file cannot be read, Malformed for bad content.
Traces ReadTraces(const std::filesystem::path& file, bool wide);
// The layout from the header: long when it has a "year" column, else wide.
Traces ReadTracesEitherLayout(const std::filesystem::path& file);

struct ApplyOptions {
    std::vector<std::string> Columns; // empty: every column
    std::vector<double> Quantiles = DefaultQuantileProbabilities();
    std::vector<double> Thresholds; // exceedance probabilities of these values
};

// One point of the exceedance curves: the share of the weight above Value.
struct ExceedancePoint {
    double Value = 0;
    double Weighted = 0;
    double Unweighted = 0;
};

struct TraceColumnResult {
    std::string Column;
    int Count = 0; // years with a weight and a value
    double WeightedMean = 0;
    double Mean = 0;
    std::vector<QuantileValue> Quantiles;     // Climatological: unweighted
    std::vector<ExceedanceValue> Exceedance;  // at the thresholds
    std::vector<ExceedancePoint> Curve;       // at every distinct value, ascending
    std::vector<int> UsableYearsWithoutValue; // usable years listed with an empty cell
};

struct ApplyResult {
    std::filesystem::path Study;
    std::vector<double> Quantiles;
    std::vector<double> Thresholds;
    std::vector<TraceColumnResult> Columns;
    std::vector<int> YearsWithoutWeight; // in the traces; selected but not usable, or not selected
    std::vector<int> YearsNotInStudy;    // in the traces; not a historical year of the settings
    std::vector<int> UsableYearsMissing; // usable years the traces do not list
};

ApplyResult ApplyWeights(const StudyResults& results, const Traces& traces,
                         const ApplyOptions& options);

// What the lists of years say, one line each (empty when nothing is missing).
std::vector<std::string> ApplyNotes(const ApplyResult& a);
std::string ApplyTable(const ApplyResult& a);
std::string ApplyJson(const ApplyResult& a);
// "column,quantity,probability,threshold,weighted,unweighted": mean,
// quantile and exceedance rows per column.
std::string ApplyCsv(const ApplyResult& a);

} // namespace tessaret
