// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/climate_file.h"
#include "foundation/files.h"
#include "foundation/profile.h"
#include "modules/simulation/simulation_module.h"
#include "support/climate_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedDialogs;
using testing::ScriptedMessageBox;
using testing::TempDir;
using testing::WriteClimate;
using Cmd = SimulationCommand;

// The six settings items, in menu order, that depend on chosen areas. The first test pairs them by
// index with their base captions, and the invalid-study test checks that all six are enabled.
const Cmd kSettingItems[] = {Cmd::StartAtDataEnd,        Cmd::EnterForecastStart,
                             Cmd::MatchHistoricalStarts, Cmd::InputHistoricalStart,
                             Cmd::ChangeForecastLength,  Cmd::ReselectInputTimeSeries};

// Each test gets a fresh program directory, which holds SIMULATN.INI, and a fresh study directory.
// It also gets a scripted message box and scripted dialogs that record each call they receive.
class SimulationModule : public ::testing::Test {
protected:
    // Builds a new module with today fixed at 16 Dec 2002, so windows derived from today (such as
    // a latest forecast start of 31 Dec 2004) are repeatable. A second call replaces module_ and
    // destroys the earlier module, which is how tests reopen a study after saving it.
    TSimulationModule& Open() {
        module_ = std::make_unique<TSimulationModule>(
            program.path(), study.path(), TDate{TDate::Of(16, 12, 2002)}, messages, dialogs);
        module_->Open();
        return *module_;
    }
    // Reads one key from SIMULATN.INI in the program directory. "(none)" comes back for a key that
    // was never written, so a test can tell a missing key from a written one.
    std::string Ini(const std::string& key, const std::string& section = "main") {
        TProfile p;
        p.FileName = TProfile::PathIn(program.path().string(), "SIMULATN.INI");
        p.Section = section;
        p.Entry = key;
        p.DefaultText = "(none)";
        return p.Text();
    }
    // A study of two areas whose common period is 1 Jul 1950 .. 31 Dec 1999,
    // with the data end of the later area on 30 Jun 2000.
    void TwoAreas() {
        // AAA starts later, so it fixes the common start (1 Jul 1950) and the common end (31 Dec
        // 1999).
        WriteClimate(study.path(), "AAA", 1, 7, 1950, 31, 12, 1999);
        // BBB ends later, so its 30 Jun 2000 is the latest data end, and the default forecast
        // start becomes the next day, 1 Jul 2000.
        WriteClimate(study.path(), "BBB", 1, 1, 1940, 30, 6, 2000);
    }
    // Makes the area picker tick every name it is offered and accept.
    void PickAll() {
        dialogs.names = [](const std::vector<std::string>& names,
                           std::vector<std::uint8_t>& flags) {
            flags.assign(names.size(), 1);
            return true;
        };
    }

    // Receives SIMULATN.INI, where window places and defaults are kept.
    TempDir program;
    // Receives the CLIMATE.* files and SIMULATE.$$$.
    TempDir study;
    // Answers are used in order; each message shown is recorded with its caption, text, buttons,
    // symbol and dialog key.
    ScriptedMessageBox messages;
    ScriptedDialogs dialogs;
    // Kept alive for the whole test so the reference returned by Open stays valid until the next
    // Open.
    std::unique_ptr<TSimulationModule> module_;
};

