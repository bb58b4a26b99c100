// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/lp_solver.h"
#include "foundation/errors.h"
#include "glpk_check.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace tessaret {
namespace {

std::vector<float> Indicator(int years, std::initializer_list<int> in) {
    std::vector<float> a(years, 0.0f);
    for (int y : in) {
        a[y - 1] = 1.0f;
    }
    return a;
}

TEST(LpSolver, UniqueVertex) {
    // max w1 with the sum at 3 and an inactive row w2 + w3 <= 1: (3, 0, 0), every
    // non-basic column with a non-zero reduced cost.
    LpEquations t(3, false, 1971, 1);
    t.AddRow(Indicator(3, {2, 3}), false, 1.0f);
    const LpResult r = SolveLp(t, Indicator(3, {1}), 10, 100);
    EXPECT_EQ(r.solutionsSearched, 1);
    EXPECT_EQ(r.optimaAveraged, 1);
    EXPECT_EQ(r.ResultCode(), 0);
    EXPECT_FLOAT_EQ(r.weights[1], 3.0f);
    EXPECT_FLOAT_EQ(r.weights[2], 0.0f);
    EXPECT_FLOAT_EQ(r.weights[3], 0.0f);
    EXPECT_EQ(r.usedCount, 1);
    EXPECT_EQ(r.constraintState[1], 1);
}

TEST(LpSolver, TwoOptimaAveragedAndMaxOptimaOne) {
    // Both years carry the objective: (2, 0) and (0, 2) are optimal.
    LpEquations t(2, false, 1971, 0);
    const std::vector<float> c = Indicator(2, {1, 2});
    const LpResult both = SolveLp(t, c, 10, 100);
    EXPECT_GE(both.solutionsSearched, 2);
    EXPECT_EQ(both.optimaAveraged, 2);
    EXPECT_FLOAT_EQ(both.weights[1], 1.0f);
    EXPECT_FLOAT_EQ(both.weights[2], 1.0f);
    EXPECT_EQ(both.ResultCode(), 7);

    const LpResult one = SolveLp(t, c, 1, 100);
    EXPECT_EQ(one.optimaAveraged, 1);
    EXPECT_GE(one.solutionsSearched, 2);
    EXPECT_FLOAT_EQ(one.weights[1] + one.weights[2], 2.0f);
    EXPECT_TRUE(one.weights[1] == 0.0f || one.weights[2] == 0.0f);
}

TEST(LpSolver, ContradictoryEqualitiesDropTheLowerRow) {
    LpEquations t(30, false, 1971, 2);
    std::vector<float> a(30, 0.0f);
    std::fill(a.begin(), a.begin() + 10, 1.0f);
    t.AddRow(a, true, 10.0f);
    t.AddRow(a, true, 20.0f);
    const LpResult r = SolveLp(t, Indicator(30, {1}), 10, 100);
    EXPECT_EQ(r.usedCount, 1);
    EXPECT_EQ(r.constraintState[1], 1);
    EXPECT_EQ(r.constraintState[2], 0);
    EXPECT_NEAR(r.weights[1], 10.0f, 1E-5);
}

TEST(LpSolver, NegativeRightHandSideActsAsAtLeast) {
    // -w1 <= -1 is w1 >= 1: max w2 leaves (1, 2, 0).
    LpEquations t(3, true, 1971, 1);
    t.AddRow(std::vector<float>{-1.0f, 0.0f, 0.0f}, false, -1.0f);
    const LpResult r = SolveLp(t, Indicator(3, {2}), 10, 100);
    EXPECT_FLOAT_EQ(r.weights[1], 1.0f);
    EXPECT_FLOAT_EQ(r.weights[2], 2.0f);
    EXPECT_FLOAT_EQ(r.weights[3], 0.0f);
    EXPECT_EQ(r.constraintState[1], 1);
}

TEST(LpSolver, ZeroObjectiveSearchesUntilALimit) {
    LpEquations t(6, false, 1971, 1);
    t.AddRow(Indicator(6, {1, 2, 3}), false, 4.0f);
    const LpResult bySolutions = SolveLp(t, std::vector<float>(6, 0.0f), 1000, 7);
    EXPECT_EQ(bySolutions.solutionsSearched, 7);
    const LpResult byOptima = SolveLp(t, std::vector<float>(6, 0.0f), 3, 1000);
    EXPECT_EQ(byOptima.optimaAveraged, 3);
    for (const LpResult* r : {&bySolutions, &byOptima}) {
        float sum = 0;
        for (int j = 1; j <= 6; ++j) {
            EXPECT_GE(r->weights[j], 0.0f);
            sum += r->weights[j];
        }
        EXPECT_NEAR(sum, 6.0f, 1E-5);
        EXPECT_EQ(r->ResultCode(), 7);
    }
}

TEST(LpSolver, SingleSolutionLimitStillReturnsTheOptimum) {
    LpEquations t(4, false, 1971, 0);
    const LpResult r = SolveLp(t, Indicator(4, {3}), 0, 1);
    EXPECT_EQ(r.solutionsSearched, 1);
    EXPECT_EQ(r.optimaAveraged, 1);
    EXPECT_FLOAT_EQ(r.weights[3], 4.0f);
}

TEST(LpSolver, PhaseTwoStatusKeepsOptimaOrRaises) {
    // x2 appears in no row: its zero reduced cost has no leaving row, after the first
    // optimum was stored.
    const FloatRows rows{{1.0f, 0.0f, 2.0f}};
    const std::vector<LpRowKind> eq{LpRowKind::Equality};
    TaLinearProgrammingSolution kept(rows, eq, "max", std::vector<float>{1.0f, 0.0f}, 1E-6f, 10,
                                     100);
    kept.Solve();
    EXPECT_EQ(kept.Status(), LpNoLeavingEnumeration);
    EXPECT_EQ(kept.Message(), "Internal Logic Error: No \"Leaving Variable\" possible (2)!");
    EXPECT_EQ(kept.OptimaAveraged(), 1);
    EXPECT_FLOAT_EQ(kept.Weights()[0], 2.0f);

    // Unbounded: no optimum at all is an internal error, never weights.
    const FloatRows open{{0.0f, 1.0f, 1.0f}};
    const std::vector<LpRowKind> atMost{LpRowKind::AtMost};
    TaLinearProgrammingSolution unbounded(open, atMost, "max", std::vector<float>{1.0f, 0.0f},
                                          1E-6f, 10, 100);
    try {
        unbounded.Solve();
        FAIL() << "no error";
    } catch (const EInternalError& e) {
        EXPECT_STREQ(
            e.what(),
            "No optimum possible: UNBOUNDED OPTIMUM EXISTS (constraints are insufficient)");
    }
}

TEST(LpSolver, DegenerateCycleEndsAtTheOptimum) {
    // A classic cycling example (rows in the order that makes the entering and leaving
    // rules of the tableau repeat a basis): the smallest-index rule takes over.
    const FloatRows rows{{0.5f, -12.0f, -0.5f, 3.0f, 0.0f},
                         {0.25f, -8.0f, -1.0f, 9.0f, 0.0f},
                         {0.0f, 0.0f, 1.0f, 0.0f, 1.0f}};
    const std::vector<LpRowKind> kinds(3, LpRowKind::AtMost);
    TaLinearProgrammingSolution s(rows, kinds, "max",
                                  std::vector<float>{0.75f, -20.0f, 0.5f, -6.0f}, 1E-6f, 10, 100);
    s.Solve();
    EXPECT_TRUE(s.UsedAntiCycling());
    EXPECT_EQ(s.Status(), LpSuccess);
    EXPECT_FLOAT_EQ(s.Weights()[0], 1.0f);
    EXPECT_FLOAT_EQ(s.Weights()[1], 0.0f);
    EXPECT_FLOAT_EQ(s.Weights()[2], 1.0f);
    EXPECT_FLOAT_EQ(s.Weights()[3], 0.0f);
}

TEST(TMemory, AddFindLoadAndBucket) {
    TMemory m(5, 2);
    const std::vector<std::uint32_t> a{0x80000000u, 0u}, b{1u, 2u};
    EXPECT_TRUE(m.Add(a, 0));
    EXPECT_TRUE(m.Add(b, 1));
    EXPECT_FALSE(m.Add(b, 1));
    EXPECT_EQ(m.Find(a), 0);
    EXPECT_EQ(m.Find(b), 1);
    EXPECT_EQ(m.Find(std::vector<std::uint32_t>{1u, 3u}), -1);
    EXPECT_EQ(m.Load(1)[1], 2u);
    // q = 64 div 31 = 2: bit 0 of the key is the first (most significant) bit.
    EXPECT_EQ(m.Bucket(a), 1);
    EXPECT_EQ(m.Bucket(std::vector<std::uint32_t>{0u, 0u}), 0);
    // AddIfNew stores only what is not there, under a free number below the capacity;
    // numbers far apart grow the store past the ones in between.
    const std::vector<std::uint32_t> c{7u, 7u}, d{8u, 8u};
    EXPECT_FALSE(m.AddIfNew(a, 2));
    EXPECT_FALSE(m.AddIfNew(c, 1));
    EXPECT_FALSE(m.AddIfNew(c, 5));
    EXPECT_TRUE(m.AddIfNew(c, 4));
    EXPECT_EQ(m.Find(c), 4);
    EXPECT_EQ(m.Load(4)[0], 7u);
    EXPECT_THROW((void)m.Load(3), EBadCallIntErr);
    EXPECT_TRUE(m.AddIfNew(d, 3));
    EXPECT_EQ(m.Count(), 4);
}

} // namespace
} // namespace tessaret

