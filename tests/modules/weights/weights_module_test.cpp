// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/simulate_file.h"
#include "constraints/area_info_file.h"
#include "constraints/mixed_areas_file.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/profile.h"
#include "modules/weights/weights_module.h"
#include "outlooks/agency_files.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_ui.h"
#include "support/small_study.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::ScriptedMessageBox;
using testing::TempDir;

using testing::JanMar;

// Choices extends the scripted dialogs so a test can decide how a 32-bit integer prompt answers.
// It records the call through the base class first and then adds the large step to that record,
// which the MaxOptima check reads back as 50.
class Choices : public testing::ScriptedDialogs {
public:
    // When this is empty, SelectInteger32 returns false and the module treats the prompt as
    // cancelled. When it is set, it may change the value, and its return value becomes the
    // dialog's result.
    std::function<bool(std::int32_t&)> integer32;
    bool SelectInteger32(const std::string& key, const std::string& caption,
                         const std::string& prompt, int largeStep, std::int32_t maximum,
                         std::int32_t minimum, std::int32_t& value,
                         const std::string& unit) override {
        // The base call appends the record to calls, so it must run before calls.back() is written
        // below.
        testing::ScriptedDialogs::SelectInteger32(key, caption, prompt, largeStep, maximum, minimum,
                                                  value, unit);
        calls.back().largeStep = largeStep;
        return integer32 && integer32(value);
    }
};

// Dialogs plays both the module's dialog interface and its computing display, so the fixture
// passes one object for both. It counts priority dialogs and keeps the failed rows and agency
// choice each one received. It also logs into seen, in order, each window shrink and restore, each
// priority dialog and each message box shown so far.
class Dialogs : public IWeightsModuleDialogs, public IComputingDisplay {
public:
    // Counts calls to OrderConstraints. Tests use it to prove a dialog did or did not open.
    int orderings = 0;
    std::vector<int> lastFailed;
    // An optional script that may reorder the ranked rows and change the dialog frame before the
    // saved priority order is applied.
    std::function<void(std::vector<RankedConstraint>&, PriorityDialogFrame&)> order;
    std::function<bool(EventTable&)> events;
    // Holds one entry per ShowComputing call, so a run that shrinks and then restores the window
    // leaves {true, false}.
    std::vector<bool> computing;
    // What the user saw, in order: the window shrinking and coming back, each
    // priority dialog (with its red rows) and each message.
    const ScriptedMessageBox* box = nullptr;
    std::vector<std::string> seen;
    // Counts how many of box->shown are already copied into seen. LogMessages catches up before
    // each new entry, so messages land between the window and dialog events in the order they
    // appeared.
    std::size_t messagesLogged = 0;
    void LogMessages() {
        // Does nothing while box is null. Module::Renew sets box before it builds the module.
        for (; box != nullptr && messagesLogged < box->shown.size(); ++messagesLogged) {
            seen.push_back("message " + box->shown[messagesLogged].caption);
        }
    }

    AgencyChoice lastChoice;
    // Logs the dialog as "priorities" followed by the failed row numbers; for example, failed {1,
    // 2} gives "priorities 1 2" and no failures give "priorities". It then runs the script and
    // finally hands the possibly reordered rows to SavedPriorityOrder.
    void OrderConstraints(std::vector<RankedConstraint>& ranked, const std::vector<int>& failed,
                          bool parametric, const AgencyChoice& choice, ConstraintGroups& groups,
                          PriorityDialogFrame& frame) override {
        ++orderings;
        lastFailed = failed;
        LogMessages();
        std::string red;
        for (int k : failed) {
            red += " " + std::to_string(k);
        }
        seen.push_back("priorities" + red);
        lastChoice = choice;
        if (order) {
            order(ranked, frame);
        }
        SavedPriorityOrder().Order(ranked, failed, parametric, groups);
    }
    bool EditObjectiveEvents(EventTable& table, const std::vector<std::string>&,
                             const StatementLimits&, int& width, int&) override {
        width = 500;
        return events && events(table);
    }
    // Logs pending messages before the shrink or restore entry, so a message shown while computing
    // comes first.
    void ShowComputing(bool on) override {
        computing.push_back(on);
        LogMessages();
        seen.push_back(on ? "shrunk" : "restored");
    }
};

// Builds a TDate from day, month and year through SetDate.
TDate Day(int d, int m, int y) {
    TDate t;
    t.SetDate(d, m, y);
    return t;
}

