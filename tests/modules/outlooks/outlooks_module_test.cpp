// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/area_info_file.h"
#include "foundation/files.h"
#include "foundation/profile.h"
#include "modules/outlooks/outlooks_dialogs.h"
#include "modules/outlooks/outlooks_module.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_files.h"
#include "outlooks_scripts.h"
#include "support/sample_statements.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::ScriptedChoices;
using testing::ScriptedMessageBox;
using testing::ScriptedOutlookDialogs;
using testing::TempDir;

// The fixed "today" for every module. The tests expect the default dates derived from it: monthly
// 1 May 2026, EC 1-month 16 May 2026 and EC 3-month 1 Mar 2026.
constexpr OutlookDate kToday{20, 5, 2026};

// Each test gets an empty program folder for OUTLOOKS.INI and an empty study folder. It also gets
// scripted message boxes, choices and entry dialogs that record their calls and return scripted
// answers.
struct ModuleFixture : ::testing::Test {
    TempDir program;
    TempDir study;
    ScriptedMessageBox messages;
    ScriptedChoices choices;
    ScriptedOutlookDialogs entries;

    TOutlooksModule Make() {
        return TOutlooksModule(program.path(), study.path(), kToday, messages, choices, entries);
    }
    // Writes an empty CLIMATE file for the area and names it as the current area, which Open then
    // loads.
    void WithArea(const char* area) {
        study.Write(std::string("CLIMATE.") + area, "");
        WriteCurrentArea(study.path(), area);
    }
    std::string Ini(const std::string& section, const std::string& key) {
        TProfile p;
        p.FileName = TProfile::PathIn(program.path().string(), "OUTLOOKS.INI");
        p.Section = section;
        p.Entry = key;
        p.DefaultText = "<none>";
        return p.Text();
    }
};

// Four probabilities is the default entry mode.
OutlooksAction Enter(OutlookKind kind, EntryMode mode = EntryMode::FourProbabilities) {
    return {OutlooksCommand::EnterOutlooks, kind, mode};
}

// Puts the 1-month outlook (slots 1..4) in use with other probabilities.
bool FirstMonthInUse(KindSlots& slots) {
    SetTercileOutlookInUse(slots, 1, true);
    SetTails(slots, 1, {233, 433}, {333, 333});
    return true;
}

// Without a current area every command except area selection and the settings is disabled, and the
// pane counts 0 of 100 positions.
TEST_F(ModuleFixture, WithoutAreaOnlyAreaSelectionAndSettingsWork) {
    TOutlooksModule m = Make();
    m.Open();
    EXPECT_EQ(m.StatusKind(), 'x');
    EXPECT_EQ(m.StatusText(), kStatusNoArea);
    for (const OutlooksAction& a :
         {OutlooksAction{OutlooksCommand::SaveInformation},
          OutlooksAction{OutlooksCommand::Prioritize}, Enter(OutlookKind::Yrla1To3Month),
          OutlooksAction{OutlooksCommand::UserStatements}}) {
        EXPECT_FALSE(m.Item(a).enabled) << static_cast<int>(a.command);
    }
    for (const OutlooksMenuItem& i : m.PopupMenu()) {
        EXPECT_FALSE(i.enabled) << i.caption;
    }
    EXPECT_TRUE(m.Item({OutlooksCommand::SelectArea}).enabled);
    EXPECT_EQ(m.PaneRows().back().Value, "0 of 100");
    EXPECT_TRUE(m.CanClose());
    EXPECT_TRUE(messages.shown.empty());
    // A double-click anywhere asks for an area first.
    EXPECT_FALSE(m.DoubleClickPane(7));
    ASSERT_EQ(choices.calls.size(), 1u);
    EXPECT_EQ(choices.calls[0], "Pick An Application");
    // Dates can be fixed before an area is chosen.
    choices.date = [](int& day, int& month, int& year) {
        day = 10;
        month = 5;
        year = 2026;
        return true;
    };
    m.Execute({OutlooksCommand::EnterDate, OutlookKind::Yrla8To14Day});
    // An entered date stops the kind following today and is stored at once, with the day under the
    // 8-14-day key, even with no area loaded. No priority dialog runs.
    EXPECT_EQ(m.Dates().Day8To14, (OutlookDate{10, 5, 2026}));
    EXPECT_FALSE(m.FollowsToday(OutlookKind::Yrla8To14Day));
    EXPECT_EQ(Ini("main", "PrefClimateOutlookYRLA814DaD"), "10");
    EXPECT_EQ(entries.priorityCalls, 0);
}