// With no CLIMATE files the module still opens, and only the commands that need no climate data
// are available.
TEST_F(SimulationModule, WithoutClimateFilesOnlyToolsHelpAndSettingsWork) {
    auto& m = Open();
    EXPECT_EQ(m.Caption(), "Simulation Settings Module - [" + study.path().string() + "/]");
    EXPECT_FALSE(m.Item(Cmd::SelectAreas).enabled);
    EXPECT_FALSE(m.Item(Cmd::SaveInformation).enabled);
    const char* base[] = {"&Start Forecast at Data End",          "&Enter Forecast Start Date...",
                          "&Match Historical Starts w/ Forecast", "&Input Historical Data Start...",
                          "&Change Forecast Length...",           "&Reselect Input Time Series..."};
    // Every settings item shows only its base caption, with no tab-separated value, because no
    // areas are chosen.
    for (int i = 0; i < 6; ++i) {
        const auto item = m.Item(kSettingItems[i]);
        EXPECT_EQ(item.caption, base[i]);
        EXPECT_FALSE(item.enabled);
        EXPECT_FALSE(item.checked);
    }
    for (Cmd c : {Cmd::Quit, Cmd::BuildClimateFile, Cmd::BuildAsciiFile, Cmd::Instructions,
                  Cmd::About, Cmd::MinForecastStartPeriod, Cmd::InformationDisplay}) {
        EXPECT_TRUE(m.Item(c).enabled);
    }
    EXPECT_EQ(m.Item(Cmd::Quit).shortcut, "Alt+X");
    // SelectAreas and a pane double-click are silent no-ops: no dialog opens and no pane rows
    // appear.
    m.Execute(Cmd::SelectAreas);
    m.DoubleClickPane(1);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(m.PaneRows().empty());
    EXPECT_EQ(m.PaneMarker(), "");

    // The Yes answer goes to the no-climate-files error (a Yes/No box), so the climate file layout
    // follows as a second message.
    messages.answers = {Result::Yes};
    m.Execute(Cmd::Instructions);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, "Application Error");
    EXPECT_EQ(messages.shown[0].text, TSimulationModule::kNoClimateFilesText);
    EXPECT_EQ(messages.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(messages.shown[1].caption, "CLIMATE.??? File Format");
    EXPECT_EQ(PlainMessageText(messages.shown[1].text),
              "It is a direct access file with 2 2-byte integers/record; record 1 is Julian day & "
              "year of start "
              "date; record 2 is end date; others are daily air temperature & precipitation listed "
              "sequentially "
              "in any consistent units.");

    // With nothing to convert, BuildAsciiFile only reports this; it does not fail.
    m.Execute(Cmd::BuildAsciiFile);
    EXPECT_EQ(messages.shown.back().text, "No CLIMATE files present!");
    // Nothing is unsaved, so closing asks no question.
    EXPECT_TRUE(m.CanClose());
}

TEST_F(SimulationModule, ClimateFilesBuiltByTheToolEnableTheAreasAtOnce) {
    // A study of text files only: the climate file is made from its text.
    WriteClimate(study.path(), "AAA", 1, 7, 1950, 31, 12, 1999);
    // Writes the text form of the climate file; removing the binary form then leaves a study of
    // text only.
    ASSERT_TRUE(ConvertClimateToText(study.path(), "CLIMATE.AAA", messages));
    fs::remove(study / "CLIMATE.AAA");
    auto& m = Open();
    // With no binary CLIMATE file, areas cannot be chosen and the instruction area shows an error.
    EXPECT_FALSE(m.Item(Cmd::SelectAreas).enabled);
    EXPECT_TRUE(m.InstructionIsError());

    // The picker is scripted before building because BuildClimateFile asks which text files to
    // convert.
    PickAll();
    m.Execute(Cmd::BuildClimateFile);
    // The new file is counted at once, without reopening the module, and the instructions switch
    // back from the error text.
    EXPECT_EQ(m.ClimateFileCount(), 1);
    EXPECT_TRUE(m.Item(Cmd::SelectAreas).enabled);
    EXPECT_FALSE(m.InstructionIsError());
    EXPECT_EQ(m.InstructionText(), TSimulationModule::kInstructionsText);
    m.Execute(Cmd::SelectAreas);
    EXPECT_EQ(m.Settings().Areas, (std::vector<std::string>{"AAA"}));
    // The last pane row counts the chosen areas against all climate files.
    EXPECT_EQ(m.PaneRows().back().value, "1 of 1");
}

