#include "climate/simulate_file.h"
#include "climate/study_summary.h"
#include "foundation/files.h"
#include "modules/common/zip_archive.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "support/zip_fixtures.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/single_instance.h"
#include "ui/main/main_window.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tessaret::ui {
namespace {

namespace fs = std::filesystem;
using testing::App;
using testing::As;
using testing::ModalScript;

struct Shown {
    std::string caption, text;
};

// Records a message box and answers it with OK.
testing::ModalScript::Step Answer(Shown& shown) {
    return [&shown](QWidget* w) {
        auto* box = As<TCstmMssgDlg>(w);
        shown = {box->windowTitle().toStdString(), box->MssgField->text().toStdString()};
        box->OKBtn->click();
    };
}

testing::ModalScript::Step PickExample(const std::string& name) {
    return [name](QWidget* w) {
        auto* dlg = As<TPickAnExampleDlg>(w);
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Pick An Example");
        for (QRadioButton* r : dlg->Radios) {
            if (r->text().toStdString() == name) {
                r->setChecked(true);
            }
        }
        dlg->OKBtn->click();
    };
}

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        App();
        program = fs::canonical(programDir.path());
        study = fs::canonical(studyDir.path());
    }
    ~MainWindowTest() override { fs::current_path(fs::temp_directory_path()); }

    void Remember(const fs::path& dir) {
        TProfile p;
        p.FileName = (program / "ROZUZIZA.INI").string();
        p.Section = "main";
        p.Entry = "ApplicationDirectory";
        p.SetText(dir.string());
    }

    testing::TempDir programDir, studyDir;
    fs::path program, study;
};

TEST_F(MainWindowTest, ShowsTheSummaryOfTheRememberedStudy) {
    SimulateFileContents c;
    c.Areas = {"ABC", "DEF", "GHI", "JKL", "MNO", "PQR", "STU", "VWX"};
    c.ForecastStart.SetDate(1, 3, 2002);
    c.HistStartDay = 29;
    c.HistStartMonth = 2;
    c.DateOfForecast.SetDate(16, 12, 2001);
    c.ForecastLength = 12;
    c.NoFrcstsPssbl = 40;
    c.HistStrtYr = 1950;
    c.SelectedYears = {1950, 1951, 1960};
    WriteSimulateFileContents(study, c);
    Remember(study);

    TMainWindow window(ProgramPaths::In(program));
    EXPECT_EQ(fs::current_path(), study);
    ASSERT_TRUE(window.SummaryReadable());
    EXPECT_EQ(window.RowValues[0]->text().toStdString(), DirectoryText(study.string()));
    EXPECT_EQ(window.RowValues[1]->text().toStdString(), "abc def ghi jkl mno pqr stu vwx ");
    EXPECT_EQ(window.RowValues[2]->text().toStdString(), "1 Mar 2002");
    EXPECT_EQ(window.RowValues[3]->text().toStdString(), "29 Feb");
    EXPECT_EQ(window.RowValues[4]->text().toStdString(), "12");
    EXPECT_EQ(window.RowValues[5]->text().toStdString(), "3");
    for (QLabel* l : window.RowCaptions) {
        EXPECT_FALSE(l->isHidden());
    }
    EXPECT_EQ(window.windowTitle().toStdString(),
              "Riraduziri Tessaret - [" + tessaret::ToLower(study.string()) + "/]");

    Shown shown;
    ModalScript script;
    script.Then(Answer(shown));
    window.InstructionsClick();
    EXPECT_EQ(shown.caption, "Instructions");
}

TEST_F(MainWindowTest, UnreadableSettingsShowOnlyTheDirectoryAndAnApplicationError) {
    std::ofstream(study / "simulate.$$$")
        << "  2\r\nABC\r\nDEF\r\n  x  y zzzz  Forecast Start Date\r\n";
    Remember(study);
    TMainWindow window(ProgramPaths::In(program));
    EXPECT_FALSE(window.SummaryReadable());
    EXPECT_FALSE(window.RowCaptions[0]->isHidden());
    for (int i = 1; i < 6; ++i) {
        EXPECT_TRUE(window.RowCaptions[i]->isHidden());
        EXPECT_TRUE(window.RowValues[i]->isHidden());
    }
    Shown shown;
    ModalScript script;
    script.Then(Answer(shown));
    window.InstructionsClick();
    EXPECT_EQ(shown.caption, "Application Error");
    EXPECT_EQ(shown.text, "Choose a directory with valid application information.");
}

