// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reference settings, outlook dates and the default statements of each kind.
//
// API overview
//   ReferencePeriod                first and last reference year
//   ReferenceSettings              per kind reference years and quantile probabilities
//                                  (fixed point, defaults for 3 digits)
//   OutlookDate / OutlookDates     the outlook date of every dated kind
//   BuildMonthlyDefaults           kind 1: 14 outlooks x 4 tercile slots
//   BuildOld6To10Defaults          kind 2: 3 P and 5 T most-probable events
//   BuildDayPeriodDefaults         kinds 3 and 4 (length 610 or 814)
//   BuildEc1Defaults               kind 7: 3 T events
//   BuildEc3Defaults               kind 8: 4 seasons x (3 T + 3 P) events
//   BuildKindDefaults              any dated kind from OutlookDates and ReferenceSettings
// Every builder returns the kind's slots with their periods, reference years,
// quantile bands and climatological probabilities, all switched out of use;
// slots beyond the kind's count are empty. Years outside 1872..2127 raise
// ERangeError.
#include "outlooks/outlook_kinds.h"

#include <array>
#include <cstdint>

namespace tessaret {

struct ReferencePeriod {
    int Begin = 1961;
    int End = 1990;
    friend bool operator==(const ReferencePeriod&, const ReferencePeriod&) = default;
};

struct ReferenceSettings {
    // Kind 1.
    ReferencePeriod Monthly;
    std::int32_t MonthlyLower = 333;
    std::int32_t MonthlyUpper = 667;
    // Kind 2: temperature quantiles T1..T4, precipitation lower and upper.
    ReferencePeriod Old6To10;
    std::array<std::int32_t, 4> Old6To10T{100, 300, 700, 900};
    std::int32_t Old6To10PLower = 333;
    std::int32_t Old6To10PUpper = 667;
    // Kind 3.
    ReferencePeriod New6To10;
    std::int32_t New6To10Lower = 333;
    std::int32_t New6To10Upper = 667;
    // Kind 4.
    ReferencePeriod Day8To14;
    std::int32_t Day8To14Lower = 333;
    std::int32_t Day8To14Upper = 667;
    // Kinds 7 and 8 share the temperature years and the quantiles; kind 8's
    // precipitation slots have years of their own.
    ReferencePeriod EcTemperature{1963, 1993};
    ReferencePeriod EcPrecipitation{1961, 1990};
    std::int32_t EcLower = 333;
    std::int32_t EcUpper = 667;

    friend bool operator==(const ReferenceSettings&, const ReferenceSettings&) = default;
};

// Kinds 1 and 8 use month and year only (Day stays 1).
struct OutlookDate {
    int Day = 1;
    int Month = 1;
    int Year = 1995;
    friend bool operator==(const OutlookDate&, const OutlookDate&) = default;
};

struct OutlookDates {
    OutlookDate Monthly;  // kind 1: month, year
    OutlookDate Old6To10; // kind 2: first day of the five-day period
    OutlookDate New6To10; // kind 3
    OutlookDate Day8To14; // kind 4: first day of the seven-day period
    OutlookDate Ec1Month; // kind 7: the 1st or the 16th
    OutlookDate Ec3Month; // kind 8: month, year
    friend bool operator==(const OutlookDates&, const OutlookDates&) = default;
};

// Outlook 1 covers month M; outlook k = 2..14 the three months from M+k-2.
// P slots get code 18, T slots 8.
KindSlots BuildMonthlyDefaults(int month, int year, std::int32_t lower, std::int32_t upper,
                               int refBegin, int refEnd);

// Five days from the date; P slots 1..3 code 17, T slots 4..8 code 7.
KindSlots BuildOld6To10Defaults(int day, int month, int year, int refBegin, int refEnd,
                                std::int32_t pLower, std::int32_t pUpper,
                                const std::array<std::int32_t, 4>& tQuantiles);

// length 610: five days from the date; 814: seven days. P slots 1, 2 code 18,
// T slots 3, 4 code 8. Another length raises EBadCallIntErr.
KindSlots BuildDayPeriodDefaults(int day, int month, int year, int length, int refBegin, int refEnd,
                                 std::int32_t lower, std::int32_t upper);

// Day d of month M to the day before d of M+1; all three slots code 7.
KindSlots BuildEc1Defaults(int day, int month, int year, int refBegin, int refEnd,
                           std::int32_t lower, std::int32_t upper);

// Season s = 1..4 covers the three months from M+3(s-1); T slots code 7 with
// the temperature years, P slots code 17 with the precipitation years.
KindSlots BuildEc3Defaults(int month, int year, std::int32_t lower, std::int32_t upper,
                           int tRefBegin, int tRefEnd, int pRefBegin, int pRefEnd);

// The builder of a dated kind (1, 2, 3, 4, 7, 8) with its date and settings;
// other kinds raise EBadCallIntErr.
KindSlots BuildKindDefaults(OutlookKind kind, const OutlookDates& dates,
                            const ReferenceSettings& settings);

} // namespace tessaret
