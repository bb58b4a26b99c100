// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/simulate_file.h"
#include "climate/study_summary.h"
#include "foundation/files.h"
#include "modules/common/example_setup.h"
#include "modules/common/zip_archive.h"
#include "support/file_faults.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "support/zip_fixtures.h"
#include "ui/common/module_window.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/single_instance.h"
#include "ui/main/application_setup.h"
#include "ui/main/main_window.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tessaret::ui {
namespace {

namespace fs = std::filesystem;
using testing::App;
using testing::As;
using testing::Choose;
using testing::MenuEntry;
using testing::ModalScript;

// Caption and text of one message box, as Answer and the per-test lambdas record them for the
// checks that follow.
struct Shown {
    std::string caption, text;
};

// Records a message box and answers it with OK.
testing::ModalScript::Step Answer(Shown& shown) {
    // The step captures `shown` by reference and runs only later, when the box appears inside
    // `Choose`, so the `Shown` must outlive the script that holds the step.
    return [&shown](QWidget* w) {
        auto* box = As<TCstmMssgDlg>(w);
        shown = {box->windowTitle().toStdString(), box->MssgField->text().toStdString()};
        box->OKBtn->click();
    };
}

// Checks every radio button whose text equals `name` exactly, case included. If none matches,
// nothing is checked by this step and OK is clicked anyway.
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

// Each test gets fresh program and study folders. They are made canonical so that comparisons with
// `fs::current_path`, which the window changes, still match when the temporary folder is reached
// through a symbolic link.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        App();
        program = fs::canonical(programDir.path());
        study = fs::canonical(studyDir.path());
    }
    // The window moves the working directory into the study or program folder. Leaving it before
    // the `TempDir` members are destroyed (members die after this body) keeps the process out of a
    // deleted folder.
    ~MainWindowTest() override { fs::current_path(fs::temp_directory_path()); }

    // Writes the study folder into the program's settings file, where the window looks for it at
    // construction. It must therefore be called before the `TMainWindow` is created.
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

// Every value is written before the window exists, because the window reads the study only when it
// is constructed or refreshed.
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
    // Each of the eight area codes is lower-cased and followed by one space, trailing space
    // included.
    EXPECT_EQ(window.RowValues[1]->text().toStdString(), "abc def ghi jkl mno pqr stu vwx ");
    EXPECT_EQ(window.RowValues[2]->text().toStdString(), "1 Mar 2002");
    EXPECT_EQ(window.RowValues[3]->text().toStdString(), "29 Feb");
    EXPECT_EQ(window.RowValues[4]->text().toStdString(), "12");
    // The 3 is the count of `SelectedYears` (1950, 1951, 1960), not `NoFrcstsPssbl` (40) or the
    // start year.
    EXPECT_EQ(window.RowValues[5]->text().toStdString(), "3");
    for (QLabel* l : window.RowCaptions) {
        EXPECT_FALSE(l->isHidden());
    }
    // The caption carries the full, unshortened path with a trailing slash.
    EXPECT_EQ(window.windowTitle().toStdString(),
              "Riraduziri Tessaret - [" + study.string() + "/]");

    Shown shown;
    ModalScript script;
    script.Then(Answer(shown));
    // `Choose` opens a modal box, and the script step records and closes it before `Choose`
    // returns, so `shown` is filled on the next line.
    Choose(window, "InstructionsItem");
    EXPECT_EQ(shown.caption, "Instructions");

    // The results view is reachable only when the study has weights.
    EXPECT_FALSE(MenuEntry(window, "ResultsItem")->isEnabled());
    // Creating the file and calling `Refresh` enables the entry without a new window, so the menu
    // state is recomputed from disk on refresh.
    std::ofstream(study / "VEZOZUVA.$$$") << "Climate Tessaret (1, 1)\r\n";
    window.Refresh();
    EXPECT_TRUE(MenuEntry(window, "ResultsItem")->isEnabled());
}

