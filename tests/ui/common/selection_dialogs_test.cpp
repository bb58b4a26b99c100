// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/fixed_point.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/owner_fixture.h"
#include "ui/common/selection_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <set>

namespace tessaret::ui {
namespace {

using testing::App;
using testing::As;
using testing::ModalScript;
using testing::Type;

using testing::OwnerFixture;

// Each case opens a fresh dialog and types day, month and year. In half-month mode day 15 is
// refused while 1 and 16 pass. Without it, 31 April and 29 February 2001 fail, while 29 February
// 2000 (a leap year) passes. The range 1 Jan 2000 – 30 Nov 2002 refuses 1 Dec 2002 and 1999. A
// non-number and month 13 also fail.
TEST(SelectionDialogs, DateEntryHonoursFieldsCalendarRangeAndHalfMonths) {
    App();
    TDate earliest, latest;
    earliest.SetDate(1, 1, 2000);
    latest.SetDate(30, 11, 2002);
    struct Case {
        bool halfMonth;
        QString day, month, year;
        bool valid;
    };
    const Case cases[] = {
        {true, "16", "3", "2001", true},   {true, "15", "3", "2001", false},
        {true, "1", "3", "2001", true},    {false, "31", "4", "2001", false},
        {false, "29", "2", "2001", false}, {false, "29", "2", "2000", true},
        {false, "1", "12", "2002", false}, {false, "30", "11", "2002", true},
        {false, "x", "3", "2001", false},  {false, "1", "13", "2001", false},
        {false, "1", "1", "1999", false},
    };
    for (const Case& c : cases) {
        // The latest date is passed before the earliest, followed by the starting year, month and
        // day.
        TSlctDyMoAndYrDlg dlg("Enter Date", "When?", c.halfMonth, latest, earliest, 2001, 1, 1,
                              nullptr);
        // The range label lists the earliest date first, whatever the argument order.
        EXPECT_EQ(dlg.RangeLbl->text().toStdString(), "[1 Jan 2000 - 30 Nov 2002]");
        Type(dlg.DayField->Edit, c.day);
        Type(dlg.MonthField->Edit, c.month);
        Type(dlg.YearField->Edit, c.year);
        // On failure, prints the typed date as day.month.year so the failing case can be found.
        EXPECT_EQ(dlg.Validate(), c.valid)
            << c.day.toStdString() << "." << c.month.toStdString() << "." << c.year.toStdString();
        // the warning shows the state after the last keystroke
        EXPECT_EQ(dlg.WarningLbl->isHidden(), c.valid);
    }
}

// 29 February is accepted but shows a note in the same label that carries the error text. 31 June
// and 30 February show the error. An ordinary date leaves the label hidden.
TEST(SelectionDialogs, DayMonthAcceptsLeapDayWithItsNote) {
    App();
    struct Case {
        QString day, month;
        bool valid;
        const char* label; // nullptr: hidden
    };
    const Case cases[] = {{"29", "2", true, "29 Feb used as 1 Mar in non leap years"},
                          {"31", "6", false, "Invalid Entry!"},
                          {"30", "2", false, "Invalid Entry!"},
                          {"1", "7", true, nullptr}};
    for (const Case& c : cases) {
        TSlctDayAndMonthDlg dlg("Enter Abbreviated Date", "What is the Historical Start Date?", 1,
                                1, nullptr);
        Type(dlg.DayField->Edit, c.day);
        Type(dlg.MonthField->Edit, c.month);
        EXPECT_EQ(dlg.Validate(), c.valid);
        if (c.label == nullptr) {
            EXPECT_TRUE(dlg.WarningLbl->isHidden());
        } else {
            EXPECT_FALSE(dlg.WarningLbl->isHidden());
            EXPECT_EQ(dlg.WarningLbl->text().toStdString(), c.label);
        }
    }
}

// The range is Jan 2000 to Jun 2001, so July 2001 fails. In quarter mode months 3 and 12 pass and
// month 4 fails. September 2001 is also past the end of the range.
TEST(SelectionDialogs, MonthYearKeepsRangeAndQuarters) {
    App();
    struct Case {
        bool quarter;
        QString month, year;
        bool valid;
    };
    const Case cases[] = {{false, "7", "2001", false}, {false, "6", "2001", true},
                          {false, "1", "2000", true},  {true, "3", "2000", true},
                          {true, "4", "2000", false},  {true, "12", "2000", true},
                          {true, "9", "2001", false}};
    for (const Case& c : cases) {
        // After the quarter flag come the range start (1/2000), the range end (6/2001) and the
        // starting month and year (1/2000).
        TSlctMonthAndYearDlg dlg("Enter", "Month?", c.quarter, 1, 2000, 6, 2001, 1, 2000, nullptr);
        EXPECT_EQ(dlg.RangeLbl->text().toStdString(), "[Jan 2000 - Jun 2001]");
        Type(dlg.MonthField->Edit, c.month);
        Type(dlg.YearField->Edit, c.year);
        EXPECT_EQ(dlg.Validate(), c.valid) << c.month.toStdString() << "/" << c.year.toStdString();
    }
    // A prompt shows "&&" as one ampersand, as menus do; a caption keeps its text.
    TSlctMonthAndYearDlg dated("Enter Month & Year", "YRLA 1m && 3m Outlooks Date?", false, 1, 2000,
                               6, 2001, 1, 2000, nullptr);
    // The prompt label is not exposed by name, so every label's text is gathered and searched.
    QStringList texts;
    for (const QLabel* l : dated.findChildren<QLabel*>()) {
        texts << l->text();
    }
    EXPECT_TRUE(texts.contains("YRLA 1m & 3m Outlooks Date?")) << texts.join("|").toStdString();
    EXPECT_EQ(dated.windowTitle().toStdString(), "Enter Month & Year");
}

// With three digits set, the range shows three decimals. "0.3333" has one decimal too many; "1.5"
// exceeds the maximum; ".25" is read as 250 thousandths and "1." as 1000. The warning text keeps
// its double spaces exactly as the dialog writes it.
TEST(SelectionDialogs, ProbabilityWarningsAndZeroDisplay) {
    App();
    SetDigits(3);
    struct Case {
        QString text;
        bool valid;
        const char* warning;
        std::int32_t value;
    };
    const Case cases[] = {{"0.3333", false, "Too Many Digits!", 0},
                          {"1.5", false, " Invalid  Entry!", 0},
                          {"abc", false, " Invalid  Entry!", 0},
                          {".25", true, nullptr, 250},
                          {"1.", true, nullptr, 1000}};
    for (const Case& c : cases) {
        // The maximum is 1000, the minimum 0 and the start value 500 thousandths, which shows as
        // "0.5".
        TSlctProbDlg dlg("Enter Probability", "Probability?", 1000, 0, 500, nullptr);
        EXPECT_EQ(dlg.RangeLbl->text().toStdString(), "[0.000 - 1.000]");
        EXPECT_EQ(dlg.Edit->text().toStdString(), "0.5"); // no trailing zeros while open
        Type(dlg.Edit, c.text);
        EXPECT_EQ(dlg.Validate(), c.valid);
        if (c.warning != nullptr) {
            EXPECT_EQ(dlg.WarningLbl->text().toStdString(), c.warning);
            EXPECT_FALSE(dlg.WarningLbl->isHidden());
        } else {
            EXPECT_EQ(dlg.Value(), c.value);
            // The bar runs opposite to the value: 250 puts the bar at 1000 − 250 = 750.
            EXPECT_EQ(dlg.Bar->value(), 1000 - c.value);
        }
    }
    // The dialog switches trailing zeros off while open, so the setting must come back once each
    // dialog is destroyed.
    EXPECT_TRUE(SgnfDgts::KeepZeros); // restored when the dialog is gone
}

// One modal run types a too-long value, tries OK, then fixes the value and nudges the bar. A
// second run types a value and cancels. Only OK may write back to value.
TEST(SelectionDialogs, IntegerEntryRefusesOkWhileInvalidAndChangesValueOnlyOnOk) {
    OwnerFixture f;
    std::int16_t value = 12;
    bool openAfterRefusedOk = false;
    bool warningShown = false;
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = As<TSlctYearDlg>(w);
        EXPECT_EQ(dlg->RangeLbl->text().toStdString(), "[1 - 99]");
        // The range is 1 to 99 and the start value is 12, so the bar sits at 1 + 99 − 12 = 88.
        EXPECT_EQ(dlg->Field->Bar->value(), 1 + 99 - 12); // the bar runs opposite to the value
        Type(dlg->Field->Edit, "123");                    // too many digits for the range
        warningShown = !dlg->WarningLbl->isHidden();
        dlg->OKBtn->click();
        openAfterRefusedOk = dlg->isVisible();
        Type(dlg->Field->Edit, "40");
        EXPECT_TRUE(dlg->WarningLbl->isHidden());
        // A value of 40 puts the bar at 1 + 99 − 40 = 60.
        EXPECT_EQ(dlg->Field->Bar->value(), 60);
        dlg->Field->Bar->triggerAction(QAbstractSlider::SliderSingleStepSub); // pushed up: one more
        EXPECT_EQ(dlg->Field->Edit->text().toStdString(), "41");
        dlg->OKBtn->click();
    });
    EXPECT_TRUE(SelectInteger16(f.owner, "LengthDlgLoc", "Enter A Number", "How long?", 10, 99, 1,
                                value, "Months"));
    EXPECT_TRUE(warningShown);
    EXPECT_TRUE(openAfterRefusedOk);
    // Only the accepted edit counts: 40 plus the one bar step gives 41.
    EXPECT_EQ(value, 41);

