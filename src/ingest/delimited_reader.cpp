// SPDX-License-Identifier: GPL-3.0-or-later
// Delimited text: a preamble, a header line that names the columns, then one
// row per day. The separator (comma, semicolon or tab) and the header line
// are found by the column names; repeated names elsewhere in the header (such
// as several indicator columns all called "ind") do not matter as long as the
// columns read are named once.
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "ingest/sources.h"

#include <array>
#include <cctype>
#include <fmt/format.h>

namespace tessaret::ingest {

namespace {

// Only this many leading lines are tried as the header; a header further down is never found.
constexpr std::size_t kHeaderSearchLines = 1000;
// At most this many date fields, from the rows after the header, are used to guess the date
// format.
constexpr std::size_t kDateSampleRows = 50;

// Fields of one line; a field in double quotes may hold the separator, and
// "" inside it is one quote.
std::vector<std::string> SplitFields(std::string_view line, char separator) {
    // Starts with one empty field, so an empty line gives one empty field and a trailing separator
    // gives a trailing empty field. Example with a comma: a,"b,c","" gives a, then b,c, then an
    // empty field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote, and the second quote is
            // skipped.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back().push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back().push_back(c);
            }
        } else if (c == '"' && Trim(fields.back()).empty()) {
            fields.back().clear();
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

// Names are compared trimmed and in lower case, so " TMax " matches "tmax".
std::string Key(std::string_view name) {
    return ToLower(Trim(name));
}

const std::vector<std::string>& Candidates(Quantity q) {
    // The four lists follow the order of the Quantity enum. Within a list, an earlier name wins
    // when several are present, since FirstPresent tries them in order.
    static const std::array<std::vector<std::string>, 4> names{{
        {"maxtp", "tmax", "tx", "max_temp", "maxtemp", "temp_max", "max temperature",
         "maximum temperature", "tmax_c"},
        {"mintp", "tmin", "tn", "min_temp", "mintemp", "temp_min", "min temperature",
         "minimum temperature", "tmin_c"},
        {"tmean", "tavg", "tg", "meantp", "mean_temp", "temp_mean", "mean temperature", "tas",
         "temperature", "temp"},
        {"rain", "prcp", "precip", "precipitation", "rr", "pr", "rainfall", "precip_mm"},
    }};
    return names[static_cast<std::size_t>(q)];
}

const std::vector<std::string>& DateCandidates() {
    static const std::vector<std::string> names{"date", "day",      "datetime",
                                                "time", "obs_date", "dates"};
    return names;
}

const std::vector<std::string>& DateFormats() {
    // Tried in this order, and the first format that reads every sampled date wins. Because
    // %d/%m/%Y comes before %m/%d/%Y, 03/04/2012 is read day-first unless another sample, such as
    // 04/13/2012, rules day-first out.
    static const std::vector<std::string> formats{"%Y-%m-%d", "%d-%b-%Y", "%d/%m/%Y", "%Y/%m/%d",
                                                  "%d.%m.%Y", "%Y%m%d",   "%m/%d/%Y", "%d %b %Y",
                                                  "%Y-%b-%d", "%d-%m-%Y", "%b %d %Y", "%d %B %Y"};
    return formats;
}

// Index of the column named `name` in the header; nullopt when absent.
std::optional<std::size_t> ColumnOf(const std::vector<std::string>& header, std::string_view name) {
    // Returns the first match; repeated names among the columns read are rejected later in
    // FindDelimitedLayout.
    const std::string key = Key(name);
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (Key(header[i]) == key) {
            return i;
        }
    }
    return std::nullopt;
}

// The first candidate present in the header, or "".
std::string FirstPresent(const std::vector<std::string>& header,
                         const std::vector<std::string>& names) {
    for (const auto& name : names) {
        if (const auto i = ColumnOf(header, name)) {
            // Returns the header's own spelling, trimmed, not the candidate name.
            return std::string(Trim(header[*i]));
        }
    }
    return {};
}

const std::array<const char*, 12> kMonthNames{"january",   "february", "march",    "april",
                                              "may",       "june",     "july",     "august",
                                              "september", "october",  "november", "december"};

// Reads up to maxDigits digits and advances `i` past them; false when none is there. The cap lets
// the digit-only form split "20120402" into 2012, 04 and 02. Four digits at most keep `value` far
// from int overflow.
bool ReadNumber(std::string_view text, std::size_t& i, int maxDigits, int& value) {
    int digits = 0;
    value = 0;
    while (i < text.size() && digits < maxDigits &&
           std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    return digits > 0;
}

struct DayMonthYear {
    int Day = 0;
    int Month = 0;
    int Year = 0;
};

// A date in `format`: %Y (up to 4 digits), %m and %d (1 or 2), %b (month
// name abbreviated to 3 letters, any case), %B (full month name), %% a
// percent sign; other characters stand for themselves.
std::optional<DayMonthYear> ParseDate(std::string_view format, std::string_view text) {
    DayMonthYear date;
    std::size_t i = 0;
    for (std::size_t f = 0; f < format.size(); ++f) {
        // A plain character, or a lone % at the end of the format, must appear in the text as it
        // is.
        if (format[f] != '%' || f + 1 == format.size()) {
            if (i >= text.size() || text[i] != format[f]) {
                return std::nullopt;
            }
            ++i;
            continue;
        }
        // Moves `f` onto the conversion letter, so the loop's increment then steps past it.
        const char conversion = format[++f];
        switch (conversion) {
        case 'Y':
            if (!ReadNumber(text, i, 4, date.Year)) {
                return std::nullopt;
            }
            break;
        case 'm':
            if (!ReadNumber(text, i, 2, date.Month)) {
                return std::nullopt;
            }
            break;
        case 'd':
            if (!ReadNumber(text, i, 2, date.Day)) {
                return std::nullopt;
            }
            break;
        case 'b':
        case 'B': {
            std::size_t start = i;
            // Takes every letter that follows. %b accepts only a 3-letter start of a month name;
            // %B also accepts the full name. So "Sept" matches neither.
            while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
                ++i;
            }
            const std::string word = ToLower(text.substr(start, i - start));
            // Reset first, so a word that matches no month fails, even after an earlier month
            // field.
            date.Month = 0;
            for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
                const std::string_view full = kMonthNames[m];
                if ((conversion == 'b' && word.size() == 3 && full.starts_with(word)) ||
                    (conversion == 'B' &&
                     (word == full || (word.size() == 3 && full.starts_with(word))))) {
                    date.Month = static_cast<int>(m) + 1;
                }
            }
            if (date.Month == 0) {
                return std::nullopt;
            }
            break;
        }
        case '%':
            if (i >= text.size() || text[i] != '%') {
                return std::nullopt;
            }
            ++i;
            break;
        default:
            return std::nullopt;
        }
    }
    // The whole text must be used: "2012-04-02x" is rejected. Ranges of day and month are not
    // checked here; the callers use IsValidDate.
    if (i != text.size()) {
        return std::nullopt;
    }
    return date;
}

