// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/outlook_areas.h"

#include "foundation/files.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"

namespace tessaret {

std::vector<std::string> KnownOutlookAreas(const std::filesystem::path& dir) {
    return AreasWithFiles(dir, {"OTLKSETS", "OTLKN610", "OTLKN814", "OTLKEC1", "OTLKEC3X",
                                kUserStatementsBase, kClimateBase});
}

std::optional<std::string> ReadCurrentArea(const std::filesystem::path& dir) {
    const auto content = ReadWholeFile(StudyFile(dir, kCurrentAreaFile));
    if (!content) {
        return std::nullopt;
    }
    const auto lines = SplitLines(*content);
    if (lines.empty()) {
        return std::nullopt;
    }
    // Upper-cased like every other area code, so that the area is found in
    // the area list ("dub" is area DUB).
    return AreaCode(Trim(lines.front()));
}

void WriteCurrentArea(const std::filesystem::path& dir, std::string_view area) {
    CrlfText().Line(area).CommitTo(StudyFile(dir, kCurrentAreaFile));
}

} // namespace tessaret