namespace tessaret {
namespace {

// The rows in use found by the solver's search against dropping one row at a time
// with a phase I from scratch per drop, on random problems whose first constraint
// already fails, whose rows all pass, or that fail anywhere between: the same rows,
// status, message, counters and weights bit for bit.
TEST(LpSolver, DropSearchDecidesAsDroppingOneRowAtATime) {
    for (unsigned seed = 0; seed < 36; ++seed) {
        std::mt19937 gen(seed * 7717u + 5u);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        const int years = 20 + static_cast<int>(u(gen) * 100);
        const int constraints = static_cast<int>(u(gen) * 40);
        const int kind = static_cast<int>(seed % 3); // 0 first fails, 1 all pass, 2 between
        std::vector<double> w0(years);
        for (double& v : w0) {
            v = 0.2 + 1.6 * u(gen);
        }
        FloatRows rows{std::vector<float>(years + 1, 1.0f)};
        rows[0][years] = static_cast<float>(years);
        std::vector<LpRowKind> kinds{LpRowKind::Equality};
        double total = 0;
        for (double v : w0) {
            total += v;
        }
        for (int k = 0; k < constraints; ++k) {
            std::vector<float> row(years + 1, 0.0f);
            double at = 0;
            for (int j = 0; j < years; ++j) {
                if (u(gen) < 0.35) {
                    row[j] = 1.0f;
                    at += w0[j] * years / total;
                }
            }
            const bool equality = u(gen) < 0.4 || (kind == 0 && k == 0);
            double rhs = equality ? at : at * (1.0 + 0.3 * u(gen));
            if (kind == 0 && k == 0) {
                std::fill(row.begin(), row.end() - 1, 1.0f);
                rhs = 2.0 * years; // more than all the years weigh
            } else if (kind == 2 && u(gen) < 0.25) {
                rhs = at * (0.2 + 0.6 * u(gen));
            }
            row[years] = static_cast<float>(rhs);
            rows.push_back(row);
            kinds.push_back(equality ? LpRowKind::Equality : LpRowKind::AtMost);
        }
        std::vector<float> objective(years);
        for (float& c : objective) {
            c = u(gen) < 0.3 ? 1.0f : 0.0f;
        }
        SCOPED_TRACE("seed " + std::to_string(seed));

        TaLinearProgrammingSolution searched(rows, kinds, "max", objective, 1E-6f, 5, 50);
        searched.Solve();

        TaLinearProgrammingSolution stepped(rows, kinds, "max", objective, 1E-6f, 5, 50);
        int inUse = static_cast<int>(rows.size());
        stepped.BuildTableau(inUse);
        LpStatus s = stepped.RunSimplex(1);
        while ((s == LpInfeasible || s == LpDivisionByZero || s == LpArithmetic) && inUse > 1) {
            stepped.BuildTableau(--inUse);
            s = stepped.RunSimplex(1);
        }
        ASSERT_EQ(s, LpSuccess);
        stepped.RunSimplex(2);

        if (kind == 0) {
            EXPECT_EQ(searched.RowsInUse(), 1);
        } else if (kind == 1) {
            EXPECT_EQ(searched.RowsInUse(), static_cast<int>(rows.size()));
        }
        EXPECT_EQ(searched.RowsInUse(), stepped.RowsInUse());
        EXPECT_EQ(searched.Status(), stepped.Status());
        EXPECT_EQ(searched.Message(), stepped.Message());
        EXPECT_EQ(searched.SolutionsSearched(), stepped.SolutionsSearched());
        EXPECT_EQ(searched.OptimaAveraged(), stepped.OptimaAveraged());
        // The quick guess the search starts from is right on every one of them.
        std::vector<std::vector<long double>> wide;
        for (const std::vector<float>& row : rows) {
            wide.emplace_back(row.begin(), row.end());
        }
        EXPECT_EQ(GuessRowsMetTogether(wide, kinds, years), stepped.RowsInUse());
        ASSERT_EQ(searched.Weights().size(), stepped.Weights().size());
        for (std::size_t j = 0; j < searched.Weights().size(); ++j) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(searched.Weights()[j]),
                      std::bit_cast<std::uint32_t>(stepped.Weights()[j]))
                << "year " << j + 1;
        }
    }
}

