// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The equation part of a weights run: the table of the chosen method, its
// rows, the solve and the result files. The statement records stay with the
// run; this part sees only the fields its rows use.
#include "engine/row_inputs.h"
#include "engine/samples.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tessaret {

class FileGeneration;

struct RunRowsInput {
    bool LinearProgramming = false;
    bool Distributions = false;
    bool AllYears = false;
    // Per definition-file line k = 1..n (index k - 1).
    std::vector<RowStatement> Lines;
    std::vector<int> SampleOfLine; // period sample record of the line's constraint
    std::vector<int> SlotOfLine;
    std::vector<std::string> AreaOfLine; // area name of the line's constraint
    std::vector<int> AreaSlotOfLine;
    std::vector<int> DistributionOfLine;
    GroupTable Groups; // as the file gives them (slots)
};

struct RunSolution {
    int Code = 0; // 0 or 7
    int SolutionsSearched = 0;
    int OptimaAveraged = 0;
    int UsedCount = 0;
    // Per definition-file line: kept in the final problem, met by the weights.
    std::vector<bool> LineUsed;
    std::vector<bool> LineMet;
};

class RunEquations {
public:
    RunEquations(RunRowsInput input, const UsableYearList& usable);
    ~RunEquations();
    RunEquations(const RunEquations&) = delete;
    RunEquations& operator=(const RunEquations&) = delete;

    enum class Rows { Accepted, Rejected, FitFailed };
    // Builds every row; stops at the first rejected one.
    Rows BuildRows(const SampleTable& samples);
    // Members of the groups that could not be fitted, in row order.
    const std::vector<int>& FailedMembers() const;

    // Puts EQUATION.$$$ into `files`, solves, puts VEZOZUVA.$$$. `objective`
    // only for linear programming. May raise EInternalError.
    RunSolution Solve(FileGeneration& files, const SeriesWindow& window,
                      std::span<const float> objective, int maxOptima, int maxSolutions);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tessaret