// Opening DUB with no information file gives display mode 2 with four 100-pixel columns, default
// references and dates derived from kToday.
TEST_F(ModuleFixture, OpeningReadsDefaultsAndTodayDates) {
    WithArea("DUB");
    TOutlooksModule m = Make();
    m.Open();
    EXPECT_EQ(m.Area(), "DUB");
    EXPECT_EQ(m.Caption(), "Climatic Outlooks Settings Module - [" + study.path().string() + "]");
    EXPECT_EQ(m.DisplayMode(), 2);
    EXPECT_EQ(m.ColumnCount(), 4);
    EXPECT_EQ(m.ColumnWidth(), 100);
    EXPECT_EQ(m.References(), ReferenceSettings{});
    EXPECT_EQ(m.Dates().Monthly, (OutlookDate{1, 5, 2026}));
    EXPECT_EQ(m.Dates().Ec1Month, (OutlookDate{16, 5, 2026}));
    EXPECT_EQ(m.Dates().Ec3Month, (OutlookDate{1, 3, 2026}));
    // No information file: there is something to save from the start.
    EXPECT_TRUE(m.Unsaved());
    EXPECT_EQ(m.StatusKind(), 'o');
    EXPECT_EQ(m.StatusText(), kStatusAreaLoaded);
    EXPECT_TRUE(m.Item(Enter(OutlookKind::Ec3Month)).enabled);
    // A date-today item is checked while its kind follows today, and its caption carries the date.
    EXPECT_TRUE(m.Item({OutlooksCommand::DateToday, OutlookKind::Ec1Month}).checked);
    EXPECT_EQ(m.Item({OutlooksCommand::DateToday, OutlookKind::Ec1Month}).caption,
              DateTodayCaption(OutlookKind::Ec1Month, {16, 5, 2026}));
    EXPECT_EQ(m.PositionsInUse(), 0);
    EXPECT_EQ(m.PaneRows().size(), 8u);
    EXPECT_TRUE(m.PaneTexts().empty());
    // The fourth argument picks the reference setting. Setting 3 is the upper quantile
    // probability, shown with three decimals.
    EXPECT_EQ(m.Item({OutlooksCommand::ReferenceSetting, {}, {}, 3}).caption,
              "&Upper Ref. Quant. Prob....\t(0.667)");
    EXPECT_EQ(m.Item({OutlooksCommand::InformationDisplay}).caption,
              "&Information Display = 2; Set = 3");
}

// An accepted entry writes the set file at once and runs the priority dialog once, with only the
// changed positions 1..4 flagged. They get priorities 1..4, while unused position 5 stays at 105,
// above the 100 that marks a listed position.
TEST_F(ModuleFixture, AcceptedEntryIsWrittenPlacedAndSaved) {
    WithArea("DUB");
    {
        TOutlooksModule m = Make();
        m.Open();
        entries.monthly = FirstMonthInUse;
        m.Execute(Enter(OutlookKind::Yrla1To3Month, EntryMode::ExcessLikelihood));

        EXPECT_TRUE(StudyFileExists(study.path(), "OTLKSETS.DUB"));
        ASSERT_EQ(entries.priorityCalls, 1);
        for (int p = 1; p <= 6; ++p) {
            EXPECT_EQ(entries.lastChanged[static_cast<std::size_t>(p)], p <= 4) << p;
        }
        EXPECT_EQ(m.PositionsInUse(), 4);
        for (int p = 1; p <= 4; ++p) {
            EXPECT_EQ(m.Priorities()[static_cast<std::size_t>(p)], p);
        }
        EXPECT_EQ(m.Priorities()[5], 105);
        EXPECT_TRUE(StudyFileExists(study.path(), "PRIORITY.DUB"));
        EXPECT_EQ(m.StatusText(), kStatusCanSave);
        EXPECT_EQ(m.PaneTexts().size(), 4u);
        ASSERT_TRUE(m.Item({OutlooksCommand::SaveInformation}).enabled);

        // The same answer again changes nothing: no record, no priority dialog.
        m.Execute(Enter(OutlookKind::Yrla1To3Month));
        EXPECT_EQ(entries.priorityCalls, 1);

        // Saving clears the unsaved state, which disables the save item.
        m.Execute({OutlooksCommand::SaveInformation});
        EXPECT_FALSE(m.Unsaved());
        EXPECT_FALSE(m.Item({OutlooksCommand::SaveInformation}).enabled);
        EXPECT_EQ(m.StatusText(), kStatusSaved);
        // The priority dialog accepted as it was leaves nothing to save.
        m.Execute({OutlooksCommand::Prioritize});
        EXPECT_EQ(entries.priorityCalls, 2);
        EXPECT_FALSE(m.Unsaved());
        EXPECT_FALSE(m.Item({OutlooksCommand::SaveInformation}).enabled);
        EXPECT_TRUE(m.CanClose());
        EXPECT_TRUE(messages.shown.empty());
    }
    // Reopening loads the saved information: nothing unsaved, the dates were
    // today's, the outlook is back in use.
    TOutlooksModule again = Make();
    again.Open();
    EXPECT_FALSE(again.Unsaved());
    EXPECT_EQ(again.PositionsInUse(), 4);
    EXPECT_EQ(TemperatureTails(again.Slots(OutlookKind::Yrla1To3Month), 1), (TailPair{233, 433}));
    for (OutlookKind kind : {OutlookKind::Yrla1To3Month, OutlookKind::Yrla8To14Day,
                             OutlookKind::Ec1Month, OutlookKind::Ec3Month}) {
        EXPECT_TRUE(again.FollowsToday(kind));
    }
}

