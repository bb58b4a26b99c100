// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/dates.h"

#include <fmt/format.h>

namespace tessaret {

// Filled from a zero-based list so that entry i holds month i, with "Err" at 13.
const OneBased<const char*, 13> MonthAbbrev = [] {
    OneBased<const char*, 13> t;
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                           "Aug", "Sep", "Oct", "Nov", "Dec", "Err"};
    for (std::size_t i = 1; i <= 13; ++i) {
        t[i] = names[i - 1];
    }
    return t;
}();

// Returns 0 when the year is not positive, because SetDate then leaves the fresh DayNumber at 0.
std::int32_t TDate::Of(int day, int month, int year) {
    TDate d;
    d.SetDate(day, month, year);
    return d.DayNumber;
}

bool TDate::SetDate(int day, int month, int year) {
    if (year <= 0) {
        return false;
    }
    // Computed in 64 bits so that absurd callers cannot overflow; the stored
    // count is 32-bit as every file and table expects.
    const long long yp = (month + 9LL) / 12 + year - 1; // year counted from March
    const long long c = yp / 100;
    const long long mp = (month + 9LL) % 12; // 0 = March .. 11 = February
    // Example: 1 January of year 1 has yp 0 and mp 10. (153*10+2)/5 is 306, so the count is 307.
    DayNumber = static_cast<std::int32_t>((153 * mp + 2) / 5 + 365 * yp + yp / 4 - c + c / 4 + day);
    return true;
}

bool TDate::GetDate(int& day, int& month, int& year) const {
    if (DayNumber <= 0) {
        return false;
    }
    long long n = DayNumber - 1; // days since 1 March of year 0
    // Peels off 400-year cycles of 146097 days, then centuries of 36524, 4-year groups of 1461 and
    // years of 365.
    const long long cycles = n / 146097;
    n -= cycles * 146097;
    long long century = n / 36524;
    if (century == 4) { // the last day of a 400-year cycle belongs to its fourth century
        century = 3;
    }
    n -= century * 36524;
    const long long group = n / 1461;
    n -= group * 1461;
    long long y = n / 365;
    if (y == 4) { // 29 February closing a 4-year group
        y = 3;
    }
    n -= y * 365;
    // Example: day 307 leaves n at 306, so mp is 1532/153 = 10, d is 1 and m is 1. Since m is at
    // most 2, the year moves up to 1, giving 1 January of year 1.
    const long long mp = (5 * n + 2) / 153;
    const long long d = n - (153 * mp + 2) / 5 + 1;
    long long yr = cycles * 400 + century * 100 + group * 4 + y;
    long long m = (mp + 2) % 12 + 1;
    if (m <= 2) {
        ++yr;
    }
    day = static_cast<int>(d);
    month = static_cast<int>(m);
    year = static_cast<int>(yr);
    return true;
}

std::string TExtDate::MonthName() {
    int d = 0, m = 0, y = 0;
    if (!GetDate(d, m, y)) {
        return "Err";
    }
    // Day, Month and Year are only overwritten on success; on failure they keep their old values.
    Day = d;
    Month = m;
    Year = y;
    return MonthAbbrev[static_cast<std::size_t>(m)];
}

bool IsValidDate(int day, int month, int year) {
    TDate d;
    if (!d.SetDate(day, month, year)) {
        return false;
    }
    int dd = 0, mm = 0, yy = 0;
    // A rolled-over triple fails here. 31 April is stored as 1 May and reads back as 1 and 5.
    return d.GetDate(dd, mm, yy) && dd == day && mm == month && yy == year;
}

int DayOfYear(const TDate& date) {
    int d = 0, m = 0, y = 0;
    if (!date.GetDate(d, m, y)) {
        return 0;
    }
    // Counts from 1 January of the date's own year, so 1 March of a non-leap year gives 60.
    return date.DayNumber - TDate::Of(1, 1, y) + 1;
}

std::int32_t DayNumberFromDayOfYear(int dayOfYear, int year) {
    const std::int32_t first = TDate::Of(1, 1, year);
    // A dayOfYear past the year's end lands in the next year.
    return first == 0 ? 0 : first + dayOfYear - 1;
}

const char* MonthAbbrevOf(int month) {
    return (month >= 1 && month <= 12) ? MonthAbbrev[static_cast<std::size_t>(month)]
                                       : MonthAbbrev[13];
}

std::string DateText(int day, int month, int year) {
    return fmt::format("{} {} {}", day, MonthAbbrevOf(month), year);
}

std::string DateText(const TDate& date) {
    int d = 0, m = 0, y = 0;
    if (!date.GetDate(d, m, y)) {
        return "Err";
    }
    return DateText(d, m, y);
}

std::string DayMonthText(int day, int month) {
    return fmt::format("{} {}", day, MonthAbbrevOf(month));
}

std::string DateRangeText(const TDate& first, const TDate& last) {
    // Either side shows "Err" on its own when it holds no date.
    return "[" + DateText(first) + " - " + DateText(last) + "]";
}

} // namespace tessaret
