// SPDX-License-Identifier: GPL-3.0-or-later
// Applying a study description: every part through the rules of its window,
// in a copy of the study; the files that differ from the study's then
// replace them together.
#include "climate/simulate_file.h"
#include "constraints/area_info_file.h"
#include "constraints/constraint_groups.h"
#include "constraints/distribution_codes.h"
#include "constraints/mixed_areas_file.h"
#include "constraints/objective_events.h"
#include "constraints/priority_table.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/generation_journal.h"
#include "foundation/interaction.h"
#include "foundation/numbers.h"
#include "foundation/scope_exit.h"
#include "foundation/study_areas.h"
#include "foundation/study_lock.h"
#include "modules/common/statement_editor.h"
#include "modules/common/statement_limits.h"
#include "modules/scripting/description_values.h"
#include "modules/scripting/outlook_entries.h"
#include "modules/scripting/study_description.h"
#include "modules/simulation/simulation_settings.h"
#include "modules/weights/calculate_weights.h"
#include "outlooks/agency_files.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_files.h"
#include "outlooks/outlook_priorities.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <map>
#include <set>

namespace tessaret {

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Shorthand cast from int to std::size_t for the one-based arrays and vectors indexed below.
std::size_t I(int i) {
    return static_cast<std::size_t>(i);
}

// The messages a window would show, kept for the error they become.
class KeptMessages : public IMessageBox {
public:
    using IMessageBox::Show;
    // Keeps only the plain text of the latest message, overwriting any earlier one. It answers OK
    // whenever the request offers an OK button and No otherwise, so a settings change runs as if
    // confirmed wherever OK is possible. A caller reads last after a refused change to report the
    // reason.
    int Show(const MessageRequest& request) override {
        last = PlainMessageText(request.text);
        return (request.buttons & Buttons::OK) != 0 ? Result::OK : Result::No;
    }
    // Holds only the most recent message, since each Show replaces it.
    std::string last;
};

// The user statements' minimum period (years past today a period may end),
// as the outlooks window has it by default.
constexpr int kUserMinimumPeriod = 2;

// ---- A copy of the study ------------------------------------------------------

bool IsStudyFile(const fs::directory_entry& entry) {
    // Study files are plain files only. Directories, symbolic links, temporary files, the lock
    // file and the generation journal are left out both when copying into staging and when
    // comparing afterwards, so none of them is ever reported as changed or removed.
    const std::string name = entry.path().filename().string();
    std::error_code ec;
    // The error_code overloads keep a failing status query from throwing; such an entry reads as
    // not a regular file and is skipped.
    return entry.is_regular_file(ec) && !entry.is_symlink(ec) && !IsTemporaryFileName(name) &&
           !EqualsIgnoreCase(name, kStudyLockFileName) &&
           !EqualsIgnoreCase(name, kGenerationJournalName);
}

fs::path MakeStaging() {
    // mkdtemp rewrites the trailing XXXXXX of the buffer in place and creates the directory, so
    // afterwards pattern holds the real path that is returned.
    std::string pattern = (fs::temp_directory_path() / "tessaret-configure-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw EFileError("Cannot create a temporary directory in " +
                             fs::temp_directory_path().string(),
                         FileFault::Unwritable);
    }
    return pattern;
}

// ---- Simulation ------------------------------------------------------------------

std::vector<std::string> AreaList(const Node& node, const fs::path& dir, bool needClimate) {
    // Reads the area codes in order and fails on the first code named twice. When needClimate is
    // set, each area must also have a climate file in dir. The length limit is checked only after
    // every item has passed, so a duplicate or a missing file is reported before an over-long
    // list.
    node.ExpectArray();
    std::vector<std::string> areas;
    for (std::size_t i = 0; i < node.Size(); ++i) {
        const Node item = node.At(i);
        const std::string area = item.Area();
        if (std::find(areas.begin(), areas.end(), area) != areas.end()) {
            item.Fail(fmt::format("area {} is named twice", area));
        }
        // Weights call this with needClimate false and check the areas against other files
        // instead.
        if (needClimate && !StudyFileExists(dir, AreaFileName(kClimateBase, area))) {
            item.Fail(
                fmt::format("the study has no climate file {}", AreaFileName(kClimateBase, area)));
        }
        areas.push_back(area);
    }
    if (areas.size() > kMaxListedAreas) {
        node.Fail(fmt::format("at most {} areas", kMaxListedAreas));
    }
    return areas;
}

