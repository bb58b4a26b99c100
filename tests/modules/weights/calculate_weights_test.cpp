// SPDX-License-Identifier: GPL-3.0-or-later
// Calculate Weights without its window: from the saved study to the messages.
#include "constraints/mixed_areas_file.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/study_lock.h"
#include "modules/weights/calculate_weights.h"
#include "support/scripted_ui.h"
#include "support/small_study.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::JanMar;
using testing::ScriptedMessageBox;

// Counts the priority dialogs and the failed lists they were shown.
class CountingOrder : public SavedPriorityOrder {
public:
    // Records which constraints failed each time the priority dialog opens, then answers as the
    // saved order does.
    bool Order(std::vector<RankedConstraint>& ranked, const std::vector<int>& failed,
               bool parametric, ConstraintGroups& groups) override {
        failedSeen.push_back(failed);
        return SavedPriorityOrder::Order(ranked, failed, parametric, groups);
    }
    // One entry for each opening of the priority dialog, in order.
    std::vector<std::vector<int>> failedSeen;
};

// Builds a one-area study "ABC" with climate data, settings, area information and a mixed-areas
// file, then selects method 2.
struct Study {
    testing::TempDir dir;
    ScriptedMessageBox box;
    CountingOrder order;
    WeightsStudy study;
    CalculationSettings settings;

    explicit Study(std::vector<ProbStatement> statements = {JanMar(3, 0, 333, 250),
                                                            JanMar(14, 667, 1000, 400)}) {
        testing::WriteSmallClimate(dir, "ABC");
        testing::WriteSmallSettings(dir, {"ABC"});
        testing::WriteSmallAreaInfo(dir, "ABC", statements);
        WriteMixedAreas(dir.path(), {"ABC"});
        SetMethod(settings, 2);
    }
    // Loads the saved study, expecting success, before each run so the run sees the current files.
    CalculationOutcome Calculate() {
        EXPECT_TRUE(LoadWeightsStudy(dir.path(), study, box));
        return CalculateWeights(dir.path(), study, settings, order, box);
    }
};

TEST(CalculateWeights, RunReportsAndCleansUp) {
    // The same run is made without and with the readable definition file kept.
    for (const bool keep : {false, true}) {
        Study s;
        s.settings.KeepDefinition = keep;
        const CalculationOutcome out = s.Calculate();
        ASSERT_TRUE(out.EngineRun);
        EXPECT_EQ(CodeNumber(out.Result.code), 0);
        ASSERT_EQ(out.Shown.size(), 1u);
        // The leading 'n' is the message kind; it is shown in a box captioned Notice.
        EXPECT_EQ(out.Shown[0], "n2 constraints were actually used out of the 2 defined.  No "
                                "constraints were removed.");
        ASSERT_EQ(s.box.shown.size(), 1u);
        EXPECT_EQ(s.box.shown[0].caption, "Notice");
        EXPECT_TRUE(StudyFileExists(s.dir.path(), "VEZOZUVA.$$$"));
        // The working definition file is removed after the run.
        EXPECT_FALSE(StudyFileExists(s.dir.path(), "Cli$Otl$.$$$"));
        // The readable twin stays as ClimOtlk.$$$ only when asked for.
        EXPECT_EQ(StudyFileExists(s.dir.path(), "ClimOtlk.$$$"), keep);
        if (keep) {
            EXPECT_NE(s.dir.Read("ClimOtlk.$$$").find("Optimization method used:"),
                      std::string::npos);
        }
        // The dialog is opened once before the run, and a run that fits shows no failed list
        // again.
        EXPECT_EQ(s.order.failedSeen.size(), 1u); // the priority dialog always comes first
    }
}