TEST_F(SimulationModule, FreshStudyChoosesAreasThenSaves) {
    TwoAreas();
    // CCC is offered but left unpicked, so the applications row reads "2 of 3".
    WriteClimate(study.path(), "CCC", 1, 1, 1960, 31, 12, 1990);
    auto& m = Open();
    EXPECT_TRUE(m.Item(Cmd::SelectAreas).enabled);
    EXPECT_FALSE(m.Item(Cmd::StartAtDataEnd).enabled);
    EXPECT_TRUE(m.PaneRows().empty());

    m.Execute(Cmd::Instructions);
    EXPECT_EQ(messages.shown.back().caption, "Instructions");
    EXPECT_EQ(messages.shown.back().text, TSimulationModule::kInstructionsText);

    std::vector<std::string> offered;
    dialogs.names = [&](const std::vector<std::string>& names, std::vector<std::uint8_t>& flags) {
        offered = names;
        // In a fresh study nothing starts ticked; the script ticks AAA and BBB.
        EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 0, 0}));
        flags = {1, 1, 0};
        return true;
    };
    m.Execute(Cmd::SelectAreas);
    EXPECT_EQ(dialogs.calls.back().key, "PickAppDlgLoc");
    EXPECT_EQ(offered, (std::vector<std::string>{"AAA", "BBB", "CCC"}));
    EXPECT_EQ(m.PaneMarker(), "");
    EXPECT_TRUE(m.Item(Cmd::SaveInformation).enabled);
    // The forecast start defaults to the day after the latest data end: 30 Jun 2000 + 1 = 1 Jul
    // 2000.
    EXPECT_EQ(m.Item(Cmd::StartAtDataEnd).caption, "&Start Forecast at Data End\t(1 Jul 2000)");
    EXPECT_TRUE(m.Item(Cmd::StartAtDataEnd).checked);
    EXPECT_FALSE(m.Item(Cmd::EnterForecastStart).checked);
    EXPECT_TRUE(m.Item(Cmd::MatchHistoricalStarts).checked);
    // With 12-month series from 1 Jul that must end by 31 Dec 1999, the years run from 1950
    // (starting at AAA's data start) to 1998 (ending 30 Jun 1999): 49 series, all selected.
    EXPECT_EQ(m.Item(Cmd::ReselectInputTimeSeries).caption,
              "&Reselect Input Time Series...\t(49 of 49)");
    const std::vector<PaneRow> rows = m.PaneRows();
    // In full display mode there are five rows: forecast start, historical start, length, series,
    // and applications.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].value, "1 Jul 2000");
    EXPECT_EQ(rows[1].value, "1 Jul");
    EXPECT_EQ(rows[2].value, "12");
    EXPECT_EQ(rows[3].value, "49 of 49");
    EXPECT_EQ(rows[4].caption, "Current Applications:");
    EXPECT_EQ(rows[4].value, "2 of 3");
    EXPECT_EQ(m.AreaLabels(), (std::vector<std::string>{"AAA", "BBB"}));

    // Answering No to quitting without saving keeps the module open.
    messages.answers = {Result::No};
    EXPECT_FALSE(m.CanClose());
    EXPECT_EQ(messages.shown.back().caption, "Quit Without Saving?");
    EXPECT_EQ(messages.shown.back().text,
              "Do you want to quit without saving simulate file information?");
    EXPECT_EQ(messages.shown.back().dialogKey, "AbortMessageDlgLoc");

    // Saving writes SIMULATE.$$$ and clears the unsaved state, so Save is disabled and closing
    // asks nothing.
    m.Execute(Cmd::SaveInformation);
    EXPECT_FALSE(m.Item(Cmd::SaveInformation).enabled);
    EXPECT_TRUE(StudyFileExists(study.path(), "SIMULATE.$$$"));
    const auto shown = messages.shown.size();
    EXPECT_TRUE(m.CanClose());
    EXPECT_EQ(messages.shown.size(), shown);

    // Taking every area away returns to the fresh state.
    dialogs.names = [](const std::vector<std::string>&, std::vector<std::uint8_t>& flags) {
        // Unticking every area empties the selection, which returns the module to its fresh state.
        flags.assign(flags.size(), 0);
        return true;
    };
    m.Execute(Cmd::SelectAreas);
    EXPECT_FALSE(m.Item(Cmd::StartAtDataEnd).enabled);
    EXPECT_TRUE(m.PaneRows().empty());
}

