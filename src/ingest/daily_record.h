// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A daily record as a source gives it, before it becomes a climate file:
// every day from the first to the last day that holds a value, each with a
// daily mean temperature and a precipitation in tenths, or nothing where the
// source has none. Gaps are found and reported here, never filled silently.
#include "ingest/exact_values.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret::ingest {

// What a source gives for a day. The daily mean temperature is (max + min) / 2
// when both are given, else the given mean.
enum class Quantity : std::uint8_t { TMax, TMin, TMean, Precipitation };

struct DailyRecord {
    std::int32_t First = 0; // day count of the first day
    std::vector<std::optional<std::int16_t>> Temperature;
    std::vector<std::optional<std::int16_t>> Precipitation;

    std::int32_t Last() const { return First + static_cast<std::int32_t>(Temperature.size()) - 1; }
    bool Empty() const { return Temperature.empty(); }
    bool Complete(std::int32_t day) const;
};

// A run of days, first to last inclusive (day counts).
struct DaySpan {
    std::int32_t First = 0;
    std::int32_t Last = -1;
    std::int32_t Days() const { return Last - First + 1; }
    bool operator==(const DaySpan&) const = default;
};

// One value put into a one-day gap.
struct FilledValue {
    std::int32_t Day = 0;
    bool IsTemperature = true;
    std::int16_t Value = 0;
    std::int16_t Before = 0;
    std::int16_t After = 0;
};

// Collects the values of a source, each in tenths of its unit, and checks
// that every one fits the climate file. `where` names the place in the
// source ("line 12", "variable tmax, index 5") for errors, which are
// EFileError naming `fileLabel`.
class RecordBuilder {
public:
    explicit RecordBuilder(std::string fileLabel) : label_(std::move(fileLabel)) {}
    // A day holds each quantity once; a second value for it is an error.
    void Add(std::int32_t day, Quantity quantity, const Exact& tenths, std::string_view where);
    // The record from the first to the last day with a temperature or a
    // precipitation. EFileError when the source held none.
    DailyRecord Finish() const;

private:
    struct Day {
        std::optional<Exact> Values[4];
    };
    std::string label_;
    std::map<std::int32_t, Day> days_;
};

// Maximal runs of days that have both values, in order.
std::vector<DaySpan> CompleteSpans(const DailyRecord& record);
// Maximal runs of days that lack a value, in order.
std::vector<DaySpan> Gaps(const DailyRecord& record);
std::vector<DaySpan> GapsWithin(const DailyRecord& record, DaySpan span);
// The longest complete span; of equally long ones the latest (a forecast
// starts from the end of the record). Nothing when no day is complete.
std::optional<DaySpan> LongestCompleteSpan(const DailyRecord& record);

// Fills every value missing on one day only, when the days before and after
// have that value: the mean of the two, rounded half away from zero. Runs of
// two or more missing days stay. Returns the values filled, in day order.
std::vector<FilledValue> FillSingleDays(DailyRecord& record);

// "2 Apr 2012" or "2 Apr 2012 .. 5 Apr 2012 (4 days)".
std::string SpanText(DaySpan span);
// Up to `shown` gaps listed, then the count of all: for reports and errors.
std::string GapsText(const std::vector<DaySpan>& gaps, std::size_t shown = 10);

} // namespace tessaret::ingest
