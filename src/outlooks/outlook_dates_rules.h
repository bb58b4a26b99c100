// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outlook date of every agency kind: the date it takes "today" (computed
// once from the system date when the outlooks window opens), the range the
// user may enter, the date dialog that asks for it and the captions of its two
// menu items.
#include "foundation/dates.h"
#include "outlooks/outlook_defaults.h"

#include <string>

namespace tessaret {

TDate DateOf(const OutlookDate& date);
OutlookDate OutlookDateOf(const TDate& date);

// The outlook date of a dated kind within the dates of an area; other kinds
// raise EBadCallIntErr.
OutlookDate& DateOfKind(OutlookDates& dates, OutlookKind kind);
const OutlookDate& DateOfKind(const OutlookDates& dates, OutlookKind kind);

// How a kind's date is asked for.
struct OutlookDateDialog {
    bool MonthAndYear = false; // month-and-year dialog, else day-month-year
    bool HalfMonth = false;    // only the 1st or 16th (EC 1-month)
    bool Quarter = false;      // only March, June, September, December (EC 3-month)
    std::string Caption;
    std::string Prompt;
};

struct OutlookDateRule {
    OutlookDate Today;
    OutlookDate Earliest;
    OutlookDate Latest;
    OutlookDateDialog Dialog;
};

// True for the kinds that have an outlook date (1, 2, 3, 4, 7, 8).
bool KindHasOutlookDate(OutlookKind kind);

// The today date and the limits of `kind` for the system date `systemDate`.
// Throws EBadCallIntErr for a kind without an outlook date.
OutlookDateRule DateRuleOf(OutlookKind kind, const OutlookDate& systemDate);

// True when `date` lies within the rule's limits (monthly kinds compare month
// and year only) and is a real calendar date.
bool DateWithinLimits(OutlookKind kind, const OutlookDateRule& rule, const OutlookDate& date);

// The date as the menus and the pane show it: "May 2026" for monthly kinds,
// "20 May 2026" for the others.
std::string OutlookDateText(OutlookKind kind, const OutlookDate& date);

// Captions of the Date-today and Enter-date menu items, with the date in
// brackets after a TAB.
std::string DateTodayCaption(OutlookKind kind, const OutlookDate& date);
std::string EnterDateCaption(OutlookKind kind, const OutlookDate& date);

} // namespace tessaret
