// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files.h"
#include "modules/simulation/simulation_settings.h"
#include "support/climate_fixtures.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::ScriptedMessageBox;
using testing::TempDir;
using testing::WriteClimate;

// Builds a date from day, month and year.
TDate D(int day, int month, int year) {
    return TDate{TDate::Of(day, month, year)};
}

// SeriesSelected is indexed from 1, and entry i stands for year HistStrtYr + i - 1; with
// HistStrtYr 1950, entry 11 is 1960.
std::vector<int> SelectedYears(const TSimulationSettings& s) {
    std::vector<int> years;
    for (int i = 1; i <= s.ShownSeries(); ++i) {
        if (s.SeriesSelected[static_cast<std::size_t>(i)] != 0) {
            years.push_back(s.HistStrtYr + i - 1);
        }
    }
    return years;
}

TEST(SimulationSettings, DataPeriodsOfSeveralAreasAndTheStartWindow) {
    TempDir dir;
    WriteClimate(dir.path(), "AAA", 1, 1, 1950, 31, 12, 1999);
    // BBB starts earlier and ends later than AAA, so AAA sets the common period and BBB sets the
    // latest data end.
    WriteClimate(dir.path(), "BBB", 1, 3, 1948, 30, 6, 2000);
    const struct {
        TDate today;
        int minPer;
        TDate latest;
    } cases[] = {
        {D(16, 12, 2002), 2, D(31, 12, 2004)},
        {D(1, 1, 1995), 2, D(31, 12, 2002)}, // the data end is later than today
        {D(31, 12, 2002), 1, D(31, 12, 2003)},
    };
    // Each case uses fresh settings, so only today and the minimum period differ between them.
    for (const auto& c : cases) {
        TSimulationSettings s;
        s.Today = c.today;
        s.MinPerAllowForFrcstStrt = static_cast<std::int16_t>(c.minPer);
        // GON has no climate file.
        s.Areas = {"AAA", "GON", "BBB"};
        ASSERT_TRUE(s.ReadAreaPeriods(dir.path()));
        EXPECT_EQ(s.Areas, (std::vector<std::string>{"AAA", "BBB"})); // no climate file: dropped
        // The common period runs from the latest data start to the earliest data end.
        // LatestDataEnd is the latest end of any area.
        EXPECT_EQ(s.DataStart.DayNumber, TDate::Of(1, 1, 1950));
        EXPECT_EQ(s.DataEnd.DayNumber, TDate::Of(31, 12, 1999));
        EXPECT_EQ(s.LatestDataEnd.DayNumber, TDate::Of(30, 6, 2000));
        ASSERT_TRUE(s.ComputeForecastStartWindow());
        // The earliest forecast start is the day after the latest data end, independent of today.
        EXPECT_EQ(s.EarliestForecastStart.DayNumber, TDate::Of(1, 7, 2000));
        // When today is 1 Jan 1995, BBB's data end of 2000 lies after today. The latest start is
        // then 31 Dec 2002 rather than 31 Dec 1997.
        EXPECT_EQ(s.LatestForecastStart.DayNumber, c.latest.DayNumber);
    }
    // Areas without a common period.
    WriteClimate(dir.path(), "CCC", 1, 1, 2001, 31, 12, 2001);
    TSimulationSettings s;
    s.Areas = {"AAA", "CCC"};
    EXPECT_FALSE(s.ReadAreaPeriods(dir.path()));
}

