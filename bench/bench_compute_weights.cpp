// A whole weights run at the largest dimensions: 10 areas, 100 constraints,
// 150 usable years (151-year climate files), for least squares (method 2) and
// linear programming (method 3) at the default search limits; and the same
// with 60-year climate files (59 usable years). Each of the six methods at
// 150 years: the longest a user waits with the weights window shrunk to its
// caption. Peak resident memory of the process is reported with each run.
#include "climate/climate_file.h"
#include "climate/simulate_file.h"
#include "engine/compute_weights.h"
#include "engine/definition_file.h"
#include "foundation/dates.h"
#include "foundation/files.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tessaret;

// A seasonal cycle with day-to-day noise; precipitation on two days in three.
void WriteClimate(const fs::path& dir, const std::string& area, int firstYear, int lastYear,
                  int salt) {
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(salt);
    WriteClimateFile(dir, area, TDate::Of(1, 1, firstYear), TDate::Of(31, 12, lastYear),
                     [&state](std::int32_t d) {
                         state = state * 1664525u + 1013904223u;
                         const int noise = static_cast<int>(state >> 24) - 128;
                         const int season = (d % 365) < 182 ? (d % 365) : 365 - (d % 365);
                         return ClimateValues{static_cast<std::int16_t>(season / 2 + noise / 2),
                                              static_cast<std::int16_t>(
                                                  (state >> 8) % 3 == 0 ? 0 : (state >> 12) % 200)};
                     });
}

ProbStatement Statement(int code, int startMonth, int endMonth, std::int32_t lower,
                        std::int32_t upper, std::int32_t p) {
    ProbStatement s;
    s.Code = static_cast<std::uint8_t>(code);
    s.StartDay = 1;
    s.StartMonth = static_cast<std::uint8_t>(startMonth);
    s.EndDay = endMonth == 2 ? 28 : (endMonth == 1 || endMonth == 3 ? 31 : 30);
    s.EndMonth = static_cast<std::uint8_t>(endMonth);
    s.YearOffset = 1;
    s.RefBeginOffset = -39;
    s.RefEndOffset = -10;
    s.LowerQuantProb = lower;
    s.UpperQuantProb = upper;
    s.Probability = p;
    return s;
}

// The study of one configuration (method 1..6), made once per process.
const fs::path& Study(int firstYear, int method) {
    const bool linearProgramming = method == 3 || method == 6;
    const bool parametric = method >= 4;
    static std::map<std::pair<int, int>, fs::path> made;
    const auto key = std::make_pair(firstYear, method);
    if (const auto it = made.find(key); it != made.end()) {
        return it->second;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("tessaret-bench-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(firstYear) + "-m" + std::to_string(method));
    fs::create_directories(dir);
    DefinitionInput in;
    for (int a = 1; a <= 10; ++a) {
        std::string area = "A0X";
        area[1] = static_cast<char>('0' + a - 1);
        WriteClimate(dir, area, firstYear, 2000, a);
        in.Areas.push_back(area);
    }
    SimulateFileContents s;
    s.Areas = in.Areas;
    s.ForecastStart.SetDate(1, 1, 2001);
    s.HistStartDay = 1;
    s.HistStartMonth = 1;
    s.ForecastLength = 3;
    s.HistStrtYr = static_cast<std::int16_t>(firstYear);
    s.NoFrcstsPssbl = static_cast<std::int16_t>(std::min(150, 2000 - firstYear));
    for (int y = firstYear; y < firstYear + s.NoFrcstsPssbl; ++y) {
        s.SelectedYears.push_back(static_cast<std::int16_t>(y));
    }
    WriteSimulateFileContents(dir, s);

    // Ten statements per area: the three months and the season, tercile bands
    // of temperature and precipitation, a little off climatology.
    const int periods[4][2] = {{1, 1}, {2, 2}, {3, 3}, {1, 3}};
    int rank = 0;
    for (int a = 1; a <= 10 && !parametric; ++a) {
        for (int k = 0; k < 10; ++k) {
            const auto& period = periods[k % 4];
            const bool temperature = k % 2 == 0;
            const bool lower = (k / 2) % 2 == 0;
            const std::int32_t p = 333 + ((a * 7 + k * 13) % 9 - 4) * 10;
            ProbStatement st = Statement(temperature ? 3 : 13, period[0], period[1],
                                         lower ? 0 : 667, lower ? 333 : 1000, p);
            ++rank;
            in.Ranked.push_back({st, a, k + 1, 0, rank, true});
        }
    }
    // With distributions: five pairs per area, the lower and the upper
    // tercile of one period, normal for temperature, log-normal for
    // precipitation; each pair is one group.
    const int pairPeriods[5][2] = {{1, 1}, {2, 2}, {3, 3}, {1, 3}, {1, 2}};
    for (int a = 1; a <= 10 && parametric; ++a) {
        for (int k = 0; k < 5; ++k) {
            const bool temperature = k % 2 == 0;
            const std::int32_t shift = ((a * 7 + k * 13) % 9 - 4) * 10;
            const int code = temperature ? 3 : 13;
            const int distribution = temperature ? 1 : 4; // No2, LN2
            for (int side = 0; side < 2; ++side) {
                const bool lower = side == 0;
                ProbStatement st =
                    Statement(code, pairPeriods[k][0], pairPeriods[k][1], lower ? 0 : 667,
                              lower ? 333 : 1000, lower ? 333 + shift : 333 - shift);
                ++rank;
                in.Ranked.push_back({st, a, 2 * k + side + 1, distribution, rank, true});
                in.GroupMembers.push_back(rank);
            }
            in.GroupSizes.push_back(2);
        }
    }
    in.Distributions = parametric;
    in.AllYears = method == 1 || method == 4;
    in.LinearProgramming = linearProgramming;
    if (linearProgramming) {
        ProbStatement objective = Statement(101, 1, 3, 667, 1000, 0);
        in.Events[1] = {objective, 1};
    }
    WriteDefinitionFiles(dir, in);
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
