// SPDX-License-Identifier: GPL-3.0-or-later
// The outlook entry dialogs driven as a user drives them: through the
// outlooks module's dialog interface with the real dialogs and message boxes,
// each accepted result written to its outlook set file and read back.
#include "foundation/fixed_point.h"
#include "outlooks/outlook_files.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/message_box.h"
#include "ui/outlooks/event_entry_dlgs.h"
#include "ui/outlooks/outlook_views.h"
#include "ui/outlooks/tercile_entry_dlgs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace tessaret::ui {
namespace {

using testing::Click;
using testing::Type;

using testing::As;
using testing::ModalScript;

// Both agency views decline and leave their arguments untouched.
struct NoAgencyViews : IAgencyChoiceViews {
    bool Run(TAddOutlookModel&) override { return false; }
    void RunAgencyChoice(TAgencyChoiceModel&, int&, int&) override {}
};

// Each method returns false without touching its arguments; the tests call TOutlooksDialogs
// directly instead.
struct NoOtherDialogs : IOutlooksDialogs {
    bool MonthlyOutlooks(KindSlots&, EntryMode, std::int32_t, std::int32_t, const ReferencePeriod&,
                         const OutlookDate&) override {
        return false;
    }
    bool DayOutlook(KindSlots&, EntryMode, int, std::int32_t, std::int32_t, const ReferencePeriod&,
                    const OutlookDate&) override {
        return false;
    }
    bool MostProbableEvent(EventDialog, KindSlots&, const OutlookDate&, const ReferenceSettings&,
                           bool&) override {
        return false;
    }
    bool UserStatements(KindSlots&, int, int) override { return false; }
    bool Priorities(const ConstraintSet&, const AgencyChoice&, PositionPriorities&,
                    const PositionFlags&, bool, bool&, int&, int&) override {
        return false;
    }
    bool AgencyOutlooks(AgencyChoice&, int&, int&) override { return false; }
    bool PickAnOutlook(TPickAnOutlookModel&) override { return false; }
};

class EntryDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Probabilities are kept in thousandths: typing 0.2 below gives a scroll value of 200.
        SetDigits(3);
        profile.FileName = (dir / "OUTLOOKS.INI").string();
        // Shown so the dialogs have a visible parent window to open over.
        window.setGeometry(50, 50, 460, 240);
        window.show();
    }

    // The slots as the outlook set file gives them back after the write.
    KindSlots WrittenAndRead(OutlookKind kind, const OutlookDate& date, const KindSlots& written) {
        // Writes the slots as record 1 for area DUB, then reads them back with default reference
        // settings. A missing record or a reported problem fails the test.
        WriteOutlookRecord(dir.path(), "DUB", kind, 1, date, written);
        const OutlookRecordRead read =
            ReadOutlookRecord(dir.path(), "DUB", kind, date, ReferenceSettings{});
        EXPECT_TRUE(read.Found);
        EXPECT_EQ(read.Problem, "");
        return read.Slots;
    }

    // Member order is build order: the application and directory come first, the owner needs
    // profile and window, and dialogs takes the four pieces built before it.
    QApplication& app = testing::App();
    testing::TempDir dir;
    TProfile profile;
    QWidget window;
    DialogOwner owner{profile, &window};
    QtMessageBox messages{owner};
    QtOutlookViews views{owner};
    NoAgencyViews agency;
    NoOtherDialogs others;
    TOutlooksDialogs dialogs{messages, views, agency, others};
};

template <typename T> T* Child(QWidget* w, const char* name) {
    // A missing child is reported under its name, and nullptr is still returned.
    T* child = w->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Labels and line edits are tried first; anything else is read as a QAbstractButton.
std::string Text(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text().toStdString();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        return edit->text().toStdString();
    }
    return qobject_cast<const QAbstractButton*>(w)->text().toStdString();
}

