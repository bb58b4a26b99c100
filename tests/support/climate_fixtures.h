// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small climate files for the tests, written by the climate library's writer.
#include "climate/climate_file.h"
#include "foundation/dates.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tessaret::testing {

// CLIMATE.<area> from first to last; day k (0-based) holds (k % 400 - 100, k % 37).
inline void WriteClimate(const std::filesystem::path& dir, const std::string& area, int d1, int m1,
                         int y1, int d2, int m2, int y2) {
    const std::int32_t first = TDate::Of(d1, m1, y1);
    WriteClimateFile(dir, area, first, TDate::Of(d2, m2, y2), [first](std::int32_t day) {
        const std::int32_t k = day - first;
        return ClimateValues{static_cast<std::int16_t>(k % 400 - 100),
                             static_cast<std::int16_t>(k % 37)};
    });
}

} // namespace tessaret::testing
