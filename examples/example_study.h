// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The example study: three Irish stations with outlooks for the summer of
// 2025, built with the program's own writers.
#include <filesystem>
#include <string>
#include <vector>

namespace tessaret::examples {

inline constexpr const char* kExampleName = "IRELAND";

// Builds the study in `study` (an empty directory) from the ASCIDATA files and
// README.md of `dataDir`. Returns the names of the files written.
std::vector<std::string> BuildExampleStudy(const std::filesystem::path& dataDir,
                                           const std::filesystem::path& study);

} // namespace tessaret::examples
