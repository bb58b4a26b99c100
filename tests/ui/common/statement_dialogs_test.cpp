// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/fixed_point.h"
#include "support/sample_statements.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/owner_fixture.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/statement_dialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace tessaret::ui {
namespace {

using testing::Type;

using F = EditorField;
using testing::App;
using testing::As;
using testing::ModalScript;

// Statements must fall between 1 Jan 1995 and 31 Dec 2028. The event-mode preview later shows
// 01Jan1995 as its default dates.
StatementLimits Limits() {
    StatementLimits l;
    l.Earliest.SetDate(1, 1, 1995);
    l.Latest.SetDate(31, 12, 2028);
    return l;
}

// A valid temperature statement "at most" typed into the editor.
void FillValid(TDefineUserProbConstrDlg& d) {
    QTest::mouseClick(d.TemperatureRadBut, Qt::LeftButton);
    // The relation buttons and the probability field are only visible in statement mode. In event
    // mode this step is skipped and only the shared fields are typed. RelationRadBut[1] is the "≤"
    // relation the preview later shows.
    if (d.RelationRadBut[1]->isVisible()) {
        QTest::mouseClick(d.RelationRadBut[1], Qt::LeftButton);
        Type(d.Edit(F::Prob), "0.25");
    }
    // Lower quantile 0, upper 0.333, dates 1 Jan to 31 Mar 2005, and reference years 1971–2000:
    // all inside Limits, so no warning shows.
    const std::pair<F, const char*> values[] = {
        {F::Tlwr, "0"},   {F::Tupr, "0.333"},      {F::Day1, "1"},
        {F::Month1, "1"}, {F::Year, "2005"},       {F::Day2, "31"},
        {F::Month2, "3"}, {F::RefBegYear, "1971"}, {F::RefEndYear, "2000"},
    };
    for (const auto& [field, text] : values) {
        Type(d.Edit(field), text);
    }
}

// The order here sets the order in which Shown lists warnings.
std::vector<QLabel*> WarningLabels(const TDefineUserProbConstrDlg& d) {
    return {d.LblWarningT1,
            d.LblWarningT2,
            d.LblWarningProb,
            d.LblWarning1,
            d.LblWarning2,
            d.LblWarningRefYearRange,
            d.LblWarningRefYearInterval,
            d.LblWarning2MnyDgts[0],
            d.LblWarning2MnyDgts[1],
            d.LblWarning2MnyDgts[2]};
}

// Uses isVisible, so the dialog must be shown; hidden and unshown labels both count as absent.
// Returns object names, which is how the case tables name the warnings.
std::vector<std::string> Shown(const TDefineUserProbConstrDlg& d) {
    std::vector<std::string> names;
    for (QLabel* l : WarningLabels(d)) {
        if (l->isVisible()) {
            names.push_back(l->objectName().toStdString());
        }
    }
    return names;
}

// Members are built in declaration order. The application must exist before any widget, and
// choices before the dialog that is given it. The dialog is shown so that Shown and the relation
// buttons report visibility.
struct Editor {
    QApplication& app = App();
    testing::ScriptedDialogs choices;
    TDefineUserProbConstrDlg dlg;
    explicit Editor(EditorMode mode = EditorMode::Statement, ProbStatement record = {})
        : dlg(record, mode, Limits(), {"ABC", "DEF"}, choices) {
        dlg.show();
    }
};

TEST(StatementEditorDialog, KeyboardAndScrollBarsWithThePreview) {
    // Set beforehand so the next checks prove the editor turns trailing zeros off while open.
    SgnfDgts::KeepZeros = true;
    Editor e;
    EXPECT_EQ(e.dlg.windowTitle(), "Define User Probability Statement");
    EXPECT_FALSE(SgnfDgts::KeepZeros);
    EXPECT_EQ(e.dlg.LblConstraintType->text(), "?");
    EXPECT_TRUE(e.dlg.AppBtn->isHidden());
    // A new statement: both quantiles zero, the reference beginning after its end.
    EXPECT_EQ(Shown(e.dlg),
              (std::vector<std::string>{"LblWarningT2", "LblWarningRefYearInterval"}));
    FillValid(e.dlg);
    EXPECT_TRUE(Shown(e.dlg).empty());
    EXPECT_EQ(e.dlg.LblConstraintType->text(), "\u2264");
    EXPECT_EQ(e.dlg.Label1->text(), "Prob[ T01Jan-31Mar \u2264 t0.000 ]:");
    EXPECT_EQ(e.dlg.Label2->text(), "Prob[ T01Jan-31Mar \u2264 t0.333 ]:");
    EXPECT_EQ(e.dlg.Label3->text(), "Prob[ t0.000 < T01Jan2005-31Mar2005 \u2264 t0.333 ]");
    // Typing moves the bar (which runs upward); pushing the bar writes the text.
    QScrollBar* upper = e.dlg.Scroll(F::Tupr);
    // The bar runs upward: 0.333 puts it at 1000 − 333 = 667.
    EXPECT_EQ(upper->value(), 1000 - 333);
    // A page step is 100 thousandths, so the quantile goes from 0.333 to 0.433.
    upper->triggerAction(QAbstractSlider::SliderPageStepSub); // up: +0.1
    EXPECT_EQ(e.dlg.Edit(F::Tupr)->text(), "0.433");
    EXPECT_EQ(e.dlg.Label2->text(), "Prob[ T01Jan-31Mar \u2264 t0.433 ]:");
    // A step up on the month bar raises March (3) to April (4). A step down on the day bar then
    // lowers 31 to 30, giving 30 April.
    e.dlg.Scroll(F::Month2)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(e.dlg.Edit(F::Month2)->text(), "4");
    e.dlg.Scroll(F::Day2)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(e.dlg.Edit(F::Day2)->text(), "30");
    EXPECT_EQ(e.dlg.Label3->text(), "Prob[ t0.000 < T01Jan2005-30Apr2005 \u2264 t0.433 ]");
    // Switching to precipitation before OK changes the stored code but keeps the quantile,
    // probability and date edits read back below.
    QTest::mouseClick(e.dlg.PrecipitationRadBut, Qt::LeftButton);
    QTest::mouseClick(e.dlg.OKBtn, Qt::LeftButton);
    EXPECT_EQ(e.dlg.result(), QDialog::Accepted);
    const ProbStatement& r = e.dlg.Record();
    EXPECT_EQ(r.Code, 12);
    EXPECT_EQ(r.UpperQuantProb, 433);
    EXPECT_EQ(r.Probability, 250);
    EXPECT_EQ(r.EndMonth, 4);
    EXPECT_EQ(r.EndDay, 30);
}

// For each case, types the bad values, expects exactly one named warning with its text, retypes
// the earlier values and expects no warning. Later cases start from the state the earlier ones
// restored. A lower quantile equal to the upper gives "≥". An upper of 1 above a lower of 0 is too
// wide. 30 February is an invalid start. 2001 begins the reference period after its 2000 end.
TEST(StatementEditorDialog, EachWarningShowsAndClears) {
    struct Case {
        std::vector<std::pair<F, const char*>> bad;
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {{{F::Tlwr, "x"}}, "LblWarningT1", "Invalid Quantile!"},
        {{{F::Tlwr, "1"}}, "LblWarningT1", "Invalid Quantile!"},
        {{{F::Tlwr, "0.3333"}}, "LblWarning2MnyDgts1", "Only 3-Digit Probability Allowed!"},
        {{{F::Tupr, "1.5"}}, "LblWarningT2", "Invalid Quantile!"},
        {{{F::Tupr, "0.6667"}}, "LblWarning2MnyDgts2", "Only 3-Digit Probability Allowed!"},
        {{{F::Tlwr, "0.5"}, {F::Tupr, "0.5"}},
         "LblWarningT2",
         "Lower Quantile \u2265 Upper Quantile!"},
        {{{F::Tupr, "1"}}, "LblWarningT2", "Quantile Range Too Wide!"},
        {{{F::Prob, "1"}}, "LblWarningProb", "Invalid Probability!"},
        {{{F::Prob, "0.2505"}}, "LblWarning2MnyDgts3", "Only 3-Digit Probability Allowed!"},
        {{{F::Day1, "30"}, {F::Month1, "2"}}, "LblWarning1", "Invalid Start Date!"},
        {{{F::Day2, "32"}}, "LblWarning2", "Invalid End Date!"},
        {{{F::RefEndYear, "1700"}}, "LblWarningRefYearRange", "Invalid Reference Year!"},
        {{{F::RefBegYear, "2001"}}, "LblWarningRefYearInterval", "Ref. Period Beginning > End!"},
    };
    Editor e;
    FillValid(e.dlg);
    for (const Case& c : cases) {
        std::vector<QString> before;
        for (const auto& [field, text] : c.bad) {
            before.push_back(e.dlg.Edit(field)->text());
            Type(e.dlg.Edit(field), text);
        }
        EXPECT_EQ(Shown(e.dlg), std::vector<std::string>{c.label}) << c.label;
        auto* label = e.dlg.findChild<QLabel*>(c.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), c.text);
        for (std::size_t i = 0; i < c.bad.size(); ++i) {
            // Restores in the same order the bad values were typed, so pairs like day and month
            // pass back through valid states.
            Type(e.dlg.Edit(c.bad[i].first), before[i]);
        }
        EXPECT_TRUE(Shown(e.dlg).empty()) << c.label;
    }
    // An invalid quantile or date shows its placeholder in the preview.
    Type(e.dlg.Edit(F::Tlwr), "x");
    Type(e.dlg.Edit(F::Day1), "31");
    Type(e.dlg.Edit(F::Month1), "4");
    EXPECT_EQ(e.dlg.Label3->text(), "Prob[ t.lwr  < Tddmmmyyyy-ddmmmyyyy \u2264 t0.333 ]");
}

