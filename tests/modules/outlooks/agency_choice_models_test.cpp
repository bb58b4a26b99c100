// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/agency_choice_models.h"
#include "support/scripted_ui.h"

#include <functional>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::ScriptedMessageBox;

struct ScriptedAdd : IAddOutlookDialog {
    std::function<bool(TAddOutlookModel&)> run;
    // Run answers false when no script is set. Otherwise it answers what the script returns, and
    // the script may click boxes in the dialog model first.
    bool Run(TAddOutlookModel& m) override { return run && run(m); }
};

// The middle of a position's text label, in grid coordinates.
struct Point {
    int x, y;
};
// Aims 20 units right of the cell's TextLeft and 16 above its Top (Top - 24 + 8), inside the text
// label.
Point At(int position) {
    const TAgencyChoiceModel::Cell c = TAgencyChoiceModel::GridCell(position);
    return {c.TextLeft + 20, c.Top - 24 + 8};
}

struct AgencyModelFixture : ::testing::Test {
    AgencyChoice choice = AgencyChoice::FactoryDefaults();
    ScriptedMessageBox messages;
    ScriptedAdd add;
    // The model edits the fixture's choice in place, so tests check choice directly after each
    // mouse action.
    TAgencyChoiceModel model{choice, messages, add};
};

TEST_F(AgencyModelFixture, GridCellsAndMousePointsAgree) {
    // The positions are the first and last of each grid column: 1 to 34, 35 to 68 and 69 to 100.
    for (int p : {1, 34, 35, 68, 69, 100}) {
        const Point pt = At(p);
        EXPECT_EQ(AgencyGridPositionAt(pt.x, pt.y), p) << p;
    }
    EXPECT_EQ(TAgencyChoiceModel::NumberLabel(7), "07:");
    // Numbers are shown with two digits, so position 100 appears as "00:".
    EXPECT_EQ(TAgencyChoiceModel::NumberLabel(100), "00:");
    EXPECT_EQ(model.TextLabel(1).substr(0, 2), "< ");
}

TEST_F(AgencyModelFixture, RightClickDeletesAndResetRestores) {
    const AgencyChoice factory = choice;
    const int first6To10 = factory.FirstPosition(OutlookKind::Yrla6To10Day);
    ASSERT_EQ(first6To10, 57);
    const std::string after = model.TextLabel(58);
    const Point pt = At(57);
    // A right click on 57 deletes the first 6-10 day position, leaving 3. The following label
    // moves up to 57. The freed place becomes user position 10 at 100, marked new, and the model
    // reports a change.
    model.MouseDown(TAgencyChoiceModel::Button::Right, pt.x, pt.y);
    EXPECT_EQ(choice.PositionCount(OutlookKind::Yrla6To10Day), 3);
    EXPECT_EQ(model.TextLabel(57), after);
    EXPECT_EQ(choice.UserPositionCount(), kDefaultUserPositions + 1);
    EXPECT_EQ(choice.PositionSlot[100], 10);
    EXPECT_TRUE(model.IsNew(100));
    EXPECT_TRUE(model.Changed());

    // A right click on a user position does nothing.
    const Point user = At(100);
    // User positions cannot be deleted, so the count stays the same.
    model.MouseDown(TAgencyChoiceModel::Button::Right, user.x, user.y);
    EXPECT_EQ(choice.UserPositionCount(), kDefaultUserPositions + 1);

    model.MouseDown(TAgencyChoiceModel::Button::Right, pt.x, pt.y);
    // Reset brings back the factory choice even after two deletions, and clears both the new marks
    // and the changed state.
    model.Reset();
    EXPECT_EQ(choice, factory);
    EXPECT_FALSE(model.IsNew(100));
    EXPECT_FALSE(model.Changed());
}

TEST_F(AgencyModelFixture, DraggingStaysWithinItsKind) {
    const AgencyChoice factory = choice;
    const Point from = At(2);
    const Point kind8 = At(factory.FirstPosition(OutlookKind::Ec3Month) + 1);
    const Point within = At(5);
    // The drag starts at 2 and hovers over 5 before moving onto a kind-8 position. The drop lands
    // on 5, the last kind-1 position hovered over, and the slots between move up by one. The kind
    // boundaries do not change.
    model.MouseDown(TAgencyChoiceModel::Button::Left, from.x, from.y);
    EXPECT_TRUE(model.IsDragged(2));
    model.MouseMove(within.x, within.y);
    model.MouseMove(kind8.x, kind8.y);
    model.MouseUp(kind8.x, kind8.y); // dropped on the last kind-1 position hovered over
    EXPECT_EQ(choice.PositionSlot[5], factory.PositionSlot[2]);
    EXPECT_EQ(choice.PositionSlot[2], factory.PositionSlot[3]);
    EXPECT_EQ(choice.KindEnd, factory.KindEnd);
    EXPECT_FALSE(model.IsDragged(2));
}

TEST_F(AgencyModelFixture, CheckBoxDialogRebuildsPositions) {
    add.run = [](TAddOutlookModel& m) {
        EXPECT_EQ(TAddOutlookModel::PageCount(), 8);
        // The factory choice leaves 91 boxes checked.
        EXPECT_EQ(m.CountText(), "91");
        EXPECT_FALSE(TAddOutlookModel::BoxEnabled(5, 1));
        m.Click(5, 1, true); // disabled: ignored
        // Unchecking all four boxes of page 3 and checking box 1 of page 2 gives 91 - 4 + 1 = 88.
        for (int n = 1; n <= TAddOutlookModel::BoxCount(3); ++n) {
            EXPECT_TRUE(m.BoxChecked(3, n));
            m.Click(3, n, false);
        }
        m.Click(2, 1, true);
        EXPECT_EQ(m.CountText(), "88");
        EXPECT_EQ(TAddOutlookModel::BoxPlace(17).Left, 110);
        EXPECT_EQ(TAddOutlookModel::BoxPlace(17).Top, 10);
        // Answering true accepts the dialog, so the positions are rebuilt from the boxes.
        return true;
    };
    model.ChooseOutlooks();
    // Kind 3 is left empty, and kind 2's single position is marked new.
    EXPECT_EQ(choice.KindEnd[3], choice.KindEnd[2]);
    EXPECT_EQ(choice.PositionCount(OutlookKind::OldYrla6To10Day), 1);
    EXPECT_TRUE(model.IsNew(choice.FirstPosition(OutlookKind::OldYrla6To10Day)));
    EXPECT_TRUE(choice.IsConsistent());
    EXPECT_TRUE(model.Changed());

    // Cancel leaves the positions alone.
    const AgencyChoice before = choice;
    add.run = [](TAddOutlookModel& m) {
        // Answering false cancels, so this click never reaches the choice.
        m.Click(1, 1, false);
        return false;
    };
    model.ChooseOutlooks();
    EXPECT_EQ(choice, before);
}

TEST_F(AgencyModelFixture, HelpShowsSelectionInformation) {
    model.Help();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Selection Information");
    EXPECT_EQ(messages.shown[0].text, kAgencyChoiceHelpText);
    // Showing help does not count as a change.
    EXPECT_FALSE(model.Changed());
}

} // namespace
} // namespace tessaret
