// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dates are whole-number day counts: the proleptic Gregorian count in which
// 1 March of year 0 is day 1. Arithmetic on dates is arithmetic on the count.
#include "foundation/one_based.h"

#include <cstdint>
#include <string>

namespace tessaret {

// "Jan" .. "Dec", and entry 13 "Err"; modules index it by month number.
extern const OneBased<const char*, 13> MonthAbbrev;

class TDate {
public:
    // 0 or less: no date held.
    std::int32_t DayNumber = 0;

    // No validation beyond the year: days and months roll over (31 April is
    // 1 May, 29 February of a non-leap year is 1 March, day 0 is the last day
    // of the previous month). Returns false and changes nothing for year <= 0.
    bool SetDate(int day, int month, int year);
    // Returns false and writes nothing when no date is held.
    bool GetDate(int& day, int& month, int& year) const;

    // Day counts of day/month/year; 0 when the year is not positive.
    static std::int32_t Of(int day, int month, int year);
};

class TExtDate : public TDate {
public:
    std::int32_t Day = 0;
    std::int32_t Month = 0;
    std::int32_t Year = 0;

    // Fills Day, Month, Year from DayNumber; "Err" when no date is held.
    std::string MonthName();
};

// A triple is a valid date when it survives SetDate followed by GetDate.
bool IsValidDate(int day, int month, int year);

// 1 for 1 January, 366 for 31 December of a leap year.
int DayOfYear(const TDate& date);
// The day count of the given day of the year.
std::int32_t DayNumberFromDayOfYear(int dayOfYear, int year);

// Text forms: "1 Mar 2002", "29 Feb", "[1 Mar 2002 - 31 May 2002]".
// Months outside 1..12 show "Err".
std::string DateText(int day, int month, int year);
std::string DateText(const TDate& date);
std::string DayMonthText(int day, int month);
std::string DateRangeText(const TDate& first, const TDate& last);
const char* MonthAbbrevOf(int month);

} // namespace tessaret