// The fixture owns temporary program and study directories, a scripted message box, the scripted
// dialogs and the module under test. It is declared last, so it is destroyed before the
// directories and dialogs it refers to.
struct Module {
    TempDir program;
    TempDir study;
    ScriptedMessageBox box;
    Choices choices;
    Dialogs dialogs;
    std::unique_ptr<TMixedOutlooksModule> m;

    // One area "ABC" with a temperature and a precipitation statement.
    explicit Module(bool withStudy = true) {
        // Without a study, the study directory stays empty, which the start-failure test relies
        // on.
        if (withStudy) {
            testing::WriteSmallClimate(study, "ABC");
            testing::WriteSmallSettings(study, {"ABC"});
            testing::WriteSmallAreaInfo(study, "ABC",
                                        {JanMar(3, 0, 333, 250), JanMar(13, 667, 1000, 400)});
            // Lists "ABC" as the only picked area.
            WriteMixedAreas(study.path(), {"ABC"});
        }
        Renew();
    }
    // Rebuilds the module over the same directories and scripts, so a test can check what a later
    // start reads back from files. The current day passed in is fixed, so LatestUserEventDate
    // moves by whole years with the minimum period: 3 and 5 years give end years two apart.
    void Renew() {
        dialogs.box = &box;
        m = std::make_unique<TMixedOutlooksModule>(program.path(), study.path(), Day(16, 12, 2026),
                                                   box, choices, dialogs, dialogs);
    }
    std::string Ini(const std::string& section, const std::string& key) {
        TProfile p;
        p.FileName = (program / "MXDOTLKS.INI").string();
        p.Section = section;
        p.Entry = key;
        p.DefaultText = "<none>";
        return p.Text();
    }
    bool Checked(WeightsCommand c) const { return m->Item(c).checked; }
    bool Enabled(WeightsCommand c) const { return m->Item(c).enabled; }
};

// Open reads the study files. Without any study files, or with settings but no area info, it fails
// and leaves the module not running.
TEST(WeightsModule, StartFailsWithoutSettingsOrAreaFiles) {
    Module none(false);
    EXPECT_FALSE(none.m->Open());
    ASSERT_EQ(none.box.shown.size(), 1u);
    EXPECT_EQ(none.box.shown[0].caption, "Application Error");
    EXPECT_EQ(none.m->Message()[0], 'z');
    EXPECT_FALSE(none.m->Running());

    // This module is built before the settings are written, yet Open sees them, because the files
    // are read in Open.
    Module noInfo(false);
    testing::WriteSmallSettings(noInfo.study, {"ABC"});
    EXPECT_FALSE(noInfo.m->Open());
    EXPECT_NE(noInfo.m->Message().find("No CLIMOTLK files present"), std::string::npos);
}

// INI values written before Open show in the menu captions: ParameterNo1 gives Max Solutions 500
// and MinPerAllowForUserEvent gives the 3-year period. Max Optima, with no stored key, shows 1000.
TEST(WeightsModule, StartReadsSettingsAndDrawsMenus) {
    Module t;
    {
        TProfile p;
        p.FileName = (t.program / "MXDOTLKS.INI").string();
        p.Section = "main";
        p.Entry = "ParameterNo1";
        p.SetText("500");
        p.Entry = "MinPerAllowForUserEvent";
        p.SetText("3");
    }
    ASSERT_TRUE(t.m->Open());
    EXPECT_TRUE(t.box.shown.empty());
    EXPECT_EQ(t.m->Message(), TMixedOutlooksModule::kStartMessage);
    // The caption holds the lower-cased study path with a trailing slash.
    EXPECT_EQ(
        t.m->Caption(), "Mix Outlooks & Compute Weights Module - [" + [&] {
            std::string s = t.study.path().string();
            for (char& c : s) {
                c = static_cast<char>(std::tolower(c));
            }
            return s;
        }() + "/]");
    EXPECT_EQ(t.m->Item(WeightsCommand::MaxSolutions).caption, "Set &Max Solutions\t(500)");
    EXPECT_EQ(t.m->Item(WeightsCommand::MaxOptima).caption, "Set Max &Optima\t(1000)");
    EXPECT_EQ(t.m->Item(WeightsCommand::MinimumPeriod).caption,
              "User Event &Minimum Period...\t(3 yrs)");
    EXPECT_EQ(t.m->LatestUserEventDate().DayNumber, Day(31, 12, 2029).DayNumber);
    EXPECT_TRUE(t.m->CalculateEnabled());
    EXPECT_FALSE(t.m->QuitFlag());
    EXPECT_EQ(t.m->MethodLabel(), "Use all input time series");
    EXPECT_TRUE(t.Checked(WeightsCommand::UseAllInputTimeSeries));
    EXPECT_FALSE(t.Checked(WeightsCommand::MaximizeOutlooksUsed));
    EXPECT_FALSE(t.Enabled(WeightsCommand::SetLPObjective));
    EXPECT_TRUE(t.Checked(WeightsCommand::Parametric));
    EXPECT_TRUE(t.Enabled(WeightsCommand::PrioritizeGrouped));
    EXPECT_FALSE(t.Enabled(WeightsCommand::PrioritizeIndividual));
    EXPECT_EQ(t.m->Item(WeightsCommand::Quit).shortcut, "Alt+X");
    EXPECT_EQ(t.m->StoredWindowPlace().w, 461);
    EXPECT_EQ(t.m->StoredWindowPlace().x, TMixedOutlooksModule::kNoPlace);

    // There is one column per picked area. ABC's two statements give two 10-character entries,
    // both selected at start.
    const std::vector<AreaColumnView> columns = t.m->Columns();
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].Title, "ABC");
    ASSERT_EQ(columns[0].Entries.size(), 2u);
    EXPECT_EQ(columns[0].Entries[0].size(), 10u);
    EXPECT_EQ(columns[0].Selected, (std::vector<bool>{true, true}));
}

