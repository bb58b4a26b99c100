// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/run_equations.h"

#include "engine/constraint_rows.h"
#include "engine/engine_files.h"
#include "engine/equations.h"
#include "engine/group_fits.h"
#include "engine/least_squares.h"
#include "engine/lp_solver.h"
#include "engine/weights_file.h"
#include "foundation/errors.h"
#include "foundation/files.h"

#include <optional>

namespace tessaret {

// The constructor engages exactly one of Weights and Lp, chosen by LinearProgramming. Groups and
// Failed stay empty until BuildRows fills them in a parametric run.
struct RunEquations::Impl {
    RunRowsInput In;
    UsableYearList Usable;
    std::optional<WeightEquations> Weights;
    std::optional<LpEquations> Lp;
    OrderedGroups Groups;
    std::vector<int> Failed;

    EquationRows& Table() {
        // The constructor always engages one of the two tables, so this never dereferences an
        // empty optional.
        return Lp ? static_cast<EquationRows&>(*Lp) : static_cast<EquationRows&>(*Weights);
    }
};

RunEquations::RunEquations(RunRowsInput input, const UsableYearList& usable)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.In = std::move(input);
    m.Usable = usable;
    // n counts the definition-file lines and sizes the table; years counts the usable years.
    const int n = static_cast<int>(m.In.Lines.size());
    const int years = usable.Count();
    if (m.In.LinearProgramming) {
        m.Lp.emplace(years, m.In.Distributions, usable.FirstUsableYear, n);
    } else {
        // Parametric rows are equalities of group members only: no slack columns.
        std::vector<int> codes;
        for (const RowStatement& s : m.In.Lines) {
            // The test is the same for every line. In a parametric run no code is collected, so
            // CountSlacks gets an empty list whatever codes the lines carry.
            if (!m.In.Distributions) {
                codes.push_back(s.Code);
            }
        }
        const SlackCounts slacks = CountSlacks(codes);
        m.Weights.emplace(years, n, slacks.strict, slacks.nonStrict, usable.FirstUsableYear,
                          m.In.AllYears, m.In.Distributions);
    }
}

RunEquations::~RunEquations() = default;

RunEquations::Rows RunEquations::BuildRows(const SampleTable& samples) {
    Impl& m = *impl_;
    // Adds the row of line index `line` to whichever table is engaged. The line's sample is found
    // by the 1-based record number that SampleOfLine holds. Group members get quantile rows and
    // the other lines get statement rows.
    auto add = [&](std::size_t line, bool quantile) {
        const PeriodSample& sample = samples[m.In.SampleOfLine[line]];
        const RowStatement& s = m.In.Lines[line];
        if (m.Lp) {
            return quantile ? AddQuantileRow(*m.Lp, sample, s) : AddStatementRow(*m.Lp, sample, s);
        }
        return quantile ? AddQuantileRow(*m.Weights, sample, s)
                        : AddStatementRow(*m.Weights, sample, s);
    };
    // Without distributions each line gives one statement row, in line order. The first rejected
    // row ends the build, and the rows before it stay in the table.
    if (!m.In.Distributions) {
        for (std::size_t k = 0; k < m.In.Lines.size(); ++k) {
            if (!add(k, false)) {
                return Rows::Rejected;
            }
        }
        return Rows::Accepted;
    }
    // Slots run 1..100, so 101 entries let the slot itself be the index; a slot without a line
    // keeps 0. Example: SlotOfLine {7, 3} gives lineOfSlot[7] = 1 and lineOfSlot[3] = 2. at()
    // throws std::out_of_range for a slot above 100.
    std::vector<int> lineOfSlot(101, 0);
    std::vector<int> codeOfSlot(101, 0);
    for (std::size_t k = 0; k < m.In.SlotOfLine.size(); ++k) {
        const auto slot = static_cast<std::size_t>(m.In.SlotOfLine[k]);
        lineOfSlot.at(slot) = static_cast<int>(k) + 1;
        codeOfSlot.at(slot) = m.In.DistributionOfLine[k];
    }
    m.Groups = OrderGroups(m.In.Groups, lineOfSlot, codeOfSlot);
    // Rows are added in group-member order, not line order, which is why Solve passes the groups
    // when it maps rows back to lines.
    for (int slot : m.Groups.Members) {
        if (!add(static_cast<std::size_t>(lineOfSlot[static_cast<std::size_t>(slot)] - 1), true)) {
            return Rows::Rejected;
        }
    }
    if (!FitGroups(m.Table(), m.Groups.Sizes, m.Groups.Kinds)) {
        // Kept so that after FitFailed the caller can report the members through FailedMembers().
        m.Failed = tessaret::FailedMembers(m.Groups.Sizes, m.Groups.Members);
        return Rows::FitFailed;
    }
    return Rows::Accepted;
}

