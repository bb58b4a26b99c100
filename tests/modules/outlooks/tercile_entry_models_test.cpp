// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/errors.h"
#include "modules/outlooks/tercile_entry_models.h"
#include "support/scripted_ui.h"

#include <functional>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::ScriptedMessageBox;
using V = TercileVariable;

// ---- ZPQ excess likelihoods ------------------------------------------------------

struct ExcessCase {
    ExcessCategory category;
    const char* text;
    bool accepted;
    // Only compared when the entry is accepted; otherwise left empty.
    TailPair tails; // when accepted
    // Expected warning flags of the verdict: even, too many digits, excess.
    bool even, tooMany, excess;
};

TEST(ExcessEntryModel, EntriesAgainstTercileClimatology) {
    using C = ExcessCategory;
    // With both tails at 333, A lowers the first tail and raises the second by the entry (333 -
    // 100 = 233, 333 + 100 = 433), B does the reverse, and N takes half from each (333 - 50 =
    // 283); 0.101 cannot be halved evenly, 0.334 exceeds a 333 tail, and CL keeps climatology
    // whatever is typed.
    const ExcessCase cases[] = {
        {C::A, "0.100", true, {233, 433}, false, false, false},
        {C::B, "0.100", true, {433, 233}, false, false, false},
        {C::N, "0.100", true, {283, 283}, false, false, false},
        {C::N, "0.101", false, {}, true, false, false},
        {C::A, "0.334", false, {}, false, false, true},
        {C::B, "0.334", false, {}, false, false, true},
        {C::N, "0.666", true, {0, 0}, false, false, false},
        {C::CL, "0.200", true, {333, 333}, false, false, false},
        {C::A, "0.1234", false, {}, false, true, false},
        {C::A, "-0.001", false, {}, false, false, true},
        {C::A, "x", false, {}, false, false, true},
    };
    for (const ExcessCase& c : cases) {
        // A fresh model per case, so no entry carries over to the next one.
        TExcessEntryModel m("Jan 1999 Outlook: Jan 1999", 333, 333, {333, 333}, {333, 333});
        m.SelectCategory(V::Temperature, c.category);
        m.EditChanged(V::Temperature, c.text);
        const ExcessDialogVerdict v = m.Verdict();
        EXPECT_EQ(v.ShowEvenWarning, c.even) << c.text;
        EXPECT_EQ(v.ShowTooManyDigits, c.tooMany) << c.text;
        EXPECT_EQ(v.ShowExcessWarning, c.excess) << c.text;
        // ASSERT stops the loop at the first wrong acceptance, before the tails are compared.
        ASSERT_EQ(m.Ok(), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(m.Temperature(), c.tails) << c.text;
            EXPECT_EQ(m.Precipitation(), (TailPair{333, 333}));
        } else {
            // A rejected temperature entry sends the focus to the temperature field.
            EXPECT_TRUE(m.FocusTemperature()) << c.text;
        }
    }
}

TEST(ExcessEntryModel, StartsFromTheReadingOfTheTailsAndSyncsBars) {
    TExcessEntryModel m("t", 333, 333, {233, 433}, {333, 333});
    // The starting tails {233, 433} read back as category A with 0.100, and equal tails {333, 333}
    // as CL with 0.000.
    EXPECT_EQ(m.Category(V::Temperature), ExcessCategory::A);
    EXPECT_EQ(m.EditText(V::Temperature), "0.100");
    EXPECT_EQ(m.Category(V::Precipitation), ExcessCategory::CL);
    EXPECT_EQ(m.EditText(V::Precipitation), "0.000");
    EXPECT_EQ(m.BarMax(), 666);
    // Bars are inverted against BarMax: 666 - 100 = 566.
    EXPECT_EQ(m.BarPosition(V::Temperature), 566); // largest value at the top

    // Moving the precipitation bar to 466 gives 666 - 466 = 200, shown as 0.200.
    m.BarMoved(V::Precipitation, 466);
    EXPECT_EQ(m.EditText(V::Precipitation), "0.200");
    // An invalid temperature entry holds every bar where it is.
    m.EditChanged(V::Temperature, "0.5");
    EXPECT_EQ(m.BarPosition(V::Temperature), 566);
    // Temperature still holds the invalid 0.5, so this valid precipitation entry does not move its
    // bar either.
    m.EditChanged(V::Precipitation, "0.3");
    EXPECT_EQ(m.BarPosition(V::Precipitation), 466);
    // A fault in precipitation only sends the focus there.
    m.EditChanged(V::Temperature, "0.05");
    // Valid again: 666 - 50 = 616.
    EXPECT_EQ(m.BarPosition(V::Temperature), 616);
    m.EditChanged(V::Precipitation, "0.7"); // beyond both climatological tails
    EXPECT_FALSE(m.Ok());
    EXPECT_FALSE(m.FocusTemperature());
}

