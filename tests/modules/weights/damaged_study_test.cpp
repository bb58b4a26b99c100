// SPDX-License-Identifier: GPL-3.0-or-later
// A complete study with each of its files cut short at several points in
// turn. Everything that reads the study (the simulation module, loading an
// area's outlooks, preparing the weights and the weights run) refuses the
// damaged file or falls back to its default, never fails otherwise, and never
// changes a file of the study it did not mean to write.
#include "climate/study_summary.h"
#include "engine/compute_weights.h"
#include "modules/simulation/simulation_module.h"
#include "outlooks/agency_files.h"
#include "outlooks/old_outlook_files.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_files.h"
#include "outlooks/outlook_priorities.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_ui.h"
#include "support/seed_definition.h"
#include "support/seed_study.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <set>

namespace tessaret::testing {
// damaged_study_weights_test.cpp: the weights module's priority files, and
// what preparing the weights reads.
void WriteSeedWeightsFilesInto(const std::filesystem::path& dir);
std::string PrepareWeights(const std::filesystem::path& dir);
} // namespace tessaret::testing

namespace tessaret {
namespace {

namespace fs = std::filesystem;
using testing::SeedStudy;

const SeedStudy& SeedFiles() {
    static const SeedStudy study = testing::MakeStudyFiles([](const fs::path& d) {
        testing::WriteSeedStudy(d);
        testing::WriteSeedWeightsFilesInto(d);
        testing::WriteSeedDefinition(d);
    });
    return study;
}

void Put(const fs::path& dir, const SeedStudy& files) {
    for (const auto& [name, bytes] : files.Files) {
        testing::seed_detail::WriteBytes(dir / name, bytes);
    }
}

using testing::OutcomeOf;

// The simulation module opened on the study, as the desktop program opens it.
std::string OpenSimulationModule(const fs::path& programDir, const fs::path& dir) {
    testing::ScriptedMessageBox box;
    testing::ScriptedDialogs dialogs;
    TSimulationModule m(programDir, dir, TDate{TDate::Of(1, 6, 1970)}, box, dialogs);
    m.Open();
    (void)m.PaneRows();
    (void)m.Menus();
    SimulateFileContents summary;
    const bool readable =
        OutcomeOf([&] { return ReadSimulateFile(dir, summary) ? "" : "no"; }).empty();
    (void)StudySummaryRows(dir, readable ? &summary : nullptr);
    return m.Settings().Valid ? "valid" : "not valid";
}

// What the outlooks module reads when an area is selected.
std::string LoadArea(const fs::path& dir, const std::string& area) {
    std::string what;
    const auto choice = ReadAgencyChoice(dir);
    EXPECT_TRUE(choice.Choice.IsConsistent());
    what += choice.Problem;
    (void)ReadCurrentArea(dir);
    (void)KnownOutlookAreas(dir);
    const ReferenceSettings refs = testing::seed_detail::StudyReferences();
    using K = OutlookKind;
    for (const K kind : {K::Yrla1To3Month, K::OldYrla6To10Day, K::Yrla6To10Day, K::Yrla8To14Day,
                         K::Ec1Month, K::Ec3Month}) {
        what += OutcomeOf([&] {
            const auto listed = ListExistingOutlooks(dir, area, KindNumber(kind));
            const OutlookDate date = listed.empty() ? OutlookDate{} : listed.back().Date;
            return ReadOutlookRecord(dir, area, kind, date, refs).Problem;
        });
    }
    what += ReadUserStatements(dir, area, choice.Choice.UserPositionCount()).Problem;
    std::string problem;
    (void)ReadPriorityFile(dir, PriorityFileName(area), &problem);
    (void)ReadDefaultPriorities(dir);
    (void)ReadAreaInfoFile(dir, area, &problem);
    return what + problem;
}

// Files the run writes on purpose, and the definition files that "Calculate
// Weights" writes and removes.
const std::set<std::string> kRunOutputs = {"VEZOZUVA.$$$", "EQUATION.$$$", "Samples.$$$",
                                           "ClimOtlk.$$$", "Cli$Otl$.$$$", "WEIGHTS.RUN"};

std::string RunWeights(const fs::path& dir) {
    DeleteStudyFile(dir, "VEZOZUVA.$$$");
    return OutcomeOf([&] {
        const ComputeResult r = ComputeWeights(dir, {true, 5, 50});
        const bool wrote = StudyFileExists(dir, "VEZOZUVA.$$$");
        EXPECT_EQ(wrote, HasWeights(r.code)) << "code " << CodeNumber(r.code);
        return "code " + std::to_string(CodeNumber(r.code));
    });
}

// Every reader of the study on `dir`; checks that no file of the study
// changed but the run's own outputs.
void ReadEverything(const fs::path& programDir, const fs::path& dir, const std::string& context) {
    SCOPED_TRACE(context);
    SeedStudy before = testing::FilesOf(dir);
    OpenSimulationModule(programDir, dir);
    for (const char* area : testing::kSeedAreas) {
        LoadArea(dir, area);
    }
    const std::string run = RunWeights(dir);
    testing::PrepareWeights(dir);
    SeedStudy after = testing::FilesOf(dir);
    for (const auto& name : kRunOutputs) {
        before.Files.erase(name);
        after.Files.erase(name);
    }
    for (const auto& [name, bytes] : before.Files) {
        const auto it = after.Files.find(name);
        ASSERT_NE(it, after.Files.end()) << name << " was deleted (run: " << run << ")";
        EXPECT_TRUE(it->second == bytes) << name << " was changed (run: " << run << ")";
    }
    for (const auto& [name, bytes] : after.Files) {
        EXPECT_TRUE(before.Files.count(name) == 1) << name << " was created (run: " << run << ")";
    }
}

// Cut points: nothing left, one byte, the middle (and the end of the line
// there), all but the last byte.
std::vector<std::size_t> CutPoints(const std::string& bytes) {
    std::set<std::size_t> cuts{0, 1, bytes.size() / 2, bytes.size() > 0 ? bytes.size() - 1 : 0};
    const auto lineEnd = bytes.find('\n', bytes.size() / 2);
    if (lineEnd != std::string::npos) {
        cuts.insert(lineEnd + 1);
    }
    std::vector<std::size_t> out;
    for (const std::size_t c : cuts) {
        if (c < bytes.size()) {
            out.push_back(c);
        }
    }
    return out;
}

TEST(DamagedStudy, TheUndamagedStudyReadsAndComputes) {
    testing::TempDir dir;
    testing::TempDir program;
    Put(dir.path(), SeedFiles());
    EXPECT_EQ(OpenSimulationModule(program.path(), dir.path()), "valid");
    for (const char* area : testing::kSeedAreas) {
        EXPECT_EQ(LoadArea(dir.path(), area), "") << area;
    }
    EXPECT_EQ(RunWeights(dir.path()), "code 0");
    EXPECT_EQ(testing::PrepareWeights(dir.path()), "ranked; code 0");
    ReadEverything(program.path(), dir.path(), "undamaged");
}

TEST(DamagedStudy, EveryFileCutShortIsRefusedOrFallsBackAndNothingElseChanges) {
    const SeedStudy& study = SeedFiles();
    for (const auto& [name, bytes] : study.Files) {
        for (const std::size_t cut : CutPoints(bytes)) {
            testing::TempDir dir;
            testing::TempDir program;
            SeedStudy damaged = study;
            damaged.Files[name].resize(cut);
            Put(dir.path(), damaged);
            ReadEverything(program.path(), dir.path(), name + " cut at " + std::to_string(cut));
        }
    }
}

// The failures the user meets for the files the run depends on.
TEST(DamagedStudy, TheRunReportsWhatIsDamaged) {
    struct Case {
        const char* file;
        std::size_t keep; // bytes kept
        const char* outcome;
    };
    const SeedStudy& study = SeedFiles();
    const Case cases[] = {
        {"ClimOtlk.$$$", 0, "file error: ClimOtlk.$$$, line 1"},
        {"SIMULATE.$$$", 0, "file error: SIMULATE.$$$"},
        {"CLIMATE.SHA", 6, "code 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing::TempDir dir;
        SeedStudy damaged = study;
        damaged.Files[c.file].resize(c.keep);
        Put(dir.path(), damaged);
        const std::string outcome = RunWeights(dir.path());
        EXPECT_EQ(outcome.substr(0, std::string(c.outcome).size()), c.outcome) << outcome;
    }
    // A climate file shorter than its header promises is a read error of the
    // run that names the file.
    testing::TempDir dir;
    SeedStudy damaged = study;
    damaged.Files["CLIMATE.DUB"].resize(damaged.Files["CLIMATE.DUB"].size() / 2);
    Put(dir.path(), damaged);
    EXPECT_NE(RunWeights(dir.path()).find("CLIMATE.DUB"), std::string::npos);
}

} // namespace
} // namespace tessaret