// ListEntryText is static and needs no module. Only the part after the first four characters of
// the agency entry is checked.
TEST(WeightsModule, ListEntryOfUserStatementAndAgencyOutlook) {
    const AgencyChoice choice = AgencyChoice::FactoryDefaults();
    // Position 94 holds user statement 3 in the factory choice.
    EXPECT_EQ(TMixedOutlooksModule::ListEntryText(choice, 94, JanMar(13, 667, 1000, 400)),
              "U-03PJan05");
    const std::string agency =
        TMixedOutlooksModule::ListEntryText(choice, 1, JanMar(3, 0, 333, 250));
    EXPECT_EQ(agency.substr(4), "TJan05");
}

// Only the click at (3, 0) cycles the method line: all input time series, then linear programming,
// then most climatic outlooks, then back. Each step stores the flags and sets the quit flag.
TEST(WeightsModule, MethodLineCyclesAndStoresFlags) {
    Module t;
    ASSERT_TRUE(t.m->Open());
    t.m->ClickWindowPane(20, 0); // below the method line
    t.m->ClickWindowPane(10, 10);
    EXPECT_EQ(t.m->MethodLabel(), "Use all input time series");
    EXPECT_FALSE(t.m->QuitFlag());

    const char* expected[] = {"Use linear programming solution", "Use most climatic outlooks",
                              "Use all input time series"};
    for (const char* label : expected) {
        t.m->ClickWindowPane(3, 0);
        EXPECT_EQ(t.m->MethodLabel(), label);
    }
    EXPECT_EQ(t.Ini("main", "DateDefault7"), "True");
    EXPECT_EQ(t.Ini("main", "DateDefault8"), "False");
    EXPECT_EQ(t.Ini("main", "DateDefaultf"), "False");
    EXPECT_TRUE(t.m->QuitFlag());
    EXPECT_EQ(t.m->Message(), TMixedOutlooksModule::kCanComputeMessage);

    // Choosing linear programming ticks it, enables SetLPObjective, and unticks and disables the
    // all-series item.
    t.m->Execute(WeightsCommand::UseLinearProgramming);
    EXPECT_TRUE(t.Checked(WeightsCommand::UseLinearProgramming));
    EXPECT_TRUE(t.Enabled(WeightsCommand::SetLPObjective));
    EXPECT_FALSE(t.Enabled(WeightsCommand::UseAllInputTimeSeries));
    EXPECT_FALSE(t.Checked(WeightsCommand::UseAllInputTimeSeries));
    t.m->Execute(WeightsCommand::UseLinearProgramming);
    t.m->Execute(WeightsCommand::MaximizeOutlooksUsed);
    EXPECT_TRUE(t.Checked(WeightsCommand::MaximizeOutlooksUsed));
    EXPECT_FALSE(t.Checked(WeightsCommand::UseAllInputTimeSeries));
    t.m->Execute(WeightsCommand::MaximizeOutlooksUsed); // acts only while all years is ticked
    EXPECT_TRUE(t.Checked(WeightsCommand::MaximizeOutlooksUsed));
    // NonParametric is stored at once and swaps which of the two prioritize items is enabled.
    t.m->Execute(WeightsCommand::NonParametric);
    EXPECT_EQ(t.Ini("main", "ParametricAnalysis"), "False");
    EXPECT_TRUE(t.Enabled(WeightsCommand::PrioritizeIndividual));
    EXPECT_FALSE(t.Enabled(WeightsCommand::PrioritizeGrouped));

    // A later start reads the stored method back.
    t.m->Close();
    t.Renew();
    ASSERT_TRUE(t.m->Open());
    EXPECT_EQ(t.m->MethodLabel(), "Use most climatic outlooks");
    EXPECT_FALSE(t.m->Settings().Parametric);
}