// Which of the three warnings of the excess dialog show: even, digits, excess.
std::string Warnings(QWidget* zpq) {
    std::string shown;
    for (const char* name : {"LblWarning", "LblWarning2MnyDgts", "LblWarningExcess"}) {
        // One character per warning in the order named, so "100" means only the even warning
        // shows.
        shown += Child<QLabel>(zpq, name)->isVisible() ? '1' : '0';
    }
    return shown;
}

TEST_F(EntryDialogs, ExcessLikelihoodsThroughThePickBox) {
    KindSlots kindSlots = BuildMonthlyDefaults(1, 1999, 333, 667, 1961, 1990);
    std::string rowLabel;
    ModalScript script;
    // Script steps run in the order modal dialogs open. The pick box is first, and the entry
    // dialog for a clicked box opens inside that click.
    script.Then([&](QWidget* w) {
        auto* box = As<TPeriodPickBoxDlg>(w);
        EXPECT_EQ(Text(box->PeriodLbl), "For Jan 1999 Outlook:");
        EXPECT_EQ(Text(box->Boxes[0]), "JAN");
        EXPECT_EQ(Text(box->Boxes[1]), "JAN-MAR");
        // The next script step, the excess dialog, runs and closes before this Click returns, so
        // the row label already holds the result.
        Click(Child<QCheckBox>(box, "PeriodBox2")); // the entry dialog runs here
        rowLabel = Text(Child<QLabel>(box, "ValueLbl2"));
        EXPECT_TRUE(box->Boxes[1]->isChecked());
        Click(box->OKBtn);
    });
    script.Then([&](QWidget* w) {
        auto* zpq = As<TEntr2ZPQNmbrsDlg>(w);
        EXPECT_EQ(Text(zpq->LblRange), "Jan 1999 Outlook: Jan-Mar 1999");
        EXPECT_TRUE(zpq->RadioButtonTcl->isChecked());
        EXPECT_EQ(Warnings(zpq), "000");
        // A 0.100: the bar follows the text, and the bar's move does not
        // come back into the edit ("0.1" stays as typed).
        Click(zpq->RadioButtonTa);
        Type(zpq->EditT, "0.1");
        // The bar runs upside down: 0.1 is 100 thousandths, giving maximum - 100.
        EXPECT_EQ(zpq->ScrollT->value(), zpq->ScrollT->maximum() - 100);
        EXPECT_EQ(Text(zpq->EditT), "0.1");
        // N 0.101 cannot be halved: refused, focus back on precipitation
        Click(zpq->RadioButtonPn);
        Type(zpq->EditP, "0.101");
        // An even split over both precipitation tails needs a whole number of thousandths on each
        // side, and 101 has no such half.
        EXPECT_EQ(Warnings(zpq), "100");
        zpq->EditT->setFocus();
        // OK is refused while a warning shows, and focus moves to the bad edit even though another
        // edit had it.
        Click(zpq->OKBtn);
        EXPECT_TRUE(zpq->isVisible());
        EXPECT_EQ(zpq->focusWidget(), zpq->EditP);
        // too many digits says only that
        Type(zpq->EditP, "0.1234");
        EXPECT_EQ(Warnings(zpq), "010");
        Type(zpq->EditP, "0.700");
        EXPECT_EQ(Warnings(zpq), "001");
        // moving the bar writes the edit: largest value at the top
        zpq->ScrollP->setValue(zpq->ScrollP->maximum() - 100);
        EXPECT_EQ(Text(zpq->EditP), "0.100");
        EXPECT_EQ(Warnings(zpq), "000");
        Click(zpq->OKBtn);
        EXPECT_FALSE(zpq->isVisible());
    });
    ASSERT_TRUE(dialogs.MonthlyOutlooks(kindSlots, EntryMode::ExcessLikelihood, 333, 667,
                                        {1961, 1990}, {1, 1, 1999}));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(rowLabel, "T:100a,P:100n");
    // Outlook 2: P lower, P upper, T lower, T upper in slots 5..8.
    EXPECT_EQ(kindSlots[5].Probability, 283);
    EXPECT_EQ(kindSlots[6].Probability, 283);
    EXPECT_EQ(kindSlots[7].Probability, 233);
    EXPECT_EQ(kindSlots[8].Probability, 433);
    EXPECT_TRUE(TercileOutlookInUse(kindSlots, 2));
    const KindSlots read = WrittenAndRead(OutlookKind::Yrla1To3Month, {1, 1, 1999}, kindSlots);
    EXPECT_EQ(read, kindSlots);
}