// Each refused OK highlights or focuses the first problem in the dialog's own order. Day2 was
// typed before Tupr, yet Tupr gets focus first; the reference year comes last. The dialog stays
// open and unaccepted throughout.
TEST(StatementEditorDialog, OkIsRefusedWithTheFocusOnTheFirstProblem) {
    Editor e;
    QTest::mouseClick(e.dlg.OKBtn, Qt::LeftButton);
    EXPECT_EQ(e.dlg.VariableTypeLbl->text(), "Select Variable:");
    EXPECT_TRUE(e.dlg.VariableTypeLbl->autoFillBackground());
    EXPECT_EQ(e.dlg.focusWidget(), e.dlg.TemperatureRadBut);
    QTest::mouseClick(e.dlg.TemperatureRadBut, Qt::LeftButton);
    EXPECT_EQ(e.dlg.VariableTypeLbl->text(), "Variable Type:");
    QTest::mouseClick(e.dlg.OKBtn, Qt::LeftButton);
    EXPECT_EQ(e.dlg.ConstraintTypeLbl->text(), "Select Statement:");
    FillValid(e.dlg);
    EXPECT_EQ(e.dlg.ConstraintTypeLbl->text(), "Statement Type:");
    Type(e.dlg.Edit(F::Day2), "0");
    Type(e.dlg.Edit(F::Tupr), "x");
    Type(e.dlg.Edit(F::RefBegYear), "1700");
    QTest::mouseClick(e.dlg.OKBtn, Qt::LeftButton);
    EXPECT_EQ(e.dlg.focusWidget(), e.dlg.Edit(F::Tupr));
    Type(e.dlg.Edit(F::Tupr), "0.333");
    QTest::mouseClick(e.dlg.OKBtn, Qt::LeftButton);
    EXPECT_EQ(e.dlg.focusWidget(), e.dlg.Edit(F::Day2));
    Type(e.dlg.Edit(F::Day2), "31");
    QTest::mouseClick(e.dlg.OKBtn, Qt::LeftButton);
    EXPECT_EQ(e.dlg.focusWidget(), e.dlg.Edit(F::RefBegYear));
    EXPECT_TRUE(e.dlg.isVisible());
    EXPECT_NE(e.dlg.result(), QDialog::Accepted);
}