// With no areas picked, the methods and calculate commands are disabled and the method line
// ignores clicks. Closing removes the area list and the priority and distribution scratch files.
TEST(WeightsModule, NothingPickedDisablesMethodsAndClosingDeletesFiles) {
    Module t;
    WriteMixedAreas(t.study.path(), {});
    ASSERT_TRUE(t.m->Open());
    EXPECT_FALSE(t.m->CalculateEnabled());
    EXPECT_EQ(t.m->MethodLabel(), "");
    for (WeightsCommand c : {WeightsCommand::CalculateWeights, WeightsCommand::UseLinearProgramming,
                             WeightsCommand::UseAllInputTimeSeries, WeightsCommand::Parametric,
                             WeightsCommand::PrioritizeGrouped}) {
        EXPECT_FALSE(t.Enabled(c));
        EXPECT_FALSE(t.Checked(c));
    }
    EXPECT_TRUE(t.Enabled(WeightsCommand::PickOutlooks));
    t.m->ClickWindowPane(3, 0);
    EXPECT_EQ(t.m->MethodLabel(), "");
    // These dummy files exist only so the test can show that Close removes them.
    t.study.Write("PRIORITY.$$$", "x");
    t.study.Write("DSTRBTNS.$$$", "x");
    EXPECT_TRUE(t.m->CanClose());
    t.m->Close();
    for (const char* f : {"MXDAREAS.$$$", "PRIORITY.$$$", "DSTRBTNS.$$$"}) {
        EXPECT_FALSE(StudyFileExists(t.study.path(), f)) << f;
    }
}

// The listed area XYZ has no area-info file. Open therefore builds no columns and disables
// calculation, yet the pick list still holds one entry.
TEST(WeightsModule, PickingAreas) {
    Module t;
    WriteMixedAreas(t.study.path(), {"XYZ"}); // no area file any more
    ASSERT_TRUE(t.m->Open());
    EXPECT_TRUE(t.m->Columns().empty());
    EXPECT_FALSE(t.m->CalculateEnabled());
    EXPECT_EQ(t.m->Study().Picked, (std::vector<std::uint8_t>{1}));

    // The first pick builds the columns even with the same picks.
    t.choices.names = [](const std::vector<std::string>&, std::vector<std::uint8_t>&) {
        return true;
    };
    t.m->Execute(WeightsCommand::PickOutlooks);
    ASSERT_EQ(t.m->Columns().size(), 1u);
    EXPECT_TRUE(t.m->CalculateEnabled());
    EXPECT_TRUE(t.m->QuitFlag());
    EXPECT_EQ(t.choices.calls.back().key, "PickAppDlgLoc");

    // Picking the same areas again keeps the selection.
    t.m->SetListSelection(1, 2, false);
    t.m->Execute(WeightsCommand::PickOutlooks);
    EXPECT_EQ(t.m->Columns()[0].Selected, (std::vector<bool>{true, false}));

    // Closing while the quit flag is set asks first.
    t.box.answers = {Result::No};
    EXPECT_FALSE(t.m->CanClose());
    EXPECT_EQ(t.box.shown.back().caption, "Quit Without Weights?");
    EXPECT_EQ(t.box.shown.back().text,
              "Do you want to quit without computing the outlook weights?");
    EXPECT_EQ(t.box.shown.back().buttons, Buttons::YesNo);
    t.box.answers = {Result::Yes};
    EXPECT_TRUE(t.m->CanClose());
    t.m->Close();
    // Unlike the empty pick above, closing with a pick keeps the area list, rewritten to ABC, and
    // the priority file.
    EXPECT_EQ(ReadMixedAreas(t.study.path()), (std::vector<std::string>{"ABC"}));
    EXPECT_TRUE(StudyFileExists(t.study.path(), "PRIORITY.$$$"));
}

