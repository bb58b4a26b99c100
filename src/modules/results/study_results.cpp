#include "modules/results/study_results.h"

#include "climate/simulate_file.h"
#include "constraints/area_info_file.h"
#include "constraints/statement_texts.h"
#include "engine/definition_file.h"
#include "engine/engine_files.h"
#include "engine/samples.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/interaction.h"
#include "foundation/numbers.h"
#include "outlooks/agency_files.h"
#include "outlooks/prob_statement.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <numeric>
#include <tuple>

namespace tessaret {

namespace fs = std::filesystem;

namespace {

// The weight the weights file gives a selected year that has no complete data.
constexpr double kUnusableWeight = -9.999999;

std::vector<std::string> StudyLines(const fs::path& dir, const char* name) {
    const std::optional<std::string> content = ReadWholeFile(StudyFile(dir, name));
    if (!content) {
        return {};
    }
    return SplitLines(*content);
}

std::string DayText(std::int32_t dayNumber) {
    TDate date;
    date.DayNumber = dayNumber;
    int d = 0;
    int m = 0;
    int y = 0;
    if (!date.GetDate(d, m, y)) {
        return "?";
    }
    return fmt::format("{:02}{}{:04}", d, MonthAbbrevOf(m), y);
}

// One constraint as the run had it: its statement, area and place in the
// weights file's list.
struct RunStatement {
    ProbStatement Statement;
    std::string Area;
    int Position = 0;
};

struct WeightsFile {
    bool LeastSquares = true;
    struct Mark {
        std::string Area;
        int Position = 0;
        bool Satisfied = false;
    };
    std::vector<Mark> Marks;
    std::vector<std::pair<int, double>> Years; // selected years in file order
    // Signs of a file cut short: fewer year lines than the usable years its
    // first line counts (least squares), or a last line without its end.
    bool CutShort = false;
};

[[noreturn]] void Fail(const fs::path& dir, const std::string& what) {
    throw EResultsError(StudyFile(dir, kWeightsFileName).string() + ": " + what);
}

WeightsFile ReadWeights(const fs::path& dir) {
    const std::optional<std::string> content = ReadWholeFile(StudyFile(dir, kWeightsFileName));
    if (!content) {
        throw EResultsError("No weights file VEZOZUVA.$$$ in " + dir.string() +
                                ": calculate the weights first.",
                            FileFault::Missing);
    }
    const std::vector<std::string> lines = SplitLines(*content);
    if (lines.size() < 2 || lines[0].rfind("Climate Tessaret (", 0) != 0) {
        Fail(dir, "line 1 is not the heading of a weights file");
    }
    WeightsFile w;
    w.LeastSquares = lines[0].find("Sum(w)") != std::string::npos;
    const std::size_t comma = lines[0].find(',');
    int usable = 0;
    const bool counted = w.LeastSquares && comma != std::string::npos &&
                         ParseInteger(std::string_view(lines[0]).substr(18, comma - 18), usable);
    w.CutShort = content->empty() || content->back() != '\n';
    const std::string& marks = lines[1];
    const std::size_t colon = marks.find(':');
    if (colon == std::string::npos) {
        Fail(dir, "line 2 does not list the constraints");
    }
    std::size_t i = colon + 1;
    while (i < marks.size()) {
        while (i < marks.size() && marks[i] == ' ') {
            ++i;
        }
        const std::size_t end = std::min(marks.find(' ', i), marks.size());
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
        const std::string_view weightText = Trim(Columns(line, 7, line.size()));
        // The weight has six decimals: fewer are a line cut short.
        const std::size_t point = weightText.find('.');
        if (!ParseInteger(Trim(Columns(line, 1, 6)), year) || !ParseReal(weightText, weight) ||
            point == std::string_view::npos || weightText.size() - point - 1 != 6) {
            Fail(dir, fmt::format("line {}: \"{}\" is no year and weight; expected the year in "
                                  "columns 1-6 and the weight with 6 decimals after it",
                                  n + 1, line));
        }
        w.Years.emplace_back(year, weight);
    }
    w.CutShort = w.CutShort || (counted && static_cast<int>(w.Years.size()) < usable);
    return w;
}

// The readable twin kept as ClimOtlk.$$$: areas, method line, constraint
// lines and, for linear programming, the event lines.
struct KeptDefinition {
    int Method = 0;
    std::vector<RunStatement> Statements;
    std::string ObjectiveText;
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
        while (textStart < m.size() && m[textStart] >= '0' && m[textStart] <= '9') {
            ++textStart;
        }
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
        if (line.size() < 73 + 15 ||
            !ParseInteger(Trim(std::string_view(line).substr(line.size() - 12, 3)), areaSlot) ||
            !ConstraintSet::InRange(areaSlot)) {
            fail(at, "no constraint line");
        }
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
    for (std::size_t at = firstEvent; at < lines.size(); ++at) {
        kept.Events.push_back(std::string(Trim(lines[at])));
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
        if (found->second) {
            s.Statement = found->second->Constraints[static_cast<std::size_t>(mark.Position)];
        }
        out.push_back(s);
    }
    return out;
}

SampleVariable VariableOfStatement(const ProbStatement& s) {
    return VariableOf(s.Code) == StatementVariable::Precipitation ? SampleVariable::Precipitation
                                                                  : SampleVariable::Temperature;
}

// The 0/1 objective vector of a linear-programming run (row " 0 ").
std::optional<std::vector<bool>> ObjectiveVector(const fs::path& dir) {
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
std::vector<CdfPoint> Cdf(std::span<const float> values, std::span<const double> weights) {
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

std::optional<double> ConstraintResult::Difference() const {
    if (!Achieved) {
        return std::nullopt;
    }
    return *Achieved - Stated;
}

std::string SampleCdf::Title() const {
    return fmt::format("{} {} {}", Area, Variable, Period);
}

double EffectiveEnsembleSize(std::span<const double> weights) {
    double sum = 0;
    double squares = 0;
    for (double w : weights) {
        sum += w;
        squares += w * w;
    }
    return squares > 0 ? sum * sum / squares : 0.0;
}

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

namespace {

StudyResults ReadResults(const fs::path& dir) {
    StudyResults r;
    r.Dir = dir;
    const WeightsFile weights = ReadWeights(dir);

    SimulateFileContents settings;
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

    // Every historical year of the settings; the weights file lists the
    // selected ones among them, in order.
    std::vector<int> selected;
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
    for (int i = 0; i < settings.NoFrcstsPssbl; ++i) {
        YearWeight yw;
        yw.Year = settings.HistStrtYr + i;
        if (next < weights.Years.size() && weights.Years[next].first == yw.Year) {
            const double weight = weights.Years[next++].second;
            std::int32_t shift = 0;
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
    for (double x : w) {
        r.SumOfWeights += x;
        r.SumOfSquares += x * x;
    }
    r.EffectiveSize = EffectiveEnsembleSize(w);
    r.LinearProgramming = !weights.LeastSquares;

    // The constraints of the run.
    std::vector<RunStatement> statements;
    std::optional<KeptDefinition> kept = ReadKeptDefinition(dir);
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

    const AgencyChoice choice = ReadAgencyChoice(dir).Choice;
    for (std::size_t k = 0; k < statements.size(); ++k) {
        const RunStatement& s = statements[k];
        ConstraintResult c;
        c.Line = static_cast<int>(k) + 1;
        c.Area = s.Area;
        c.Position = s.Position;
        c.Used = weights.Marks[k].Satisfied;
        if (IsStatementCode(s.Statement.Code)) {
            c.Text = PlainMessageText(RowText(choice, s.Position, s.Statement, false));
            c.Equation = PlainMessageText(EquationText(s.Statement));
            c.Relation = RelationText(RelationOf(s.Statement.Code));
            c.Stated = static_cast<double>(s.Statement.Probability) / 1000.0;
        } else {
            c.Problem = fmt::format("no statement at position {} of {}", s.Position,
                                    AreaInfoFileName(s.Area));
        }
        r.Constraints.push_back(c);
    }

    // Samples, one area at a time, so that an unreadable climate file costs
    // only that area's values.
    std::vector<std::string> areas;
    for (const RunStatement& s : statements) {
        if (std::find(areas.begin(), areas.end(), s.Area) == areas.end()) {
            areas.push_back(s.Area);
        }
    }
    std::map<std::tuple<std::string, std::int32_t, std::int32_t, char>, int> cdfOf;
    for (const std::string& area : areas) {
        SampleTable table;
        std::vector<std::pair<std::size_t, int>> recordOf; // constraint index, record
        for (std::size_t k = 0; k < statements.size(); ++k) {
            const ProbStatement& s = statements[k].Statement;
            if (statements[k].Area != area || !r.Constraints[k].Problem.empty()) {
                continue;
            }
            const PeriodDays days =
                StatementPeriodDays(s.StartDay, s.StartMonth, s.EndDay, s.EndMonth, s.YearOffset);
            const SampleKey key{days.Start, days.End,
                                static_cast<std::int16_t>(s.RefBeginOffset + 2000),
                                static_cast<std::int16_t>(s.RefEndOffset + 2000), 1};
            recordOf.emplace_back(k, table.FindOrAddSample(key, VariableOfStatement(s)));
        }
        if (recordOf.empty()) {
            continue;
        }
        try {
            ReadPeriodMeans(table, usable, 1, StudyClimateOpener(dir, {area}));
        } catch (const std::exception& e) {
            r.Notes.push_back(e.what());
            for (const auto& [k, record] : recordOf) {
                r.Constraints[k].Problem = "CLIMATE." + area + " cannot be read";
            }
            continue;
        }
        for (const auto& [k, record] : recordOf) {
            const ProbStatement& s = statements[k].Statement;
            const SampleVariable variable = VariableOfStatement(s);
            const PeriodSample& sample = table[record];
            const std::vector<float>& values = sample.Sample(variable);
            ConstraintResult& c = r.Constraints[k];
            try {
                const ClassRange range =
                    ClassBounds(s.LowerQuantProb, s.UpperQuantProb, sample.Reference(variable),
                                variable == SampleVariable::Precipitation);
                std::vector<bool> in;
                for (float x : values) {
                    in.push_back(range.Contains(x));
                }
                const std::vector<double> ones(values.size(), 1.0);
                c.Climatological = WeightedFraction(ones, in);
                c.Achieved = WeightedFraction(w, in);
            } catch (const std::exception&) {
                c.Problem = fmt::format("fewer than 2 reference years in {}-{}", sample.RefBegin,
                                        sample.RefEnd);
            }
            const char letter = variable == SampleVariable::Precipitation ? 'P' : 'T';
            const auto key = std::make_tuple(area, sample.PeriodStart, sample.PeriodEnd, letter);
            auto found = cdfOf.find(key);
            if (found == cdfOf.end()) {
                SampleCdf cdf;
                cdf.Area = area;
                cdf.Variable = letter;
                cdf.Period = DayText(sample.PeriodStart) + "-" + DayText(sample.PeriodEnd);
                cdf.Points = Cdf(values, w);
                r.Cdfs.push_back(std::move(cdf));
                found = cdfOf.emplace(key, static_cast<int>(r.Cdfs.size()) - 1).first;
            }
            c.Cdf = found->second;
        }
    }

    if (r.LinearProgramming) {
        const std::optional<std::vector<bool>> objective = ObjectiveVector(dir);
        if (!objective || objective->size() != w.size()) {
            r.Notes.push_back("EQUATION.$$$ does not hold the objective of this run; its "
                              "probabilities are not shown.");
        } else {
            ObjectiveResult o;
            if (kept) {
                o.Text = kept->ObjectiveText;
                o.Events = kept->Events;
            }
            const std::vector<double> ones(w.size(), 1.0);
            o.Climatological = WeightedFraction(ones, *objective);
            o.Achieved = WeightedFraction(w, *objective);
            r.Objective = o;
        }
    }
    return r;
}

} // namespace

StudyResults ReadStudyResults(const fs::path& dir) {
    // A study file that cannot be read at all (a folder, a file too large to
    // be one) is the study's fault as much as one that does not parse.
    try {
        return ReadResults(dir);
    } catch (const EResultsError&) {
        throw;
    } catch (const EFileError& e) {
        throw EResultsError(e.what(), e.Fault());
    }
}

} // namespace tessaret