// A FIFO in place of the program's settings file: the window starts with the
// defaults (the reader does not wait for a writer) and says so once.
TEST_F(MainWindowTest, ASettingsFileThatIsNoneGivesDefaultsAndOneMessage) {
    const testing::Deadline deadline(60);
    TakeSettingsProblems();
    testing::MakeFifo(program / "ROZUZIZA.INI");
    std::vector<Shown> shown;
    ModalScript script;
    script.Then([&shown](QWidget* w) {
        auto* box = As<TCstmMssgDlg>(w);
        shown.push_back({box->windowTitle().toStdString(), box->MssgField->text().toStdString()});
        // Only when this variable is set is a picture of the box saved, into a folder created on
        // demand; otherwise the step just records and closes.
        const QByteArray grabs = qgetenv("TESSARET_GRAB_DIR");
        if (!grabs.isEmpty()) {
            fs::create_directories(grabs.toStdString());
            w->grab().save(QString::fromStdString(
                (fs::path(grabs.toStdString()) / "settings_not_read.png").string()));
        }
        box->OKBtn->click();
    });
    TMainWindow window(ProgramPaths::In(program));
    // The window is built with the default switch on, though its settings file could not be read.
    EXPECT_TRUE(MenuEntry(window, "UseSmallSymbolsItem")->isChecked()); // the default
    // The box comes after construction, so this waits up to 100 × 10 ms for the step to run. The
    // extra 50 ms lets a second box show up, and if one does the size check below fails.
    for (int i = 0; i < 100 && !script.Done(); ++i) {
        QTest::qWait(10);
    }
    QTest::qWait(50);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Settings Not Read");
    EXPECT_NE(shown[0].text.find("ROZUZIZA.INI: it is not a regular file"), std::string::npos)
        << shown[0].text;
    EXPECT_NE(shown[0].text.find("the default settings are used instead"), std::string::npos);
}

TEST_F(MainWindowTest, UnreadableSettingsShowOnlyTheDirectoryAndAnApplicationError) {
    // The date line holds "x y zzzz" where numbers belong, so the summary cannot be parsed.
    std::ofstream(study / "simulate.$$$")
        << "  2\r\nABC\r\nDEF\r\n  x  y zzzz  Forecast Start Date\r\n";
    Remember(study);
    TMainWindow window(ProgramPaths::In(program));
    EXPECT_FALSE(window.SummaryReadable());
    EXPECT_FALSE(window.RowCaptions[0]->isHidden());
    // Only the directory row (index 0) stays visible; rows 1 to 5, both caption and value, are
    // hidden.
    for (int i = 1; i < 6; ++i) {
        EXPECT_TRUE(window.RowCaptions[i]->isHidden());
        EXPECT_TRUE(window.RowValues[i]->isHidden());
    }
    Shown shown;
    ModalScript script;
    script.Then(Answer(shown));
    // Instructions need a readable study, so the window answers with an error box instead.
    Choose(window, "InstructionsItem");
    EXPECT_EQ(shown.caption, "Application Error");
    EXPECT_EQ(shown.text, "Choose a directory with valid application information.");
}

// Paths keep their real case everywhere they are shown: the file system tells
// "Ireland" from "ireland".
TEST_F(MainWindowTest, ALongStudyPathIsShortenedInThePaneButNotInTheCaption) {
    // The path must exceed 45 characters for shortening to apply. The pane keeps the first 3
    // characters, "..." and the last 39, 45 in all. For an 80-character path that is characters
    // 0–2, then "...", then 41–79.
    const fs::path deep = study / "Winter-Outlooks" / "Ireland" / "Dublin-Airport-Station";
    fs::create_directories(deep);
    Remember(deep);
    TMainWindow window(ProgramPaths::In(program));
    const std::string shown = deep.string();
    ASSERT_GT(shown.size(), 45u);
    EXPECT_EQ(window.RowValues[0]->text().toStdString(),
              shown.substr(0, 3) + "..." + shown.substr(shown.size() - 39));
    EXPECT_EQ(window.windowTitle().toStdString(), "Riraduziri Tessaret - [" + shown + "/]");

    std::string inDialog;
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = As<TChngDirDlg>(w);
        inDialog = dlg->PathLbl->text().toStdString();
        dlg->CancelBtn->click();
    });
    Choose(window, "SetDirectoryItem");
    // The directory dialog shortens in the middle too, but it keeps the path's real ending.
    EXPECT_TRUE(inDialog.ends_with("Airport-Station")) << inDialog; // shortened in the middle
}

TEST_F(MainWindowTest, AVanishedStudyFallsBackToTheProgramDirectory) {
    // The remembered folder does not exist. The window moves to the program folder and writes that
    // folder back into the setting, as the check below reads it.
    Remember(study / "gone");
    TMainWindow window(ProgramPaths::In(program));
    EXPECT_EQ(fs::current_path(), program);
    TProfile p;
    p.FileName = (program / "ROZUZIZA.INI").string();
    p.Section = "main";
    p.Entry = "ApplicationDirectory";
    EXPECT_EQ(p.Text(), program.string());
}

