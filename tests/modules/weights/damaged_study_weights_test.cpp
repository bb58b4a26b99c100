// SPDX-License-Identifier: GPL-3.0-or-later
// The weights module's side of the damaged-study tests: its priority and
// distribution files in the seed study, and what preparing a run reads
// (settings, area information, priorities, distributions, objective events).
#include "constraints/objective_events.h"
#include "constraints/priority_table.h"
#include "modules/weights/calculate_weights.h"
#include "support/scripted_ui.h"
#include "support/seed_study.h"
#include "support/seed_weights.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret::testing {

void WriteSeedWeightsFilesInto(const std::filesystem::path& dir) {
    WriteSeedWeightsFiles(dir);
}

// What preparing the weights reads, as the weights module reads it, and
// "Calculate Weights" with the saved priorities: "ranked" or the calculation's
// result when everything read, else what stopped it.
std::string PrepareWeights(const std::filesystem::path& dir) {
    const std::string tables = OutcomeOf([&]() -> std::string {
        SimulateFileContents settings;
        if (!ReadSimulateFile(dir, settings)) {
            return "no settings";
        }
        std::vector<PickedArea> picked;
        for (const std::string& area : settings.Areas) {
            PickedArea a;
            a.Name = area;
            if (const auto info = ReadAreaInfoFile(dir, area)) {
                for (int p = 1; p <= kPositionCount; ++p) {
                    const ProbStatement& s = info->Constraints[static_cast<std::size_t>(p)];
                    if (InUse(s.Code)) {
                        a.List.push_back({s, p, true});
                    }
                }
            }
            picked.push_back(a);
        }
        WeightsPriorities table;
        table.SetAreas(picked);
        ReadPriorities(dir, table);
        ReadDistributions(dir, table);
        (void)ReadMixedAreas(dir);
        const EventTable events = ReadObjectiveEvents(dir);
        (void)CheckObjectiveEvents(events);
        (void)ObjectiveEvaluationOrder(events);
        const RankResult ranked = RankConstraints(table);
        return ranked.Ok() ? "ranked" : ranked.Message;
    });
    const std::string calculated = OutcomeOf([&]() -> std::string {
        testing::ScriptedMessageBox box;
        WeightsStudy study;
        if (!LoadWeightsStudy(dir, study, box)) {
            return "not loaded";
        }
        if (!study.ColumnsBuilt) {
            BuildDefaultColumns(dir, study);
        }
        SavedPriorityOrder ordering;
        CalculationSettings settings;
        settings.Parametric = false;
        settings.MaxOptima = 5;
        settings.MaxSolutions = 50;
        const CalculationOutcome out = CalculateWeights(dir, study, settings, ordering, box);
        return out.EngineRun ? "code " + std::to_string(CodeNumber(out.Result.code)) : "not run";
    });
    return tables + "; " + calculated;
}

namespace {

// A priority or distribution file cut short is refused with its file and
// line, and the table keeps what it held.
TEST(DamagedWeightsFiles, ShortPriorityAndDistributionFilesNameTheLine) {
    testing::TempDir dir;
    WriteSeedStudy(dir.path());
    WriteSeedWeightsFiles(dir.path());
    for (const char* name : {kPrioritiesFileName, kDistributionsFileName}) {
        SCOPED_TRACE(name);
        const std::string whole = dir.Read(name);
        std::size_t cut = 0;
        for (int line = 0; line < 150; ++line) {
            cut = whole.find('\n', cut) + 1;
        }
        dir.Write(name, whole.substr(0, cut)); // 150 of the 200 lines
        WeightsPriorities table = SeedWeightsTable(dir.path());
        const WeightsPriorities before = table;
        try {
            if (std::string(name) == kPrioritiesFileName) {
                ReadPriorities(dir.path(), table);
            } else {
                ReadDistributions(dir.path(), table);
            }
            ADD_FAILURE() << "a file cut short was read";
        } catch (const EFileError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(name) + ", line 151"),
                      std::string::npos)
                << e.what();
        }
        for (int s = 1; s <= kPositionCount; ++s) {
            EXPECT_EQ(table.P(1, s), before.P(1, s));
            EXPECT_EQ(table.Area(2).Distributions[static_cast<std::size_t>(s)],
                      before.Area(2).Distributions[static_cast<std::size_t>(s)]);
        }
        dir.Write(name, whole);
    }
}

} // namespace
} // namespace tessaret::testing
