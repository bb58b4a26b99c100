// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/outlook_dates_rules.h"

#include "foundation/errors.h"

#include <fmt/format.h>

namespace tessaret {

namespace {

// Kinds 1 and 8 keep a month and year only. Their Day stays 1, so comparisons and text for them
// ignore the day.
bool IsMonthly(OutlookKind kind) {
    return kind == OutlookKind::Yrla1To3Month || kind == OutlookKind::Ec3Month;
}

// Adds days through the day number, so month and year ends carry over. For example, 28 Feb 2025
// plus 6 gives 6 Mar 2025.
OutlookDate AddDays(const OutlookDate& d, int days) {
    TDate t = DateOf(d);
    t.DayNumber += days;
    return OutlookDateOf(t);
}

// Counts months from year 0, so two months compare as plain integers. March 2026 gives 2026*12 + 2
// = 24314.
int MonthIndex(const OutlookDate& d) {
    return d.Year * 12 + d.Month - 1;
}

struct Captions {
    const char* today;
    const char* enter;
};

// Kinds 2 and 3 share one pair of captions. Any kind without an outlook date throws.
Captions CaptionsOf(OutlookKind kind) {
    switch (KindNumber(kind)) {
    case 1:
        return {"&Date YRLA 1m && 3m Outlooks Today", "&Enter YRLA 1m && 3m Outlooks Date..."};
    case 2:
    case 3:
        return {"D&ate YRLA 6-10d Outlook Today", "En&ter YRLA 6-10d Outlook Date..."};
    case 4:
        return {"D&ate YRLA 8-14d Outlook Today", "En&ter YRLA 8-14d Outlook Date..."};
    case 7:
        return {"Date E&C 1m Outlook As Most Recent", "Ente&r EC 1m Outlook Date..."};
    case 8:
        return {"Date EC 3m &Outlook As Most Recent", "Enter EC 3m Out&look Date..."};
    default:
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
}

} // namespace

TDate DateOf(const OutlookDate& date) {
    TDate t;
    t.SetDate(date.Day, date.Month, date.Year);
    return t;
}

OutlookDate OutlookDateOf(const TDate& date) {
    OutlookDate d;
    date.GetDate(d.Day, d.Month, d.Year);
    return d;
}

bool KindHasOutlookDate(OutlookKind kind) {
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
    case OutlookKind::OldYrla6To10Day:
    case OutlookKind::Yrla6To10Day:
    case OutlookKind::Yrla8To14Day:
    case OutlookKind::Ec1Month:
    case OutlookKind::Ec3Month:
        return true;
    default:
        return false;
    }
}

// Forwards to the const overload. Casting the const away is sound here because `dates` itself is
// not const.
OutlookDate& DateOfKind(OutlookDates& dates, OutlookKind kind) {
    return const_cast<OutlookDate&>(DateOfKind(static_cast<const OutlookDates&>(dates), kind));
}

const OutlookDate& DateOfKind(const OutlookDates& dates, OutlookKind kind) {
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
        return dates.Monthly;
    case OutlookKind::OldYrla6To10Day:
        return dates.Old6To10;
    case OutlookKind::Yrla6To10Day:
        return dates.New6To10;
    case OutlookKind::Yrla8To14Day:
        return dates.Day8To14;
    case OutlookKind::Ec1Month:
        return dates.Ec1Month;
    case OutlookKind::Ec3Month:
        return dates.Ec3Month;
    default:
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
}

// Each case fixes the date the kind takes as today, the earliest date the user may enter, and the
// latest. The latest is never before today.
OutlookDateRule DateRuleOf(OutlookKind kind, const OutlookDate& systemDate) {
    OutlookDateRule r;
    const OutlookDate today = systemDate;
    switch (KindNumber(kind)) {
    case 1: {
        // The monthly kind works on whole months. For 15 Dec 2025, today becomes 1 Dec 2025 and
        // the latest becomes 1 Jan 2026, one month ahead with the year carried.
        r.Today = {1, today.Month, today.Year};
        r.Earliest = {1, 1, 1995};
        r.Latest = today.Month == 12 ? OutlookDate{1, 1, today.Year + 1}
                                     : OutlookDate{1, today.Month + 1, today.Year};
        r.Dialog = {true, false, false, "Enter Month & Year", "YRLA 1m && 3m Outlooks Date?"};
        break;
    }
    case 2:
    case 3:
        r.Today = today;
        // The old and new 6-10-day kinds share this case and differ only in their earliest date.
        r.Earliest = kind == OutlookKind::OldYrla6To10Day ? OutlookDate{1, 7, 1996}
                                                          : OutlookDate{1, 1, 1999};
        // The user may enter up to six days past the system date.
        r.Latest = AddDays(today, 6);
        r.Dialog = {false, false, false, "Enter Day, Month, & Year",
                    "YRLA 6-10d Outlook Date (DAY 6)?"};
        break;
    case 4:
        r.Today = today;
        r.Earliest = {1, 1, 1998};
        // The 8-14-day kind allows up to eight days ahead.
        r.Latest = AddDays(today, 8);
        r.Dialog = {false, false, false, "Enter Day, Month, & Year",
                    "YRLA 8-14d Outlook Date (DAY 8)?"};
        break;
    case 7:
        // EC issues its 1-month outlook on the 1st and the 16th.
        r.Today = {today.Day >= 16 ? 16 : 1, today.Month, today.Year};
        r.Earliest = {1, 1, 1996};
        r.Latest = r.Today;
        r.Dialog = {false, true, false, "Enter Day 1 or 16, Month, & Year",
                    "EC 1m Outlook Date (1 or 16)?"};
        break;
    case 8: {
        // Seasons are issued in March, June, September and December; January
        // and February still belong to the December issue.
        int month = today.Month - today.Month % 3;
        int year = today.Year;
        if (month == 0) {
            month = 12;
            --year;
        }
        r.Today = {1, month, year};
        r.Earliest = {1, 1, 1996};
        r.Latest = r.Today;
        r.Dialog = {true, false, true, "Enter Month & Year", "EC 3m Outlook Date?"};
        break;
    }
    default:
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    return r;
}

// The check runs in three steps: the calendar, the dialog's restriction, then the range from
// Earliest to Latest inclusive.
bool DateWithinLimits(OutlookKind kind, const OutlookDateRule& rule, const OutlookDate& date) {
    if (IsMonthly(kind)) {
        // Monthly kinds check only month and year, since their dialog asks for no day.
        if (date.Month < 1 || date.Month > 12 || date.Year < 1) {
            return false;
        }
        if (rule.Dialog.Quarter && date.Month % 3 != 0) {
            return false;
        }
        // With month indices, a date anywhere in the latest month still passes, whatever its Day.
        return MonthIndex(date) >= MonthIndex(rule.Earliest) &&
               MonthIndex(date) <= MonthIndex(rule.Latest);
    }
    // The other kinds need a real calendar date before the day numbers are compared.
    if (!IsValidDate(date.Day, date.Month, date.Year)) {
        return false;
    }
    if (rule.Dialog.HalfMonth && date.Day != 1 && date.Day != 16) {
        return false;
    }
    const auto n = DateOf(date).DayNumber;
    return n >= DateOf(rule.Earliest).DayNumber && n <= DateOf(rule.Latest).DayNumber;
}

std::string OutlookDateText(OutlookKind kind, const OutlookDate& date) {
    if (IsMonthly(kind)) {
        // Monthly kinds show only the month abbreviation and the year.
        return fmt::format("{} {}", MonthAbbrevOf(date.Month), date.Year);
    }
    return DateText(date.Day, date.Month, date.Year);
}

std::string DateTodayCaption(OutlookKind kind, const OutlookDate& date) {
    // The date goes after a TAB, in brackets, following the kind's fixed caption.
    return fmt::format("{}\t({})", CaptionsOf(kind).today, OutlookDateText(kind, date));
}

std::string EnterDateCaption(OutlookKind kind, const OutlookDate& date) {
    return fmt::format("{}\t({})", CaptionsOf(kind).enter, OutlookDateText(kind, date));
}

} // namespace tessaret
