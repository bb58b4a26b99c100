// SPDX-License-Identifier: GPL-3.0-or-later
// GHCN-Daily .dly: one line per station, month and element; 31 groups of a
// 5-column value in tenths (-9999 missing) and three one-column flags. A
// value whose quality flag is set failed a check and counts as missing; a
// trace of precipitation (measurement flag T) is 0.
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "ingest/sources.h"

#include <fmt/format.h>
#include <map>

namespace tessaret::ingest {

namespace {

// Each day's group of 8 holds a 5-column value and three flags. kLastValueEnd = 21 + 240 + 5 = 266
// ends day 31's value, so its flags may be cut off.
constexpr std::size_t kValuesStart = 21; // 0-based column of day 1's value
constexpr std::size_t kGroupWidth = 8;
constexpr std::size_t kLastValueEnd = kValuesStart + 30 * kGroupWidth + 5;

// Other element codes give nothing, and their lines are skipped.
std::optional<Quantity> QuantityOf(std::string_view element) {
    if (element == "TMAX") {
        return Quantity::TMax;
    }
    if (element == "TMIN") {
        return Quantity::TMin;
    }
    if (element == "TAVG") {
        return Quantity::TMean;
    }
    if (element == "PRCP") {
        return Quantity::Precipitation;
    }
    return std::nullopt;
}

} // namespace

// Each line is checked for station, date, element and month order, then every kept day's integer
// value goes to the builder. Finish turns those values into the record.
SourceRecord ReadGhcnd(const std::string& label, std::string_view content) {
    SourceRecord source;
    source.Format = SourceFormat::Ghcnd;
    RecordBuilder builder(label);
    // The last month read of each element: months come in order.
    std::map<Quantity, std::int32_t> lastMonth;
    const auto lines = SourceLines(label, content);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const std::size_t number = n + 1;
        if (Trim(line).empty()) {
            continue;
        }
        const auto fail = [&](const std::string& what) {
            throw EFileError(fmt::format("{}, line {}: {}", label, number, what));
        };
        // The line must reach column 21 to hold the id (0-10), year (11-14), month (15-16) and
        // element (17-20).
        if (line.size() < kValuesStart) {
            fail("the line is too short for a GHCN-Daily record (station, year, month, element)");
        }
        const std::string_view id = Trim(line.substr(0, 11));
        // The first line's id fixes the station for the whole file.
        if (source.Station.Id.empty()) {
            source.Station.Id = std::string(id);
        } else if (id != source.Station.Id) {
            fail(fmt::format("station {} follows station {}; a file holds one station", id,
                             source.Station.Id));
        }
        int year = 0;
        int month = 0;
        if (!ParseInteger(line.substr(11, 4), year) || !ParseInteger(line.substr(15, 2), month) ||
            year < 1 || year > 9999 || month < 1 || month > 12) {
            fail(fmt::format("\"{}\" is no year and month", line.substr(11, 6)));
        }
        const std::optional<Quantity> quantity = QuantityOf(line.substr(17, 4));
        if (!quantity) {
            continue; // snow, weather types and the rest
        }
        // Length is checked only for kept elements, so short lines of skipped elements pass.
        if (line.size() < kLastValueEnd) {
            fail(fmt::format("the line ends at column {}; the values of 31 days reach column {}",
                             line.size(), kLastValueEnd));
        }
        // For example, March 2020 gives 2020 * 12 + 3 = 24243, one more than February.
        const std::int32_t monthIndex = year * 12 + month;
        const auto previous = lastMonth.find(*quantity);
        if (previous != lastMonth.end() && monthIndex <= previous->second) {
            fail(fmt::format("{} of {}/{} is not after the month before it", line.substr(17, 4),
                             month, year));
        }
        lastMonth[*quantity] = monthIndex;
        for (int day = 1; day <= 31; ++day) {
            const std::size_t at = kValuesStart + static_cast<std::size_t>(day - 1) * kGroupWidth;
            int value = 0;
            if (!ParseInteger(Trim(line.substr(at, 5)), value)) {
                fail(fmt::format("the value of day {} (\"{}\", columns {}-{}) is no number", day,
                                 line.substr(at, 5), at + 1, at + 5));
            }
            // A flag past the end of the line reads as blank.
            const char mflag = at + 5 < line.size() ? line[at + 5] : ' ';
            const char qflag = at + 6 < line.size() ? line[at + 6] : ' ';
            // Missing or flagged values are skipped before the date check, so day 31 of April
            // holding -9999 passes, while a real value there fails.
            if (value == -9999 || qflag != ' ') {
                continue;
            }
            if (!IsValidDate(day, month, year)) {
                fail(fmt::format("day {} of {}/{} does not exist but holds {}", day, month, year,
                                 value));
            }
            // A trace becomes 0 only for precipitation.
            if (*quantity == Quantity::Precipitation && mflag == 'T') {
                value = 0;
            }
            // The label lets later messages point at the source line and day.
            builder.Add(TDate::Of(day, month, year), *quantity, Exact::Of(value),
                        fmt::format("line {}, day {}", number, day));
        }
    }
    source.Days = builder.Finish();
    source.Settings.push_back("GHCN-Daily TMAX, TMIN (TAVG without them), PRCP in tenths; "
                              "quality-flagged values left out, traces as 0");
    return source;
}

} // namespace tessaret::ingest