TEST_F(EntryDialogs, FourProbabilitiesAndACancelledEntryThatLeavesTheOutlookUnchecked) {
    KindSlots kindSlots = BuildMonthlyDefaults(1, 1999, 333, 667, 1961, 1990);
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* box = As<TPeriodPickBoxDlg>(w);
        // This click opens the second step, which is cancelled, so the box stays unchecked with an
        // empty value.
        Click(box->Boxes[2]); // cancelled below
        EXPECT_FALSE(box->Boxes[2]->isChecked());
        EXPECT_EQ(Text(box->ValueLbls[2]), "");
        // This click opens the third step. The value label is read after that dialog is accepted.
        Click(box->Boxes[0]);
        EXPECT_EQ(Text(box->ValueLbls[0]), "200,500,400,300");
        Click(box->OKBtn);
    });
    script.Then([&](QWidget* w) {
        auto* four = As<TEntr4NumbersDlg>(w);
        Type(four->EditTlwr, "0.9");
        Click(four->CancelBtn);
    });
    script.Then([&](QWidget* w) {
        auto* four = As<TEntr4NumbersDlg>(w);
        EXPECT_EQ(Text(four->LblRange), "Jan 1999 Outlook: Jan 1999");
        EXPECT_EQ(Text(four->Labels[0]), "Prob[T \u2264 t.lwr]:");
        Type(four->EditTlwr, "0.7");
        Type(four->EditTupr, "0.5");
        // 0.7 + 0.5 exceeds one, so the temperature tails cannot both hold.
        EXPECT_EQ(Text(four->LblWarningT), "Invalid temperature probability distribution!");
        EXPECT_TRUE(four->LblWarningT->isVisible());
        EXPECT_FALSE(four->LblWarningP->isVisible());
        four->EditPupr->setFocus();
        Click(four->OKBtn);
        EXPECT_TRUE(four->isVisible());
        // On a refused OK, focus goes to the lower temperature edit, away from EditPupr.
        EXPECT_EQ(four->focusWidget(), four->EditTlwr);
        // 0.2 + 0.5 = 0.7 is a valid pair. The lower bar is not inverted: it reads 200.
        Type(four->EditTlwr, "0.2");
        EXPECT_FALSE(four->LblWarningT->isVisible());
        EXPECT_EQ(four->ScrollTlwr->value(), 200);
        EXPECT_EQ(Text(four->EditTlwr), "0.2");
        Type(four->EditPlwr, "0.4");
        four->ScrollPupr->setValue(300);
        EXPECT_EQ(Text(four->EditPupr), "0.300");
        Click(four->OKBtn);
    });
    ASSERT_TRUE(dialogs.MonthlyOutlooks(kindSlots, EntryMode::FourProbabilities, 333, 667,
                                        {1961, 1990}, {1, 1, 1999}));
    EXPECT_TRUE(script.Done());
    // The cancelled entry leaves outlook 3 out of use.
    EXPECT_FALSE(TercileOutlookInUse(kindSlots, 3));
    EXPECT_EQ(TemperatureTails(kindSlots, 1), (TailPair{200, 500}));
    EXPECT_EQ(PrecipitationTails(kindSlots, 1), (TailPair{400, 300}));
    EXPECT_EQ(WrittenAndRead(OutlookKind::Yrla1To3Month, {1, 1, 1999}, kindSlots), kindSlots);
}

