// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/priority_table.h"

#include "constraints/distribution_codes.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <optional>
#include <utility>

namespace tessaret {

namespace {

// Keeps, for each picked area, a priority value for every position from 1 to kPositionCount, next
// to the area's list of constraints. The sign of a value records whether the constraint is
// selected, and its magnitude is a rank; taken over the whole table, the magnitudes form a
// permutation of 1..A*kPositionCount. SetAreas checks the areas and sets every value to zero.
// DefaultPriorities or ReadPriorities must then fill the table. ApplySelection turns each entry's
// Selected flag into a sign, RankConstraints walks the selected entries in rank order, and
// WriteBackOrder hands the set's values out again in a new order. Both study files hold one
// integer per line, grouped area by area, with A*kPositionCount lines.
[[noreturn]] void BadCall() {
    throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
}

// The lines of a study file, or nullopt when it does not exist or cannot be read.
std::optional<std::vector<std::string>> FileLines(const std::filesystem::path& path) {
    const std::optional<std::string> content = ReadWholeFile(path);
    if (!content) {
        return std::nullopt;
    }
    return SplitLines(*content);
}

[[noreturn]] void FailAt(const std::filesystem::path& path, std::size_t line,
                         std::string_view what) {
    // Only the file name goes into the message, and the line number is 1-based.
    throw EFileError(fmt::format("{}, line {}: {}", path.filename().string(), line, what));
}

// The integer on line `index` (0-based) of `lines`.
long long IntegerAt(const std::filesystem::path& path, const std::vector<std::string>& lines,
                    std::size_t index) {
    if (index >= lines.size()) {
        FailAt(path, index + 1, "unexpected end of file");
    }
    long long v = 0;
    // Blanks around the number are trimmed, so they do not fail the parse.
    if (!ParseInteger(Trim(lines[index]), v)) {
        FailAt(path, index + 1, fmt::format("not an integer: \"{}\"", lines[index]));
    }
    return v;
}

// Both writers call this when no area is picked, so neither file outlives the table.
void DeleteBothFiles(const std::filesystem::path& dir) {
    DeleteStudyFile(dir, kPrioritiesFileName);
    DeleteStudyFile(dir, kDistributionsFileName);
}

} // namespace

void WeightsPriorities::SetAreas(std::vector<PickedArea> areas) {
    // Every check runs before anything is assigned, so a rejected call leaves the old areas and
    // values in place.
    if (areas.size() > static_cast<std::size_t>(kMaxPickedAreas)) {
        BadCall();
    }
    for (const PickedArea& area : areas) {
        if (area.List.size() > static_cast<std::size_t>(kPositionCount)) {
            BadCall();
        }
        for (const AreaConstraint& c : area.List) {
            if (c.Position < 1 || c.Position > kPositionCount) {
                BadCall();
            }
        }
    }
    areas_ = std::move(areas);
    // One row per area, each set to zero.
    values_.assign(areas_.size(), OneBased<std::int16_t, kPositionCount>{});
}

int WeightsPriorities::ListPositionOf(int a, int s) const {
    const std::vector<AreaConstraint>& list = Area(a).List;
    // Returns the first match: for a list at positions [5, 9, 5], s = 5 gives 1 and s = 9 gives 2.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Position == s) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

void DefaultPriorities(WeightsPriorities& table) {
    // j keeps counting across areas. If area 1 lists positions 7 and 3, it gets P(1,7) = 1 and
    // P(1,3) = 2, then its other positions take 3 and up in ascending order. Area 2 starts at
    // kPositionCount + 1, so the whole table is a permutation.
    int j = 0;
    for (int a = 1; a <= table.AreaCount(); ++a) {
        for (int s = 1; s <= kPositionCount; ++s) {
            table.P(a, s) = 0;
        }
        for (AreaConstraint& c : table.Area(a).List) {
            c.Selected = true;
            // A position listed twice keeps its first value, so that the
            // values stay a permutation.
            if (table.P(a, c.Position) == 0) {
                table.P(a, c.Position) = static_cast<std::int16_t>(++j);
            }
        }
        // Unlisted positions also get positive values. RankConstraints skips them because
        // ListPositionOf gives 0 for them.
        for (int s = 1; s <= kPositionCount; ++s) {
            if (table.P(a, s) == 0) {
                table.P(a, s) = static_cast<std::int16_t>(++j);
            }
        }
    }
}

void ApplySelection(WeightsPriorities& table) {
    for (int a = 1; a <= table.AreaCount(); ++a) {
        for (int s = 1; s <= kPositionCount; ++s) {
            // Every value turns negative first and only selected list entries turn positive again.
            // Magnitudes do not change, so the permutation survives. Unlisted positions always end
            // up negative, and zero stays zero.
            table.P(a, s) = static_cast<std::int16_t>(-std::abs(table.P(a, s)));
        }
        for (const AreaConstraint& c : table.Area(a).List) {
            if (c.Selected) {
                table.P(a, c.Position) =
                    static_cast<std::int16_t>(std::abs(table.P(a, c.Position)));
            }
        }
    }
}

RankResult RankConstraints(WeightsPriorities& table) {
    // Called on the table itself, so ranking also rewrites its signs.
    ApplySelection(table);
    const int a100 = table.AreaCount() * kPositionCount;
    // rank -> (area, position); ranks that no entry holds stay empty, so a
    // table that is not a permutation can never send the walk astray.
    std::vector<std::pair<int, int>> entryOfRank(static_cast<std::size_t>(a100) + 1, {0, 0});
    for (int a = 1; a <= table.AreaCount(); ++a) {
        for (int s = 1; s <= kPositionCount; ++s) {
            const int r = std::abs(table.P(a, s));
            // When two entries hold the same magnitude, the first one in area-then-position order
            // keeps the rank.
            if (r >= 1 && r <= a100 && entryOfRank[static_cast<std::size_t>(r)].first == 0) {
                entryOfRank[static_cast<std::size_t>(r)] = {a, s};
            }
        }
    }
    RankResult result;
    int k = 0;
    for (int r = 1; r <= a100; ++r) {
        const auto [a, s] = entryOfRank[static_cast<std::size_t>(r)];
        // Skips empty ranks and values that are negative, meaning unselected, or zero.
        if (a == 0 || table.P(a, s) <= 0) {
            continue;
        }
        const int listPosition = table.ListPositionOf(a, s);
        if (listPosition == 0) {
            continue;
        }
        // k keeps counting past the cap, so the check after the loop can tell too many from
        // enough. Entries past the cap are counted but never stored.
        ++k;
        if (k > kMaxRankedConstraints) {
            continue;
        }
        const PickedArea& area = table.Area(a);
        RankedConstraint c;
        c.Statement = area.List[static_cast<std::size_t>(listPosition - 1)].Statement;
        c.Area = area.Name;
        c.Position = s;
        // Distribution codes are stored by list position, not by constraint position.
        c.Distribution = area.Distributions[static_cast<std::size_t>(listPosition)];
        c.AreaNumber = a;
        c.ListPosition = listPosition;
        c.Rank = r;
        c.Priority = table.P(a, s);
        result.Ranked.push_back(std::move(c));
    }
    if (k > kMaxRankedConstraints) {
        // With too many constraints, none is returned, only the message.
        result.Ranked.clear();
        result.Message = kTooManyConstraintsMessage;
    } else if (k == 0) {
        result.Message = kNoConstraintsMessage;
    }
    return result;
}

void WriteBackOrder(WeightsPriorities& table, std::vector<RankedConstraint>& order) {
    for (const RankedConstraint& c : order) {
        // All entries are checked before any value is written, so a failing call changes nothing.
        if (c.AreaNumber < 1 || c.AreaNumber > table.AreaCount() || c.Position < 1 ||
            c.Position > kPositionCount || c.ListPosition < 1 ||
            c.ListPosition > static_cast<int>(table.Area(c.AreaNumber).List.size())) {
            BadCall();
        }
    }
    // The same constraint twice would lose one of the values.
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            if (order[i].AreaNumber == order[j].AreaNumber &&
                order[i].Position == order[j].Position) {
                BadCall();
            }
        }
    }
    std::vector<std::int16_t> values;
    // The set's values are collected in ascending old Rank. Example: order = [B (rank 7), A (rank
    // 3)] gives values [3, 7], so B gets 3 and A gets 7. Ties keep their order in `order`.
    std::vector<RankedConstraint> byOldRank = order;
    std::stable_sort(
        byOldRank.begin(), byOldRank.end(),
        [](const RankedConstraint& x, const RankedConstraint& y) { return x.Rank < y.Rank; });
    for (const RankedConstraint& c : byOldRank) {
        values.push_back(c.Priority);
    }
    for (std::size_t m = 0; m < order.size(); ++m) {
        RankedConstraint& c = order[m];
        c.Priority = values[m];
        // Rank is the magnitude of the new value.
        c.Rank = std::abs(values[m]);
        // Only the entries named in `order` change, and they reuse the set's own values, so the
        // table stays a permutation.
        table.P(c.AreaNumber, c.Position) = c.Priority;
        table.Area(c.AreaNumber).Distributions[static_cast<std::size_t>(c.ListPosition)] =
            c.Distribution;
    }
}

