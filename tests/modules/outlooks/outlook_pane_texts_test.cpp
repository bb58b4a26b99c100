// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/outlook_pane_texts.h"
#include "modules/outlooks/pick_outlook_model.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

// PaneShortText takes the choice, the position, the statement, a running number and whether to
// print that number. The number prints as two digits, so 100 shows as 00, and without it the text
// starts with the kind's prefix. The probability 233 is cut to two digits, 23. Code 3 prints "=",
// and code 8, the same statement out of use, prints "?".
TEST(OutlookPane, ShortTexts) {
    const AgencyChoice choice = AgencyChoice::FactoryDefaults();
    OutlookDates dates;
    dates.Monthly = {1, 1, 2005};
    KindSlots monthly = BuildKindDefaults(OutlookKind::Yrla1To3Month, dates, ReferenceSettings{});
    ProbStatement lowerT = monthly[3]; // position 1
    lowerT.Code = 3;
    lowerT.Probability = 233;
    EXPECT_EQ(PaneShortText(choice, 1, lowerT, 7, true), "07)Y1mLoT=23");
    EXPECT_EQ(PaneShortText(choice, 1, lowerT, 100, true), "00)Y1mLoT=23");
    lowerT.Code = 8;
    EXPECT_EQ(PaneShortText(choice, 1, lowerT, 7, false), "Y1mLoT?23");

    ProbStatement ec3 =
        BuildKindDefaults(OutlookKind::Ec3Month, dates, ReferenceSettings{})[3]; // position 70
    // Code 5 prints ">" before the two-digit probability.
    ec3.Code = 5;
    EXPECT_EQ(PaneShortText(choice, 70, ec3, 2, false), "E3mHiT>33");

    // A user statement with probability 1000 prints "1." where the two digits would be.
    ProbStatement user;
    user.Code = 12;
    user.Probability = 1000;
    EXPECT_EQ(PaneShortText(choice, 94, user, 3, true), "03)U-03&<1.");

    // Ending kind 1 at position 55 and mapping position 56 to slot 1 makes 56 an old 6-10-day
    // position. Its zero-amount statement, code 13 with UpperQuantProb 0, prints "=1!".
    AgencyChoice withOld = choice;
    withOld.KindEnd[1] = 55; // position 56 becomes old 6-10-day slot 1
    withOld.PositionSlot[56] = 1;
    ProbStatement none =
        BuildOld6To10Defaults(1, 7, 1996, 1961, 1990, 333, 667, {100, 300, 700, 900})[1];
    none.UpperQuantProb = 0;
    none.Probability = 1000;
    none.Code = 13;
    EXPECT_EQ(PaneShortText(withOld, 56, none, 1, false), "o5dZeP=1!");
}

// Positions 92 and 65 are put in use, and 92 swaps priorities with position 1 before
// renormalising. The texts then follow priority order with 92 first. Display mode 1 yields no
// texts, and mode 2 drops the running number.
TEST(OutlookPane, ConstraintsInPriorityOrder) {
    const AgencyChoice choice = AgencyChoice::FactoryDefaults();
    ConstraintSet set;
    PositionPriorities priorities = BuiltInPriorities();
    PositionFlags inUse;
    for (int p : {92, 65}) {
        set[static_cast<std::size_t>(p)].Code = p == 92 ? 2 : 5;
        set[static_cast<std::size_t>(p)].Probability = 500;
        inUse[static_cast<std::size_t>(p)] = true;
    }
    priorities[92] = 1;
    priorities[1] = 92;
    RenormalisePriorities(priorities, inUse, false, priorities);
    const auto texts = PaneConstraintTexts(choice, set, priorities, 3);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "01)U-01&<50");
    EXPECT_EQ(texts[1].substr(0, 3), "02)");
    EXPECT_TRUE(PaneConstraintTexts(choice, set, priorities, 1).empty());
    EXPECT_EQ(PaneConstraintTexts(choice, set, priorities, 2)[0], "U-01&<50");

    // Eight fixed rows come back. With default dates the second row reads Jan 1995, and the last
    // counts positions in use out of 100.
    const auto rows = PaneFixedRows("DUB", OutlookDates{}, 2);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[1].Value, "Jan 1995");
    EXPECT_EQ(rows[7].Value, "2 of 100");
    EXPECT_EQ(PaneCommandAtRow(7), PaneCommand::PopupMenu);
    EXPECT_EQ(PaneCommandAtRow(8), PaneCommand::Prioritize);
    EXPECT_EQ(PaneCommandAtRow(2), PaneCommand::Enter8To14Date);
}

