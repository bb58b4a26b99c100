// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sample_statements.h"
#include "support/scripted_ui.h"
#include "support/ui_test_support.h"
#include "ui/common/owner_fixture.h"
#include "ui/common/row_mouse.h"
#include "ui/outlooks/priority_pick_box_dlg.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace tessaret::ui {
namespace {

// Positions 1..3 used (ranked 3, 1, 2), 4 empty, 5 switched off, 6 in use but unused.
PositionDialogInput Positions() {
    // Every position from 1 to 100 first gets a priority above 100, and positions 1 to 3 are then
    // given 3, 1 and 2; the expectations below show the dialog listing them in the order 2, 3, 1.
    PositionDialogInput in;
    for (std::size_t p = 1; p <= 100; ++p) {
        in.Priorities[p] = static_cast<std::int16_t>(p + 100);
    }
    in.Priorities[1] = 3;
    in.Priorities[2] = 1;
    in.Priorities[3] = 2;
    // Position 4 gets no statement and so stays empty, while position 5 gets a different sample
    // statement.
    for (std::size_t p : {1, 2, 3, 6}) {
        in.Statements[p] = testing::JanMarStatement(3, 0, 333, 300);
    }
    in.Statements[5] = testing::JanMarStatement(8, 0, 333, 300);
    return in;
}

using testing::DragRows;
using testing::SendToRows;

// Press and release go to the same row centre with the same modifiers; the release carries no
// button because none is held once it is let go.
void Click(TPriorityDialogBase& d, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendToRows(d.Lbl, QEvent::MouseButtonPress, d.RowCentre(row), Qt::LeftButton, modifiers);
    SendToRows(d.Lbl, QEvent::MouseButtonRelease, d.RowCentre(row), Qt::NoButton, modifiers);
}

// Rows are counted from 1, and a row showing the separator yields position 0, as the expectations
// below show.
std::vector<int> FirstPositions(const TPriorityPickBoxDlg& d, int n) {
    std::vector<int> v;
    for (int r = 1; r <= n; ++r) {
        v.push_back(d.Model().PositionAt(r));
    }
    return v;
}

// Members are built in declaration order, so the application exists before any widget and the
// message box exists before the dialog that takes it; 600 by 400 pixels leaves row 40 in a second
// column and makes the rows scroll.
struct Dialog {
    QApplication& app = testing::App();
    testing::ScriptedMessageBox box;
    TPriorityPickBoxDlg dlg;
    explicit Dialog(PositionDialogInput in = Positions()) : dlg(std::move(in), box) {
        dlg.resize(600, 400);
        dlg.show();
    }
};

// A shift-click selects the whole range between the two rows, here 2 to 5, whichever way the range
// runs; a ctrl-click toggles one row, so row 3 drops out and row 40 joins.
TEST(PriorityPickBoxDialog, ShiftAndCtrlSelectByMouse) {
    Dialog t;
    Click(t.dlg, 5);
    Click(t.dlg, 2, Qt::ShiftModifier);
    EXPECT_EQ(t.dlg.Model().Selection(), (std::vector<int>{2, 3, 4, 5}));
    Click(t.dlg, 3, Qt::ControlModifier);
    EXPECT_EQ(t.dlg.Model().Selection(), (std::vector<int>{2, 4, 5}));
    Click(t.dlg, 40, Qt::ControlModifier); // second column
    EXPECT_EQ(t.dlg.Model().Selection(), (std::vector<int>{2, 4, 5, 40}));
    EXPECT_EQ(t.dlg.Model().Tint(40), RowTint::Selected);
}

TEST(PriorityPickBoxDialog, DragsAroundTheSeparator) {
    Dialog t;
    // A switched-off statement cannot be dragged above the separator.
    DragRows(t.dlg, t.dlg.RowCentre(6), {t.dlg.RowCentre(4)}, t.dlg.RowCentre(2));
    // Row 6 holds the switched-off position 5; after the drop onto row 2 the order is unchanged:
    // rows 1 to 6 still show 2, 3, 1, separator, 4, 5.
    EXPECT_EQ(FirstPositions(t.dlg, 6), (std::vector<int>{2, 3, 1, 0, 4, 5}));
    // Dropped outside the rows: the order at the start of the drag comes back.
    DragRows(t.dlg, t.dlg.RowCentre(1), {t.dlg.RowCentre(3)}, QPoint(3, 3));
    EXPECT_EQ(FirstPositions(t.dlg, 3), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(t.dlg.Model().Tint(1), RowTint::Normal);
    // A statement in use moves above it and is renumbered.
    DragRows(t.dlg, t.dlg.RowCentre(7), {t.dlg.RowCentre(4)}, t.dlg.RowCentre(1));
    EXPECT_EQ(FirstPositions(t.dlg, 5), (std::vector<int>{6, 2, 3, 1, 0}));
    EXPECT_EQ(t.dlg.Model().Tint(1), RowTint::Repositioned);
    EXPECT_EQ(t.dlg.Model().NumberText(4), "04");
    EXPECT_TRUE(t.dlg.Model().Selection().empty());
    // Reset brings back the order at opening.
    t.dlg.ResetBtn->click();
    EXPECT_EQ(FirstPositions(t.dlg, 4), (std::vector<int>{2, 3, 1, 0}));
}

// The drag passes rows 20 and 30 before it ends at row 34, which is below the visible area.
TEST(PriorityPickBoxDialog, DraggingToAnEdgeScrollsTheRows) {
    Dialog t;
    QScrollBar* bar = t.dlg.Scroller->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    // Row 34 lies below the window's 400 pixels.
    DragRows(t.dlg, t.dlg.RowCentre(8), {t.dlg.RowCentre(20), t.dlg.RowCentre(30)},
             t.dlg.RowCentre(34));
    EXPECT_GT(bar->value(), 0);
    // Row 8 held position 7 (rows 5 to 8 show positions 4 to 7), so the dragged position now sits
    // at row 34.
    EXPECT_EQ(t.dlg.Model().PositionAt(34), 7);
}

// The buttons stand 24 pixels apart; with the display button hidden, Reset moves to 24 and Help to
// 48, against 72 in the normal dialog.
TEST(PriorityPickBoxDialog, DefaultModeHidesTheDisplayButton) {
    PositionDialogInput in = Positions();
    in.DefaultPriorityMode = true;
    Dialog t(in);
    EXPECT_TRUE(t.dlg.DsplyBtn->isHidden());
    EXPECT_EQ(t.dlg.ResetBtn->x(), 24);
    EXPECT_EQ(t.dlg.HlpBtn->x(), 48);
    t.dlg.HlpBtn->click();
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_EQ(t.box.shown[0].caption, "Prioritizing Information");
    // In the normal dialog the display button changes the text of the first row.
    Dialog normal;
    EXPECT_FALSE(normal.dlg.DsplyBtn->isHidden());
    EXPECT_EQ(normal.dlg.HlpBtn->x(), 72);
    const std::string info = normal.dlg.RowText(1);
    normal.dlg.DsplyBtn->click();
    EXPECT_NE(normal.dlg.RowText(1), info);
}

// In view-only mode clicks select nothing and drags leave the order as it was; Accept leaves the
// zeroed priorities untouched.
TEST(PriorityPickBoxDialog, ViewOnlyAcceptsNoChange) {
    PositionDialogInput in = Positions();
    in.ViewOnly = true;
    Dialog t(in);
    EXPECT_EQ(t.dlg.windowTitle(), "View Settings in Default Priority (only)");
    Click(t.dlg, 1);
    EXPECT_TRUE(t.dlg.Model().Selection().empty());
    DragRows(t.dlg, t.dlg.RowCentre(1), {}, t.dlg.RowCentre(3));
    EXPECT_EQ(FirstPositions(t.dlg, 3), (std::vector<int>{2, 3, 1}));
    PositionPriorities kept{};
    bool equations = true;
    t.dlg.Model().Accept(kept, equations);
    EXPECT_EQ(kept, PositionPriorities{});
}

// OrderPositions shows the dialog modally and the script runs while it is open; width and height
// go in as the dialog's size and come back as its size after the resize.
TEST(PriorityPickBoxDialog, TheOutlooksCallReturnsPrioritiesAndSize) {
    testing::OwnerFixture f;
    PositionDialogInput in = Positions();
    PositionFlags changed;
    changed[6] = true;
    testing::ModalScript script;
    script.Then([](QWidget* w) {
        auto* d = testing::As<TPriorityPickBoxDlg>(w);
        EXPECT_EQ(d->size(), QSize(700, 450));
        // The flag set for position 6 shows as a Repositioned tint on row 7, the row where
        // position 6 stands.
        EXPECT_EQ(d->Model().Tint(7), RowTint::Repositioned); // the marked position
        DragRows(*d, d->RowCentre(7), {}, d->RowCentre(1));
        d->resize(720, 460);
        d->OKBtn->click();
    });
    bool equations = false;
    int width = 700, height = 450;
    EXPECT_TRUE(OrderPositions(f.owner, in.Statements, in.Choice, in.Priorities, changed, false,
                               equations, width, height));
    EXPECT_TRUE(script.Done());
    // Position 6, dragged from row 7 to row 1, gets priority 1, and position 2, first until then,
    // moves down to 2.
    EXPECT_EQ(in.Priorities[6], 1);
    EXPECT_EQ(in.Priorities[2], 2);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 460);
}

// A size remembered on a larger screen is fitted to this one.
TEST(ScreenFit, ARememberedPriorityDialogSizeIsFittedToTheScreen) {
    testing::OwnerFixture f;
    PositionDialogInput in = Positions();
    testing::ModalScript script;
    script.Then([](QWidget* w) {
        testing::ExpectOnScreen(*w);
        testing::As<TPriorityPickBoxDlg>(w)->OKBtn->click();
    });
    bool equations = false;
    // The test passes a size of 1800 by 1200 and expects a smaller width back once the dialog has
    // been fitted to the screen.
    int width = 1800, height = 1200;
    OrderPositions(f.owner, in.Statements, in.Choice, in.Priorities, PositionFlags{}, false,
                   equations, width, height);
    EXPECT_TRUE(script.Done());
    EXPECT_LT(width, 1800);
}

} // namespace
} // namespace tessaret::ui
