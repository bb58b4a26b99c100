// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/results/study_results.h"

#include "climate/climate_file.h"
#include "climate/simulate_file.h"
#include "constraints/area_info_file.h"
#include "constraints/objective_events.h"
#include "constraints/statement_texts.h"
#include "engine/definition_file.h"
#include "engine/engine_files.h"
#include "engine/run_record.h"
#include "engine/samples.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/interaction.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"
#include "foundation/study_lock.h"
#include "ingest/import.h"
#include "outlooks/agency_files.h"
#include "outlooks/prob_statement.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <numeric>
#include <tuple>

namespace tessaret {

namespace fs = std::filesystem;

namespace {

// The weight the weights file gives a selected year that has no complete data.
constexpr double kUnusableWeight = -9.999999;

// A missing or unreadable study file yields no lines rather than an error; callers treat an empty
// result as absent.
std::vector<std::string> StudyLines(const fs::path& dir, const char* name) {
    const std::optional<std::string> content = ReadWholeFile(StudyFile(dir, name));
    if (!content) {
        return {};
    }
    return SplitLines(*content);
}

// One constraint as the run had it: its statement, area and place in the
// weights file's list.
struct RunStatement {
    ProbStatement Statement;
    std::string Area;
    int Position = 0;
};

struct WeightsFile {
    // Decided by whether the heading mentions Sum(w); a heading without it is taken as linear
    // programming.
    bool LeastSquares = true;
    struct Mark {
        std::string Area;
        int Position = 0;
        bool Satisfied = false;
    };
    std::vector<Mark> Marks;
    std::vector<std::pair<int, double>> Years; // selected years in file order
    // S1 and S2 as line 1 prints them (least squares only).
    std::optional<std::pair<double, double>> Sums;
    // Signs of a file cut short: fewer year lines than the usable years its
    // first line counts (least squares), or a last line without its end.
    bool CutShort = false;
};

// The number after `label` on the heading line, up to the next comma.
std::optional<double> HeadingNumber(std::string_view heading, std::string_view label) {
    // Scans from just after the first occurrence of the label to the next comma or the end. In a
    // heading "..., Sum(w): 1.000000, Sum(w2): 0.05", the label "Sum(w2):" gives 0.05. An absent
    // label or unparsable text gives nothing.
    const std::size_t at = heading.find(label);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t from = at + label.size();
    const std::size_t to = std::min(heading.find(',', from), heading.size());
    double v = 0;
    if (!ParseReal(Trim(heading.substr(from, to - from)), v)) {
        return std::nullopt;
    }
    return v;
}

// Prefixes every weights-file error with that file's path.
[[noreturn]] void Fail(const fs::path& dir, const std::string& what) {
    throw EResultsError(StudyFile(dir, kWeightsFileName).string() + ": " + what);
}

// Bound on the magnitude of any single weight read from the file.
constexpr double kLargestWeight = 1e6;

// Throws EResultsError with FileFault::Missing when the file is absent, and a plain EResultsError
// for any line that does not parse.
WeightsFile ReadWeights(const fs::path& dir) {
    const std::optional<std::string> content = ReadWholeFile(StudyFile(dir, kWeightsFileName));
    if (!content) {
        throw EResultsError("No weights file VEZOZUVA.$$$ in " + dir.string() +
                                ": calculate the weights first.",
                            FileFault::Missing);
    }
    const std::vector<std::string> lines = SplitLines(*content);
    // The heading and the marks line are both required, and the heading must start with the
    // writer's fixed prefix.
    if (lines.size() < 2 || lines[0].rfind("Climate Tessaret (", 0) != 0) {
        Fail(dir, "line 1 is not the heading of a weights file");
    }
    WeightsFile w;
    w.LeastSquares = lines[0].find("Sum(w)") != std::string::npos;
    if (w.LeastSquares) {
        const std::optional<double> s1 = HeadingNumber(lines[0], "Sum(w):");
        const std::optional<double> s2 = HeadingNumber(lines[0], "Sum(w2):");
        if (s1 && s2) {
            w.Sums = std::make_pair(*s1, *s2);
        }
    }
    // The usable-year count follows the 18-character prefix "Climate Tessaret (" and runs up to
    // the first comma. It is read only for least squares; `counted` stays false when it does not
    // parse.
    const std::size_t comma = lines[0].find(',');
    int usable = 0;
    const bool counted = w.LeastSquares && comma != std::string::npos &&
                         ParseInteger(std::string_view(lines[0]).substr(18, comma - 18), usable);
    // A file whose last byte is not a newline lost its end; an empty file counts as cut short too.
    w.CutShort = content->empty() || content->back() != '\n';
    const std::string& marks = lines[1];
    const std::size_t colon = marks.find(':');
    if (colon == std::string::npos) {
        Fail(dir, "line 2 does not list the constraints");
    }
    // Tokens are separated by spaces after the colon. The last character is the mark, the two
    // before it are the position and everything earlier is the area, so a token needs at least
    // four characters. "ABC07+" reads as area ABC, position 7, satisfied; "ABC00-" reads as
    // position 100, not satisfied.
    std::size_t i = colon + 1;
    while (i < marks.size()) {
        while (i < marks.size() && marks[i] == ' ') {
            ++i;
        }
        const std::size_t end = std::min(marks.find(' ', i), marks.size());
        // Reached only at the end of the line, after trailing spaces.
        if (end == i) {
            break;
        }
        const std::string_view token = std::string_view(marks).substr(i, end - i);
        int position = 0;
        if (token.size() < 4 || (token.back() != '+' && token.back() != '-') ||
            !ParseInteger(token.substr(token.size() - 3, 2), position) || position < 0) {
            Fail(dir, fmt::format("line 2: \"{}\" is no area, position and mark", token));
        }
        // Two digits hold positions 1..99; position 100 is written as 00.
        w.Marks.push_back({std::string(token.substr(0, token.size() - 3)),
                           position == 0 ? 100 : position, token.back() == '+'});
        i = end;
    }
    for (std::size_t n = 2; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (Trim(line).empty()) {
            continue;
        }
        int year = 0;
        double weight = 0;
        // The year sits in columns 1-6 and the weight runs from column 7 to the end of the line.
        const std::string_view weightText = Trim(Columns(line, 7, line.size()));
        // The weight has six decimals: fewer are a line cut short.
        const std::size_t point = weightText.find('.');
        if (!ParseInteger(Trim(Columns(line, 1, 6)), year) || !ParseReal(weightText, weight) ||
            point == std::string_view::npos || weightText.size() - point - 1 != 6) {
            Fail(dir, fmt::format("line {}: \"{}\" is no year and weight; expected the year in "
                                  "columns 1-6 and the weight with 6 decimals after it",
                                  n + 1, line));
        }
        // No run writes more than the number of years (at most 150) as one
        // weight; a larger or non-finite one would spoil every sum.
        if (!std::isfinite(weight) || std::abs(weight) > kLargestWeight) {
            Fail(dir, fmt::format("line {}: the weight {} is out of range", n + 1,
                                  Trim(Columns(line, 7, line.size()))));
        }
        w.Years.emplace_back(year, weight);
    }
    // Either sign marks the file as cut short: a missing final newline, or fewer year lines than
    // the heading's count.
    w.CutShort = w.CutShort || (counted && static_cast<int>(w.Years.size()) < usable);
    return w;
}

// The readable twin kept as ClimOtlk.$$$: areas, method line, constraint
// lines and, for linear programming, the event lines.
struct KeptDefinition {
    // Method 1..6; any other value is rejected while reading.
    int Method = 0;
    // In file order. ReadResults uses them only when their count matches the weights file's marks.
    std::vector<RunStatement> Statements;
    std::string ObjectiveText;
    // Trimmed event lines; only the readable twin has them.
    std::vector<std::string> Events;
    bool Machine = false; // the definition file itself, not its readable twin
};

std::optional<KeptDefinition> ReadKeptDefinition(const fs::path& dir) {
    const std::vector<std::string> lines = StudyLines(dir, kDefinitionFileName);
    if (lines.empty()) {
        return std::nullopt;
    }
    const std::string label = StudyFile(dir, kDefinitionFileName).string();
    const auto fail = [&](std::size_t line, const std::string& what) -> void {
        throw EResultsError(fmt::format("{}, line {}: {}", label, line + 1, what));
    };
    int areas = 0;
    if (!ParseInteger(Trim(Columns(lines[0], 1, 3)), areas) || areas < 0 ||
        static_cast<std::size_t>(areas) + 3 > lines.size()) {
        fail(0, "no number of areas");
    }
    const std::size_t methodLine = static_cast<std::size_t>(areas) + 1;
    const std::string& m = lines[methodLine];
    KeptDefinition kept;
    int n = 0;
    std::size_t countLine = methodLine + 1;
    constexpr std::string_view kLead = "Optimization method used: ";
    if (m.rfind(kLead, 0) == 0) {
        // The readable twin: the method by its text, then a line with n.
        std::size_t textStart = kLead.size();
        // Digits right after the lead are skipped before the text is matched, so the method text
        // matches MethodText with or without a leading number.
        while (textStart < m.size() && m[textStart] >= '0' && m[textStart] <= '9') {
            ++textStart;
        }
        // Each of the six method texts is compared with the rest of the line. A line that equals
        // none of them leaves Method 0, which fails below.
        for (int method = 1; method <= 6; ++method) {
            if (m.compare(textStart, std::string::npos, MethodText(method)) == 0) {
                kept.Method = method;
            }
        }
        if (!ParseInteger(Trim(Columns(lines[countLine], 1, 3)), n)) {
            fail(countLine, "no number of constraints");
        }
    } else {
        // The definition file itself, as the engine reads it (left by a run
        // started from the command line): n and the method on one line.
        countLine = methodLine;
        if (!ParseInteger(Trim(Columns(m, 1, 3)), n) ||
            !ParseInteger(Trim(Columns(m, 4, 5)), kept.Method)) {
            fail(methodLine, "no number of constraints and method");
        }
        kept.Machine = true;
    }
    if (kept.Method < 1 || kept.Method > 6) {
        fail(methodLine, "unknown method");
    }
    if (n < 0 || n > 100) {
        fail(countLine, "no number of constraints");
    }
    for (int k = 1; k <= n; ++k) {
        const std::size_t at = countLine + static_cast<std::size_t>(k);
        if (at >= lines.size()) {
            fail(at, "the file ends before its constraints");
        }
        const std::string& line = lines[at];
        int areaSlot = 0;
        // The area slot is the three characters starting 12 from the end and must be a valid
        // ConstraintSet slot. The statement is parsed from everything but the last 9 characters.
        // Lines shorter than 88 characters are rejected first, so both offsets stay inside the
        // line.
        if (line.size() < 73 + 15 ||
            !ParseInteger(Trim(std::string_view(line).substr(line.size() - 12, 3)), areaSlot) ||
            !ConstraintSet::InRange(areaSlot)) {
            fail(at, "no constraint line");
        }
        // Parser errors are rethrown with the file and line.
        try {
            const ParsedStatementLine parsed =
                ParseStatementLine(std::string_view(line).substr(0, line.size() - 9));
            kept.Statements.push_back({parsed.Statement, std::string(Trim(parsed.Area)), areaSlot});
        } catch (const std::exception& e) {
            fail(at, e.what());
        }
    }
    // After the count line of the twin's events, one line per period or
    // composite event (the definition file's event lines are not for people).
    const std::size_t firstEvent =
        kept.Machine ? lines.size() : countLine + static_cast<std::size_t>(n) + 2;
    // The machine file starts past its end and so yields no events. In the twin, events follow the
    // count line, the n constraint lines and the event count line: with the count line at index 10
    // and n = 3, events start at index 15.
    for (std::size_t at = firstEvent; at < lines.size(); ++at) {
        kept.Events.push_back(std::string(Trim(lines[at])));
        // The first event line starting with '>' becomes the objective text, trimmed like the
        // rest.
        if (kept.ObjectiveText.empty() && !lines[at].empty() && lines[at][0] == '>') {
            kept.ObjectiveText = kept.Events.back();
        }
    }
    return kept;
}

// The statements at the positions the weights file names, from the areas'
// information files as they are now.
std::vector<RunStatement> StatementsFromAreaFiles(const fs::path& dir, const WeightsFile& weights,
                                                  std::vector<std::string>& notes) {
    // Each area's information file is read once. A failed read is cached as empty, so its note is
    // added only once however many marks name that area.
    std::map<std::string, std::optional<AreaInfo>> areas;
    std::vector<RunStatement> out;
    for (const WeightsFile::Mark& mark : weights.Marks) {
        auto found = areas.find(mark.Area);
        if (found == areas.end()) {
            std::string problem;
            found = areas.emplace(mark.Area, ReadAreaInfoFile(dir, mark.Area, &problem)).first;
            if (!found->second) {
                notes.push_back(problem.empty() ? AreaInfoFileName(mark.Area) + " is missing."
                                                : problem);
            }
        }
        RunStatement s;
        s.Area = mark.Area;
        s.Position = mark.Position;
        // When the area file is missing, the statement stays default-constructed. ReadResults
        // gives a constraint a problem when its code is not a statement code.
        if (found->second) {
            s.Statement = found->second->Constraints[static_cast<std::size_t>(mark.Position)];
        }
        out.push_back(s);
    }
    return out;
}

// Any statement that is not a precipitation statement counts as temperature.
SampleVariable VariableOfStatement(const ProbStatement& s) {
    return VariableOf(s.Code) == StatementVariable::Precipitation ? SampleVariable::Precipitation
                                                                  : SampleVariable::Temperature;
}

// The 0/1 objective vector of a linear-programming run (row " 0 ").
std::optional<std::vector<bool>> ObjectiveVector(const fs::path& dir) {
    // The first line beginning with " 0 " is the objective row. Its 0/1 characters from the fourth
    // on become the vector, and reading stops at the first other character: " 0 1010" gives true,
    // false, true, false. No such line gives nothing.
    for (const std::string& line : StudyLines(dir, kEquationFileName)) {
        if (line.rfind(" 0 ", 0) == 0) {
            std::vector<bool> v;
            for (std::size_t i = 3; i < line.size() && (line[i] == '0' || line[i] == '1'); ++i) {
                v.push_back(line[i] == '1');
            }
            return v;
        }
    }
    return std::nullopt;
}

// The weighted and unweighted step functions of one sample.
std::vector<CdfPoint> Cdf(std::span<const double> values, std::span<const double> weights) {
    // Indices are sorted by value, and the cumulative weight follows that order. With values 2, 1,
    // 2 and weights 0.5, 0.2, 0.3 the points are value 1 at 1/3 of the years and 0.2 of the
    // weight, then value 2 at 1 and 1.0. A total weight of zero or less gives weight shares of 0.
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    const auto count = static_cast<double>(values.size());
    std::vector<CdfPoint> points;
    double cumWeight = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        cumWeight += weights[order[k]];
        // Equal values make one step.
        if (k + 1 < order.size() && values[order[k + 1]] == values[order[k]]) {
            continue;
        }
        points.push_back({values[order[k]], static_cast<double>(k + 1) / count,
                          total > 0 ? cumWeight / total : 0.0});
    }
    return points;
}

} // namespace

