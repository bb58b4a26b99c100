#include "modules/weights/mixed_priority_dialog.h"
#include "support/sample_statements.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

ProbStatement Statement(int code, std::int32_t lower, std::int32_t upper) {
    return testing::JanMarStatement(code, lower, upper, 300);
}

// Positions 1..3 used (ranked 3, 1, 2), 4 empty, 5 switched off, 6 in use but unused.
PositionDialogInput Positions() {
    PositionDialogInput in;
    for (int p = 1; p <= 100; ++p) {
        in.Priorities[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p + 100);
    }
    in.Priorities[1] = 3;
    in.Priorities[2] = 1;
    in.Priorities[3] = 2;
    for (int p : {1, 2, 3, 6}) {
        in.Statements[static_cast<std::size_t>(p)] = Statement(3, 0, 333);
    }
    in.Statements[5] = Statement(8, 0, 333);
    return in;
}

std::vector<int> FirstPositions(const TPositionPriorityDialog& d, int n) {
    std::vector<int> v;
    for (int r = 1; r <= n; ++r) {
        v.push_back(d.PositionAt(r));
    }
    return v;
}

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
    EXPECT_EQ(out[4], 104); // row 5, below the separator
    EXPECT_EQ(out[100], 200);
}

TEST(PositionPriorityDialog, RowUnderAPoint) {
    struct Case {
        int x, y, row;
    };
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
        EXPECT_EQ(FirstPositions(d, 6), (std::vector<int>{2, 3, 1, 0, 4, 5}));
        EXPECT_EQ(d.Tint(6), RowTint::Normal);
    }
    {
        TPositionPriorityDialog d(Positions());
        d.MouseDown(7, false, false); // position 6, in use
        d.MouseUp(1);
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
        EXPECT_EQ(FirstPositions(d, 4), (std::vector<int>{2, 3, 0, 1}));
        EXPECT_EQ(d.Priorities()[1], 103);
    }
}

