// SPDX-License-Identifier: GPL-3.0-or-later
// Random problems whose solutions are checked from outside the solvers: the
// least-squares weights against the optimality conditions of the rows kept, the
// linear-programming optimum against GLPK's.
#include "engine/least_squares.h"
#include "engine/lp_solver.h"
#include "glpk_check.h"
#include "support/random_problems.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace tessaret {
namespace {

using testing::LinearProblem;
using testing::RandomRowKind;
using testing::RandomRows;
using testing::RowSense;
using testing::SolveWithGlpk;

using RandomRow = testing::TestRow;

WeightEquations LeastSquaresTable(int years, int method, const std::vector<RandomRow>& rows) {
    return testing::MakeWeightTable(years, method == 1 || method == 4, method >= 4, rows);
}

double Dot(const std::vector<float>& a, const std::vector<double>& w) {
    double s = 0;
    for (std::size_t j = 0; j < a.size(); ++j) {
        s += a[j] * w[j];
    }
    return s;
}

double Scale(const std::vector<float>& a, double b) {
    double s = std::fabs(b);
    double sum = 0;
    for (float v : a) {
        sum += std::fabs(v);
    }
    return std::max({s, sum, 1.0});
}

// Feasibility and the optimality conditions of min sum (w - 1)^2 over the rows kept:
// multipliers of sign-feasible kind exist on the tight conditions only (free for
// equalities, of the "at most" sign for tight inequalities, of the bound's sign for
// weights at zero), found by GLPK as the least-residual multipliers.
void ExpectOptimal(const std::vector<RandomRow>& rows, int years, bool allYears,
                   const LeastSquaresResult& r, const std::string& label) {
    std::vector<double> w(years);
    for (int j = 0; j < years; ++j) {
        w[j] = r.weights[j + 1];
        // no weight below zero, not even by rounding: it would print as "-0.000000"
        EXPECT_FALSE(std::signbit(r.weights[j + 1])) << label << " year " << j + 1;
    }
    // The conditions in play: the sum row, kept equalities and non-strict rows.
    std::vector<std::vector<float>> eq, tight;
    eq.push_back(std::vector<float>(years, 1.0f));
    double sum = 0;
    for (double v : w) {
        sum += v;
    }
    EXPECT_NEAR(sum, years, 1E-4 * years) << label;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (r.kept[k + 1] == 0) {
            continue;
        }
        const RandomRow& row = rows[k];
        const double s = Dot(row.a, w);
        const double scale = Scale(row.a, row.rhs);
        switch (row.slack) {
        case SlackKind::None:
            EXPECT_NEAR(s, row.rhs, 2E-6 * scale) << label << " row " << k + 1;
            eq.push_back(row.a);
            break;
        case SlackKind::NonStrict:
            EXPECT_LE(s, row.rhs + 2E-6 * scale) << label << " row " << k + 1;
            if (row.rhs - s <= 1E-5 * scale) {
                tight.push_back(row.a);
            }
            break;
        case SlackKind::Strict:
            EXPECT_GT(row.rhs - s, 0.0) << label << " strict row " << k + 1;
            break;
        }
    }
    std::vector<int> atZero;
    for (int j = 0; j < years; ++j) {
        if (allYears) {
            EXPECT_GT(w[j], 0.0) << label << " year " << j + 1;
        } else {
            EXPECT_GE(w[j], -1E-6) << label << " year " << j + 1;
            if (w[j] <= 1E-6) {
                atZero.push_back(j);
            }
        }
    }
    // w - 1 = sum lambda_e a_e - sum mu_t a_t + sum nu_j e_j + r+ - r-
    LinearProblem p;
    const int nEq = static_cast<int>(eq.size()), nT = static_cast<int>(tight.size());
    const int nZ = static_cast<int>(atZero.size());
    p.n = nEq + nT + nZ + 2 * years;
    p.free.assign(p.n, false);
    p.objective.assign(p.n, 0.0);
    for (int e = 0; e < nEq; ++e) {
        p.free[e] = true;
    }
    for (int j = 0; j < 2 * years; ++j) {
        p.objective[nEq + nT + nZ + j] = -1.0;
    }
    for (int j = 0; j < years; ++j) {
        std::vector<double> row(p.n, 0.0);
        for (int e = 0; e < nEq; ++e) {
            row[e] = eq[e][j];
        }
        for (int t = 0; t < nT; ++t) {
            row[nEq + t] = -tight[t][j];
        }
        for (int z = 0; z < nZ; ++z) {
            row[nEq + nT + z] = atZero[z] == j ? 1.0 : 0.0;
        }
        row[nEq + nT + nZ + j] = 1.0;
        row[nEq + nT + nZ + years + j] = -1.0;
        p.rows.push_back(row);
        p.rhs.push_back(w[j] - 1.0);
        p.sense.push_back(RowSense::Equal);
    }
    const testing::LinearSolution s = SolveWithGlpk(p);
    ASSERT_TRUE(s.optimal) << label;
    EXPECT_LE(-s.value, 2E-5 * years) << label << ": no multipliers of the right signs";
}