TEST_F(ModuleFixture, CancelledEntryAndUnchangedDateDoNothing) {
    WithArea("DUB");
    TOutlooksModule m = Make();
    m.Open();
    // The script changes the slots but returns false, as Cancel does, so nothing is written and
    // nothing comes into use.
    entries.monthly = [](KindSlots& s) {
        FirstMonthInUse(s);
        return false;
    };
    m.Execute(Enter(OutlookKind::Yrla1To3Month));
    EXPECT_FALSE(StudyFileExists(study.path(), "OTLKSETS.DUB"));
    EXPECT_EQ(m.PositionsInUse(), 0);
    // Entering the date already shown reloads nothing and keeps the check marks.
    choices.monthYear = [](int& month, int& year) { return month == 5 && year == 2026; };
    m.Execute({OutlooksCommand::EnterDate, OutlookKind::Yrla1To3Month});
    EXPECT_TRUE(m.FollowsToday(OutlookKind::Yrla1To3Month));
    EXPECT_EQ(entries.priorityCalls, 0);
    EXPECT_EQ(Ini("main", "DateDefault5"), "<none>");
}

// Entering February stops the monthly kind following today. DateDefault5 becomes False,
// DateDefault6 becomes True and the month is stored as 2. The EnterDate item is checked in place
// of the date-today item.
TEST_F(ModuleFixture, EnteredDateSwitchesCheckMarksAndReloads) {
    WithArea("DUB");
    TOutlooksModule m = Make();
    m.Open();
    entries.monthly = FirstMonthInUse;
    m.Execute(Enter(OutlookKind::Yrla1To3Month));
    ASSERT_EQ(m.PositionsInUse(), 4);

    choices.monthYear = [](int& month, int& year) {
        month = 2;
        year = 2026;
        return true;
    };
    m.Execute({OutlooksCommand::EnterDate, OutlookKind::Yrla1To3Month});
    EXPECT_EQ(m.Dates().Monthly, (OutlookDate{1, 2, 2026}));
    EXPECT_FALSE(m.FollowsToday(OutlookKind::Yrla1To3Month));
    EXPECT_TRUE(m.Item({OutlooksCommand::EnterDate, OutlookKind::Yrla1To3Month}).checked);
    EXPECT_EQ(Ini("main", "DateDefault5"), "False");
    EXPECT_EQ(Ini("main", "DateDefault6"), "True");
    EXPECT_EQ(Ini("main", "PrefClimateOutlookYRLA1n3moM"), "2");
    // February has no outlook: nothing in use, nothing to save.
    EXPECT_EQ(m.PositionsInUse(), 0);
    EXPECT_EQ(m.StatusText(), kStatusNeedsInformation);
    EXPECT_FALSE(m.Item({OutlooksCommand::SaveInformation}).enabled);

    // Back to today's outlook, which the file holds.
    m.Execute({OutlooksCommand::DateToday, OutlookKind::Yrla1To3Month});
    EXPECT_EQ(m.Dates().Monthly, (OutlookDate{1, 5, 2026}));
    EXPECT_EQ(m.PositionsInUse(), 4);
    // Returning to today sets DateDefault5 back to True.
    EXPECT_EQ(Ini("main", "DateDefault5"), "True");
}

