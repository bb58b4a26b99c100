// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Area codes as the outlooks module knows them: the extensions of the outlook
// set files and climate files of the application directory, and the area last
// selected ("SNGLAREA.$$$"). The rules of a code are those of every area
// (foundation/study_areas.h).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaret {

// The areas the outlooks module offers: those of the outlook set files and
// of the climate files.
std::vector<std::string> KnownOutlookAreas(const std::filesystem::path& dir);

inline constexpr const char* kCurrentAreaFile = "SNGLAREA.$$$";
// The area last selected, upper-cased; nothing when the file is missing,
// unreadable or holds no valid area code.
std::optional<std::string> ReadCurrentArea(const std::filesystem::path& dir);
// Throws EFileError naming the file when it cannot be written.
void WriteCurrentArea(const std::filesystem::path& dir, std::string_view area);

} // namespace tessaret
