#pragma once
// The engine's own text files: the intermediate samples (Samples.$$$), the
// equation set as built (EQUATION.$$$) and the weights (VEZOZUVA.$$$). All are
// written for people to read; every number has its fixed width, and a number
// wider than its field takes more room.
#include "engine/samples.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tessaret {

class WeightEquations;
class LpEquations;

inline constexpr const char* kSamplesFileName = "Samples.$$$";
inline constexpr const char* kEquationFileName = "EQUATION.$$$";
inline constexpr const char* kWeightsFileName = "VEZOZUVA.$$$";

// One block of nine lines per period sample; values shown divided by 100.
// `areaNames` is indexed by area number - 1.
std::string SamplesFileText(const SampleTable& samples, std::span<const std::string> areaNames);
void WriteSamplesFile(const std::filesystem::path& dir, const SampleTable& samples,
                      std::span<const std::string> areaNames);

// RealW(value, width, decimals) appended to `out`, without the general extended
// formatting for the whole numbers that make up most of an equation table.
void AppendRealW(std::string& out, float value, int width, int decimals);

// Every row as built: its number, a blank, the coefficients without separators
// and the right-hand side. Counting rows show one digit per column; moment rows
// of a distributions run three decimals per coefficient.
std::string EquationFileText(const WeightEquations& table);
// The objective vector first (row " 0 "), then the rows.
std::string EquationFileText(const LpEquations& table, std::span<const float> objective);
void WriteEquationFile(const std::filesystem::path& dir, const WeightEquations& table);
void WriteEquationFile(const std::filesystem::path& dir, const LpEquations& table,
                       std::span<const float> objective);

// The counts of the first line of the weights file.
struct WeightsSummary {
    bool LinearProgramming = false;
    int UsableCount = 0;    // N
    float SumOfWeights = 0; // S1
    float SumOfSquares = 0; // S2
    int SolutionsSearched = 0;
    int OptimaAveraged = 0;
};
// N, S1 and S2 over the weights of the usable years, summed in single precision.
WeightsSummary LeastSquaresSummary(std::span<const float> weights);

// One entry of the constraint list of the weights file, in definition-file
// line order.
struct ConstraintMark {
    std::string AreaName;
    int AreaSlot = 0; // the constraint's position within its area, 1..100
    bool Satisfied = false;
};

// Satisfaction of each definition-file line. `rowState[r - 2]` is the state of
// row r (the rows after the sum row). Non-parametric rows follow the lines one
// to one. In a distributions run the rows are the moment rows of the groups
// in row order, so a line reports its own group's rows: all satisfied or not.
struct GroupRows {
    std::vector<int> Sizes;   // in row order
    std::vector<int> Members; // slots in row order
};
std::vector<bool> LineSatisfaction(std::span<const std::int16_t> rowState,
                                   std::span<const int> slotOfLine, const GroupRows* groups);

// Weight of each selected year of the settings (years 1 .. NoFrcstsPssbl), in
// year order; a selected year that is not usable is listed with -9.999999.
std::string WeightsFileText(const WeightsSummary& summary, std::span<const ConstraintMark> marks,
                            const SeriesWindow& window, const UsableYearList& usable,
                            std::span<const float> weights);
void WriteWeightsFile(const std::filesystem::path& dir, const WeightsSummary& summary,
                      std::span<const ConstraintMark> marks, const SeriesWindow& window,
                      const UsableYearList& usable, std::span<const float> weights);

} // namespace tessaret