// With no EC 1-month record file, a notice names the kind and the area, and no picker opens.
TEST_F(ModuleFixture, ExistingOutlooksNoticeWhenFileAbsent) {
    WithArea("DUB");
    TOutlooksModule m = Make();
    m.Open();
    m.Execute({OutlooksCommand::SelectExisting, OutlookKind::Ec1Month});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, kNoExistingOutlooksTitle);
    EXPECT_EQ(messages.shown[0].text, NoExistingOutlooksText(OutlookKind::Ec1Month, "DUB"));
    EXPECT_TRUE(choices.calls.empty());
}

// Two EC 1-month records are written, for 1 Apr and 16 May. The picker lists both in date order
// and preselects the one matching the shown date, 16 May, as item 2. The script chooses the other,
// so the shown date moves to 1 Apr as an entered date.
TEST_F(ModuleFixture, ExistingOutlookIsPickedFromItsOwnDialog) {
    WithArea("DUB");
    const KindSlots slots =
        BuildKindDefaults(OutlookKind::Ec1Month, OutlookDates{}, ReferenceSettings{});
    WriteOutlookRecord(study.path(), "DUB", OutlookKind::Ec1Month, 1, {1, 4, 2026}, slots);
    WriteOutlookRecord(study.path(), "DUB", OutlookKind::Ec1Month, 2, {16, 5, 2026}, slots);
    TOutlooksModule m = Make();
    m.Open();
    std::vector<std::string> offered;
    int preselected = -1;
    entries.pick = [&](TPickAnOutlookModel& pick) {
        for (int n = 1; n <= pick.Count(); ++n) {
            offered.push_back(pick.Item(n));
        }
        preselected = pick.Choice();
        pick.Choose(pick.Choice() == 1 ? 2 : 1);
        return true;
    };
    m.Execute({OutlooksCommand::SelectExisting, OutlookKind::Ec1Month});
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(preselected, 2); // the date shown, in date order after 1 April
    EXPECT_EQ(m.Dates().Ec1Month, (OutlookDate{1, 4, 2026}));
    EXPECT_TRUE(m.Item({OutlooksCommand::EnterDate, OutlookKind::Ec1Month}).checked);
    EXPECT_TRUE(choices.calls.empty()); // not the application picker
}

// The probability script receives the allowed bounds. For the monthly upper quantile they run from
// 334, one above the lower quantile, to 999, so a returned 333 is refused and nothing is stored.
TEST_F(ModuleFixture, ReferenceProbabilityStaysBetweenItsNeighbours) {
    TOutlooksModule m = Make();
    m.Open();
    // Kind 1 upper: 0.334 .. 0.999; the lower value itself is refused.
    std::int32_t seenMin = 0, seenMax = 0;
    choices.probability = [&](std::int32_t& v, std::int32_t lo, std::int32_t hi) {
        seenMin = lo;
        seenMax = hi;
        v = 333;
        return true;
    };
    m.Execute({OutlooksCommand::ReferenceSetting, {}, {}, 3});
    EXPECT_EQ(seenMin, 334);
    EXPECT_EQ(seenMax, 999);
    EXPECT_EQ(m.References().MonthlyUpper, 667);
    EXPECT_EQ(Ini("main", "UpperQuantProb"), "<none>");

    // This script records no bounds. 700 lies within range, so it is stored and shown.
    choices.probability = [](std::int32_t& v, std::int32_t, std::int32_t) {
        v = 700;
        return true;
    };
    m.Execute({OutlooksCommand::ReferenceSetting, {}, {}, 3});
    EXPECT_EQ(m.References().MonthlyUpper, 700);
    EXPECT_EQ(Ini("main", "UpperQuantProb"), "700");
    EXPECT_EQ(m.Item({OutlooksCommand::ReferenceSetting, {}, {}, 3}).caption,
              "&Upper Ref. Quant. Prob....\t(0.700)");

    // Kind 2 "normal" temperature quantile lies between T2 and T4.
    m.Execute({OutlooksCommand::ReferenceSetting, {}, {}, 8});
    EXPECT_EQ(seenMin, 334);
    choices.probability = [&](std::int32_t&, std::int32_t lo, std::int32_t hi) {
        seenMin = lo;
        seenMax = hi;
        return false;
    };
    // Setting 8 lies between the quantiles 300 and 900, giving the bounds 301..899; the script
    // cancels.
    m.Execute({OutlooksCommand::ReferenceSetting, {}, {}, 8});
    EXPECT_EQ(seenMin, 301);
    EXPECT_EQ(seenMax, 899);

    // Years: a beginning year outside 1961..1981 is refused.
    choices.integer16 = [](std::int16_t& y) {
        y = 1985;
        return true;
    };
    // Setting 0 is the monthly beginning year, which stays at 1961.
    m.Execute({OutlooksCommand::ReferenceSetting, {}, {}, 0});
    EXPECT_EQ(m.References().Monthly.Begin, 1961);
}