// Loads the stored settings, then applies the members in a fixed order: areas first, because they
// set the data period that bounds the forecast start; then forecast start, historical start,
// length and year selection. Each refusal becomes a failure at the member's path, carrying the
// message the settings code would have shown.
void ApplySimulation(const Node& sim, const fs::path& dir, TDate today) {
    sim.OnlyMembers({"areas", "forecast_start", "historical_start", "forecast_length", "years"});
    KeptMessages box;
    TSimulationSettings s;
    s.Today = today;
    // loaded is false when the study has no valid settings; "areas" is then required to build
    // them.
    const bool loaded = s.Load(dir);
    if (const auto areas = sim.Member("areas")) {
        const std::vector<std::string> list = AreaList(*areas, dir, true);
        // An empty array passes AreaList and is refused only here.
        if (list.empty()) {
            areas->Fail("at least one area is needed");
        }
        // SetAreas runs only for a fresh start or a changed list, so a description that repeats
        // the stored list does not redo it.
        if (!loaded || list != s.Areas) {
            s.SetAreas(dir, list);
        }
        // IsSetUp is false when the chosen areas' climate data share no common period.
        if (!s.IsSetUp()) {
            areas->Fail("the climate files of these areas share no period of data");
        }
    } else if (!loaded) {
        sim.Fail("\"areas\" is required: the study has no valid simulation settings yet");
    }
    // historical_start is looked up before the forecast start is applied, because TryForecastStart
    // is told whether a historical start will follow.
    const auto historical = sim.Member("historical_start");
    if (const auto start = sim.Member("forecast_start")) {
        const TDate d = start->Date();
        // The range is checked here so that the error names both bounds. TryForecastStart can
        // still refuse a date inside it, and the kept message then explains why.
        if (d.DayNumber < s.EarliestForecastStart.DayNumber ||
            d.DayNumber > s.LatestForecastStart.DayNumber) {
            start->Fail(fmt::format("the forecast start lies from {} (the day after the data "
                                    "end) to {}",
                                    IsoDate(s.EarliestForecastStart),
                                    IsoDate(s.LatestForecastStart)));
        }
        // box.last holds the text of the message shown for the refusal.
        if (s.TryForecastStart(dir, d, !historical, box) == ChangeOutcome::Refused) {
            start->Fail(box.last);
        }
    }
    if (historical) {
        const auto [day, month] = historical->DayMonth();
        if (s.TryHistoricalStart(dir, day, month, box) == ChangeOutcome::Refused) {
            historical->Fail(box.last);
        }
    }
    if (const auto length = sim.Member("forecast_length")) {
        // The maximum is read after both starts have been applied, so it reflects them. A maximum
        // below 1 means no length is accepted.
        const int max = s.MaxForecastLength();
        if (max < 1) {
            length->Fail("no forecast length fits the data from this historical start");
        }
        s.SetForecastLength(dir, static_cast<std::int16_t>(length->Integer(1, max)));
    }
    if (const auto years = sim.Member("years")) {
        // flags holds one entry per shown series, where index 0 is the year HistStrtYr. For
        // example, HistStrtYr 1981 with 30 shown series accepts the years 1981..2010, and 1990
        // sets flags[9].
        const int shown = s.ShownSeries();
        std::vector<std::uint8_t> flags(I(shown), 0);
        if (years->Value().is_string()) {
            if (years->String() != "all") {
                years->Fail("\"all\" or a list of years is expected");
            }
            // "all" selects every shown series; any other string fails first.
            std::fill(flags.begin(), flags.end(), 1);
        } else {
            years->ExpectArray();
            for (std::size_t i = 0; i < years->Size(); ++i) {
                const Node y = years->At(i);
                // With no shown series the range shrinks to HistStrtYr alone, so parsing can still
                // succeed and the check below then fails. max(shown, 1) keeps the upper bound from
                // dropping below the lower one.
                const int year = y.Integer(s.HistStrtYr, s.HistStrtYr + std::max(shown, 1) - 1);
                if (shown == 0) {
                    y.Fail("no historical year has a complete series");
                }
                std::uint8_t& flag = flags[I(year - s.HistStrtYr)];
                // A flag that is already set means the same year was listed before.
                if (flag != 0) {
                    y.Fail(fmt::format("year {} is named twice", year));
                }
                flag = 1;
            }
        }
        // The whole selection is handed over at once, replacing the stored one.
        s.SetSelection(dir, flags);
    }
    // Valid is tested after every member has been applied, so a combination that fails only
    // jointly is reported once, at the simulation node.
    if (!s.Valid) {
        sim.Fail("the settings are infeasible (INVALID): the forecast length does not fit the "
                 "data from this historical start");
    }
    // The simulate file is written only when a setter has marked the settings dirty.
    if (s.Dirty) {
        s.WriteSimulateFile(dir);
    }
}

// ---- Agency choice ---------------------------------------------------------------

AgencyChoice ReadChoice(const Node& node, const AgencyChoice& current) {
    // Builds the choice by walking the agency kinds in order and filling positions upward from 1.
    // A listed kind takes its named slots in list order; an omitted kind copies its current
    // positions. KindEnd[k] records the position count reached after kind k.
    node.ExpectObject();
    AgencyChoice choice;
    int position = 0;
    choice.KindEnd[0] = 0;
    for (int k = 1; k <= kAgencyKindCount; ++k) {
        const OutlookKind kind = KindFromNumber(k);
        std::optional<Node> labels = node.Member(KindName(kind));
        if (labels && !KindCanOccupyPositions(kind)) {
            labels->Fail("this kind cannot occupy constraint positions");
        }
        if (!labels) {
            // A kind the description leaves out keeps its positions.
            for (int p = current.FirstPosition(kind); p <= current.LastPosition(kind); ++p) {
                // Copying current positions still counts against the limit, since earlier kinds
                // may have grown.
                if (++position > kPositionCount) {
                    node.Fail("more than 100 positions are chosen");
                }
                // The copied entries are internal slot numbers, stored as they stand in the
                // current choice.
                choice.PositionSlot[I(position)] = current.PositionSlot[I(p)];
            }
        } else {
            labels->ExpectArray();
            std::set<int> seen;
            for (std::size_t i = 0; i < labels->Size(); ++i) {
                const Node item = labels->At(i);
                const std::string label = item.String();
                int slot = 0;
                // The label is compared with every display label of the kind. What is stored is
                // the internal slot mapped from the matching display number, not the display
                // number itself.
                for (int d = 1; d <= KindSlotCount(kind); ++d) {
                    if (DisplayLabel(kind, d) == label) {
                        slot = DisplayToInternal(kind, d);
                    }
                }
                if (slot == 0) {
                    item.Fail(fmt::format("\"{}\" is no slot of {} (\"{}\" .. \"{}\")", label,
                                          KindName(kind), DisplayLabel(kind, 1),
                                          DisplayLabel(kind, KindSlotCount(kind))));
                }
                // Duplicates are detected on the internal slot.
                if (!seen.insert(slot).second) {
                    item.Fail(fmt::format("\"{}\" is chosen twice", label));
                }
                if (++position > kPositionCount) {
                    item.Fail("Too many selected; deselect some first.");
                }
                choice.PositionSlot[I(position)] = static_cast<std::uint8_t>(slot);
            }
        }
        choice.KindEnd[I(k)] = static_cast<std::uint8_t>(position);
    }
    // The final boundary always spans every position. The loop below gives the positions left
    // after the agency kinds the slots 1, 2, ... in order; for example, 30 chosen positions leave
    // positions 31..100 holding slots 1..70.
    choice.KindEnd[kKindCount] = kPositionCount;
    for (int p = position + 1, u = 1; p <= kPositionCount; ++p, ++u) {
        choice.PositionSlot[I(p)] = static_cast<std::uint8_t>(u);
    }
    return choice;
}

