// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ProbStatement: one probability statement, the common record of outlooks,
// user statements, constraints and objective events.
//
// API overview
//   ProbStatement                 the record (Code, period, year offsets, quantile band, p)
//   InUse / IsStatementCode       1..5, 11..15 in use; 1..20 statements
//   VariableOf / RelationOf       T for 1..10, P for 11..20; "<" "<=" "=" ">=" ">"
//   RelationText                  the relation as text
//   StatementCode                 builds a code from variable, relation and use
//   SwitchedOutOfUse / SwitchedIntoUse / SwitchedUse   code +/- 5, data untouched
//   YearToOffset / OffsetToYear   years 1872..2127 <-> signed offsets from 2000
//   ERangeError                   a year (or other field) outside what the record holds
//   PeriodStartYear / PeriodEndYear / PeriodStart / PeriodEnd / PeriodLength
//                                 the calendar period (a Dec-Feb period ends next year)
//   SetPeriod                     fills start/end fields from two dates
//   EventComponent / SetEventComponent / ClearEventComponents
//                                 composite objective events keep 19 signed component
//                                 bytes in place of the fields after Code
//   kEventAnd / kEventOr / kEventComplement / kObjectiveMark   event type codes
#include "foundation/dates.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tessaret {

// A value that the record cannot hold (a year outside 1872..2127).
class ERangeError : public std::range_error {
public:
    using std::range_error::range_error;
};

// Field order and widths are those of the stored record: slot arrays and the
// constraint set copy it as a whole value.
struct ProbStatement {
    std::uint8_t Code = 0; // 0 empty; see the code rules below
    std::uint8_t StartDay = 0;
    std::uint8_t StartMonth = 0;
    std::uint8_t EndDay = 0;
    std::uint8_t EndMonth = 0;
    std::int8_t YearOffset = 0;      // start year - 2000
    std::int8_t RefBeginOffset = 0;  // first reference year - 2000
    std::int8_t RefEndOffset = 0;    // last reference year - 2000
    std::int32_t LowerQuantProb = 0; // fixed point; 0 = no lower bound
    std::int32_t UpperQuantProb = 0; // fixed point; Scale = no upper bound
    std::int32_t Probability = 0;    // fixed point

    friend bool operator==(const ProbStatement&, const ProbStatement&) = default;
};

// ---- Codes ---------------------------------------------------------------

enum class StatementVariable { None, Temperature, Precipitation };

// In the order of the codes within each group of five.
enum class Relation { Less = 1, LessEqual = 2, Equal = 3, GreaterEqual = 4, Greater = 5 };

// Objective-event types (the record's Code); a designated event adds 100.
inline constexpr int kEventTemperature = 1;
inline constexpr int kEventPrecipitation = 11;
inline constexpr int kEventAnd = 21;
inline constexpr int kEventOr = 22;
inline constexpr int kEventComplement = 23;
inline constexpr int kObjectiveMark = 100;

// Statements 1..5 and 11..15 take part as constraints.
constexpr bool InUse(int code) {
    return (code >= 1 && code <= 5) || (code >= 11 && code <= 15);
}

// 1..20: a probability statement, in use or not.
constexpr bool IsStatementCode(int code) {
    return code >= 1 && code <= 20;
}

// Temperature for 1..10, precipitation for 11..20, None otherwise.
constexpr StatementVariable VariableOf(int code) {
    if (code >= 1 && code <= 10) {
        return StatementVariable::Temperature;
    }
    if (code >= 11 && code <= 20) {
        return StatementVariable::Precipitation;
    }
    return StatementVariable::None;
}

// The ((code - 1) mod 5)-th relation; meaningful for statement codes 1..20.
constexpr Relation RelationOf(int code) {
    const int r = ((code - 1) % 5 + 5) % 5;
    return static_cast<Relation>(r + 1);
}

// "<", "<=", "=", ">=", ">".
const char* RelationText(Relation relation);

// The code of a statement of that variable and relation (None gives 0).
constexpr std::uint8_t StatementCode(StatementVariable variable, Relation relation, bool inUse) {
    if (variable == StatementVariable::None) {
        return 0;
    }
    int code = static_cast<int>(relation);
    if (!inUse) {
        code += 5;
    }
    if (variable == StatementVariable::Precipitation) {
        code += 10;
    }
    return static_cast<std::uint8_t>(code);
}

// Switching use adds or subtracts 5 and leaves everything else alone, so a
// statement switched out and back in is the same statement. Codes that are
// not statements, or already in the asked state, are returned unchanged.
constexpr std::uint8_t SwitchedOutOfUse(std::uint8_t code) {
    return InUse(code) ? static_cast<std::uint8_t>(code + 5) : code;
}
constexpr std::uint8_t SwitchedIntoUse(std::uint8_t code) {
    return IsStatementCode(code) && !InUse(code) ? static_cast<std::uint8_t>(code - 5) : code;
}
constexpr std::uint8_t SwitchedUse(std::uint8_t code) {
    return InUse(code) ? SwitchedOutOfUse(code) : SwitchedIntoUse(code);
}

// ---- Years ---------------------------------------------------------------

inline constexpr int kBaseYear = 2000;
inline constexpr int kFirstRecordYear = 1872; // 2000 - 128
inline constexpr int kLastRecordYear = 2127;  // 2000 + 127

// Raises ERangeError for a year outside 1872..2127.
std::int8_t YearToOffset(int year);
constexpr int OffsetToYear(std::int8_t offset) {
    return kBaseYear + offset;
}

// ---- Periods ---------------------------------------------------------------

// The year of the first day.
int PeriodStartYear(const ProbStatement& s);
// The first day's year, or the next one when the end day and month fall
// before the start day and month in the calendar (day counts decide, so a
// rolled-over day such as 31 April compares as 1 May).
int PeriodEndYear(const ProbStatement& s);
TDate PeriodStart(const ProbStatement& s);
TDate PeriodEnd(const ProbStatement& s);
// Days from the first to the last day, both included.
int PeriodLength(const ProbStatement& s);

// Start day, month and YearOffset from `first`; end day and month from
// `last`. Raises ERangeError when the start year cannot be held and
// EBadCallIntErr when a date is not set.
void SetPeriod(ProbStatement& s, const TDate& first, const TDate& last);

// ---- Composite objective events --------------------------------------------

// A composite objective event (AND, OR, COMPLEMENT) keeps 19 signed
// component bytes where a statement keeps its period, reference years and
// quantile fields: component 1..7 are the bytes StartDay .. RefEndOffset,
// 8..11 LowerQuantProb, 12..15 UpperQuantProb, 16..19 Probability (least
// significant byte first). Entry numbers 1..100 name components; 0 is none.
inline constexpr int kEventComponentCount = 19;
std::int8_t EventComponent(const ProbStatement& s, int k);
void SetEventComponent(ProbStatement& s, int k, std::int8_t value);
// All components 0 (no component); Code untouched.
void ClearEventComponents(ProbStatement& s);

} // namespace tessaret
