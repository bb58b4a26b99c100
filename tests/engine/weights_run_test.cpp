// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/simulate_file.h"
#include "constraints/objective_events.h"
#include "engine/compute_weights.h"
#include "engine/definition_file.h"
#include "foundation/files.h"
#include "support/sample_statements.h"
#include "support/small_study.h"
#include "support/temp_dir.h"
#include "testing_lines.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::Lines;

// Daily data 1 January 1950 .. 31 December 1999 with irregular values.
void WriteClimate(const testing::TempDir& dir, const std::string& area) {
    // Each call adds the climate file of one area to the same directory.
    testing::WriteSmallClimate(dir, area);
}

void WriteSettings(const testing::TempDir& dir, std::vector<std::int16_t> years) {
    SimulateFileContents s;
    s.Areas = {"ABC"};
    s.ForecastStart.SetDate(1, 1, 2005);
    s.HistStartDay = 1;
    s.HistStartMonth = 1;
    s.ForecastLength = 3;
    // Fifty possible forecasts from 1950 cover the data years 1950 to 1999.
    s.NoFrcstsPssbl = 50;
    s.HistStrtYr = 1950;
    s.SelectedYears = std::move(years);
    WriteSimulateFileContents(dir.path(), s);
}

// Both ends are included, and the result is empty when first is after last.
std::vector<std::int16_t> Years(int first, int last) {
    std::vector<std::int16_t> v;
    for (int y = first; y <= last; ++y) {
        v.push_back(static_cast<std::int16_t>(y));
    }
    return v;
}

// January to March 2005 against the reference 1961-1990.
ProbStatement Statement(int code, std::int32_t lower, std::int32_t upper, std::int32_t p) {
    return testing::JanMarStatement(code, lower, upper, p);
}

// Selecting 1950..1998 gives 49 years, the count behind the 49 year lines expected below; the two
// ranked constraints fill slots 1 and 2 of area ABC.
struct Study {
    testing::TempDir dir;
    DefinitionInput in;

    Study() {
        WriteClimate(dir, "ABC");
        WriteSettings(dir, Years(1950, 1998));
        in.Areas = {"ABC"};
        in.Ranked = {{Statement(3, 0, 333, 250), 1, 1, 0, 1, true},
                     {Statement(14, 667, 1000, 400), 1, 2, 0, 2, true}};
    }
    ComputeResult Run(bool samples = false) {
        // The definition files are rewritten on every run, so changes made to `in` after
        // construction take effect.
        WriteDefinitionFiles(dir.path(), in);
        return ComputeWeights(dir.path(), {samples, 10, 100});
    }
};

TEST(ComputeWeights, LeastSquaresRunWritesTheWeights) {
    Study s;
    const ComputeResult r = s.Run(true);
    EXPECT_EQ(r.code, WeightsRunCode::Computed);
    EXPECT_EQ(r.definedCount, 2);
    EXPECT_EQ(r.usedCount, 2);
    EXPECT_EQ(r.solutionsSearched, 0);
    // The weights file is read back line by line, and each line must end in CR LF.
    const std::vector<std::string> lines = Lines(s.dir.Read("VEZOZUVA.$$$"));
    ASSERT_EQ(lines.size(), 2u + 49u);
    EXPECT_EQ(lines[0].substr(0, 22), "Climate Tessaret (49, ");
    // Both constraints were kept, so both carry "+".
    EXPECT_EQ(lines[1], "  Year /using met. otlk prob. constr: ABC01+ ABC02+");
    EXPECT_EQ(lines[2].substr(0, 6), "  1950");
    EXPECT_TRUE(StudyFileExists(s.dir.path(), "EQUATION.$$$"));
    // This file is expected only because samples were asked for in this run.
    EXPECT_TRUE(StudyFileExists(s.dir.path(), "Samples.$$$"));
}