// The place is stored as soon as the window moves or resizes, with no close needed. X is the
// frame's (with decoration) while W is the 500 given to `resize`.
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

    // Start from the study so that a change made by the dialog would show in the last check.
    fs::current_path(study);
    std::string caption;
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = As<TChngDirDlg>(w);
        caption = dlg->windowTitle().toStdString();
        dlg->EnterDirectory(QString::fromStdString(program.string()));
        dlg->CancelBtn->click();
    });
    // A double click on the directory value opens the same dialog as the menu. Entering a folder
    // and then cancelling leaves the working directory where it was.
    QTest::mouseDClick(window.RowValues[0], Qt::LeftButton);
    EXPECT_EQ(caption, "Directory Selection");
    EXPECT_EQ(fs::current_path(), study);
}

// What a window manager does to a window it maps: it moves the frame about
// before the user can reach the window.
class WindowSystemNudge : public QObject {
public:
    // Installed on the application, it sees events of every object, including module windows
    // created later. Removing it in the destructor keeps later tests free of it.
    WindowSystemNudge() { QApplication::instance()->installEventFilter(this); }
    ~WindowSystemNudge() override { QApplication::instance()->removeEventFilter(this); }
    // Moving away and back leaves the net place unchanged but still produces move events, as a
    // window manager does. A module window that took every move as the user's would then store a
    // place. Returning false lets every event go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<TModuleWindow*>(watched);
        if (window != nullptr && event->type() == QEvent::ShowToParent) {
            const QPoint at = window->pos();
            window->move(at + QPoint(3, 20));
            window->move(at);
        }
        return false;
    }
};

// Runs `act` from the window's own event loop once the window is active and
// the window system has settled it, as a user's hand on it would.
void AsTheUser(QWidget* w, std::function<void()> act) {
    // The timer is parented to `w` and dies with it. The counter is shared because the connected
    // lambda is not mutable. It counts only ticks while `w` is active (the `||` returns before
    // incrementing), so `act` runs on the second active tick, at least one 5 ms interval later,
    // after pending window-system events are handled.
    auto* poll = new QTimer(w);
    poll->setInterval(5);
    auto ticksActive = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, w, [w, poll, ticksActive, act = std::move(act)] {
        if (!w->isActiveWindow() || ++*ticksActive < 2) {
            return;
        }
        poll->stop();
        act();
    });
    poll->start();
}

