// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/errors.h"
#include "outlooks/outlook_dates_rules.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using K = OutlookKind;

// Each case gives a system date, a kind and the "today" date that the kind's rule derives from it.
// The monthly kind moves to the first of the month (20/5 gives 1/5). The three day kinds keep the
// system date. EC 1-month moves back to the 1st or the 16th (20/5 gives 16/5, 10/2 gives 1/2). EC
// 3-month moves back to the first of March, June, September or December, even across a year end
// (10/2/2026 gives 1/12/2025).
TEST(OutlookDateRules, TodayDates) {
    struct Case {
        OutlookDate system;
        K kind;
        OutlookDate today;
    };
    const Case cases[] = {
        {{20, 5, 2026}, K::Yrla1To3Month, {1, 5, 2026}},
        {{20, 5, 2026}, K::OldYrla6To10Day, {20, 5, 2026}},
        {{20, 5, 2026}, K::Yrla6To10Day, {20, 5, 2026}},
        {{20, 5, 2026}, K::Yrla8To14Day, {20, 5, 2026}},
        {{20, 5, 2026}, K::Ec1Month, {16, 5, 2026}},
        {{20, 5, 2026}, K::Ec3Month, {1, 3, 2026}},
        {{10, 2, 2026}, K::Ec3Month, {1, 12, 2025}},
        {{10, 2, 2026}, K::Ec1Month, {1, 2, 2026}},
        {{16, 12, 2026}, K::Ec1Month, {16, 12, 2026}},
        {{15, 12, 2026}, K::Ec3Month, {1, 12, 2026}},
        {{30, 11, 2026}, K::Ec3Month, {1, 9, 2026}},
    };
    for (const auto& c : cases) {
        // Tags any failure with the kind number and the system day and month, so the failing row
        // of the table can be found.
        SCOPED_TRACE(::testing::Message()
                     << KindNumber(c.kind) << " on " << c.system.Day << "/" << c.system.Month);
        EXPECT_EQ(DateRuleOf(c.kind, c.system).Today, c.today);
    }
}

// Every rule here is taken from 28 Dec 2026. Latest is the next month's first day for the monthly
// kind, 6 days ahead (3/1/2027) for the old 6-10 kind, and 8 days ahead (5/1/2027) for the 8-14
// kind.
TEST(OutlookDateRules, Limits) {
    const OutlookDate dec{28, 12, 2026};
    const auto monthly = DateRuleOf(K::Yrla1To3Month, dec);
    EXPECT_EQ(monthly.Earliest, (OutlookDate{1, 1, 1995}));
    EXPECT_EQ(monthly.Latest, (OutlookDate{1, 1, 2027})); // the month after the current one
    EXPECT_TRUE(DateWithinLimits(K::Yrla1To3Month, monthly, {1, 1, 2027}));
    // 1 Feb 2027 lies past Latest, and 1 Dec 1994 lies before Earliest.
    EXPECT_FALSE(DateWithinLimits(K::Yrla1To3Month, monthly, {1, 2, 2027}));
    EXPECT_FALSE(DateWithinLimits(K::Yrla1To3Month, monthly, {1, 12, 1994}));

    EXPECT_EQ(DateRuleOf(K::OldYrla6To10Day, dec).Latest, (OutlookDate{3, 1, 2027}));
    EXPECT_EQ(DateRuleOf(K::OldYrla6To10Day, dec).Earliest, (OutlookDate{1, 7, 1996}));
    EXPECT_EQ(DateRuleOf(K::Yrla6To10Day, dec).Earliest, (OutlookDate{1, 1, 1999}));
    const auto week2 = DateRuleOf(K::Yrla8To14Day, dec);
    EXPECT_EQ(week2.Latest, (OutlookDate{5, 1, 2027}));
    EXPECT_EQ(week2.Earliest, (OutlookDate{1, 1, 1998}));
    EXPECT_FALSE(DateWithinLimits(K::Yrla8To14Day, week2, {6, 1, 2027}));
    // 31 April is no calendar date, so it is refused although 2026 lies inside the limits.
    EXPECT_FALSE(DateWithinLimits(K::Yrla8To14Day, week2, {31, 4, 2026}));

    const auto ec1 = DateRuleOf(K::Ec1Month, dec);
    EXPECT_TRUE(ec1.Dialog.HalfMonth);
    EXPECT_EQ(ec1.Latest, (OutlookDate{16, 12, 2026}));
    // The half-month dialog takes only a half-month start: the 16th passes and the 15th does not.
    EXPECT_TRUE(DateWithinLimits(K::Ec1Month, ec1, {16, 3, 2000}));
    EXPECT_FALSE(DateWithinLimits(K::Ec1Month, ec1, {15, 3, 2000}));
    const auto ec3 = DateRuleOf(K::Ec3Month, dec);
    EXPECT_TRUE(ec3.Dialog.Quarter);
    // The quarter dialog takes June, a quarter start month, and refuses July of the same year.
    EXPECT_TRUE(DateWithinLimits(K::Ec3Month, ec3, {1, 6, 1996}));
    EXPECT_FALSE(DateWithinLimits(K::Ec3Month, ec3, {1, 7, 1996}));
    // User statements carry no date, so asking for their rule is a bad call.
    EXPECT_THROW(DateRuleOf(K::UserStatements, dec), EBadCallIntErr);
}

// A tab separates each caption from its bracketed date. Month kinds show month and year, and day
// kinds show the full day.
TEST(OutlookDateRules, Captions) {
    EXPECT_EQ(DateTodayCaption(K::Yrla1To3Month, {1, 5, 2026}),
              "&Date YRLA 1m && 3m Outlooks Today\t(May 2026)");
    EXPECT_EQ(EnterDateCaption(K::Yrla8To14Day, {20, 5, 2026}),
              "En&ter YRLA 8-14d Outlook Date...\t(20 May 2026)");
    EXPECT_EQ(DateTodayCaption(K::Ec3Month, {1, 3, 2026}),
              "Date EC 3m &Outlook As Most Recent\t(Mar 2026)");
    const auto rule = DateRuleOf(K::Yrla8To14Day, {20, 5, 2026});
    EXPECT_EQ(rule.Dialog.Prompt, "YRLA 8-14d Outlook Date (DAY 8)?");
    // DateOfKind returns a reference to the kind's own field, so assigning through it changes
    // dates.Ec1Month.
    OutlookDates dates;
    DateOfKind(dates, K::Ec1Month) = {16, 5, 2026};
    EXPECT_EQ(dates.Ec1Month, (OutlookDate{16, 5, 2026}));
}

} // namespace
} // namespace tessaret