// The empty CLIMATE.KIL provides a second area to pick. The answers are used in order: No to "Exit
// without saving?" keeps DUB, and No to "Quit Without Weights?" refuses closing. Yes then lets the
// second switch go to KIL.
TEST_F(ModuleFixture, UnsavedInformationIsGuardedOnSwitchAndClose) {
    WithArea("DUB");
    study.Write("CLIMATE.KIL", "");
    TOutlooksModule m = Make();
    m.Open();
    ASSERT_TRUE(m.Unsaved());
    // The picker script returns KIL's 1-based index among the offered names.
    choices.pickOne = [](std::vector<std::string>& names) {
        return static_cast<int>(std::find(names.begin(), names.end(), "KIL") - names.begin()) + 1;
    };
    messages.answers = {Result::No, Result::No, Result::Yes};
    m.Execute({OutlooksCommand::SelectArea});
    EXPECT_EQ(m.Area(), "DUB");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Exit without saving?");
    EXPECT_EQ(ReadCurrentArea(study.path()).value_or(""), "DUB");

    EXPECT_FALSE(m.CanClose());
    EXPECT_EQ(messages.shown.back().caption, "Quit Without Weights?");
    m.Execute({OutlooksCommand::SelectArea});
    EXPECT_EQ(m.Area(), "KIL");
    EXPECT_EQ(ReadCurrentArea(study.path()).value_or(""), "KIL");
}

