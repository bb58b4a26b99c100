// SPDX-License-Identifier: GPL-3.0-or-later
// The main window without a screen: the study it starts in, its summary, the
// menu states, the program's settings and the example set-up.
#include "climate/simulate_file.h"
#include "foundation/profile.h"
#include "modules/main/main_window_model.h"
#include "support/file_faults.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A working directory that is only a path: entering needs a directory.
class FakeWorkingDirectory : public IWorkingDirectory {
public:
    // Enter refuses an empty path or one that is not an existing directory, leaving current and
    // entered unchanged. Each accepted directory is appended to entered in order, so a test can
    // check which directories the model entered and in what order.
    bool Enter(const fs::path& dir) override {
        std::error_code ec;
        if (dir.empty() || !fs::is_directory(dir, ec)) {
            return false;
        }
        current = dir;
        entered.push_back(dir);
        return true;
    }
    fs::path Current() const override { return current; }
    // current starts at "/" so that Current has a value before any Enter succeeds.
    fs::path current = "/";
    std::vector<fs::path> entered;
};

class MainWindowModelTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the model already exists here, but no test
    // body has yet called Start.
    MainWindowModelTest() { TakeSettingsProblems(); }

    // Reads one entry straight from the settings file in the program folder, with "none" as the
    // default text. This lets a test check what the model wrote without asking the model.
    std::string Setting(const char* section, const char* entry) {
        TProfile p;
        p.FileName = (program / kMainSettingsFileName).string();
        p.Section = section;
        p.Entry = entry;
        p.DefaultText = "none";
        return p.Text();
    }
    // Writes the entry that Start reads to choose the study, as the first test shows by entering
    // this directory after the program folder.
    void Remember(const fs::path& dir) {
        TProfile p;
        p.FileName = (program / kMainSettingsFileName).string();
        p.Section = "main";
        p.Entry = "ApplicationDirectory";
        p.SetText(dir.string());
    }
    TMainWindowModel& Started() {
        model.Start();
        return model;
    }

    // programDir and studyDir are declared before program and study, and model is declared after
    // everything it is given. Members are initialised in declaration order, so each path and
    // reference is ready when it is used.
    TempDir programDir, studyDir;
    fs::path program = programDir.path(), study = studyDir.path();
    TProfile profile;
    FakeWorkingDirectory cwd;
    testing::ScriptedMessageBox messages;
    testing::ScriptedDialogs choices;
    TMainWindowModel model{ProgramFolders{program, program, {program / "EXAMPLES DATA"}, false},
                           profile, cwd, messages, choices};
};

TEST_F(MainWindowModelTest, StartsInTheRememberedStudyAndSummarisesItsSettings) {
    SimulateFileContents c;
    c.Areas = {"ABC", "DEF"};
    c.ForecastStart.SetDate(1, 3, 2002);
    c.HistStartDay = 1;
    c.HistStartMonth = 3;
    c.DateOfForecast.SetDate(16, 12, 2001);
    c.ForecastLength = 6;
    c.NoFrcstsPssbl = 40;
    c.HistStrtYr = 1950;
    c.SelectedYears = {1950, 1951};
    WriteSimulateFileContents(study, c);
    Remember(study);

    Started();
    // Start enters the program folder first and only then the remembered study.
    EXPECT_EQ(cwd.entered, (std::vector<fs::path>{program, study}));
    EXPECT_EQ(model.StudyDir(), study);
    ASSERT_TRUE(model.SummaryReadable());
    const std::vector<PaneRow> rows = model.Rows();
    ASSERT_EQ(rows.size(), 6u);
    // The areas "ABC" and "DEF" come back lower-cased, each followed by a space, which gives "abc
    // def ".
    EXPECT_EQ(rows[1].value, "abc def ");
    EXPECT_EQ(rows[5].value, "2");
    // A "/" follows the study path inside the brackets.
    EXPECT_EQ(model.Caption(), "Riraduziri Tessaret - [" + study.string() + "/]");
    EXPECT_FALSE(model.InstructionIsError());

    // A study without a readable SIMULATE.$$$ shows only its directory.
    cwd.Enter(program);
    // The working directory was changed without the model knowing. Refresh takes the current
    // directory as the study and stores it as ApplicationDirectory. The program folder has no
    // SIMULATE.$$$, so only the directory row remains, and Instructions reports the study error
    // instead.
    model.Refresh();
    EXPECT_EQ(Setting("main", "ApplicationDirectory"), program.string());
    EXPECT_EQ(model.Rows().size(), 1u);
    model.Execute(MainCommand::Instructions);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Application Error");
    EXPECT_EQ(messages.shown[0].text, kStudyErrorText);

    // The simulation settings window may have written the file.
    cwd.Enter(study);
    // Closing the outlooks module leaves the study as it was, even though the working directory is
    // now study. Closing the simulations module reads it again.
    model.ModuleClosed(MainCommand::Outlooks);
    EXPECT_EQ(model.StudyDir(), program);
    model.ModuleClosed(MainCommand::Simulations);
    EXPECT_EQ(model.StudyDir(), study);
    EXPECT_TRUE(model.SummaryReadable());
}