TEST_F(MainWindowTest, ALongStudyPathIsShortenedInThePaneButNotInTheCaption) {
    const fs::path deep = study / "Winter-Outlooks" / "Ireland" / "Dublin-Airport-Station";
    fs::create_directories(deep);
    Remember(deep);
    TMainWindow window(ProgramPaths::In(program));
    const std::string lower = tessaret::ToLower(deep.string());
    ASSERT_GT(lower.size(), 45u);
    EXPECT_EQ(window.RowValues[0]->text().toStdString(),
              lower.substr(0, 3) + "..." + lower.substr(lower.size() - 39));
    EXPECT_EQ(window.windowTitle().toStdString(), "Riraduziri Tessaret - [" + lower + "/]");
}

TEST_F(MainWindowTest, AVanishedStudyFallsBackToTheProgramDirectory) {
    Remember(study / "gone");
    TMainWindow window(ProgramPaths::In(program));
    EXPECT_EQ(fs::current_path(), program);
    TProfile p;
    p.FileName = (program / "ROZUZIZA.INI").string();
    p.Section = "main";
    p.Entry = "ApplicationDirectory";
    EXPECT_EQ(p.Text(), program.string());
}

TEST_F(MainWindowTest, RemembersItsPlaceAndOpensTheDirectoryDialogOnADoubleClick) {
    TMainWindow window(ProgramPaths::In(program));
    window.show();
    window.move(120, 140);
    window.resize(500, 200);
    TProfile p;
    p.FileName = (program / "ROZUZIZA.INI").string();
    p.Section = "locations";
    p.Entry = "MainWindowLocX";
    EXPECT_EQ(p.Value(), window.frameGeometry().x());
    p.Entry = "MainWindowLocW";
    EXPECT_EQ(p.Value(), 500);

    fs::current_path(study);
    std::string caption;
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = As<TChngDirDlg>(w);
        caption = dlg->windowTitle().toStdString();
        dlg->EnterDirectory(QString::fromStdString(program.string()));
        dlg->CancelBtn->click();
    });
    QTest::mouseDClick(window.RowValues[0], Qt::LeftButton);
    EXPECT_EQ(caption, "Directory Selection");
    EXPECT_EQ(fs::current_path(), study);
}

