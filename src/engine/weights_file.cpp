// SPDX-License-Identifier: GPL-3.0-or-later
// VEZOZUVA.$$$: one weight per selected historical year.
#include "engine/weights_file.h"

#include "constraints/statement_texts.h"
#include "engine/engine_files.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tessaret {

// Builds and writes the weights file. LeastSquaresSummary supplies the counts for the first line
// of a least-squares run. LineSatisfaction turns solver row states into one flag per
// definition-file line, for the ConstraintMark list. WeightsFileText then lays out the header
// line, the constraint line and one line per selected year. WriteWeightsFile writes that text.
WeightsSummary LeastSquaresSummary(std::span<const float> weights) {
    WeightsSummary s;
    s.UsableCount = static_cast<int>(weights.size());
    for (float w : weights) {
        s.SumOfWeights += w;
        s.SumOfSquares += w * w;
    }
    return s;
}

std::vector<bool> LineSatisfaction(std::span<const std::int16_t> rowState,
                                   std::span<const int> slotOfLine, const GroupRows* groups) {
    // Row r is rowState[r - 2]; a row outside rowState counts as unsatisfied rather than being an
    // error.
    auto rowSatisfied = [&](int r) {
        const int i = r - 2;
        return i >= 0 && i < static_cast<int>(rowState.size()) &&
               rowState[static_cast<std::size_t>(i)] == 1;
    };
    // Without groups, line k reads row k + 2. With groups, the rows are walked group by group, and
    // a line whose slot is in no group is reported unsatisfied.
    std::vector<bool> result;
    for (std::size_t k = 0; k < slotOfLine.size(); ++k) {
        if (groups == nullptr) {
            result.push_back(rowSatisfied(static_cast<int>(k) + 2));
            continue;
        }
        // The rows of a group are its moment rows, not one row per line.
        bool satisfied = false;
        int row = 2;
        std::size_t member = 0;
        for (int size : groups->Sizes) {
            // A negative size still spans abs(size) rows and members. For example, Sizes {2, -3}
            // with Members {4, 7, 1, 2, 3} puts slot 2 in the second group, covering rows 4..6.
            const auto count = static_cast<std::size_t>(std::abs(size));
            const auto first = groups->Members.begin() + static_cast<std::ptrdiff_t>(member);
            const auto end =
                groups->Members.begin() +
                static_cast<std::ptrdiff_t>(std::min(member + count, groups->Members.size()));
            if (std::find(first, end, slotOfLine[k]) != end) {
                satisfied = true;
                for (int r = row; r < row + static_cast<int>(count); ++r) {
                    satisfied = satisfied && rowSatisfied(r);
                }
                break;
            }
            row += static_cast<int>(count);
            member += count;
        }
        result.push_back(satisfied);
    }
    return result;
}

namespace {

// A NaN or infinite value stops the file with EInternalError instead of printing it.
void RequireFinite(float v) {
    if (!std::isfinite(v)) {
        throw EInternalError(std::string("Internal Error: a weight that is not a number for ") +
                             kWeightsFileName);
    }
}

} // namespace

std::string WeightsFileText(const WeightsSummary& summary, std::span<const ConstraintMark> marks,
                            const SeriesWindow& window, const UsableYearList& usable,
                            std::span<const float> weights) {
    // Weight column i belongs to usable.Years[i], so fewer weights than years cannot be mapped.
    if (weights.size() < usable.Years.size()) {
        throw EInternalError("Internal Error: " + std::to_string(weights.size()) + " weights for " +
                             std::to_string(usable.Years.size()) + " years");
    }
    CrlfText text;
    std::string first = "Climate Tessaret (";
    if (summary.LinearProgramming) {
        first += std::to_string(summary.SolutionsSearched) + ", " +
                 std::to_string(summary.OptimaAveraged) + ")";
    } else {
        RequireFinite(summary.SumOfWeights);
        RequireFinite(summary.SumOfSquares);
        // The suffix compares 2N with S2 in long double: N = 10 and S2 = 15 give 20 >= 15, so
        // "Minimum"; S2 = 25 gives "Maximum".
        first += std::to_string(summary.UsableCount) +
                 ", Sum(w):" + RealW(summary.SumOfWeights, 10, 6) +
                 ", Sum(w2):" + RealW(summary.SumOfSquares, 10, 6) + ", M" +
                 (2.0L * summary.UsableCount >= summary.SumOfSquares ? "in" : "ax") + "imum)";
    }
    text.Line(first);

    std::string constraints = "  Year /using met. otlk prob. constr:";
    for (const ConstraintMark& m : marks) {
        constraints +=
            " " + m.AreaName + PositionNumberText(m.AreaSlot) + (m.Satisfied ? "+" : "-");
    }
    text.Line(constraints);

    // Only selected years up to NoFrcstsPssbl are listed, clamped to 0..150 so that SeriesSelected
    // is indexed within its bounds.
    const int possible = std::clamp(window.NoFrcstsPssbl, 0, MaxHistoricalYears);
    for (int i = 1; i <= possible; ++i) {
        if (window.SeriesSelected[i] != 1) {
            continue;
        }
        // Selection index i maps to a calendar year: a start of 1950 with i = 3 gives 1952.
        const int year = window.HistStrtYr + i - 1;
        const auto at = std::find(usable.Years.begin(), usable.Years.end(), year);
        long double weight = -9.999999L; // a selected year without complete data
        if (at != usable.Years.end()) {
            const float w = weights[static_cast<std::size_t>(at - usable.Years.begin())];
            RequireFinite(w);
            weight = w;
        }
        text.Line(IntW(year, 6) + RealW(weight, 10, 6));
    }
    return text.Content();
}

void WriteWeightsFile(const std::filesystem::path& dir, const WeightsSummary& summary,
                      std::span<const ConstraintMark> marks, const SeriesWindow& window,
                      const UsableYearList& usable, std::span<const float> weights) {
    // The whole text is built before the write call, so a throw from WeightsFileText leaves no
    // file written.
    WriteFileAtomicallyOrThrow(StudyFile(dir, kWeightsFileName),
                               WeightsFileText(summary, marks, window, usable, weights));
}

} // namespace tessaret