// Discarding the entries, on a switch of area or on closing, puts the set
// files back as they were when the area was loaded or last saved: the pane,
// the set files and CLIMOTLK agree again.
TEST_F(ModuleFixture, DiscardedEntriesLeaveTheSetFilesAsSaved) {
    WithArea("DUB");
    study.Write("CLIMATE.KIL", "");
    // Leaves DUB by closing the window or by choosing KIL.
    const auto leave = [&](TOutlooksModule& m, bool onClose) {
        if (onClose) {
            EXPECT_TRUE(m.CanClose());
            return;
        }
        choices.pickOne = [](std::vector<std::string>& names) {
            return static_cast<int>(std::find(names.begin(), names.end(), "KIL") - names.begin()) +
                   1;
        };
        m.Execute({OutlooksCommand::SelectArea});
        EXPECT_EQ(m.Area(), "KIL");
    };
    {
        // Saves one accepted monthly outlook so that later files can be compared with the saved
        // ones.
        TOutlooksModule m = Make();
        m.Open();
        entries.monthly = FirstMonthInUse;
        m.Execute(Enter(OutlookKind::Yrla1To3Month));
        m.Execute({OutlooksCommand::SaveInformation});
        ASSERT_FALSE(m.Unsaved());
    }
    // Snapshots of the set, priority and information files as saved.
    const std::string savedSets = study.Read("OTLKSETS.DUB");
    const std::string savedPriorities = study.Read("PRIORITY.DUB");
    const std::string savedInfo = study.Read("CLIMOTLK.DUB");
    // Runs once leaving by an area switch and once by closing.
    for (const bool onClose : {false, true}) {
        SCOPED_TRACE(onClose ? "close" : "switch");
        WriteCurrentArea(study.path(), "DUB");
        TOutlooksModule m = Make();
        m.Open();
        ASSERT_EQ(m.Area(), "DUB");
        ASSERT_FALSE(m.Unsaved());
        // Another 1-month outlook and a first user statement.
        entries.monthly = [](KindSlots& slots) {
            SetTails(slots, 1, {133, 533}, {333, 333});
            return true;
        };
        m.Execute(Enter(OutlookKind::Yrla1To3Month));
        // Statements are numbered from 1. The first gets a Jan-Mar statement, which creates the
        // OTLKUSER file.
        entries.user = [](KindSlots& statements) {
            statements[1] = testing::JanMarStatement(12, 0, 333, 300);
            return true;
        };
        m.Execute({OutlooksCommand::UserStatements});
        ASSERT_TRUE(m.Unsaved());
        ASSERT_NE(study.Read("OTLKSETS.DUB"), savedSets);
        ASSERT_TRUE(StudyFileExists(study.path(), "OTLKUSER.DUB"));

        // Yes answers the discard question. Every saved file must then be restored and the user
        // statement file removed.
        messages.answers = {Result::Yes};
        leave(m, onClose);
        EXPECT_EQ(study.Read("OTLKSETS.DUB"), savedSets);
        EXPECT_EQ(study.Read("PRIORITY.DUB"), savedPriorities);
        EXPECT_EQ(study.Read("CLIMOTLK.DUB"), savedInfo);
        EXPECT_FALSE(StudyFileExists(study.path(), "OTLKUSER.DUB"));
        EXPECT_EQ(messages.shown.back().caption,
                  onClose ? "Quit Without Weights?" : "Exit without saving?");
    }
    // An entry that takes the only outlook out of use leaves nothing to save
    // and nothing is asked, yet leaving the area still puts its files back.
    for (const bool onClose : {false, true}) {
        SCOPED_TRACE(onClose ? "close, nothing in use" : "switch, nothing in use");
        WriteCurrentArea(study.path(), "DUB");
        TOutlooksModule m = Make();
        m.Open();
        entries.monthly = [](KindSlots& slots) {
            SetTercileOutlookInUse(slots, 1, false);
            return true;
        };
        m.Execute(Enter(OutlookKind::Yrla1To3Month));
        ASSERT_FALSE(m.Unsaved());
        ASSERT_NE(study.Read("OTLKSETS.DUB"), savedSets);
        // Comparing the number of shown messages proves that leaving asks nothing.
        const std::size_t asked = messages.shown.size();
        leave(m, onClose);
        EXPECT_EQ(messages.shown.size(), asked);
        EXPECT_EQ(study.Read("OTLKSETS.DUB"), savedSets);
        EXPECT_EQ(study.Read("CLIMOTLK.DUB"), savedInfo);
    }
    // Reopened, the area shows what its information file lists.
    WriteCurrentArea(study.path(), "DUB");
    TOutlooksModule again = Make();
    again.Open();
    EXPECT_FALSE(again.Unsaved());
    EXPECT_EQ(TemperatureTails(again.Slots(OutlookKind::Yrla1To3Month), 1), (TailPair{233, 433}));
}

// The information display cycles 2, 3, 0. Mode 3 uses three 140-pixel columns, and mode 0 shows no
// rows. Each mode keeps its own stored column count.
TEST_F(ModuleFixture, DisplayModesAndColumnsCycleAndPersist) {
    TOutlooksModule m = Make();
    m.Open();
    m.Execute({OutlooksCommand::InformationDisplay});
    EXPECT_EQ(m.DisplayMode(), 3);
    EXPECT_EQ(m.ColumnWidth(), 140);
    EXPECT_EQ(m.ColumnCount(), 3);
    m.Execute({OutlooksCommand::InformationDisplay});
    EXPECT_EQ(m.DisplayMode(), 0);
    EXPECT_TRUE(m.PaneRows().empty());
    EXPECT_EQ(Ini("main", "DisplayMode"), "0");
    for (int i = 0; i < 5; ++i) {
        m.Execute({OutlooksCommand::DisplayColumns, {}, {}, 3});
    }
    // Five steps from 3 run 4, 5, 6, 7 and then wrap to 3.
    EXPECT_EQ(Ini("main", "DisplayModeColumns3"), "3"); // 3 -> 4 .. 7 -> 3
    // The size is stored under the display mode's number, W0 for mode 0.
    m.WindowResized(500, 100);
    EXPECT_EQ(Ini("locations", "MainWindowLocW0"), "500");
    // StoredPlace reports X as -10000 here. A move to X = -10000 leaves the X key unwritten, while
    // Y is stored.
    EXPECT_EQ(m.StoredPlace().X, -10000);
    m.WindowMoved(-10000, 40);
    EXPECT_EQ(Ini("locations", "MainWindowLocX"), "<none>");
    EXPECT_EQ(Ini("locations", "MainWindowLocY"), "40");
}

