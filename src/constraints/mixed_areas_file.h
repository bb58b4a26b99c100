// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weights module's picked areas, "MXDAREAS.$$$": a count n on the first
// line, then n lines of one area name each.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaret {

inline constexpr const char* kMixedAreasFileName = "MXDAREAS.$$$";

// nullopt when the file does not exist (nothing picked). A count that is not a
// number in 0..100, or fewer names than the count, raises EFileError naming
// the file and the line. Names are trimmed and upper-cased.
std::optional<std::vector<std::string>> ReadMixedAreas(const std::filesystem::path& dir);

// Writes the count and the names; with no area the file is deleted instead.
// Raises EBadCallIntErr for more than 100 areas or a name that is empty or
// longer than 3 characters, EFileError when writing fails.
void WriteMixedAreas(const std::filesystem::path& dir, const std::vector<std::string>& areas);

} // namespace tessaret