// Positive means the weights gave the class more than was stated; nothing without an achieved
// probability.
std::optional<double> ConstraintResult::Difference() const {
    if (!Achieved) {
        return std::nullopt;
    }
    return *Achieved - Stated;
}

std::string SampleCdf::Title() const {
    return fmt::format("{} {} {}..{}", Area, Variable, IsoDate(PeriodStart), IsoDate(PeriodEnd));
}

// (sum of w)^2 / sum of w^2: two weights of 0.5 give 2, and weights 1, 0, 0 give 1. All-zero
// weights give 0 instead of dividing by zero.
double EffectiveEnsembleSize(std::span<const double> weights) {
    double sum = 0;
    double squares = 0;
    for (double w : weights) {
        sum += w;
        squares += w * w;
    }
    return squares > 0 ? sum * sum / squares : 0.0;
}

// Share of the total weight that falls on years marked in inClass; if inClass is shorter, the
// remaining years count as outside the class. With all weights 1 this is the plain fraction, so 2
// of 3 years gives 0.667. The result is zero when the total is not positive.
double WeightedFraction(std::span<const double> weights, const std::vector<bool>& inClass) {
    double total = 0;
    double in = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        total += weights[i];
        if (i < inClass.size() && inClass[i]) {
            in += weights[i];
        }
    }
    return total > 0 ? in / total : 0.0;
}