TEST(OutlookPane, LabelsArePlacedInColumnsBelowTheFixedRows) {
    // The arguments after the texts are 4 columns, column width 140, horizontal scroll 30 and
    // vertical scroll 20. Each fixed row gives a caption label and a value label, 16 labels in
    // all. At 16 pixels a row the fixed rows end at 128, and Labels[2], row 1's caption, sits at
    // 16 - 20.
    const std::vector<OutlookPaneRow> rows(8, OutlookPaneRow{"Caption:", "value"});
    const std::vector<std::string> texts(9, "01)Y1mLoT=23");
    const PaneLayout layout = LayOutPane(rows, texts, 4, 140, 30, 20);
    ASSERT_EQ(layout.Labels.size(), 16u + 9u);
    // Fixed rows scroll vertically only.
    EXPECT_EQ(layout.Labels[2].Left, kPaneCaptionLeft);
    EXPECT_EQ(layout.Labels[2].Top, 16 - 20);
    // Constraint 6 (index 5): row 1, column 1.
    const PaneLabelPlace& sixth = layout.Labels[16 + 5];
    EXPECT_EQ(sixth.Left, 20 + 140 - 30);
    EXPECT_EQ(sixth.Top, 128 + 16 - 20);
    EXPECT_EQ(sixth.Width, 140);
    EXPECT_EQ(layout.Width, 20 + 4 * 140);
    EXPECT_EQ(layout.Height, 128 + 3 * 16);
    // Nothing but the fixed rows (mode 1), nothing at all (mode 0).
    EXPECT_EQ(LayOutPane(rows, {}, 1, 140, 0, 0).Height, 128);
    EXPECT_TRUE(LayOutPane({}, {}, 1, 140, 0, 0).Labels.empty());
    // A double-click row counts the scrolled-away part.
    EXPECT_EQ(PaneRowAt(10, 0), 0);
    EXPECT_EQ(PaneRowAt(10, 112), 7);
}

// Items fill columns of fifteen, so 31 dates need three columns, 92 pixels apart, with rows 16
// pixels apart. The group widens by one column step for each extra column. Choice 0 means none, a
// number past the count is ignored, and the constructor's second argument preselects a choice.
TEST(PickAnOutlook, ColumnsOfFifteenAndOkOnlyWithAChoice) {
    std::vector<std::string> dates;
    for (int i = 1; i <= 31; ++i) {
        dates.push_back(std::to_string(i) + " Jan 2026");
    }
    TPickAnOutlookModel pick(dates, 0);
    EXPECT_EQ(pick.ColumnCount(), 3);
    EXPECT_EQ(TPickAnOutlookModel::ItemPlace(16).Left - TPickAnOutlookModel::ItemPlace(1).Left, 92);
    EXPECT_EQ(TPickAnOutlookModel::ItemPlace(16).Top, TPickAnOutlookModel::ItemPlace(1).Top);
    EXPECT_EQ(TPickAnOutlookModel::ItemPlace(15).Top - TPickAnOutlookModel::ItemPlace(1).Top,
              14 * 16);
    EXPECT_EQ(pick.GroupWidth() - TPickAnOutlookModel({"1 Jan 2026"}, 0).GroupWidth(), 2 * 92);
    EXPECT_FALSE(pick.Ok());
    pick.Choose(32); // beyond the list: still no choice
    EXPECT_FALSE(pick.Ok());
    pick.Choose(31);
    EXPECT_TRUE(pick.Ok());
    EXPECT_EQ(TPickAnOutlookModel(dates, 4).Choice(), 4);
}

} // namespace
} // namespace tessaret
