// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/station_data.h"

#include "support/temp_dir.h"

#include <fstream>
#include <stdexcept>
#include <zlib.h>

namespace tessaret::testing {

std::string StationData(std::string_view relative) {
    const std::filesystem::path path =
        SourceDir() / "tests" / "data" / (std::string(relative) + ".gz");
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw std::runtime_error("cannot open " + path.string());
    }
    std::string bytes;
    char buffer[1 << 16];
    int n = 0;
    // Reading goes 64 KiB at a time. gzread returns 0 at the end of the data and a negative value
    // on failure; either ends the loop, and n keeps that value for the check below.
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    // The file is closed before the failure check, so a read error does not leave the handle open.
    gzclose(file);
    if (n < 0) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return bytes;
}

std::filesystem::path StationDataFile(std::string_view relative, const std::filesystem::path& dir) {
    // Only the last path component is kept, so "a/b/rec.csv" is written as dir/rec.csv.
    const std::filesystem::path out = dir / std::filesystem::path(std::string(relative)).filename();
    // The temporary stream is flushed and closed at the end of this statement, before the path is
    // returned.
    std::ofstream(out, std::ios::binary) << StationData(relative);
    return out;
}

} // namespace tessaret::testing