// ---- Areas -------------------------------------------------------------------------

std::string FixedText(std::int32_t v) {
    // Renders a fixed-point value through FixedToStr and strips its padding, so the editor
    // receives text of the kind it parses from its fields.
    return std::string(Trim(FixedToStr(v, Digits(), 11)));
}

// One user statement through the statement editor of the outlooks window.
ProbStatement ReadUserStatement(const Node& node, TDate today) {
    // The statement type comes either from "code" alone or from "variable" and "relation" with an
    // optional "in_use"; mixing the two forms fails. The remaining fields are typed into a
    // statement editor as text, and the editor's own checks decide. Each warning it raises is
    // mapped back to the member that caused it.
    node.OnlyMembers({"variable", "relation", "in_use", "code", "start", "end", "quantiles",
                      "reference_years", "probability"});
    StatementVariable variable = StatementVariable::None;
    int relation = 0;
    bool inUse = true;
    if (const auto code = node.Member("code")) {
        // The code fixes the variable, the relation and the in-use flag together.
        const int c = code->Integer(1, 20);
        variable = VariableOf(c);
        relation = static_cast<int>(RelationOf(c));
        inUse = InUse(c);
        if (node.Member("variable") || node.Member("relation") || node.Member("in_use")) {
            code->Fail("\"code\" replaces \"variable\", \"relation\" and \"in_use\"");
        }
    } else {
        const Node v = node.Required("variable");
        const std::string name = v.String();
        variable = name == "temperature"     ? StatementVariable::Temperature
                   : name == "precipitation" ? StatementVariable::Precipitation
                                             : StatementVariable::None;
        if (variable == StatementVariable::None) {
            v.Fail("\"temperature\" or \"precipitation\" is expected");
        }
        const Node r = node.Required("relation");
        const std::string text = r.String();
        // Each of the five relations is compared with its text; relation stays 0 when none
        // matches.
        for (int k = 1; k <= 5; ++k) {
            if (text == RelationText(static_cast<Relation>(k))) {
                relation = k;
            }
        }
        if (relation == 0) {
            r.Fail("one of \"<\", \"<=\", \"=\", \">=\", \">\" is expected");
        }
        if (const auto u = node.Member("in_use")) {
            inUse = u->Bool();
        }
    }
    const Node startNode = node.Required("start");
    const Node endNode = node.Required("end");
    const Node quantiles = node.Required("quantiles");
    const Node years = node.Required("reference_years");
    const Node probability = node.Required("probability");
    quantiles.ExpectArray();
    if (quantiles.Size() != 2) {
        quantiles.Fail("two quantile probabilities are expected: [lower, upper]");
    }
    years.ExpectArray();
    if (years.Size() != 2) {
        years.Fail("two years are expected: [first, last]");
    }
    const TDate start = startNode.Date();
    const TDate end = endNode.Date();
    // The end date has no year field in the editor. Its year follows from the period, which is why
    // the record's period end is compared with the requested end below.
    int d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
    start.GetDate(d1, m1, y1);
    end.GetDate(d2, m2, y2);
    TStatementEditor editor(ProbStatement{}, EditorMode::Statement,
                            UserStatementLimits(today, kUserMinimumPeriod));
    editor.ChooseVariable(variable);
    editor.ChooseRelation(relation);
    // Probabilities are passed as formatted text, not as numbers, so the editor applies the same
    // parsing and limits as it does for typed input.
    editor.SetText(EditorField::Tlwr, FixedText(quantiles.At(0).Probability()));
    editor.SetText(EditorField::Tupr, FixedText(quantiles.At(1).Probability()));
    editor.SetText(EditorField::Prob, FixedText(probability.Probability()));
    editor.SetText(EditorField::Day1, std::to_string(d1));
    editor.SetText(EditorField::Month1, std::to_string(m1));
    editor.SetText(EditorField::Year, std::to_string(y1));
    editor.SetText(EditorField::Day2, std::to_string(d2));
    editor.SetText(EditorField::Month2, std::to_string(m2));
    // Reference years are read in 0..9999 here; the editor then enforces its own narrower range.
    editor.SetText(EditorField::RefBegYear, std::to_string(years.At(0).Integer(0, 9999)));
    editor.SetText(EditorField::RefEndYear, std::to_string(years.At(1).Integer(0, 9999)));
    // Warnings are tested in a fixed order, from the quantiles to the reference years. The final
    // node failure covers a refusal that none of these flags explains.
    if (!editor.Ok()) {
        const EditorWarnings w = editor.Warnings();
        if (w.T1) {
            quantiles.At(0).Fail("Invalid Quantile!");
        }
        if (!w.T2.empty()) {
            quantiles.At(1).Fail(PlainMessageText(w.T2));
        }
        if (w.Prob) {
            probability.Fail("Invalid Probability!");
        }
        if (w.Start) {
            startNode.Fail("Invalid Start Date! (statement periods lie from 1995-01-01 to "
                           "the end of the year two years after today)");
        }
        if (w.End) {
            endNode.Fail("Invalid End Date!");
        }
        if (w.RefYearRange) {
            years.Fail("Invalid Reference Year! (1800..2020)");
        }
        if (w.RefYearInterval) {
            years.Fail("Ref. Period Beginning > End!");
        }
        node.Fail("the statement editor refuses this statement");
    }
    ProbStatement s = editor.Record();
    // in_use is set here, after the editor's record, because the editor was given only the
    // variable and the relation.
    s.Code = StatementCode(variable, static_cast<Relation>(relation), inUse);
    // A requested end the period cannot reach is reported together with the end the record
    // actually has.
    if (PeriodEnd(s).DayNumber != end.DayNumber) {
        endNode.Fail(fmt::format("a statement period ends within a year of its start (here on "
                                 "{})",
                                 IsoDate(PeriodEnd(s))));
    }
    return s;
}

