// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weights file (VEZOZUVA.$$$): its counts, the constraint list with what
// each line achieved, and the weight of every selected year.
#include "engine/samples.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tessaret {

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
