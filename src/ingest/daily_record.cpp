// SPDX-License-Identifier: GPL-3.0-or-later
#include "ingest/daily_record.h"

#include "foundation/dates.h"
#include "foundation/files.h"

#include <fmt/format.h>
#include <stdexcept>

namespace tessaret::ingest {

namespace {

// Precipitation leaves the switch and takes the return after it, so every path of the function
// returns a name.
const char* QuantityName(Quantity q) {
    switch (q) {
    case Quantity::TMax:
        return "maximum temperature";
    case Quantity::TMin:
        return "minimum temperature";
    case Quantity::TMean:
        return "mean temperature";
    case Quantity::Precipitation:
        break;
    }
    return "precipitation";
}

// Walks each day of `within`, both ends included. A day where `has` holds after a day where it did
// not (or at the start) opens a new span, and each later such day stretches that span, so the
// spans are maximal and in day order. Example: days 10..15 with `has` true on 10, 11 and 13 give
// {10,11} and {13,13}. A span with Last < First gives none.
template <typename Has> std::vector<DaySpan> Runs(DaySpan within, Has has) {
    std::vector<DaySpan> runs;
    bool open = false;
    for (std::int32_t day = within.First; day <= within.Last; ++day) {
        if (has(day)) {
            if (!open) {
                runs.push_back({day, day});
                open = true;
            } else {
                runs.back().Last = day;
            }
        } else {
            open = false;
        }
    }
    return runs;
}

} // namespace

bool DailyRecord::Complete(std::int32_t day) const {
    // The day must lie within the record, since the index is not checked against the vectors'
    // size.
    const auto i = static_cast<std::size_t>(day - First);
    return Temperature[i].has_value() && Precipitation[i].has_value();
}

void RecordBuilder::Add(std::int32_t day, Quantity quantity, const Exact& tenths,
                        std::string_view where) {
    // Checked here, before storing, so that an out-of-range value is reported with the place it
    // came from.
    if (!ClimateValueOf(tenths)) {
        throw EFileError(fmt::format("{}, {}: the {} {} tenths lies outside what the climate file "
                                     "holds (-32768 .. 32767)",
                                     label_, where, QuantityName(quantity), tenths.Text()));
    }
    // The map makes an empty Day the first time a day is seen. Values is indexed in the order of
    // the Quantity enum.
    auto& slot = days_[day].Values[static_cast<int>(quantity)];
    if (slot) {
        throw EFileError(fmt::format("{}, {}: a second {} for {}", label_, where,
                                     QuantityName(quantity), DateText(TDate{day})));
    }
    slot = tenths;
}

DailyRecord RecordBuilder::Finish() const {
    DailyRecord record;
    // days_ is an ordered map, so these pairs come out in ascending day order, and front and back
    // are the first and last kept days.
    std::vector<std::pair<std::int32_t,
                          std::pair<std::optional<std::int16_t>, std::optional<std::int16_t>>>>
        values;
    for (const auto& [day, d] : days_) {
        const auto& v = d.Values;
        std::optional<std::int16_t> t;
        const auto& mx = v[static_cast<int>(Quantity::TMax)];
        const auto& mn = v[static_cast<int>(Quantity::TMin)];
        const auto& mean = v[static_cast<int>(Quantity::TMean)];
        try {
            // A max and min pair wins over a given mean. Example: max 250 and min 120 tenths give
            // (250 + 120) / 2 = 185.
            if (mx && mn) {
                t = ClimateValueOf((*mx + *mn) * Exact::Of(1, 2));
            } else if (mean) {
                t = ClimateValueOf(*mean);
            }
        } catch (const std::overflow_error&) {
            throw EFileError(fmt::format("{}: the temperatures of {} have too many digits", label_,
                                         DateText(TDate{day})));
        }
        std::optional<std::int16_t> p;
        if (const auto& pr = v[static_cast<int>(Quantity::Precipitation)]) {
            // Add already checked that this value fits, so it converts.
            p = ClimateValueOf(*pr);
        }
        // A day with only a maximum, or only a minimum, has no temperature. A day with neither
        // value is dropped, so it cannot stretch the record's ends.
        if (t || p) {
            values.push_back({day, {t, p}});
        }
    }
    if (values.empty()) {
        throw EFileError(
            fmt::format("{}: no day holds a daily temperature or precipitation", label_));
    }
    // Days between kept days that are not in `values` stay empty, which is how gaps show. Example:
    // kept days 100, 101 and 104 give 5 slots, with 102 and 103 empty.
    record.First = values.front().first;
    const auto days = static_cast<std::size_t>(values.back().first - record.First + 1);
    record.Temperature.assign(days, std::nullopt);
    record.Precipitation.assign(days, std::nullopt);
    for (const auto& [day, tp] : values) {
        const auto i = static_cast<std::size_t>(day - record.First);
        record.Temperature[i] = tp.first;
        record.Precipitation[i] = tp.second;
    }
    return record;
}

std::vector<DaySpan> CompleteSpans(const DailyRecord& record) {
    return Runs({record.First, record.Last()},
                [&](std::int32_t day) { return record.Complete(day); });
}

std::vector<DaySpan> Gaps(const DailyRecord& record) {
    return GapsWithin(record, {record.First, record.Last()});
}

std::vector<DaySpan> GapsWithin(const DailyRecord& record, DaySpan span) {
    // `span` must lie inside the record, because Complete indexes without a check.
    return Runs(span, [&](std::int32_t day) { return !record.Complete(day); });
}

std::optional<DaySpan> LongestCompleteSpan(const DailyRecord& record) {
    std::optional<DaySpan> best;
    for (const DaySpan& span : CompleteSpans(record)) {
        // `>=` lets a later span of equal length replace an earlier one, which keeps the latest.
        if (!best || span.Days() >= best->Days()) {
            best = span;
        }
    }
    return best;
}

std::vector<FilledValue> FillSingleDays(DailyRecord& record) {
    std::vector<FilledValue> filled;
    const std::size_t n = record.Temperature.size();
    // Starts at 1 and stops before n - 1 so both neighbours exist: the first and last days are
    // never filled, and a record of fewer than 3 days gets nothing.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const std::int32_t day = record.First + static_cast<std::int32_t>(i);
        for (const bool isTemperature : {true, false}) {
            // A filled day has a value on both sides, so a filled value is
            // never the neighbour of another missing one: filling in place
            // reads the record as the source gave it.
            auto& series = isTemperature ? record.Temperature : record.Precipitation;
            if (!series[i] && series[i - 1] && series[i + 1]) {
                // Example: a missing day between 10 and 14 becomes 12. Temperature and
                // precipitation are filled independently of each other.
                series[i] = MeanOfTwo(*series[i - 1], *series[i + 1]);
                filled.push_back({day, isTemperature, *series[i], *series[i - 1], *series[i + 1]});
            }
        }
    }
    return filled;
}

std::string SpanText(DaySpan span) {
    // A one-day span is shown as its date alone.
    if (span.First == span.Last) {
        return DateText(TDate{span.First});
    }
    return fmt::format("{} .. {} ({} days)", DateText(TDate{span.First}),
                       DateText(TDate{span.Last}), span.Days());
}

std::string GapsText(const std::vector<DaySpan>& gaps, std::size_t shown) {
    std::string text;
    for (std::size_t i = 0; i < gaps.size() && i < shown; ++i) {
        text += (i == 0 ? "" : "; ") + SpanText(gaps[i]);
    }
    // The total is added only when some gaps were left out of the list.
    if (gaps.size() > shown) {
        text += fmt::format("; ... ({} gaps in all)", gaps.size());
    }
    return text;
}

} // namespace tessaret::ingest
