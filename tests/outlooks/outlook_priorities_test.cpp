// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/outlook_priorities.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;

// Builds flags that are true only at the given positions; all others keep their default.
PositionFlags InUseAt(std::initializer_list<int> positions) {
    PositionFlags f;
    for (int p : positions) {
        f[static_cast<std::size_t>(p)] = true;
    }
    return f;
}

// Positions in use are ranked 1..n in the order of their old priorities. Position 5 held 1,
// position 1 held 5, and position 7 held 7, so they rank 1, 2 and 3. The other 97 positions go on
// ranking from 4, plus 100. Position 2 gets 4 + 100 = 104, and position 100 gets 200. Values above
// 100 mark positions that take no part, which is why PositionsTakingPart counts 3.
TEST(Priorities, RenormaliseRanksPositionsInUseFirst) {
    PositionPriorities p = BuiltInPriorities();
    p[5] = 1; // position 5 ranked first, position 1 fifth
    p[1] = 5;
    RenormalisePriorities(p, InUseAt({1, 5, 7}), false, BuiltInPriorities());
    EXPECT_EQ(p[5], 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[7], 3);
    EXPECT_EQ(p[2], 104); // the others follow from k + 101 in their order
    EXPECT_EQ(p[3], 105);
    EXPECT_EQ(p[100], 200);
    EXPECT_TRUE(PrioritiesWellFormed(p));
    EXPECT_EQ(PositionsTakingPart(p), 3);
}

// With only position 2 in use, position 1 ranks second and gets 2 + 100 = 102.
TEST(Priorities, StatementPutInUseBelowTheLineStaysBelowIt) {
    PositionPriorities p = BuiltInPriorities();
    RenormalisePriorities(p, InUseAt({2}), false, BuiltInPriorities());
    ASSERT_EQ(p[2], 1);
    ASSERT_EQ(p[1], 102);
    // Position 1 comes into use: it keeps its place below the line until the
    // user moves it up in the priority dialog.
    RenormalisePriorities(p, InUseAt({1, 2}), false, BuiltInPriorities());
    EXPECT_EQ(p[2], 1);
    EXPECT_EQ(p[1], 102);
    // CombinedOrder lists positions by rank across both groups, so position 2 comes first and
    // position 1 second.
    const OneBased<int, 100> order = CombinedOrder(p);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 1);
}

// Passing true ranks the positions from the given defaults and not from p. The defaults swap
// positions 1 and 3, so 3 ranks first.
TEST(Priorities, DefaultsMoveUnusedPositionsBelowTheLine) {
    PositionPriorities p = BuiltInPriorities();
    PositionPriorities defaults = BuiltInPriorities();
    defaults[3] = 1;
    defaults[1] = 3;
    RenormalisePriorities(p, InUseAt({1, 3, 4}), true, defaults);
    EXPECT_EQ(p[3], 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[4], 3);
    EXPECT_EQ(p[2], 104);
}

// With positions 9 and 10 in use, positions 1 and 2 rank 3 and 4 and are stored as 103 and 104.
// Each value sits on its own CRLF line.
TEST(PriorityFiles, RoundTripAndBadFiles) {
    TempDir dir;
    PositionPriorities p = BuiltInPriorities();
    RenormalisePriorities(p, InUseAt({9, 10}), false, p);
    WritePriorityFile(dir.path(), PriorityFileName("DUB"), p);
    EXPECT_EQ(dir.Read("PRIORITY.DUB").substr(0, 10), "103\r\n104\r\n");
    EXPECT_EQ(ReadPriorityFile(dir.path(), "priority.dub"), p);
    EXPECT_EQ(PrioritiesOfArea(dir.path(), "DUB", false, BuiltInPriorities()), p);
    // Passing true ignores the area's file and returns the built-in priorities.
    EXPECT_EQ(PrioritiesOfArea(dir.path(), "DUB", true, BuiltInPriorities()), BuiltInPriorities());
    // An area without a file gives the built-in priorities, not the priorities passed in.
    EXPECT_EQ(PrioritiesOfArea(dir.path(), "XYZ", false, p), BuiltInPriorities());

    std::string lines;
    for (int i = 1; i <= 99; ++i) {
        lines += fmt::format("{}\n", i);
    }
    std::string problem;
    dir.Write("DFLTPRRT", lines);
    EXPECT_FALSE(ReadPriorityFile(dir.path(), kDefaultPriorityFile, &problem));
    EXPECT_EQ(problem, "DFLTPRRT holds 99 lines instead of 100");
    dir.Write("DFLTPRRT", lines + "201\n");
    EXPECT_FALSE(ReadPriorityFile(dir.path(), kDefaultPriorityFile, &problem));
    EXPECT_EQ(problem, "DFLTPRRT, line 100: not a priority 1..200");
    dir.Write("DFLTPRRT", lines + "105\n"); // rank 5 twice
    EXPECT_FALSE(ReadPriorityFile(dir.path(), kDefaultPriorityFile, &problem));
    // A file that fails to read leaves the built-in priorities in force.
    EXPECT_EQ(ReadDefaultPriorities(dir.path()), BuiltInPriorities());
    // Adding 100 completes ranks 1..100, which equal the built-in priorities.
    dir.Write("DFLTPRRT", lines + "100\n"); // LF line ends are read too
    EXPECT_EQ(ReadDefaultPriorities(dir.path()), BuiltInPriorities());
}

} // namespace
} // namespace tessaret
