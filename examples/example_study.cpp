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

// Tercile slots come as lower P, upper P, lower T, upper T from `at`.
struct Tercile {
    int at;
    int pLower, pUpper, tLower, tUpper; // stated probabilities, thousandths
};

void UseTerciles(KindSlots& slots, const Tercile& t, int shift) {
    const int p[4] = {t.pLower, t.pUpper, t.tLower, t.tUpper};
    for (int i = 0; i < 4; ++i) {
        ProbStatement& s = slots[static_cast<std::size_t>(t.at + i)];
        s.Code = SwitchedIntoUse(s.Code);
        // Areas further west: a little wetter and less warm than Dublin.
        s.Probability = p[i] + (i == 0 ? -shift / 2 : i == 1 ? shift / 2 : i == 2 ? shift : -shift);
    }
}

// Below and normal both at most 1/3: above normal is the most probable event.
void UseAboveNormalMostProbable(KindSlots& slots, int at) {
    for (int i = 0; i < 2; ++i) {
        ProbStatement& s = slots[static_cast<std::size_t>(at + i)];
        s.Code = SwitchedIntoUse(s.Code);
        s.Probability = 333;
    }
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

void WriteOutlooks(const fs::path& dir, const std::string& area, int shift) {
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

    // 1-month June, 3-month JJA and JAS: a warm, slightly dry start of summer.
    KindSlots monthly = BuildKindDefaults(OutlookKind::Yrla1To3Month, dates, reference);
    UseTerciles(monthly, {1, 350, 300, 250, 420}, shift);
    UseTerciles(monthly, {5, 340, 310, 240, 430}, shift);
    UseTerciles(monthly, {9, 330, 320, 270, 400}, shift);
    // 6-10 and 8-14 days.
    KindSlots days610 = BuildKindDefaults(OutlookKind::Yrla6To10Day, dates, reference);
    UseTerciles(days610, {1, 400, 270, 200, 500}, shift);
    KindSlots days814 = BuildKindDefaults(OutlookKind::Yrla8To14Day, dates, reference);
    UseTerciles(days814, {1, 370, 290, 220, 450}, shift);
    // EC: above-normal temperature most probable for June and for the season.
    KindSlots ec1 = BuildKindDefaults(OutlookKind::Ec1Month, dates, reference);
    UseAboveNormalMostProbable(ec1, 1);
    KindSlots ec3 = BuildKindDefaults(OutlookKind::Ec3Month, dates, reference);
    UseAboveNormalMostProbable(ec3, 1);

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

    // User statement 1: at least a 40 % chance that July-August is in the
    // upper third for temperature.
    KindSlots user;
    ProbStatement& warm = user[1];
    warm.Code = 4; // temperature, at least, in use
    SetPeriod(warm, DateOf(1, 7, 2025), DateOf(31, 8, 2025));
    warm.RefBeginOffset = YearToOffset(1961);
    warm.RefEndOffset = YearToOffset(1990);
    warm.LowerQuantProb = 667;
    warm.UpperQuantProb = 1000;
    warm.Probability = 400;
    const int userCount = choice.UserPositionCount();
    WriteUserStatements(dir, area, user, userCount);
    FillPositionsFromKind(positions, choice, OutlookKind::UserStatements, user);

    // Priorities: the short-range outlooks first, then the months, the
    // season, EC and the user statement; positions not in use follow.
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
    int shift = 0;
    for (const std::string& area : areas) {
        WriteOutlooks(study, area, shift);
        shift += 10;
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