// Reads the area's stored user statements and overwrites positions 1..n from the list, where a
// null item clears its position. It then writes back all count positions, so positions past the
// end of the list keep what was stored.
void ApplyUserStatements(const Node& list, const fs::path& dir, const std::string& area, int count,
                         TDate today) {
    list.ExpectArray();
    // count is the number of user positions the current agency choice leaves.
    if (list.Size() > I(count)) {
        list.Fail(fmt::format("the agency choice leaves {} user positions", count));
    }
    UserStatementsRead read = ReadUserStatements(dir, area, count);
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const Node item = list.At(i);
        // Statements is one-based, so list item i lands in position i + 1.
        read.Statements[i + 1] = item.IsNull() ? ProbStatement{} : ReadUserStatement(item, today);
    }
    WriteUserStatements(dir, area, read.Statements, count);
}

// A statement of the saved information as it stands: only what the record
// can hold is checked (the entry rules belong to the outlooks it came from).
ProbStatement ReadSavedStatement(const Node& node) {
    // No editor is involved here. The fields go straight into the record, and only the period's
    // range, the period end, the order of the quantiles and the value ranges of the parsers are
    // checked.
    node.OnlyMembers({"variable", "relation", "in_use", "code", "start", "end", "quantiles",
                      "reference_years", "probability"});
    ProbStatement s;
    if (const auto code = node.Member("code")) {
        s.Code = static_cast<std::uint8_t>(code->Integer(1, 20));
    } else {
        const Node v = node.Required("variable");
        const std::string name = v.String();
        if (name != "temperature" && name != "precipitation") {
            v.Fail("\"temperature\" or \"precipitation\" is expected");
        }
        const Node r = node.Required("relation");
        int relation = 0;
        for (int k = 1; k <= 5; ++k) {
            if (r.String() == RelationText(static_cast<Relation>(k))) {
                relation = k;
            }
        }
        if (relation == 0) {
            r.Fail("one of \"<\", \"<=\", \"=\", \">=\", \">\" is expected");
        }
        const auto inUse = node.Member("in_use");
        s.Code = StatementCode(name == "temperature" ? StatementVariable::Temperature
                                                     : StatementVariable::Precipitation,
                               static_cast<Relation>(relation), inUse ? inUse->Bool() : true);
    }
    const Node startNode = node.Required("start");
    const Node endNode = node.Required("end");
    const TDate start = startNode.Date();
    const TDate end = endNode.Date();
    try {
        // SetPeriod signals an out-of-range period with ERangeError; the handler turns it into a
        // failure at the "start" member so the error carries a path.
        SetPeriod(s, start, end);
    } catch (const ERangeError& e) {
        startNode.Fail(e.what());
    }
    if (PeriodEnd(s).DayNumber != end.DayNumber) {
        endNode.Fail("a statement period ends within a year of its start");
    }
    const Node q = node.Required("quantiles");
    q.ExpectArray();
    if (q.Size() != 2) {
        q.Fail("two quantile probabilities are expected: [lower, upper]");
    }
    s.LowerQuantProb = q.At(0).Probability();
    s.UpperQuantProb = q.At(1).Probability();
    // Equal quantile probabilities pass; only a lower value above the upper one fails.
    if (s.LowerQuantProb > s.UpperQuantProb) {
        q.Fail("Invalid Quantile! (lower above upper)");
    }
    const ReferencePeriod years = node.Required("reference_years").Years();
    // Reference years are stored as offsets from YearToOffset, not as calendar years.
    s.RefBeginOffset = YearToOffset(years.Begin);
    s.RefEndOffset = YearToOffset(years.End);
    s.Probability = node.Required("probability").Probability();
    return s;
}

// Requires exactly one entry per constraint position, with null meaning empty; item i fills
// position i + 1.
ConstraintSet ReadSavedStatements(const Node& node) {
    node.ExpectArray();
    if (node.Size() != kPositionCount) {
        node.Fail("100 statements are expected, one per constraint position (null: empty)");
    }
    ConstraintSet positions;
    for (std::size_t i = 0; i < node.Size(); ++i) {
        const Node item = node.At(i);
        positions[i + 1] = item.IsNull() ? ProbStatement{} : ReadSavedStatement(item);
    }
    return positions;
}