// ---- Four probabilities -----------------------------------------------------

TEST(FourProbabilitiesModel, PairsAreCheckedSeparately) {
    using F = TFourProbabilitiesModel;
    TFourProbabilitiesModel m("t", {333, 333}, {333, 333});
    // Each field starts at its tail 0.333, and here the bar position equals the value with no
    // inversion.
    EXPECT_EQ(m.EditText(F::TLower), "0.333");
    EXPECT_EQ(m.BarPosition(F::PUpper), 333);
    EXPECT_EQ(m.TemperatureWarning(), "");

    m.EditChanged(F::PLower, "0.7");
    EXPECT_EQ(m.PrecipitationWarning(), "Invalid precipitation probability distribution!");
    // With the upper precipitation value still at 0.333, 0.7 is rejected and the focus goes to
    // that field.
    EXPECT_EQ(m.BarPosition(F::PLower), 333); // the pair is invalid: the bar stays
    EXPECT_FALSE(m.Ok());
    EXPECT_EQ(m.Focus(), F::PLower);

    m.EditChanged(F::TUpper, "0.1234");
    EXPECT_EQ(m.TemperatureWarning(), "Only 3-Digit Temperature Probability Allowed!");
    EXPECT_FALSE(m.Ok());
    // Temperature is reported before precipitation, and the focus goes to the first field of the
    // faulty pair, not to the field just edited.
    EXPECT_EQ(m.Focus(), F::TLower);

    m.EditChanged(F::TUpper, "0.5");
    // Setting the lower precipitation value to 0.200 makes that pair valid, so both pairs pass and
    // the dialog is accepted.
    m.BarMoved(F::PLower, 200);
    EXPECT_EQ(m.EditText(F::PLower), "0.200");
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(m.Temperature(), (TailPair{333, 500}));
    EXPECT_EQ(m.Precipitation(), (TailPair{200, 333}));
}

// ---- Pick boxes ---------------------------------------------------------------

struct ScriptedEntries : ITercileEntryDialogs {
    // Each run records the dialog key and the model's range text, then lets the handler decide;
    // with no handler the entry counts as cancelled.
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    std::function<bool(TExcessEntryModel&)> excess;
    std::function<bool(TFourProbabilitiesModel&)> four;
    bool RunExcess(TExcessEntryModel& m, const std::string& key) override {
        keys.push_back(key);
        texts.push_back(m.RangeText());
        return excess && excess(m);
    }
    bool RunFourProbabilities(TFourProbabilitiesModel& m, const std::string& key) override {
        keys.push_back(key);
        texts.push_back(m.RangeText());
        return four && four(m);
    }
};

constexpr OutlookDate kJan1999{1, 1, 1999};

KindSlots Monthly(std::int32_t lower = 333, std::int32_t upper = 667, int begin = 1961,
                  int end = 1990) {
    // With the default arguments this matches the settings the boxes are opened with, so Monthly()
    // is the unchanged state that Cancel must restore.
    return BuildMonthlyDefaults(1, 1999, lower, upper, begin, end);
}

