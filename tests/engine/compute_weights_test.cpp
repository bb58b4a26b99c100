// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the run, with the outcomes the weights module reports.
#include "engine/compute_weights.h"
#include "engine/definition_file.h"
#include "foundation/files.h"
#include "support/small_study.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::JanMar;

struct RunStudy {
    testing::TempDir dir;
    DefinitionInput in;

    RunStudy() {
        testing::WriteSmallClimate(dir, "ABC");
        testing::WriteSmallSettings(dir, {"ABC"});
        in.Areas = {"ABC"};
        in.Ranked = {{JanMar(3, 0, 333, 250), 1, 1, 0, 1, true},
                     {JanMar(14, 667, 1000, 400), 1, 2, 0, 2, true}};
    }
    ComputeResult Run() {
        WriteDefinitionFiles(dir.path(), in);
        return ComputeWeights(dir.path(), ComputeOptions{});
    }
};

TEST(ComputeWeightsEntry, ResultCodesBeforeAndAfterTheEquations) {
    {
        RunStudy s;
        const ComputeResult r = s.Run();
        EXPECT_EQ(CodeNumber(r.code), 0);
        EXPECT_EQ(r.definedCount, 2);
        EXPECT_EQ(r.usedCount, 2);
        EXPECT_EQ(r.solutionsSearched, 0);
        EXPECT_TRUE(r.failedMembers.empty());
    }
    {
        RunStudy s;
        for (int a = 2; a <= 101; ++a) {
            s.in.Areas.push_back("A" + std::to_string(a));
        }
        EXPECT_EQ(CodeNumber(s.Run().code), 2);
    }
    {
        RunStudy s; // the first two areas are fine, the third has no climate file
        testing::WriteSmallClimate(s.dir, "DEF", 7);
        s.in.Areas = {"ABC", "DEF", "GHI"};
        EXPECT_EQ(CodeNumber(s.Run().code), 3);
    }
    {
        RunStudy s;
        testing::WriteSmallSettings(s.dir, {"ABC"}, false);
        EXPECT_EQ(CodeNumber(s.Run().code), 5);
    }
    {
        RunStudy s; // two designated objectives
        s.in.LinearProgramming = true;
        s.in.Events[1] = {JanMar(101, 333, 667, 0), 1};
        s.in.Events[2] = {JanMar(111, 0, 333, 0), 1};
        EXPECT_EQ(CodeNumber(s.Run().code), 6);
        EXPECT_FALSE(StudyFileExists(s.dir.path(), "VEZOZUVA.$$$"));
    }
    {
        RunStudy s; // no definition file at all
        EXPECT_EQ(CodeNumber(ComputeWeights(s.dir.path(), ComputeOptions{}).code), 4);
    }
}

TEST(ComputeWeightsEntry, FailingGroupListsItsMembersInRowOrder) {
    RunStudy s;
    s.in.Distributions = true;
    // Two precipitation points at the same threshold cannot give a distribution.
    s.in.Ranked = {{JanMar(13, 0, 500, 400), 1, 1, 1, 1, true},
                   {JanMar(13, 500, 1000, 600), 1, 2, 1, 2, true},
                   {JanMar(13, 0, 900, 900), 1, 3, 7, 3, true}};
    s.in.GroupSizes = {2, 1};
    s.in.GroupMembers = {2, 1, 3};
    const ComputeResult r = s.Run();
    EXPECT_EQ(CodeNumber(r.code), 8);
    EXPECT_EQ(r.failedMembers, (std::vector<int>{2, 1}));
    EXPECT_EQ(r.definedCount, 3);
    EXPECT_FALSE(StudyFileExists(s.dir.path(), "VEZOZUVA.$$$"));
    EXPECT_FALSE(StudyFileExists(s.dir.path(), "EQUATION.$$$"));
}

// A linear-programming run reports 0 only for one optimum found at the first
// solution (the status of the search is checked with the solver's result).
TEST(ComputeWeightsEntry, LinearProgrammingRunCode) {
    RunStudy s;
    s.in.LinearProgramming = true;
    s.in.Events[1] = {JanMar(111, 667, 1000, 0), 1};
    const ComputeResult run = s.Run();
    EXPECT_TRUE(HasWeights(run.code)) << CodeNumber(run.code);
    EXPECT_EQ(run.code == WeightsRunCode::Computed,
              run.solutionsSearched == 1 && run.optimaAveraged == 1);
}

} // namespace
} // namespace tessaret
