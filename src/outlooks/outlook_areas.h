#pragma once
// Area codes as the outlooks module knows them: the extensions of the outlook
// set files and climate files of the application directory, and the area last
// selected ("SNGLAREA.$$$").
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

// An area code names files: one to three characters, none of them a path
// separator, a blank or a control character.
bool IsValidAreaCode(std::string_view code);

// The distinct extensions, upper-cased and cut to three characters, of the
// files matching any of `patterns`; at most 100, sorted. Extensions that are
// no valid area code are left out.
std::vector<std::string> AreaCodesMatching(const std::filesystem::path& dir,
                                           const std::vector<std::string>& patterns);

// The areas the outlooks module offers: those of the outlook set files and
// of the climate files.
std::vector<std::string> KnownOutlookAreas(const std::filesystem::path& dir);

inline constexpr const char* kCurrentAreaFile = "SNGLAREA.$$$";
// The area last selected; nothing when the file is missing, unreadable or
// holds no valid area code.
std::optional<std::string> ReadCurrentArea(const std::filesystem::path& dir);
// Throws EFileError naming the file when it cannot be written.
void WriteCurrentArea(const std::filesystem::path& dir, std::string_view area);

} // namespace tessaret