using testing::OwnerFixture;

// Event mode hides the probability and statement-type fields. OK is refused until an area is
// chosen. Clicking the area button runs the pick dialog as a nested modal, answered by the second
// script step, which checks Radios[1], "DEF". Only then can OK close the editor.
TEST(StatementEditorDialog, EventModeNeedsAnAreaFromTheApplicationChoice) {
    OwnerFixture f;
    SgnfDgts::KeepZeros = true;
    ModalScript script;
    script
        .Then([](QWidget* w) {
            auto* d = As<TDefineUserProbConstrDlg>(w);
            EXPECT_EQ(d->windowTitle(), "Define LP Objective Function Event");
            EXPECT_TRUE(d->ConstraintTypePanel->isHidden());
            EXPECT_TRUE(d->Edit(F::Prob)->isHidden());
            EXPECT_TRUE(d->LblConstraintType->isHidden());
            EXPECT_EQ(d->Label3->text(), "    [ x0.000 < X01Jan1995-01Jan1995 \u2264 x0.000 ]");
            FillValid(*d);
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
            EXPECT_TRUE(d->AppLbl->isVisible());
            EXPECT_EQ(d->focusWidget(), d->AppBtn);
            EXPECT_EQ(d->AppBtn->text(), "Select or Define Application Area");
            d->AppBtn->click(); // the application choice opens
            EXPECT_FALSE(d->AppLbl->isVisible());
            // The chosen area appears in brackets on the button once the nested pick dialog has
            // returned.
            EXPECT_EQ(d->AppBtn->text(), "Select or Define Application Area [DEF]");
            QTest::mouseClick(d->OKBtn, Qt::LeftButton);
        })
        .Then([](QWidget* w) {
            auto* pick = As<TPickAnApplicationDlg>(w);
            EXPECT_EQ(pick->windowTitle(), "Pick An Application");
            pick->Radios.at(1)->setChecked(true);
            pick->OKBtn->click();
        });
    QtStatementEditing editing(f.owner, "SetLPUserProbObjFuncDlgLoc");
    ProbStatement record;
    std::string area;
    EXPECT_TRUE(editing.EditStatement(record, area, EditorMode::Event, Limits(), {"ABC", "DEF"}));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(area, "DEF");
    EXPECT_EQ(record.Code, kEventTemperature);
    // Trailing zeros show again once the editor has closed.
    EXPECT_TRUE(SgnfDgts::KeepZeros);
}