bool IsMissing(std::string_view text, const ReadOptions& options) {
    const std::string_view t = Trim(text);
    // Missing means blank, NA or NaN in any case, or equal to the given missing marker (compared
    // trimmed and case-sensitive). A blank marker is not compared.
    return t.empty() || EqualsIgnoreCase(t, "NA") || EqualsIgnoreCase(t, "NaN") ||
           (!Trim(options.Missing).empty() && t == Trim(options.Missing));
}

struct Column {
    Quantity Which;
    std::string Name;
    std::size_t Index = 0;
};

} // namespace

DelimitedLayout FindDelimitedLayout(const std::string& label, std::string_view content,
                                    const ReadOptions& options) {
    const auto lines = SourceLines(label, content);
    // When any temperature column is named, no temperature candidates are used at all, so an
    // unnamed max, min or mean stays unread.
    const bool namedTemperature =
        !options.TMax.empty() || !options.TMin.empty() || !options.TMean.empty();
    // Lines are tried in order, and for each line the separators comma, semicolon and tab. The
    // first line and separator on which every needed column resolves becomes the layout.
    for (std::size_t n = 0; n < lines.size() && n < kHeaderSearchLines; ++n) {
        for (const char separator : {',', ';', '\t'}) {
            if (lines[n].find(separator) == std::string_view::npos) {
                continue;
            }
            DelimitedLayout layout;
            layout.Separator = separator;
            layout.HeaderLine = n;
            layout.Header = SplitFields(lines[n], separator);
            const auto& header = layout.Header;
            // A given name counts only when the header holds it, and is returned trimmed;
            // otherwise the result is empty. With no given name, the first candidate present is
            // used.
            const auto pick = [&](const std::string& given, const std::vector<std::string>& names) {
                if (!given.empty()) {
                    return ColumnOf(header, given) ? std::string(Trim(given)) : std::string();
                }
                return FirstPresent(header, names);
            };
            layout.DateColumn = pick(options.DateColumn, DateCandidates());
            layout.Precipitation = pick(options.Precipitation, Candidates(Quantity::Precipitation));
            if (namedTemperature) {
                layout.TMax = pick(options.TMax, {});
                layout.TMin = pick(options.TMin, {});
                layout.TMean = pick(options.TMean, {});
                // A named column that is absent here is not an error: the next separator or line
                // is tried instead.
                if ((!options.TMax.empty() && layout.TMax.empty()) ||
                    (!options.TMin.empty() && layout.TMin.empty()) ||
                    (!options.TMean.empty() && layout.TMean.empty())) {
                    continue;
                }
            } else {
                layout.TMax = FirstPresent(header, Candidates(Quantity::TMax));
                layout.TMin = FirstPresent(header, Candidates(Quantity::TMin));
                layout.TMean = FirstPresent(header, Candidates(Quantity::TMean));
                // Max and min are read only as a pair, so a lone one is dropped and a mean must
                // then be present.
                if (layout.TMax.empty() || layout.TMin.empty()) {
                    layout.TMax.clear();
                    layout.TMin.clear();
                }
            }
            const bool temperature =
                (!layout.TMax.empty() && !layout.TMin.empty()) || !layout.TMean.empty();
            if (layout.DateColumn.empty() || layout.Precipitation.empty() || !temperature) {
                continue;
            }
            // Runs only once the line has qualified. A name found more than once stops the search
            // with an error, instead of moving on to another line. Empty names are skipped by the
            // check.
            for (const std::string* name : {&layout.DateColumn, &layout.TMax, &layout.TMin,
                                            &layout.TMean, &layout.Precipitation}) {
                std::size_t count = 0;
                for (const auto& h : header) {
                    count += Key(h) == Key(*name) ? 1 : 0;
                }
                if (!name->empty() && count > 1) {
                    throw EFileError(fmt::format("{}, line {}: the column \"{}\" appears {} times; "
                                                 "the columns read must be named once",
                                                 label, n + 1, *name, count));
                }
            }
            layout.DateFormat = options.DateFormat;
            if (layout.DateFormat.empty()) {
                // Dereferencing is valid because DateColumn was found in this header.
                const auto dateIndex = *ColumnOf(header, layout.DateColumn);
                std::vector<std::string> sample;
                // Blank lines and blank date fields are skipped, so they do not count toward the
                // sample.
                for (std::size_t r = n + 1; r < lines.size() && sample.size() < kDateSampleRows;
                     ++r) {
                    if (Trim(lines[r]).empty()) {
                        continue;
                    }
                    const auto fields = SplitFields(lines[r], separator);
                    if (dateIndex < fields.size() && !Trim(fields[dateIndex]).empty()) {
                        sample.emplace_back(Trim(fields[dateIndex]));
                    }
                }
                for (const auto& format : DateFormats()) {
                    // An empty sample matches no format, which leads to the error below.
                    bool all = !sample.empty();
                    for (const auto& text : sample) {
                        const auto date = ParseDate(format, text);
                        // IsValidDate throws out readings like 31/02, which is what settles
                        // day-first against month-first.
                        all = all && date && IsValidDate(date->Day, date->Month, date->Year);
                    }
                    if (all) {
                        layout.DateFormat = format;
                        break;
                    }
                }
                if (layout.DateFormat.empty()) {
                    // n + 2 is the 1-based number of the line after the header.
                    throw EFileError(fmt::format(
                        "{}, line {}: the dates of column \"{}\" ({}) have no form known here; "
                        "give the date format",
                        label, n + 2, layout.DateColumn,
                        sample.empty() ? std::string("none") : "\"" + sample.front() + "\""));
                }
            }
            return layout;
        }
    }
    // Reached when none of the first kHeaderSearchLines lines qualifies with any separator.
    throw EFileError(fmt::format(
        "{}: no line holds the columns of a daily record (a date, a maximum and minimum or a mean "
        "temperature, and precipitation); name them with the column options",
        label));
}