// The minimum period prompt allows up to 99 years. Answering 5 is stored and moves the latest user
// event date two years past the 3-year default.
TEST(WeightsModule, ReferenceSettingsAreStored) {
    Module t;
    ASSERT_TRUE(t.m->Open());
    t.choices.integer16 = [](std::int16_t& v) {
        v = 5;
        return true;
    };
    t.m->Execute(WeightsCommand::MinimumPeriod);
    EXPECT_EQ(t.choices.calls.back().prompt, "Minimum Period for User-Defined Event?");
    EXPECT_EQ(t.choices.calls.back().unit, "Years");
    EXPECT_EQ(t.choices.calls.back().maximum, 99);
    EXPECT_EQ(t.m->Item(WeightsCommand::MinimumPeriod).caption,
              "User Event &Minimum Period...\t(5 yrs)");
    EXPECT_EQ(t.m->LatestUserEventDate().DayNumber, Day(31, 12, 2031).DayNumber);
    EXPECT_EQ(t.Ini("main", "MinPerAllowForUserEvent"), "5");

    t.choices.integer32 = [](std::int32_t& v) {
        v = 77;
        return true;
    };
    t.m->Execute(WeightsCommand::MaxOptima);
    EXPECT_EQ(t.choices.calls.back().maximum, 100000);
    EXPECT_EQ(t.choices.calls.back().largeStep, 50);
    EXPECT_EQ(t.Ini("main", "ParameterNo2"), "77");
    EXPECT_EQ(t.m->Item(WeightsCommand::MaxOptima).caption, "Set Max &Optima\t(77)");
    // With no script the prompt counts as cancelled, so ParameterNo1 stays unwritten.
    t.choices.integer32 = nullptr; // cancelled
    t.m->Execute(WeightsCommand::MaxSolutions);
    EXPECT_EQ(t.Ini("main", "ParameterNo1"), "<none>");

    t.m->Execute(WeightsCommand::OutputIntermediateData);
    EXPECT_TRUE(t.Checked(WeightsCommand::OutputIntermediateData));
    EXPECT_EQ(t.Ini("main", "OutputIntermediateDataSamples"), "True");
    // Only the position's x and height keys are stored in this case; the width key stays absent.
    t.m->WindowResized({10, 20, 461, 300});
    EXPECT_EQ(t.Ini("locations", "MainWindowLocX"), "10");
    EXPECT_EQ(t.Ini("locations", "MainWindowLocH"), "300");
    EXPECT_EQ(t.Ini("locations", "MainWindowLocW"), "<none>");
}

// The Instructions box shows the start message without its first character. The About text begins
// with two carriage returns before the module title.
TEST(WeightsModule, InstructionsShowTheMessageByKind) {
    Module t;
    ASSERT_TRUE(t.m->Open());
    t.m->Execute(WeightsCommand::Instructions);
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_EQ(t.box.shown[0].caption, "Instructions");
    EXPECT_EQ(t.box.shown[0].text, std::string(TMixedOutlooksModule::kStartMessage).substr(1));
    t.m->Execute(WeightsCommand::About);
    EXPECT_EQ(t.box.shown.back().caption, "About Tessaret");
    EXPECT_EQ(t.box.shown.back().text.rfind("\r\rMIX OUTLOOKS and COMPUTE WEIGHTS MODULE", 0), 0u);
}