// The scripted EC dialog flips the equation flag and cancels. The flag is stored under the EC key
// only, and the old 6-10-day key stays unwritten.
TEST_F(ModuleFixture, EventDialogEquationFlagIsWrittenOnlyWhenChanged) {
    WithArea("DUB");
    TOutlooksModule m = Make();
    m.Open();
    m.Execute(Enter(OutlookKind::Ec1Month)); // the script flips the flag and cancels
    EXPECT_EQ(Ini("main", "EC1n3PckDlgEqnDsply"), "False");
    EXPECT_EQ(Ini("main", "YRLA610PckDlgEqnDsply"), "<none>");
}

TEST_F(ModuleFixture, ChangedAgencyChoiceRemovesFilesOfFormerPositions) {
    WithArea("DUB");
    study.Write("PRIORITY.KIL", "1\r\n");
    study.Write("DFLTPRRT", "1\r\n");
    TOutlooksModule m = Make();
    m.Open();
    // The script returns true without changing the choice. An equal choice counts as no change, so
    // nothing is removed.
    entries.agency = [](AgencyChoice&) { return true; }; // "changed", but equal: nothing happens
    m.Execute({OutlooksCommand::ChangeAgencyOutlooks});
    EXPECT_TRUE(StudyFileExists(study.path(), "PRIORITY.KIL"));

    // Giving up the last kind-8 position renumbers every later position as user slot p -
    // KindEnd[8], so the first freed position becomes user slot 1.
    entries.agency = [](AgencyChoice& c) {
        // Drop the last kind-8 position: one more user position.
        c.KindEnd[8] = static_cast<std::uint8_t>(c.KindEnd[8] - 1);
        for (int p = c.KindEnd[8] + 1; p <= kPositionCount; ++p) {
            c.PositionSlot[static_cast<std::size_t>(p)] =
                static_cast<std::uint8_t>(p - c.KindEnd[8]);
        }
        return true;
    };
    m.Execute({OutlooksCommand::ChangeAgencyOutlooks});
    // The new choice is stored in AgncStrd., PRIORITY.KIL and DFLTPRRT are removed, and the
    // default priorities fall back to the built-in ones.
    EXPECT_EQ(m.Choice().UserPositionCount(), kDefaultUserPositions + 1);
    EXPECT_TRUE(StudyFileExists(study.path(), "AgncStrd."));
    EXPECT_FALSE(StudyFileExists(study.path(), "PRIORITY.KIL"));
    EXPECT_FALSE(StudyFileExists(study.path(), "DFLTPRRT"));
    EXPECT_EQ(m.DefaultPriorities(), BuiltInPriorities());
}

} // namespace
} // namespace tessaret

// ---- The module with its dialogs built from their models ----------------------

