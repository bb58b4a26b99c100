// SPDX-License-Identifier: GPL-3.0-or-later
// The weight solvers at full size: 150 years, 100 constraint rows. The linear program
// is timed against GLPK's simplex on the identical problem.
#include "engine/least_squares.h"
#include "engine/lp_solver.h"
#include "glpk_rows.h"

#include <benchmark/benchmark.h>
#include <glpk.h>
#include <random>
#include <vector>

namespace {

using namespace tessaret;

constexpr int Years = 150;
constexpr int Rows = 100;

struct Problem {
    FloatRows rows; // sum row first, n coefficients + rhs
    std::vector<LpRowKind> kinds;
    std::vector<float> objective;
};

// Counting rows over random classes, met by a random positive weight vector; three
// in ten are equalities.
Problem MakeLp(unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> w0(Years);
    double total = 0;
    for (double& v : w0) {
        v = 0.2 + 1.6 * u(gen);
        total += v;
    }
    for (double& v : w0) {
        v *= Years / total;
    }
    Problem p;
    std::vector<float> sum(Years + 1, 1.0f);
    sum[Years] = Years;
    p.rows.push_back(sum);
    p.kinds.push_back(LpRowKind::Equality);
    for (int k = 0; k < Rows; ++k) {
        std::vector<float> row(Years + 1, 0.0f);
        const double share = 0.1 + 0.5 * u(gen);
        double at = 0;
        for (int j = 0; j < Years; ++j) {
            if (u(gen) < share) {
                row[j] = 1.0f;
                at += w0[j];
            }
        }
        const bool equality = u(gen) < 0.3;
        row[Years] = static_cast<float>(equality ? at : at * (1.0 + 0.3 * u(gen)));
        p.rows.push_back(row);
        p.kinds.push_back(equality ? LpRowKind::Equality : LpRowKind::AtMost);
    }
    for (int j = 0; j < Years; ++j) {
        p.objective.push_back(u(gen) < 0.3 ? 1.0f : 0.0f);
    }
    return p;
}

void BM_LpPhasesOneAndTwo(benchmark::State& state) {
    const Problem p = MakeLp(static_cast<unsigned>(state.range(0)));
    long long pivots = 0;
    for (auto _ : state) {
        // One basis and one optimum: phases I and II without the search of alternatives.
        TaLinearProgrammingSolution s(p.rows, p.kinds, "max", p.objective, 1E-6f, 1, 1);
        s.Solve();
        benchmark::DoNotOptimize(s.Weights().data());
        pivots = s.Pivots();
    }
    state.counters["pivots"] = static_cast<double>(pivots);
}

void BM_GlpkSimplex(benchmark::State& state) {
    const Problem p = MakeLp(static_cast<unsigned>(state.range(0)));
    glp_term_out(GLP_OFF);
    bench::GlpkTriplets triplets = bench::TripletsOf(p.rows, Years);
    double value = 0;
    for (auto _ : state) {
        glp_prob* lp = glp_create_prob();
        glp_set_obj_dir(lp, GLP_MAX);
        glp_add_rows(lp, static_cast<int>(p.rows.size()));
        glp_add_cols(lp, Years);
        for (std::size_t i = 0; i < p.rows.size(); ++i) {
            const double b = p.rows[i][Years];
            glp_set_row_bnds(lp, static_cast<int>(i) + 1,
                             p.kinds[i] == LpRowKind::Equality ? GLP_FX : GLP_UP, b, b);
        }
        for (int j = 1; j <= Years; ++j) {
            glp_set_col_bnds(lp, j, GLP_LO, 0.0, 0.0);
            glp_set_obj_coef(lp, j, p.objective[j - 1]);
        }
        glp_load_matrix(lp, triplets.Count(), triplets.ia.data(), triplets.ja.data(),
                        triplets.ar.data());
        glp_smcp parm;
        glp_init_smcp(&parm);
        parm.msg_lev = GLP_MSG_OFF;
        glp_simplex(lp, &parm);
        value = glp_get_obj_val(lp);
        benchmark::DoNotOptimize(value);
        glp_delete_prob(lp);
    }
    state.counters["value"] = value;
}

void BM_LeastSquares(benchmark::State& state) {
    const Problem p = MakeLp(static_cast<unsigned>(state.range(0)));
    // The same classes as least-squares rows with weights >= 0: the equalities stay
    // equalities, the "at most" rows get non-strict slacks and are tightened by a third
    // so that some bind and some cannot all be met.
    int nonStrict = 0;
    for (std::size_t i = 1; i < p.kinds.size(); ++i) {
        nonStrict += p.kinds[i] == LpRowKind::AtMost;
    }
    WeightEquations t(Years, Rows, 0, nonStrict, 1900, false, false);
    for (std::size_t i = 1; i < p.rows.size(); ++i) {
        const std::vector<float> a(p.rows[i].begin(), p.rows[i].begin() + Years);
        if (p.kinds[i] == LpRowKind::Equality) {
            t.AddRow(a, SlackKind::None, p.rows[i][Years]);
        } else {
            t.AddRow(a, SlackKind::NonStrict, p.rows[i][Years] * 0.7f);
        }
    }
    int used = 0;
    for (auto _ : state) {
        const LeastSquaresResult r = SolveLeastSquares(t);
        used = r.usedCount;
        benchmark::DoNotOptimize(r.weights.begin());
    }
    state.counters["used"] = used;
}

BENCHMARK(BM_LpPhasesOneAndTwo)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlpkSimplex)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeastSquares)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
