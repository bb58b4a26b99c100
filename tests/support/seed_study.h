// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small complete study written by the program's own writers: two climate
// areas (DUB 1951-1969, SHA 1952-1970) with their text forms, the simulation
// settings, outlook set files of every dated kind, user statements, the
// agency choice, priorities, area information files, objective events and an
// INI file. seed_definition.h adds the engine's definition file and
// seed_weights.h the weights module's priority and distribution files (two
// headers apart: their ranked-constraint types share a name).
//
// The fuzz targets take their seed inputs and the files they keep valid from
// it; the damaged-study tests damage a copy of it file by file. Header-only
// and free of GoogleTest, so that the fuzz build can use it too.
#include "climate/climate_file.h"
#include "climate/simulate_file.h"
#include "constraints/area_info_file.h"
#include "constraints/objective_events.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/profile.h"
#include "outlooks/agency_files.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_files.h"
#include "outlooks/outlook_kinds.h"
#include "outlooks/outlook_priorities.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace tessaret::testing {

namespace seed_detail {

// Irregular daily values; `salt` tells the areas apart.
inline ClimateValues SeedClimateValues(std::int32_t d, int salt) {
    return {static_cast<std::int16_t>(static_cast<int>((d * 7919L + salt) % 2001) - 1000),
            static_cast<std::int16_t>(static_cast<int>((d * 104729L + salt) % 7) *
                                      (d % 3 == 0 ? 0 : 10))};
}

inline void WriteSeedClimate(const std::filesystem::path& dir, std::string_view area,
                             std::int32_t first, std::int32_t last, int salt) {
    WriteClimateFile(dir, area, first, last,
                     [salt](std::int32_t d) { return SeedClimateValues(d, salt); });
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SilentBox : public IMessageBox {
public:
    using IMessageBox::Show;
    int Show(const MessageRequest&) override { return Result::OK; }
};

// Reference years of the study's data, for every kind.
inline ReferenceSettings StudyReferences() {
    ReferenceSettings r;
    const ReferencePeriod data{1952, 1969};
    r.Monthly = r.Old6To10 = r.New6To10 = r.Day8To14 = data;
    r.EcTemperature = r.EcPrecipitation = data;
    return r;
}

inline OutlookDates StudyDates() {
    OutlookDates d;
    d.Monthly = {1, 1, 1971};
    d.Old6To10 = {3, 1, 1971};
    d.New6To10 = {4, 1, 1971};
    d.Day8To14 = {5, 1, 1971};
    d.Ec1Month = {1, 1, 1971};
    d.Ec3Month = {1, 1, 1971};
    return d;
}

// The kind's default slots with the first few switched into use and given
// probabilities a little off climatology.
inline KindSlots SlotsInUse(OutlookKind kind, const OutlookDates& dates, int inUse) {
    KindSlots slots = BuildKindDefaults(kind, dates, StudyReferences());
    for (int i = 1; i <= KindSlotCount(kind) && i <= inUse; ++i) {
        auto& s = slots[static_cast<std::size_t>(i)];
        s.Code = SwitchedIntoUse(s.Code);
    }
    return slots;
}

inline ProbStatement UserStatement(int code, int endMonth, std::int32_t probability) {
    ProbStatement s;
    s.Code = static_cast<std::uint8_t>(code);
    s.StartDay = 1;
    s.StartMonth = 1;
    s.EndDay = 28;
    s.EndMonth = static_cast<std::uint8_t>(endMonth);
    s.YearOffset = YearToOffset(1971);
    s.RefBeginOffset = YearToOffset(1952);
    s.RefEndOffset = YearToOffset(1969);
    s.LowerQuantProb = 0;
    s.UpperQuantProb = 500;
    s.Probability = probability;
    return s;
}

inline ProbStatement PeriodEvent(int code, std::int32_t lower, std::int32_t upper) {
    ProbStatement s = UserStatement(code, 3, 0);
    s.LowerQuantProb = lower;
    s.UpperQuantProb = upper;
    return s;
}

inline ProbStatement CompositeEvent(int code, std::initializer_list<int> entries) {
    ProbStatement s;
    s.Code = static_cast<std::uint8_t>(code);
    int k = 1;
    for (const int e : entries) {
        SetEventComponent(s, k++, static_cast<std::int8_t>(e));
    }
    return s;
}

} // namespace seed_detail

// What `f` returns, or the message of a documented failure on damaged input
// (a file error, a number or range error of a statement line); any other
// exception passes through.
template <typename F> std::string OutcomeOf(F&& f) {
    try {
        return f();
    } catch (const EFileError& e) {
        return std::string("file error: ") + e.what();
    } catch (const ESgnfDgtsErr& e) {
        return std::string("number error: ") + e.what();
    } catch (const ETooManyDgtsErr& e) {
        return std::string("number error: ") + e.what();
    } catch (const ERangeError& e) {
        return std::string("range error: ") + e.what();
    }
}

// Every file of a study directory by name.
struct SeedStudy {
    std::map<std::string, std::string> Files;
};

inline SeedStudy FilesOf(const std::filesystem::path& dir) {
    SeedStudy study;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.is_regular_file()) {
            study.Files[e.path().filename().string()] = seed_detail::ReadBytes(e.path());
        }
    }
    return study;
}

