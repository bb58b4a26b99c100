// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/outlook_priorities.h"

#include "foundation/files.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace tessaret {

// Each position gets its own number as priority, so all 100 take part and every rank 1..100 occurs
// exactly once.
PositionPriorities BuiltInPriorities() {
    PositionPriorities p;
    for (std::size_t i = 1; i <= 100; ++i) {
        p[i] = static_cast<std::int16_t>(i);
    }
    return p;
}

OneBased<int, 100> CombinedOrder(const PositionPriorities& priorities) {
    // Starts from positions 1..100 in position order; stable_sort keeps that order among equal
    // ranks.
    std::array<int, 100> positions{};
    for (int i = 0; i < 100; ++i) {
        positions[static_cast<std::size_t>(i)] = i + 1;
    }
    // Sorting compares ranks, so 102 and 2 both count as rank 2. Example: position 1 with 102 and
    // position 2 with 1 sort as order[1] = 2, order[2] = 1.
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return RankOfPriority(priorities[static_cast<std::size_t>(a)]) <
               RankOfPriority(priorities[static_cast<std::size_t>(b)]);
    });
    OneBased<int, 100> order;
    // Moves the zero-based sorted array into the one-based result, so rank r sits at order[r].
    for (std::size_t r = 1; r <= 100; ++r) {
        order[r] = positions[r - 1];
    }
    return order;
}

void RenormalisePriorities(PositionPriorities& priorities, const PositionFlags& inUse,
                           bool useDefaults, const PositionPriorities& defaults) {
    // A default above 100 is left alone, so the +100 step cannot push a value past 200. Example:
    // an unused position with default 7 becomes 107 and keeps rank 7.
    if (useDefaults) {
        priorities = defaults;
        for (std::size_t p = 1; p <= 100; ++p) {
            if (!inUse[p] && priorities[p] < 101) {
                priorities[p] = static_cast<std::int16_t>(priorities[p] + 100);
            }
        }
    }
    // The order comes from the table after the defaults step, and ranks decide, so positions moved
    // above 100 keep their place relative to the others.
    const OneBased<int, 100> order = CombinedOrder(priorities);
    PositionPriorities result = priorities;
    PositionFlags placed;
    int next = 1;
    // The first pass numbers only positions that are in use and still at most 100. A position in
    // use whose priority is above 100 stays out here and is numbered in the second pass.
    for (std::size_t r = 1; r <= 100; ++r) {
        const auto p = static_cast<std::size_t>(order[r]);
        if (inUse[p] && priorities[p] <= 100) {
            result[p] = static_cast<std::int16_t>(next++);
            placed[p] = true;
        }
    }
    // After the first pass next is k + 1. Adding 100 makes the others start at k + 101. Example: k
    // = 3 gives next 104.
    next += 100;
    // Every position not placed gets the following values in combined order. The last one gets k +
    // 101 + (100 - k) - 1 = 200, so ranks 1..100 each occur once.
    for (std::size_t r = 1; r <= 100; ++r) {
        const auto p = static_cast<std::size_t>(order[r]);
        if (!placed[p]) {
            result[p] = static_cast<std::int16_t>(next++);
        }
    }
    // The working copy is written back whole, only after both passes.
    priorities = result;
}

// Counts entries at most 100 in any table, normalised or not.
int PositionsTakingPart(const PositionPriorities& priorities) {
    return static_cast<int>(std::count_if(priorities.begin(), priorities.end(),
                                          [](std::int16_t v) { return v <= 100; }));
}

bool PrioritiesWellFormed(const PositionPriorities& priorities) {
    OneBased<bool, 100> seen;
    // Ranks are checked, not raw values, so 5 and 105 clash. With 100 entries and no repeated
    // rank, every rank 1..100 is present.
    for (const std::int16_t v : priorities) {
        if (v < 1 || v > 200) {
            return false;
        }
        const auto rank = static_cast<std::size_t>(RankOfPriority(v));
        if (seen[rank]) {
            return false;
        }
        seen[rank] = true;
    }
    return true;
}

std::string PriorityFileName(std::string_view area) {
    // Built by AreaFileName from kPriorityBase and the area.
    return AreaFileName(kPriorityBase, area);
}

std::optional<PositionPriorities> ReadPriorityFile(const std::filesystem::path& dir,
                                                   std::string_view fileName,
                                                   std::string* problem) {
    const auto path = StudyFile(dir, fileName);
    const auto content = ReadWholeFile(path);
    // A file that cannot be read ends the read at once; `problem` is filled only when the caller
    // passed it.
    if (!content) {
        if (problem) {
            *problem = fmt::format("{} cannot be read", fileName);
        }
        return std::nullopt;
    }
    const std::vector<std::string> lines = SplitLines(*content);
    PositionPriorities priorities;
    for (std::size_t p = 1; p <= 100; ++p) {
        std::int16_t v = 0;
        // The line-count test comes first, so lines[p - 1] is never read past the end. Lines after
        // the hundredth are ignored.
        if (p > lines.size() || !ParseInteger(Trim(lines[p - 1]), v) || v < 1 || v > 200) {
            if (problem) {
                *problem =
                    p > lines.size()
                        ? fmt::format("{} holds {} lines instead of 100", fileName, lines.size())
                        : fmt::format("{}, line {}: not a priority 1..200", fileName, p);
            }
            return std::nullopt;
        }
        priorities[p] = v;
    }
    // The per-line range checks cannot catch two lines with the same rank, such as 5 and 105; this
    // check does.
    if (!PrioritiesWellFormed(priorities)) {
        if (problem) {
            *problem = fmt::format("{}: the priorities do not rank every position once", fileName);
        }
        return std::nullopt;
    }
    return priorities;
}

void WritePriorityFile(const std::filesystem::path& dir, std::string_view fileName,
                       const PositionPriorities& priorities) {
    CrlfText text;
    // Writes one value per line in position order, the layout ReadPriorityFile expects.
    for (const std::int16_t v : priorities) {
        text.Line(fmt::format("{}", v));
    }
    text.CommitTo(StudyFile(dir, fileName));
}

PositionPriorities ReadDefaultPriorities(const std::filesystem::path& dir) {
    // Any failure, whether a missing, short, malformed or duplicate-rank file, gives the built-in
    // table without a message.
    return ReadPriorityFile(dir, kDefaultPriorityFile).value_or(BuiltInPriorities());
}

PositionPriorities PrioritiesOfArea(const std::filesystem::path& dir, std::string_view area,
                                    bool useDefaults, const PositionPriorities& defaults) {
    // With defaults in use no area file is read at all.
    if (useDefaults) {
        return defaults;
    }
    return ReadPriorityFile(dir, PriorityFileName(area)).value_or(BuiltInPriorities());
}

} // namespace tessaret