// Each value is parsed in 1..200, and the whole table must then pass PrioritiesWellFormed.
PositionPriorities ReadPositionPriorities(const Node& node) {
    node.ExpectArray();
    if (node.Size() != kPositionCount) {
        node.Fail("100 priorities are expected, one per constraint position");
    }
    PositionPriorities p{};
    for (std::size_t i = 0; i < node.Size(); ++i) {
        p[i + 1] = static_cast<std::int16_t>(node.At(i).Integer(1, 200));
    }
    if (!PrioritiesWellFormed(p)) {
        node.Fail("the priorities must rank every position once (ranks 1..100, not in use +100)");
    }
    return p;
}

// Outlook entries and user statements are applied first, before anything below reads dir. Dates,
// positions, in-use flags and priorities are then assembled and written to the area information
// file. The priority file comes last.
void ApplyArea(const Node& node, const fs::path& dir, const std::string& area,
               const AgencyChoice& choice, TDate today, const OutlookDate& systemDate) {
    node.OnlyMembers({"outlooks", "user_statements", "dates", "priorities", "priority_file",
                      "saved_statements"});
    OneBased<std::optional<OutlookDate>, kAgencyKindCount> entered;
    if (const auto outlooks = node.Member("outlooks")) {
        entered = ApplyOutlookEntries(dir, area, *outlooks, systemDate);
    }
    if (const auto user = node.Member("user_statements")) {
        ApplyUserStatements(*user, dir, area, choice.UserPositionCount(), today);
    }
    // The saved information, as "&Save Information" writes it: the outlook of
    // every kind at its date, the user statements, the priorities.
    std::string problem;
    // When no information file can be read, saved is empty and every date starts from its rule's
    // default for today.
    const std::optional<AreaInfo> saved = ReadAreaInfoFile(dir, area, &problem);
    OutlookDates dates;
    for (int k = 1; k <= kAgencyKindCount; ++k) {
        const OutlookKind kind = KindFromNumber(k);
        if (!KindHasOutlookDate(kind)) {
            continue;
        }
        const OutlookDateRule rule = DateRuleOf(kind, systemDate);
        OutlookDate& date = DateOfKind(dates, kind);
        // A kind's date is, in rising precedence, the rule's date for today, the saved date, a
        // date entered with an outlook in this description, and finally the "dates" member below.
        date = saved ? DateOfKind(saved->Dates, kind) : rule.Today;
        if (entered[I(k)]) {
            date = *entered[I(k)];
        }
    }
    if (const auto given = node.Member("dates")) {
        given->ExpectObject();
        for (const auto& [key, value] : given->Value().items()) {
            // The child node's path extends the parent's with the key, so errors name the kind.
            const Node item(value, given->Path() + "." + key);
            const std::optional<OutlookKind> kind = KindOfName(key);
            if (!kind || !KindHasOutlookDate(*kind)) {
                item.Fail("no dated outlook kind has this name");
            }
            DateOfKind(dates, *kind) = KindDate(item, *kind, systemDate);
        }
    }
    const auto savedStatements = node.Member("saved_statements");
    // Given saved statements replace the positions derived from the study's files for this area.
    const ConstraintSet positions = savedStatements ? ReadSavedStatements(*savedStatements)
                                                    : PositionsOf(dir, area, choice, dates);
    PositionFlags inUse{};
    for (int p = 1; p <= kPositionCount; ++p) {
        // inUse follows each position's code and decides which positions must be ranked.
        inUse[I(p)] = InUse(positions[I(p)].Code);
    }
    const PositionPriorities defaults = ReadDefaultPriorities(dir);
    PositionPriorities priorities;
    // Given priorities must already be in normal form. They are renormalised on a copy, and any
    // difference fails. For example, ranks 1, 2 and 4 for three positions in use do not meet the
    // rule in the message.
    if (const auto given = node.Member("priorities")) {
        priorities = ReadPositionPriorities(*given);
        PositionPriorities normalised = priorities;
        RenormalisePriorities(normalised, inUse, false, defaults);
        if (!(normalised == priorities)) {
            given->Fail("the priorities must rank the positions in use 1, 2, ... and every "
                        "other position from 101 on");
        }
    } else {
        // Without given priorities, the saved ones are used, or else the area's priorities built
        // from the defaults.
        priorities = saved ? saved->Priorities : PrioritiesOfArea(dir, area, false, defaults);
        // A statement newly in use takes part after those already ranked, as
        // if dragged just above the separator of the priority dialog.
        for (int p = 1; p <= kPositionCount; ++p) {
            // For example, a position ranked 150 that has just come into use gets 100, the worst
            // rank a position in use can hold, before renormalisation.
            if (inUse[I(p)] && priorities[I(p)] > kPositionCount) {
                priorities[I(p)] = kPositionCount;
            }
        }
        RenormalisePriorities(priorities, inUse, false, defaults);
    }
    // The file holds priorities, positions and dates together, so it is written only once all
    // three are known.
    WriteAreaInfoFile(dir, area, priorities, positions, dates);
    // The priorities the outlooks window starts from: given, or those just
    // saved when the area keeps a file of its own.
    if (const auto file = node.Member("priority_file")) {
        // A given priority file is checked like any priority list but written without
        // renormalisation.
        WritePriorityFile(dir, PriorityFileName(area), ReadPositionPriorities(*file));
    } else if (StudyFileExists(dir, PriorityFileName(area))) {
        WritePriorityFile(dir, PriorityFileName(area), priorities);
    }
}

// ---- Weights -------------------------------------------------------------------------