TEST(TercilePickBox, MonthlyRowsAndToggling) {
    KindSlots slots = Monthly();
    ScriptedMessageBox messages;
    ScriptedEntries entries;
    auto box = TTercilePickBoxModel::Monthly(slots, EntryMode::ExcessLikelihood, 333, 667,
                                             {1961, 1990}, kJan1999, messages, entries);
    box.Open();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(box.PeriodLabel(), "For Jan 1999 Outlook:");
    EXPECT_EQ(box.RowCount(), 14);
    EXPECT_EQ(box.RowCaption(1), "JAN");
    EXPECT_EQ(box.RowCaption(3), "FEB-APR");
    EXPECT_FALSE(box.RowChecked(3));
    EXPECT_EQ(box.RowLabel(3), "");

    entries.excess = [](TExcessEntryModel& m) {
        m.SelectCategory(V::Temperature, ExcessCategory::A);
        m.EditChanged(V::Temperature, "0.1");
        return m.Ok();
    };
    // Checking a row runs the entry dialog at once; on acceptance the row is checked and its slots
    // 9 and 12 take codes 13 and 3.
    box.SetChecked(3, true);
    EXPECT_EQ(entries.texts.back(), "Jan 1999 Outlook: Feb-Apr 1999");
    EXPECT_EQ(entries.keys.back(), "Entr2ZPQNmbrsDlgLoc");
    EXPECT_TRUE(box.RowChecked(3));
    EXPECT_EQ(slots[9].Code, 13);
    EXPECT_EQ(slots[12].Code, 3);
    EXPECT_EQ(box.RowLabel(3), "T:100a,P:000c");

    // Unchecking keeps the probabilities.
    box.SetChecked(3, false);
    // Unchecking only changes the codes, to 18 and 8; the tails entered stay in the slots.
    EXPECT_EQ(slots[9].Code, 18);
    EXPECT_EQ(slots[12].Code, 8);
    EXPECT_EQ(TemperatureTails(slots, 3), (TailPair{233, 433}));

    // A cancelled entry dialog leaves a newly checked outlook out of use.
    entries.excess = nullptr;
    // No handler means a cancelled dialog, so row 4 stays unchecked and its slots 13 and 16 keep
    // their codes.
    box.SetChecked(4, true);
    EXPECT_FALSE(box.RowChecked(4));
    EXPECT_EQ(slots[13].Code, 18);
    EXPECT_EQ(slots[16].Code, 8);

    box.Cancel();
    // Cancel restores the slots as they were when Open ran, undoing the earlier accepted entry.
    EXPECT_EQ(slots, Monthly());
}

TEST(TercilePickBox, ReferenceQuestions) {
    ScriptedMessageBox messages;
    ScriptedEntries entries;
    // Saved with other years and quantiles, outlook 1 in use.
    KindSlots saved = Monthly(300, 700, 1951, 1980);
    SetTercileOutlookInUse(saved, 1, true);
    SetTails(saved, 1, {250, 450}, {300, 300});

    // Declining both leaves everything as loaded.
    KindSlots slots = saved;
    // Open asks two questions in order, reference years then quantiles, consuming one scripted
    // answer each.
    messages.answers = {Result::No, Result::No};
    auto box = TTercilePickBoxModel::Monthly(slots, EntryMode::FourProbabilities, 333, 667,
                                             {1961, 1990}, kJan1999, messages, entries);
    box.Open();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, kRefYearsTitle);
    EXPECT_EQ(messages.shown[0].dialogKey, kRefSettingsDialogKey);
    EXPECT_EQ(messages.shown[0].text,
              ReferenceYearsQuestion("YRLA 1- && 3-mo Jan 1999 outlook", 1951, 1980, 1961, 1990));
    EXPECT_EQ(messages.shown[1].caption, kRefQuantilesTitle);
    EXPECT_EQ(slots, saved);
    // In four-probabilities mode the row label lists the four tail values separated by commas.
    EXPECT_EQ(box.RowLabel(1), "250,450,300,300");

    // Yes to the years only: the years change, the probabilities stay.
    slots = saved;
    messages.answers = {Result::Yes, Result::No};
    // The box keeps working on this same slots object, now reset to the saved copy before Open.
    box.Open();
    // Accepting the years rewrites the reference offsets of the slots, from slot 1 through slot
    // 56.
    EXPECT_EQ(OffsetToYear(slots[56].RefBeginOffset), 1961);
    EXPECT_EQ(OffsetToYear(slots[1].RefEndOffset), 1990);
    EXPECT_EQ(TemperatureTails(slots, 1), (TailPair{250, 450}));
    EXPECT_EQ(ClimLowerOf(slots), 300);

    // Yes to the quantiles: every outlook back to climatology, out of use.
    slots = saved;
    messages.answers = {Result::No, Result::Yes};
    box.Open();
    // Accepting the quantiles resets everything to climatology with the new years as well, though
    // the years question was declined.
    EXPECT_EQ(slots, Monthly(333, 667, 1961, 1990));
    EXPECT_FALSE(box.RowChecked(1));
    // Cancel undoes an accepted question too.
    box.Cancel();
    // Cancel restores the state from the last Open, so even an accepted question is undone.
    EXPECT_EQ(slots, saved);
}

