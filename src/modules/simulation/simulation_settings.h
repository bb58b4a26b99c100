// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulation settings of a study: which areas take part, when the
// forecast starts, where the historical series start, how long the forecast
// lasts and which historical years are used; the dates and counts derived
// from the climate files; the rules that change them; and SIMULATE.$$$.
//
// Every historical year, started at the historical start (day and month) and
// run for the forecast's length in days, is one simulation series. Series k
// starts on SetDate(HistStartDay, HistStartMonth, HistStrtYr + k - 1), so 29
// February means 1 March in non-leap years.
//
// Year flags follow calendar years: SeriesSelected[i] is the year
// HistStrtYr + i - 1. Whenever HistStrtYr moves, the flags move with their
// years; a year that no longer has a complete series inside the data loses
// its flag.
#include "climate/simulate_file.h"
#include "foundation/dates.h"
#include "foundation/interaction.h"
#include "foundation/one_based.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaret {

// The last day of a forecast of `length` whole months starting on `start`:
// from the 1st it covers `length` months, from a later day the rest of that
// month plus `length` months.
TDate ForecastEndDate(const TDate& start, int length);

enum class ChangeOutcome : std::uint8_t { Unchanged, Accepted, Refused };

class TSimulationSettings {
public:
    using fs_path = std::filesystem::path;

    // The settings.
    std::vector<std::string> Areas;
    TDate ForecastStart;
    std::int16_t HistStartDay = 0;
    std::int16_t HistStartMonth = 0;
    std::int16_t ForecastLength = 0;
    std::int16_t HistStrtYr = 0;
    OneBased<std::int16_t, kMaxHistoricalYears> SeriesSelected{};
    std::int16_t MinPerAllowForFrcstStrt = 2;
    std::int16_t DefaultForecastLength = 12;

    // Derived from the climate files and the settings.
    TDate DataStart;     // latest first day over the areas
    TDate DataEnd;       // earliest last day
    TDate LatestDataEnd; // latest last day
    TDate EarliestForecastStart;
    TDate LatestForecastStart;
    TDate Today; // the date of forecast written to SIMULATE.$$$
    int NoFrcstsPssbl = 0;

    // Status: Valid (feasible), Dirty (unsaved changes; saving only then) and
    // Invalid (the "INVALID" marker: settings are set up but infeasible).
    // Neither Valid nor Invalid: the fresh state, no settings at all.
    bool Valid = false;
    bool Dirty = false;
    bool Invalid = false;

    bool IsSetUp() const { return Valid || Invalid; }

    // DataStart, DataEnd, LatestDataEnd from the headers of the areas' climate
    // files; areas whose file cannot be used are removed. True when an area
    // remains and DataStart <= DataEnd.
    bool ReadAreaPeriods(const fs_path& dir);
    // EarliestForecastStart (the day after LatestDataEnd) and
    // LatestForecastStart (31 December, MinPerAllowForFrcstStrt years after the
    // year of the later of Today and EarliestForecastStart). False, with both
    // unchanged, when the dates cannot be computed.
    bool ComputeForecastStartWindow();

    TDate ForecastEnd() const { return ForecastEndDate(ForecastStart, ForecastLength); }
    // The first year whose historical start lies inside the data; 0 without data.
    int FirstHistoricalYear() const;
    // How many consecutive years from FirstHistoricalYear() have a complete
    // series inside the data (0 while anything needed is unset).
    int CountPossibleSeries() const;
    // The longest forecast (months) whose first series ends inside the data.
    int MaxForecastLength() const;

    // Shown series: min(NoFrcstsPssbl, 150); selected: set flags among them.
    int ShownSeries() const;
    int SelectedSeries() const;

    // Back to the fresh state: no areas, nothing valid.
    void Reset();
    // First areas chosen: forecast start at the data end, historical start
    // matched to it, the default length and every possible year selected.
    void SetUpFresh(const fs_path& dir);
    // Loads SIMULATE.$$$ against the current climate files. False (and the
    // fresh state) when the file is missing or unreadable, or the areas share
    // no period. Throws EFileError for a malformed file; the state is then fresh.
    bool Load(const fs_path& dir);
    // Writes SIMULATE.$$$ and clears Dirty; throws EFileError on failure.
    void WriteSimulateFile(const fs_path& dir);
    // What WriteSimulateFile writes.
    SimulateFileContents FileContents() const;

    // Re-indexes the flags, recomputes everything and sets Valid, Dirty and
    // Invalid. An empty area list returns to the fresh state.
    void Revalidate(const fs_path& dir);

    // Changes. A refused change shows the infeasibility message and restores
    // the previous values; an accepted one revalidates.
    ChangeOutcome TryForecastStart(const fs_path& dir, const TDate& start, bool matchHistorical,
                                   IMessageBox& messages);
    ChangeOutcome TryHistoricalStart(const fs_path& dir, int day, int month, IMessageBox& messages);
    void SetForecastLength(const fs_path& dir, std::int16_t length);
    void SetMinPerAllowForFrcstStrt(const fs_path& dir, std::int16_t years);
    // flags[i] for year HistStrtYr + i; years beyond the list are deselected.
    void SetSelection(const fs_path& dir, const std::vector<std::uint8_t>& flags);
    // A new area list; from the fresh state it sets up afresh, an empty list
    // returns to the fresh state.
    void SetAreas(const fs_path& dir, const std::vector<std::string>& areas);

private:
    bool Unset(bool needLength) const;
    void ReindexFlags(int newHistStrtYr);
    void ClearFlagsFrom(int firstCleared);
    bool Feasible(bool periods, bool window, int maxLength) const;
};

// The infeasibility message of a refused change.
void ShowInfeasibleMessage(IMessageBox& messages);

} // namespace tessaret
