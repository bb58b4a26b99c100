// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/outlook_defaults.h"

#include "foundation/errors.h"
#include "foundation/fixed_point.h"

namespace tessaret {

namespace {

[[noreturn]] void BadCall() {
    throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
}

// Month `month` + `shift` of `year`, wrapped into 1..12 with the year carried.
void ShiftMonth(int month, int year, int shift, int& outMonth, int& outYear) {
    // Works through one month count, so any shift wraps correctly. Month 11 of 2025 shifted by 3
    // gives index 24313: year 24313/12 = 2026 and month 24313%12 + 1 = 2.
    const int index = year * 12 + (month - 1) + shift;
    outYear = index / 12;
    outMonth = index % 12 + 1;
}

TDate FirstOfMonth(int month, int year, int shift) {
    int m = 0, y = 0;
    ShiftMonth(month, year, shift, m, y);
    TDate d;
    d.SetDate(1, m, y);
    return d;
}

TDate LastOfMonth(int month, int year, int shift) {
    // The last day of a month is the first day of the next month, minus one day number. This
    // handles leap years and every month length.
    TDate d = FirstOfMonth(month, year, shift + 1);
    --d.DayNumber;
    return d;
}

TDate DayDate(int day, int month, int year) {
    TDate d;
    // Passing the year through YearToOffset makes years outside the statement range fail there. An
    // invalid day, month or year combination raises EBadCallIntErr.
    if (!d.SetDate(day, month, YearToOffset(year) + kBaseYear)) {
        BadCall();
    }
    return d;
}

TDate Plus(TDate d, int days) {
    d.DayNumber += days;
    return d;
}

// One statement over [first, last] on the band (lower, upper], climatological
// probability, reference years and the given not-in-use code.
ProbStatement Slot(std::uint8_t code, const TDate& first, const TDate& last, int refBegin,
                   int refEnd, std::int32_t lower, std::int32_t upper) {
    // The climatological probability is the width of the quantile band. For the band (333, 667] it
    // is 334.
    ProbStatement s;
    SetPeriod(s, first, last);
    s.Code = code;
    s.RefBeginOffset = YearToOffset(refBegin);
    s.RefEndOffset = YearToOffset(refEnd);
    s.LowerQuantProb = lower;
    s.UpperQuantProb = upper;
    s.Probability = upper - lower;
    return s;
}

// The out-of-use codes the defaults start from. The "equal" codes belong to the tercile kinds and
// the "at most" codes to the most-probable-event kinds.
constexpr std::uint8_t kTNotInUseEqual = 8;
constexpr std::uint8_t kPNotInUseEqual = 18;
constexpr std::uint8_t kTNotInUseAtMost = 7;
constexpr std::uint8_t kPNotInUseAtMost = 17;

// Lower P, upper P, lower T, upper T of one tercile outlook from `at`.
void TercileSlots(KindSlots& slots, int at, const TDate& first, const TDate& last, int refBegin,
                  int refEnd, std::int32_t lower, std::int32_t upper) {
    // Only the outer terciles are stored: (0, lower] and (upper, Scale()]. Slots at, at+1 are
    // precipitation and at+2, at+3 are temperature.
    const std::int32_t one = Scale();
    slots[at] = Slot(kPNotInUseEqual, first, last, refBegin, refEnd, 0, lower);
    slots[at + 1] = Slot(kPNotInUseEqual, first, last, refBegin, refEnd, upper, one);
    slots[at + 2] = Slot(kTNotInUseEqual, first, last, refBegin, refEnd, 0, lower);
    slots[at + 3] = Slot(kTNotInUseEqual, first, last, refBegin, refEnd, upper, one);
}

// Below, normal, above of one variable from `at`.
void ThreeWaySlots(KindSlots& slots, int at, std::uint8_t code, const TDate& first,
                   const TDate& last, int refBegin, int refEnd, std::int32_t lower,
                   std::int32_t upper) {
    // The three bands split [0, Scale()] at `lower` and `upper`, so their probabilities add up to
    // Scale().
    slots[at] = Slot(code, first, last, refBegin, refEnd, 0, lower);
    slots[at + 1] = Slot(code, first, last, refBegin, refEnd, lower, upper);
    slots[at + 2] = Slot(code, first, last, refBegin, refEnd, upper, Scale());
}

} // namespace

KindSlots BuildMonthlyDefaults(int month, int year, std::int32_t lower, std::int32_t upper,
                               int refBegin, int refEnd) {
    KindSlots slots;
    // Fourteen outlooks of four slots fill slots 1 to 56. Outlook k starts at slot 4k-3, so
    // outlook 14 uses 53 to 56.
    for (int k = 1; k <= 14; ++k) {
        // Outlook 1 is the first month alone; outlook k >= 2 starts k - 2
        // months after it and spans three months.
        const int startShift = k == 1 ? 0 : k - 2;
        // Outlook 1 runs from month M to M. Outlook 2 runs from M to M+2, and outlook 14 from M+12
        // to M+14.
        const int endShift = k == 1 ? 0 : k;
        const TDate first = FirstOfMonth(month, year, startShift);
        const TDate last = LastOfMonth(month, year, endShift);
        TercileSlots(slots, 4 * k - 3, first, last, refBegin, refEnd, lower, upper);
    }
    return slots;
}

KindSlots BuildOld6To10Defaults(int day, int month, int year, int refBegin, int refEnd,
                                std::int32_t pLower, std::int32_t pUpper,
                                const std::array<std::int32_t, 4>& t) {
    KindSlots slots;
    const TDate first = DayDate(day, month, year);
    // A five-day period: the start day plus four more.
    const TDate last = Plus(first, 4);
    ThreeWaySlots(slots, 1, kPNotInUseAtMost, first, last, refBegin, refEnd, pLower, pUpper);
    // The four temperature quantiles cut [0, Scale()] into five bands. Slot 4 is (0, t[0]] and
    // slot 8 is (t[3], Scale()].
    const std::int32_t bounds[6] = {0, t[0], t[1], t[2], t[3], Scale()};
    for (int i = 0; i < 5; ++i) {
        slots[4 + i] =
            Slot(kTNotInUseAtMost, first, last, refBegin, refEnd, bounds[i], bounds[i + 1]);
    }
    return slots;
}

KindSlots BuildDayPeriodDefaults(int day, int month, int year, int length, int refBegin, int refEnd,
                                 std::int32_t lower, std::int32_t upper) {
    // 610 and 814 select the 6-10-day and 8-14-day periods. No other length has a period.
    if (length != 610 && length != 814) {
        BadCall();
    }
    KindSlots slots;
    const TDate first = DayDate(day, month, year);
    // 610 covers five days (start plus 4) and 814 covers seven (start plus 6).
    const TDate last = Plus(first, length == 610 ? 4 : 6);
    TercileSlots(slots, 1, first, last, refBegin, refEnd, lower, upper);
    return slots;
}

KindSlots BuildEc1Defaults(int day, int month, int year, int refBegin, int refEnd,
                           std::int32_t lower, std::int32_t upper) {
    KindSlots slots;
    const TDate first = DayDate(day, month, year);
    int nextMonth = 0, nextYear = 0;
    ShiftMonth(month, year, 1, nextMonth, nextYear);
    // The period ends the day before the same day of the next month. 16 May gives 16 May to 15
    // June, and 1 Dec 2025 gives 1 Dec 2025 to 31 Dec 2025.
    const TDate last = Plus(DayDate(day, nextMonth, nextYear), -1);
    ThreeWaySlots(slots, 1, kTNotInUseAtMost, first, last, refBegin, refEnd, lower, upper);
    return slots;
}

KindSlots BuildEc3Defaults(int month, int year, std::int32_t lower, std::int32_t upper,
                           int tRefBegin, int tRefEnd, int pRefBegin, int pRefEnd) {
    KindSlots slots;
    // Season s spans months M+3(s-1) to M+3(s-1)+2. Its six slots start at 6s-5, so season 4 uses
    // slots 19 to 24.
    for (int s = 1; s <= 4; ++s) {
        const TDate first = FirstOfMonth(month, year, 3 * (s - 1));
        const TDate last = LastOfMonth(month, year, 3 * (s - 1) + 2);
        const int at = 6 * s - 5;
        // Temperature fills the first three slots of a season and precipitation the next three.
        // Each variable takes its own reference years.
        ThreeWaySlots(slots, at, kTNotInUseAtMost, first, last, tRefBegin, tRefEnd, lower, upper);
        ThreeWaySlots(slots, at + 3, kPNotInUseAtMost, first, last, pRefBegin, pRefEnd, lower,
                      upper);
    }
    return slots;
}

KindSlots BuildKindDefaults(OutlookKind kind, const OutlookDates& dates,
                            const ReferenceSettings& r) {
    // Each case passes the builder only the date and settings fields of its own kind. The other
    // fields of `dates` and `r` are not read.
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
        return BuildMonthlyDefaults(dates.Monthly.Month, dates.Monthly.Year, r.MonthlyLower,
                                    r.MonthlyUpper, r.Monthly.Begin, r.Monthly.End);
    case OutlookKind::OldYrla6To10Day: {
        const OutlookDate& d = dates.Old6To10;
        return BuildOld6To10Defaults(d.Day, d.Month, d.Year, r.Old6To10.Begin, r.Old6To10.End,
                                     r.Old6To10PLower, r.Old6To10PUpper, r.Old6To10T);
    }
    case OutlookKind::Yrla6To10Day: {
        const OutlookDate& d = dates.New6To10;
        return BuildDayPeriodDefaults(d.Day, d.Month, d.Year, 610, r.New6To10.Begin, r.New6To10.End,
                                      r.New6To10Lower, r.New6To10Upper);
    }
    case OutlookKind::Yrla8To14Day: {
        const OutlookDate& d = dates.Day8To14;
        return BuildDayPeriodDefaults(d.Day, d.Month, d.Year, 814, r.Day8To14.Begin, r.Day8To14.End,
                                      r.Day8To14Lower, r.Day8To14Upper);
    }
    case OutlookKind::Ec1Month: {
        const OutlookDate& d = dates.Ec1Month;
        return BuildEc1Defaults(d.Day, d.Month, d.Year, r.EcTemperature.Begin, r.EcTemperature.End,
                                r.EcLower, r.EcUpper);
    }
    case OutlookKind::Ec3Month:
        return BuildEc3Defaults(dates.Ec3Month.Month, dates.Ec3Month.Year, r.EcLower, r.EcUpper,
                                r.EcTemperature.Begin, r.EcTemperature.End, r.EcPrecipitation.Begin,
                                r.EcPrecipitation.End);
    default:
        // BadCall never returns, so no value is needed after the switch.
        BadCall();
    }
}

} // namespace tessaret