TEST(ComputeWeights, FailuresBeforeAnyEquation) {
    {
        Study s; // no definition file
        // ComputeWeights is called directly, without Run, so WriteDefinitionFiles never runs here.
        EXPECT_EQ(ComputeWeights(s.dir.path(), {false, 10, 100}).code,
                  WeightsRunCode::SettingsUnreadable);
    }
    {
        Study s;
        // Together with ABC this gives 102 areas.
        for (int a = 1; a <= 101; ++a) {
            s.in.Areas.push_back("A" + std::to_string(a));
        }
        EXPECT_EQ(s.Run().code, WeightsRunCode::TooManyAreas);
    }
    {
        Study s;
        WriteClimate(s.dir, "DEF");
        // A climate file is written for ABC and DEF but never for GHI.
        s.in.Areas = {"ABC", "DEF", "GHI"};
        EXPECT_EQ(s.Run().code, WeightsRunCode::ClimateHeaderUnreadable);
    }
    {
        Study s;
        // The settings are written again, now with no year selected.
        WriteSettings(s.dir, {});
        EXPECT_EQ(s.Run().code, WeightsRunCode::NoYearSelected);
    }
    {
        Study s; // a December-February period that ends after the data in every year
        s.in.Ranked[0].Statement.StartMonth = 12;
        s.in.Ranked[0].Statement.EndMonth = 2;
        s.in.Ranked[0].Statement.EndDay = 28;
        s.in.Ranked[0].Statement.YearOffset = 54;
        EXPECT_EQ(s.Run().code, WeightsRunCode::EquationsNotSetUp);
    }
    {
        Study s; // two designated objectives
        s.in.LinearProgramming = true;
        ProbStatement e = Statement(101, 333, 667, 0);
        // The same event is placed in two event slots.
        s.in.Events[1] = {e, 1};
        s.in.Events[2] = {e, 1};
        EXPECT_EQ(s.Run().code, WeightsRunCode::InvalidObjectiveEvents);
    }
}

TEST(ComputeWeights, LinearProgrammingRun) {
    Study s;
    s.in.LinearProgramming = true;
    s.in.Events[1] = {Statement(111, 667, 1000, 0), 1};
    const ComputeResult r = s.Run();
    // Only HasWeights is required here, not Computed in particular; the code number is printed on
    // failure.
    EXPECT_TRUE(HasWeights(r.code)) << CodeNumber(r.code);
    EXPECT_GE(r.solutionsSearched, 1);
    const std::vector<std::string> lines = Lines(s.dir.Read("VEZOZUVA.$$$"));
    ASSERT_EQ(lines.size(), 2u + 49u);
    // Only the line count of the equation file is checked, not its contents.
    EXPECT_EQ(Lines(s.dir.Read("EQUATION.$$$")).size(), 1u + 3u);
}

TEST(ComputeWeights, GroupThatCannotBeFittedListsItsMembers) {
    Study s;
    s.in.Distributions = true;
    // Two precipitation points at the same threshold cannot give a normal distribution.
    s.in.Ranked = {{Statement(13, 0, 500, 400), 1, 1, 1, 1, true},
                   {Statement(13, 500, 1000, 600), 1, 2, 1, 2, true},
                   {Statement(13, 0, 900, 900), 1, 3, 7, 3, true}};
    s.in.GroupSizes = {2, 1};
    // Constraints 2 and 1 form the first group and constraint 3 the second; the failed members are
    // expected in the first group's member order.
    s.in.GroupMembers = {2, 1, 3};
    const ComputeResult r = s.Run();
    EXPECT_EQ(r.code, WeightsRunCode::DistributionNotFitted);
    EXPECT_EQ(r.failedMembers, (std::vector<int>{2, 1}));
    // No weights file is written when a group cannot be fitted.
    EXPECT_FALSE(StudyFileExists(s.dir.path(), "VEZOZUVA.$$$"));

    s.in.Ranked.pop_back();
    // Thresholds 333 and 667 replace the points that shared 500, and the same two-member group
    // then fits.
    s.in.Ranked[0].Statement = Statement(13, 0, 333, 300);
    s.in.Ranked[1].Statement = Statement(13, 667, 1000, 300);
    s.in.GroupSizes = {2};
    s.in.GroupMembers = {2, 1};
    EXPECT_EQ(s.Run().code, WeightsRunCode::Computed);
}

// A parametric file lists only the grouped constraints with their slots in the
// full ranked list: an ungrouped constraint ranked first leaves slot 1 empty.
TEST(ComputeWeights, ParametricFileWithSlotsAfterAnUngroupedConstraint) {
    Study s;
    s.in.Distributions = true;
    // The first constraint's last field is false, while the grouped ones have it true.
    s.in.Ranked = {{Statement(4, 0, 333, 300), 1, 1, 0, 1, false},
                   {Statement(13, 0, 333, 300), 1, 2, 1, 2, true},
                   {Statement(13, 667, 1000, 300), 1, 3, 1, 3, true}};
    s.in.GroupSizes = {2};
    s.in.GroupMembers = {3, 2};
    const ComputeResult r = s.Run();
    EXPECT_EQ(r.code, WeightsRunCode::Computed);
    // Only the two grouped constraints are counted as defined.
    EXPECT_EQ(r.definedCount, 2);
    // The header names slots 2 and 3 as placed in the full ranked list, not renumbered from 1.
    EXPECT_EQ(Lines(s.dir.Read("VEZOZUVA.$$$"))[1],
              "  Year /using met. otlk prob. constr: ABC02+ ABC03+");
}

} // namespace
} // namespace tessaret
