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
//   AgncStrd.      the agency choice that names the constraint positions.
// Nothing is written.
#include "foundation/files.h"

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
    bool Used = false;   // the row was met in the final solution
    int Cdf = -1;        // index into StudyResults::Cdfs, -1 without one
    std::string Problem; // why there are no values

    // Achieved minus stated; absent without an achieved value.
    std::optional<double> Difference() const;
};

struct CdfPoint {
    double Value = 0;      // period mean of the year, in the data's own units
    double Unweighted = 0; // fraction of the usable years with a mean <= Value
    double Weighted = 0;   // the same, weighted
};

// The sample of one constrained period and variable over the usable years.
struct SampleCdf {
    std::string Area;
    char Variable = 'T';          // 'T' temperature, 'P' precipitation
    std::string Period;           // "01Jun2025-30Jun2025"
    std::vector<CdfPoint> Points; // ascending in Value
    std::string Title() const;    // "DUB T 01Jun2025-30Jun2025"
};

struct ObjectiveResult {
    std::string Text; // the designated event as the definition twin lists it, or empty
    std::vector<std::string> Events; // every event line of the twin, for its components
    double Climatological = 0;
    double Achieved = 0;
};

struct StudyResults {
    std::filesystem::path Dir;
    std::string ForecastStart; // "1 Jun 2025"
    int Method = 0;            // 1..6; 0 when the definition twin is missing
    std::string MethodText;
    bool LinearProgramming = false;
    std::vector<YearWeight> Years; // every historical year of the settings
    int UsableCount = 0;
    double SumOfWeights = 0;
    double SumOfSquares = 0;
    double EffectiveSize = 0; // (sum w)^2 / (sum w^2)
    std::vector<ConstraintResult> Constraints;
    std::vector<SampleCdf> Cdfs;
    std::optional<ObjectiveResult> Objective;
    std::vector<std::string> Notes; // what is missing or could not be read
};

// (sum w)^2 / (sum w^2); 0 when every weight is 0 or there is none.
double EffectiveEnsembleSize(std::span<const double> weights);

// Weighted fraction of `inClass` over all entries; 0 when the weights sum to 0.
double WeightedFraction(std::span<const double> weights, const std::vector<bool>& inClass);

// Throws EResultsError when VEZOZUVA.$$$ or SIMULATE.$$$ is missing or cannot
// be read, or when they do not belong to each other.
StudyResults ReadStudyResults(const std::filesystem::path& dir);

} // namespace tessaret
