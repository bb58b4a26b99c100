// SPDX-License-Identifier: GPL-3.0-or-later
// The description of a study: what the three module windows would show.
#include "climate/simulate_file.h"
#include "constraints/area_info_file.h"
#include "constraints/distribution_codes.h"
#include "constraints/mixed_areas_file.h"
#include "constraints/objective_events.h"
#include "constraints/priority_table.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"
#include "modules/outlooks/event_entry_rules.h"
#include "modules/scripting/description_values.h"
#include "modules/scripting/outlook_entries.h"
#include "modules/scripting/study_description.h"
#include "modules/weights/calculate_weights.h"
#include "outlooks/agency_files.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_files.h"
#include "outlooks/outlook_priorities.h"

#include <fmt/format.h>

namespace tessaret {

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Builds an ordered JSON description of a study directory: simulation settings, the agency
// position choice, default priorities, the current area, one object per area, and, for a
// whole-study run, the weights module's mixed areas, priorities, distributions and objective
// events. DescribeStudy is the entry point. It reads the agency choice before any area, because
// DescribeArea needs the choice's positions and user position count. A read problem in a file that
// exists is thrown as EFileError, while an absent optional file gives null or leaves its member
// out. Ordered JSON keeps members in the order they are inserted.
json DescribeSimulation(const fs::path& dir) {
    SimulateFileContents s;
    // A simulate file that cannot be read makes "simulation" null rather than stopping the
    // description.
    if (!ReadSimulateFile(dir, s)) {
        return nullptr;
    }
    json out = json::object();
    out["areas"] = s.Areas;
    out["forecast_start"] = IsoDate(s.ForecastStart);
    // The historical start has no year and is zero-padded: month 6, day 1 gives "06-01", the form
    // Node::DayMonth reads back.
    out["historical_start"] = fmt::format("{:02}-{:02}", s.HistStartMonth, s.HistStartDay);
    out["forecast_length"] = s.ForecastLength;
    out["years"] = s.SelectedYears;
    return out;
}

json DescribeAgencyChoice(const AgencyChoice& choice) {
    json out = json::object();
    // Kinds are numbered from 1. A kind that cannot occupy positions gets no key at all, rather
    // than an empty list.
    for (int k = 1; k <= kAgencyKindCount; ++k) {
        const OutlookKind kind = KindFromNumber(k);
        if (!KindCanOccupyPositions(kind)) {
            continue;
        }
        json labels = json::array();
        // Positions run FirstPosition..LastPosition inclusive. Each slot's internal number is
        // turned into display numbering before it is labelled.
        for (int p = choice.FirstPosition(kind); p <= choice.LastPosition(kind); ++p) {
            labels.push_back(DisplayLabel(
                kind, InternalToDisplay(kind, choice.PositionSlot[static_cast<std::size_t>(p)])));
        }
        out[KindName(kind)] = labels;
    }
    return out;
}

json DescribeDates(const OutlookDates& dates) {
    json out = json::object();
    for (int k = 1; k <= kAgencyKindCount; ++k) {
        const OutlookKind kind = KindFromNumber(k);
        // Only kinds that carry an outlook date get a key, so the object may have fewer members
        // than there are kinds.
        if (KindHasOutlookDate(kind)) {
            out[KindName(kind)] = OutlookDateValue(kind, DateOfKind(dates, kind));
        }
    }
    return out;
}

// A priority file as 100 numbers; nothing when the study has none.
json PriorityFile(const fs::path& dir, const std::string& name) {
    // A failed read is an error only when the file exists; an absent file gives null, which
    // callers test to leave the member out. Values run from position 1 to kPositionCount, so entry
    // 0 is never written.
    std::string problem;
    const std::optional<PositionPriorities> p = ReadPriorityFile(dir, name, &problem);
    if (!p) {
        if (StudyFileExists(dir, name)) {
            throw EFileError(problem);
        }
        return nullptr;
    }
    json values = json::array();
    for (int i = 1; i <= kPositionCount; ++i) {
        values.push_back((*p)[static_cast<std::size_t>(i)]);
    }
    return values;
}

json DescribeArea(const fs::path& dir, const std::string& area, const AgencyChoice& choice) {
    json out = json::object();
    json outlooks = json::array();
    // Entries of every kind that has a record file are flattened into one "outlooks" list, in kind
    // order.
    for (int k = 1; k <= kAgencyKindCount; ++k) {
        const OutlookKind kind = KindFromNumber(k);
        if (!KindHasRecordFile(kind)) {
            continue;
        }
        for (const json& entry : DescribeOutlookFile(dir, area, kind)) {
            outlooks.push_back(entry);
        }
    }
    out["outlooks"] = outlooks;
    // User statements are read for exactly the choice's user position count; any problem text
    // stops the whole description.
    const UserStatementsRead user = ReadUserStatements(dir, area, choice.UserPositionCount());
    if (!user.Problem.empty()) {
        throw EFileError(user.Problem);
    }
    json statements = json::array();
    // Statements are indexed from 1, so slot 0 is skipped.
    for (int i = 1; i <= choice.UserPositionCount(); ++i) {
        statements.push_back(DescribeStatement(user.Statements[static_cast<std::size_t>(i)]));
    }
    out["user_statements"] = statements;
    std::string problem;
    const std::optional<AreaInfo> info = ReadAreaInfoFile(dir, area, &problem);
    // A missing area info file with no problem text just leaves out dates, priorities and saved
    // statements; a problem text is thrown.
    if (!info && !problem.empty()) {
        throw EFileError(problem);
    }
    if (info) {
        out["dates"] = DescribeDates(info->Dates);
        json priorities = json::array();
        for (int p = 1; p <= kPositionCount; ++p) {
            priorities.push_back(info->Priorities[static_cast<std::size_t>(p)]);
        }
        out["priorities"] = priorities;
        // Saved information that the set files would not give again (entries
        // made after the last save, or files written outside the windows)
        // is kept as it stands.
        if (!(PositionsOf(dir, area, choice, info->Dates) == info->Constraints)) {
            json saved = json::array();
            for (int p = 1; p <= kPositionCount; ++p) {
                saved.push_back(DescribeStatement(info->Constraints[static_cast<std::size_t>(p)]));
            }
            out["saved_statements"] = saved;
        }
    }
    // The per-area priority file is optional; a null result leaves "priority_file" out.
    if (json file = PriorityFile(dir, PriorityFileName(area)); !file.is_null()) {
        out["priority_file"] = file;
    }
    return out;
}

json DescribeEvent(const EventEntry& e) {
    const int code = e.Record.Code;
    json out = json::object();
    // The type is read from the undesignated code. Any type other than temperature, precipitation,
    // and, or falls through to "complement".
    const int type = UndesignatedType(code);
    out["type"] = type == kEventTemperature     ? "temperature"
                  : type == kEventPrecipitation ? "precipitation"
                  : type == kEventAnd           ? "and"
                  : type == kEventOr            ? "or"
                                                : "complement";
    out["objective"] = IsDesignatedEvent(code);
    // Period events carry their own area, dates, quantile probabilities and reference years; every
    // other event only combines other entries.
    if (IsPeriodEvent(code)) {
        out["area"] = e.Area;
        out["start"] = IsoDate(PeriodStart(e.Record));
        out["end"] = IsoDate(PeriodEnd(e.Record));
        out["quantiles"] = {ProbabilityValue(e.Record.LowerQuantProb),
                            ProbabilityValue(e.Record.UpperQuantProb)};
        out["reference_years"] = {OffsetToYear(e.Record.RefBeginOffset),
                                  OffsetToYear(e.Record.RefEndOffset)};
    } else {
        // Components name entries; the description counts events from 0 as
        // the events dialog shows them.
        json components = json::array();
        // Example: component entry 3 is written as 2.
        for (int c : EventComponents(e.Record)) {
            components.push_back(c - 1);
        }
        out["components"] = components;
    }
    return out;
}

json DescribeWeights(const fs::path& dir) {
    // Without a mixed areas file there are no areas, priorities or distributions, but objective
    // events are still listed.
    const std::optional<std::vector<std::string>> picked = ReadMixedAreas(dir);
    json out = json::object();
    if (picked) {
        out["areas"] = *picked;
        WeightsPriorities table;
        // The table is given its area columns before priorities and distributions are read into
        // it. A read that returns false just leaves its member out.
        table.SetAreas(ReadAreaColumns(dir, *picked));
        if (ReadPriorities(dir, table)) {
            json priorities = json::object();
            for (int a = 1; a <= table.AreaCount(); ++a) {
                json values = json::array();
                for (int s = 1; s <= kPositionCount; ++s) {
                    // Areas and positions are both counted from 1; each area gives kPositionCount
                    // values keyed by the area's name.
                    values.push_back(table.P(a, s));
                }
                priorities[table.Area(a).Name] = values;
            }
            out["priorities"] = priorities;
        }
        if (ReadDistributions(dir, table)) {
            json distributions = json::object();
            for (int a = 1; a <= table.AreaCount(); ++a) {
                json codes = json::array();
                for (int s = 1; s <= kPositionCount; ++s) {
                    // Each position's distribution is written by its short name.
                    codes.push_back(std::string(DstrbtnShortName(
                        table.Area(a).Distributions[static_cast<std::size_t>(s)])));
                }
                distributions[table.Area(a).Name] = codes;
            }
            out["distributions"] = distributions;
        }
    }
    const EventTable events = ReadObjectiveEvents(dir);
    json list = json::array();
    // Entries run 1..kEventEntryCount and only occupied ones are listed. "event" is the entry
    // number minus 1, the same 0-based count that components use, so entry 5 is shown as event 4.
    for (int e = 1; e <= kEventEntryCount; ++e) {
        const EventEntry& entry = events[static_cast<std::size_t>(e)];
        if (IsOccupiedEvent(entry.Record.Code)) {
            json d = DescribeEvent(entry);
            d["event"] = e - 1;
            list.push_back(d);
        }
    }
    out["objective_events"] = list;
    return out;
}

} // namespace