// The written agency choice, with two position slots swapped, must reach the priority dialog. The
// script's reversed row order and its frame changes are stored, but the frame width is not.
TEST(WeightsModule, PrioritisingStoresTheDialogFrame) {
    Module t;
    // The study's own agency choice, not the factory one, describes the rows.
    AgencyChoice study = AgencyChoice::FactoryDefaults();
    std::swap(study.PositionSlot[1], study.PositionSlot[2]);
    WriteAgencyChoice(t.study.path(), study);
    ASSERT_TRUE(t.m->Open());
    t.dialogs.order = [](std::vector<RankedConstraint>& ranked, PriorityDialogFrame& frame) {
        ASSERT_EQ(ranked.size(), 2u);
        std::swap(ranked[0], ranked[1]);
        frame.Height = 480;
        frame.EquationDisplay = true;
    };
    t.m->Execute(WeightsCommand::PrioritizeGrouped);
    EXPECT_EQ(t.dialogs.orderings, 1);
    EXPECT_EQ(t.dialogs.lastChoice, study);
    EXPECT_EQ(t.Ini("locations", "PriorityPickBoxDlgLocH"), "480");
    EXPECT_EQ(t.Ini("locations", "PriorityPickBoxDlgLocW"), "<none>");
    EXPECT_EQ(t.Ini("main", "PriorityBoxEqnDsply"), "True");
    // The new order: position 2 first.
    EXPECT_LT(std::abs(t.m->Study().Table.P(1, 2)), std::abs(t.m->Study().Table.P(1, 1)));

    // Nothing selected: the dimension warning, no dialog.
    t.m->SetListSelection(1, 1, false);
    t.m->SetListSelection(1, 2, false);
    t.m->Execute(WeightsCommand::PrioritizeGrouped);
    EXPECT_EQ(t.dialogs.orderings, 1);
    EXPECT_EQ(t.box.shown.back().caption, "Dimension Warning");
    EXPECT_EQ(t.m->Message(), kNoConstraintsMessage);
}

// The script puts an objective temperature event for ABC in row 1. When the dialog is declined,
// neither the file nor the study's events change, though the dialog width is still stored.
TEST(WeightsModule, ObjectiveEventsAreSavedOnlyWhenAcceptedAndChanged) {
    Module t;
    ASSERT_TRUE(t.m->Open());
    t.m->Execute(WeightsCommand::UseLinearProgramming);
    t.dialogs.events = [](EventTable& table) {
        table[1].Record = JanMar(kEventTemperature + kObjectiveMark, 0, 333, 0);
        table[1].Area = "ABC";
        return false;
    };
    t.m->Execute(WeightsCommand::SetLPObjective);
    EXPECT_FALSE(StudyFileExists(t.study.path(), "LINPUSER.$$$"));
    EXPECT_EQ(t.m->Study().Events[1].Record.Code, 0);
    EXPECT_EQ(t.Ini("locations", "ObjtvFuncPickBxDlgLocW"), "500");

    t.dialogs.events = [&](EventTable& table) {
        table[1].Record = JanMar(kEventTemperature + kObjectiveMark, 0, 333, 0);
        table[1].Area = "ABC";
        return true;
    };
    t.m->Execute(WeightsCommand::SetLPObjective);
    EXPECT_TRUE(StudyFileExists(t.study.path(), "LINPUSER.$$$"));
    EXPECT_EQ(ReadObjectiveEvents(t.study.path())[1].Area, "ABC");
}

// Linear programming with no objective events shows an error box and writes no weights. The window
// is still shrunk and restored, and the quit flag stays set.
TEST(WeightsModule, LinearProgrammingWithoutObjectiveRestoresTheWindow) {
    Module t;
    ASSERT_TRUE(t.m->Open());
    t.m->Execute(WeightsCommand::UseLinearProgramming);
    t.m->Execute(WeightsCommand::CalculateWeights);
    EXPECT_EQ(t.box.shown.back().caption, "Linear Programming Error");
    EXPECT_EQ(t.dialogs.orderings, 0);
    EXPECT_EQ(t.dialogs.computing, (std::vector<bool>{true, false}));
    EXPECT_FALSE(t.m->Computing());
    EXPECT_FALSE(StudyFileExists(t.study.path(), "VEZOZUVA.$$$"));
    EXPECT_TRUE(t.m->QuitFlag()); // no computation took place
    EXPECT_EQ(t.m->Message(), TMixedOutlooksModule::kCanComputeMessage);
}