// A run that ends in an error (a climate file cut short) cleans up its
// definition files as a run that ends with a result does.
TEST(CalculateWeights, AFailedRunLeavesNoDefinitionFile) {
    for (const bool keep : {false, true}) {
        Study s;
        s.settings.KeepDefinition = keep;
        const std::string climate = s.dir.Read("CLIMATE.ABC");
        // Cutting the climate file in half makes the run end in an error.
        s.dir.Write("CLIMATE.ABC", climate.substr(0, climate.size() / 2));
        EXPECT_THROW(s.Calculate(), EFileError);
        EXPECT_FALSE(StudyFileExists(s.dir.path(), "Cli$Otl$.$$$"));
        EXPECT_EQ(StudyFileExists(s.dir.path(), "ClimOtlk.$$$"), keep);
        if (keep) {
            EXPECT_NE(s.dir.Read("ClimOtlk.$$$").find("Optimization method used:"),
                      std::string::npos);
        }
        // The study lock is released even though the run ends in an exception.
        EXPECT_FALSE(StudyFileExists(s.dir.path(), kStudyLockFileName));
    }
}

// While another run holds the study, a run waits briefly, then says so and
// writes nothing; once the other has finished it runs.
TEST(CalculateWeights, ASecondRunOnTheStudyIsRefused) {
    Study s;
    {
        // A zero wait takes the lock at once or not at all; the lock is held until the end of this
        // block.
        const std::optional<StudyLock> other =
            StudyLock::Acquire(s.dir.path(), std::chrono::milliseconds(0));
        ASSERT_TRUE(other.has_value());
        const CalculationOutcome out = s.Calculate();
        EXPECT_TRUE(out.StudyInUse);
        EXPECT_FALSE(out.EngineRun);
        // The outcome holds the same text that was shown in the box.
        EXPECT_EQ(out.Shown, std::vector<std::string>{StudyInUseMessage(s.dir.path())});
        ASSERT_EQ(s.box.shown.size(), 1u);
        EXPECT_EQ(s.box.shown[0].caption, "Application Error");
        // rfind with position 0 checks that the text starts with this prefix.
        EXPECT_EQ(s.box.shown[0].text.rfind(
                      "Another weights computation is running in " + s.dir.path().string(), 0),
                  0u);
        EXPECT_EQ(s.box.shown[0].symbol, Symbol::StopHand);
        EXPECT_FALSE(StudyFileExists(s.dir.path(), "ClimOtlk.$$$"));
        EXPECT_FALSE(StudyFileExists(s.dir.path(), "VEZOZUVA.$$$"));
    }
    // The other lock has been released at the end of the block, so this run goes ahead.
    s.box.shown.clear();
    const CalculationOutcome out = s.Calculate();
    EXPECT_TRUE(out.EngineRun);
    EXPECT_FALSE(out.StudyInUse);
    EXPECT_EQ(out.Result.code, WeightsRunCode::Computed);
}

TEST(CalculateWeights, LinearProgrammingNeedsOneDesignatedEvent) {
    Study s;
    // Method 3 needs exactly one designated event, and none is designated here. The run is refused
    // before the priority dialog opens.
    SetMethod(s.settings, 3);
    const CalculationOutcome out = s.Calculate();
    EXPECT_FALSE(out.EngineRun);
    EXPECT_EQ(out.Result.code, WeightsRunCode::InvalidObjectiveEvents); // as the engine says
    ASSERT_EQ(s.box.shown.size(), 1u);
    EXPECT_EQ(s.box.shown[0].caption, "Linear Programming Error");
    EXPECT_EQ(s.box.shown[0].text,
              "Objective function is undefined!\r\rWeights computation aborted!");
    EXPECT_TRUE(s.order.failedSeen.empty());
    EXPECT_FALSE(StudyFileExists(s.dir.path(), "ClimOtlk.$$$"));
}

TEST(CalculateWeights, UsedAreaWithoutClimateFile) {
    Study s;
    std::filesystem::remove(s.dir / "CLIMATE.ABC");
    // Loading the study still succeeds without the climate file; only the run itself needs the
    // file.
    EXPECT_TRUE(LoadWeightsStudy(s.dir.path(), s.study, s.box));
    try {
        CalculateWeights(s.dir.path(), s.study, s.settings, s.order, s.box);
        FAIL() << "no exception";
    } catch (const EInternalError& e) {
        EXPECT_STREQ(e.what(), "Internal Error: Missing CLIMATE.ABC file!");
    }
    EXPECT_FALSE(StudyFileExists(s.dir.path(), "ClimOtlk.$$$"));
}