// A module window opens beside the main window, wherever that was moved, and
// keeps a place of its own only once the user moved or resized it.
TEST_F(MainWindowTest, ModuleWindowsOpenBesideTheMainWindowAndStoreOnlyTheUsersPlace) {
    // Created before any window, so its filter already sees the module windows as they are shown.
    const WindowSystemNudge windowSystem;
    struct Module {
        const char* ini;
        std::function<void(TMainWindow&)> open;
    };
    const Module modules[] = {
        {"SIMULATN.INI", [](TMainWindow& w) { Choose(w, "SimulationsItem"); }},
        {"OUTLOOKS.INI", [](TMainWindow& w) { Choose(w, "OutlooksItem"); }},
    };
    fs::current_path(study);
    Remember(study);
    // Each module has its own settings file and gets a new main window. `SCOPED_TRACE` names the
    // module in any failure.
    for (const Module& module : modules) {
        SCOPED_TRACE(module.ini);
        TMainWindow window(ProgramPaths::In(program));
        testing::ShowSettled(window);
        TProfile own;
        own.FileName = (program / module.ini).string();
        own.Section = "locations";
        own.DefaultText = "none";
        // Reads one key from the module's settings file; "none" means the key was never written.
        const auto stored = [&](const char* key) {
            own.Entry = key;
            return own.Text();
        };
        // Opens the module, lets the window system settle it, then does `act`
        // as the user and closes it; returns where it opened, from the main
        // window's corner.
        const auto openModule = [&](const std::function<void(QWidget&)>& act) {
            // `opened` is set inside the module window's own event loop, which `module.open` runs
            // modally. `script.Done` confirms the step ran before `opened` is returned.
            QPoint opened;
            ModalScript script;
            script.Then([&](QWidget* w) {
                AsTheUser(w, [&, w] {
                    opened = w->frameGeometry().topLeft() - window.frameGeometry().topLeft();
                    act(*w);
                    w->close();
                });
            });
            module.open(window);
            EXPECT_TRUE(script.Done());
            return opened;
        };

        window.move(40, 30);
        const QPoint first = openModule([](QWidget&) {});
        // Neither the window-system nudge nor opening and closing writes a place.
        EXPECT_EQ(stored("MainWindowLocX"), "none"); // opening alone stores nothing
        EXPECT_EQ(stored("MainWindowLocY"), "none");
        // The keyboard is back in the main window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(window.isAncestorOf(QApplication::focusWidget()));
        // Moving the main window by (80, 30) leaves the offset unchanged, so the module follows
        // the main window rather than a fixed screen place.
        window.move(120, 60);
        EXPECT_EQ(openModule([](QWidget&) {}), first); // it followed the main window
        EXPECT_EQ(stored("MainWindowLocX"), "none");

        QPoint moved;
        // A real move by (45, 25) is the user's. The stored X and Y are exactly the new frame
        // corner.
        openModule([&](QWidget& w) {
            w.move(w.frameGeometry().topLeft() + QPoint(45, 25));
            moved = w.frameGeometry().topLeft();
        });
        EXPECT_EQ(stored("MainWindowLocX"), std::to_string(moved.x()));
        EXPECT_EQ(stored("MainWindowLocY"), std::to_string(moved.y()));
        window.move(20, 10);
        // Once a place is stored, the module opens there regardless of where the main window now
        // is. Its offset plus the main window's corner gives back the stored point.
        EXPECT_EQ(openModule([](QWidget&) {}) + window.frameGeometry().topLeft(), moved);
    }
}

// A place and size remembered on a larger screen are fitted to this one,
// for the main window and for a module window with a place of its own.
TEST_F(MainWindowTest, ScreenFitOfRememberedPlacesFromALargerScreen) {
    TProfile p;
    p.Section = "locations";
    for (const char* ini : {"ROZUZIZA.INI", "OUTLOOKS.INI"}) {
        p.FileName = (program / ini).string();
        // The same oversized place and sizes (both W/H pairs) go into the main file and the
        // Outlooks file, so each window must fit them to the current screen.
        for (const auto& [key, value] : {std::pair{"MainWindowLocX", 2500},
                                         {"MainWindowLocY", 1800},
                                         {"MainWindowLocW", 3000},
                                         {"MainWindowLocH", 2000},
                                         {"MainWindowLocW2", 3000},
                                         {"MainWindowLocH2", 2000}}) {
            p.Entry = key;
            p.SetValue(value);
        }
    }
    Remember(study);
    TMainWindow window(ProgramPaths::In(program));
    testing::ShowSettled(window);
    testing::ExpectOnScreen(window);
    ModalScript script;
    script.Then([](QWidget* w) {
        testing::ExpectOnScreen(*w);
        w->close();
    });
    Choose(window, "OutlooksItem");
    EXPECT_TRUE(script.Done());
}

