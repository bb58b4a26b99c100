// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/common/selection_rules.h"

#include "foundation/fixed_point.h"

namespace tessaret {

namespace {

// A refusal carries kInvalidEntryText unless the rule passes another warning.
EntryCheck Refused(const char* warning = kInvalidEntryText) {
    return {false, warning};
}

EntryCheck Accepted(std::string note = {}) {
    return {true, std::move(note)};
}

} // namespace

EntryCheck CheckDate(int day, int month, int year, const TDate& earliest, const TDate& latest,
                     bool halfMonth) {
    // This check comes first so TDate::Of gets only a real date; 31 April is refused here.
    if (!IsValidDate(day, month, year)) {
        return Refused();
    }
    const std::int32_t n = TDate::Of(day, month, year);
    // Both bounds are inclusive and are compared as day numbers.
    if (n < earliest.DayNumber || n > latest.DayNumber) {
        return Refused();
    }
    if (halfMonth && day != 1 && day != 16) {
        return Refused();
    }
    return Accepted();
}

EntryCheck CheckDayMonth(int day, int month) {
    // 1988 is a leap year: every day that any year has.
    if (!IsValidDate(day, month, 1988)) {
        return Refused();
    }
    return day == 29 && month == 2 ? Accepted(kLeapDayNote) : Accepted();
}

EntryCheck CheckMonthYear(int month, int year, int earliestMonth, int earliestYear, int latestMonth,
                          int latestYear, bool quarter) {
    if (month < 1 || month > 12) {
        return Refused();
    }
    // Counts months from year zero: March 2001 is 3 + 12 * 2001 = 24015. The long long product
    // keeps a large year from overflowing int.
    const long long index = month + 12LL * year;
    if (index < earliestMonth + 12LL * earliestYear || index > latestMonth + 12LL * latestYear) {
        return Refused();
    }
    // Only months 3, 6, 9 and 12 pass.
    if (quarter && month % 3 != 0) {
        return Refused();
    }
    return Accepted();
}

ProbabilityCheck CheckProbability(std::string_view text, std::int32_t minimum,
                                  std::int32_t maximum) {
    // This text is spaced differently from kInvalidEntryText and is the one that out-of-range
    // probabilities show.
    constexpr const char* kOutOfRange = " Invalid  Entry!";
    ProbabilityCheck check;
    try {
        const std::int32_t value = StrToFixed(text, Digits());
        if (value < minimum || value > maximum) {
            check.Warning = kOutOfRange;
            return check;
        }
        check.Accepted = true;
        check.Value = value;
    } catch (const ETooManyDgtsErr&) {
        check.Warning = kTooManyDigitsText;
    } catch (const ESgnfDgtsErr&) {
        check.Warning = kOutOfRange;
    }
    return check;
}

} // namespace tessaret