TEST_F(SimulationModule, LoadedStudyShowsItsValuesAndChecks) {
    TwoAreas();
    {
        // The first module chooses both areas and saves; the Open call below replaces it and loads
        // that file.
        PickAll();
        auto& first = Open();
        first.Execute(Cmd::SelectAreas);
        first.Execute(Cmd::SaveInformation);
    }
    auto& m = Open();
    // A study just loaded has no unsaved changes.
    EXPECT_FALSE(m.Item(Cmd::SaveInformation).enabled);
    // Each setting shows its current value after a tab. The minimum start period shows 2 years and
    // the display mode shows 1, with 0 as the value it would be set to.
    const std::pair<Cmd, const char*> captions[] = {
        {Cmd::MinForecastStartPeriod, "&Min. Forecast Start Period...\t(2 yrs)"},
        {Cmd::InformationDisplay, "&Information Display = 1;\tSet = 0"},
        {Cmd::StartAtDataEnd, "&Start Forecast at Data End\t(1 Jul 2000)"},
        {Cmd::EnterForecastStart, "&Enter Forecast Start Date...\t(1 Jul 2000)"},
        {Cmd::MatchHistoricalStarts, "&Match Historical Starts w/ Forecast\t(1 Jul)"},
        {Cmd::InputHistoricalStart, "&Input Historical Data Start...\t(1 Jul)"},
        {Cmd::ChangeForecastLength, "&Change Forecast Length...\t(12 months)"},
        {Cmd::ReselectInputTimeSeries, "&Reselect Input Time Series...\t(49 of 49)"},
    };
    for (const auto& [command, caption] : captions) {
        EXPECT_EQ(m.Item(command).caption, caption);
        EXPECT_TRUE(m.Item(command).enabled);
    }
    const auto menus = m.Menus();
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_EQ(menus[0].caption, "&File");
    EXPECT_EQ(menus[0].items[1].caption, "&Reference Settings");
    EXPECT_EQ(menus[1].caption, "&Simulations");
    EXPECT_EQ(menus[2].items[0].caption, "Build &CLIMATE.??? File...");
    EXPECT_EQ(menus[3].items[1].caption, "&About...");

    // The same date entered from the menu moves the check mark only.
    dialogs.date = [](int&, int&, int&) { return true; };
    m.Execute(Cmd::EnterForecastStart);
    const auto& call = dialogs.calls.back();
    EXPECT_EQ(call.caption, "Enter Date");
    EXPECT_EQ(call.prompt, "What is the Forecast Start Date?");
    // The earliest start is the day after the latest data end. The latest start, 31 Dec 2004, is
    // the end of the year two years after today's 2002, matching the 2-year minimum.
    EXPECT_EQ(call.earliest.DayNumber, TDate::Of(1, 7, 2000));
    EXPECT_EQ(call.latest.DayNumber, TDate::Of(31, 12, 2004));
    EXPECT_TRUE(m.Item(Cmd::EnterForecastStart).checked);
    EXPECT_FALSE(m.Item(Cmd::StartAtDataEnd).checked);
    // Only the choice of start moved, not any saved value, so nothing is left unsaved.
    EXPECT_FALSE(m.Item(Cmd::SaveInformation).enabled);
    // The choice between the data-end start and an entered start goes to the INI file at once.
    EXPECT_EQ(Ini("DateDefault1"), "False");
    EXPECT_EQ(Ini("DateDefault2"), "True");
    m.Execute(Cmd::StartAtDataEnd);
    EXPECT_TRUE(m.Item(Cmd::StartAtDataEnd).checked);
    EXPECT_FALSE(m.Item(Cmd::SaveInformation).enabled);

    // A new forecast start moves the matched historical start with it.
    dialogs.date = [](int& y, int& mo, int& d) {
        y = 2001;
        mo = 3;
        d = 15;
        return true;
    };
    m.Execute(Cmd::EnterForecastStart);
    EXPECT_EQ(m.Item(Cmd::EnterForecastStart).caption,
              "&Enter Forecast Start Date...\t(15 Mar 2001)");
    EXPECT_TRUE(m.Item(Cmd::EnterForecastStart).checked);
    // With historical starts matched, the historical start follows to 15 Mar.
    EXPECT_EQ(m.Item(Cmd::InputHistoricalStart).caption,
              "&Input Historical Data Start...\t(15 Mar)");
    EXPECT_TRUE(m.Item(Cmd::MatchHistoricalStarts).checked);
    EXPECT_TRUE(m.Item(Cmd::SaveInformation).enabled);

    // Own historical start, entered from the pane (row 2).
    dialogs.dayMonth = [](int& mo, int& d) {
        mo = 2;
        d = 29;
        return true;
    };
    // PaneRowAt turns pane coordinates into a row index; here it picks the historical-start row.
    m.DoubleClickPane(TSimulationModule::PaneRowAt(20, 0));
    EXPECT_EQ(dialogs.calls.back().caption, "Enter Abbreviated Date");
    EXPECT_EQ(m.Item(Cmd::InputHistoricalStart).caption,
              "&Input Historical Data Start...\t(29 Feb)");
    EXPECT_TRUE(m.Item(Cmd::InputHistoricalStart).checked);
    EXPECT_FALSE(m.Item(Cmd::MatchHistoricalStarts).checked);
    // DateDefault3 records in the INI file that historical starts are no longer matched.
    EXPECT_EQ(Ini("DateDefault3"), "False");

    // Length and minimum period go to the INI file.
    dialogs.integer16 = [](std::int16_t& v) {
        v = 6;
        return true;
    };
    m.Execute(Cmd::ChangeForecastLength);
    // Forecast length is asked in months with a lower bound of 1.
    EXPECT_EQ(dialogs.calls.back().unit, "Months");
    EXPECT_EQ(dialogs.calls.back().minimum, 1);
    EXPECT_EQ(m.Item(Cmd::ChangeForecastLength).caption, "&Change Forecast Length...\t(6 months)");
    EXPECT_EQ(Ini("DefaultForecastLength"), "6");
    m.Execute(Cmd::MinForecastStartPeriod);
    // The minimum start period allows at most 99 years; the same dialog result, 6, is reused here.
    EXPECT_EQ(dialogs.calls.back().maximum, 99);
    EXPECT_EQ(m.Item(Cmd::MinForecastStartPeriod).caption,
              "&Min. Forecast Start Period...\t(6 yrs)");
    EXPECT_EQ(Ini("MinPerAllowForFrcstStrt"), "6");

    // Reselecting the years from the pane (row 4).
    std::vector<std::uint8_t> offeredFlags;
    // The flag list holds one entry per possible series. The script records it, then keeps only
    // the first series.
    dialogs.numbers = [&](std::vector<std::uint8_t>& flags) {
        offeredFlags = flags;
        flags.assign(flags.size(), 0);
        flags[0] = 1;
        return true;
    };
    m.DoubleClickPane(4);
    // Series now start 29 Feb (1 Mar in non-leap years). 1950's start lies before AAA's data start
    // of 1 Jul 1950, so the first year is 1951. Six-month series fit up to 1999, giving
    // 1951..1999, which is 49.
    EXPECT_EQ(dialogs.calls.back().firstNumber, 1951);
    EXPECT_EQ(offeredFlags.size(), 49u);
    EXPECT_EQ(m.Item(Cmd::ReselectInputTimeSeries).caption,
              "&Reselect Input Time Series...\t(1 of 49)");

    // Compact display: no rows, double-clicks ignored.
    const auto calls = dialogs.calls.size();
    // Display mode 0 is stored in the INI file and swaps the caption's values.
    m.Execute(Cmd::InformationDisplay);
    EXPECT_EQ(m.DisplayMode(), 0);
    EXPECT_EQ(Ini("DisplayMode"), "0");
    EXPECT_EQ(m.Item(Cmd::InformationDisplay).caption, "&Information Display = 0;\tSet = 1");
    // Compact mode shows no pane rows, so double-clicks open no dialog and show no message.
    EXPECT_TRUE(m.PaneRows().empty());
    m.DoubleClickPane(1);
    EXPECT_EQ(dialogs.calls.size(), calls);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SimulationModule, RefusedChangeKeepsValuesAndShowsTheMessage) {
    TwoAreas();
    PickAll();
    auto& m = Open();
    m.Execute(Cmd::SelectAreas);
    // The dialog opens with the current length, 12.
    dialogs.integer16 = [](std::int16_t& v) {
        EXPECT_EQ(v, 12);
        v = 594; // the longest forecast from 1 Jul
        return true;
    };
    m.Execute(Cmd::ChangeForecastLength);
    // The upper bound offered equals the longest forecast: 1 Jul 1950 to 31 Dec 1999 is 49.5
    // years, which is 594 months.
    EXPECT_EQ(dialogs.calls.back().maximum, 594);
    // Saving first makes any later unsaved state come only from the refused change.
    m.Execute(Cmd::SaveInformation);
    const auto menusBefore = m.Menus();

    // From 2 Jul the forecast needs the rest of July plus 594 whole months, one month more than
    // the data hold.
    dialogs.date = [](int& y, int& mo, int& d) {
        y = 2000;
        mo = 7;
        d = 2;
        return true;
    };
    m.Execute(Cmd::EnterForecastStart);
    // Only the refusal message is shown; no other message comes with it.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Application Error");
    EXPECT_EQ(messages.shown[0].text,
              "Infeasible combination of Forecast Start Date, Historical Data Start, and "
              "Forecast Length!  Previous values are preserved.");
    EXPECT_EQ(messages.shown[0].symbol, Symbol::StopHand);
    const auto menusAfter = m.Menus();
    // Every Simulations item keeps its caption and check mark after the refusal.
    for (std::size_t i = 0; i < menusBefore[1].items.size(); ++i) {
        EXPECT_EQ(menusAfter[1].items[i].caption, menusBefore[1].items[i].caption);
        EXPECT_EQ(menusAfter[1].items[i].checked, menusBefore[1].items[i].checked);
    }
    EXPECT_TRUE(m.Item(Cmd::StartAtDataEnd).checked);
    // The refusal changes nothing, so nothing is unsaved and the study is not marked invalid.
    EXPECT_FALSE(m.Item(Cmd::SaveInformation).enabled);
    EXPECT_EQ(m.PaneMarker(), "");
}

