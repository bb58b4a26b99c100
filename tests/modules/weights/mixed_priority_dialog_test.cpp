// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/weights/mixed_priority_dialog.h"
#include "support/sample_statements.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

ProbStatement Statement(int code, std::int32_t lower, std::int32_t upper) {
    return testing::JanMarStatement(code, lower, upper, 300);
}

// Ranked: 1, 2 a temperature pair; 3, 4, 5 a precipitation triple; 6 ungrouped.
std::vector<RankedConstraint> Ranked() {
    std::vector<RankedConstraint> r;
    // Rank comes from the vector's size before the push, so the six rows are ranked 1 to 6 in the
    // order added.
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

// The height passed is 30 rows of 16 plus 34, and the expected rows per column are 40 for 120 and
// 30 for 90, never below 1. RowAt counts down one column and on into the next, so with 40 per
// column (325, 21) is row 42 and (640, 5) row 81. A point left of x 10 or past the 40th row gives
// 0.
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
    // The second argument lists the failed rows, so row 4 starts with the FailedFit tint.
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
    // After the drop the rows hold ranked 1, 2, 3, 6, 4, 5.
    d.MouseUp(4);
    EXPECT_EQ(d.RankedAt(4), 6);
    EXPECT_EQ(d.Tint(4), RowTint::Repositioned);
    EXPECT_EQ(d.Tint(3), RowTint::Normal);
    d.Reset();
    d.MouseDown(1, false, false);
    // The rows now hold 2, 3, 4, 1, 5, 6: the pair sits on rows 1 and 4 and the triple on rows 2,
    // 3 and 5, so both are split.
    d.MouseUp(4);
    EXPECT_EQ(d.RankedAt(4), 1);
    EXPECT_EQ(d.Tint(2), RowTint::NonContiguous);
    EXPECT_EQ(d.Tint(4), RowTint::NonContiguous);
    EXPECT_EQ(d.Tint(5), RowTint::NonContiguous);
    // Reset brings back the starting order and row 4's failed tint.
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
    // Only row 4 is selected, yet row 5's text shows the choice reaches every member of the
    // triple, and the failed list is emptied.
    d.ChooseDistribution(3);
    EXPECT_TRUE(d.Failed().empty());
    EXPECT_EQ(d.Tint(3), RowTint::Normal);
    EXPECT_EQ(d.RowText(5).substr(d.RowText(5).size() - 3), "Ga3");

    // With a member of the pair also selected, Gamma 3 is no longer offered.
    d.MouseDown(1, false, true);
    EXPECT_FALSE(d.MenuItems()[3].Enabled);
    // This choice is disabled, so nothing changes: row 1 keeps 0 and row 3 keeps the 3 chosen
    // earlier.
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
    // The second flag extends the selection from row 3 to row 5, so the drag carries the triple.
    d.MouseDown(5, true, false);
    d.MouseDown(3, false, false); // drag from row 3
    d.MouseUp(1);                 // the triple to the top
    std::vector<RankedConstraint> out;
    ConstraintGroups groups;
    // Groups are reported by new place: the triple now fills places 1 to 3 and the pair 4 and 5.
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