// For 1, 9 and 100 records, the list lays out RowsPerColumn rows per column. The last box moves
// right of the first only when there are more records than rows, and everything stays inside the
// dialog. Record 100's number shows as "00". An empty record is unchecked and shows a placeholder
// text.
TEST(UserStatementsDialog, RowsByTheFourToThreeRule) {
    App();
    testing::ScriptedDialogs none;
    for (int n : {1, 9, 100}) {
        std::vector<ProbStatement> records(static_cast<std::size_t>(n));
        records[0] = testing::JanMarStatement(2, 333, 667, 250);
        // Refuses every edit, so building the list never depends on an editor.
        struct NoEditing : IStatementEditing {
            bool EditStatement(ProbStatement&, std::string&, EditorMode, const StatementLimits&,
                               const std::vector<std::string>&) override {
                return false;
            }
        } editing;
        TDefUsrProbConstraintsDlg d(records, Limits(), editing);
        const int rows = TUserStatementsList::RowsPerColumn(n);
        EXPECT_EQ(d.RowsPerColumn(), rows);
        ASSERT_EQ(d.Boxes.size(), static_cast<std::size_t>(n));
        const QCheckBox* last = d.Boxes.back();
        EXPECT_EQ(last->x() > d.Boxes.front()->x(), n > rows) << n;
        EXPECT_LE(last->geometry().right(), d.width());
        EXPECT_LE(last->geometry().bottom(), d.height());
        EXPECT_TRUE(d.Boxes[0]->isChecked());
        EXPECT_EQ(d.Boxes[0]->text(), "P[t333<T01Jan05-31Mar<t667]\u2264250");
        EXPECT_EQ(d.NumberLbls.back()->text(), n == 100 ? "00" : QString::number(n));
        if (n > 1) {
            EXPECT_FALSE(d.Boxes[1]->isChecked());
            EXPECT_EQ(d.Boxes[1]->text(), "P[x--<X-------------<x--] ???");
        }
    }
}