TEST_F(SimulationModule, InvalidStudyIsMarkedAndCannotBeSaved) {
    TwoAreas();
    SimulateFileContents f;
    f.Areas = {"AAA", "BBB"};
    f.ForecastStart.SetDate(1, 1, 2000); // before the later area's data end
    f.HistStartDay = 1;
    f.HistStartMonth = 1;
    f.ForecastLength = 12;
    // Years saved with the file; both lie inside the series range computed on load.
    f.SelectedYears = {1960, 1961};
    WriteSimulateFileContents(study.path(), f);
    auto& m = Open();
    // A forecast start before the earliest allowed start (1 Jul 2000) marks the study invalid and
    // disables Save, while every setting stays editable.
    EXPECT_EQ(m.PaneMarker(), "INVALID");
    EXPECT_FALSE(m.Item(Cmd::SaveInformation).enabled);
    for (Cmd c : kSettingItems) {
        EXPECT_TRUE(m.Item(c).enabled);
    }
    EXPECT_EQ(m.Item(Cmd::StartAtDataEnd).caption, "&Start Forecast at Data End\t(1 Jul 2000)");
    EXPECT_FALSE(m.Item(Cmd::StartAtDataEnd).checked);
    EXPECT_TRUE(m.Item(Cmd::EnterForecastStart).checked);
    // A 12-month forecast from 1 Jan 2000 spans 366 days, so a series from 1 Jan 1999 would need 1
    // Jan 2000, beyond the data. With 1950 before AAA's data, the years are 1951..1998, which is
    // 48.
    EXPECT_EQ(m.Item(Cmd::ReselectInputTimeSeries).caption,
              "&Reselect Input Time Series...\t(2 of 48)");
    EXPECT_EQ(m.PaneRows().size(), 5u);
    // Loading a study whose start is not the data end also records that choice in the INI file.
    EXPECT_EQ(Ini("DateDefault1"), "False");
    // An invalid study has no unsaved changes, so it closes without asking.
    EXPECT_TRUE(m.CanClose());

    m.Execute(Cmd::StartAtDataEnd); // 1 Jul 2000, historical starts matched
    EXPECT_EQ(m.PaneMarker(), "");
    EXPECT_TRUE(m.Item(Cmd::StartAtDataEnd).checked);
    EXPECT_TRUE(m.Item(Cmd::SaveInformation).enabled);
    EXPECT_EQ(m.Item(Cmd::InputHistoricalStart).caption,
              "&Input Historical Data Start...\t(1 Jul)");
    // Both saved years stay selected. The range grows to 1950..1998 (49 series) because historical
    // starts now match 1 Jul.
    EXPECT_EQ(m.Item(Cmd::ReselectInputTimeSeries).caption,
              "&Reselect Input Time Series...\t(2 of 49)");
}

