// SPDX-License-Identifier: GPL-3.0-or-later
#include "largest_study.h"

#include "climate/climate_file.h"
#include "climate/simulate_file.h"
#include "engine/definition_file.h"
#include "foundation/dates.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tessaret::bench {

namespace {

namespace fs = std::filesystem;

// A seasonal cycle with day-to-day noise; precipitation on two days in three.
void WriteClimate(const fs::path& dir, const std::string& area, int firstYear, int lastYear,
                  int salt) {
    // Seeding with the area's salt gives each area its own series, and the same arguments always
    // give the same values.
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(salt);
    WriteClimateFile(dir, area, TDate::Of(1, 1, firstYear), TDate::Of(31, 12, lastYear),
                     [&state](std::int32_t d) {
                         // A linear congruential step; unsigned arithmetic wraps modulo 2^32, so
                         // the overflow is intended.
                         state = state * 1664525u + 1013904223u;
                         // The top eight bits less 128 give noise in -128..127.
                         const int noise = static_cast<int>(state >> 24) - 128;
                         // A triangle over each 365-day stretch of d: it rises 0..181, then falls,
                         // e.g. d % 365 = 300 gives 65.
                         const int season = (d % 365) < 182 ? (d % 365) : 365 - (d % 365);
                         // The first value is half of season plus noise, e.g. season 100 and noise
                         // -20 give 40; the second is zero when (state >> 8) % 3 is 0, otherwise
                         // 0..199.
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
    // Only months 1..3 occur here; February always ends on the 28th and any month other than 1..3
    // would get 30.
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

} // namespace

void WriteLargestStudy(const fs::path& dir, int method, int firstYear) {
    // Methods 3 and 6 are linear programs, 4..6 use distributions, and 1 and 4 use all years.
    const bool linearProgramming = method == 3 || method == 6;
    const bool parametric = method >= 4;
    fs::create_directories(dir);
    DefinitionInput in;
    for (int a = 1; a <= 10; ++a) {
        std::string area = "A0X";
        // Area a is named with digit a - 1 in place of the zero, giving A0X..A9X.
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
    // The climate files run to 2000, so 1850 gives 150 usable years and 1941 gives 59.
    s.NoFrcstsPssbl = static_cast<std::int16_t>(std::min(150, 2000 - firstYear));
    for (int y = firstYear; y < firstYear + s.NoFrcstsPssbl; ++y) {
        s.SelectedYears.push_back(static_cast<std::int16_t>(y));
    }
    WriteSimulateFileContents(dir, s);

    // Ten statements per area: the three months and the season, tercile bands
    // of temperature and precipitation, a little off climatology.
    const int periods[4][2] = {{1, 1}, {2, 2}, {3, 3}, {1, 3}};
    int rank = 0;
    // This loop and the grouped one below are exclusive, so exactly one of them fills Ranked.
    for (int a = 1; a <= 10 && !parametric; ++a) {
        for (int k = 0; k < 10; ++k) {
            const auto& period = periods[k % 4];
            const bool temperature = k % 2 == 0;
            const bool lower = (k / 2) % 2 == 0;
            // The probability lies in 293..373 thousandths, e.g. a = 1, k = 0: 7 % 9 - 4 = 3, so p
            // = 363.
            const std::int32_t p = 333 + ((a * 7 + k * 13) % 9 - 4) * 10;
            ProbStatement st = Statement(temperature ? 3 : 13, period[0], period[1],
                                         lower ? 0 : 667, lower ? 333 : 1000, p);
            ++rank;
            // Ranks keep counting across areas, so statements are ranked area after area.
            in.Ranked.push_back({st, a, k + 1, 0, rank, true});
        }
    }
    // With distributions: five pairs per area, the lower and the upper tercile of
    // one period, normal for temperature, log-normal for precipitation; each pair
    // is one group.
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
                // Both ranks of the pair are listed as members, then one group of size 2 is
                // recorded.
                in.GroupMembers.push_back(rank);
            }
            in.GroupSizes.push_back(2);
        }
    }
    in.Distributions = parametric;
    in.AllYears = method == 1 || method == 4;
    in.LinearProgramming = linearProgramming;
    if (linearProgramming) {
        // Only the linear programs get an objective event, stored under key 1.
        ProbStatement objective = Statement(101, 1, 3, 667, 1000, 0);
        in.Events[1] = {objective, 1};
    }
    WriteDefinitionFiles(dir, in);
}

} // namespace tessaret::bench