// Same order as UsableWeights, so index i of both names one year.
std::vector<int> StudyResults::UsableYears() const {
    std::vector<int> out;
    for (const YearWeight& y : Years) {
        if (y.State == YearState::Usable) {
            out.push_back(y.Year);
        }
    }
    return out;
}

std::vector<double> StudyResults::UsableWeights() const {
    std::vector<double> out;
    for (const YearWeight& y : Years) {
        if (y.State == YearState::Usable) {
            out.push_back(y.Weight);
        }
    }
    return out;
}

bool StudyResults::AnyYearWithoutWeight() const {
    return std::any_of(Years.begin(), Years.end(),
                       [](const YearWeight& y) { return y.State != YearState::Usable; });
}

namespace {

const char* VariableWord(bool precipitation) {
    return precipitation ? "precipitation" : "temperature";
}

// Statements hold quantiles in thousandths: 333 gives "0.333".
std::string QuantileWord(std::int32_t fixed) {
    return fmt::format("{:.3f}", static_cast<double>(fixed) / 1000.0);
}

// A period event or composite of the objective in words; components in
// parentheses. `depth` guards against a table that refers in a circle.
std::string EventText(const EventTable& table, int entry, int depth = 0) {
    // An entry outside 1..kEventEntryCount, or a recursion deeper than the table size, prints "?",
    // so a table that refers in a circle still ends.
    if (entry < 1 || entry > kEventEntryCount || depth > kEventEntryCount) {
        return "?";
    }
    const EventEntry& e = table[static_cast<std::size_t>(entry)];
    const int type = UndesignatedType(e.Record.Code);
    if (IsPeriodEvent(e.Record.Code)) {
        const ProbStatement& s = e.Record;
        const PeriodDays days =
            StatementPeriodDays(s.StartDay, s.StartMonth, s.EndDay, s.EndMonth, s.YearOffset);
        std::string band;
        // A lower bound of 0 or less is worded as at or below the upper quantile, and an upper
        // bound of 1000 or more as above the lower one. Bounds 0 and 333 give "at or below the
        // 0.333 quantile".
        if (s.LowerQuantProb <= 0) {
            band = "at or below the " + QuantileWord(s.UpperQuantProb) + " quantile";
        } else if (s.UpperQuantProb >= 1000) {
            band = "above the " + QuantileWord(s.LowerQuantProb) + " quantile";
        } else {
            band = "between the " + QuantileWord(s.LowerQuantProb) + " and " +
                   QuantileWord(s.UpperQuantProb) + " quantiles";
        }
        // Type 1 is worded as temperature and any other type as precipitation; reference offsets
        // count years after 2000.
        return fmt::format("{} {} {}..{} {} of {}-{}", e.Area, VariableWord(type != 1),
                           IsoDate(days.Start), IsoDate(days.End), band, s.RefBeginOffset + 2000,
                           s.RefEndOffset + 2000);
    }
    if (!IsCompositeEvent(e.Record.Code)) {
        return "?";
    }
    const std::vector<int> parts = EventComponents(e.Record);
    // A component that is itself composite goes in parentheses, so nested AND and OR stay
    // readable, as in "A AND (B OR C)".
    const auto part = [&](int c) {
        const int t = UndesignatedType(table[static_cast<std::size_t>(c)].Record.Code);
        const std::string text = EventText(table, c, depth + 1);
        return IsCompositeEvent(t) ? "(" + text + ")" : text;
    };
    // A complement shows only its first component; AND and OR join all components in order.
    if (type == kEventComplement) {
        return parts.empty() ? "NOT ?" : "NOT " + part(parts.front());
    }
    std::string out;
    for (int c : parts) {
        out += (out.empty() ? "" : type == kEventAnd ? " AND " : " OR ") + part(c);
    }
    return out;
}

// The designated event of a table in words; empty when none is designated.
std::string ObjectiveText(const EventTable& table) {
    // The first designated entry wins; empty when no entry is designated.
    for (int i = 1; i <= kEventEntryCount; ++i) {
        if (IsDesignatedEvent(table[static_cast<std::size_t>(i)].Record.Code)) {
            return EventText(table, i);
        }
    }
    return {};
}

// The objective of a linear-programming run in words. The run record holds
// the designated event's line: a period event reads from it alone; a
// composite takes its components from LINPUSER.$$$ when the table there
// still designates that event. Without a record the table as it is now
// serves, with a note.
std::string ReadableObjective(const fs::path& dir, const std::optional<RunRecord>& record,
                              std::vector<std::string>& notes) {
    // An unreadable table becomes a note, not an error, and the table then stays
    // default-constructed.
    EventTable table;
    try {
        table = ReadObjectiveEvents(dir);
    } catch (const std::exception& e) {
        notes.push_back(e.what());
    }
    // Without a recorded objective, the current table is the only source; the note says so
    // whenever that yields text.
    if (!record || record->ObjectiveText.empty()) {
        const std::string text = ObjectiveText(table);
        if (!text.empty()) {
            notes.push_back("The objective event is shown as LINPUSER.$$$ holds it now.");
        }
        return text;
    }
    ParsedEventLine designated;
    try {
        // A recorded line that no longer parses is shown as it stands.
        designated = ParseEventLine(record->ObjectiveText);
    } catch (const std::exception&) {
        return record->ObjectiveText;
    }
    // A period event needs no table: it is worded from a one-entry table built from the recorded
    // line.
    if (IsPeriodEvent(designated.Record.Code)) {
        EventTable one;
        one[1] = EventEntry{designated.Record, designated.Area};
        return EventText(one, 1);
    }
    // A composite is worded from the table only if its designated entry writes the same event line
    // as the record, compared trimmed. This keeps components changed since the run from being
    // shown as the run's.
    for (int i = 1; i <= kEventEntryCount; ++i) {
        const EventEntry& e = table[static_cast<std::size_t>(i)];
        if (IsDesignatedEvent(e.Record.Code) &&
            Trim(EventLine(e.Record, e.Area)) == Trim(record->ObjectiveText)) {
            return EventText(table, i);
        }
    }
    notes.push_back("LINPUSER.$$$ no longer holds the objective of this run; it is shown as the "
                    "run record lists it.");
    return record->ObjectiveText;
}

// The key under which samples and products are shared: area, period,
// reference years, variable.
using ProductKey = std::tuple<std::string, std::int32_t, std::int32_t, int, int, char>;

// One product asked for: its key and the tercile classes statements state.
struct ProductRequest {
    ForecastProduct Product;
    int Record = 0; // the sample record within the area's table
};

// Counts each (begin, end) reference pair over the statements, and the pair with the strictly
// highest count wins. Because the map is ordered, a tie keeps the earlier pair: 1961-1990 beats
// 1971-2000. Both calls pick from the same counts, so begin and end always belong to one pair.
int MostCommonReference(const std::vector<RunStatement>& statements, bool begin) {
    std::map<std::pair<int, int>, int> count;
    for (const RunStatement& s : statements) {
        if (IsStatementCode(s.Statement.Code)) {
            ++count[{s.Statement.RefBeginOffset + 2000, s.Statement.RefEndOffset + 2000}];
        }
    }
    // The study's default reference years when no statement names any.
    std::pair<int, int> best{1961, 1990};
    int most = 0;
    for (const auto& [years, n] : count) {
        if (n > most) {
            best = years;
            most = n;
        }
    }
    return begin ? best.first : best.second;
}

// Whether the period lies inside the area's data in every usable year.
bool InsideData(const fs::path& dir, const std::string& area, const UsableYearList& usable,
                std::int32_t start, std::int32_t end, std::string& problem) {
    // Each usable year's series is the period shifted by that year's shift, and every shifted
    // period must lie between the climate file's first and last day. The first year that falls
    // outside is named in the problem.
    TDate first;
    TDate last;
    if (!ReadClimateHeader(dir, area, first, last)) {
        problem = "CLIMATE." + area + " cannot be read";
        return false;
    }
    for (std::size_t i = 0; i < usable.Years.size(); ++i) {
        const std::int32_t shift = usable.Shifts[i];
        if (start + shift < first.DayNumber || end + shift > last.DayNumber) {
            problem = fmt::format("the period lies outside the data of CLIMATE.{} in the series "
                                  "of {}",
                                  area, usable.Years[i]);
            return false;
        }
    }
    return true;
}

// A tercile class a statement states: below (0..lower tercile), near or above.
std::optional<StatedShare>* StatedClass(ForecastProduct& p, const ProbStatement& s) {
    // Only the exact tercile bands in thousandths (0-333, 333-667 and 667-1000) map to a class;
    // any other band gives null and states nothing.
    if (s.LowerQuantProb == 0 && s.UpperQuantProb == 333) {
        return &p.StatedBelow;
    }
    if (s.LowerQuantProb == 333 && s.UpperQuantProb == 667) {
        return &p.StatedNear;
    }
    if (s.LowerQuantProb == 667 && s.UpperQuantProb == 1000) {
        return &p.StatedAbove;
    }
    return nullptr;
}

// Reads in this order: the run record check, the weights, the settings, then the year states,
// constraints, products, samples, distributions, import notes and the objective. Later steps rely
// on the usable years and the weights w built early, whose order is shared by RankedYears and
// every product's Values.
StudyResults ReadResults(const fs::path& dir, const ResultsOptions& options) {
    StudyResults r;
    r.Dir = dir;
    r.Quantiles = options.Quantiles;
    // The files of one run only: the record lists them with their checksums.
    const std::optional<RunRecord> runRecord = ReadRunRecord(dir);
    // Files from different runs would pair the weights with the wrong settings, so a mixed set is
    // refused outright.
    if (runRecord && CheckGeneration(dir, *runRecord) == GenerationState::Mixed) {
        throw EResultsError(fmt::format("{}: {}", dir.string(), kMixedGenerationMessage));
    }
    const WeightsFile weights = ReadWeights(dir);

    SimulateFileContents settings;
    // Any failure other than EResultsError is rewrapped as one, so callers see a single error
    // type; a file that cannot be read gives FileFault::Missing.
    try {
        if (!ReadSimulateFile(dir, settings)) {
            throw EResultsError("No readable SIMULATE.$$$ in " + dir.string() +
                                    ": the years of the weights are not known.",
                                FileFault::Missing);
        }
    } catch (const EResultsError&) {
        throw;
    } catch (const std::exception& e) {
        throw EResultsError(e.what());
    }
    int fd = 0;
    int fm = 0;
    int fy = 0;
    settings.ForecastStart.GetDate(fd, fm, fy);
    r.ForecastStart = fmt::format("{} {} {}", fd, MonthAbbrevOf(fm), fy);
    r.ForecastStartIso = IsoDate(settings.ForecastStart.DayNumber);

    // Every historical year of the settings; the weights file lists the
    // selected ones among them, in order.
    std::vector<int> selected;
    // Only selected years inside the historical window [HistStrtYr, HistStrtYr + NoFrcstsPssbl)
    // count.
    for (std::int16_t y : settings.SelectedYears) {
        if (y >= settings.HistStrtYr && y < settings.HistStrtYr + settings.NoFrcstsPssbl) {
            selected.push_back(y);
        }
    }
    std::vector<int> listed;
    for (const auto& [year, weight] : weights.Years) {
        listed.push_back(year);
    }
    // A file that holds only the first of the selected years was cut short,
    // or written for settings with fewer years.
    if (listed.size() < selected.size() &&
        std::equal(listed.begin(), listed.end(), selected.begin())) {
        const std::string ends =
            fmt::format("{}: the file ends after line {}; expected {} year lines, for the {} years "
                        "SIMULATE.$$$ selects (the last {})",
                        StudyFile(dir, kWeightsFileName).string(), listed.size() + 2,
                        selected.size(), selected.size(), selected.back());
        throw EResultsError(weights.CutShort
                                ? ends + ". Calculate the weights again."
                                : ends + ": VEZOZUVA.$$$ and SIMULATE.$$$ of " + dir.string() +
                                      " name different years. The file was cut short, or the "
                                      "settings changed after the weights were computed. "
                                      "Calculate the weights again.");
    }
    // Any other difference, including extra or reordered years, means the settings no longer match
    // the weights.
    if (listed != selected) {
        throw EResultsError("VEZOZUVA.$$$ and SIMULATE.$$$ of " + dir.string() +
                            " name different years: the settings changed after the weights were "
                            "computed. Calculate the weights again.");
    }
    SeriesWindow window;
    window.ForecastStart = settings.ForecastStart.DayNumber;
    window.HistStartDay = settings.HistStartDay;
    window.HistStartMonth = settings.HistStartMonth;
    window.HistStrtYr = settings.HistStrtYr;
    window.NoFrcstsPssbl = settings.NoFrcstsPssbl;

    UsableYearList usable;
    std::vector<double> w;
    std::size_t next = 0;
    // Walks every historical year. Because listed equals selected in order, one cursor over the
    // file's years is enough. A year not in the file keeps YearWeight's default state and has no
    // weight.
    for (int i = 0; i < settings.NoFrcstsPssbl; ++i) {
        YearWeight yw;
        yw.Year = settings.HistStrtYr + i;
        if (next < weights.Years.size() && weights.Years[next].first == yw.Year) {
            const double weight = weights.Years[next++].second;
            std::int32_t shift = 0;
            // A year is unusable when its weight equals the file's no-data value within the
            // rounding of six decimals, or when no series shift exists for it.
            if (std::abs(weight - kUnusableWeight) < 5e-7 || !SeriesShift(window, yw.Year, shift)) {
                yw.State = YearState::Unusable;
            } else {
                yw.State = YearState::Usable;
                yw.Weight = weight;
                usable.Years.push_back(static_cast<std::int16_t>(yw.Year));
                usable.Shifts.push_back(shift);
                w.push_back(weight);
            }
        }
        r.Years.push_back(yw);
    }
    r.UsableCount = usable.Count();
    // Sums printed in the heading are taken as they stand; otherwise they are recomputed from the
    // usable weights.
    if (weights.Sums) {
        r.SumOfWeights = weights.Sums->first;
        r.SumOfSquares = weights.Sums->second;
    } else {
        // Summed as the weights file's writer sums them, in single precision.
        float s1 = 0;
        float s2 = 0;
        for (double x : w) {
            const auto f = static_cast<float>(x);
            s1 += f;
            s2 += f * f;
        }
        r.SumOfWeights = s1;
        r.SumOfSquares = s2;
    }
    // The effective size is computed in double precision from the same usable weights.
    r.EffectiveSize = EffectiveEnsembleSize(w);
    r.LinearProgramming = !weights.LeastSquares;
    {
        std::vector<int> years(usable.Years.begin(), usable.Years.end());
        r.RankedYears = RankYears(years, w);
    }

    // The constraints of the run.
    std::vector<RunStatement> statements;
    // A definition file that the run record does not list is not this run's
    // (one left by a killed run, or kept from another).
    std::optional<KeptDefinition> kept;
    if (!runRecord || RecordHoldsFile(*runRecord, kDefinitionFileName)) {
        kept = ReadKeptDefinition(dir);
    }
    // The kept definition is used only when it has one statement per mark. Otherwise the
    // constraints come from the current area files, with a note telling which case applied.
    if (kept && kept->Statements.size() == weights.Marks.size()) {
        r.Method = kept->Method;
        r.MethodText = std::string(Trim(MethodText(kept->Method)));
        statements = kept->Statements;
    } else {
        r.MethodText = r.LinearProgramming ? "Linear programming" : "Least squares";
        r.Notes.push_back(
            kept ? "ClimOtlk.$$$ lists other constraints than VEZOZUVA.$$$ (it was kept from "
                   "another run); the constraints are taken from the area information files."
                 : "ClimOtlk.$$$ was not kept after the run (Output Definition Parameters is "
                   "off); the constraints are taken from the area information files as they "
                   "are now.");
        statements = StatementsFromAreaFiles(dir, weights, r.Notes);
    }
    // The run record knows the method whether or not a definition was kept.
    if (runRecord && runRecord->Method >= 1 && runRecord->Method <= 6) {
        r.Method = runRecord->Method;
        r.MethodText = std::string(Trim(MethodText(runRecord->Method)));
    } else if (!runRecord) {
        r.Notes.push_back("The study has no run record WEIGHTS.RUN (its weights come from an "
                          "older run): which constraints the engine kept is not known.");
    }
    const AgencyChoice choice = ReadAgencyChoice(dir).Choice;
    // Both branches above yield one statement per mark, so weights.Marks[k] exists for every
    // constraint k.
    for (std::size_t k = 0; k < statements.size(); ++k) {
        const RunStatement& s = statements[k];
        ConstraintResult c;
        c.Line = static_cast<int>(k) + 1;
        c.Area = s.Area;
        c.Position = s.Position;
        c.Met = weights.Marks[k].Satisfied;
        // Used is copied only when the record lists exactly as many statements, so that positions
        // line up.
        if (runRecord && runRecord->Statements.size() == statements.size()) {
            c.Used = runRecord->Statements[k].Used;
        }
        if (IsStatementCode(s.Statement.Code)) {
            c.Text = PlainMessageText(RowText(choice, s.Position, s.Statement, false));
            c.Equation = PlainMessageText(EquationText(s.Statement));
            c.Relation = RelationText(RelationOf(s.Statement.Code));
            // Probabilities are stored in thousandths: 400 gives 0.4.
            c.Stated = static_cast<double>(s.Statement.Probability) / 1000.0;
        } else {
            c.Problem = fmt::format("no statement at position {} of {}", s.Position,
                                    AreaInfoFileName(s.Area));
        }
        r.Constraints.push_back(c);
    }

    // Products: one per area, variable, period and reference years that a
    // constraint names, then the periods asked for in every area of the study.
    std::vector<std::string> areas;
    // Areas in the order the constraints first name them.
    for (const RunStatement& s : statements) {
        if (std::find(areas.begin(), areas.end(), s.Area) == areas.end()) {
            areas.push_back(s.Area);
        }
    }
    std::map<ProductKey, std::size_t> productOf;
    // SIZE_MAX marks a constraint with no product, that is, one that already has a problem.
    std::vector<std::size_t> productOfConstraint(statements.size(), SIZE_MAX);
    // Returns the index of the product for a key, creating it on first use. The first caller fixes
    // FromRun, so a period asked for that a constraint already names stays a run product.
    const auto addProduct = [&](const std::string& area, PeriodDays days, int refBegin, int refEnd,
                                char variable, bool fromRun) {
        const ProductKey key{area, days.Start, days.End, refBegin, refEnd, variable};
        auto found = productOf.find(key);
        if (found == productOf.end()) {
            ForecastProduct p;
            p.Area = area;
            p.Variable = variable;
            p.PeriodStart = days.Start;
            p.PeriodEnd = days.End;
            p.RefBegin = refBegin;
            p.RefEnd = refEnd;
            p.FromRun = fromRun;
            r.Products.push_back(std::move(p));
            found = productOf.emplace(key, r.Products.size() - 1).first;
        }
        return found->second;
    };
    for (std::size_t k = 0; k < statements.size(); ++k) {
        const ProbStatement& s = statements[k].Statement;
        if (!r.Constraints[k].Problem.empty()) {
            continue;
        }
        const PeriodDays days =
            StatementPeriodDays(s.StartDay, s.StartMonth, s.EndDay, s.EndMonth, s.YearOffset);
        const char letter = VariableOfStatement(s) == SampleVariable::Precipitation ? 'P' : 'T';
        const std::size_t p = addProduct(statements[k].Area, days, s.RefBeginOffset + 2000,
                                         s.RefEndOffset + 2000, letter, true);
        productOfConstraint[k] = p;
        // The first constraint that states a tercile class fills it; later ones for the same class
        // are ignored.
        if (std::optional<StatedShare>* stated = StatedClass(r.Products[p], s)) {
            if (!*stated) {
                *stated = StatedShare{r.Constraints[k].Relation, r.Constraints[k].Stated};
            }
        }
    }
    if (!options.Periods.empty()) {
        // The areas asked for are those the constraints name, plus every study area that matches
        // none of them, ignoring case.
        std::vector<std::string> askedAreas = areas;
        for (const std::string& a : settings.Areas) {
            if (std::find_if(askedAreas.begin(), askedAreas.end(), [&](const std::string& b) {
                    return EqualsIgnoreCase(a, b);
                }) == askedAreas.end()) {
                askedAreas.push_back(a);
            }
        }
        // Every period asked for uses the reference years that most constraints use.
        const int refBegin = MostCommonReference(statements, true);
        const int refEnd = MostCommonReference(statements, false);
        for (const PeriodDays& days : options.Periods) {
            for (const std::string& area : askedAreas) {
                for (const char letter : {'T', 'P'}) {
                    addProduct(area, days, refBegin, refEnd, letter, false);
                }
            }
        }
    }
    // Without samples, nothing that needs climate data is filled. The products are dropped and the
    // constraints get no climatological or achieved values. This returns before the import sources
    // and the objective, so they are left out too.
    if (!options.Samples) {
        r.Products.clear();
        return r;
    }

    // Samples, one area at a time, so that an unreadable climate file costs
    // only that area's values.
    std::vector<std::string> productAreas;
    // Areas in product order, each read once below.
    for (const ForecastProduct& p : r.Products) {
        if (std::find(productAreas.begin(), productAreas.end(), p.Area) == productAreas.end()) {
            productAreas.push_back(p.Area);
        }
    }
    std::map<std::tuple<std::string, std::int32_t, std::int32_t, char>, int> cdfOf;
    for (const std::string& area : productAreas) {
        SampleTable table;
        std::vector<std::pair<std::size_t, int>> recordOf; // product, record
        for (std::size_t p = 0; p < r.Products.size(); ++p) {
            ForecastProduct& product = r.Products[p];
            if (product.Area != area) {
                continue;
            }
            // A period asked for may reach beyond the data in some usable year.
            if (!product.FromRun && !InsideData(dir, area, usable, product.PeriodStart,
                                                product.PeriodEnd, product.Problem)) {
                continue;
            }
            // One sample per product; the record index pairs each product with its sample in the
            // area's table.
            const SampleKey key{product.PeriodStart, product.PeriodEnd,
                                static_cast<std::int16_t>(product.RefBegin),
                                static_cast<std::int16_t>(product.RefEnd), 1};
            recordOf.emplace_back(p, table.FindOrAddSample(key, product.Precipitation()
                                                                    ? SampleVariable::Precipitation
                                                                    : SampleVariable::Temperature));
        }
        if (recordOf.empty()) {
            continue;
        }
        try {
            // All samples of the area are read in one pass. A failure gives each of that area's
            // products the same problem and keeps the error as a note.
            ReadPeriodMeans(table, usable, 1, StudyClimateOpener(dir, {area}));
        } catch (const std::exception& e) {
            r.Notes.push_back(e.what());
            for (const auto& [p, record] : recordOf) {
                r.Products[p].Problem = "CLIMATE." + area + " cannot be read";
            }
            continue;
        }
        for (const auto& [p, record] : recordOf) {
            ForecastProduct& product = r.Products[p];
            const SampleVariable variable = product.Precipitation() ? SampleVariable::Precipitation
                                                                    : SampleVariable::Temperature;
            const PeriodSample& sample = table[record];
            // The product gets its values, terciles and quantiles from this sample and the usable
            // weights w.
            ComputeProduct(product, sample.Sample(variable), sample.Reference(variable), w,
                           options.Quantiles);
            for (std::size_t k = 0; k < statements.size(); ++k) {
                if (productOfConstraint[k] != p) {
                    continue;
                }
                const ProbStatement& s = statements[k].Statement;
                ConstraintResult& c = r.Constraints[k];
                try {
                    // Each constraint on this product is counted against its own class bounds from
                    // the reference years. Climatological is the plain share of sample years in
                    // the class, and Achieved is the weighted share. Any error from the bounds is
                    // reported as too few reference years.
                    const ClassRange range =
                        ClassBounds(s.LowerQuantProb, s.UpperQuantProb, sample.Reference(variable),
                                    variable == SampleVariable::Precipitation);
                    std::vector<bool> in;
                    for (float x : sample.Sample(variable)) {
                        in.push_back(range.Contains(x));
                    }
                    const std::vector<double> ones(in.size(), 1.0);
                    c.Climatological = WeightedFraction(ones, in);
                    c.Achieved = WeightedFraction(w, in);
                } catch (const std::exception&) {
                    c.Problem = fmt::format("fewer than 2 reference years in {}-{}",
                                            sample.RefBegin, sample.RefEnd);
                }
            }
        }
    }

    // Each constraint's distribution: the sample of its product.
    for (std::size_t k = 0; k < statements.size(); ++k) {
        // Constraints that had a problem from the start have no product and so no distribution.
        if (productOfConstraint[k] == SIZE_MAX) {
            continue;
        }
        const ForecastProduct& product = r.Products[productOfConstraint[k]];
        ConstraintResult& c = r.Constraints[k];
        // A product without values passes its problem to the constraint, unless the constraint
        // already has one.
        if (product.Values.empty()) {
            if (c.Problem.empty()) {
                c.Problem = product.Problem;
            }
            continue;
        }
        // Distributions are shared by area, period and variable. Reference years are not part of
        // this key, so the first product with that key supplies the points and terciles.
        const auto key =
            std::make_tuple(product.Area, product.PeriodStart, product.PeriodEnd, product.Variable);
        auto found = cdfOf.find(key);
        if (found == cdfOf.end()) {
            SampleCdf cdf;
            cdf.Area = product.Area;
            cdf.Variable = product.Variable;
            cdf.PeriodStart = product.PeriodStart;
            cdf.PeriodEnd = product.PeriodEnd;
            cdf.Points = Cdf(product.Values, w);
            cdf.LowerTercile = product.LowerTercile;
            cdf.UpperTercile = product.UpperTercile;
            cdf.RefBegin = product.RefBegin;
            cdf.RefEnd = product.RefEnd;
            r.Cdfs.push_back(std::move(cdf));
            found = cdfOf.emplace(key, static_cast<int>(r.Cdfs.size()) - 1).first;
        }
        // Index into r.Cdfs, written to the JSON as the constraint's "cdf".
        c.Cdf = found->second;
    }

    // Where the weighted records came from, for the areas whose climate file
    // was imported: a reader of the results sees what was left out or filled.
    for (const ForecastProduct& p : r.Products) {
        // The areas asked for join the constraints' areas, so that their import notes are shown
        // too.
        if (std::find(areas.begin(), areas.end(), p.Area) == areas.end()) {
            areas.push_back(p.Area);
        }
    }
    for (const std::string& area : areas) {
        try {
            // An import note that cannot be read becomes a note instead of failing the results.
            if (const auto note = ingest::ReadImportNote(dir, area)) {
                r.Sources.push_back({area, AreaFileName(ingest::kImportNoteBase, area),
                                     ingest::ImportNoteSummary(*note)});
            }
        } catch (const EFileError& e) {
            r.Notes.push_back(e.what());
        }
    }

    // Only linear programming has an objective, and its vector must have one entry per usable
    // year.
    if (r.LinearProgramming) {
        const std::optional<std::vector<bool>> objective = ObjectiveVector(dir);
        if (!objective || objective->size() != w.size()) {
            r.Notes.push_back("EQUATION.$$$ does not hold the objective of this run; its "
                              "probabilities are not shown.");
        } else {
            ObjectiveResult o;
            if (kept) {
                o.Events = kept->Events;
            }
            o.Text = ReadableObjective(dir, runRecord, r.Notes);
            const std::vector<double> ones(w.size(), 1.0);
            // Climatological counts the years in the objective equally; Achieved weights them.
            o.Climatological = WeightedFraction(ones, *objective);
            o.Achieved = WeightedFraction(w, *objective);
            r.Objective = o;
        }
    }
    return r;
}

} // namespace

// Each period is parsed in turn, and the quantiles replace the default only when some are given.
// Parse errors propagate as std::invalid_argument.
ResultsOptions ReportResultsOptions(const std::vector<std::string>& periods,
                                    const std::vector<std::string>& quantiles) {
    ResultsOptions o;
    for (const std::string& p : periods) {
        o.Periods.push_back(ParsePeriodOption(p));
    }
    if (!quantiles.empty()) {
        o.Quantiles = ParseQuantileList(quantiles);
    }
    return o;
}

StudyResults ReadStudyResults(const fs::path& dir, const ResultsOptions& options) {
    // A study file that cannot be read at all (a folder, a file too large to
    // be one) is the study's fault as much as one that does not parse.
    // A run replaces its files while it holds the study's lock: read them
    // under the lock shared, never half replaced.
    try {
        // EResultsError and EStudyInUse pass through unchanged; any other file error becomes an
        // EResultsError with the same message and fault.
        return ReadUnderSharedLock(dir, [&] { return ReadResults(dir, options); });
    } catch (const EResultsError&) {
        throw;
    } catch (const EStudyInUse&) {
        throw;
    } catch (const EFileError& e) {
        throw EResultsError(e.what(), e.Fault());
    }
}

} // namespace tessaret
