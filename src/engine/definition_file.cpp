// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/definition_file.h"

#include "constraints/objective_events.h"
#include "constraints/statement_texts.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <fmt/format.h>
#include <numeric>
#include <string>

namespace tessaret {

// Linear programming takes precedence over allYears, and distributions add 3 to the non-parametric
// number. For example, LP with distributions gives 6, and neither LP nor allYears without
// distributions gives 2. ReadDefinitionFile derives the three flags back from the number.
int MethodNumber(bool linearProgramming, bool distributions, bool allYears) {
    if (linearProgramming) {
        return distributions ? 6 : 3;
    }
    if (allYears) {
        return distributions ? 4 : 1;
    }
    return distributions ? 5 : 2;
}

const char* MethodText(int method) {
    // The linear program maximises the probability of the objective event.
    static const char* const texts[] = {
        " Minimize sum of squared deviations of weights from unity, using all years, "
        "non-parametically",
        " Minimize sum of squared deviations of weights from unity, using all constraints "
        "possible, non-parametrically",
        " Maximize probability of objective function event (below), using linear programming "
        "solution, non-parametrically",
        " Minimize sum of squared deviations of weights from unity, using all years, using "
        "distributions",
        " Minimize sum of squared deviations of weights from unity, using all constraints "
        "possible, using distributions",
        " Maximize probability of objective function event (below), using linear programming "
        "solution, using distributions",
    };
    // Method 4 selects texts[3]. A number outside 1..6 yields an empty text, so the readable
    // method line then ends after the group count.
    return method >= 1 && method <= 6 ? texts[method - 1] : "";
}

namespace {

constexpr const char* kAreasText =
    " : number of applications (following) used in constraints & obj. func. events.";
// The text that follows the three counts on the definition file's method line; only DefinitionText
// writes it.
constexpr const char* kMethodLineText =
    " : no. constraints, method to use, no. distributions "
    "(use (1,4) all years, (2,5) all constraints possible, (3,6) linear programming; "
    "(1,2,3) non-parametric, (4,5,6) distributions)";
constexpr const char* kConstraintCountText =
    " : number of constraints (following) used in optimization";
constexpr const char* kEventCountText =
    " : number of event definitions following (\">\" designates event in objective function, "
    "\"*\" AND, \"+\" OR, and \"c\" COMPLEMENT)";

// Lines common to both files, built once.
struct DefinitionLines {
    // The area names in input order; event and constraint lines refer to them by 1-based number.
    std::vector<std::string> Areas;
    std::vector<std::string> Constraints;
    std::vector<std::string> Events;   // definition file: 100 lines
    std::vector<std::string> Readable; // readable twin: the event definitions
    // The constraints actually written, which can be fewer than the ranked list when some are not
    // Used.
    int ConstraintCount = 0;
    // Events whose record code is nonzero, counted over all 100 events whatever their kind.
    int OccupiedEvents = 0;
    int Method = 0;
    // Taken from the number of group sizes given, and written as the third count of the method
    // line.
    int GroupCount = 0;
};

const std::string& AreaName(const DefinitionInput& in, int areaNumber) {
    // Zero is rejected like any other out-of-range number, so callers with an event that has no
    // area must not call this.
    if (areaNumber < 1 || areaNumber > static_cast<int>(in.Areas.size())) {
        throw EBadCallIntErr("definition file: area number " + std::to_string(areaNumber) +
                             " outside 1.." + std::to_string(in.Areas.size()));
    }
    return in.Areas[static_cast<std::size_t>(areaNumber - 1)];
}

// Area names of one or two characters are padded so that the fixed columns
// after the name stay where the reader looks for them.
std::string ThreeCharacters(const std::string& name) {
    return name.size() >= 3 ? name : name + std::string(3 - name.size(), ' ');
}

std::string ReadableEventLine(int entry, const ProbStatement& record, const std::string& line) {
    // An empty line is treated as starting with a blank. A leading '*' is shown as '>', and the
    // entry is numbered from 0, so entry 1 prints as "00".
    const char first = line.empty() ? ' ' : line[0];
    std::string text(1, first == '*' ? '>' : first);
    text += fmt::format("{:02d}", entry - 1);
    if (!IsCompositeEvent(record.Code)) {
        // Non-composite events keep at most 56 characters from the fourth character on.
        return text + line.substr(std::min<std::size_t>(3, line.size()), 56);
    }
    int type = 0;
    ParseInteger(Trim(Columns(line, 4, 5)), type);
    // Any type other than AND or OR is shown as the complement 'c'.
    const char op = type == kEventAnd ? '*' : type == kEventOr ? '+' : 'c';
    std::string components;
    // The components run from the seventh character up to the first " -1". If " -1" starts at or
    // before that character, no components are shown. If it is absent, the whole component columns
    // are taken.
    const std::size_t unused = line.find(" -1");
    if (unused == std::string::npos) {
        components = std::string(Columns(line, 7, 62));
    } else if (unused > 6) {
        components = line.substr(6, unused - 6);
    }
    // A single two-character component gets a trailing blank so the operator still appears. Under
    // complement, "12" becomes "12c", and "12 34" under AND becomes "12*34".
    if (components.size() == 2) {
        components += ' ';
    }
    std::replace(components.begin(), components.end(), ' ', op);
    return text + ") " + components;
}

// Lines are built once so that both texts share the same constraint numbering and counts.
DefinitionLines BuildLines(const DefinitionInput& in) {
    DefinitionLines out;
    out.Areas = in.Areas;
    out.Method = MethodNumber(in.LinearProgramming, in.Distributions, in.AllYears);
    out.GroupCount = static_cast<int>(in.GroupSizes.size());

    // The constraint of rank k goes to position k; unused ones drop out.
    std::vector<const RankedStatement*> byRank(in.Ranked.size(), nullptr);
    for (const RankedStatement& c : in.Ranked) {
        if (c.Rank < 1 || c.Rank > static_cast<int>(in.Ranked.size()) ||
            byRank[static_cast<std::size_t>(c.Rank - 1)] != nullptr) {
            throw EBadCallIntErr("definition file: rank " + std::to_string(c.Rank) +
                                 " is not a distinct rank 1.." + std::to_string(in.Ranked.size()));
        }
        byRank[static_cast<std::size_t>(c.Rank - 1)] = &c;
    }
    // Yields the k-th entry (1-based) or 0 past the end. Group sizes therefore sit on the first G
    // constraint lines and members on the first M lines, with zeros on the rest.
    auto groupEntry = [](const std::vector<int>& v, int k) {
        return k <= static_cast<int>(v.size()) ? v[static_cast<std::size_t>(k - 1)] : 0;
    };
    for (const RankedStatement* c : byRank) {
        if (!c->Used) {
            continue;
        }
        const int k = static_cast<int>(out.Constraints.size()) + 1;
        if (c->AreaSlot < 1 || c->AreaSlot > kDefinitionSlots || c->Rank > kDefinitionSlots) {
            throw EBadCallIntErr("definition file: constraint slot outside 1..100");
        }
        // The five three-column fields close the line in the order area number, area slot,
        // distribution code, group size, group member; FieldFromEnd reads them back from the
        // line's end.
        out.Constraints.push_back(
            StatementLine(k, c->Statement, ThreeCharacters(AreaName(in, c->AreaNumber)), c->Rank) +
            IntW(c->AreaNumber, 3) + IntW(c->AreaSlot, 3) + IntW(c->DistributionCode, 3) +
            IntW(groupEntry(in.GroupSizes, k), 3) + IntW(groupEntry(in.GroupMembers, k), 3));
    }
    out.ConstraintCount = static_cast<int>(out.Constraints.size());

    // All 100 events are written, empty ones included, each with its area number, 0 when there is
    // none. The readable list takes only composites and period events that have an area.
    for (int i = 1; i <= kDefinitionEvents; ++i) {
        const DefinitionEvent& e = in.Events[static_cast<std::size_t>(i)];
        const std::string area = e.AreaNumber == 0 ? std::string() : AreaName(in, e.AreaNumber);
        const std::string line = EventLine(e.Record, area);
        out.Events.push_back(line + IntW(e.AreaNumber, 3));
        if (e.Record.Code != 0) {
            ++out.OccupiedEvents;
        }
        if (IsCompositeEvent(e.Record.Code) || (IsPeriodEvent(e.Record.Code) && !area.empty())) {
            out.Readable.push_back(ReadableEventLine(i, e.Record, line));
        }
    }
    return out;
}

void AppendAreas(CrlfText& text, const DefinitionLines& lines) {
    // The area count line, then one line per name, shared by both files.
    text.Line(IntW(static_cast<long long>(lines.Areas.size()), 3) + kAreasText);
    for (const std::string& name : lines.Areas) {
        text.Line(name);
    }
}

std::string DefinitionText(const DefinitionLines& lines) {
    CrlfText text;
    AppendAreas(text, lines);
    // Constraint count in three columns, method in two, group count in three, then the fixed
    // explanatory text.
    text.Line(IntW(lines.ConstraintCount, 3) + IntW(lines.Method, 2) + IntW(lines.GroupCount, 3) +
              kMethodLineText);
    for (const std::string& line : lines.Constraints) {
        text.Line(line);
    }
    for (const std::string& line : lines.Events) {
        text.Line(line);
    }
    return text.Content();
}

std::string ReadableText(const DefinitionLines& lines) {
    CrlfText text;
    AppendAreas(text, lines);
    // The readable method line puts the group count directly before the method text, whose leading
    // blank separates the two.
    text.Line("Optimization method used: " + std::to_string(lines.GroupCount) +
              MethodText(lines.Method));
    text.Line(IntW(lines.ConstraintCount, 3) + kConstraintCountText);
    for (const std::string& line : lines.Constraints) {
        text.Line(line);
    }
    // Only the linear programming methods list events in the readable twin; the count printed is
    // the occupied events.
    if (lines.Method == 3 || lines.Method == 6) {
        text.Line(IntW(lines.OccupiedEvents, 3) + kEventCountText);
        for (const std::string& line : lines.Readable) {
            text.Line(line);
        }
    }
    return text.Content();
}

} // namespace

std::string DefinitionFileText(const DefinitionInput& input) {
    return DefinitionText(BuildLines(input));
}

std::string ReadableDefinitionText(const DefinitionInput& input) {
    return ReadableText(BuildLines(input));
}

// Builds the lines once for both texts rather than once per text.
std::pair<std::string, std::string> DefinitionAndReadableTexts(const DefinitionInput& input) {
    const DefinitionLines lines = BuildLines(input);
    return {DefinitionText(lines), ReadableText(lines)};
}

void WriteDefinitionFiles(const std::filesystem::path& dir, const DefinitionInput& input) {
    // The two files are written by separate calls, the definition file first.
    const auto [definition, readable] = DefinitionAndReadableTexts(input);
    WriteFileAtomicallyOrThrow(StudyFile(dir, kDefinitionFileName), definition);
    WriteFileAtomicallyOrThrow(StudyFile(dir, kReadableDefinitionFileName), readable);
}

namespace {

[[noreturn]] void FailAt(const std::string& label, int fileLine, const std::string& what) {
    // Prefixes the file label and line so the message locates the fault.
    throw EFileError(fmt::format("{}, line {}: {}", label, fileLine, what));
}

// A field of a constraint line read by column from the end of the line.
int FieldFromEnd(const std::string& label, int fileLine, const std::string& line,
                 std::size_t fromEnd, const char* what) {
    // Callers only pass lines of at least 15 characters with fromEnd up to 14, so this subtraction
    // cannot wrap.
    const std::size_t first = line.size() - fromEnd;
    int error = 0;
    const int value = ValSmallint(Columns(line, first, first + 2), error);
    if (error != 0) {
        FailAt(label, fileLine, std::string("malformed ") + what);
    }
    return value;
}

// A statement or event line that does not parse (a number out of range, not
// a number at all, too many digits) is an error of the file at that line:
// the parser's own message alone would not say where it is.
template <typename Parse> auto ParsedAt(const std::string& label, int fileLine, Parse parse) {
    // An EFileError already carries its own location and passes through unchanged. Any other
    // standard exception is rethrown as an EFileError at this file line. FailAt never returns, so
    // no value is needed after the catch.
    try {
        return parse();
    } catch (const EFileError&) {
        throw;
    } catch (const std::exception& e) {
        FailAt(label, fileLine, e.what());
    }
}

int ReadCount(TextReader& reader, int low, int high, const char* what) {
    // The bounds are inclusive, and the message names the field with its value and range.
    const std::int32_t v = reader.ReadInt();
    if (v < low || v > high) {
        reader.Fail(fmt::format("{} {} outside {}..{}", what, v, low, high));
    }
    return v;
}

} // namespace

std::optional<DefinitionFile> ReadDefinitionFile(const std::filesystem::path& dir,
                                                 const std::string* text) {
    DefinitionFile f;
    // Without readable settings there is no definition to read, whichever source of text is given.
    if (!ReadSimulateFile(dir, f.Settings)) {
        return std::nullopt;
    }
    const std::filesystem::path path = StudyFile(dir, "CLIMOTLK.$$$");
    const auto content = text != nullptr ? std::optional<std::string>(*text) : ReadWholeFile(path);
    if (!content) {
        return std::nullopt;
    }
    // Text passed in is labelled with the standard definition file name instead of the study
    // file's name.
    const std::string label = text != nullptr ? kDefinitionFileName : path.filename().string();
    f.Window.ForecastStart = f.Settings.ForecastStart.DayNumber;
    f.Window.HistStartDay = f.Settings.HistStartDay;
    f.Window.HistStartMonth = f.Settings.HistStartMonth;
    f.Window.HistStrtYr = f.Settings.HistStrtYr;
    f.Window.NoFrcstsPssbl = f.Settings.NoFrcstsPssbl;
    for (std::int16_t year : f.Settings.SelectedYears) {
        // Years become 1-based indices from the first historical year: with a start of 1950, year
        // 1952 sets flag 3. Years outside 1..MaxHistoricalYears are skipped silently.
        const int i = year - f.Settings.HistStrtYr + 1;
        if (i >= 1 && i <= MaxHistoricalYears) {
            f.Window.SeriesSelected[static_cast<std::size_t>(i)] = 1;
        }
    }

    TextReader reader(label, *content);
    const int areaCount = ReadCount(reader, 0, 32767, "number of areas");
    // The rest of the count line is explanatory text and is dropped; each area name keeps at most
    // 255 characters.
    reader.SkipLine();
    for (int a = 0; a < areaCount; ++a) {
        f.Areas.push_back(reader.ReadLine().substr(0, 255));
    }

    f.ConstraintCount = ReadCount(reader, 0, kDefinitionSlots, "number of constraints");
    f.Method = ReadCount(reader, 1, 6, "method");
    // There cannot be more groups than constraints, since each group's size sits on its own
    // constraint line.
    f.GroupCount = ReadCount(reader, 0, f.ConstraintCount, "number of distributions");
    reader.SkipLine();
    f.AllYears = f.Method == 1 || f.Method == 4;
    f.LinearProgramming = f.Method == 3 || f.Method == 6;
    f.Distributions = f.Method >= 4;

    std::vector<int> sizeOfLine;
    std::vector<int> memberOfLine;
    std::vector<int> memberLine; // file line of each member entry, for errors
    for (int k = 1; k <= f.ConstraintCount; ++k) {
        const int fileLine = reader.LineNumber();
        const std::string line = reader.ReadLine().substr(0, kStatementLineLength);
        // Fifteen characters are needed for the five trailing fields read below.
        if (line.size() < 15) {
            FailAt(label, fileLine, "constraint line too short");
        }
        const std::size_t length = line.size();
        DefinitionConstraint c;
        c.Defined = true;
        c.Line = k;
        c.AreaNumber = FieldFromEnd(label, fileLine, line, 14, "area number");
        c.AreaSlot = FieldFromEnd(label, fileLine, line, 11, "area slot");
        c.DistributionCode = FieldFromEnd(label, fileLine, line, 8, "distribution code");
        // Group size and member are collected from every constraint line, but only the first G
        // sizes and the first sum-of-sizes members are used later.
        sizeOfLine.push_back(FieldFromEnd(label, fileLine, line, 5, "group size"));
        memberOfLine.push_back(FieldFromEnd(label, fileLine, line, 2, "group member"));
        memberLine.push_back(fileLine);
        const ParsedStatementLine parsed = ParsedAt(label, fileLine, [&] {
            // The statement parser gets the line without its last nine characters, the three
            // fields written last.
            return ParseStatementLine(std::string_view(line).substr(0, length - 9));
        });
        c.Statement = parsed.Statement;
        const auto fail = [&](const std::string& what) { FailAt(label, fileLine, what); };
        if (parsed.Position < 1 || parsed.Position > kDefinitionSlots) {
            fail(fmt::format("constraint slot {} outside 1..100", parsed.Position));
        }
        if (c.AreaNumber < 1 || c.AreaNumber > areaCount) {
            fail(fmt::format("area number {} outside 1..{}", c.AreaNumber, areaCount));
        }
        if (c.AreaSlot < 1 || c.AreaSlot > kDefinitionSlots) {
            fail(fmt::format("area slot {} outside 1..100", c.AreaSlot));
        }
        if (c.DistributionCode < 0 || c.DistributionCode > 9) {
            fail(fmt::format("distribution code {} outside 0..9", c.DistributionCode));
        }
        // Constraints are stored by the slot parsed from the statement, so two lines naming one
        // slot are rejected. SlotOfLine keeps the file order.
        DefinitionConstraint& slot = f.BySlot[static_cast<std::size_t>(parsed.Position)];
        if (slot.Defined) {
            fail(fmt::format("constraint slot {} given twice", parsed.Position));
        }
        slot = c;
        f.SlotOfLine.push_back(parsed.Position);
    }

    // The group tables: G sizes, then as many members as they add up to.
    int members = 0;
    for (int g = 0; g < f.GroupCount; ++g) {
        const int size = sizeOfLine[static_cast<std::size_t>(g)];
        // Each group has one to three members. The error points at the line carrying that size
        // entry.
        if (size < 1 || size > 3) {
            FailAt(label, memberLine[static_cast<std::size_t>(g)],
                   fmt::format("distribution group of {} members", size));
        }
        f.GroupSizes.push_back(size);
        members += size;
    }
    // This total spans several lines, so the error names only the file. Sizes 2 and 3 need 5
    // member entries, which needs at least 5 constraints.
    if (members > f.ConstraintCount) {
        throw EFileError(fmt::format("{}: {} distribution group members for {} constraints", label,
                                     members, f.ConstraintCount));
    }
    for (int m = 0; m < members; ++m) {
        const int slot = memberOfLine[static_cast<std::size_t>(m)];
        // A member must be a slot defined above and may appear only once across all groups.
        if (slot < 1 || slot > kDefinitionSlots ||
            !f.BySlot[static_cast<std::size_t>(slot)].Defined ||
            std::count(f.GroupMembers.begin(), f.GroupMembers.end(), slot) != 0) {
            FailAt(label, memberLine[static_cast<std::size_t>(m)],
                   fmt::format("group member {} is not a constraint of the file", slot));
        }
        f.GroupMembers.push_back(slot);
    }

    for (int i = 1; i <= kDefinitionEvents; ++i) {
        const int fileLine = reader.LineNumber();
        const std::string line = reader.ReadLine().substr(0, kStatementLineLength);
        if (line.size() < 4) {
            FailAt(label, fileLine, "event line too short");
        }
        int error = 0;
        // The event's area number is in its last three characters; 0 is allowed for events without
        // an area.
        const int area = ValSmallint(std::string_view(line).substr(line.size() - 3), error);
        if (error != 0 || area < 0 || area > areaCount) {
            FailAt(label, fileLine, fmt::format("event area number outside 0..{}", areaCount));
        }
        f.Events[static_cast<std::size_t>(i)] =
            ParsedAt(label, fileLine, [&] { return ParseEventLine(line).Record; });
        f.EventAreas[static_cast<std::size_t>(i)] = area;
    }
    return f;
}

} // namespace tessaret