// A start on the 1st covers that month and the next length - 1 months: 1 Mar + 3 ends 31 May. A
// later start covers the rest of its month plus length whole months: 15 Mar + 3 ends 30 Jun. A
// length of 0 ends the day before the start.
TEST(SimulationSettings, ForecastEndDates) {
    const struct {
        TDate start;
        int length;
        TDate end;
    } cases[] = {
        {D(15, 3, 2002), 3, D(30, 6, 2002)},  {D(1, 3, 2002), 3, D(31, 5, 2002)},
        {D(1, 11, 2002), 3, D(31, 1, 2003)},  {D(31, 12, 2002), 12, D(31, 12, 2003)},
        {D(2, 1, 2002), 11, D(31, 12, 2002)}, {D(1, 12, 2002), 25, D(31, 12, 2004)},
        {D(29, 2, 2000), 1, D(31, 3, 2000)},  {D(1, 3, 2002), 0, D(28, 2, 2002)},
    };
    for (const auto& c : cases) {
        // On failure the message shows the start, the length and the actual end.
        EXPECT_EQ(ForecastEndDate(c.start, c.length).DayNumber, c.end.DayNumber)
            << DateText(c.start) << " + " << c.length << " gives "
            << DateText(ForecastEndDate(c.start, c.length));
    }
}

TEST(SimulationSettings, HistoricalYearsSeriesAndMaximumLength) {
    const struct {
        TDate dataStart, dataEnd, start;
        int histDay, histMonth, length;
        int firstYear, series, maxLength;
    } cases[] = {
        // Historical start at the data start counts; one day later it does not.
        {D(1, 1, 1950), D(31, 12, 1999), D(1, 7, 2000), 1, 7, 12, 1950, 49, 594},
        // A forecast year of 366 days: series of non-leap years run one day longer.
        {D(1, 1, 1950), D(31, 12, 1999), D(1, 1, 2000), 1, 1, 12, 1950, 49, 599},
        {D(2, 1, 1950), D(31, 12, 1999), D(1, 1, 2000), 1, 1, 12, 1951, 48, 587},
        // 29 February: 1 March in non-leap years; every series is 31 days long.
        {D(1, 1, 1950), D(31, 12, 1999), D(29, 2, 2000), 29, 2, 1, 1950, 50, 597},
        {D(1, 3, 1951), D(1, 4, 1952), D(29, 2, 2000), 29, 2, 1, 1951, 2, 13},
        {D(2, 3, 1951), D(1, 4, 1952), D(29, 2, 2000), 29, 2, 1, 1952, 1, 1},
        // Forecast starting after the 1st: the rest of the month plus whole months.
        {D(1, 1, 1950), D(31, 12, 1999), D(15, 7, 2000), 15, 7, 12, 1950, 49, 593},
        // Not one month fits / the first series starts after the data.
        {D(1, 1, 1950), D(20, 1, 1950), D(1, 1, 2000), 1, 1, 1, 1950, 0, 0},
        {D(1, 1, 1950), D(20, 1, 1950), D(1, 1, 2000), 1, 6, 1, 1950, 0, 0},
        // Unset values.
        {D(1, 1, 1950), D(31, 12, 1999), D(1, 7, 2000), 0, 7, 12, 0, 0, 0},
        {D(1, 1, 1950), D(31, 12, 1999), D(1, 7, 2000), 1, 7, 0, 1950, 0, 594},
    };
    // Each case sets only the data period, the forecast start, the historical start and the
    // length, so every result is derived from these.
    for (const auto& c : cases) {
        TSimulationSettings s;
        s.DataStart = c.dataStart;
        s.DataEnd = c.dataEnd;
        s.ForecastStart = c.start;
        s.HistStartDay = static_cast<std::int16_t>(c.histDay);
        s.HistStartMonth = static_cast<std::int16_t>(c.histMonth);
        s.ForecastLength = static_cast<std::int16_t>(c.length);
        const std::string label = DateText(c.dataStart) + " " + DateText(c.start) + " " +
                                  DayMonthText(c.histDay, c.histMonth) + " " +
                                  std::to_string(c.length);
        // The first historical year is checked only when a historical day is set.
        if (c.histDay != 0) {
            EXPECT_EQ(s.FirstHistoricalYear(), c.firstYear) << label;
        }
        EXPECT_EQ(s.CountPossibleSeries(), c.series) << label;
        EXPECT_EQ(s.MaxForecastLength(), c.maxLength) << label;
    }
}

