// SPDX-License-Identifier: GPL-3.0-or-later
// What "tessaret-cli report" and "tessaret-cli apply" do on the largest study
// (10 areas, 100 constraints, 150 usable years) after a least-squares run:
// reading the results with every forecast product and writing the JSON, and
// weighting a traces file of 150 years by 20 columns. Each should stay within
// a few process starts.
#include "engine/compute_weights.h"
#include "largest_study.h"
#include "modules/results/results_text.h"
#include "modules/results/study_results.h"
#include "modules/results/traces.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tessaret;

// The largest study with its weights, made once per process.
const fs::path& Study() {
    static const fs::path dir = [] {
        const fs::path d =
            fs::temp_directory_path() / ("tessaret-bench-results-" + std::to_string(::getpid()));
        bench::WriteLargestStudy(d, 2);
        ComputeWeights(d, ComputeOptions{});
        // 150 years by 20 columns of made-up traces.
        std::string traces = "year";
        for (int c = 1; c <= 20; ++c) {
            traces += fmt::format(",day{}", c * 5);
        }
        traces += "\n";
        for (int y = 1850; y < 2000; ++y) {
            traces += std::to_string(y);
            for (int c = 1; c <= 20; ++c) {
                traces += fmt::format(",{:.3f}", (y * 37 + c * 101) % 997 / 10.0);
            }
            traces += "\n";
        }
        std::ofstream(d / "traces.csv") << traces;
        return d;
    }();
    return dir;
}

void BM_Report_LargestStudy(benchmark::State& state) {
    const fs::path& dir = Study();
    std::size_t products = 0;
    for (auto _ : state) {
        const StudyResults r = ReadStudyResults(dir);
        const std::string json = ResultsJson(r);
        products = r.Products.size();
        benchmark::DoNotOptimize(json);
    }
    state.counters["products"] = static_cast<double>(products);
}

void BM_Apply_LargestStudy(benchmark::State& state) {
    const fs::path& dir = Study();
    ResultsOptions weightsOnly;
    weightsOnly.Samples = false;
    for (auto _ : state) {
        const Traces traces = ReadTraces(dir / "traces.csv", false);
        const ApplyResult a = ApplyWeights(ReadStudyResults(dir, weightsOnly), traces, {});
        const std::string json = ApplyJson(a);
        benchmark::DoNotOptimize(json);
    }
}

BENCHMARK(BM_Report_LargestStudy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apply_LargestStudy)->Unit(benchmark::kMillisecond);

} // namespace