// The guess on small programs over three years whose sum is 3: rows that the vertex
// so far meets, that need a phase I of their own, that repeat earlier rows, that are
// stated "at least" or with a negative right-hand side.
TEST(LpRowGuess, RowsMetTogether) {
    using K = LpRowKind;
    const auto E = K::Equality, M = K::AtMost, L = K::AtLeast;
    const std::vector<long double> sum{1, 1, 1, 3};
    const struct {
        std::vector<std::vector<long double>> rows;
        std::vector<K> kinds;
        int met;
    } cases[] = {
        {{sum, {1, 0, 0, 0.5L}, {0, 1, 0, 1}, {0, 0, 1, 1}}, {E, M, M, M}, 3},
        {{sum, {1, 1, 0, 2}, {1, 1, 0, 2}, {0, 0, 1, 1}, {1, 0, 0, 5}}, {E, E, E, E, E}, 4},
        {{sum, {1, 0, 0, 2}, {0, 1, 0, 2}}, {E, L, L}, 2},
        {{sum, {-1, 0, 0, -2}, {0, -1, 0, -1}, {0, 0, -1, -0.5L}}, {E, M, M, M}, 3},
        {{sum, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 2}}, {E, E, E, E, M}, 5},
        {{{1, 1, 1, -1}, {1, 0, 0, 1}}, {E, M}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuessRowsMetTogether(c.rows, c.kinds, 3), c.met) << &c - cases;
    }
    EXPECT_EQ(GuessRowsMetTogether({{1, 1}}, std::vector<K>{E}, 3), 0); // a short row
}

