// SPDX-License-Identifier: GPL-3.0-or-later
#include "example_study.h"

#include "climate/climate_file.h"
#include "constraints/area_info_file.h"
#include "constraints/constraint_groups.h"
#include "constraints/mixed_areas_file.h"
#include "constraints/objective_events.h"
#include "constraints/priority_table.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "modules/simulation/simulation_settings.h"
#include "modules/weights/calculate_weights.h"
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_files.h"
#include "outlooks/outlook_priorities.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tessaret::examples {

namespace {

namespace fs = std::filesystem;

const std::array<const char*, 3> kAreas = {"DUB", "SNN", "VAL"};

TDate DateOf(int day, int month, int year) {
    TDate d;
    d.SetDate(day, month, year);
    return d;
}

class FailingBox : public IMessageBox {
public:
    using IMessageBox::Show;
    int Show(const MessageRequest& request) override {
        throw std::runtime_error(request.caption + ": " + PlainMessageText(request.text));
    }
};

// A tercile outlook as an agency states it, in thousandths: the chances of
// the lower and of the upper third (1961-1990 terciles), temperature first.
struct Terciles {
    int tBelow, tAbove, pBelow, pAbove;
};

// The outlooks of one station. They follow one signal that the three stations
// share, a warm and slightly dry summer: the chances were read off one
// weighting of the historical summers that favours warm, dry ones (as counts
// of the years in each third, and as the distribution those years fit), so
// that together they can be met by every method. The stations differ because
// each record sits differently against its 1961-1990 terciles: Valentia's
// recent summers are the warmest of the three against them, and Dublin's
// summer rain has seldom fallen in its middle third since.
//
// The question is the summer, so the June and June-August outlooks are in
// use; the late-summer season and the two short-range outlooks are entered
// but switched off, as a forecaster does with outlooks for periods that
// matter less to the question.
struct StationOutlooks {
    const char* area;
    Terciles june, summer;                     // 1-month June, 3-month JJA: in use
    Terciles lateSummer, days6To10, days8To14; // 3-month JAS, 6-10 and 8-14 days: off
};

const std::array<StationOutlooks, 3> kOutlooks = {{
    {"DUB",
     {279, 410, 429, 282},
     {177, 518, 408, 436},
     {333, 432, 321, 391},
     {355, 374, 393, 306},
     {370, 338, 394, 222}},
    {"SNN",
     {185, 575, 395, 335},
     {144, 623, 389, 336},
     {231, 514, 285, 397},
     {237, 474, 375, 288},
     {285, 396, 305, 217}},
    {"VAL",
     {189, 616, 259, 412},
     {144, 716, 297, 494},
     {153, 631, 415, 459},
     {231, 402, 224, 387},
     {218, 423, 197, 359}},
}};

// The four slots of a tercile outlook from `at` (lower P, upper P, lower T,
// upper T) with the stated chances; in use they are equalities.
void EnterTerciles(KindSlots& slots, int at, const Terciles& t, bool inUse) {
    const int thousandths[4] = {t.pBelow, t.pAbove, t.tBelow, t.tAbove};
    for (int i = 0; i < 4; ++i) {
        ProbStatement& s = slots[static_cast<std::size_t>(at + i)];
        if (inUse) {
            s.Code = SwitchedIntoUse(s.Code);
        }
        s.Probability = thousandths[i];
    }
}

// Above-normal temperature the most probable of the three events from `at`:
// more likely than in the reference climate, the other two no more likely.
// Entered but switched off, the event is kept without taking part.
void AboveNormalMostProbable(KindSlots& slots, int at, bool inUse) {
    for (int i = 0; i < 2; ++i) {
        ProbStatement& s = slots[static_cast<std::size_t>(at + i)];
        if (inUse) {
            s.Code = SwitchedIntoUse(s.Code); // "<="
        }
    }
    slots[static_cast<std::size_t>(at + 2)].Code = inUse ? 5 : 10; // temperature, ">"
}

ProbStatement PeriodEvent(int code, const TDate& first, const TDate& last, std::int32_t lower,
                          std::int32_t upper) {
    ProbStatement e;
    e.Code = static_cast<std::uint8_t>(code);
    SetPeriod(e, first, last);
    e.RefBeginOffset = YearToOffset(1961);
    e.RefEndOffset = YearToOffset(1990);
    e.LowerQuantProb = lower;
    e.UpperQuantProb = upper;
    return e;
}

ProbStatement Composite(int code, std::initializer_list<int> components) {
    ProbStatement e;
    e.Code = static_cast<std::uint8_t>(code);
    int k = 1;
    for (int c : components) {
        SetEventComponent(e, k++, static_cast<std::int8_t>(c));
    }
    return e;
}

// A user statement on the temperature of July and August 2025, 1961-1990
// terciles: the chance of the class lower..upper is `code` (relation) `p`.
ProbStatement JulyAugustTemperature(std::uint8_t code, std::int32_t lower, std::int32_t upper,
                                    std::int32_t p) {
    ProbStatement s;
    s.Code = code;
    SetPeriod(s, DateOf(1, 7, 2025), DateOf(31, 8, 2025));
    s.RefBeginOffset = YearToOffset(1961);
    s.RefEndOffset = YearToOffset(1990);
    s.LowerQuantProb = lower;
    s.UpperQuantProb = upper;
    s.Probability = p;
    return s;
}

void WriteOutlooks(const fs::path& dir, const StationOutlooks& station) {
    const std::string area = station.area;
    const AgencyChoice choice = AgencyChoice::FactoryDefaults();
    ReferenceSettings reference;
    OutlookDates dates;
    dates.Monthly = {1, 6, 2025};
    dates.Old6To10 = {1, 6, 2025};
    dates.New6To10 = {6, 6, 2025};
    dates.Day8To14 = {8, 6, 2025};
    dates.Ec1Month = {1, 6, 2025};
    dates.Ec3Month = {1, 6, 2025};
    ConstraintSet positions;

    // 1-month June, 3-month JJA and JAS.
    KindSlots monthly = BuildKindDefaults(OutlookKind::Yrla1To3Month, dates, reference);
    EnterTerciles(monthly, 1, station.june, true);
    EnterTerciles(monthly, 5, station.summer, true);
    EnterTerciles(monthly, 9, station.lateSummer, false);
    // 6-10 and 8-14 days.
    KindSlots days610 = BuildKindDefaults(OutlookKind::Yrla6To10Day, dates, reference);
    EnterTerciles(days610, 1, station.days6To10, false);
    KindSlots days814 = BuildKindDefaults(OutlookKind::Yrla8To14Day, dates, reference);
    EnterTerciles(days814, 1, station.days8To14, false);
    // EC: above-normal temperature most probable for June and for the
    // season. An EC season takes part for temperature and precipitation
    // together, and with no precipitation event it would state climatological
    // chances against the agency's tercile outlook for the same summer: the
    // season is entered but switched off, as its set file can say.
    KindSlots ec1 = BuildKindDefaults(OutlookKind::Ec1Month, dates, reference);
    AboveNormalMostProbable(ec1, 1, true);
    KindSlots ec3 = BuildKindDefaults(OutlookKind::Ec3Month, dates, reference);
    AboveNormalMostProbable(ec3, 1, false);

    const std::pair<OutlookKind, const KindSlots*> kinds[] = {
        {OutlookKind::Yrla1To3Month, &monthly},
        {OutlookKind::Yrla6To10Day, &days610},
        {OutlookKind::Yrla8To14Day, &days814},
        {OutlookKind::Ec1Month, &ec1},
        {OutlookKind::Ec3Month, &ec3}};
    for (const auto& [kind, slots] : kinds) {
        const OutlookDate* date = kind == OutlookKind::Yrla1To3Month  ? &dates.Monthly
                                  : kind == OutlookKind::Yrla6To10Day ? &dates.New6To10
                                  : kind == OutlookKind::Yrla8To14Day ? &dates.Day8To14
                                  : kind == OutlookKind::Ec1Month     ? &dates.Ec1Month
                                                                      : &dates.Ec3Month;
        WriteOutlookRecord(dir, area, kind, 1, *date, *slots);
        FillPositionsFromKind(positions, choice, kind, *slots);
    }

    // The user agrees with the agencies: at least a 40 % chance that
    // July-August is in the upper third for temperature. At Valentia a second
    // hunch, a cool high summer (at least 50 % for the lower third), goes
    // against every outlook: it has the lowest priority of the study, and the
    // methods that count classes drop it first.
    KindSlots user;
    user[1] = JulyAugustTemperature(4, 667, 1000, 400); // ">=", in use
    if (area == "VAL") {
        user[2] = JulyAugustTemperature(4, 0, 333, 500);
    }
    const int userCount = choice.UserPositionCount();
    WriteUserStatements(dir, area, user, userCount);
    FillPositionsFromKind(positions, choice, OutlookKind::UserStatements, user);

    // Priorities of the statements in use: the short-range outlooks (when
    // switched on), June and the season, EC, then the user statements, the
    // contradicting one last; positions not in use follow.
    PositionFlags inUse{};
    for (int p = 1; p <= kPositionCount; ++p) {
        inUse[static_cast<std::size_t>(p)] = InUse(positions[static_cast<std::size_t>(p)].Code);
    }
    PositionPriorities priorities = BuiltInPriorities();
    int rank = 0;
    const OutlookKind order[] = {OutlookKind::Yrla6To10Day,  OutlookKind::Yrla8To14Day,
                                 OutlookKind::Yrla1To3Month, OutlookKind::Ec1Month,
                                 OutlookKind::Ec3Month,      OutlookKind::UserStatements};
    for (OutlookKind kind : order) {
        for (int p = choice.FirstPosition(kind); p <= choice.LastPosition(kind); ++p) {
            if (inUse[static_cast<std::size_t>(p)]) {
                priorities[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(++rank);
            }
        }
    }
    int rest = rank + 100;
    for (int p = 1; p <= kPositionCount; ++p) {
        if (!inUse[static_cast<std::size_t>(p)]) {
            priorities[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(++rest);
        }
    }
    WriteAreaInfoFile(dir, area, priorities, positions, dates);
}

// Warm and not dry at Dublin, or warm at Shannon, over June to August 2025.
void WriteEvents(const fs::path& dir) {
    const TDate first = DateOf(1, 6, 2025);
    const TDate last = DateOf(31, 8, 2025);
    EventTable events;
    events[1] = {Composite(kEventOr + kObjectiveMark, {2, 5}), ""};
    events[2] = {Composite(kEventAnd, {3, 4}), ""};
    events[3] = {PeriodEvent(kEventTemperature, first, last, 667, 1000), "DUB"};
    events[4] = {Composite(kEventComplement, {6}), ""};
    events[5] = {PeriodEvent(kEventTemperature, first, last, 667, 1000), "SNN"};
    events[6] = {PeriodEvent(kEventPrecipitation, first, last, 0, 333), "DUB"};
    WriteObjectiveEvents(dir, events);
}

// Picked areas, default priorities, and for every group of one-sided
// statements a distribution it allows: normal for temperature, log-normal for
// precipitation.
void WriteWeightsModuleFiles(const fs::path& dir) {
    const std::vector<std::string> areas(kAreas.begin(), kAreas.end());
    WriteMixedAreas(dir, areas);
    WeightsPriorities table;
    table.SetAreas(ReadAreaColumns(dir, areas));
    DefaultPriorities(table);
    ClearDistributions(table);
    RankResult ranked = RankConstraints(table);
    if (!ranked.Ok()) {
        throw std::runtime_error("example: " + ranked.Message.substr(1));
    }
    std::vector<int> display(ranked.Ranked.size());
    for (std::size_t k = 0; k < display.size(); ++k) {
        display[k] = static_cast<int>(k) + 1;
    }
    const ConstraintGroups groups = BuildGroups(ranked.Ranked, display);
    for (const std::vector<int>& members : groups.Members) {
        const RankedConstraint& first = ranked.Ranked[static_cast<std::size_t>(members[0] - 1)];
        const bool temperature = first.Statement.Code == 3;
        const DstrbtnCode code = temperature ? DstrbtnCode::No2 : DstrbtnCode::LN2;
        for (int m : members) {
            const RankedConstraint& c = ranked.Ranked[static_cast<std::size_t>(m - 1)];
            table.Area(c.AreaNumber).Distributions[static_cast<std::size_t>(c.ListPosition)] =
                static_cast<std::uint8_t>(code);
        }
    }
    WritePriorities(dir, table);
    WriteDistributions(dir, table);
}

} // namespace

std::vector<std::string> BuildExampleStudy(const fs::path& dataDir, const fs::path& study) {
    FailingBox box;
    fs::copy_file(dataDir / "README.md", study / "README.TXT",
                  fs::copy_options::overwrite_existing);
    std::vector<std::string> areas;
    for (const char* area : kAreas) {
        const std::string text = std::string("ASCIDATA.") + area;
        fs::copy_file(dataDir / text, study / text, fs::copy_options::overwrite_existing);
        if (!ConvertTextToClimate(study, text, box)) {
            throw std::runtime_error("example: cannot convert " + (dataDir / text).string());
        }
        areas.emplace_back(area);
    }
    // The forecast starts the day after the data end: 1 June 2025, for a year.
    TSimulationSettings settings;
    settings.SetAreas(study, areas);
    if (!settings.Valid || settings.ForecastStart.DayNumber != TDate::Of(1, 6, 2025)) {
        throw std::runtime_error("example: the simulation settings cannot be set up");
    }
    settings.Today = DateOf(1, 6, 2025);
    settings.WriteSimulateFile(study);
    for (const StationOutlooks& station : kOutlooks) {
        WriteOutlooks(study, station);
    }
    WriteEvents(study);
    WriteWeightsModuleFiles(study);

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(study)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace tessaret::examples