TEST(CalculateWeights, NothingSelectedShowsTheDimensionWarning) {
    Study s;
    ASSERT_TRUE(LoadWeightsStudy(s.dir.path(), s.study, s.box));
    // Deselecting every constraint in area 1 leaves no equations to set up.
    for (AreaConstraint& c : s.study.Table.Area(1).List) {
        c.Selected = false;
    }
    const CalculationOutcome out =
        CalculateWeights(s.dir.path(), s.study, s.settings, s.order, s.box);
    EXPECT_FALSE(out.EngineRun);
    EXPECT_EQ(out.Result.code, WeightsRunCode::EquationsNotSetUp);
    ASSERT_EQ(s.box.shown.size(), 1u);
    EXPECT_EQ(s.box.shown[0].caption, "Dimension Warning");
    // The shown text is the message without its first character, the kind letter.
    EXPECT_EQ(s.box.shown[0].text, std::string(kNoConstraintsMessage).substr(1));
}

// A group that cannot be fitted: the distribution message, then the priority
// dialog again with the failed members.
TEST(CalculateWeights, FailedFitReopensThePriorityDialog) {
    // Three statements with method 5. The two whose distribution flags are set below form a group,
    // and the third stays ungrouped.
    Study s({JanMar(13, 0, 500, 400), JanMar(13, 500, 1000, 600), JanMar(4, 667, 1000, 300)});
    SetMethod(s.settings, 5);
    ASSERT_TRUE(LoadWeightsStudy(s.dir.path(), s.study, s.box));
    s.study.Table.Area(1).Distributions[1] = 1;
    s.study.Table.Area(1).Distributions[2] = 1;
    const CalculationOutcome out =
        CalculateWeights(s.dir.path(), s.study, s.settings, s.order, s.box);
    ASSERT_TRUE(out.EngineRun);
    EXPECT_EQ(CodeNumber(out.Result.code), 8);
    EXPECT_EQ(out.Result.definedCount, 2); // the ungrouped statement is not used
    // Both grouped constraints are reported as failed, by rank.
    EXPECT_EQ(out.FailedRanks, (std::vector<int>{1, 2}));
    ASSERT_EQ(s.box.shown.size(), 1u);
    EXPECT_EQ(s.box.shown[0].caption, "Application Error");
    // The second opening of the priority dialog receives the failed ranks.
    ASSERT_EQ(s.order.failedSeen.size(), 2u);
    EXPECT_EQ(s.order.failedSeen[1], (std::vector<int>{1, 2}));
}

TEST(CalculateWeights, ConstraintReportTexts) {
    // Two removals give "2 times", one removal gives "single", none gives "No constraints were
    // removed", and a count of 1 takes the singular "constraint was".
    EXPECT_EQ(ConstraintReport(10, 12),
              "n10 constraints were actually used out of the 12 defined.  The lowest-priority "
              "constraint was removed and the problem re-solved, 2 times, until a feasible "
              "solution was obtained.");
    EXPECT_EQ(ConstraintReport(11, 12),
              "n11 constraints were actually used out of the 12 defined.  The single "
              "lowest-priority constraint was removed and the problem re-solved to yield a "
              "feasible solution.");
    EXPECT_EQ(ConstraintReport(12, 12),
              "n12 constraints were actually used out of the 12 defined.  No constraints were "
              "removed.");
    EXPECT_EQ(ConstraintReport(1, 1),
              "n1 constraint was actually used out of the 1 defined.  No constraints were "
              "removed.");
}

