#pragma once
// Small climate files written byte by byte, independent of the converters.
#include "foundation/dates.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tessaret::testing {

inline void AppendInt16(std::string& out, int v) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
}

// CLIMATE.<area> from first to last; day k (0-based) holds (k % 400 - 100, k % 37).
inline void WriteClimate(const std::filesystem::path& dir, const std::string& area, int d1, int m1,
                         int y1, int d2, int m2, int y2) {
    const std::int32_t first = TDate::Of(d1, m1, y1);
    const std::int32_t last = TDate::Of(d2, m2, y2);
    std::string bytes;
    AppendInt16(bytes, first - TDate::Of(1, 1, y1) + 1);
    AppendInt16(bytes, y1);
    AppendInt16(bytes, last - TDate::Of(1, 1, y2) + 1);
    AppendInt16(bytes, y2);
    for (std::int32_t k = 0; k <= last - first; ++k) {
        AppendInt16(bytes, k % 400 - 100);
        AppendInt16(bytes, k % 37);
    }
    std::ofstream(dir / ("CLIMATE." + area), std::ios::binary) << bytes;
}

} // namespace tessaret::testing
