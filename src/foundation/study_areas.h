// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Application areas and the study files named after them.
//
// An area is named by a code of one to three characters, which is the
// extension of each of its files: "CLIMATE.DUB", "OTLKUSER.A1", "CLIMOTLK.Z".
// Codes are upper case; a file system that tells case apart may hold
// "climate.dub", which is the same study file. The patterns "CLIMATE.???"
// of the file formats come from a file system on which "???" in an extension
// matches one to three characters; every part of the program that checks a
// code, names an area's file or lists the areas of a directory goes through
// here, so an area one window offers is an area every other window sees.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

inline constexpr std::size_t kMaxAreaCodeLength = 3;
// Area lists hold at most this many areas (the first ones in name order).
inline constexpr std::size_t kMaxListedAreas = 100;

// The bases of the per-area study files.
inline constexpr std::string_view kClimateBase = "CLIMATE";
inline constexpr std::string_view kClimateTextBase = "ASCIDATA";
inline constexpr std::string_view kAreaInfoBase = "CLIMOTLK";
inline constexpr std::string_view kPriorityBase = "PRIORITY";
inline constexpr std::string_view kUserStatementsBase = "OTLKUSER";

// One to three characters, none of them a blank, a control character, a
// path separator, a point or a wildcard: a code names files.
bool IsValidAreaCode(std::string_view code);

// The code in upper case when `text` is a valid area code; nothing otherwise.
// Codes typed by the user or read from files all pass through here, so "dub"
// and "DUB" are one area.
std::optional<std::string> AreaCode(std::string_view text);

// base + "." + area: AreaFileName("CLIMATE", "DUB") is "CLIMATE.DUB".
std::string AreaFileName(std::string_view base, std::string_view area);

// The area of a file named base + "." + code (base compared without regard to
// case), upper-cased; nothing when the name has another base or its extension
// is no area code.
std::optional<std::string> AreaOfFile(std::string_view base, std::string_view fileName);

// The names, as they are on disk, of the regular files in `dir` that are
// base + "." + an area code, sorted by name.
std::vector<std::string> AreaFilesIn(const std::filesystem::path& dir, std::string_view base);

// The distinct areas that have a file of any of `bases` in `dir`, upper-cased
// and sorted by character code; at most kMaxListedAreas of them (the first in
// that order).
std::vector<std::string> AreasWithFiles(const std::filesystem::path& dir,
                                        std::initializer_list<std::string_view> bases);

} // namespace tessaret
