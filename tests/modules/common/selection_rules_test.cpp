// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/fixed_point.h"
#include "modules/common/selection_rules.h"

#include <gtest/gtest.h>
#include <utility>

namespace tessaret {
namespace {

// Accepted dates lie between earliest and latest inclusive: 1.1.2000 and 30.11.2002 pass, while
// the days just outside fail. They must also exist on the calendar, so 29.2 passes only in 2000.
// With halfMonth set, only days 1 and 16 pass, and 15.3.2001 is refused.
TEST(SelectionRules, DateWithinItsRangeOnTheCalendarAndOnHalfMonths) {
    TDate earliest, latest;
    earliest.SetDate(1, 1, 2000);
    latest.SetDate(30, 11, 2002);
    struct Case {
        int day, month, year;
        bool halfMonth, accepted;
    };
    const Case cases[] = {
        {16, 3, 2001, true, true},   {15, 3, 2001, true, false},   {1, 3, 2001, true, true},
        {31, 4, 2001, false, false}, {29, 2, 2001, false, false},  {29, 2, 2000, false, true},
        {1, 1, 2000, false, true},   {31, 12, 1999, false, false}, {30, 11, 2002, false, true},
        {1, 12, 2002, false, false}, {1, 13, 2001, false, false},  {0, 3, 2001, false, false},
    };
    for (const Case& c : cases) {
        const EntryCheck check = CheckDate(c.day, c.month, c.year, earliest, latest, c.halfMonth);
        EXPECT_EQ(check.Accepted, c.accepted) << c.day << "." << c.month << "." << c.year;
        // Every refusal here carries the same warning text, and every acceptance an empty one.
        EXPECT_EQ(check.Warning, c.accepted ? "" : kInvalidEntryText);
    }
}

// With no year given, 29 February is accepted but still returns kLeapDayNote, so Warning can be
// non-empty on an accepted entry.
TEST(SelectionRules, DayMonthTakesEveryDayOfALeapYearAndNotesTheLeapDay) {
    struct Case {
        int day, month;
        bool accepted;
        const char* warning;
    };
    const Case cases[] = {{29, 2, true, kLeapDayNote},
                          {28, 2, true, ""},
                          {1, 7, true, ""},
                          {31, 12, true, ""},
                          {30, 2, false, kInvalidEntryText},
                          {31, 6, false, kInvalidEntryText},
                          {1, 0, false, kInvalidEntryText}};
    for (const Case& c : cases) {
        const EntryCheck check = CheckDayMonth(c.day, c.month);
        EXPECT_EQ(check.Accepted, c.accepted) << c.day << "." << c.month;
        EXPECT_EQ(check.Warning, c.warning) << c.day << "." << c.month;
    }
}

TEST(SelectionRules, MonthYearWithinItsMonthsAndOnQuarters) {
    struct Case {
        int month, year;
        bool quarter, accepted;
    };
    // From January 2000 to June 2001.
    const Case cases[] = {
        {7, 2001, false, false},  {6, 2001, false, true},   {1, 2000, false, true},
        {12, 1999, false, false}, {13, 2000, false, false}, {3, 2000, true, true},
        {4, 2000, true, false},   {12, 2000, true, true},   {9, 2001, true, false}};
    for (const Case& c : cases) {
        // The range runs from January 2000 to June 2001 inclusive. On quarters, 3 and 12 pass and
        // 4 fails; 9/2001 is refused because it lies after June 2001.
        const EntryCheck check = CheckMonthYear(c.month, c.year, 1, 2000, 6, 2001, c.quarter);
        EXPECT_EQ(check.Accepted, c.accepted) << c.month << "/" << c.year;
        EXPECT_EQ(check.Warning, c.accepted ? "" : kInvalidEntryText);
    }
}

TEST(SelectionRules, ProbabilityInRangeWithTheScalesDigits) {
    // Three digits make the scale 1000, so ".25" becomes 250, and the bounds 100 and 1000 stand
    // for 0.1 and 1.
    SetDigits(3);
    // From 0.1 to 1.
    const std::pair<const char*, std::int32_t> accepted[] = {
        {".25", 250}, {"1.", 1000}, {"0.100", 100}};
    for (const auto& [text, value] : accepted) {
        const ProbabilityCheck check = CheckProbability(text, 100, 1000);
        EXPECT_TRUE(check.Accepted) << text;
        EXPECT_EQ(check.Value, value) << text;
        EXPECT_EQ(check.Warning, "") << text;
    }
    // A fourth digit gets its own warning instead of the general one. Values outside 0.1 to 1,
    // text and the empty string all get the general one.
    const std::pair<const char*, const char*> refused[] = {{"0.3333", kTooManyDigitsText},
                                                           {"1.5", " Invalid  Entry!"},
                                                           {"0.05", " Invalid  Entry!"},
                                                           {"abc", " Invalid  Entry!"},
                                                           {"", " Invalid  Entry!"}};
    for (const auto& [text, warning] : refused) {
        const ProbabilityCheck check = CheckProbability(text, 100, 1000);
        EXPECT_FALSE(check.Accepted) << text;
        EXPECT_EQ(check.Warning, warning) << text;
    }
}

} // namespace
} // namespace tessaret
