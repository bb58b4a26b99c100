// SPDX-License-Identifier: GPL-3.0-or-later
// The objective-event dialog driven by mouse clicks as a user makes them.
#include "support/sample_statements.h"
#include "ui/weights/objective_events_dlg.h"
#include "weights_window_support.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaret::ui {
namespace {

using namespace tessaret::ui::testing;

ProbStatement Period(int code, int lower, int upper) {
    return tessaret::testing::JanMarStatement(code, lower, upper, 0);
}

// Three period events: events 00, 01 and 02.
EventTable ThreeEvents() {
    EventTable t;
    t[1] = {Period(kEventTemperature, 667, 1000), "DUB"};
    t[2] = {Period(kEventPrecipitation, 0, 333), "DUB"};
    t[3] = {Period(kEventTemperature, 0, 333), "SNN"};
    return t;
}

struct EventsDialog {
    explicit EventsDialog(EventTable start) : table(std::move(start)) {
        dlg.SetMessages(box);
        dlg.show();
        QApplication::processEvents();
    }
    void Click(int entry, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(dlg.EventFieldLbl, button, keys, dlg.EventPoint(entry));
    }
    std::string Text(int entry) const { return model.EventText(entry); }

    QApplication& app = tessaret::testing::App();
    EventTable table;
    StatementLimits limits;
    NoStatementEditing editing;
    TObjectiveEventsDialog model{table, limits, {"DUB", "SNN"}, editing};
    TObjectiveFunctionEventsDlg dlg{model, nullptr};
    RecordingBox box;
};

TEST(ObjectiveEventsDlg, EveryMouseRuleBuildsAndDesignatesEvents) {
    EventsDialog d(ThreeEvents());
    EXPECT_EQ(d.dlg.windowTitle().toStdString(), "Define LP Objective Function Events");
    EXPECT_EQ(d.dlg.ComboEventLbl->text().toStdString(),
              "No event selected to define objective function.");
    d.Click(1);
    EXPECT_EQ(d.model.Selected(), 1);
    EXPECT_EQ(d.model.Look(1), EventLook::Selected);
    // shift: a new AND in the first free entry, then extended
    d.Click(2, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(d.model.Selected(), 4);
    d.Click(3, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(d.Text(4), "[00*01*02]");
    // ctrl: an OR
    d.Click(3);
    d.Click(2, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(d.Text(5), "[01+02]");
    // alt, and the same through the keyboard's context menu
    d.Click(1, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(d.Text(6), "[00^]");
    d.Click(2);
    d.dlg.EventFieldLbl->ComplementItem->trigger();
    EXPECT_EQ(d.Text(7), "[01^]");
    EXPECT_EQ(d.model.Selected(), 7);
    // two keys at once do nothing; a click beside every event clears the selection
    d.Click(1, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(d.model.Selected(), 7);
    QTest::mouseClick(d.dlg.EventFieldLbl, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(d.model.Selected(), 0);
    // middle and right buttons designate; the designation moves
    d.Click(4, Qt::MiddleButton);
    EXPECT_EQ(d.dlg.ComboEventLbl->text().toStdString(), "Max Prob[00*01*02]");
    d.Click(5, Qt::RightButton);
    EXPECT_EQ(d.model.Designated(), 5);
    EXPECT_EQ(d.model.Look(4), EventLook::Normal);
    EXPECT_EQ(d.model.Look(5), EventLook::Designated);
    d.dlg.OKBtn->click();
    EXPECT_EQ(d.dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(d.box.shown.empty());
    EXPECT_EQ(d.table[5].Record.Code, kEventOr + kObjectiveMark);
}

// The objective is shown whole at the top as soon as the dialog opens, not
// only after the next designation.
TEST(ObjectiveEventsDlg, TheObjectiveIsShownWholeFromTheStart) {
    EventTable t = ThreeEvents();
    ProbStatement either;
    either.Code = static_cast<std::uint8_t>(kEventOr + kObjectiveMark);
    SetEventComponent(either, 1, 2);
    SetEventComponent(either, 2, 3);
    t[4] = {either, ""};
    EventsDialog d(t);
    const QLabel* top = d.dlg.ComboEventLbl;
    EXPECT_EQ(top->text().toStdString(), "Max Prob[01+02]");
    EXPECT_GE(top->width(), top->fontMetrics().horizontalAdvance(top->text()));
}

TEST(ObjectiveEventsDlg, AnInvalidTableIsReportedAndTheDialogStaysOpen) {
    EventsDialog d(ThreeEvents());
    // an AND of one event only
    d.Click(1);
    d.Click(2, Qt::LeftButton, Qt::ShiftModifier);
    d.Click(4, Qt::RightButton);
    d.Click(2);
    d.dlg.DelBtn->click();
    EXPECT_EQ(d.model.Count(), 3);
    d.dlg.OKBtn->click();
    ASSERT_EQ(d.box.shown.size(), 1u);
    EXPECT_EQ(d.box.shown[0].text, "A component defining event does not exist!");
    EXPECT_EQ(d.box.shown[0].symbol, Symbol::StopHand);
    EXPECT_TRUE(d.dlg.isVisible());
    EXPECT_EQ(d.model.Look(4), EventLook::Failed);
    // no objective at all: the top label turns white on red
    d.Click(4);
    EXPECT_EQ(d.model.Look(4), EventLook::Designated); // drawn normally again
    EXPECT_EQ(d.model.Selected(), 4);
    d.dlg.DelBtn->click();
    d.dlg.OKBtn->click();
    ASSERT_EQ(d.box.shown.size(), 2u);
    EXPECT_EQ(d.box.shown[1].text, "0 objective function(s) defined!");
    EXPECT_EQ(d.dlg.ComboEventLbl->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(d.dlg.isVisible());
    // help, then Cancel puts the table back as it was
    d.dlg.HlpBtn->click();
    EXPECT_EQ(d.box.shown.back().caption, "Selection Information");
    d.dlg.CancelBtn->click();
    EXPECT_EQ(d.dlg.result(), QDialog::Rejected);
    EXPECT_EQ(d.table, ThreeEvents());
}

} // namespace
} // namespace tessaret::ui
