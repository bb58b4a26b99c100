// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one- or two-area study in a temporary directory for the tests of the run
// and of Calculate Weights: daily data 1950..1999, settings for January to
// March 2005 over the historical years 1950..1998.
#include "climate/climate_file.h"
#include "climate/simulate_file.h"
#include "constraints/area_info_file.h"
#include "foundation/dates.h"
#include "outlooks/outlook_priorities.h"
#include "support/sample_statements.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaret::testing {

// Irregular daily values 1 January 1950 .. 31 December 1999.
inline void WriteSmallClimate(const TempDir& dir, const std::string& area, int salt = 0) {
    WriteClimateFile(
        dir.path(), area, TDate::Of(1, 1, 1950), TDate::Of(31, 12, 1999), [salt](std::int32_t d) {
            return ClimateValues{
                static_cast<std::int16_t>(static_cast<int>(((d + salt) * 7919L) % 2001) - 1000),
                static_cast<std::int16_t>(static_cast<int>(((d + salt) * 104729L) % 7) *
                                          (d % 3 == 0 ? 0 : 10))};
        });
}

inline void WriteSmallSettings(const TempDir& dir, std::vector<std::string> areas,
                               bool anyYear = true) {
    SimulateFileContents s;
    s.Areas = std::move(areas);
    s.ForecastStart.SetDate(1, 1, 2005);
    s.HistStartDay = 1;
    s.HistStartMonth = 1;
    s.ForecastLength = 3;
    s.NoFrcstsPssbl = 50;
    s.HistStrtYr = 1950;
    for (int y = 1950; anyYear && y <= 1998; ++y) {
        s.SelectedYears.push_back(static_cast<std::int16_t>(y));
    }
    WriteSimulateFileContents(dir.path(), s);
}

// January to March 2005 against the reference 1961-1990.
inline ProbStatement JanMar(int code, std::int32_t lower, std::int32_t upper, std::int32_t p) {
    return testing::JanMarStatement(code, lower, upper, p);
}

// CLIMOTLK.<area> with the statements at positions 1, 2, ... in use, in that order.
inline void WriteSmallAreaInfo(const TempDir& dir, const std::string& area,
                               const std::vector<ProbStatement>& statements) {
    ConstraintSet positions;
    PositionPriorities priorities;
    const int n = static_cast<int>(statements.size());
    for (int p = 1; p <= 100; ++p) {
        if (p <= n) {
            positions[static_cast<std::size_t>(p)] = statements[static_cast<std::size_t>(p - 1)];
            priorities[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p);
        } else {
            priorities[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p + 100);
        }
    }
    WriteAreaInfoFile(dir.path(), area, priorities, positions, OutlookDates{});
}

} // namespace tessaret::testing
