// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved information of an area, "CLIMOTLK." + area: the outlook date of
// every dated kind and the 100 constraint positions in priority order as
// statement lines, those in use first.
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_kinds.h"
#include "outlooks/outlook_priorities.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessaret {

std::string AreaInfoFileName(std::string_view area);

// Rewrites the file. The priorities must be normalised (the positions in use
// ranked 1..c, the others c + 101 ..): otherwise EBadCallIntErr and nothing is
// written. Throws EFileError when the file cannot be written.
void WriteAreaInfoFile(const std::filesystem::path& dir, std::string_view area,
                       const PositionPriorities& priorities, const ConstraintSet& constraints,
                       const OutlookDates& dates);

struct AreaInfo {
    OutlookDates Dates;
    PositionPriorities Priorities;
    // The statement of every position as the file holds it.
    ConstraintSet Constraints;
};

// Nothing when the file cannot be opened or read: a month name that is none
// of the twelve, a field that is no number, a statement line that cannot be
// parsed or positions that are not named exactly once. `problem`, when given,
// then says why, naming the file and line (empty for a missing file).
std::optional<AreaInfo> ReadAreaInfoFile(const std::filesystem::path& dir, std::string_view area,
                                         std::string* problem = nullptr);

} // namespace tessaret