TEST_F(EntryDialogs, ReferenceQuestionsOnOpeningAndCancelRestoringEverySlot) {
    // Saved with other reference years and quantiles than the current ones.
    const KindSlots saved = BuildMonthlyDefaults(3, 2000, 300, 700, 1951, 1980);
    struct Case {
        bool quantilesYes;
        bool ok;
    };
    // One run declines the quantiles and cancels the pick box; the other accepts both and
    // confirms.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        KindSlots kindSlots = saved;
        std::vector<std::string> questions;
        ModalScript script;
        // Makes a step for a yes/no box that records "title|message" and then answers it.
        auto answer = [&](bool yes) {
            return [&questions, yes](QWidget* w) {
                auto* box = As<TCstmMssgDlg>(w);
                questions.push_back(box->windowTitle().toStdString() + "|" +
                                    box->MssgField->text().toStdString());
                Click(yes ? box->YesBtn : box->NoBtn);
            };
        };
        // The reference years question is always accepted; the quantiles answer depends on the
        // case.
        script.Then(answer(true)).Then(answer(c.quantilesYes));
        script.Then([&](QWidget* w) {
            auto* box = As<TPeriodPickBoxDlg>(w);
            // Checking box 5 opens the excess dialog in the fourth step, in both cases, before OK
            // or Cancel is clicked.
            Click(box->Boxes[4]);
            Click(c.ok ? box->OKBtn : box->CancelBtn);
        });
        script.Then([&](QWidget* w) { Click(As<TEntr2ZPQNmbrsDlg>(w)->OKBtn); });
        // MonthlyOutlooks returns true only when the pick box is confirmed.
        EXPECT_EQ(dialogs.MonthlyOutlooks(kindSlots, EntryMode::ExcessLikelihood, 333, 667,
                                          {1961, 1990}, {1, 3, 2000}),
                  c.ok);
        EXPECT_TRUE(script.Done());
        ASSERT_EQ(questions.size(), 2u);
        EXPECT_EQ(questions[0], "Reference Years Differ From Defaults!|Change reference years for "
                                "YRLA 1- & 3-mo Mar 2000 outlook:\n   1951-1980\nto the current "
                                "defaults:\n   1961-1990 ?\n(This will not effect outlook "
                                "probability selections.)");
        EXPECT_EQ(questions[1].substr(0, questions[1].find('|')),
                  "Reference Quantiles Differ From Defaults!");
        if (!c.ok) {
            EXPECT_EQ(kindSlots, saved); // the accepted years question is undone too
            continue;
        }
        // After both answers, the current years 1961-1990 and quantiles 333/667 replace the saved
        // 1951-1980 and 300/700, with outlook 5 now in use.
        KindSlots expected = BuildMonthlyDefaults(3, 2000, 333, 667, 1961, 1990);
        SetTercileOutlookInUse(expected, 5, true);
        EXPECT_EQ(kindSlots, expected);
    }
}

