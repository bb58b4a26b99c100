// SPDX-License-Identifier: GPL-3.0-or-later
// The search for the most priority-ordered rows a linear program can meet, at
// the size of the largest study (150 years, the sum row and 100 statement rows,
// each a tercile class of the years with a probability a little off one third;
// several dozen of them cannot be met together), followed by the optimum of the
// rows kept. The solver's own search (a guess confirmed by phase I, phases in
// extended precision, no search of alternative optima) against GLPK running the
// same search warm-started: all rows, one fewer, then bisection, each step from
// the basis of the step before.
#include "engine/lp_solver.h"
#include "glpk_rows.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <glpk.h>
#include <map>
#include <random>
#include <vector>

namespace {

using namespace tessaret;

constexpr int Years = 150;
constexpr int Statements = 100;

struct Problem {
    FloatRows rows; // the sum row first; Years coefficients, then the rhs
    std::vector<LpRowKind> kinds;
    std::vector<float> objective;
};

// Ten areas of ten statements, as in the largest study: each area states its three
// months and the season, temperature and precipitation, lower or upper tercile, so
// that some statements repeat the class of an earlier one with another
// probability; a class is a random third of the years. With equalities a row of
// probability p needs the weights of its class to sum to p * Years.
// Variant 1: a statement that repeats a class is an "at most" row instead; variant
// 2: every statement has a class of its own, so that only a few rows are dropped.
Problem MakeStudyLp(unsigned seed, int variant) {
    std::mt19937 gen(seed);
    Problem p;
    std::vector<float> sum(Years + 1, 1.0f);
    sum[Years] = Years;
    p.rows.push_back(sum);
    p.kinds.push_back(LpRowKind::Equality);
    std::vector<int> order(Years);
    for (int a = 0; a < 10; ++a) {
        std::map<int, std::vector<float>> classes; // by period, variable and tercile
        for (int k = 0; k < 10; ++k) {
            const int key = (k % 4) * 4 + (k % 2) * 2 + (k / 2) % 2;
            std::vector<float>& row = classes[variant == 2 ? 100 + k : key];
            const bool repeat = !row.empty();
            if (!repeat) {
                for (int j = 0; j < Years; ++j) {
                    order[j] = j;
                }
                std::shuffle(order.begin(), order.end(), gen);
                row.assign(Years + 1, 0.0f);
                for (int j = 0; j < Years / 3; ++j) {
                    row[order[j]] = 1.0f;
                }
            }
            const int thousandths = 333 + ((a * 7 + k * 13) % 9 - 4) * 10;
            std::vector<float> statement = row;
            statement[Years] = static_cast<float>(thousandths) / 1000.0f * Years;
            p.rows.push_back(statement);
            p.kinds.push_back(repeat && variant == 1 ? LpRowKind::AtMost : LpRowKind::Equality);
        }
    }
    for (int j = 0; j < Years; ++j) {
        p.objective.push_back(order[j] < Years / 3 ? 1.0f : 0.0f);
    }
    return p;
}

Problem ProblemOf(const benchmark::State& state) {
    return MakeStudyLp(static_cast<unsigned>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_LpDropSearch(benchmark::State& state) {
    const Problem p = ProblemOf(state);
    int used = 0;
    for (auto _ : state) {
        TaLinearProgrammingSolution s(p.rows, p.kinds, "max", p.objective, 1E-6f, 1, 1);
        s.Solve();
        used = s.RowsInUse() - 1;
        benchmark::DoNotOptimize(s.Weights().data());
    }
    state.counters["used"] = used;
}

// Rows 1..rows in play, the others free.
void UseRows(glp_prob* lp, const Problem& p, int rows) {
    for (int i = 1; i <= static_cast<int>(p.rows.size()); ++i) {
        const double b = p.rows[i - 1][Years];
        if (i > rows) {
            glp_set_row_bnds(lp, i, GLP_FR, 0.0, 0.0);
        } else {
            glp_set_row_bnds(lp, i, p.kinds[i - 1] == LpRowKind::Equality ? GLP_FX : GLP_UP, b, b);
        }
    }
}

// The rows dropped one at a time, one phase I from scratch per drop: the search
// as it was, for comparison.
void BM_LpDropOneAtATime(benchmark::State& state) {
    const Problem p = ProblemOf(state);
    int used = 0;
    for (auto _ : state) {
        TaLinearProgrammingSolution s(p.rows, p.kinds, "max", p.objective, 1E-6f, 1, 1);
        int rows = static_cast<int>(p.rows.size());
        s.BuildTableau(rows);
        LpStatus status = s.RunSimplex(1);
        while (status == LpInfeasible && rows > 1) {
            s.BuildTableau(--rows);
            status = s.RunSimplex(1);
        }
        s.RunSimplex(2);
        used = s.RowsInUse() - 1;
        benchmark::DoNotOptimize(s.Weights().data());
    }
    state.counters["used"] = used;
}

void BM_GlpkDropSearch(benchmark::State& state) {
    const Problem p = ProblemOf(state);
    glp_term_out(GLP_OFF);
    bench::GlpkTriplets triplets = bench::TripletsOf(p.rows, Years);
    const int m = static_cast<int>(p.rows.size());
    int used = 0;
    for (auto _ : state) {
        glp_prob* lp = glp_create_prob();
        glp_set_obj_dir(lp, GLP_MAX);
        glp_add_rows(lp, m);
        glp_add_cols(lp, Years);
        for (int j = 1; j <= Years; ++j) {
            glp_set_col_bnds(lp, j, GLP_LO, 0.0, 0.0);
        }
        glp_load_matrix(lp, triplets.Count(), triplets.ia.data(), triplets.ja.data(),
                        triplets.ar.data());
        glp_smcp parm;
        glp_init_smcp(&parm);
        parm.msg_lev = GLP_MSG_OFF;
        // Feasibility only while searching: no objective.
        auto passes = [&](int rows) {
            UseRows(lp, p, rows);
            glp_simplex(lp, &parm);
            return glp_get_prim_stat(lp) == GLP_FEAS;
        };
        int lo = 0, hi = m + 1;
        (passes(m) ? lo : hi) = m;
        if (hi == m && m > 1) {
            (passes(m - 1) ? lo : hi) = m - 1;
        }
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            (passes(mid) ? lo : hi) = mid;
        }
        UseRows(lp, p, lo);
        for (int j = 1; j <= Years; ++j) {
            glp_set_obj_coef(lp, j, p.objective[j - 1]);
        }
        glp_simplex(lp, &parm);
        benchmark::DoNotOptimize(glp_get_obj_val(lp));
        used = lo - 1;
        glp_delete_prob(lp);
    }
    state.counters["used"] = used;
}

// Arguments: seed, variant.
#define DROP_SEARCH_ARGS ArgsProduct({{1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_LpDropSearch)->DROP_SEARCH_ARGS;
BENCHMARK(BM_GlpkDropSearch)->DROP_SEARCH_ARGS;
BENCHMARK(BM_LpDropOneAtATime)->DROP_SEARCH_ARGS;

} // namespace