// Same two areas as the module tests, with today fixed so the forecast start window is repeatable.
class SettingsWithData : public ::testing::Test {
protected:
    void SetUp() override {
        WriteClimate(dir.path(), "AAA", 1, 7, 1950, 31, 12, 1999);
        WriteClimate(dir.path(), "BBB", 1, 1, 1940, 30, 6, 2000);
        s.Today = D(16, 12, 2002);
    }
    TempDir dir;
    TSimulationSettings s;
    ScriptedMessageBox messages;
};

TEST_F(SettingsWithData, FreshSetUpAndSaving) {
    // Choosing areas in fresh settings fills in the defaults and marks them unsaved.
    s.SetAreas(dir.path(), {"AAA", "BBB"});
    EXPECT_TRUE(s.Valid);
    EXPECT_TRUE(s.Dirty);
    EXPECT_FALSE(s.Invalid);
    EXPECT_EQ(s.ForecastStart.DayNumber, TDate::Of(1, 7, 2000));
    EXPECT_EQ(s.HistStartDay, 1);
    EXPECT_EQ(s.HistStartMonth, 7);
    EXPECT_EQ(s.ForecastLength, 12);
    EXPECT_EQ(s.HistStrtYr, 1950);
    // Series from 1 Jul 1950 to 1 Jul 1998, each ending by 31 Dec 1999, give 49, all selected.
    EXPECT_EQ(s.NoFrcstsPssbl, 49);
    EXPECT_EQ(s.SelectedSeries(), 49);

    // Writing the file clears the unsaved state.
    s.WriteSimulateFile(dir.path());
    EXPECT_FALSE(s.Dirty);
    SimulateFileContents f;
    ASSERT_TRUE(ReadSimulateFile(dir.path(), f));
    EXPECT_EQ(f.Areas, s.Areas);
    EXPECT_EQ(f.ListedYears, 49);
    EXPECT_EQ(f.NoFrcstsPssbl, 49);
    EXPECT_EQ(f.HistStrtYr, 1950);
    EXPECT_EQ(f.SelectedYears.back(), 1998);
    // The file records today as the date of forecast.
    EXPECT_NE(dir.Read("SIMULATE.$$$").find(" 16 12 2002  Date of Forecast\r\n"),
              std::string::npos);

    TSimulationSettings loaded;
    loaded.Today = s.Today;
    // Loading the written file gives back the same selected years, with nothing unsaved.
    ASSERT_TRUE(loaded.Load(dir.path()));
    EXPECT_TRUE(loaded.Valid);
    EXPECT_FALSE(loaded.Dirty);
    EXPECT_EQ(SelectedYears(loaded), SelectedYears(s));
}

TEST_F(SettingsWithData, YearSelectionsFollowTheirYearsAcrossChanges) {
    s.SetAreas(dir.path(), {"AAA", "BBB"});
    ASSERT_EQ(s.HistStrtYr, 1950);
    ASSERT_EQ(s.NoFrcstsPssbl, 49);
    std::vector<std::uint8_t> flags(49, 0);
    // Index 0 is 1950, index 10 is 1960 and index 48 is 1998.
    flags[0] = flags[10] = flags[48] = 1; // 1950, 1960, 1998
    s.SetSelection(dir.path(), flags);
    EXPECT_EQ(SelectedYears(s), (std::vector<int>{1950, 1960, 1998}));

    // Series now start on 1 March: 1950's start lies before the data, 1998's
    // series still ends inside it.
    EXPECT_EQ(s.TryHistoricalStart(dir.path(), 1, 3, messages), ChangeOutcome::Accepted);
    // 1 Mar 1950 lies before AAA's 1 Jul 1950 data start, so the range now starts in 1951.
    // Selections follow their years, not their indexes, and 1998's series (1 Mar 1998 to 28 Feb
    // 1999) still fits.
    EXPECT_EQ(s.HistStrtYr, 1951);
    EXPECT_EQ(SelectedYears(s), (std::vector<int>{1960, 1998}));
    // Back to 1 July: 1950 does not come back, the others stay.
    EXPECT_EQ(s.TryHistoricalStart(dir.path(), 1, 7, messages), ChangeOutcome::Accepted);
    // The return to 1 Jul does not restore 1950, even though its series would fit again.
    EXPECT_EQ(SelectedYears(s), (std::vector<int>{1960, 1998}));
    // A longer forecast leaves 1998 without a complete series.
    s.SetForecastLength(dir.path(), 24);
    EXPECT_EQ(s.DefaultForecastLength, 24);
    EXPECT_EQ(SelectedYears(s), (std::vector<int>{1960}));
    s.SetForecastLength(dir.path(), 12);
    EXPECT_EQ(SelectedYears(s), (std::vector<int>{1960}));
    EXPECT_TRUE(messages.shown.empty());

    // Forecast start moved with matched historical starts.
    EXPECT_EQ(s.TryForecastStart(dir.path(), D(15, 9, 2001), true, messages),
              ChangeOutcome::Accepted);
    EXPECT_EQ(s.HistStartDay, 15);
    EXPECT_EQ(s.HistStartMonth, 9);
    EXPECT_EQ(s.HistStrtYr, 1950);
    EXPECT_EQ(SelectedYears(s), (std::vector<int>{1960}));
    EXPECT_TRUE(s.Valid);
}