struct LsCase {
    int years;
    int rows;
    int method;
    unsigned seed;
};

std::vector<LsCase> LsCases() {
    std::vector<LsCase> cases;
    std::mt19937 gen(20261216);
    const int methods[] = {1, 2, 4, 5};
    for (int i = 0; i < 48; ++i) {
        std::uniform_int_distribution<int> years(20, 150), rows(1, 40);
        cases.push_back(LsCase{years(gen), rows(gen), methods[i % 4], static_cast<unsigned>(i)});
    }
    return cases;
}

class RandomLeastSquares : public ::testing::TestWithParam<LsCase> {};

TEST_P(RandomLeastSquares, OptimalOnKeptRowsAndStableDecisions) {
    const LsCase& c = GetParam();
    std::mt19937 gen(c.seed * 7919u + 1u);
    const bool moments = c.method >= 4;
    // Half of the "weights >= 0" counting problems have no strict relation, so that
    // every drop in them is a plain infeasibility that GLPK can confirm.
    const bool strict = c.method != 2 || (c.seed / 4) % 2 == 1;
    const std::vector<RandomRow> rows = RandomRows(gen, c.years, c.rows,
                                                   moments  ? RandomRowKind::MomentGroups
                                                   : strict ? RandomRowKind::Counting
                                                            : RandomRowKind::CountingNonStrict);
    const WeightEquations t = LeastSquaresTable(c.years, c.method, rows);
    const LeastSquaresResult r = SolveLeastSquares(t);
    const std::string label = "J " + std::to_string(c.years) + " method " +
                              std::to_string(c.method) + " seed " + std::to_string(c.seed);
    ExpectOptimal(rows, c.years, c.method == 1 || c.method == 4, r, label);

    // Kept constraints come first: drops go from the lowest priority upward.
    int used = 0;
    for (std::size_t k = 1; k <= rows.size(); ++k) {
        used += r.kept[k];
    }
    EXPECT_EQ(used, r.usedCount);

    // The first dropped constraint could not be met together with those before it
    // (checked where no strict variable is involved: then it is plain infeasibility).
    int boundary = static_cast<int>(rows.size()) + 1;
    while (boundary > 1 && r.kept[boundary - 1] == 0) {
        --boundary;
    }
    const bool strictFree = c.method == 2 || c.method == 5;
    if (boundary <= static_cast<int>(rows.size()) && strictFree) {
        LinearProblem p;
        p.n = c.years;
        p.objective.assign(c.years, 0.0);
        p.rows.push_back(std::vector<double>(c.years, 1.0));
        p.rhs.push_back(c.years);
        p.sense.push_back(RowSense::Equal);
        bool strictInvolved = false;
        for (int k = 1; k <= boundary; ++k) {
            if (k < boundary && r.kept[k] == 0) {
                continue;
            }
            const RandomRow& row = rows[k - 1];
            strictInvolved = strictInvolved || row.slack == SlackKind::Strict;
            p.rows.push_back(std::vector<double>(row.a.begin(), row.a.end()));
            p.rhs.push_back(row.rhs);
            p.sense.push_back(row.slack == SlackKind::None ? RowSense::Equal : RowSense::AtMost);
        }
        if (!strictInvolved) {
            EXPECT_FALSE(SolveWithGlpk(p).optimal) << label << ": dropped a row that can be met";
        }
    }

    // Moving every right-hand side by 1E-6 relative changes no decision.
    std::vector<RandomRow> moved = rows;
    std::uniform_int_distribution<int> sign(0, 1);
    for (RandomRow& row : moved) {
        row.rhs *= sign(gen) ? 1.000001f : 0.999999f;
    }
    const LeastSquaresResult m = SolveLeastSquares(LeastSquaresTable(c.years, c.method, moved));
    for (std::size_t k = 1; k <= rows.size(); ++k) {
        EXPECT_EQ(m.kept[k], r.kept[k]) << label << " constraint " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RandomLeastSquares, ::testing::ValuesIn(LsCases()));

struct LpCase {
    int years;
    int rows;
    unsigned seed;
};

class RandomLp : public ::testing::TestWithParam<LpCase> {};

std::vector<LpCase> LpCases() {
    std::vector<LpCase> cases;
    std::mt19937 gen(1216);
    for (int i = 0; i < 40; ++i) {
        std::uniform_int_distribution<int> years(20, 150), rows(0, 40);
        cases.push_back(LpCase{years(gen), rows(gen), static_cast<unsigned>(i)});
    }
    return cases;
}

TEST_P(RandomLp, OptimumAgreesWithGlpkAndAverageIsFeasible) {
    const LpCase& c = GetParam();
    std::mt19937 gen(c.seed * 104729u + 3u);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const bool moments = c.seed % 4 == 3;
    // Rows met by a positive weight vector, so no row needs to be dropped.
    const std::vector<double> w0 = testing::RandomPositiveWeights(gen, c.years);
    std::vector<RandomRow> rows = RandomRows(
        gen, c.years, c.rows, moments ? RandomRowKind::MomentGroups : RandomRowKind::Counting);
    LpEquations t(c.years, moments, 1900, c.rows);
    LinearProblem p;
    p.n = c.years;
    p.rows.push_back(std::vector<double>(c.years, 1.0));
    p.rhs.push_back(c.years);
    p.sense.push_back(RowSense::Equal);
    for (RandomRow& row : rows) {
        // Moment rows with a negative target become "at least" rows in the tableau.
        const bool equality = u(gen) < (moments ? 0.6 : 0.3);
        const double at = Dot(row.a, w0);
        row.rhs = static_cast<float>(equality ? at : at + std::fabs(at) * 0.3 * u(gen));
        t.AddRow(row.a, equality, row.rhs);
        p.rows.push_back(std::vector<double>(row.a.begin(), row.a.end()));
        p.rhs.push_back(row.rhs);
        p.sense.push_back(equality ? RowSense::Equal : RowSense::AtMost);
    }
    std::vector<float> objective(c.years, 0.0f);
    p.objective.assign(c.years, 0.0);
    for (int j = 0; j < c.years; ++j) {
        if (u(gen) < 0.3) {
            objective[j] = 1.0f;
            p.objective[j] = 1.0;
        }
    }
    const LpResult r = SolveLp(t, objective, 20, 200);
    const testing::LinearSolution g = SolveWithGlpk(p);
    ASSERT_TRUE(g.optimal);
    const std::string label = "J " + std::to_string(c.years) + " rows " + std::to_string(c.rows) +
                              " seed " + std::to_string(c.seed);
    EXPECT_EQ(r.usedCount, c.rows) << label;
    std::vector<double> w(c.years);
    double value = 0;
    for (int j = 0; j < c.years; ++j) {
        w[j] = r.weights[j + 1];
        value += p.objective[j] * w[j];
        EXPECT_GE(w[j], 0.0) << label;
    }
    EXPECT_NEAR(value, g.value, 1E-4 * std::max(1.0, std::fabs(g.value))) << label;
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
        double s = 0;
        double scale = std::max(1.0, std::fabs(p.rhs[i]));
        for (int j = 0; j < c.years; ++j) {
            s += p.rows[i][j] * w[j];
            scale = std::max(scale, std::fabs(p.rows[i][j]) * w[j]);
        }
        if (p.sense[i] == RowSense::Equal) {
            EXPECT_NEAR(s, p.rhs[i], 1E-4 * scale) << label << " row " << i + 1;
        } else {
            EXPECT_LE(s, p.rhs[i] + 1E-4 * scale) << label << " row " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RandomLp, ::testing::ValuesIn(LpCases()));

} // namespace
} // namespace tessaret