TEST_F(MainWindowTest, AnUnwritableProgramDirectoryFallsBackToTheUsersDirectories) {
    QStandardPaths::setTestModeEnabled(true);
    const ProgramPaths fallback = ProgramPaths::ForExecutableDir(program / "not-there");
    EXPECT_TRUE(fallback.fallback);
    EXPECT_NE(fallback.configDir, program / "not-there");
    EXPECT_TRUE(fs::is_directory(fallback.configDir));
    EXPECT_TRUE(fs::is_directory(fallback.dataDir));
    const ProgramPaths own = ProgramPaths::ForExecutableDir(program);
    EXPECT_FALSE(own.fallback);
    EXPECT_EQ(own.IniPath("ROZUZIZA.INI"), (program / "ROZUZIZA.INI").string());
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(MainWindowTest, SmallSymbolsSwitchIsRememberedAndReachesEveryBox) {
    TMainWindow window(ProgramPaths::In(program));
    EXPECT_TRUE(window.UseSmallSymbolsItem->isChecked()); // default "true"
    window.UseSmallSymbolsItem->trigger();
    EXPECT_FALSE(SmallSymbolsShown());
    TProfile p;
    p.FileName = (program / "ROZUZIZA.INI").string();
    p.Section = "main";
    p.Entry = "SmallSignBoolean";
    EXPECT_EQ(p.Text(), "False");
    window.UseSmallSymbolsItem->trigger();
    EXPECT_TRUE(SmallSymbolsShown());
}

TEST_F(MainWindowTest, ExampleSetUpWithoutExampleFolderSaysSo) {
    TMainWindow window(ProgramPaths::In(program));
    Shown shown;
    ModalScript script;
    script.Then(Answer(shown));
    window.SetUpExampleClick();
    EXPECT_EQ(shown.caption, "No Directory");
    EXPECT_EQ(shown.text, "Cannot find " + (program / "EXAMPLES DATA").string() + " directory.");
    EXPECT_EQ(fs::current_path(), program);
}

TEST_F(MainWindowTest, ExampleSetUpUnpacksIntoExampleAndReplacesTheLastOne) {
    const fs::path examples = program / "EXAMPLES DATA";
    fs::create_directories(examples);
    testing::WriteZip(examples / "ONE.ZIP", {{"CLIMATE.ONE", "one"}});
    testing::WriteZip(
        examples / "three.zip",
        {{"CLIMATE.AAA", "a"}, {"data/", ""}, {"data/CLIMATE.BBB", "b"}, {"SIMULATE.$$$", "bad"}});
    std::ofstream(examples / "BAD.ZIP") << "this is not a zip archive";
    testing::WriteZip(examples / "EVIL.ZIP", {{"../evil.txt", "x"}, {"fine.txt", "y"}});
    Remember(study);
    TMainWindow window(ProgramPaths::In(program));
    const fs::path target = program / "EXAMPLE";

    Shown shown;
    ModalScript script;
    script.Then(PickExample("ONE")).Then(Answer(shown));
    window.SetUpExampleClick();
    EXPECT_EQ(shown.caption, "Successful Example Set Up");
    EXPECT_EQ(shown.text, "1 file extracted into subdirectory \"EXAMPLE.\"");
    EXPECT_EQ(fs::current_path(), target);
    EXPECT_TRUE(fs::exists(target / "CLIMATE.ONE"));
    EXPECT_NE(window.windowTitle().toStdString().find(tessaret::ToLower(target.string())),
              std::string::npos);

    script.Then(PickExample("three")).Then(Answer(shown));
    window.SetUpExampleClick();
    EXPECT_EQ(shown.text, "3 files extracted into subdirectory \"EXAMPLE.\"");
    EXPECT_FALSE(fs::exists(target / "CLIMATE.ONE"));
    EXPECT_TRUE(fs::exists(target / "data" / "CLIMATE.BBB"));

    fs::current_path(study);
    script.Then(PickExample("BAD")).Then(Answer(shown));
    window.SetUpExampleClick();
    EXPECT_EQ(shown.caption, "No Files");
    EXPECT_EQ(shown.text, "No files in " + (examples / "BAD.ZIP").string());
    EXPECT_EQ(fs::current_path(), study);
    EXPECT_TRUE(fs::exists(target / "CLIMATE.AAA")); // nothing deleted for an unreadable archive

    script.Then(PickExample("EVIL")).Then(Answer(shown));
    window.SetUpExampleClick();
    EXPECT_EQ(shown.caption, "Unsuccessful Example Set Up");
    EXPECT_NE(shown.text.find("The first: ../evil.txt: its name points outside the folder."),
              std::string::npos)
        << shown.text;
    EXPECT_FALSE(fs::exists(program / "evil.txt"));
    EXPECT_TRUE(fs::exists(target / "fine.txt"));
    EXPECT_EQ(fs::current_path(), study);

    script.Then([](QWidget* w) { As<TPickAnExampleDlg>(w)->CancelBtn->click(); });
    window.SetUpExampleClick();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(fs::current_path(), study);
}

TEST(SingleInstanceTest, ASecondStartBringsTheFirstWindowToTheFront) {
    App();
    const QString name = QString("tessaret-test-%1").arg(QCoreApplication::applicationPid());
    QWidget window;
    SingleInstance first(name);
    ASSERT_FALSE(first.NotifyRunning(200));
    ASSERT_TRUE(first.Listen(&window));
    QSignalSpy raised(&first, &SingleInstance::Raised);
    SingleInstance second(name);
    EXPECT_TRUE(second.NotifyRunning(2000));
    EXPECT_TRUE(raised.count() > 0 || raised.wait(2000));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace tessaret::ui