// Runs the same script twice: first ending in Cancel, then in OK. Cancel must restore slots 1–3
// exactly, even after an edited and two switched-off statements. After OK, the checks read the
// kept codes and quantiles, and slot 4, which was never touched, stays unchanged.
TEST(UserStatementsDialog, CancelRestoresEveryRecordAndOkKeepsTheEdits) {
    OwnerFixture f;
    KindSlots userSlots;
    userSlots[1] = testing::JanMarStatement(3, 0, 333, 250);
    userSlots[2] = testing::JanMarStatement(14, 667, 1000, 400);
    const KindSlots before = userSlots;
    for (bool ok : {false, true}) {
        ModalScript script;
        script
            .Then([ok](QWidget* w) {
                auto* list = As<TDefUsrProbConstraintsDlg>(w);
                EXPECT_EQ(list->windowTitle(), "Define User Probability Statements");
                // Box 2 is slot 3, which is empty. Ticking it opens the editor, answered by the
                // second script step with a valid statement.
                QTest::mouseClick(list->Boxes.at(2), Qt::LeftButton); // opens the editor
                EXPECT_TRUE(list->Boxes.at(2)->isChecked());
                EXPECT_EQ(list->Boxes.at(2)->text(), "P[T01Jan05-31Mar<t333]\u2264250");
                QTest::mouseClick(list->Boxes.at(0), Qt::LeftButton); // switched off
                EXPECT_EQ(list->Boxes.at(0)->text(), "P[x--<X-------------<x--] ???");
                // The first click switches slot 2 off. The second switches it on again, which
                // opens the editor with its stored values; the third step cancels, so it stays
                // off.
                QTest::mouseClick(list->Boxes.at(1), Qt::LeftButton); // off and editor
                QTest::mouseClick(list->Boxes.at(1), Qt::LeftButton);
                (ok ? list->OKBtn : list->CancelBtn)->click();
            })
            .Then([](QWidget* w) {
                auto* d = As<TDefineUserProbConstrDlg>(w);
                EXPECT_FALSE(SgnfDgts::KeepZeros);
                FillValid(*d);
                d->OKBtn->click();
            })
            .Then([](QWidget* w) {
                // Switched on again: the stored values come back; cancelling
                // leaves the statement off.
                auto* d = As<TDefineUserProbConstrDlg>(w);
                EXPECT_EQ(d->Edit(F::Tlwr)->text(), "0.667");
                EXPECT_TRUE(d->PrecipitationRadBut->isChecked());
                d->CancelBtn->click();
            });
        // Set before each run so the checks inside the editor and after it show the setting
        // switched off and then restored.
        SgnfDgts::KeepZeros = true;
        EXPECT_EQ(EditUserStatements(f.owner, userSlots, 3, Limits()), ok);
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(SgnfDgts::KeepZeros);
        if (!ok) {
            for (std::size_t i = 1; i <= 3; ++i) {
                EXPECT_EQ(userSlots[i], before[i]) << i;
            }
        }
    }
    EXPECT_EQ(userSlots[1].Code, 8);
    EXPECT_EQ(userSlots[2].Code, 19);
    EXPECT_EQ(userSlots[2].LowerQuantProb, 667);
    EXPECT_EQ(userSlots[3].Code, 2);
    EXPECT_EQ(userSlots[3].UpperQuantProb, 333);
    EXPECT_EQ(userSlots[4], before[4]);
}

} // namespace
} // namespace tessaret::ui