std::uint8_t ReadDistribution(const Node& node) {
    // A number is taken as the code itself in 0..count-1. A string must match a short name
    // exactly, including case.
    if (node.Value().is_number()) {
        return static_cast<std::uint8_t>(node.Integer(0, kDstrbtnCodeCount - 1));
    }
    const std::string name = node.String();
    for (int c = 0; c < kDstrbtnCodeCount; ++c) {
        if (name == kDstrbtnShortNames[I(c)]) {
            return static_cast<std::uint8_t>(c);
        }
    }
    node.Fail(fmt::format("\"{}\" is no distribution (XXX, No2, Ga2, Ga3, LN2, LG2, LG3, Ex1, "
                          "DE2, CS1)",
                          name));
}

// The type is a code or a name; "objective" set to true marks the undesignated type with
// kObjectiveMark. Period events carry an area, dates, quantiles and reference years, checked like
// a saved statement plus the user period limits. Combined events list component event numbers
// instead.
EventEntry ReadEvent(const Node& node, const fs::path& dir, TDate today) {
    node.OnlyMembers({"event", "type", "objective", "area", "start", "end", "quantiles",
                      "reference_years", "components"});
    EventEntry e;
    const Node typeNode = node.Required("type");
    int type = 0;
    if (typeNode.Value().is_number()) {
        // A numeric code must name an occupied event type; codes in range that are not event types
        // fail.
        type = typeNode.Integer(1, 123);
        if (!IsOccupiedEvent(type)) {
            typeNode.Fail("no event type has this code (1, 11, 21, 22, 23; +100 objective)");
        }
    } else {
        const std::string name = typeNode.String();
        type = name == "temperature"     ? kEventTemperature
               : name == "precipitation" ? kEventPrecipitation
               : name == "and"           ? kEventAnd
               : name == "or"            ? kEventOr
               : name == "complement"    ? kEventComplement
                                         : 0;
        if (type == 0) {
            typeNode.Fail("one of temperature, precipitation, and, or, complement is expected");
        }
    }
    // false or absent leaves the type as given, so a numeric code that already carries the mark
    // stays objective.
    if (const auto objective = node.Member("objective"); objective && objective->Bool()) {
        type = UndesignatedType(type) + kObjectiveMark;
    }
    e.Record.Code = static_cast<std::uint8_t>(type);
    if (IsPeriodEvent(type)) {
        const Node areaNode = node.Required("area");
        e.Area = areaNode.Area();
        // Event areas need a climate file only; they need not be among the simulation's areas.
        if (!StudyFileExists(dir, AreaFileName(kClimateBase, e.Area))) {
            areaNode.Fail(fmt::format("the study has no climate file {}",
                                      AreaFileName(kClimateBase, e.Area)));
        }
        const Node startNode = node.Required("start");
        const Node endNode = node.Required("end");
        const TDate start = startNode.Date();
        const TDate end = endNode.Date();
        const StatementLimits limits = UserStatementLimits(today, kUserMinimumPeriod);
        if (start.DayNumber < limits.Earliest.DayNumber) {
            startNode.Fail("Invalid Start Date!");
        }
        if (end.DayNumber < start.DayNumber ||
            (limits.Latest.DayNumber > 0 && end.DayNumber > limits.Latest.DayNumber)) {
            endNode.Fail("Invalid End Date!");
        }
        // Unlike saved statements, a range error from SetPeriod is not converted here;
        // PrepareStudy reports it at the top of the description.
        SetPeriod(e.Record, start, end);
        if (PeriodEnd(e.Record).DayNumber != end.DayNumber) {
            endNode.Fail("an event period ends within a year of its start");
        }
        const Node q = node.Required("quantiles");
        q.ExpectArray();
        if (q.Size() != 2) {
            q.Fail("two quantile probabilities are expected: [lower, upper]");
        }
        e.Record.LowerQuantProb = q.At(0).Probability();
        e.Record.UpperQuantProb = q.At(1).Probability();
        if (e.Record.LowerQuantProb > e.Record.UpperQuantProb) {
            q.Fail("Invalid Quantile! (lower above upper)");
        }
        const ReferencePeriod years = node.Required("reference_years").Years();
        e.Record.RefBeginOffset = YearToOffset(years.Begin);
        e.Record.RefEndOffset = YearToOffset(years.End);
    } else {
        const Node components = node.Required("components");
        components.ExpectArray();
        // A complement takes exactly one component; the other combined types take 1 to
        // kEventComponentCount.
        const std::size_t most =
            UndesignatedType(type) == kEventComplement ? 1 : kEventComponentCount;
        if (components.Size() < 1 || components.Size() > most) {
            components.Fail(fmt::format("1 to {} components are expected", most));
        }
        for (std::size_t i = 0; i < components.Size(); ++i) {
            // Components are zero-based event numbers in the description and one-based in the
            // record; component 0 is stored as 1.
            const int c = components.At(i).Integer(0, kEventEntryCount - 1);
            SetEventComponent(e.Record, static_cast<int>(i) + 1, static_cast<std::int8_t>(c + 1));
        }
    }
    return e;
}