TEST_F(SimulationModule, DamagedSettingsFileOpensFresh) {
    TwoAreas();
    // The file claims two areas but lists one, so it cannot be read as a whole.
    study.Write("SIMULATE.$$$", "  2\r\nAAA\r\n");
    auto& m = Open();
    // The damaged file leaves the fresh state: areas can be chosen, settings are disabled, and no
    // error is shown.
    EXPECT_FALSE(m.Item(Cmd::StartAtDataEnd).enabled);
    EXPECT_TRUE(m.Item(Cmd::SelectAreas).enabled);
    EXPECT_EQ(m.PaneMarker(), "");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SimulationModule, WindowPlacesPerDisplayMode) {
    auto& m = Open();
    // With nothing stored, the default place applies: x of -10000, width 461 and height 238.
    EXPECT_EQ(m.StoredWindowPlace().x, -10000);
    EXPECT_EQ(m.StoredWindowPlace().w, 461);
    EXPECT_EQ(m.StoredWindowPlace().h, 238);
    // Records a full-mode place before switching modes.
    m.WindowResized({10, 20, 500, 300});
    m.Execute(Cmd::InformationDisplay);
    // Compact mode keeps the x position but uses the default compact height.
    EXPECT_EQ(m.ModePlace().h, m.DefaultCompactHeight);
    EXPECT_EQ(m.ModePlace().x, 10);
    // Resizing in compact mode stores its own width, suffix 0, next to the full-mode width and
    // height, suffix 1.
    m.WindowResized({10, 20, 500, 46});
    EXPECT_EQ(Ini("MainWindowLocX", "locations"), "10");
    EXPECT_EQ(Ini("MainWindowLocW1", "locations"), "500");
    EXPECT_EQ(Ini("MainWindowLocH1", "locations"), "300");
    EXPECT_EQ(Ini("MainWindowLocW0", "locations"), "500");
    m.Execute(Cmd::InformationDisplay);
    // Returning to full mode restores the stored full-mode height, 300.
    EXPECT_EQ(m.ModePlace().h, 300);
}

} // namespace
} // namespace tessaret