// Gives the full description of the study in dir, or, when area is given, of that one area without
// weights. The format version is written first.
json DescribeStudy(const fs::path& dir, const std::optional<std::string>& area) {
    json out = json::object();
    out["tessaret-study"] = kStudyDescriptionVersion;
    out["simulation"] = DescribeSimulation(dir);
    // The agency choice must be read before the areas, since every DescribeArea call uses it.
    const AgencyChoiceRead choice = ReadAgencyChoice(dir);
    if (!choice.Problem.empty()) {
        throw EFileError(choice.Problem);
    }
    out["agency_choice"] = DescribeAgencyChoice(choice.Choice);
    // Default priorities are optional and are omitted when the file is absent.
    if (json defaults = PriorityFile(dir, kDefaultPriorityFile); !defaults.is_null()) {
        out["default_priorities"] = defaults;
    }
    if (const std::optional<std::string> current = ReadCurrentArea(dir)) {
        out["current_area"] = *current;
    }
    json areas = json::object();
    std::vector<std::string> names;
    if (area) {
        // The named area is normalised by AreaCode. An invalid code or a missing climate file
        // throws a Missing fault; when the code is invalid, the message uses the raw text.
        const std::optional<std::string> code = AreaCode(*area);
        if (!code || !StudyFileExists(dir, AreaFileName(kClimateBase, *code))) {
            throw EFileError(fmt::format("No climate file {} in {}",
                                         AreaFileName(kClimateBase, code.value_or(*area)),
                                         dir.string()),
                             FileFault::Missing);
        }
        names.push_back(*code);
    } else {
        // Without a named area, the areas are those that have any of these files.
        names = AreasWithFiles(dir, {kClimateBase, kAreaInfoBase, kUserStatementsBase, "OTLKSETS",
                                     "OTLKN610", "OTLKP610", "OTLKN814", "OTLKEC1", "OTLKEC3X"});
    }
    for (const std::string& name : names) {
        areas[name] = DescribeArea(dir, name, choice.Choice);
    }
    out["areas"] = areas;
    // Weights belong to the whole study, so a single-area description leaves them out.
    if (!area) {
        out["weights"] = DescribeWeights(dir);
    }
    return out;
}

} // namespace tessaret
