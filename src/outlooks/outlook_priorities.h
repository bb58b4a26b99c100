// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Priorities of the 100 constraint positions of an area. A priority is a rank:
// positions whose statements take part hold 1..k in priority order, the others
// k + 101 .. 200 continuing the same order, so that a value v above 100 stands
// for rank v - 100 of the combined order.
#include "foundation/one_based.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessaret {

using PositionPriorities = OneBased<std::int16_t, 100>;
using PositionFlags = OneBased<bool, 100>;

// Position p has priority p.
PositionPriorities BuiltInPriorities();

// Rank of a priority in the combined order (v or v - 100).
inline int RankOfPriority(int priority) {
    return priority > 100 ? priority - 100 : priority;
}

// The combined order: entry r is the position of rank r. Positions sharing a
// rank (never the case in a normalised table) follow in position order, so
// every position appears exactly once.
OneBased<int, 100> CombinedOrder(const PositionPriorities& priorities);

// Renormalises after a change of the statements: the positions in use whose
// priority is at most 100 get 1..k in their combined order, every other
// position k + 101, k + 102, ... in that order. With `useDefaults` the
// defaults are copied in first and the positions not in use are moved above
// 100.
void RenormalisePriorities(PositionPriorities& priorities, const PositionFlags& inUse,
                           bool useDefaults, const PositionPriorities& defaults);

// The number of positions that take part (priority at most 100).
int PositionsTakingPart(const PositionPriorities& priorities);

// True when every value lies in 1..200 and every rank 1..100 occurs once.
bool PrioritiesWellFormed(const PositionPriorities& priorities);

// "PRIORITY." + area and the default-priority file "DFLTPRRT": 100 lines, one
// integer per line. A missing, short or malformed file reads as nothing
// (`problem`, when given, says why, naming the file and line).
std::string PriorityFileName(std::string_view area);
inline constexpr const char* kDefaultPriorityFile = "DFLTPRRT";
std::optional<PositionPriorities> ReadPriorityFile(const std::filesystem::path& dir,
                                                   std::string_view fileName,
                                                   std::string* problem = nullptr);
// Throws EFileError naming the file when it cannot be written.
void WritePriorityFile(const std::filesystem::path& dir, std::string_view fileName,
                       const PositionPriorities& priorities);

// The default priorities: "DFLTPRRT", else the built-in ones.
PositionPriorities ReadDefaultPriorities(const std::filesystem::path& dir);

// The priorities of an area: the defaults when they are to be used, else
// "PRIORITY." + area, else the built-in ones.
PositionPriorities PrioritiesOfArea(const std::filesystem::path& dir, std::string_view area,
                                    bool useDefaults, const PositionPriorities& defaults);

} // namespace tessaret
