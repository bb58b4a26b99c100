// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one distribution fit of each kind, through the entry point the
// group fitting uses, with points like those of a period's precipitation or
// temperature statistics; and of the special functions underneath.
#include "engine/distributions.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using tessaret::DistributionPoint;

struct FitCase {
    int code;
    std::array<DistributionPoint, 3> points;
};

// Indexed by distribution code.
constexpr std::array<FitCase, 10> kCases = {{
    {0, {}},
    {1, {{{150.0f, 0.333f}, {160.0f, 0.667f}}}},
    {2, {{{5.0f, 0.3f}, {12.0f, 0.8f}}}},
    {3, {{{2.0f, 0.2f}, {5.0f, 0.55f}, {10.0f, 0.9f}}}},
    {4, {{{5.0f, 0.3f}, {12.0f, 0.8f}}}},
    {5, {{{5.0f, 0.3f}, {12.0f, 0.8f}}}},
    {6, {{{2.0f, 0.1f}, {4.0f, 0.5f}, {10.0f, 0.9f}}}},
    {7, {{{10.0f, 0.6321f}}}},
    {8, {{{5.0f, 0.3f}, {12.0f, 0.8f}}}},
    {9, {{{10.0f, 0.7f}}}},
}};

void BM_FitDistribution(benchmark::State& state) {
    const FitCase& c = kCases[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(tessaret::DistributionShortName(c.code)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessaret::FitDistribution(c.code, c.points));
    }
}
BENCHMARK(BM_FitDistribution)->DenseRange(1, 9);

// A failing fit costs its full iteration: the three-point gamma through
// points no right-skewed gamma meets.
void BM_FitGamma3Failing(benchmark::State& state) {
    const std::array<DistributionPoint, 3> points = {{{-3.0f, 0.2f}, {5.0f, 0.55f}, {8.0f, 0.9f}}};
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(tessaret::FitDistribution(3, points));
        } catch (const tessaret::EDstrbtnsConvrErr&) {
        }
    }
}
BENCHMARK(BM_FitGamma3Failing);

void BM_StdNormalQuantile(benchmark::State& state) {
    float p = 0.001f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessaret::StdNormalQuantile(1.0f, 0.0f, p));
        p = p < 0.998f ? p + 0.001f : 0.001f;
    }
}
BENCHMARK(BM_StdNormalQuantile);

// Series (x < a + 1) and continued fraction, at a shape typical of
// temperature statistics.
void BM_GammaP(benchmark::State& state) {
    const long double a = 180.0L;
    const long double x = state.range(0) == 0 ? 170.0L : 190.0L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessaret::GammaP(a, x));
    }
}
BENCHMARK(BM_GammaP)->Arg(0)->Arg(1);

void BM_SolveGammaShape(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessaret::SolveGammaShape(2.0L, 0.7L, 10.0L));
    }
}
BENCHMARK(BM_SolveGammaShape);

} // namespace