namespace tessaret {
namespace {

// Views for the dialog models. Each Run hands the model to its script when one is set and
// otherwise returns false, as Cancel would. The four-probability view accepts whatever the model's
// Ok reports, and the add-outlook view always cancels.
struct ScriptedViews : IOutlookViews {
    std::function<bool(TTercilePickBoxModel&)> pickBox;
    std::function<bool(TExcessEntryModel&)> excess;
    std::function<bool(TEventDialogModel&)> event;
    std::function<void(TAgencyChoiceModel&)> agency;
    bool RunPickBox(TTercilePickBoxModel& m) override { return pickBox && pickBox(m); }
    bool RunExcess(TExcessEntryModel& m, const std::string&) override {
        return excess && excess(m);
    }
    bool RunFourProbabilities(TFourProbabilitiesModel& m, const std::string&) override {
        return m.Ok();
    }
    bool RunEventDialog(TEventDialogModel& m) override { return event && event(m); }
    void RunAgencyChoice(TAgencyChoiceModel& m, int&, int&) override {
        if (agency) {
            agency(m);
        }
    }
    bool Run(TAddOutlookModel&) override { return false; }
};

// Puts TOutlooksDialogs between the module and the scripted views, so the entry dialogs build real
// models, while entries still serves the dialogs passed on to it. views is declared before
// dialogs, so it is constructed before dialogs binds to it; messages and entries come from the
// base fixture.
struct ModelDialogsFixture : ModuleFixture {
    ScriptedViews views;
    TOutlooksDialogs dialogs{messages, views, entries};
    TOutlooksModule MakeWithModels() {
        return TOutlooksModule(program.path(), study.path(), kToday, messages, choices, dialogs);
    }
};

TEST_F(ModelDialogsFixture, PickBoxEntryReachesTheConstraintSet) {
    WithArea("DUB");
    TOutlooksModule m = MakeWithModels();
    m.Open();
    // Sets precipitation category B with 0.05 and accepts only when the model's Ok agrees.
    views.excess = [](TExcessEntryModel& e) {
        e.SelectCategory(TercileVariable::Precipitation, ExcessCategory::B);
        e.EditChanged(TercileVariable::Precipitation, "0.05");
        return e.Ok();
    };
    // Checking row 2 runs the excess entry for outlook 2 before its row label is read back as
    // T:000c,P:050b.
    views.pickBox = [](TTercilePickBoxModel& box) {
        EXPECT_EQ(box.PeriodLabel(), "For May 2026 Outlook:");
        box.SetChecked(2, true);
        EXPECT_EQ(box.RowLabel(2), "T:000c,P:050b");
        return true;
    };
    m.Execute(Enter(OutlookKind::Yrla1To3Month, EntryMode::ExcessLikelihood));
    const KindSlots& slots = m.Slots(OutlookKind::Yrla1To3Month);
    // Category B raises the lower precipitation tail by 50 and lowers the upper one, giving {333 +
    // 50, 333 - 50}. Four positions come into use, and the priority dialog, still scripted through
    // entries, runs once.
    EXPECT_EQ(PrecipitationTails(slots, 2), (TailPair{383, 283}));
    EXPECT_EQ(m.PositionsInUse(), 4);
    EXPECT_EQ(entries.priorityCalls, 1);

    // A pick box left with Cancel changes nothing, whatever was clicked.
    views.pickBox = [](TTercilePickBoxModel& box) {
        box.SetChecked(2, false);
        return false;
    };
    m.Execute(Enter(OutlookKind::Yrla1To3Month, EntryMode::ExcessLikelihood));
    EXPECT_EQ(m.PositionsInUse(), 4);
    EXPECT_EQ(entries.priorityCalls, 1);
}

TEST_F(ModelDialogsFixture, EventDialogAndAgencyChoice) {
    WithArea("DUB");
    TOutlooksModule m = MakeWithModels();
    m.Open();
    // With the master box on and temperature box 3 checked, the accepted EC 1-month dialog writes
    // OTLKEC1.DUB and puts three positions in use.
    views.event = [](TEventDialogModel& e) {
        EXPECT_EQ(e.Caption(), "Select EC 1-Month Most-Probable Event");
        e.ClickMaster(1, true);
        e.ClickTemperature(1, 3, true);
        return true;
    };
    m.Execute(Enter(OutlookKind::Ec1Month));
    EXPECT_TRUE(StudyFileExists(study.path(), "OTLKEC1.DUB"));
    EXPECT_EQ(m.PositionsInUse(), 3);

    // Deleting the first EC 1-month position in the agency choice.
    const int position = m.Choice().FirstPosition(OutlookKind::Ec1Month);
    views.agency = [position](TAgencyChoiceModel& a) {
        const TAgencyChoiceModel::Cell c = TAgencyChoiceModel::GridCell(position);
        a.MouseDown(TAgencyChoiceModel::Button::Right, c.TextLeft + 5, c.Top - 24 + 8);
    };
    m.Execute({OutlooksCommand::ChangeAgencyOutlooks});
    EXPECT_EQ(m.Choice().PositionCount(OutlookKind::Ec1Month), 2);
    EXPECT_TRUE(StudyFileExists(study.path(), "AgncStrd."));
    // The outlook itself is kept; only two of its statements have positions.
    EXPECT_EQ(m.Slots(OutlookKind::Ec1Month)[3].Code, 5);
}

} // namespace
} // namespace tessaret