    script.Then([&](QWidget* w) {
        auto* dlg = As<TSlctYearDlg>(w);
        Type(dlg->Field->Edit, "7");
        dlg->CancelBtn->click();
    });
    // Cancel returns false and leaves value at 41, even though 7 had been typed.
    EXPECT_FALSE(SelectInteger16(f.owner, "LengthDlgLoc", "Enter A Number", "How long?", 10, 99, 1,
                                 value, "Months"));
    EXPECT_EQ(value, 41);
}

// 151 flags are passed, but only 150 boxes are drawn, in 10 columns of 15. Box k is labelled 1950
// + k and mirrors flags[k]. flags[150] has no box, so it keeps its 0.
TEST(SelectionDialogs, PickNumbersShowsAtMost150BoxesInColumnsOf15) {
    OwnerFixture f;
    std::vector<std::uint8_t> flags(151, 0);
    flags[0] = 1;
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = As<TPickBoxDlg>(w);
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Pick Numbers");
        EXPECT_EQ(dlg->CountLbl->text().toStdString(), "Select from these 150");
        ASSERT_EQ(dlg->Boxes.size(), 150u);
        std::set<int> columns;
        for (QCheckBox* b : dlg->Boxes) {
            columns.insert(b->x());
        }
        EXPECT_EQ(columns.size(), 10u);
        EXPECT_EQ(dlg->Boxes[0]->text().toStdString(), "1950");
        // Box 15 starts the second column, so it lines up with box 0.
        EXPECT_EQ(dlg->Boxes[15]->y(), dlg->Boxes[0]->y()); // a new column every 15 rows
        EXPECT_TRUE(dlg->Boxes[0]->isChecked());
        dlg->Boxes[0]->setChecked(false);
        dlg->Boxes[149]->setChecked(true);
        dlg->OKBtn->click();
    });
    EXPECT_TRUE(PickNumbers(f.owner, "PickBoxDlgLoc", 1950, flags));
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[149], 1);
    EXPECT_EQ(flags[150], 0);
}