// A nonparametric run opens the priority dialog once and writes VEZOZUVA.$$$. It leaves neither
// climate scratch file behind, reports a count out of the 2 statements, and clears the quit flag,
// so CanClose no longer asks.
TEST(WeightsModule, CalculationReportsAndClearsTheQuitFlag) {
    Module t;
    ASSERT_TRUE(t.m->Open());
    t.m->Execute(WeightsCommand::NonParametric);
    EXPECT_TRUE(t.m->QuitFlag());
    EXPECT_FALSE(t.m->ResultsAvailable());
    t.m->Execute(WeightsCommand::CalculateWeights);
    EXPECT_TRUE(t.m->ResultsAvailable());
    EXPECT_EQ(t.dialogs.orderings, 1);
    EXPECT_TRUE(StudyFileExists(t.study.path(), "VEZOZUVA.$$$"));
    EXPECT_FALSE(StudyFileExists(t.study.path(), "ClimOtlk.$$$"));
    EXPECT_FALSE(StudyFileExists(t.study.path(), "Cli$Otl$.$$$"));
    ASSERT_FALSE(t.box.shown.empty());
    EXPECT_EQ(t.box.shown.back().caption, "Notice");
    EXPECT_NE(t.box.shown.back().text.find("out of the 2 defined."), std::string::npos);
    EXPECT_EQ(t.dialogs.computing, (std::vector<bool>{true, false}));
    EXPECT_FALSE(t.m->QuitFlag());
    EXPECT_EQ(t.m->Message(), TMixedOutlooksModule::kCanComputeMessage);
    EXPECT_TRUE(t.m->CanClose());
    // The results view opens once after a run that wrote weights, unless
    // turned off (stored at once, as the other settings).
    EXPECT_TRUE(t.Checked(WeightsCommand::ShowResultsAfterRun));
    EXPECT_TRUE(t.m->TakeResultsRequest());
    EXPECT_FALSE(t.m->TakeResultsRequest());
    t.m->Execute(WeightsCommand::ShowResultsAfterRun);
    EXPECT_EQ(t.Ini("main", "ShowResultsAfterRun"), "False");
    t.m->Execute(WeightsCommand::CalculateWeights);
    EXPECT_FALSE(t.m->TakeResultsRequest());
}

// DEF has settings and area info but no climate file, so the calculation throws out of Execute.
// The window is restored and the menus stay usable anyway.
TEST(WeightsModule, MissingClimateFileRestoresTheWindowAndPassesTheError) {
    Module t;
    testing::WriteSmallSettings(t.study, {"ABC", "DEF"});
    testing::WriteSmallAreaInfo(t.study, "DEF", {JanMar(3, 0, 333, 300)});
    WriteMixedAreas(t.study.path(), {"DEF"});
    ASSERT_TRUE(t.m->Open());
    EXPECT_THROW(t.m->Execute(WeightsCommand::CalculateWeights), EInternalError);
    EXPECT_EQ(t.dialogs.computing, (std::vector<bool>{true, false}));
    EXPECT_FALSE(t.m->Computing());
    EXPECT_FALSE(t.m->Menus().empty());
    EXPECT_TRUE(t.m->Item(WeightsCommand::CalculateWeights).enabled);
}

// The window comes back as soon as the engine has finished: the result
// messages and the report show over the whole window, and a failed fit opens
// the priority dialog last, with the failed rows in red.
TEST(WeightsModule, WindowIsRestoredBeforeTheResultsAndTheReopenedPriorityDialog) {
    Module fitted;
    ASSERT_TRUE(fitted.m->Open());
    fitted.m->Execute(WeightsCommand::NonParametric);
    fitted.m->Execute(WeightsCommand::CalculateWeights);
    fitted.dialogs.LogMessages();
    EXPECT_EQ(fitted.dialogs.seen,
              (std::vector<std::string>{"shrunk", "priorities", "restored", "message Notice"}));

    // Three statements: two share code 13 and one has code 4. The module is rebuilt after the area
    // info is rewritten.
    Module failing;
    testing::WriteSmallAreaInfo(
        failing.study, "ABC",
        {JanMar(13, 0, 500, 400), JanMar(13, 500, 1000, 600), JanMar(4, 667, 1000, 300)});
    failing.Renew();
    ASSERT_TRUE(failing.m->Open());
    failing.m->Execute(WeightsCommand::Parametric);
    // both precipitation statements normal: two points at one threshold cannot be fitted
    failing.dialogs.order = [](std::vector<RankedConstraint>& ranked, PriorityDialogFrame&) {
        for (RankedConstraint& c : ranked) {
            c.Distribution = c.Statement.Code == 13 ? 1 : c.Distribution;
        }
    };
    // The failed fit shows an Application Error after the restore, then reopens the priority
    // dialog with rows 1 and 2 marked red.
    failing.m->Execute(WeightsCommand::CalculateWeights);
    failing.dialogs.LogMessages();
    EXPECT_EQ(failing.dialogs.seen,
              (std::vector<std::string>{"shrunk", "priorities", "restored",
                                        "message Application Error", "priorities 1 2"}));
}

} // namespace
} // namespace tessaret