TEST(CalculateWeights, ResultMessagesByKind) {
    CalculationSettings settings;
    ComputeResult r;
    // The averaging message includes both counts, 3 and 40.
    r.code = WeightsRunCode::OptimaAveraged;
    r.optimaAveraged = 3;
    r.solutionsSearched = 40;
    EXPECT_EQ(ResultMessage(r, settings),
              "nWeights were averaged from 3 optima of 40 solutions searched after the "
              "optimization (code limits are 1000 && 10000, respectively).\r\rPrefer unique "
              "weights possible by redefining the objective and/or reprioritizing the climatic "
              "outlooks.");
    const struct {
        int code;
        char kind;
        const char* caption;
        int buttons;
    } cases[] = {
        {1, 'w', "Internal Error", Buttons::YesNo},    {2, 'y', "Internal Error", Buttons::OK},
        {3, 'x', "Application Error", Buttons::YesNo}, {4, 'z', "Application Error", Buttons::OK},
        {5, 'z', "Application Error", Buttons::OK},    {6, 'z', "Application Error", Buttons::OK},
        {8, 'z', "Application Error", Buttons::OK}};
    for (const auto& c : cases) {
        r.code = static_cast<WeightsRunCode>(c.code);
        const std::string message = ResultMessage(r, settings);
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message[0], c.kind) << c.code;
        ScriptedMessageBox box;
        // A Yes answer makes each Yes/No message follow up with the climate file layout.
        box.answers = {Result::Yes};
        ShowKindMessage(box, message);
        ASSERT_GE(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].caption, c.caption) << c.code;
        EXPECT_EQ(box.shown[0].buttons, c.buttons) << c.code;
        // Yes to "Do you want file format information?" shows the climate file layout.
        EXPECT_EQ(box.shown.size(), c.buttons == Buttons::YesNo ? 2u : 1u) << c.code;
        if (box.shown.size() == 2) {
            EXPECT_EQ(box.shown[1].caption, "CLIMATE.??? File Format");
        }
    }
    r.code = WeightsRunCode::Computed;
    // A computed result shows no message.
    EXPECT_EQ(ResultMessage(r, settings), "");
}

TEST(CalculateWeights, LoadingTheSavedStudy) {
    {
        testing::TempDir dir;
        ScriptedMessageBox box;
        WeightsStudy study;
        std::string message;
        // An empty directory has no valid settings. The optional out-parameter receives the
        // refusal text, and the box shows it.
        EXPECT_FALSE(LoadWeightsStudy(dir.path(), study, box, &message));
        EXPECT_EQ(message, kNoValidSimulateMessage);
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].caption, "Application Error");
        // Callers decide by the code, never by the message's text.
        EXPECT_EQ(LoadWeightsStudy(dir.path(), study, box).Refusal,
                  WeightsStudyRefusal::NoValidSettings);
        // With settings but no area information, the refusal reason changes.
        testing::WriteSmallSettings(dir, {"ABC"});
        EXPECT_EQ(LoadWeightsStudy(dir.path(), study, box, &message).Refusal,
                  WeightsStudyRefusal::NoAreaInfo);
        EXPECT_EQ(message, kNoAreaInfoMessage);
    }
    {
        Study s; // settings name a second area without area information
        // The settings name DEF, which has no area information. The load still succeeds but warns
        // that the study is incomplete.
        testing::WriteSmallSettings(s.dir, {"ABC", "DEF"});
        WriteMixedAreas(s.dir.path(), {"ABC", "DEF"});
        ASSERT_TRUE(LoadWeightsStudy(s.dir.path(), s.study, s.box));
        ASSERT_EQ(s.box.shown.size(), 1u);
        EXPECT_EQ(s.box.shown[0].caption, "Incomplete Agreement");
        // A saved pick that is not available: every area picked, no column yet.
        EXPECT_FALSE(s.study.ColumnsBuilt);
        EXPECT_EQ(s.study.Picked, (std::vector<std::uint8_t>{1}));
        // Default columns are built only for ABC, the area with information, using its two
        // statements.
        BuildDefaultColumns(s.dir.path(), s.study);
        ASSERT_EQ(s.study.Table.AreaCount(), 1);
        EXPECT_EQ(s.study.Table.Area(1).List.size(), 2u);
    }
    {
        Study s;
        ASSERT_TRUE(LoadWeightsStudy(s.dir.path(), s.study, s.box));
        // A complete study loads with its columns built and shows no message.
        EXPECT_TRUE(s.study.ColumnsBuilt);
        EXPECT_TRUE(s.box.shown.empty());
        EXPECT_EQ(s.study.AvailableAreas, (std::vector<std::string>{"ABC"}));
        EXPECT_EQ(s.study.ClimateAreas, (std::vector<std::string>{"ABC"}));
    }
}

} // namespace
} // namespace tessaret