void ClearDistributions(WeightsPriorities& table) {
    for (int a = 1; a <= table.AreaCount(); ++a) {
        // Used when no distributions file exists; every code becomes 0.
        table.Area(a).Distributions.fill(0);
    }
}

bool ReadPriorities(const std::filesystem::path& dir, WeightsPriorities& table) {
    const std::filesystem::path path = StudyFile(dir, kPrioritiesFileName);
    const auto lines = FileLines(path);
    if (!lines) {
        // A missing or unreadable file gives the default table, with every list entry selected.
        DefaultPriorities(table);
        return false;
    }
    const int a100 = table.AreaCount() * kPositionCount;
    std::vector<std::int16_t> values;
    std::vector<bool> seen(static_cast<std::size_t>(a100) + 1, false);
    // All values are checked before any is stored, so a bad file leaves the table unchanged.
    for (int i = 0; i < a100; ++i) {
        const long long v = IntegerAt(path, *lines, static_cast<std::size_t>(i));
        // The sign is ignored in the duplicate check, so 5 and -5 in one file count as a repeat.
        const long long r = v < 0 ? -v : v;
        if (r < 1 || r > a100 || seen[static_cast<std::size_t>(r)]) {
            FailAt(path, static_cast<std::size_t>(i) + 1,
                   fmt::format("priority {} is not one of a permutation of 1..{}", v, a100));
        }
        seen[static_cast<std::size_t>(r)] = true;
        values.push_back(static_cast<std::int16_t>(v));
    }
    std::size_t i = 0;
    for (int a = 1; a <= table.AreaCount(); ++a) {
        for (int s = 1; s <= kPositionCount; ++s) {
            table.P(a, s) = values[i++];
        }
        for (AreaConstraint& c : table.Area(a).List) {
            // Selected flags are set again from the signs just read. A position listed twice takes
            // its flag from the same value.
            c.Selected = table.P(a, c.Position) > 0;
        }
    }
    return true;
}

