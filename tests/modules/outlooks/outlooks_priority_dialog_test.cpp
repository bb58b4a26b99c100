// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/outlooks_priority_dialog.h"
#include "support/sample_statements.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

// Builds a statement through testing::JanMarStatement, passing the code and the two bounds through
// with a fixed fourth argument of 300.
ProbStatement Statement(int code, std::int32_t lower, std::int32_t upper) {
    return testing::JanMarStatement(code, lower, upper, 300);
}

// Positions 1..3 used (ranked 3, 1, 2), 4 empty, 5 switched off, 6 in use but unused.
PositionDialogInput Positions() {
    PositionDialogInput in;
    for (int p = 1; p <= 100; ++p) {
        // Values 101 to 200 put every position below the separator, listed in position order;
        // index 100 is written, so the array is indexed one-based through 100.
        in.Priorities[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p + 100);
    }
    // Priorities 3, 1, 2 make position 2 the first row, position 3 the second and position 1 the
    // third.
    in.Priorities[1] = 3;
    in.Priorities[2] = 1;
    in.Priorities[3] = 2;
    for (int p : {1, 2, 3, 6}) {
        in.Statements[static_cast<std::size_t>(p)] = Statement(3, 0, 333);
    }
    in.Statements[5] = Statement(8, 0, 333);
    return in;
}

// Rows are one-based; the separator row reports position 0, so it shows up as a 0 in the returned
// list.
std::vector<int> FirstPositions(const TPositionPriorityDialog& d, int n) {
    std::vector<int> v;
    for (int r = 1; r <= n; ++r) {
        v.push_back(d.PositionAt(r));
    }
    return v;
}

// 101 rows are the 100 positions plus the separator; the number column skips the separator, so row
// 5 (position 4) reads "04".
TEST(PositionPriorityDialog, RowsAroundTheSeparator) {
    TPositionPriorityDialog d(Positions());
    EXPECT_EQ(d.RowCount(), 101);
    EXPECT_EQ(FirstPositions(d, 6), (std::vector<int>{2, 3, 1, 0, 4, 5}));
    EXPECT_EQ(d.RowText(4), kUnusedSeparatorText);
    EXPECT_EQ(d.NumberText(3), "03");
    EXPECT_EQ(d.NumberText(4), "  ");
    EXPECT_EQ(d.NumberText(5), "04");
    EXPECT_EQ(d.RowText(1).substr(0, 3), "02:");
    EXPECT_EQ(d.Caption(), "Order by Priority (by dragging)");
    const PositionPriorities out = d.Priorities();
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[1], 3);
    // Below the separator a row's priority is its row number minus one plus 100: row 5 gives 104
    // and row 101 (position 100) gives 200.
    EXPECT_EQ(out[4], 104); // row 5, below the separator
    EXPECT_EQ(out[100], 200);
}

TEST(PositionPriorityDialog, RowUnderAPoint) {
    struct Case {
        int x, y, row;
    };
    // The expectations imply three columns 285 pixels wide starting at x = 10, 295 and 580, each
    // holding 34 rows of 16 pixels from y = 5; for example (579, 21) is column 2, slot (21 - 5) /
    // 16 = 1, so row 35 + 1 = 36, and the last case would be row 69 + 33 = 102, past the 101 rows,
    // so it gives 0.
    for (const Case c : {Case{10, 5, 1}, Case{294, 548, 34}, Case{295, 5, 35}, Case{579, 21, 36},
                         Case{580, 5, 69}, Case{884, 37, 71}, Case{885, 5, 0}, Case{9, 5, 0},
                         Case{10, 4, 0}, Case{10, 549, 0}, Case{600, 5 + 16 * 33, 0}}) {
        EXPECT_EQ(TPositionPriorityDialog::RowAt(c.x, c.y), c.row) << c.x << "," << c.y;
    }
}

TEST(PositionPriorityDialog, DraggingAcrossTheSeparator) {
    {
        TPositionPriorityDialog d(Positions());
        d.MouseDown(6, false, false); // position 5, switched off
        d.MouseMove(2);
        d.MouseUp(2);
        // A switched-off position cannot be dragged above the separator here: the order and the
        // tint stay as they were.
        EXPECT_EQ(FirstPositions(d, 6), (std::vector<int>{2, 3, 1, 0, 4, 5}));
        EXPECT_EQ(d.Tint(6), RowTint::Normal);
    }
    {
        TPositionPriorityDialog d(Positions());
        d.MouseDown(7, false, false); // position 6, in use
        d.MouseUp(1);
        // Dropping on row 1 puts position 6 first and pushes the rest down one row, so the
        // separator moves to row 5 and row 4 is now numbered "04".
        EXPECT_EQ(FirstPositions(d, 5), (std::vector<int>{6, 2, 3, 1, 0}));
        EXPECT_EQ(d.Tint(1), RowTint::Repositioned);
        EXPECT_TRUE(d.Selection().empty());
        EXPECT_EQ(d.NumberText(4), "04");
        EXPECT_EQ(d.Priorities()[6], 1);
        EXPECT_EQ(d.Priorities()[1], 4);
    }
    {
        TPositionPriorityDialog d(Positions());
        d.MouseDown(4, false, false); // the separator
        d.MouseUp(3);
        // Dragging the separator above row 3 leaves position 1 below it, at row 4, so its priority
        // becomes 4 - 1 + 100 = 103.
        EXPECT_EQ(FirstPositions(d, 4), (std::vector<int>{2, 3, 0, 1}));
        EXPECT_EQ(d.Priorities()[1], 103);
    }
}

TEST(PositionPriorityDialog, ViewOnlyKeepsPrioritiesAndMarksAreShown) {
    PositionDialogInput in = Positions();
    in.ViewOnly = true;
    in.MarksShown = true;
    in.Marks[3] = 1;
    TPositionPriorityDialog d(in);
    EXPECT_EQ(d.Caption(), "View Settings in Default Priority (only)");
    // Row 2 holds position 3, the one given a mark, so it takes the repositioned tint while marks
    // are shown.
    EXPECT_EQ(d.Tint(2), RowTint::Repositioned);
    d.MouseDown(1, false, false);
    d.MouseUp(3);
    EXPECT_TRUE(d.Selection().empty());
    PositionPriorities kept = in.Priorities;
    kept[1] = 77;
    bool display = true;
    // In view-only mode Accept leaves the caller's priorities untouched, the 77 stays, and clears
    // the display flag.
    d.Accept(kept, display);
    EXPECT_EQ(kept[1], 77);
    EXPECT_FALSE(display);
}

TEST(PositionPriorityDialog, HelpByMode) {
    testing::ScriptedMessageBox box;
    PositionDialogInput in = Positions();
    in.DefaultPriorityMode = true;
    TPositionPriorityDialog d(in);
    EXPECT_FALSE(d.DisplayButtonVisible());
    // Unlike the switched-off case in the dragging test, default-priority mode lets position 5
    // move above the separator.
    d.MouseDown(6, false, false); // position 5, no statement: default priorities allow it
    d.MouseUp(2);
    EXPECT_EQ(d.PositionAt(2), 5);
    EXPECT_EQ(d.RowText(2).substr(0, 3), "05:");
    d.ShowHelp(box);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Prioritizing Information");
    EXPECT_EQ(
        box.shown[0].text,
        "Left-click selects equation.\rShift-left-click adds range.\rCtrl-left-click adds "
        "single.\r\rSelect and drag to new priority ordering.  Reset ordering with button 2.");
}

} // namespace
} // namespace tessaret
