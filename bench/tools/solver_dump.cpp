// SPDX-License-Identifier: GPL-3.0-or-later
// solver_dump [COUNT]: solves COUNT random least-squares and COUNT random
// linear-programming problems and prints every outcome bit for bit (kept
// constraints, satisfaction flags, counters, status, message, the weights as
// their bit patterns), so that two builds of the solvers can be compared with
// diff. The rows come from the solver tests' generator
// (tests/support/random_problems.h); the linear programs have rows that cannot
// all be met: the first constraint already infeasible, every constraint
// feasible, and anything between.
#include "engine/least_squares.h"
#include "engine/lp_solver.h"
#include "support/random_problems.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tessaret;

using testing::RandomRowKind;
using testing::RandomRows;

void PrintWeights(const float* w, int years) {
    std::string line;
    for (int j = 0; j < years; ++j) {
        line += fmt::format(" {:08x}", std::bit_cast<std::uint32_t>(w[j]));
    }
    fmt::print("  w{}\n", line);
}

void PrintFlags(const char* name, const ConstraintFlags& f, int count) {
    std::string line;
    for (int k = 1; k <= count; ++k) {
        line += static_cast<char>('0' + f[k]);
    }
    fmt::print("  {} {}\n", name, line);
}

void LeastSquaresProblem(int i) {
    std::mt19937 gen(static_cast<unsigned>(i) * 7919u + 1u);
    std::uniform_int_distribution<int> yearsOf(20, 150), rowsOf(1, 60);
    const int methods[] = {1, 2, 4, 5};
    const int method = methods[i % 4];
    const int years = yearsOf(gen);
    const int count = rowsOf(gen);
    const WeightEquations t = testing::MakeWeightTable(
        years, method == 1 || method == 4, method >= 4,
        RandomRows(gen, years, count,
                   method >= 4 ? RandomRowKind::MomentRows : RandomRowKind::Counting));
    fmt::print("LS {} method {} years {} rows {}\n", i, method, years, count);
    try {
        const LeastSquaresResult r = SolveLeastSquares(t);
        fmt::print("  used {}\n", r.usedCount);
        PrintFlags("kept", r.kept, count);
        PrintFlags("met", r.constraintState, count);
        PrintWeights(&r.weights[1], years);
    } catch (const std::exception& e) {
        fmt::print("  raised {}\n", e.what());
    }
}

void LinearProgram(int i) {
    std::mt19937 gen(static_cast<unsigned>(i) * 104729u + 3u);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::uniform_int_distribution<int> yearsOf(20, 150), rowsOf(0, 60);
    const int years = yearsOf(gen);
    const int count = rowsOf(gen);
    const bool moments = i % 4 == 3;
    // The kind of problem: 0 the first constraint cannot be met, 1 every one can,
    // otherwise a share of the rows is off the weights that meet the rest.
    const int kind = i % 5;
    const double offShare = kind == 1 ? 0.0 : 0.05 + 0.4 * u(gen);
    const std::vector<double> w0 = testing::RandomPositiveWeights(gen, years);
    std::vector<testing::TestRow> rows = RandomRows(
        gen, years, count, moments ? RandomRowKind::MomentRows : RandomRowKind::Counting);
    LpEquations t(years, moments, 1900, count);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        testing::TestRow& row = rows[k];
        const bool equality = u(gen) < (moments ? 0.6 : 0.3) || (kind == 0 && k == 0);
        double at = 0;
        for (int j = 0; j < years; ++j) {
            at += row.a[j] * w0[j];
        }
        double rhs = equality ? at : at + std::fabs(at) * 0.3 * u(gen);
        if (kind == 0 && k == 0) {
            // More weight in a class than all years together have.
            std::fill(row.a.begin(), row.a.end(), 1.0f);
            rhs = 2.0 * years;
        } else if (u(gen) < offShare) {
            rhs = at * (0.2 + 0.6 * u(gen));
        }
        t.AddRow(row.a, equality, static_cast<float>(rhs));
    }
    std::vector<float> objective(years, 0.0f);
    const bool flat = i % 11 == 5; // every feasible vertex optimal
    for (int j = 0; j < years; ++j) {
        objective[j] = !flat && u(gen) < 0.3 ? 1.0f : 0.0f;
    }
    const int maxOptima = i % 3 == 0 ? 1000 : 20;
    const int maxSolutions = i % 3 == 0 ? 2000 : 200;
    fmt::print("LP {} years {} rows {} moments {} limits {} {}\n", i, years, count, moments,
               maxOptima, maxSolutions);
    try {
        const LpResult r = SolveLp(t, objective, maxOptima, maxSolutions);
        fmt::print("  used {} searched {} averaged {} status {} code {}\n", r.usedCount,
                   r.solutionsSearched, r.optimaAveraged, static_cast<int>(r.status),
                   r.ResultCode());
        fmt::print("  message {}\n", r.message);
        PrintFlags("met", r.constraintState, count);
        PrintWeights(&r.weights[1], years);
    } catch (const std::exception& e) {
        fmt::print("  raised {}\n", e.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    int count = 200;
    if (argc == 2) {
        const std::string_view text = argv[1];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (ec != std::errc() || end != text.data() + text.size() || count < 1) {
            fmt::print(stderr, "usage: solver_dump [COUNT]\n");
            return 2;
        }
    }
    for (int i = 0; i < count; ++i) {
        LeastSquaresProblem(i);
    }
    for (int i = 0; i < count; ++i) {
        LinearProgram(i);
    }
    return 0;
}