inline constexpr const char* kSeedAreas[] = {"DUB", "SHA"};

// Writes the seed study into `dir` (which should be empty).
inline void WriteSeedStudy(const std::filesystem::path& dir) {
    using namespace seed_detail;
    SetDigits(3);
    SilentBox box;
    WriteSeedClimate(dir, "DUB", TDate::Of(1, 1, 1951), TDate::Of(31, 12, 1969), 0);
    WriteSeedClimate(dir, "SHA", TDate::Of(1, 3, 1952), TDate::Of(30, 6, 1970), 17);
    ConvertClimateToText(dir, "CLIMATE.DUB", box);
    ConvertClimateToText(dir, "CLIMATE.SHA", box);

    // The settings the simulation module chooses for these areas on 1 June
    // 1970 with a forecast of three months.
    SimulateFileContents settings;
    settings.Areas = {"DUB", "SHA"};
    settings.ForecastStart = TDate{TDate::Of(1, 7, 1970)};
    settings.HistStartDay = 1;
    settings.HistStartMonth = 7;
    settings.DateOfForecast = TDate{TDate::Of(1, 6, 1970)};
    settings.ForecastLength = 3;
    settings.NoFrcstsPssbl = 18;
    settings.HistStrtYr = 1952;
    for (std::int16_t y = 1952; y <= 1968; ++y) {
        settings.SelectedYears.push_back(y);
    }
    WriteSimulateFileContents(dir, settings);

    const OutlookDates dates = StudyDates();
    const AgencyChoice choice = AgencyChoice::FactoryDefaults();
    WriteAgencyChoice(dir, choice);
    WriteCurrentArea(dir, "DUB");
    using K = OutlookKind;
    const K dated[] = {K::Yrla1To3Month, K::OldYrla6To10Day, K::Yrla6To10Day,
                       K::Yrla8To14Day,  K::Ec1Month,        K::Ec3Month};
    for (const char* area : kSeedAreas) {
        ConstraintSet positions;
        for (const K kind : dated) {
            const KindSlots slots = SlotsInUse(kind, dates, 3);
            // a second, older outlook date in December 1970 before the current one
            OutlookDates older = dates;
            DateOfKind(older, kind).Month = 12;
            DateOfKind(older, kind).Year = 1970;
            WriteOutlookRecord(dir, area, kind, 1, DateOfKind(older, kind),
                               SlotsInUse(kind, older, 1));
            WriteOutlookRecord(dir, area, kind, 2, DateOfKind(dates, kind), slots);
            if (choice.PositionCount(kind) > 0) {
                FillPositionsFromKind(positions, choice, kind, slots);
            }
        }
        KindSlots user{};
        user[1] = UserStatement(2, 2, 400);
        user[2] = UserStatement(14, 3, 300);
        user[3] = UserStatement(8, 1, 500);
        WriteUserStatements(dir, area, user, choice.UserPositionCount());
        FillPositionsFromKind(positions, choice, K::UserStatements, user);

        PositionFlags inUse{};
        for (int p = 1; p <= kPositionCount; ++p) {
            inUse[static_cast<std::size_t>(p)] = InUse(positions[static_cast<std::size_t>(p)].Code);
        }
        PositionPriorities priorities = BuiltInPriorities();
        RenormalisePriorities(priorities, inUse, false, BuiltInPriorities());
        WritePriorityFile(dir, PriorityFileName(area), priorities);
        WriteAreaInfoFile(dir, area, priorities, positions, dates);
    }
    WritePriorityFile(dir, kDefaultPriorityFile, BuiltInPriorities());

    EventTable events;
    events[1] = {PeriodEvent(1, 0, 500), "DUB"};
    events[2] = {PeriodEvent(11, 333, 1000), "SHA"};
    events[3] = {CompositeEvent(121, {1, 2}), ""};
    WriteObjectiveEvents(dir, events);

    TProfile ini;
    ini.FileName = (dir / "ROZUZIZA.INI").string();
    ini.Section = "main";
    ini.Entry = "ApplicationDirectory";
    ini.SetText("/home/forecaster/study");
    ini.Section = "locations";
    ini.Entry = "MainFormLoc";
    ini.SetText("10,20");
}

// The files `write` puts into a scratch directory, kept in memory.
template <typename Writer> SeedStudy MakeStudyFiles(Writer&& write) {
    static int made = 0;
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("tessaret-seed-study-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    write(dir);
    SeedStudy study = FilesOf(dir);
    std::filesystem::remove_all(dir);
    return study;
}

} // namespace tessaret::testing
