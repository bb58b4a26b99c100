// SPDX-License-Identifier: GPL-3.0-or-later
// A whole weights run at the largest dimensions: 10 areas, 100 constraints,
// 150 usable years (151-year climate files), for least squares (method 2) and
// linear programming (method 3) at the default search limits; and the same
// with 60-year climate files (59 usable years). Each of the six methods at
// 150 years: the longest a user waits with the weights window shrunk to its
// caption. Peak resident memory of the process is reported with each run.
#include "engine/compute_weights.h"
#include "largest_study.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tessaret;

// The study of one configuration (method 1..6), made once per process.
const fs::path& Study(int firstYear, int method) {
    static std::map<std::pair<int, int>, fs::path> made;
    const auto key = std::make_pair(firstYear, method);
    if (const auto it = made.find(key); it != made.end()) {
        return it->second;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("tessaret-bench-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(firstYear) + "-m" + std::to_string(method));
    bench::WriteLargestStudy(dir, method, firstYear);
    return made.emplace(key, dir).first->second;
}

void Run(benchmark::State& state, int firstYear, int method) {
    const fs::path& dir = Study(firstYear, method);
    ComputeOptions options; // 1000 optima, 10000 solutions
    ComputeResult result;
    for (auto _ : state) {
        result = ComputeWeights(dir, options);
        benchmark::DoNotOptimize(result);
    }
    if (!HasWeights(result.code)) {
        state.SkipWithError(("result code " + std::to_string(CodeNumber(result.code))).c_str());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["used"] = result.usedCount;
    state.counters["solutions"] = result.solutionsSearched;
    state.counters["peakRSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ComputeWeights_LeastSquares_150Years(benchmark::State& s) {
    Run(s, 1850, 2);
}
void BM_ComputeWeights_LinearProgramming_150Years(benchmark::State& s) {
    Run(s, 1850, 3);
}
void BM_ComputeWeights_LeastSquares_60YearFiles(benchmark::State& s) {
    Run(s, 1941, 2);
}
void BM_ComputeWeights_LinearProgramming_60YearFiles(benchmark::State& s) {
    Run(s, 1941, 3);
}
// The argument is the method, 1..6.
void BM_ComputeWeights_Method_150Years(benchmark::State& s) {
    Run(s, 1850, static_cast<int>(s.range(0)));
}

BENCHMARK(BM_ComputeWeights_LeastSquares_150Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeWeights_LinearProgramming_150Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeWeights_LeastSquares_60YearFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeWeights_LinearProgramming_60YearFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeWeights_Method_150Years)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

} // namespace