// "areas" replaces the mixed-area list after each area has been checked for saved information and
// membership in the simulation. "priorities" and "distributions" rebuild the weights table for the
// picked areas, and "objective_events" rebuilds the event table from scratch.
void ApplyWeights(const Node& node, const fs::path& dir, TDate today) {
    node.OnlyMembers({"areas", "priorities", "distributions", "objective_events"});
    const std::optional<std::vector<std::string>> before = ReadMixedAreas(dir);
    // Without "areas", the stored pick is kept; it may be empty.
    std::vector<std::string> picked = before.value_or(std::vector<std::string>{});
    const auto areas = node.Member("areas");
    if (areas) {
        picked = AreaList(*areas, dir, false);
        SimulateFileContents sim;
        const bool simulated = ReadSimulateFile(dir, sim);
        for (std::size_t i = 0; i < picked.size(); ++i) {
            const std::string& a = picked[i];
            if (!StudyFileExists(dir, AreaFileName(kAreaInfoBase, a))) {
                areas->At(i).Fail(fmt::format("area {} has no saved outlook information {}", a,
                                              AreaFileName(kAreaInfoBase, a)));
            }
            // IndexOfName is one-based, so 0 means the name is absent.
            if (!simulated || IndexOfName(sim.Areas, a) == 0) {
                areas->At(i).Fail(fmt::format("area {} is not among the simulation's areas", a));
            }
        }
        WriteMixedAreas(dir, picked);
    }
    const auto priorities = node.Member("priorities");
    const auto distributions = node.Member("distributions");
    if (areas || priorities || distributions) {
        WeightsPriorities table;
        table.SetAreas(ReadAreaColumns(dir, picked));
        // Stored priorities and distributions are reused only when the pick is unchanged and they
        // can be read; otherwise the table starts from defaults, because stored columns may belong
        // to other areas.
        const bool samePick = before && *before == picked;
        if (!samePick || !ReadPriorities(dir, table)) {
            DefaultPriorities(table);
        }
        if (!samePick || !ReadDistributions(dir, table)) {
            ClearDistributions(table);
        }
        if (priorities) {
            priorities->ExpectObject();
        }
        if (distributions) {
            distributions->ExpectObject();
        }
        // Priorities are unique across all areas together. With two areas, the values span ±1..200
        // and each absolute value appears once, with a negative sign meaning not selected. seen is
        // indexed by absolute value, hence total + 1 entries.
        const int total = table.AreaCount() * kPositionCount;
        std::vector<bool> seen(I(total) + 1, false);
        for (int a = 1; a <= table.AreaCount(); ++a) {
            PickedArea& column = table.Area(a);
            if (priorities) {
                const Node values = priorities->Required(column.Name.c_str());
                values.ExpectArray();
                if (values.Size() != kPositionCount) {
                    values.Fail("100 priorities are expected, one per constraint position");
                }
                for (int s = 1; s <= kPositionCount; ++s) {
                    const Node v = values.At(I(s - 1));
                    const int p = v.Integer(-total, total);
                    if (p == 0 || seen[I(std::abs(p))]) {
                        v.Fail(fmt::format("the priorities of all areas rank 1..{} once each "
                                           "(negative: not selected)",
                                           total));
                    }
                    seen[I(std::abs(p))] = true;
                    table.P(a, s) = static_cast<std::int16_t>(p);
                }
                for (AreaConstraint& c : column.List) {
                    // Selected follows the sign of each listed constraint's new priority.
                    c.Selected = table.P(a, c.Position) > 0;
                }
            }
            if (distributions) {
                const Node codes = distributions->Required(column.Name.c_str());
                codes.ExpectArray();
                if (codes.Size() != kPositionCount) {
                    codes.Fail("100 distribution codes are expected, one per list position");
                }
                for (int s = 1; s <= kPositionCount; ++s) {
                    // Distribution codes are indexed by list position, one-based.
                    column.Distributions[I(s)] = ReadDistribution(codes.At(I(s - 1)));
                }
            }
        }
        // Runs after the columns, so every picked area has been required first; a remaining key
        // that names an unpicked area then fails.
        if (priorities) {
            for (const auto& [key, value] : priorities->Value().items()) {
                if (IndexOfName(picked, key) == 0) {
                    Node(value, priorities->Path() + "." + key).Fail("this area is not picked");
                }
            }
        }
        // Given priorities are written as they stand: the signs of positions
        // outside an area's list are the study's, as the weights window left them.
        WritePriorities(dir, table, !priorities);
        WriteDistributions(dir, table);
    }
    if (const auto events = node.Member("objective_events")) {
        events->ExpectArray();
        EventTable table;
        for (std::size_t i = 0; i < events->Size(); ++i) {
            const Node item = events->At(i);
            const Node number = item.Required("event");
            // Event numbers are zero-based in the description and one-based in the table.
            const int e = number.Integer(0, kEventEntryCount - 1) + 1;
            // The table starts empty, so an occupied slot means the number was described twice.
            if (IsOccupiedEvent(table[I(e)].Record.Code)) {
                number.Fail(fmt::format("event {} is described twice", e - 1));
            }
            table[I(e)] = ReadEvent(item, dir, today);
        }
        const EventCheck check = CheckObjectiveEvents(table);
        // The validity check is reported only for a non-empty list, so an empty array clears the
        // objective events.
        if (check.Code != 0 && events->Size() > 0) {
            events->Fail(PlainMessageText(ValidityMessage(check)));
        }
        WriteObjectiveEvents(dir, table);
    }
}

