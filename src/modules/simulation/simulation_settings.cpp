// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/simulation/simulation_settings.h"

#include "climate/climate_file.h"
#include "foundation/files.h"

#include <algorithm>
#include <limits>

namespace tessaret {

namespace {

// Starting values for the max/min folds in ReadAreaPeriods, so the first readable area's dates
// replace them. If no area remains, LatestDataEnd stays negative, which ComputeForecastStartWindow
// treats as no data.
constexpr std::int32_t kNoDateLow = -2147483647;
constexpr std::int32_t kNoDateHigh = 2147483647;

// Returns 0 when the date cannot be split into parts; callers treat any year <= 0 as no date.
int YearOf(const TDate& date) {
    int d = 0, m = 0, y = 0;
    return date.GetDate(d, m, y) ? y : 0;
}

} // namespace

// The end is found as the first of a later month minus one day. From 15 March 2024 with length 12:
// month = 3 + 12 + 1 = 16, so years = 1, month = 4, year = 2025. The result is 1 April 2025 - 1 =
// 31 March 2025. From 1 March 2024 the same length gives 28 February 2025.
TDate ForecastEndDate(const TDate& start, int length) {
    int d = 0, m = 0, y = 0;
    if (!start.GetDate(d, m, y)) {
        return TDate{};
    }
    // The sum is taken in long long so that a large length cannot overflow int before the year
    // check below.
    long long month = static_cast<long long>(m) + length + (d > 1 ? 1 : 0);
    long long year = y;
    if (month > 12) {
        // (month - 1) / 12 keeps the month in 1..12: month 24 gives one year and month 12, not two
        // years and month 0.
        const long long years = (month - 1) / 12;
        month -= 12 * years;
        year += years;
    }
    TDate end;
    if (year > std::numeric_limits<int>::max() ||
        !end.SetDate(1, static_cast<int>(month), static_cast<int>(year))) {
        return TDate{};
    }
    // Steps back from the 1st to the last day of the previous month.
    --end.DayNumber;
    return end;
}

void ShowInfeasibleMessage(IMessageBox& messages) {
    messages.Show("InfeasibleMessageDlgLoc", "Application Error",
                  "Infeasible combination of Forecast Start Date, Historical Data Start, and "
                  "Forecast Length!  "
                  "Previous values are preserved.",
                  Symbol::StopHand, Buttons::OK);
}

// The common period is the intersection of all areas. For example, area A covering 1950–2000 and
// area B covering 1960–2010 give DataStart 1960, DataEnd 2000 and LatestDataEnd 2010.
bool TSimulationSettings::ReadAreaPeriods(const fs_path& dir) {
    DataStart.DayNumber = kNoDateLow;
    DataEnd.DayNumber = kNoDateHigh;
    LatestDataEnd.DayNumber = kNoDateLow;
    for (std::size_t i = 0; i < Areas.size();) {
        TDate first, last;
        if (!ReadClimateHeader(dir, Areas[i], first, last)) {
            // After an erase, i is not advanced, because the next area has moved into slot i.
            Areas.erase(Areas.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        DataStart.DayNumber = std::max(DataStart.DayNumber, first.DayNumber);
        DataEnd.DayNumber = std::min(DataEnd.DayNumber, last.DayNumber);
        LatestDataEnd.DayNumber = std::max(LatestDataEnd.DayNumber, last.DayNumber);
        ++i;
    }
    return !Areas.empty() && DataStart.DayNumber <= DataEnd.DayNumber;
}

bool TSimulationSettings::ComputeForecastStartWindow() {
    // This also catches the negative sentinel left when no area could be read.
    if (LatestDataEnd.DayNumber <= 0) {
        return false;
    }
    TDate earliest{LatestDataEnd.DayNumber + 1};
    // The window's end counts from Today when the data ends before today. With LatestDataEnd 30
    // June 2023, Today 10 January 2024 and MinPerAllowForFrcstStrt 2, the earliest start is 1 July
    // 2023. The latest start is 1 January 2027 - 1 = 31 December 2026.
    const TDate later{std::max(Today.DayNumber, earliest.DayNumber)};
    const int year = YearOf(later);
    TDate latest;
    if (year <= 0 || !latest.SetDate(1, 1, year + MinPerAllowForFrcstStrt + 1)) {
        return false;
    }
    --latest.DayNumber;
    // The members are written only once both dates are known, so a failure leaves the previous
    // window in place.
    EarliestForecastStart = earliest;
    LatestForecastStart = latest;
    return true;
}

bool TSimulationSettings::Unset(bool needLength) const {
    // Beyond the unset values, a data period that is empty or not a date makes
    // every count 0 instead of a count over nonsense dates.
    return ForecastStart.DayNumber <= 0 || DataStart.DayNumber <= 0 || DataEnd.DayNumber <= 0 ||
           DataStart.DayNumber > DataEnd.DayNumber || HistStartDay == 0 || HistStartMonth == 0 ||
           (needLength && ForecastLength == 0);
}

// Example: with DataStart 15 March 1950, a historical start of 1 January falls before the data, so
// the result is 1951. A start of 1 June gives 1950.
int TSimulationSettings::FirstHistoricalYear() const {
    const int year = YearOf(DataStart);
    if (year <= 0) {
        return 0;
    }
    return TDate::Of(HistStartDay, HistStartMonth, year) < DataStart.DayNumber ? year + 1 : year;
}

int TSimulationSettings::CountPossibleSeries() const {
    if (Unset(true)) {
        return 0;
    }
    const TDate end = ForecastEnd();
    if (end.DayNumber <= 0) {
        return 0;
    }
    // The day distance from the forecast start to its last day. Each series lasts the same number
    // of days from its own start.
    const long long span = static_cast<long long>(end.DayNumber) - ForecastStart.DayNumber;
    const int first = FirstHistoricalYear();
    int count = 0;
    // Series start a year apart, so the loop ends within the data's years.
    while (static_cast<long long>(TDate::Of(HistStartDay, HistStartMonth, first + count)) + span <=
           DataEnd.DayNumber) {
        ++count;
    }
    return count;
}

// MaxForecastLength passes Unset(false) because it searches for the length itself, so an unset
// ForecastLength must not block it.
int TSimulationSettings::MaxForecastLength() const {
    if (Unset(false)) {
        return 0;
    }
    const std::int32_t start = TDate::Of(HistStartDay, HistStartMonth, FirstHistoricalYear());
    // If even the first series would start after the data, no length fits.
    if (start > DataEnd.DayNumber) {
        return 0;
    }
    const auto fits = [&](int length) {
        // fits checks only the first series. Later series start a year later and are limited by
        // CountPossibleSeries instead.
        const TDate end = ForecastEndDate(ForecastStart, length);
        return end.DayNumber > 0 &&
               static_cast<long long>(start) + end.DayNumber - ForecastStart.DayNumber <=
                   DataEnd.DayNumber;
    };
    // A month is at most 31 days and a later start adds less than one month,
    // so this length always fits; step down in case it does not.
    int length = std::max(0, (DataEnd.DayNumber - start) / 31 - 1);
    while (length > 0 && !fits(length)) {
        --length;
    }
    // The cap keeps the result storable in the int16 ForecastLength.
    while (length < std::numeric_limits<std::int16_t>::max() && fits(length + 1)) {
        ++length;
    }
    return length;
}

int TSimulationSettings::ShownSeries() const {
    // Caps the count at the size of SeriesSelected, so indices 1..ShownSeries() are always in
    // range.
    return std::min(NoFrcstsPssbl, kMaxHistoricalYears);
}

int TSimulationSettings::SelectedSeries() const {
    int count = 0;
    for (int i = 1; i <= ShownSeries(); ++i) {
        // Flags beyond the shown count are not counted, even if they are still set.
        count += SeriesSelected[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
    }
    return count;
}

// Moves each flag so that it stays with its calendar year. Example: old base 1950 and new base
// 1952 give shift 2. The flag at i = 3 (1952) moves to j = 1, and the flags for 1950 and 1951 are
// dropped because j < 1.
void TSimulationSettings::ReindexFlags(int newHistStrtYr) {
    const int shift = newHistStrtYr - HistStrtYr;
    // HistStrtYr 0 means there is no earlier base, so the flags are kept at their indices and only
    // the base is set.
    if (HistStrtYr != 0 && shift != 0) {
        // The flags are built in a separate array so that moving one does not overwrite a flag
        // that has not been read yet.
        OneBased<std::int16_t, kMaxHistoricalYears> moved{};
        for (int i = 1; i <= kMaxHistoricalYears; ++i) {
            const int j = i - shift;
            if (SeriesSelected[static_cast<std::size_t>(i)] != 0 && j >= 1 &&
                j <= kMaxHistoricalYears) {
                moved[static_cast<std::size_t>(j)] = 1;
            }
        }
        SeriesSelected = moved;
    }
    HistStrtYr = static_cast<std::int16_t>(newHistStrtYr);
}

void TSimulationSettings::ClearFlagsFrom(int firstCleared) {
    // The start is clamped to 1. A start above kMaxHistoricalYears clears nothing.
    for (int i = std::max(1, firstCleared); i <= kMaxHistoricalYears; ++i) {
        SeriesSelected[static_cast<std::size_t>(i)] = 0;
    }
}

bool TSimulationSettings::Feasible(bool periods, bool window, int maxLength) const {
    // A length below one month or a historical start that is no day of the
    // year can only come from a damaged settings file; such settings are not
    // feasible.
    return periods && window && EarliestForecastStart.DayNumber <= ForecastStart.DayNumber &&
           ForecastStart.DayNumber <= LatestForecastStart.DayNumber && maxLength > 0 &&
           maxLength >= ForecastLength && ForecastLength >= 1 &&
           IsValidDate(HistStartDay, HistStartMonth, 1988);
}

// MinPerAllowForFrcstStrt, DefaultForecastLength and Today are kept, because they are preferences
// rather than study settings.
void TSimulationSettings::Reset() {
    Areas.clear();
    ForecastStart = TDate{};
    HistStartDay = HistStartMonth = 0;
    ForecastLength = 0;
    HistStrtYr = 0;
    SeriesSelected.fill(0);
    DataStart = DataEnd = LatestDataEnd = TDate{};
    EarliestForecastStart = LatestForecastStart = TDate{};
    NoFrcstsPssbl = 0;
    Valid = Dirty = Invalid = false;
}

void TSimulationSettings::SetUpFresh(const fs_path& dir) {
    const bool periods = ReadAreaPeriods(dir);
    if (Areas.empty()) {
        Reset();
        return;
    }
    ComputeForecastStartWindow();
    // The fresh forecast start is the first day after the latest data, and the historical start
    // takes that date's day and month.
    ForecastStart = EarliestForecastStart;
    int d = 0, m = 0, y = 0;
    ForecastStart.GetDate(d, m, y);
    HistStartDay = static_cast<std::int16_t>(d);
    HistStartMonth = static_cast<std::int16_t>(m);
    SeriesSelected.fill(0);
    // MaxForecastLength is called while ForecastLength is still 0; it only has to show that some
    // length fits.
    if (periods && MaxForecastLength() > 0) {
        ForecastLength = DefaultForecastLength;
        NoFrcstsPssbl = CountPossibleSeries();
        // Every shown year is selected before HistStrtYr is set, so the flags are indexed from the
        // first historical year.
        for (int i = 1; i <= ShownSeries(); ++i) {
            SeriesSelected[static_cast<std::size_t>(i)] = 1;
        }
        HistStrtYr = static_cast<std::int16_t>(FirstHistoricalYear());
        Valid = Dirty = true;
        Invalid = false;
    } else {
        // Without a common period, the count and base year are 0, and the settings are kept but
        // marked Invalid.
        NoFrcstsPssbl = periods ? CountPossibleSeries() : 0;
        HistStrtYr = static_cast<std::int16_t>(periods ? FirstHistoricalYear() : 0);
        Valid = Dirty = false;
        Invalid = true;
    }
}

bool TSimulationSettings::Load(const fs_path& dir) {
    SimulateFileContents file;
    bool readable = false;
    try {
        readable = ReadSimulateFile(dir, file);
    } catch (...) {
        // A malformed file still leaves the fresh state before the exception reaches the caller.
        Reset();
        throw;
    }
    Reset();
    if (!readable) {
        return false;
    }
    // The file's list is applied first. ReadAreaPeriods may then drop areas, and that difference
    // makes the result Dirty below.
    Areas = file.Areas;
    const bool periods = ReadAreaPeriods(dir);
    if (!periods) {
        Reset();
        return false;
    }
    ForecastStart = file.ForecastStart;
    HistStartDay = file.HistStartDay;
    HistStartMonth = file.HistStartMonth;
    ForecastLength = file.ForecastLength;
    const bool window = ComputeForecastStartWindow();
    // HistStrtYr is recomputed from the current data rather than read from the file. The stored
    // years are matched by calendar year.
    HistStrtYr = static_cast<std::int16_t>(FirstHistoricalYear());
    NoFrcstsPssbl = CountPossibleSeries();
    // Only years that still have a complete series are taken over.
    const int shown = ShownSeries();
    // The take count is bounded by the years listed, the flag array, the years still possible and
    // the vector actually read.
    const int take = std::min<int>({file.ListedYears, kMaxHistoricalYears, NoFrcstsPssbl,
                                    static_cast<int>(file.SelectedYears.size())});
    int taken = 0;
    for (int k = 0; k < take; ++k) {
        // Example: year 1955 with HistStrtYr 1951 gives index 5. Years before the base, or beyond
        // the shown count, are skipped.
        const int index = file.SelectedYears[static_cast<std::size_t>(k)] - HistStrtYr + 1;
        if (index >= 1 && index <= shown) {
            SeriesSelected[static_cast<std::size_t>(index)] = 1;
            ++taken;
        }
    }
    const int maxLength = MaxForecastLength();
    const bool feasible = Feasible(periods, window, maxLength);
    Valid = feasible;
    Invalid = !feasible;
    // A feasible load counts as unsaved when areas were dropped or a listed year could not be
    // kept. An infeasible one never does.
    Dirty = feasible && (Areas != file.Areas || taken < file.ListedYears);
    // The result is true whenever the file and periods were read, even if the settings turn out
    // infeasible.
    return true;
}

SimulateFileContents TSimulationSettings::FileContents() const {
    SimulateFileContents c;
    c.Areas = Areas;
    c.ForecastStart = ForecastStart;
    c.HistStartDay = HistStartDay;
    c.HistStartMonth = HistStartMonth;
    c.DateOfForecast = Today;
    c.ForecastLength = ForecastLength;
    // The first year and count are recomputed rather than taken from HistStrtYr and NoFrcstsPssbl,
    // so the file matches the current data.
    const int first = FirstHistoricalYear();
    const int possible = CountPossibleSeries();
    c.HistStrtYr = static_cast<std::int16_t>(first);
    c.NoFrcstsPssbl = static_cast<std::int16_t>(
        std::min<int>(possible, std::numeric_limits<std::int16_t>::max()));
    for (int i = 1; i <= std::min(possible, kMaxHistoricalYears); ++i) {
        if (SeriesSelected[static_cast<std::size_t>(i)] == 1) {
            c.SelectedYears.push_back(static_cast<std::int16_t>(first + i - 1));
        }
    }
    c.ListedYears = static_cast<std::int16_t>(c.SelectedYears.size());
    return c;
}

void TSimulationSettings::WriteSimulateFile(const fs_path& dir) {
    WriteSimulateFileContents(dir, FileContents());
    // Dirty is cleared only after the write returns. A throwing write leaves the changes marked
    // unsaved.
    Dirty = false;
}

void TSimulationSettings::Revalidate(const fs_path& dir) {
    const bool periods = ReadAreaPeriods(dir);
    if (Areas.empty()) {
        Reset();
        return;
    }
    const bool window = ComputeForecastStartWindow();
    // Flags are re-indexed only with a common period, since FirstHistoricalYear needs DataStart.
    if (periods) {
        ReindexFlags(FirstHistoricalYear());
    }
    NoFrcstsPssbl = periods ? CountPossibleSeries() : 0;
    // Flags for years without a complete series are cleared. With no possible series, this clears
    // every flag.
    ClearFlagsFrom(NoFrcstsPssbl + 1);
    const bool feasible = Feasible(periods, window, MaxForecastLength());
    // Every feasible revalidation marks the settings as unsaved.
    Valid = Dirty = feasible;
    Invalid = !feasible;
}

ChangeOutcome TSimulationSettings::TryForecastStart(const fs_path& dir, const TDate& start,
                                                    bool matchHistorical, IMessageBox& messages) {
    if (start.DayNumber == ForecastStart.DayNumber) {
        return ChangeOutcome::Unchanged;
    }
    const TDate previousStart = ForecastStart;
    const std::int16_t previousDay = HistStartDay;
    const std::int16_t previousMonth = HistStartMonth;
    ForecastStart = start;
    if (matchHistorical) {
        int d = 0, m = 0, y = 0;
        ForecastStart.GetDate(d, m, y);
        HistStartDay = static_cast<std::int16_t>(d);
        HistStartMonth = static_cast<std::int16_t>(m);
    }
    // The check uses the data period from the last read. The start window is judged later by
    // Revalidate through Feasible.
    if (MaxForecastLength() < ForecastLength) {
        ShowInfeasibleMessage(messages);
        ForecastStart = previousStart;
        HistStartDay = previousDay;
        HistStartMonth = previousMonth;
        return ChangeOutcome::Refused;
    }
    // Accepted values are rechecked against freshly read climate files.
    Revalidate(dir);
    return ChangeOutcome::Accepted;
}

ChangeOutcome TSimulationSettings::TryHistoricalStart(const fs_path& dir, int day, int month,
                                                      IMessageBox& messages) {
    if (day == HistStartDay && month == HistStartMonth) {
        return ChangeOutcome::Unchanged;
    }
    const std::int16_t previousDay = HistStartDay;
    const std::int16_t previousMonth = HistStartMonth;
    HistStartDay = static_cast<std::int16_t>(day);
    HistStartMonth = static_cast<std::int16_t>(month);
    if (MaxForecastLength() < ForecastLength) {
        ShowInfeasibleMessage(messages);
        HistStartDay = previousDay;
        HistStartMonth = previousMonth;
        return ChangeOutcome::Refused;
    }
    Revalidate(dir);
    return ChangeOutcome::Accepted;
}

void TSimulationSettings::SetForecastLength(const fs_path& dir, std::int16_t length) {
    ForecastLength = length;
    // The new length also becomes the length used by the next fresh set-up. No change is refused
    // here; Revalidate may mark the settings Invalid.
    DefaultForecastLength = length;
    Revalidate(dir);
}

void TSimulationSettings::SetMinPerAllowForFrcstStrt(const fs_path& dir, std::int16_t years) {
    MinPerAllowForFrcstStrt = years;
    // In the fresh state the value is only stored, ready for a later set-up.
    if (IsSetUp()) {
        Revalidate(dir);
    }
}

void TSimulationSettings::SetSelection(const fs_path& dir, const std::vector<std::uint8_t>& flags) {
    SeriesSelected.fill(0);
    for (std::size_t i = 0; i < flags.size() && i < static_cast<std::size_t>(kMaxHistoricalYears);
         ++i) {
        // flags[0] lands at index 1, the year HistStrtYr. Entries beyond kMaxHistoricalYears are
        // ignored.
        SeriesSelected[i + 1] = flags[i] != 0 ? 1 : 0;
    }
    Revalidate(dir);
}

void TSimulationSettings::SetAreas(const fs_path& dir, const std::vector<std::string>& areas) {
    // The fresh state is judged before the areas change, because Reset and assign would alter it.
    const bool fresh = !IsSetUp();
    if (areas.empty()) {
        Reset();
        return;
    }
    // Only the first kMaxAreas names are kept.
    Areas.assign(areas.begin(), areas.begin() + std::min<std::size_t>(areas.size(), kMaxAreas));
    if (fresh) {
        SetUpFresh(dir);
    } else {
        Revalidate(dir);
    }
}

} // namespace tessaret