// AddName refuses four characters, a hyphen, two characters, an empty name, and "dub", a duplicate
// of DUB in different case. It accepts "xy1" and stores it in upper case.
TEST(SelectionDialogs, PickOneAddsOnlyNewThreeCharacterNames) {
    OwnerFixture f;
    std::vector<std::string> names = {"ABC", "DUB"};
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = As<TPickAnApplicationDlg>(w);
        EXPECT_EQ(dlg->CountLbl->text().toStdString(), "Select from these 2:");
        for (const char* refused : {"ABCD", "A-B", "dub", "AB", ""}) {
            EXPECT_FALSE(dlg->AddName(refused)) << refused;
        }
        EXPECT_TRUE(dlg->AddName("xy1"));
        EXPECT_EQ(dlg->CountLbl->text().toStdString(), "Select from these 3:");
        ASSERT_EQ(dlg->Radios.size(), 3u);
        // The initial choice 2 is 1-based: it checks Radios[1]. Rebuilding the list for the added
        // name keeps it checked.
        EXPECT_TRUE(dlg->Radios[1]->isChecked()); // the initial choice survives the new layout
        dlg->Radios[2]->setChecked(true);
        dlg->OKBtn->click();
    });
    // Returns the 1-based number of the chosen radio, here 3 for the new name.
    EXPECT_EQ(PickOne(f.owner, "PickDlgLoc", "Pick An Application", 2, true, names, 3), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"ABC", "DUB", "XY1"}));

    script.Then([&](QWidget* w) { As<TPickAnApplicationDlg>(w)->CancelBtn->click(); });
    // Cancel makes PickOne return 0.
    EXPECT_EQ(PickOne(f.owner, "PickDlgLoc", "Pick An Application", 1, false, names, 3), 0);
}

// Stores an X and Y offset under the caller's key in the "locations" section. The integer dialog
// must open at exactly that offset from the owner window.
TEST(SelectionDialogs, ChoiceDialogsPlaceEachDialogUnderTheCallersKey) {
    OwnerFixture f;
    f.profile.Section = "locations";
    f.profile.Entry = "FrcstLenDlgLocX";
    f.profile.SetValue(40);
    f.profile.Entry = "FrcstLenDlgLocY";
    f.profile.SetValue(70);
    QtChoiceDialogs dialogs(f.owner);
    QPoint offset;
    ModalScript script;
    script.Then([&](QWidget* w) {
        offset = w->pos() - f.window.pos();
        As<TSelctIntDlg>(w)->OKBtn->click();
    });
    std::int32_t v = 5;
    EXPECT_TRUE(dialogs.SelectInteger32("FrcstLenDlgLoc", "Enter A Number", "n?", 10, 100000, 1, v,
                                        "Years"));
    EXPECT_EQ(offset, QPoint(40, 70));
    // OK without typing leaves v at its start value.
    EXPECT_EQ(v, 5);
}

} // namespace
} // namespace tessaret::ui