TEST_F(SettingsWithData, RefusedChangesRestoreThePreviousValues) {
    s.SetAreas(dir.path(), {"AAA", "BBB"});
    // The longest forecast that fits from 1 Jul.
    s.SetForecastLength(dir.path(), 594); // the longest forecast from 1 Jul
    s.WriteSimulateFile(dir.path());
    const auto before = s.FileContents();
    // From the 2nd of the month the forecast needs one month more than the data hold.
    EXPECT_EQ(s.TryForecastStart(dir.path(), D(2, 7, 2000), true, messages),
              ChangeOutcome::Refused);
    // The historical start moved to 2 Jul hits the same one-month shortfall.
    EXPECT_EQ(s.TryHistoricalStart(dir.path(), 2, 7, messages), ChangeOutcome::Refused);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, "Application Error");
    EXPECT_EQ(messages.shown[0].text,
              "Infeasible combination of Forecast Start Date, Historical Data Start, "
              "and Forecast Length!  Previous values are preserved.");
    // The refusal message uses its own dialog key for its position.
    EXPECT_EQ(messages.shown[0].dialogKey, "InfeasibleMessageDlgLoc");
    EXPECT_EQ(messages.shown[0].symbol, Symbol::StopHand);
    const auto after = s.FileContents();
    EXPECT_EQ(after.ForecastStart.DayNumber, before.ForecastStart.DayNumber);
    EXPECT_EQ(after.HistStartDay, 1);
    EXPECT_EQ(after.HistStartMonth, 7);
    EXPECT_EQ(after.SelectedYears, before.SelectedYears);
    // The refused changes leave the saved file up to date.
    EXPECT_FALSE(s.Dirty);
    // Submitting the current start is reported as Unchanged, with no message.
    EXPECT_EQ(s.TryForecastStart(dir.path(), s.ForecastStart, true, messages),
              ChangeOutcome::Unchanged);
}

