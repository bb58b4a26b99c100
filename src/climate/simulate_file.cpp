// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/simulate_file.h"

#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace tessaret {

namespace {

// Reads a whole number through reader.ReadInt and passes any value outside -32768..32767 to
// reader.Fail with that number. A stored 40000, for example, is reported as out of range instead
// of being narrowed to another value by the cast.
std::int16_t ReadInt16(TextReader& reader) {
    const std::int32_t v = reader.ReadInt();
    if (v < std::numeric_limits<std::int16_t>::min() ||
        v > std::numeric_limits<std::int16_t>::max()) {
        reader.Fail(fmt::format("{} is out of range", v));
    }
    return static_cast<std::int16_t>(v);
}

// Throws with a line number the caller saved before reading. By the time these checks run, the
// reader has already moved past the line that holds the bad value.
[[noreturn]] void FailAt(const TextReader& reader, int line, std::string_view what) {
    throw EFileError(fmt::format("{}, line {}: {}", reader.FileLabel(), line, what));
}

} // namespace

// The file name is matched in any case. The result is built in the local r and moved into out only
// after every line has been read, so a false return or a throw never assigns to out.
bool ReadSimulateFile(const std::filesystem::path& dir, SimulateFileContents& out) {
    const auto path = FindCaseInsensitive(dir / kSimulateFileName);
    if (!path) {
        return false;
    }
    const auto content = ReadWholeFile(*path);
    if (!content) {
        return false;
    }
    TextReader reader(path->filename().string(), *content);
    SimulateFileContents r;

    // Accepts 0 to kMaxAreas (100) areas. SkipLine drops the rest of the count line, and then each
    // area name is taken as one whole line.
    const std::int32_t areaCount = reader.ReadInt();
    if (areaCount < 0 || areaCount > kMaxAreas) {
        reader.Fail(fmt::format("{} areas (at most {} are allowed)", areaCount, kMaxAreas));
    }
    reader.SkipLine();
    for (int i = 0; i < areaCount; ++i) {
        r.Areas.push_back(reader.ReadLine());
    }

    const int startLine = reader.LineNumber();
    const std::int32_t day = reader.ReadInt();
    const std::int32_t month = reader.ReadInt();
    const std::int32_t year = reader.ReadInt();
    // A year that is not positive is treated like a missing file, so the function returns false
    // rather than throwing.
    if (year <= 0) {
        return false;
    }
    r.ForecastStart.SetDate(day, month, year);
    // Days and months roll over into the year; the date kept must still have a
    // positive year, of at most four digits so that it is written back in its
    // columns.
    int keptDay = 0, keptMonth = 0, keptYear = 0;
    if (!r.ForecastStart.GetDate(keptDay, keptMonth, keptYear) || keptYear <= 0) {
        return false;
    }
    if (keptYear > 9999) {
        FailAt(reader, startLine,
               fmt::format("the forecast start year {} is out of range", keptYear));
    }
    reader.SkipLine();

    const int histLine = reader.LineNumber();
    r.HistStartDay = ReadInt16(reader);
    r.HistStartMonth = ReadInt16(reader);
    // A day and month of any year (29 February included); anything else
    // would not even be written back in its three columns.
    if (!IsValidDate(r.HistStartDay, r.HistStartMonth, 2000)) {
        FailAt(reader, histLine,
               fmt::format("the historical start {}/{} is no day and month", r.HistStartDay,
                           r.HistStartMonth));
    }
    reader.SkipLine();
    // The date-of-forecast line is skipped without being parsed. The only check made on it is that
    // the file has not already ended here.
    if (reader.AtEnd()) {
        reader.Fail("unexpected end of file");
    }
    reader.SkipLine(); // date of forecast: informative only
    r.ForecastLength = ReadInt16(reader);
    reader.SkipLine();

    // The series line: two counts by column, then the first historical year.
    const int seriesLine = reader.LineNumber();
    // The two counts share columns with no separator between them, so the line is cut by column.
    // In "150170 1855", columns 1-3 give 150 and columns 4-6 give 170. A nonzero errorPos marks a
    // bad number. ListedYears may not be negative, while NoFrcstsPssbl may be any whole number.
    const std::string line = reader.ReadLine();
    int errorPos = 0;
    r.ListedYears = ValSmallint(Columns(line, 1, 3), errorPos);
    if (errorPos != 0 || r.ListedYears < 0) {
        FailAt(reader, seriesLine, "the number of listed years (columns 1-3) is not a valid count");
    }
    r.NoFrcstsPssbl = ValSmallint(Columns(line, 4, 6), errorPos);
    if (errorPos != 0) {
        FailAt(reader, seriesLine,
               "the number of possible series (columns 4-6) is not a whole number");
    }
    // After column 6 the text is trimmed, and the first token up to a blank or tab is the year. In
    // the example, " 1855" becomes 1855, and the caption that follows it is ignored.
    const std::string_view rest =
        Trim(line.size() > 6 ? std::string_view(line).substr(6) : std::string_view());
    const std::string_view yearToken = rest.substr(0, rest.find_first_of(" \t"));
    if (!ParseInteger(yearToken, r.HistStrtYr)) {
        FailAt(reader, seriesLine, "the first historical year is not a whole number");
    }

    // With ListedYears 170, only 150 year lines are read and the remaining 20 lines are never
    // looked at. ListedYears still keeps 170.
    const int taken = std::min<int>(r.ListedYears, kMaxHistoricalYears);
    for (int i = 0; i < taken; ++i) {
        r.SelectedYears.push_back(ReadInt16(reader));
        reader.SkipLine();
    }
    out = std::move(r);
    return true;
}

// The counts are written from Areas.size() and SelectedYears.size(). A file read with 170 listed
// years therefore comes back with 150 listed years and 150 year lines.
std::string SimulateFileText(const SimulateFileContents& c) {
    CrlfText text;
    text.Line(IntW(static_cast<long long>(c.Areas.size()), 3));
    for (const auto& area : c.Areas) {
        text.Line(area);
    }
    int d = 0, m = 0, y = 0;
    c.ForecastStart.GetDate(d, m, y);
    text.Line(IntW(d, 3) + IntW(m, 3) + IntW(y, 5) + "  Forecast Start Date");
    text.Line(IntW(c.HistStartDay, 3) + IntW(c.HistStartMonth, 3) +
              "       Partial Historical Start Date");
    // The zeros are reset before the second GetDate so that no part of the forecast start can
    // carry over into the date-of-forecast line.
    d = m = y = 0;
    c.DateOfForecast.GetDate(d, m, y);
    text.Line(IntW(d, 3) + IntW(m, 3) + IntW(y, 5) + "  Date of Forecast");
    text.Line(IntW(c.ForecastLength, 5) + "        Forecast Length (months)");
    text.Line(IntW(static_cast<long long>(c.SelectedYears.size()), 3) + IntW(c.NoFrcstsPssbl, 3) +
              IntW(c.HistStrtYr, 5) +
              "         Number of Simulation Time Series, NoFrcstsPssbl, HistStrtYr / Historical "
              "Start Years:");
    for (const auto year : c.SelectedYears) {
        text.Line(IntW(year, 4));
    }
    return text.Content();
}

void WriteSimulateFileContents(const std::filesystem::path& dir,
                               const SimulateFileContents& contents) {
    WriteFileAtomicallyOrThrow(StudyFile(dir, kSimulateFileName), SimulateFileText(contents));
}

} // namespace tessaret