// The 6-10 day period runs five days and the 8-14 day period seven, so both end in the next year.
TEST_F(EntryDialogs, DayOutlooksOverTheTurnOfTheYear) {
    struct Case {
        int period;
        OutlookKind kind;
        const char* caption;
        const char* periodLabel;
        const char* entryText;
    };
    const Case cases[] = {
        {610, OutlookKind::Yrla6To10Day, "Define YRLA 6-10 Day Probabilities",
         "For Period 29 Dec 1999 through 2 Jan 2000:", "29 Dec 1999 6-10 Day Outlook: "},
        {814, OutlookKind::Yrla8To14Day, "Define YRLA 8-14 Day Probabilities",
         "For Period 29 Dec 1999 through 4 Jan 2000:", "29 Dec 1999 8-14 Day Outlook: "},
    };
    for (const Case& c : cases) {
        KindSlots kindSlots = BuildDayPeriodDefaults(29, 12, 1999, c.period, 1961, 1990, 333, 667);
        ModalScript script;
        script.Then([&](QWidget* w) {
            auto* box = As<TYRLA8to14DayPickBoxDlg>(w);
            EXPECT_EQ(box->windowTitle().toStdString(), c.caption);
            EXPECT_EQ(Text(box->PeriodLbl), c.periodLabel);
            Click(box->Boxes[0]);
            Click(box->OKBtn);
        });
        // The 6-10-day outlook is always entered as four probabilities.
        if (c.period == 610) {
            script.Then([&](QWidget* w) {
                auto* four = As<TEntr4NumbersDlg>(w);
                EXPECT_EQ(Text(four->LblRange), c.entryText);
                // The upper tail is typed before the lower one.
                Type(four->EditTupr, "0.433");
                Type(four->EditTlwr, "0.233");
                Click(four->OKBtn);
            });
        } else {
            script.Then([&](QWidget* w) {
                auto* zpq = As<TEntr2ZPQNmbrsDlg>(w);
                EXPECT_EQ(Text(zpq->LblRange), c.entryText);
                Click(zpq->RadioButtonTa);
                // The excess route, T above 0.100, gives the same tails as the four probabilities
                // typed in the other case.
                Type(zpq->EditT, "0.100");
                Click(zpq->OKBtn);
            });
        }
        ASSERT_TRUE(dialogs.DayOutlook(kindSlots, EntryMode::ExcessLikelihood, c.period, 333, 667,
                                       {1961, 1990}, {29, 12, 1999}));
        EXPECT_TRUE(script.Done());
        // Both routes end with temperature tails of 233 and 433.
        EXPECT_EQ(TemperatureTails(kindSlots, 1), (TailPair{233, 433}));
        EXPECT_EQ(WrittenAndRead(c.kind, {29, 12, 1999}, kindSlots), kindSlots);
    }
}

TEST_F(EntryDialogs, OldSixToTenDayOutlookWithNoPrecipitation) {
    KindSlots kindSlots =
        BuildOld6To10Defaults(1, 7, 1996, 1961, 1990, 333, 667, {100, 300, 700, 900});
    // An in-out flag: true opens the dialog with equation captions, and the display button turns
    // it false.
    bool equations = true;
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = As<TSelectYRLAMostProbableEventDlg>(w);
        auto& s = dlg->Seasons[0];
        EXPECT_EQ(Text(Child<QLabel>(dlg, "PeriodLbl")),
                  "For Period 1 Jul 1996 through 5 Jul 1996:");
        EXPECT_EQ(Text(s.TemperatureBoxes[0]), "{T \u2264 t.100}");
        EXPECT_FALSE(s.TemperatureBoxes[0]->isEnabled()); // until the master box is checked
        Click(s.MasterBox);
        EXPECT_TRUE(s.TemperatureBoxes[0]->isEnabled());
        Click(s.TemperatureBoxes[3]);
        // Checking the second box unchecks the fourth.
        Click(s.TemperatureBoxes[1]); // at most one category
        EXPECT_FALSE(s.TemperatureBoxes[3]->isChecked());
        Click(s.PrecipitationBoxes[0]);
        // No precipitation disables the precipitation boxes.
        Click(dlg->NoPrecipBox);
        EXPECT_FALSE(s.PrecipitationBoxes[0]->isEnabled());
        Click(dlg->DsplyBtn);
        EXPECT_EQ(Text(s.TemperatureBoxes[0]), "much below normal T");
        EXPECT_EQ(Text(dlg->NoPrecipBox), "no precipitation");
        Click(dlg->OKBtn);
    });
    ASSERT_TRUE(dialogs.MostProbableEvent(EventDialog::Old6To10Day, kindSlots, {1, 7, 1996}, {},
                                          equations));
    EXPECT_TRUE(script.Done());
    // The caption switch made in the dialog comes back through the flag.
    EXPECT_FALSE(equations);
    // P = 0 with probability one in slot 1; the other P slots out of use.
    EXPECT_EQ(kindSlots[1].Code, 13);
    EXPECT_EQ(kindSlots[1].UpperQuantProb, 0);
    EXPECT_EQ(kindSlots[1].Probability, Scale());
    EXPECT_EQ(kindSlots[2].Code, 17);
    EXPECT_EQ(kindSlots[3].Code, 17);
    // T: the second category is the most probable, the others at most climatology.
    const int tCodes[5] = {2, 5, 2, 2, 2};
    // The temperature codes sit in slots 4 to 8.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(kindSlots[static_cast<std::size_t>(4 + i)].Code, tCodes[i]) << i;
    }
    EXPECT_EQ(WrittenAndRead(OutlookKind::OldYrla6To10Day, {1, 7, 1996}, kindSlots), kindSlots);
}