TEST(TercilePickBox, DayOutlooks) {
    ScriptedMessageBox messages;
    ScriptedEntries entries;
    KindSlots six = BuildDayPeriodDefaults(29, 12, 1999, 610, 1961, 1990, 333, 667);
    auto box610 = TTercilePickBoxModel::Day(six, EntryMode::ExcessLikelihood, 610, 333, 667,
                                            {1961, 1990}, messages, entries);
    box610.Open();
    // A 6-10 day box switches to four probabilities even though excess likelihood was requested.
    EXPECT_EQ(box610.Mode(), EntryMode::FourProbabilities);
    EXPECT_EQ(box610.Caption(), "Define YRLA 6-10 Day Probabilities");
    // A 6-10 day period spans five days, 29 Dec 1999 through 2 Jan 2000.
    EXPECT_EQ(box610.PeriodLabel(), "For Period 29 Dec 1999 through 2 Jan 2000:");
    EXPECT_EQ(box610.RowCount(), 1);
    EXPECT_EQ(box610.RowCaption(1), "YRLA 6-10d Outlook");
    entries.four = [](TFourProbabilitiesModel& m) {
        m.EditChanged(TFourProbabilitiesModel::TLower, "0.2");
        return m.Ok();
    };
    box610.SetChecked(1, true);
    EXPECT_EQ(entries.keys.back(), "YRLA6to10DayPickBoxDlg4Loc");
    // The day range text ends with "Outlook: " and a trailing space.
    EXPECT_EQ(entries.texts.back(), "29 Dec 1999 6-10 Day Outlook: ");
    EXPECT_EQ(box610.RowLabel(1), "200,333,333,333");
    // The single day row uses slots 1 and 4, which take codes 13 and 3 on acceptance.
    EXPECT_EQ(six[1].Code, 13);
    EXPECT_EQ(six[4].Code, 3);

    KindSlots eight = BuildDayPeriodDefaults(1, 3, 2000, 814, 1961, 1990, 333, 667);
    auto box814 = TTercilePickBoxModel::Day(eight, EntryMode::ExcessLikelihood, 814, 333, 667,
                                            {1961, 1990}, messages, entries);
    // An 8-14 day period spans seven days, 1 Mar through 7 Mar 2000.
    EXPECT_EQ(box814.PeriodLabel(), "For Period 1 Mar 2000 through 7 Mar 2000:");
    EXPECT_EQ(box814.DialogKey(), "YRLA8to14DayPickBoxDlgLoc");
    box814.SetChecked(1, true);
    EXPECT_EQ(entries.keys.back(), "YRLA8to14DayPickBoxDlg2Loc");
    // The four-probabilities handler set above does not accept this entry, so the row stays
    // unchecked.
    EXPECT_FALSE(box814.RowChecked(1));

    // A period other than 610 or 814, here 714, throws EBadCallIntErr.
    EXPECT_THROW(TTercilePickBoxModel::Day(eight, EntryMode::FourProbabilities, 714, 333, 667,
                                           {1961, 1990}, messages, entries),
                 EBadCallIntErr);
}

} // namespace
} // namespace tessaret