void WritePriorities(const std::filesystem::path& dir, WeightsPriorities& table,
                     bool applySelection) {
    if (table.AreaCount() == 0) {
        DeleteBothFiles(dir);
        return;
    }
    if (applySelection) {
        // With the selection applied, the signs written agree with the Selected flags.
        ApplySelection(table);
    }
    CrlfText text;
    for (int a = 1; a <= table.AreaCount(); ++a) {
        for (int s = 1; s <= kPositionCount; ++s) {
            text.Line(fmt::format("{}", table.P(a, s)));
        }
    }
    text.CommitTo(StudyFile(dir, kPrioritiesFileName));
}

bool ReadDistributions(const std::filesystem::path& dir, WeightsPriorities& table) {
    const std::filesystem::path path = StudyFile(dir, kDistributionsFileName);
    const auto lines = FileLines(path);
    if (!lines) {
        ClearDistributions(table);
        return false;
    }
    std::vector<std::uint8_t> codes;
    for (int i = 0; i < table.AreaCount() * kPositionCount; ++i) {
        const long long v = IntegerAt(path, *lines, static_cast<std::size_t>(i));
        // Every code is range-checked before any is stored.
        if (v < 0 || v >= kDstrbtnCodeCount) {
            FailAt(path, static_cast<std::size_t>(i) + 1,
                   fmt::format("distribution code {} outside 0..9", v));
        }
        codes.push_back(static_cast<std::uint8_t>(v));
    }
    std::size_t i = 0;
    for (int a = 1; a <= table.AreaCount(); ++a) {
        for (int n = 1; n <= kPositionCount; ++n) {
            table.Area(a).Distributions[static_cast<std::size_t>(n)] = codes[i++];
        }
    }
    return true;
}

void WriteDistributions(const std::filesystem::path& dir, const WeightsPriorities& table) {
    if (table.AreaCount() == 0) {
        // With no area picked, the priorities file is deleted as well.
        DeleteBothFiles(dir);
        return;
    }
    CrlfText text;
    for (int a = 1; a <= table.AreaCount(); ++a) {
        for (int n = 1; n <= kPositionCount; ++n) {
            text.Line(fmt::format("{}", table.Area(a).Distributions[static_cast<std::size_t>(n)]));
        }
    }
    text.CommitTo(StudyFile(dir, kDistributionsFileName));
}

} // namespace tessaret
