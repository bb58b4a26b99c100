// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/dates.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

// Day numbers do not start at 1 for 1 January of year 1: it is 307, and 1 March is 366, since 366
// - 307 = 59 = 31 + 28 days of January and February. A year from 1 March later adds 365.
TEST(Dates, ReferenceDayCounts) {
    EXPECT_EQ(TDate::Of(1, 1, 1), 307);
    EXPECT_EQ(TDate::Of(1, 3, 1), 366);
    EXPECT_EQ(TDate::Of(1, 3, 2), 731);
    EXPECT_EQ(TDate::Of(1, 1, 2003) - TDate::Of(31, 12, 2002), 1);
}

TEST(Dates, RollOver) {
    // Each case pairs an out-of-range day or month with the ordinary date it rolls over to, so
    // both must give the same day number.
    struct Case {
        int d1, m1, y1, d2, m2, y2;
    } cases[] = {
        {29, 2, 2001, 1, 3, 2001}, // 29 February of a non-leap year is 1 March
        {0, 3, 2001, 28, 2, 2001}, // day 0 is the last day of the previous month
        {1, 13, 2001, 1, 1, 2002}, // month 13 is January of the next year
        {1, 14, 2001, 1, 2, 2002},
        {1, 0, 2001, 1, 12, 2000}, // month 0 is December of the previous year
        {31, 4, 2001, 1, 5, 2001},
        {29, 2, 1900, 1, 3, 1900}, // 1900 is not a leap year
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TDate::Of(c.d1, c.m1, c.y1), TDate::Of(c.d2, c.m2, c.y2))
            << c.d1 << "." << c.m1 << "." << c.y1;
    }
    // SetDate accepts 29 February 2001 and returns true, and GetDate then reads back the
    // rolled-over date.
    TDate d;
    ASSERT_TRUE(d.SetDate(29, 2, 2001));
    int day, month, year;
    ASSERT_TRUE(d.GetDate(day, month, year));
    EXPECT_EQ(day, 1);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, 2001);
}

// Steps through every day number from 1 January of year 1 to 31 December 9999. It checks GetDate
// against a calendar counted here independently, and checks that Of maps each date back to its
// number.
TEST(Dates, RoundTripOfEveryDayOfYearsOneTo9999) {
    TDate d;
    ASSERT_TRUE(d.SetDate(1, 1, 1));
    const std::int32_t last = TDate::Of(31, 12, 9999);
    int day = 1, month = 1, year = 1;
    static constexpr int kLen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (std::int32_t n = d.DayNumber; n <= last; ++n) {
        TDate x;
        x.DayNumber = n;
        int gd, gm, gy;
        ASSERT_TRUE(x.GetDate(gd, gm, gy));
        ASSERT_EQ(gd, day) << n;
        ASSERT_EQ(gm, month) << n;
        ASSERT_EQ(gy, year) << n;
        ASSERT_EQ(TDate::Of(day, month, year), n);
        // Gregorian leap rule: 1900 is not a leap year, 2000 is.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        const int len = kLen[month - 1] + (month == 2 && leap ? 1 : 0);
        if (++day > len) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
}

// Year 0 and negative years are refused, and DayNumber keeps its earlier value.
TEST(Dates, NoDateHeld) {
    TDate d;
    d.DayNumber = 12345;
    EXPECT_FALSE(d.SetDate(1, 1, 0));
    EXPECT_FALSE(d.SetDate(1, 1, -5));
    EXPECT_EQ(d.DayNumber, 12345);

    // A day number of 0 or below holds no date. GetDate fails without touching its outputs, and
    // MonthName gives "Err".
    TExtDate e;
    e.DayNumber = 0;
    int day = 7, month = 7, year = 7;
    EXPECT_FALSE(e.GetDate(day, month, year));
    EXPECT_EQ(day, 7);
    EXPECT_EQ(e.MonthName(), "Err");
    e.DayNumber = -3;
    EXPECT_EQ(e.MonthName(), "Err");
}

// Besides returning the abbreviation, MonthName stores the day, month and year in the Day, Month
// and Year fields.
TEST(Dates, MonthNameFillsFields) {
    TExtDate e;
    e.SetDate(1, 3, 2002);
    EXPECT_EQ(e.MonthName(), "Mar");
    EXPECT_EQ(e.Day, 1);
    EXPECT_EQ(e.Month, 3);
    EXPECT_EQ(e.Year, 2002);
    EXPECT_STREQ(MonthAbbrev[13], "Err");
}

TEST(Dates, Validity) {
    EXPECT_TRUE(IsValidDate(29, 2, 2000));
    EXPECT_FALSE(IsValidDate(29, 2, 1900));
    EXPECT_FALSE(IsValidDate(31, 4, 2001));
    EXPECT_FALSE(IsValidDate(1, 1, 0));
    EXPECT_TRUE(IsValidDate(31, 12, 9999));
}

// Days of the year count from 1, so 31 December is 365, or 366 in a leap year.
TEST(Dates, DayOfYear) {
    TDate d;
    d.SetDate(31, 12, 2001);
    EXPECT_EQ(DayOfYear(d), 365);
    d.SetDate(31, 12, 2000);
    EXPECT_EQ(DayOfYear(d), 366);
    d.SetDate(1, 1, 2000);
    EXPECT_EQ(DayOfYear(d), 1);
    EXPECT_EQ(DayNumberFromDayOfYear(366, 2000), TDate::Of(31, 12, 2000));
    // In 2001, day 60 comes after 31 + 28 = 59 days, which makes it 1 March.
    EXPECT_EQ(DayNumberFromDayOfYear(60, 2001), TDate::Of(1, 3, 2001));
}

TEST(Dates, TextForms) {
    TDate a, b;
    a.SetDate(1, 3, 2002);
    b.SetDate(31, 5, 2002);
    EXPECT_EQ(DateText(a), "1 Mar 2002");
    EXPECT_EQ(DayMonthText(29, 2), "29 Feb");
    EXPECT_EQ(DateRangeText(a, b), "[1 Mar 2002 - 31 May 2002]");
}

} // namespace
} // namespace tessaret