TEST_F(MainWindowTest, AnUnwritableProgramDirectoryFallsBackToTheUsersDirectories) {
    // Test mode keeps the standard locations away from the user's real folders. It is turned off
    // again at the end because EXPECT failures do not leave the test early.
    QStandardPaths::setTestModeEnabled(true);
    // The folder does not exist, so it cannot be written; the fallback folders are created by the
    // call.
    const ProgramPaths fallback = ProgramPaths::ForExecutableDir(program / "not-there");
    EXPECT_TRUE(fallback.fallback);
    EXPECT_NE(fallback.configDir, program / "not-there");
    EXPECT_TRUE(fs::is_directory(fallback.configDir));
    EXPECT_TRUE(fs::is_directory(fallback.dataDir));
    // An existing, writable folder keeps the settings files beside the executable.
    const ProgramPaths own = ProgramPaths::ForExecutableDir(program);
    EXPECT_FALSE(own.fallback);
    EXPECT_EQ(own.IniPath("ROZUZIZA.INI"), (program / "ROZUZIZA.INI").string());
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(MainWindowTest, SmallSymbolsSwitchIsRememberedAndReachesEveryBox) {
    TMainWindow window(ProgramPaths::In(program));
    // Each `Choose` flips the switch. It is stored at once as "False" and applied to every message
    // box (`SmallSymbolsShown`).
    EXPECT_TRUE(MenuEntry(window, "UseSmallSymbolsItem")->isChecked()); // default "true"
    Choose(window, "UseSmallSymbolsItem");
    EXPECT_FALSE(SmallSymbolsShown());
    TProfile p;
    p.FileName = (program / "ROZUZIZA.INI").string();
    p.Section = "main";
    p.Entry = "SmallSignBoolean";
    EXPECT_EQ(p.Text(), "False");
    Choose(window, "UseSmallSymbolsItem");
    EXPECT_TRUE(SmallSymbolsShown());
}

TEST_F(MainWindowTest, ExampleSetUpWithoutExampleFolderSaysSo) {
    TMainWindow window(ProgramPaths::In(program));
    Shown shown;
    ModalScript script;
    script.Then(Answer(shown));
    Choose(window, "SetUpExampleItem");
    EXPECT_EQ(shown.caption, "No Directory");
    // The message names the exact full path looked for. The working directory stays where the
    // window put it, since no study was remembered.
    EXPECT_EQ(shown.text, "Cannot find " + (program / "EXAMPLES DATA").string() + " directory.");
    EXPECT_EQ(fs::current_path(), program);
}

TEST_F(MainWindowTest, ExampleSetUpUnpacksIntoExampleAndReplacesTheLastOne) {
    const fs::path examples = program / "EXAMPLES DATA";
    fs::create_directories(examples);
    // The archives cover one file, a nested folder with an explicit folder entry, a file that is
    // no archive, and an entry whose name climbs out of the target.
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
    // `Then` queues steps in order: the example picker first, then the result box.
    script.Then(PickExample("ONE")).Then(Answer(shown));
    Choose(window, "SetUpExampleItem");
    EXPECT_EQ(shown.caption, "Successful Example Set Up");
    EXPECT_EQ(shown.text, "1 file extracted into subdirectory \"EXAMPLE.\"");
    EXPECT_EQ(fs::current_path(), target);
    EXPECT_TRUE(fs::exists(target / "CLIMATE.ONE"));
    EXPECT_NE(window.windowTitle().toStdString().find(target.string()), std::string::npos);

    script.Then(PickExample("three")).Then(Answer(shown));
    Choose(window, "SetUpExampleItem");
    // Four entries give "3 files": the `data/` folder entry is not counted. The earlier example's
    // file is gone, so the folder was emptied first.
    EXPECT_EQ(shown.text, "3 files extracted into subdirectory \"EXAMPLE.\"");
    EXPECT_FALSE(fs::exists(target / "CLIMATE.ONE"));
    EXPECT_TRUE(fs::exists(target / "data" / "CLIMATE.BBB"));

    // Starting from the study shows that a failed set-up does not move the working directory.
    fs::current_path(study);
    script.Then(PickExample("BAD")).Then(Answer(shown));
    Choose(window, "SetUpExampleItem");
    EXPECT_EQ(shown.caption, "No Files");
    EXPECT_EQ(shown.text, (examples / "BAD.ZIP").string() + ": not a zip archive");
    EXPECT_EQ(fs::current_path(), study);
    EXPECT_TRUE(fs::exists(target / "CLIMATE.AAA")); // nothing deleted for an unreadable archive

    script.Then(PickExample("EVIL")).Then(Answer(shown));
    Choose(window, "SetUpExampleItem");
    EXPECT_EQ(shown.caption, "Unsuccessful Example Set Up");
    EXPECT_NE(shown.text.find("The first: ../evil.txt: its name points outside the folder."),
              std::string::npos)
        << shown.text;
    // The escaping entry is refused and nothing lands outside the target, but the harmless entry
    // is still extracted. The result is reported as unsuccessful.
    EXPECT_FALSE(fs::exists(program / "evil.txt"));
    EXPECT_TRUE(fs::exists(target / "fine.txt"));
    EXPECT_EQ(fs::current_path(), study);

    // Cancelling the picker shows no further box and changes nothing.
    script.Then([](QWidget* w) { As<TPickAnExampleDlg>(w)->CancelBtn->click(); });
    Choose(window, "SetUpExampleItem");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(fs::current_path(), study);
}

// A changed example is not deleted behind the user's back: the question
// names the files that would go, and No keeps them all.
TEST_F(MainWindowTest, ExampleSetUpAsksBeforeDeletingFilesThatAreNoUntouchedExample) {
    const fs::path examples = program / "EXAMPLES DATA";
    fs::create_directories(examples);
    testing::WriteZip(examples / "ONE.ZIP", {{"CLIMATE.ONE", "one"}});
    Remember(study);
    TMainWindow window(ProgramPaths::In(program));
    const fs::path target = program / "EXAMPLE";
    // One file matches the archive and one does not, and the question still counts both as files
    // that would be deleted.
    fs::create_directories(target);
    std::ofstream(target / "CLIMATE.ONE") << "one";
    std::ofstream(target / "VEZOZUVA.$$$") << "weights of the user";

    Shown question, shown;
    // Builds a step that records the question, checks it really offers Yes (a question, not a
    // plain OK box) and answers Yes or No.
    const auto answer = [&question](bool yes) {
        return [&question, yes](QWidget* w) {
            auto* box = As<TCstmMssgDlg>(w);
            question = {box->windowTitle().toStdString(), box->MssgField->text().toStdString()};
            EXPECT_TRUE(box->YesBtn->isVisible());
            (yes ? box->YesBtn : box->NoBtn)->click();
        };
    };
    ModalScript script;
    script.Then(PickExample("ONE")).Then(answer(false));
    Choose(window, "SetUpExampleItem");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(question.caption, kReplaceExampleTitle);
    EXPECT_NE(question.text.find("deletes 2 files"), std::string::npos) << question.text;
    EXPECT_TRUE(fs::exists(target / "VEZOZUVA.$$$"));
    EXPECT_EQ(fs::current_path(), study);

    // With Yes the folder is replaced, the user's extra file goes, and the window moves into the
    // example.
    script.Then(PickExample("ONE")).Then(answer(true)).Then(Answer(shown));
    Choose(window, "SetUpExampleItem");
    EXPECT_EQ(shown.caption, "Successful Example Set Up");
    EXPECT_FALSE(fs::exists(target / "VEZOZUVA.$$$"));
    EXPECT_EQ(fs::current_path(), target);
}

// The window system appends a display name, when one is set, to every
// caption ("Enter Date — Tessaret"); the program sets none, so captions are
// exactly its own texts.
TEST_F(MainWindowTest, CaptionsAreExactlyTheProgramsTexts) {
    // `ConfigureApplication` renames the application for the whole process, so the test's name is
    // saved and restored for later tests. Setting a probe name and seeing it come back as the
    // display name shows that no display name of its own was set, since Qt falls back to the
    // application name.
    const QString testName = QCoreApplication::applicationName();
    ConfigureApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), "Tessaret");
    QCoreApplication::setApplicationName("probe");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe"); // none of its own
    QCoreApplication::setApplicationName(testName);

    Remember(study);
    TMainWindow window(ProgramPaths::In(program));
    testing::ShowSettled(window);
    const std::string caption = "Riraduziri Tessaret - [" + study.string() + "/]";
    EXPECT_EQ(window.windowTitle().toStdString(), caption);
    // The native window's title is checked as well, since that is what the window system shows.
    EXPECT_EQ(window.windowHandle()->title().toStdString(), caption);
    std::string dialog;
    ModalScript script;
    script.Then([&](QWidget* w) {
        dialog = w->windowHandle()->title().toStdString();
        As<TChngDirDlg>(w)->CancelBtn->click();
    });
    Choose(window, "SetDirectoryItem");
    EXPECT_EQ(dialog, "Directory Selection");
}

TEST(SingleInstanceTest, ASecondStartBringsTheFirstWindowToTheFront) {
    App();
    // The process id in the name keeps parallel test runs from reaching each other.
    const QString name = QString("tessaret-test-%1").arg(QCoreApplication::applicationPid());
    QWidget window;
    SingleInstance first(name);
    // With no listener yet, notifying fails within 200 ms. That is how a first start learns it is
    // alone.
    ASSERT_FALSE(first.NotifyRunning(200));
    ASSERT_TRUE(first.Listen(&window));
    QSignalSpy raised(&first, &SingleInstance::Raised);
    SingleInstance second(name);
    EXPECT_TRUE(second.NotifyRunning(2000));
    // The signal may already have arrived during `NotifyRunning`, hence the count check before
    // waiting up to 2 s. Raising also shows the hidden window.
    EXPECT_TRUE(raised.count() > 0 || raised.wait(2000));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace tessaret::ui