TEST(PositionPriorityDialog, DropOutsideAndEdgesRestore) {
    TPositionPriorityDialog d(Positions());
    d.MouseDown(2, false, false);
    d.MouseMove(3);
    EXPECT_EQ(d.PositionAt(3), 3);
    d.MouseUp(0);
    EXPECT_EQ(FirstPositions(d, 3), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(d.Tint(2), RowTint::Normal);

    d.MouseDown(1, false, false);
    d.MouseDown(2, true, false); // rows 1..2
    d.MouseMove(1);              // origin 2 -> 1 would push row 1 to row 0
    EXPECT_EQ(FirstPositions(d, 3), (std::vector<int>{2, 3, 1}));
    // Moving back to the start order returns the saved colours.
    d.MouseMove(3);
    d.MouseUp(2);
    EXPECT_EQ(FirstPositions(d, 3), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(d.Tint(1), RowTint::Normal);
}

TEST(PositionPriorityDialog, SelectionRules) {
    TPositionPriorityDialog d(Positions());
    d.MouseDown(5, false, false);
    d.MouseDown(2, true, false);
    EXPECT_EQ(d.Selection(), (std::vector<int>{2, 3, 4, 5}));
    d.MouseDown(7, true, false); // from the anchor 5 downwards
    EXPECT_EQ(d.Selection(), (std::vector<int>{5, 6, 7}));
    d.MouseDown(6, false, true);
    EXPECT_EQ(d.Selection(), (std::vector<int>{5, 7}));
    d.MouseDown(1, false, true);
    EXPECT_EQ(d.Selection(), (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(d.Tint(1), RowTint::Selected);
    d.MouseDown(5, false, false); // a selected row keeps the selection
    EXPECT_EQ(d.Selection(), (std::vector<int>{1, 5, 7}));
    d.MouseDown(9, false, false);
    EXPECT_EQ(d.Selection(), (std::vector<int>{9}));
}

TEST(PositionPriorityDialog, ViewOnlyKeepsPrioritiesAndMarksAreShown) {
    PositionDialogInput in = Positions();
    in.ViewOnly = true;
    in.MarksShown = true;
    in.Marks[3] = 1;
    TPositionPriorityDialog d(in);
    EXPECT_EQ(d.Caption(), "View Settings in Default Priority (only)");
    EXPECT_EQ(d.Tint(2), RowTint::Repositioned);
    d.MouseDown(1, false, false);
    d.MouseUp(3);
    EXPECT_TRUE(d.Selection().empty());
    PositionPriorities kept = in.Priorities;
    kept[1] = 77;
    bool display = true;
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

// Ranked: 1, 2 a temperature pair; 3, 4, 5 a precipitation triple; 6 ungrouped.
std::vector<RankedConstraint> Ranked() {
    std::vector<RankedConstraint> r;
    auto add = [&](ProbStatement s, int position) {
        RankedConstraint c;
        c.Statement = s;
        c.Area = "ABC";
        c.Position = position;
        c.Rank = static_cast<int>(r.size()) + 1;
        r.push_back(c);
    };
    add(Statement(3, 0, 333), 1);
    add(Statement(3, 667, 1000), 2);
    add(Statement(13, 0, 333), 3);
    add(Statement(13, 0, 500), 4);
    add(Statement(13, 0, 667), 5);
    add(Statement(1, 0, 333), 6);
    return r;
}

TEST(MixedPriorityDialog, Layout) {
    EXPECT_EQ(TMixedPriorityDialog::RowsPerColumn(30 * 16 + 34, 120), 40);
    EXPECT_EQ(TMixedPriorityDialog::RowsPerColumn(30 * 16 + 34, 90), 30);
    EXPECT_EQ(TMixedPriorityDialog::RowsPerColumn(10, 2), 1);
    EXPECT_EQ(TMixedPriorityDialog::RowAt(10, 5, 40), 1);
    EXPECT_EQ(TMixedPriorityDialog::RowAt(325, 21, 40), 42);
    EXPECT_EQ(TMixedPriorityDialog::RowAt(640, 5, 40), 81);
    EXPECT_EQ(TMixedPriorityDialog::RowAt(640, 40 * 16 + 5, 40), 0);
    EXPECT_EQ(TMixedPriorityDialog::RowAt(9, 5, 40), 0);
}

TEST(MixedPriorityDialog, RowsGroupsAndColours) {
    TMixedPriorityDialog d(Ranked(), {4}, true, false);
    EXPECT_EQ(d.RowText(1).substr(0, 6), "abc01:");
    EXPECT_EQ(d.RowText(1).substr(d.RowText(1).size() - 4), " XXX");
    EXPECT_LE(d.RowText(1).size(), 43u);
    EXPECT_EQ(d.NumberText(6), "06");
    EXPECT_TRUE(d.StruckOut(6));
    EXPECT_FALSE(d.StruckOut(1));
    EXPECT_EQ(d.Tint(4), RowTint::FailedFit);

    // An ungrouped row between members keeps a group contiguous; a member
    // of another group splits it.
    d.MouseDown(6, false, false);
    d.MouseUp(4);
    EXPECT_EQ(d.RankedAt(4), 6);
    EXPECT_EQ(d.Tint(4), RowTint::Repositioned);
    EXPECT_EQ(d.Tint(3), RowTint::Normal);
    d.Reset();
    d.MouseDown(1, false, false);
    d.MouseUp(4);
    EXPECT_EQ(d.RankedAt(4), 1);
    EXPECT_EQ(d.Tint(2), RowTint::NonContiguous);
    EXPECT_EQ(d.Tint(4), RowTint::NonContiguous);
    EXPECT_EQ(d.Tint(5), RowTint::NonContiguous);
    d.Reset();
    EXPECT_EQ(d.RankedAt(4), 4);
    EXPECT_EQ(d.Tint(3), RowTint::Normal);
    EXPECT_EQ(d.Tint(4), RowTint::FailedFit);
}

TEST(MixedPriorityDialog, DistributionChoiceForAGroup) {
    TMixedPriorityDialog d(Ranked(), {3, 4, 5}, true, false);
    d.RightClick(4);
    EXPECT_EQ(d.Selection(), (std::vector<int>{4}));
    std::vector<DistributionMenuItem> items = d.MenuItems();
    EXPECT_EQ(items[3].Caption, "Gamma (3-parameter)");
    EXPECT_TRUE(items[0].Enabled);
    EXPECT_TRUE(items[3].Enabled);
    EXPECT_TRUE(items[6].Enabled);
    EXPECT_FALSE(items[1].Enabled);
    d.ChooseDistribution(3);
    EXPECT_TRUE(d.Failed().empty());
    EXPECT_EQ(d.Tint(3), RowTint::Normal);
    EXPECT_EQ(d.RowText(5).substr(d.RowText(5).size() - 3), "Ga3");

    // With a member of the pair also selected, Gamma 3 is no longer offered.
    d.MouseDown(1, false, true);
    EXPECT_FALSE(d.MenuItems()[3].Enabled);
    d.ChooseDistribution(3);
    std::vector<RankedConstraint> out;
    ConstraintGroups groups;
    d.Accept(out, groups);
    EXPECT_EQ(out[0].Distribution, 0);
    EXPECT_EQ(out[2].Distribution, 3);
    EXPECT_EQ(groups.Count(), 2);
}

TEST(MixedPriorityDialog, AcceptGivesTheNewOrderAndGroupsByPlace) {
    TMixedPriorityDialog d(Ranked(), {}, true, false);
    d.MouseDown(3, false, false);
    d.MouseDown(5, true, false);
    d.MouseDown(3, false, false); // drag from row 3
    d.MouseUp(1);                 // the triple to the top
    std::vector<RankedConstraint> out;
    ConstraintGroups groups;
    d.Accept(out, groups);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].Position, 3);
    EXPECT_EQ(out[3].Position, 1);
    ASSERT_EQ(groups.Count(), 2);
    EXPECT_EQ(groups.Members[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(groups.Members[1], (std::vector<int>{4, 5}));

    testing::ScriptedMessageBox box;
    d.ShowHelp(box);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].caption, "Color Coding Information");
}

} // namespace
} // namespace tessaret
