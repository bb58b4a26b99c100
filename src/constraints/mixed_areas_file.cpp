// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/mixed_areas_file.h"

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/numbers.h"

#include <fmt/format.h>

namespace tessaret {

namespace {

// Bounds both the count accepted on reading and the number of names accepted on writing.
constexpr int kMaxMixedAreas = 100;

[[noreturn]] void Fail(const std::filesystem::path& path, std::size_t line, std::string_view what) {
    throw EFileError(fmt::format("{}, line {}: {}", path.string(), line, what));
}

} // namespace

std::optional<std::vector<std::string>> ReadMixedAreas(const std::filesystem::path& dir) {
    const std::filesystem::path path = StudyFile(dir, kMixedAreasFileName);
    const std::optional<std::string> content = ReadWholeFile(path);
    // Whatever ReadWholeFile cannot deliver is returned as nullopt rather than raised.
    if (!content) {
        return std::nullopt;
    }
    const std::vector<std::string> lines = SplitLines(*content);
    if (lines.empty()) {
        Fail(path, 1, "the number of areas is missing");
    }
    int count = 0;
    // A count of 0 is valid and yields an empty list, which differs from the nullopt of a missing
    // file. Lines past the count are ignored.
    if (!ParseInteger(Trim(lines[0]), count) || count < 0 || count > kMaxMixedAreas) {
        Fail(path, 1,
             fmt::format("\"{}\" is not a number of areas 0..{}", lines[0], kMaxMixedAreas));
    }
    std::vector<std::string> areas;
    for (int i = 1; i <= count; ++i) {
        // Name i is on lines[i], which is file line i + 1.
        if (static_cast<std::size_t>(i) >= lines.size()) {
            Fail(path, static_cast<std::size_t>(i) + 1, "area name missing");
        }
        areas.push_back(ToUpper(Trim(lines[static_cast<std::size_t>(i)])));
    }
    return areas;
}

void WriteMixedAreas(const std::filesystem::path& dir, const std::vector<std::string>& areas) {
    // Checked before the empty case, so an oversized list neither deletes nor writes the file.
    if (areas.size() > static_cast<std::size_t>(kMaxMixedAreas)) {
        throw EBadCallIntErr("MXDAREAS.$$$: more than 100 areas");
    }
    // Deleting instead of writing "0" makes a later read give nullopt rather than an empty list.
    if (areas.empty()) {
        DeleteStudyFile(dir, kMixedAreasFileName);
        return;
    }
    CrlfText text;
    text.Line(IntW(static_cast<long long>(areas.size()), 1));
    for (const std::string& area : areas) {
        // Names are checked while the text is built, so a bad name throws before CommitTo and
        // nothing is committed. Names are written as given; only reading upper-cases them.
        if (area.empty() || area.size() > 3) {
            throw EBadCallIntErr("MXDAREAS.$$$: area name \"" + area +
                                 "\" is not 1 to 3 characters");
        }
        text.Line(area);
    }
    text.CommitTo(StudyFile(dir, kMixedAreasFileName));
}

} // namespace tessaret