TEST_F(MainWindowModelTest, AVanishedStudyLeavesTheProgramDirectory) {
    // The remembered path does not exist, so FakeWorkingDirectory refuses it. The model stays in
    // the program folder and writes that folder back as the setting.
    Remember(study / "gone");
    Started();
    EXPECT_EQ(model.StudyDir(), program);
    EXPECT_EQ(Setting("main", "ApplicationDirectory"), program.string());
}

TEST_F(MainWindowModelTest, ResultsNeedTheWeightsFileAndSmallSymbolsAreRemembered) {
    Remember(study);
    Started();
    EXPECT_FALSE(model.Enabled(MainCommand::Results));
    EXPECT_TRUE(model.Enabled(MainCommand::Weights));
    // Results becomes enabled once vezozuva.$$$ appears in the study. The next line shows that
    // Enabled looks for the file on each call.
    std::ofstream(study / "vezozuva.$$$") << "Climate Tessaret (1, 1)\r\n";
    EXPECT_TRUE(model.Enabled(MainCommand::Results)); // without a refresh

    EXPECT_TRUE(model.Checked(MainCommand::UseSmallSymbols)); // the default
    model.Execute(MainCommand::UseSmallSymbols);
    EXPECT_FALSE(model.Checked(MainCommand::UseSmallSymbols));
    // The toggle is written to the settings file at once. A second model with a fresh profile and
    // its own working directory reads "False" on Start.
    EXPECT_EQ(Setting("main", "SmallSignBoolean"), "False");
    TProfile again;
    FakeWorkingDirectory otherCwd;
    TMainWindowModel next(ProgramFolders{program, program, {}, false}, again, otherCwd, messages,
                          choices);
    next.Start();
    EXPECT_FALSE(next.SmallSymbols());
}

TEST_F(MainWindowModelTest, TheExampleBecomesTheStudyOnlyWhenItWasSetUp) {
    Remember(study);
    Started();
    const fs::path examples = program / "EXAMPLES DATA";
    fs::create_directories(examples);
    // ONE.ZIP is a real archive whose SIMULATE.$$$ holds "bad". BAD.ZIP has the right extension
    // but is not an archive.
    testing::WriteZip(examples / "ONE.ZIP", {{"SIMULATE.$$$", "bad"}});
    std::ofstream(examples / "BAD.ZIP") << "this is not a zip archive";
    std::string offered;
    // The names come sorted and without ".ZIP". The callback answers with a one-based index into
    // them: 1 for BAD, 2 for ONE.
    choices.one = [&](const std::vector<std::string>& names) {
        EXPECT_EQ(names, (std::vector<std::string>{"BAD", "ONE"}));
        return offered == "BAD" ? 1 : 2;
    };
    std::vector<bool> busy;
    const auto busyTold = [&busy](bool b) { busy.push_back(b); };

    offered = "BAD";
    model.Execute(MainCommand::SetUpExample, busyTold);
    EXPECT_EQ(model.StudyDir(), study);
    // The unreadable archive gives "No Files" and leaves the study where it was.
    EXPECT_EQ(messages.shown.back().caption, "No Files");

    offered = "ONE";
    model.Execute(MainCommand::SetUpExample, busyTold);
    EXPECT_EQ(messages.shown.back().caption, "Successful Example Set Up");
    // The good archive is unpacked into program/EXAMPLE, which becomes the study and is
    // remembered.
    EXPECT_EQ(model.StudyDir(), program / "EXAMPLE");
    EXPECT_EQ(Setting("main", "ApplicationDirectory"), (program / "EXAMPLE").string());
    EXPECT_FALSE(model.SummaryReadable()); // the archive's settings are damaged
    // Across both set-ups the busy callback heard exactly one true followed by one false.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

// A FIFO in place of the settings file gives the defaults and one message.
TEST_F(MainWindowModelTest, SettingsProblemsAreToldOnce) {
    // A FIFO where the settings file should be cannot be read as settings.
    testing::MakeFifo(program / kMainSettingsFileName);
    Started();
    // A second call shows nothing more: the problem is told only once.
    model.TellSettingsProblems();
    model.TellSettingsProblems();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Settings Not Read");
    // With the settings unread, small symbols keep their default of true.
    EXPECT_TRUE(model.SmallSymbols());
}

} // namespace
} // namespace tessaret