const std::vector<int>& RunEquations::FailedMembers() const {
    return impl_->Failed;
}

RunSolution RunEquations::Solve(FileGeneration& files, const SeriesWindow& window,
                                std::span<const float> objective, int maxOptima, int maxSolutions) {
    Impl& m = *impl_;
    const int years = m.Usable.Count();
    const int rows = m.Table().RowCount();
    RunSolution solution;
    std::vector<float> weights;
    std::vector<std::int16_t> rowState;
    std::vector<std::int16_t> rowKept;
    WeightsSummary summary;
    if (m.Lp) {
        // The equation file is put before the solve, so it is in `files` even when the solver
        // raises.
        files.Put(kEquationFileName, EquationFileText(*m.Lp, objective));
        const LpResult r = SolveLp(*m.Lp, objective, maxOptima, maxSolutions);
        // Solver results are 1-based; weights 1..years become a 0-based vector for the weights
        // file.
        for (int i = 1; i <= years; ++i) {
            weights.push_back(r.weights[static_cast<std::size_t>(i)]);
        }
        // c stops before `rows`, so rows - 1 row states and kept flags are taken.
        for (int c = 1; c < rows; ++c) {
            rowState.push_back(r.constraintState[static_cast<std::size_t>(c)]);
            // Rows are dropped from the last one upward: the first usedCount stay.
            rowKept.push_back(c <= r.usedCount ? 1 : 0);
        }
        solution = {r.ResultCode(), r.solutionsSearched, r.optimaAveraged, r.usedCount, {}, {}};
        summary.LinearProgramming = true;
        summary.SolutionsSearched = r.solutionsSearched;
        summary.OptimaAveraged = r.optimaAveraged;
    } else {
        files.Put(kEquationFileName, EquationFileText(*m.Weights));
        const LeastSquaresResult r = SolveLeastSquares(*m.Weights);
        for (int i = 1; i <= years; ++i) {
            weights.push_back(r.weights[static_cast<std::size_t>(i)]);
        }
        for (int c = 1; c < rows; ++c) {
            rowState.push_back(r.constraintState[static_cast<std::size_t>(c)]);
            rowKept.push_back(r.kept[static_cast<std::size_t>(c)]);
        }
        // Least squares reports code 0 and no search or averaging counts.
        solution = {0, 0, 0, r.usedCount, {}, {}};
        summary = LeastSquaresSummary(weights);
    }

    const GroupRows groups{m.Groups.Sizes, m.Groups.Members};
    const GroupRows* lineGroups = m.In.Distributions ? &groups : nullptr;
    // Maps row states back to definition-file lines. LineMet and the weights file's marks both use
    // this one result.
    const std::vector<bool> satisfied = LineSatisfaction(rowState, m.In.SlotOfLine, lineGroups);
    solution.LineMet = satisfied;
    // The same mapping over the kept flags gives LineUsed.
    solution.LineUsed = LineSatisfaction(rowKept, m.In.SlotOfLine, lineGroups);
    std::vector<ConstraintMark> marks;
    for (std::size_t k = 0; k < m.In.Lines.size(); ++k) {
        marks.push_back({m.In.AreaOfLine[k], m.In.AreaSlotOfLine[k], satisfied[k]});
    }
    files.Put(kWeightsFileName, WeightsFileText(summary, marks, window, m.Usable, weights));
    return solution;
}

} // namespace tessaret
