// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real daily records kept gzip-compressed under tests/data (their
// READMEs give source and licence).
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaret::testing {

// The uncompressed bytes of tests/data/<relative>.gz.
std::string StationData(std::string_view relative);
// Writes them to dir/<file name> and returns that path.
std::filesystem::path StationDataFile(std::string_view relative, const std::filesystem::path& dir);

} // namespace tessaret::testing