TEST_F(SettingsWithData, LoadingAdjustsToTheCurrentData) {
    // Writes a settings file whose possible-series count (99) and first year (1900) are
    // deliberately wrong; Load recomputes both.
    const auto write = [&](std::vector<std::string> areas, TDate start, int listed, int first) {
        SimulateFileContents f;
        f.Areas = std::move(areas);
        f.ForecastStart = start;
        f.HistStartDay = 1;
        f.HistStartMonth = 7;
        f.DateOfForecast = D(1, 1, 2001);
        f.ForecastLength = 12;
        f.NoFrcstsPssbl = 99;
        f.HistStrtYr = 1900;
        // The listed years are consecutive, starting at first.
        for (int k = 0; k < listed; ++k) {
            f.SelectedYears.push_back(static_cast<std::int16_t>(first + k));
        }
        WriteSimulateFileContents(dir.path(), f);
    };
    const struct {
        const char* what;
        std::vector<std::string> areas;
        TDate start;
        int listed, first;
        bool valid, dirty;
        int selected;
    } cases[] = {
        {"as saved", {"AAA"}, D(1, 7, 2000), 49, 1950, true, false, 49},
        // More years than the data allow: only the first 49 are taken over.
        {"more years", {"AAA"}, D(1, 7, 2000), 60, 1950, true, true, 49},
        {"years before the data", {"AAA"}, D(1, 7, 2000), 10, 1945, true, true, 5},
        {"missing area", {"AAA", "GON"}, D(1, 7, 2000), 3, 1960, true, true, 3},
        {"before the data end", {"AAA"}, D(1, 7, 1999), 3, 1960, false, false, 3},
        {"after the window", {"AAA"}, D(1, 1, 2005), 3, 1960, false, false, 3},
    };
    for (const auto& c : cases) {
        write(c.areas, c.start, c.listed, c.first);
        TSimulationSettings loaded;
        loaded.Today = s.Today;
        ASSERT_TRUE(loaded.Load(dir.path())) << c.what;
        // A listed area without a climate file is dropped on load.
        EXPECT_EQ(loaded.Areas, std::vector<std::string>{"AAA"}) << c.what;
        EXPECT_EQ(loaded.HistStrtYr, 1950) << c.what;
        EXPECT_EQ(loaded.Valid, c.valid) << c.what;
        EXPECT_EQ(loaded.Invalid, !c.valid) << c.what;
        EXPECT_EQ(loaded.Dirty, c.dirty) << c.what;
        EXPECT_EQ(loaded.SelectedSeries(), c.selected) << c.what;
    }
    // Unreadable, missing or without a common period: the fresh state.
    TSimulationSettings fresh;
    fresh.Today = s.Today;
    // The only listed area has no climate file, so the load fails and no areas remain.
    write({"GON"}, D(1, 7, 2000), 3, 1960);
    EXPECT_FALSE(fresh.Load(dir.path()));
    EXPECT_FALSE(fresh.IsSetUp());
    EXPECT_TRUE(fresh.Areas.empty());
    // A malformed year ("20x0") makes the load throw and leaves the settings not set up.
    dir.Write("SIMULATE.$$$", "  1\r\nAAA\r\n  1  7 20x0\r\n");
    EXPECT_THROW(fresh.Load(dir.path()), EFileError);
    EXPECT_FALSE(fresh.IsSetUp());
}

TEST_F(SettingsWithData, AreaChangesRevalidate) {
    s.SetAreas(dir.path(), {"AAA"});
    // AAA alone ends 31 Dec 1999, so the default start is 1 Jan 2000.
    EXPECT_EQ(s.ForecastStart.DayNumber, TDate::Of(1, 1, 2000));
    // BBB's data run to 30 Jun 2000, which puts the current start inside the data. The settings
    // become invalid but not unsaved.
    s.SetAreas(dir.path(), {"BBB"}); // the forecast start is now inside the data
    EXPECT_TRUE(s.Invalid);
    EXPECT_FALSE(s.Dirty);
    // Moving to the earliest allowed start makes the settings valid again and unsaved.
    EXPECT_EQ(s.TryForecastStart(dir.path(), s.EarliestForecastStart, true, messages),
              ChangeOutcome::Accepted);
    EXPECT_TRUE(s.Valid);
    EXPECT_TRUE(s.Dirty);
    WriteClimate(dir.path(), "NEW", 1, 1, 2001, 31, 12, 2001);
    s.SetAreas(dir.path(), {"AAA", "NEW"}); // no common period
    EXPECT_TRUE(s.Invalid);
    EXPECT_FALSE(s.Valid);
    EXPECT_FALSE(s.Dirty);
    // Without a common period no series are possible.
    EXPECT_EQ(s.NoFrcstsPssbl, 0);
    s.SetAreas(dir.path(), {});
    EXPECT_FALSE(s.IsSetUp());
}

} // namespace
} // namespace tessaret