TEST_F(EntryDialogs, EcThreeMonthSeasonsSwitchAsAWhole) {
    KindSlots kindSlots = BuildEc3Defaults(6, 1995, 333, 667, 1963, 1993, 1961, 1990);
    bool equations = false;
    // Season s uses slots 6(s-1)+1 through 6(s-1)+6: season 2 is slots 7 to 12.
    auto seasonCodes = [&](int season) {
        std::vector<int> codes;
        for (int i = 1; i <= 6; ++i) {
            codes.push_back(kindSlots[static_cast<std::size_t>(6 * (season - 1) + i)].Code);
        }
        return codes;
    };
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = As<TSelectEC3xMostProbableEventDlg>(w);
        QTabWidget* pages = dlg->EC3PageControl;
        ASSERT_EQ(pages->count(), 4);
        EXPECT_EQ(pages->tabText(1).toStdString(), "2: Sep-Nov");
        QWidget* sheet = Child<QWidget>(dlg, "TabSheet2");
        // The checks below reach the second season's controls by object name on its page.
        pages->setCurrentWidget(sheet);
        EXPECT_EQ(Text(Child<QLabel>(sheet, "PeriodLbl2")),
                  "Jun 1995 Outlook, Sep 1995 through Nov 1995:");
        Click(Child<QCheckBox>(sheet, "MasterBox2"));
        Click(Child<QCheckBox>(sheet, "TBox2_3"));
        Click(Child<QCheckBox>(sheet, "PBox2_1"));
        Click(dlg->OKBtn);
    });
    ASSERT_TRUE(
        dialogs.MostProbableEvent(EventDialog::Ec3Month, kindSlots, {1, 6, 1995}, {}, equations));
    // Only the season whose master box was checked changes; every other season keeps the codes 7,
    // 7, 7, 17, 17, 17.
    EXPECT_EQ(seasonCodes(2), (std::vector<int>{2, 2, 5, 15, 12, 12}));
    for (int season : {1, 3, 4}) {
        EXPECT_EQ(seasonCodes(season), (std::vector<int>{7, 7, 7, 17, 17, 17})) << season;
    }
    // Out of use again as a whole, keeping the chosen categories.
    script.Then([&](QWidget* w) {
        auto* dlg = As<TSelectEC3xMostProbableEventDlg>(w);
        auto& s = dlg->Seasons[1];
        EXPECT_TRUE(s.MasterBox->isChecked());
        EXPECT_TRUE(s.TemperatureBoxes[2]->isChecked());
        dlg->EC3PageControl->setCurrentIndex(1);
        Click(s.MasterBox);
        EXPECT_FALSE(s.PrecipitationBoxes[0]->isEnabled());
        Click(dlg->OKBtn);
    });
    ASSERT_TRUE(
        dialogs.MostProbableEvent(EventDialog::Ec3Month, kindSlots, {1, 6, 1995}, {}, equations));
    EXPECT_TRUE(script.Done());
    // Each in-use code gains 5 when the season goes out of use: 2 becomes 7, 5 becomes 10, 15
    // becomes 20 and 12 becomes 17.
    EXPECT_EQ(seasonCodes(2), (std::vector<int>{7, 7, 10, 20, 17, 17}));
    EXPECT_EQ(WrittenAndRead(OutlookKind::Ec3Month, {1, 6, 1995}, kindSlots), kindSlots);
}

} // namespace
} // namespace tessaret::ui