// Parts are applied to the staging directory in a fixed order: simulation, agency choice, default
// priorities, current area, areas and weights. Later parts read what earlier ones wrote; for
// example, each area uses the agency choice given here instead of the stored one.
void ApplyDescription(const json& description, const fs::path& dir, TDate today) {
    const Node root(description, "");
    root.OnlyMembers({"tessaret-study", "simulation", "agency_choice", "default_priorities",
                      "current_area", "areas", "weights"});
    if (const auto version = root.Member("tessaret-study")) {
        // Only the one supported version number is accepted.
        version->Integer(kStudyDescriptionVersion, kStudyDescriptionVersion);
    }
    OutlookDate systemDate;
    today.GetDate(systemDate.Day, systemDate.Month, systemDate.Year);
    // A null "simulation" counts as absent.
    if (const auto sim = root.Member("simulation"); sim && !sim->IsNull()) {
        ApplySimulation(*sim, dir, today);
    }
    const AgencyChoiceRead current = ReadAgencyChoice(dir);
    AgencyChoice choice = current.Choice;
    if (const auto given = root.Member("agency_choice")) {
        choice = ReadChoice(*given, current.Choice);
        // The choice is written, and the files of former positions removed, only when the new
        // choice differs from the current one.
        if (!(choice == current.Choice) || current.Source != AgencyChoiceSource::Stored) {
            if (!(choice == current.Choice)) {
                WriteAgencyChoice(dir, choice);
                RemoveFilesOfFormerPositions(dir);
            }
        }
    }
    if (const auto defaults = root.Member("default_priorities")) {
        WritePriorityFile(dir, kDefaultPriorityFile, ReadPositionPriorities(*defaults));
    }
    if (const auto currentArea = root.Member("current_area")) {
        const std::string area = currentArea->Area();
        // The current area must have a climate file, like any area named elsewhere.
        if (!StudyFileExists(dir, AreaFileName(kClimateBase, area))) {
            currentArea->Fail(
                fmt::format("the study has no climate file {}", AreaFileName(kClimateBase, area)));
        }
        WriteCurrentArea(dir, area);
    }
    if (const auto areas = root.Member("areas")) {
        areas->ExpectObject();
        std::set<std::string> seen;
        // seen compares the codes returned by AreaCode, not the raw keys.
        for (const auto& [key, value] : areas->Value().items()) {
            const std::string path = areas->Path() + "." + key;
            const Node item(value, path);
            const std::optional<std::string> area = AreaCode(key);
            if (!area) {
                throw EDescriptionError(path, "no area code (one to three characters, no "
                                              "blank, point, slash or wildcard)");
            }
            if (!seen.insert(*area).second) {
                throw EDescriptionError(path, fmt::format("area {} is described twice", *area));
            }
            if (!StudyFileExists(dir, AreaFileName(kClimateBase, *area))) {
                throw EDescriptionError(path, fmt::format("the study has no climate file {}",
                                                          AreaFileName(kClimateBase, *area)));
            }
            // Each area gets the choice as just given, or as read when none is given.
            ApplyArea(item, dir, *area, choice, today, systemDate);
        }
    }
    if (const auto weights = root.Member("weights")) {
        ApplyWeights(*weights, dir, today);
    }
}

} // namespace

// Copies every study file into a fresh temporary directory, keeps the original contents in memory,
// applies the description to the copy and then compares. A file that is new or changed in the copy
// is returned with its content; a file gone from the copy is returned with no content. dir itself
// is never written here.
std::vector<PreparedFile> PrepareStudy(const fs::path& dir, const json& description, TDate today) {
    if (!description.is_object()) {
        throw EDescriptionError("(top)", "the description is a JSON object");
    }
    const fs::path staging = MakeStaging();
    // Runs on both return and exception; the error_code form keeps a failed removal from throwing
    // during unwinding.
    ScopeExit cleanUp([&] {
        std::error_code ec;
        fs::remove_all(staging, ec);
    });
    std::map<std::string, std::string> original;
    // The comparison uses these in-memory contents, not a second read of dir.
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (IsStudyFile(entry)) {
            const std::string name = entry.path().filename().string();
            std::optional<std::string> content = ReadWholeFile(entry.path());
            if (!content) {
                throw EFileError("Cannot read " + entry.path().string(), FileFault::Missing);
            }
            // A scratch copy: it need not reach the disk.
            std::error_code ec;
            fs::copy_file(entry.path(), staging / name, ec);
            if (ec) {
                throw EFileError(
                    fmt::format("Cannot copy {}: {}", entry.path().string(), ec.message()),
                    FileFault::Unwritable);
            }
            original.emplace(name, std::move(*content));
        }
    }
    try {
        ApplyDescription(description, staging, today);
    } catch (const ERangeError& e) {
        throw EDescriptionError("(top)", e.what());
    }
    std::vector<PreparedFile> files;
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(staging)) {
        if (!IsStudyFile(entry)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        kept.insert(name);
        std::optional<std::string> content = ReadWholeFile(entry.path());
        const auto it = original.find(name);
        // A file counts as changed when it is new or when its bytes differ from the original.
        if (content && (it == original.end() || it->second != *content)) {
            files.push_back({name, std::move(content)});
        }
    }
    // Originals missing from staging were deleted by the description, for example former position
    // files, and are reported with no content.
    for (const auto& [name, content] : original) {
        if (!kept.contains(name)) {
            files.push_back({name, std::nullopt});
        }
    }
    // Sorting by name makes the result independent of directory iteration order.
    std::sort(files.begin(), files.end(),
              [](const PreparedFile& a, const PreparedFile& b) { return a.Name < b.Name; });
    return files;
}

// Prepares the changes, then hands every replacement and deletion to ReplaceFilesTogether in one
// call. The returned names cover each file written or removed, in name order; an unchanged study
// yields an empty list.
std::vector<std::string> ConfigureStudy(const fs::path& dir, const json& description, TDate today) {
    const std::vector<PreparedFile> files = PrepareStudy(dir, description, today);
    std::vector<FileReplacement> changes;
    std::vector<std::string> names;
    for (const PreparedFile& f : files) {
        changes.push_back({f.Name, f.Content});
        names.push_back(f.Name);
    }
    // dir is not touched before this call, since any description error has already thrown from
    // PrepareStudy.
    ReplaceFilesTogether(dir, changes);
    return names;
}

} // namespace tessaret