// The multipliers the guess gives for rows that cannot be met together prove it when
// checked in extended precision; multipliers that prove nothing, rows within the
// tolerance of being met, and rows without a first row summing every x are refused.
TEST(LpRowGuess, MultipliersProveRowsCannotBeMet) {
    using K = LpRowKind;
    const auto E = K::Equality, M = K::AtMost, L = K::AtLeast;
    const std::vector<long double> sum{1, 1, 1, 3};
    const std::vector<std::vector<long double>> rows{
        sum, {1, 0, 0, 0.5L}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const std::vector<K> kinds{E, M, M, M};
    std::vector<double> y;
    ASSERT_EQ(GuessRowsMetTogether(rows, kinds, 3, &y), 3);
    ASSERT_EQ(y.size(), 4u);
    EXPECT_TRUE(RowsCannotBeMetTogether(rows, kinds, 4, y, 1E-6L));
    EXPECT_FALSE(RowsCannotBeMetTogether(rows, kinds, 4, std::vector<double>(4, 0.0), 1E-6L));
    std::vector<double> flipped = y;
    for (double& v : flipped) {
        v = -v;
    }
    EXPECT_FALSE(RowsCannotBeMetTogether(rows, kinds, 4, flipped, 1E-6L));
    EXPECT_FALSE(RowsCannotBeMetTogether(rows, kinds, 3, {y.data(), 3}, 1E-6L));
    // Short of the sum by a hair: within the tolerance the solver's result is checked
    // with, so phase I could pass; by more than it, it could not.
    for (const auto& [shortBy, proven] : {std::pair{5E-7L, false}, std::pair{1E-3L, true}}) {
        std::vector<std::vector<long double>> close = rows;
        close[3][3] = 1.5L - shortBy;
        std::vector<double> z;
        if (GuessRowsMetTogether(close, kinds, 3, &z) == 3) {
            EXPECT_EQ(RowsCannotBeMetTogether(close, kinds, 4, z, 1E-6L), proven) << shortBy;
        } else {
            EXPECT_FALSE(proven) << shortBy;
        }
    }
    // Without a first row that sums every x the weights are not bounded: no proof.
    std::vector<std::vector<long double>> unbounded = rows;
    unbounded[0] = {1, 1, 0, 3};
    EXPECT_FALSE(RowsCannotBeMetTogether(unbounded, kinds, 4, y, 1E-6L));
    const std::vector<std::vector<long double>> atLeast{sum, {1, 0, 0, 2}, {0, 1, 0, 2}};
    std::vector<double> w;
    ASSERT_EQ(GuessRowsMetTogether(atLeast, std::vector<K>{E, L, L}, 3, &w), 2);
    EXPECT_TRUE(RowsCannotBeMetTogether(atLeast, std::vector<K>{E, L, L}, 3, w, 1E-6L));
}

} // namespace
} // namespace tessaret
