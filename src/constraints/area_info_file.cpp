// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/area_info_file.h"

#include "constraints/statement_texts.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"

#include <fmt/format.h>

namespace tessaret {

namespace {

constexpr int kHeaderLines = 6;

// The three leading blanks put the month in columns 4-6 and the year in columns 7-11, which is
// where MonthYearAt reads them back.
std::string MonthYearText(const OutlookDate& d) {
    return "   " + std::string(MonthAbbrevOf(d.Month)) + IntW(d.Year, 5);
}

// The day takes columns 1-2, the month 4-6 and the year 7-11. Together with the three blanks
// written between two dates, this places the second 6-10-day date at column 15.
std::string DayMonthYearText(const OutlookDate& d) {
    return IntW(d.Day, 2) + " " + MonthAbbrevOf(d.Month) + IntW(d.Year, 5);
}

// A line that cannot be read; the text says why.
struct BadLine {
    int line;
    std::string what;
};

// The text is compared, ignoring case, with each of the twelve month abbreviations. Text that
// matches none of them makes the line unreadable.
int MonthOf(std::string_view text, int line) {
    for (int m = 1; m <= 12; ++m) {
        if (EqualsIgnoreCase(text, MonthAbbrevOf(m))) {
            return m;
        }
    }
    throw BadLine{line, fmt::format("\"{}\" is no month", text)};
}

// The columns are numbered from 1 and both ends are included. Blanks are trimmed before the number
// is parsed.
int NumberAt(std::string_view l, std::size_t first, std::size_t last, int line) {
    int v = 0;
    if (!ParseInteger(Trim(Columns(l, first, last)), v)) {
        throw BadLine{line, fmt::format("columns {}-{} hold no number", first, last)};
    }
    return v;
}

// Day (the two columns before the blank), month and year (five columns) from
// column `at` on.
OutlookDate DateAt(std::string_view l, std::size_t at, int line) {
    return {NumberAt(l, at, at + 1, line), MonthOf(Columns(l, at + 3, at + 5), line),
            NumberAt(l, at + 6, at + 10, line)};
}

OutlookDate MonthYearAt(std::string_view l, int line) {
    return {1, MonthOf(Columns(l, 4, 6), line), NumberAt(l, 7, 11, line)};
}

// Beyond PrioritiesWellFormed, this requires that with c positions taking part, every value of at
// most 100 lies in 1..c and every value above 100 is larger than 100 + c. For c = 2, the values 1,
// 2, 103 and 104 pass, but 3 or 102 does not.
bool Normalised(const PositionPriorities& priorities) {
    if (!PrioritiesWellFormed(priorities)) {
        return false;
    }
    const int c = PositionsTakingPart(priorities);
    for (const std::int16_t v : priorities) {
        if ((v <= 100 && v > c) || (v > 100 && v - 100 <= c)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string AreaInfoFileName(std::string_view area) {
    return AreaFileName(kAreaInfoBase, area);
}

void WriteAreaInfoFile(const std::filesystem::path& dir, std::string_view area,
                       const PositionPriorities& priorities, const ConstraintSet& constraints,
                       const OutlookDates& dates) {
    if (!Normalised(priorities)) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    // atRank is the inverse of priorities: it maps the rank to the position, so that statements
    // are written in rank order. The reader rebuilds each priority from the line order.
    OneBased<int, kPositionCount> atRank;
    for (std::size_t p = 1; p <= kPositionCount; ++p) {
        atRank[static_cast<std::size_t>(RankOfPriority(priorities[p]))] = static_cast<int>(p);
    }
    // Statement lines keep the area name in three columns; a shorter name is
    // padded so that the lines read back.
    std::string name(area);
    // Resizing also cuts a longer name down to its first three characters.
    name.resize(3, ' ');
    CrlfText text;
    text.Line(MonthYearText(dates.Monthly) + " <-- Date of YRLA 1- & 3-Month Probability Outlooks");
    text.Line(DayMonthYearText(dates.Old6To10) + "   " + DayMonthYearText(dates.New6To10) +
              " <-- Date of YRLA 6-10 Day Probability Outlook: old, new");
    text.Line(DayMonthYearText(dates.Day8To14) + " <-- Date of YRLA 8-14 Day Probability Outlook");
    text.Line(DayMonthYearText(dates.Ec1Month) +
              " <-- Date of EC 1-Month Most-Probable Event Outlook");
    text.Line(MonthYearText(dates.Ec3Month) +
              " <-- Date of EC 3-Month Most-Probable Event Outlook");
    text.Line(IntW(PositionsTakingPart(priorities), 3) +
              " <-- number of constraints following that are selected for use");
    for (std::size_t r = 1; r <= kPositionCount; ++r) {
        const int p = atRank[r];
        text.Line(
            StatementLine(static_cast<int>(r), constraints[static_cast<std::size_t>(p)], name, p));
    }
    text.CommitTo(StudyFile(dir, AreaInfoFileName(area)));
}

std::optional<AreaInfo> ReadAreaInfoFile(const std::filesystem::path& dir, std::string_view area,
                                         std::string* problem) {
    const std::string fileName = AreaInfoFileName(area);
    if (problem) {
        problem->clear();
    }
    const auto content = ReadWholeFile(StudyFile(dir, fileName));
    if (!content) {
        return std::nullopt;
    }
    const std::vector<std::string> lines = SplitLines(*content);
    try {
        // A file that is too short is reported at the first line that is missing, which is the
        // line count plus one.
        if (lines.size() < kHeaderLines + kPositionCount) {
            throw BadLine{static_cast<int>(lines.size()) + 1, "unexpected end of file"};
        }
        AreaInfo info;
        info.Dates.Monthly = MonthYearAt(lines[0], 1);
        info.Dates.Old6To10 = DateAt(lines[1], 1, 2);
        // The older layout has no date of the newer 6-10-day outlook.
        if (Columns(lines[1], 12, 14) == " <-") {
            info.Dates.New6To10 = {1, 1, 1999};
        } else {
            info.Dates.New6To10 = DateAt(lines[1], 15, 2);
        }
        info.Dates.Day8To14 = DateAt(lines[2], 1, 3);
        info.Dates.Ec1Month = DateAt(lines[3], 1, 4);
        info.Dates.Ec3Month = MonthYearAt(lines[4], 5);
        const int count = NumberAt(lines[5], 1, 3, 6);
        if (count < 0 || count > kPositionCount) {
            throw BadLine{6, fmt::format("{} constraints cannot be in use", count)};
        }
        OneBased<bool, kPositionCount> named;
        for (int r = 1; r <= kPositionCount; ++r) {
            const int line = kHeaderLines + r;
            ParsedStatementLine parsed;
            try {
                // Only the first 88 characters are parsed. Any exception from ParseStatementLine
                // is reported as a failure of this line.
                parsed = ParseStatementLine(
                    std::string_view(lines[static_cast<std::size_t>(line - 1)]).substr(0, 88));
            } catch (const std::exception& e) {
                throw BadLine{line, e.what()};
            }
            const auto p = static_cast<std::size_t>(parsed.Position);
            // Each line must name a position that is in range and has not been seen before. Since
            // there are exactly kPositionCount lines, every position ends up named exactly once.
            if (!OneBased<bool, kPositionCount>::InRange(parsed.Position) || named[p]) {
                throw BadLine{line, fmt::format("position {} is named twice", parsed.Position)};
            }
            named[p] = true;
            // The first count lines are in use, with their rank as the priority. Later lines get
            // their rank plus 100: with a count of 3, the line of rank 5 gets 105. This is the
            // form that Normalised accepts.
            info.Priorities[p] = static_cast<std::int16_t>(r <= count ? r : r + 100);
            info.Constraints[p] = parsed.Statement;
        }
        return info;
    } catch (const BadLine& bad) {
        if (problem) {
            *problem = fmt::format("{}, line {}: {}", fileName, bad.line, bad.what);
        }
        return std::nullopt;
    }
}

} // namespace tessaret