SourceRecord ReadDelimited(const std::string& label, std::string_view content,
                           const ReadOptions& options) {
    const DelimitedLayout layout = FindDelimitedLayout(label, content, options);
    const auto lines = SourceLines(label, content);
    SourceRecord source;
    source.Format = SourceFormat::Delimited;

    // "Station Name: X", "Latitude:51.938  ,Longitude: -10.241" in the preamble.
    for (std::size_t n = 0; n < layout.HeaderLine; ++n) {
        // The preamble is split on commas whatever the separator is. Each part of the form "key:
        // value" fills a station field, and the first value found for a field is kept.
        for (const auto& part : SplitFields(lines[n], ',')) {
            const auto colon = part.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            const std::string key = Key(std::string_view(part).substr(0, colon));
            const std::string value(Trim(std::string_view(part).substr(colon + 1)));
            std::string* slot = nullptr;
            if (key == "station name" || key == "name" || key == "station") {
                slot = &source.Station.Name;
            } else if (key == "latitude" || key == "lat") {
                slot = &source.Station.Latitude;
            } else if (key == "longitude" || key == "lon") {
                slot = &source.Station.Longitude;
            } else if (key == "station height" || key == "height" || key == "elevation" ||
                       key == "altitude") {
                slot = &source.Station.Elevation;
            } else if (key == "station id" || key == "id" || key == "station number") {
                slot = &source.Station.Id;
            }
            if (slot != nullptr && slot->empty()) {
                *slot = value;
            }
        }
    }

    // The columns of the layout were found in this header, so these dereferences hold.
    const std::size_t dateIndex = *ColumnOf(layout.Header, layout.DateColumn);
    std::vector<Column> columns;
    const auto add = [&](Quantity q, const std::string& name) {
        if (!name.empty()) {
            columns.push_back({q, name, *ColumnOf(layout.Header, name)});
        }
    };
    add(Quantity::TMax, layout.TMax);
    add(Quantity::TMin, layout.TMin);
    add(Quantity::TMean, layout.TMean);
    add(Quantity::Precipitation, layout.Precipitation);
    // The largest column index read; each row must have at least needed + 1 fields.
    std::size_t needed = dateIndex;
    for (const auto& c : columns) {
        needed = std::max(needed, c.Index);
    }

    // With a comma separator, a value written with a decimal comma must be quoted, or SplitFields
    // cuts it in two.
    const char point = options.DecimalComma ? ',' : '.';
    RecordBuilder builder(label);
    // 0 stands for "no row read yet", which lets the first row pass the order check.
    std::int32_t previousDay = 0;
    std::size_t previousLine = 0;
    for (std::size_t n = layout.HeaderLine + 1; n < lines.size(); ++n) {
        if (Trim(lines[n]).empty()) {
            continue;
        }
        const std::size_t number = n + 1;
        // `fail` always throws, so the code after each call never sees the bad value.
        const auto fail = [&](const std::string& what) {
            throw EFileError(fmt::format("{}, line {}: {}", label, number, what));
        };
        const auto fields = SplitFields(lines[n], layout.Separator);
        if (fields.size() <= needed) {
            fail(fmt::format("the row has {} fields; the columns read reach field {}",
                             fields.size(), needed + 1));
        }
        const std::string_view dateText = Trim(fields[dateIndex]);
        const auto date = ParseDate(layout.DateFormat, dateText);
        if (!date) {
            fail(fmt::format("\"{}\" is no date of the form {}", dateText, layout.DateFormat));
        }
        // The year is held to 1..9999, since %Y may read a year of 0.
        if (date->Year < 1 || date->Year > 9999 ||
            !IsValidDate(date->Day, date->Month, date->Year)) {
            fail(fmt::format("\"{}\" is no day of the calendar", dateText));
        }
        const std::int32_t day = TDate::Of(date->Day, date->Month, date->Year);
        // Dates must rise strictly from row to row; a repeated or earlier date is rejected, naming
        // the line of the previous date.
        if (previousDay != 0 && day <= previousDay) {
            fail(fmt::format("{} {} {} of line {}", DateText(TDate{day}),
                             day == previousDay ? "repeats the date" : "comes before the date",
                             DateText(TDate{previousDay}), previousLine));
        }
        previousDay = day;
        previousLine = number;
        for (const auto& c : columns) {
            const std::string& text = fields[c.Index];
            // A missing value is skipped, leaving that quantity empty for the day.
            if (IsMissing(text, options)) {
                continue;
            }
            const std::optional<Exact> value = Exact::FromDecimal(text, point);
            if (!value) {
                fail(fmt::format("the {} value \"{}\" is no number", c.Name, Trim(text)));
            }
            try {
                // Converted to tenths in the unit chosen for text. An overflow from the conversion
                // is reported as too many digits; the range error from Add is already an
                // EFileError and passes through.
                const Exact tenths =
                    c.Which == Quantity::Precipitation
                        ? PrecipitationTenths(*value, options.PrecipitationUnitOfText)
                        : TemperatureTenths(*value, options.TemperatureUnitOfText);
                builder.Add(day, c.Which, tenths, fmt::format("line {}", number));
            } catch (const std::overflow_error&) {
                fail(fmt::format("the {} value \"{}\" has too many digits", c.Name, Trim(text)));
            }
        }
    }
    // Finish throws when no row gave a value.
    source.Days = builder.Finish();
    // Settings records how the file was read, for reports, in this order: separator and header
    // line, date column, temperature, precipitation, decimal comma.
    const char* separatorName = layout.Separator == ','   ? "comma"
                                : layout.Separator == ';' ? "semicolon"
                                                          : "tab";
    source.Settings.push_back(
        fmt::format("{}-separated, header on line {}", separatorName, layout.HeaderLine + 1));
    source.Settings.push_back(
        fmt::format("date column {} ({})", layout.DateColumn, layout.DateFormat));
    std::string temperature;
    // The pair is listed first and the mean after it as the fallback, which is the order in which
    // Finish uses them.
    if (!layout.TMax.empty()) {
        temperature = fmt::format("({} + {}) / 2", layout.TMax, layout.TMin);
    }
    if (!layout.TMean.empty()) {
        temperature += (temperature.empty() ? "" : ", else ") + layout.TMean;
    }
    source.Settings.push_back(
        fmt::format("temperature {} in {}", temperature, UnitName(options.TemperatureUnitOfText)));
    source.Settings.push_back(fmt::format("precipitation {} in {}", layout.Precipitation,
                                          UnitName(options.PrecipitationUnitOfText)));
    if (options.DecimalComma) {
        source.Settings.push_back("decimal comma");
    }
    return source;
}

} // namespace tessaret::ingest
