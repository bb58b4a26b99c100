// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the small selection dialogs accept as a date or a probability, and
// what their warning says otherwise. The dialogs read their fields, ask these
// rules after every keystroke and refuse OK while an entry is refused.
#include "foundation/dates.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaret {

// The warning of a refused entry whose rule has no other word for it.
inline constexpr const char* kInvalidEntryText = "Invalid Entry!";
// The warning of a probability with more digits than the scale has.
inline constexpr const char* kTooManyDigitsText = "Too Many Digits!";
// The note beside an accepted 29 February of a day and month.
inline constexpr const char* kLeapDayNote = "29 Feb used as 1 Mar in non leap years";

// The verdict on an entry: whether OK may close the dialog, and what the
// warning shows (why not, or a note on an accepted entry; empty: nothing).
struct EntryCheck {
    bool Accepted = false;
    std::string Warning;
};

// A day, month and year: a calendar date from `earliest` to `latest`; with
// `halfMonth` only the 1st or the 16th of a month.
EntryCheck CheckDate(int day, int month, int year, const TDate& earliest, const TDate& latest,
                     bool halfMonth);
// A day and month of no particular year: any day of a leap year, 29 February
// with the note that other years read it as 1 March.
EntryCheck CheckDayMonth(int day, int month);
// A month and year from the earliest to the latest month; with `quarter` only
// the last month of a quarter (March, June, September, December).
EntryCheck CheckMonthYear(int month, int year, int earliestMonth, int earliestYear, int latestMonth,
                          int latestYear, bool quarter);

// A probability as typed ("0.25", ".25", "1."), read with the current number
// of digits into units of the fixed-point scale, from `minimum` to `maximum`.
// Refused: more digits than the scale has (kTooManyDigitsText), anything else
// that is no number in range (" Invalid  Entry!").
struct ProbabilityCheck : EntryCheck {
    std::int32_t Value = 0; // when accepted
};
ProbabilityCheck CheckProbability(std::string_view text, std::int32_t minimum,
                                  std::int32_t maximum);

} // namespace tessaret
