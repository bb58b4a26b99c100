// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the weights of a study do, rebuilt from the files a run leaves: the
// weight of every historical year, how well the weighted ensemble meets each
// constraint, the effective ensemble size and the weighted against the
// unweighted distribution of every constrained period.
//
//   StudyResults r = ReadStudyResults(dir);   // throws EResultsError
//   r.EffectiveSize, r.Years, r.Constraints, r.Cdfs, r.Objective, r.Notes
//
// Files read (names in any case):
//   VEZOZUVA.$$$   required: the weights, the usable years, the constraints'
//                  areas and positions and whether each row was met;
//   SIMULATE.$$$   required: forecast and series start (the day shift of every
//                  year) and the historical years;
//   ClimOtlk.$$$   the readable twin of the definition file, kept after a run
//                  only when the definition parameters are to be output: the
//                  method, the ranked statements and the objective events.
//                  Without it the statements are taken from the area
//                  information files CLIMOTLK.<area> at the positions the
//                  weights file names (a note says so);
//   CLIMATE.<area> the daily data the samples are averaged from; an area
//                  whose file cannot be read leaves its constraints without
//                  values (a note says why);
//   EQUATION.$$$   linear programming only: the objective's 0/1 vector;
//   LINPUSER.$$$   linear programming without a kept definition: the
//                  objective event's text as the event table holds it now;
//   AgncStrd.      the agency choice that names the constraint positions.
// Nothing is written.
//
// The forecast products (forecast_products.h) come from the same samples: one
// per area, variable, period and reference years that a constraint names, and
// one per area and variable for every period asked for in ResultsOptions.
#include "engine/samples.h"
#include "foundation/files.h"
#include "modules/results/forecast_products.h"

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaret {

// A study whose results cannot be shown; the message says which file and why.
// A file fault: the study's files are missing (FileFault::Missing) or do not
// fit together (FileFault::Malformed, the default).
class EResultsError : public EFileError {
public:
    using EFileError::EFileError;
};

enum class YearState { Usable, Unusable, Unselected };

struct YearWeight {
    int Year = 0;
    double Weight = 0; // 0 for years that are not usable
    YearState State = YearState::Unselected;
};

struct ConstraintResult {
    int Line = 0; // 1..n, the priority order of the run
    std::string Area;
    int Position = 0;     // the constraint position within its area, 1..100
    std::string Text;     // as the priority dialog shows it ("<=" for "&<")
    std::string Equation; // the equation text, the same way
    std::string Relation; // "<", "<=", "=", ">=", ">"
    double Stated = 0;    // the stated probability
    // Fractions of the usable years in the statement's class: unweighted
    // (every weight 1) and weighted. Absent when the sample could not be read.
    std::optional<double> Climatological;
    std::optional<double> Achieved;
    bool Met = false; // the weights file marks the row '+': met by the final weights
    // Whether the engine kept the constraint in its final solution; known
    // only from the run record.
    std::optional<bool> Used;
    int Cdf = -1;        // index into StudyResults::Cdfs, -1 without one
    std::string Problem; // why there are no values

    // Achieved minus stated; absent without an achieved value.
    std::optional<double> Difference() const;
};

struct CdfPoint {
    double Value = 0;      // period mean of the year, in °C or mm/day
    double Unweighted = 0; // fraction of the usable years with a mean <= Value
    double Weighted = 0;   // the same, weighted
};

// The sample of one constrained period and variable over the usable years.
struct SampleCdf {
    std::string Area;
    char Variable = 'T';          // 'T' temperature, 'P' precipitation
    std::int32_t PeriodStart = 0; // day numbers
    std::int32_t PeriodEnd = 0;
    std::vector<CdfPoint> Points; // ascending in Value
    // The reference terciles of the period (of the first constraint that
    // names it), in the same unit.
    std::optional<double> LowerTercile;
    std::optional<double> UpperTercile;
    int RefBegin = 0;
    int RefEnd = 0;
    const char* Unit() const { return Variable == 'P' ? "mm/day" : "°C"; }
    std::string Title() const; // "DUB T 2025-06-01..2025-06-30"
};

struct ObjectiveResult {
    // The designated event in words ("DUB temperature 2025-06-01..2025-08-31
    // above the 0.667 quantile of 1961-1990 AND ..."), or empty when unknown.
    std::string Text;
    std::vector<std::string> Events; // every event line of the twin, for its components
    double Climatological = 0;
    double Achieved = 0;
};

// What to compute besides what the files hold.
struct ResultsOptions {
    std::vector<double> Quantiles = DefaultQuantileProbabilities();
    // Periods asked for (forecast calendar), a product for every area and
    // variable of the study each.
    std::vector<PeriodDays> Periods;
    // False: only the weights (no climate file is read).
    bool Samples = true;
};

// Options from their command-line text: periods "2025-07-01:2025-07-31" and
// quantiles ("10,25" as percentages or "0.1,0.25"; empty: the default).
// Throws std::invalid_argument quoting bad text.
ResultsOptions ReportResultsOptions(const std::vector<std::string>& periods,
                                    const std::vector<std::string>& quantiles);

// Where an area's climate record came from, when it was imported.
struct RecordSource {
    std::string Area;
    std::string NoteFile; // "IMPORT.DUB"
    std::string Summary;  // "imported from dly532.csv (csv), 1942-01-01 .. 2025-05-31, ..."
};

struct StudyResults {
    std::filesystem::path Dir;
    std::string ForecastStart;    // "1 Jun 2025"
    std::string ForecastStartIso; // "2025-06-01"
    int Method = 0;               // 1..6; 0 when neither run record nor definition tells
    std::string MethodText;
    bool LinearProgramming = false;
    bool Parametric() const { return Method >= 4 && Method <= 6; }
    std::vector<YearWeight> Years; // every historical year of the settings
    int UsableCount = 0;
    // As the weights file prints them (least squares), or summed the way its
    // writer sums them: in single precision over the usable years.
    double SumOfWeights = 0;
    double SumOfSquares = 0;
    double EffectiveSize = 0; // (sum w)^2 / (sum w^2)
    std::vector<ConstraintResult> Constraints;
    std::vector<SampleCdf> Cdfs;
    std::optional<ObjectiveResult> Objective;
    std::vector<ForecastProduct> Products;
    std::vector<RankedYear> RankedYears; // usable years, heaviest first
    std::vector<double> Quantiles;       // the quantile probabilities of the products
    std::vector<std::string> Notes;      // what is missing or could not be read
    std::vector<RecordSource> Sources;   // the imported records among the study's areas

    // Usable years and their weights, in year order.
    std::vector<int> UsableYears() const;
    std::vector<double> UsableWeights() const;
    // Whether a historical year of the settings has no weight.
    bool AnyYearWithoutWeight() const;
};

// (sum w)^2 / (sum w^2); 0 when every weight is 0 or there is none.
double EffectiveEnsembleSize(std::span<const double> weights);

// Weighted fraction of `inClass` over all entries; 0 when the weights sum to 0.
double WeightedFraction(std::span<const double> weights, const std::vector<bool>& inClass);

// Throws EResultsError when VEZOZUVA.$$$ or SIMULATE.$$$ is missing or cannot
// be read, or when they do not belong to each other.
StudyResults ReadStudyResults(const std::filesystem::path& dir, const ResultsOptions& options = {});

} // namespace tessaret
