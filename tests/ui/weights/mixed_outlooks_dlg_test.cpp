// SPDX-License-Identifier: GPL-3.0-or-later
// The weights window on the example study, opened from the main window and
// driven as a user drives it; every run is checked against the command-line
// tool on a copy of the same study.
#include "app/cli_run.h"
#include "constraints/mixed_areas_file.h"
#include "constraints/priority_table.h"
#include "ui/common/message_box.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/statement_dialogs.h"
#include "ui/main/main_window.h"
#include "ui/weights/objective_events_dlg.h"
#include "weights_window_support.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

namespace tessaret::ui {
namespace {

namespace fs = std::filesystem;
using tessaret::testing::As;
using tessaret::testing::Choose;
using tessaret::testing::ModalScript;
using namespace tessaret::ui::testing;

// A missing or unreadable file yields an empty string, which the non-empty check on each run then
// catches.
std::string ReadFile(const fs::path& path) {
    return ReadWholeFile(path).value_or("");
}

// The method through the window's own commands: 1, 2 least squares (all
// years, most outlooks), 3 linear programming; 4..6 the same parametric.
void ChooseMethod(TMixedOutlooksDlg& dlg, int method) {
    // The method number maps to three flags. For example, method 5 gives no linear programming,
    // parametric, and most outlooks rather than all years.
    const bool lp = method == 3 || method == 6;
    const bool parametric = method >= 4;
    const bool allYears = method == 1 || method == 4;
    // Each item is chosen only when its setting differs, so a call leaves settings that already
    // match alone.
    if (dlg.Module().Settings().LinearProgramming != lp) {
        Choose(dlg, "UseLinearProgrammingItem");
    }
    // The all-years choice is skipped under linear programming, where methods 3 and 6 do not use
    // it.
    if (!lp && dlg.Module().Settings().AllYears != allYears) {
        Choose(dlg, allYears ? "UseAllInputTimeSeriesItem" : "MaximizeOutlooksUsedItem");
    }
    if (dlg.Module().Settings().Parametric != parametric) {
        Choose(dlg, parametric ? "ParametricItem" : "NonParametricItem");
    }
    // The settings must map back to the requested number, or the comparison with the tool would
    // test the wrong method.
    ASSERT_EQ(MethodOfSettings(dlg.Module().Settings()), method);
}

// The window's choices as files, in a copy of the study, and what the
// command-line tool computes from them.
std::string CliWeights(TMixedOutlooksDlg& dlg, const fs::path& study, int method) {
    // Only regular files are copied, so subdirectories of the study are left out of the copy.
    TempDir copy, work;
    for (const auto& entry : fs::directory_iterator(study)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), copy / entry.path().filename().string());
        }
    }
    // The areas whose Picked flag is nonzero, in AvailableAreas order, are the ones written to the
    // copy.
    const WeightsStudy& s = dlg.Module().Study();
    std::vector<std::string> picked;
    for (std::size_t i = 0; i < s.AvailableAreas.size(); ++i) {
        if (s.Picked[i] != 0) {
            picked.push_back(s.AvailableAreas[i]);
        }
    }
    // The copy gets the window's current areas, priorities and distributions. Any old VEZOZUVA.$$$
    // is deleted so the file read afterwards comes only from the tool.
    WriteMixedAreas(copy.path(), picked);
    WeightsPriorities table = s.Table;
    WritePriorities(copy.path(), table);
    WriteDistributions(copy.path(), table);
    DeleteStudyFile(copy.path(), "VEZOZUVA.$$$");
    // The tool runs in a separate work directory. Status 0 or 7 is accepted, and any other status
    // fails with the tool's output.
    const tessaret::testing::CliRun r = tessaret::testing::RunCli(
        work, "calculate --dir '" + copy.path().string() + "' --method " + std::to_string(method));
    EXPECT_TRUE(r.status == 0 || r.status == 7) << method << ": " << r.out << r.err;
    // Empty if the tool wrote no result file.
    return ReadFile(StudyFile(copy.path(), "VEZOZUVA.$$$"));
}

// Each group gets the first distribution it allows, unless one was chosen.
void ChooseDistributions(std::vector<RankedConstraint>& ranked) {
    // The display numbers are 1..n, one per ranked row.
    std::vector<int> display(ranked.size());
    for (std::size_t k = 0; k < display.size(); ++k) {
        display[k] = static_cast<int>(k) + 1;
    }
    // Group members are 1-based indices into ranked, so each one is decremented before indexing.
    const ConstraintGroups groups = BuildGroups(ranked, display);
    for (const std::vector<int>& members : groups.Members) {
        const RankedConstraint& first = ranked[static_cast<std::size_t>(members[0] - 1)];
        // The allowed set depends on the group's size and on its first member's statement code.
        const DstrbtnSet allowed =
            AllowedDistributions(static_cast<int>(members.size()), first.Statement.Code);
        int code = 0;
        // Picks the lowest allowed code from 1 to 9. If none is allowed, the code stays 0.
        for (int c = 1; c <= 9 && code == 0; ++c) {
            if (allowed.test(static_cast<std::size_t>(c))) {
                code = c;
            }
        }
        for (int m : members) {
            RankedConstraint& c = ranked[static_cast<std::size_t>(m - 1)];
            // Only rows without a distribution get the group's code, so a distribution chosen
            // earlier is kept.
            if (c.Distribution == 0) {
                c.Distribution = static_cast<std::uint8_t>(code);
            }
        }
    }
}

class WeightsWindowTest : public ::testing::Test {
protected:
    WeightsWindowTest() {
        tessaret::testing::App();
        // The path is canonical so that it compares equal to current_path, which the example setup
        // changes into the study.
        program = fs::canonical(programDir.path());
        fs::create_directories(program / "EXAMPLES DATA");
        // The example archive is placed where the main window's example setup looks for it.
        fs::copy_file(TESSARET_EXAMPLE_ZIP, program / "EXAMPLES DATA" / "IRELAND.ZIP");
    }
    // The destructor body runs before the members are destroyed, so the current directory leaves
    // the temporary tree before it is removed.
    ~WeightsWindowTest() override { fs::current_path(fs::temp_directory_path()); }

    TempDir programDir;
    fs::path program;
    ModalScript script;
};

TEST_F(WeightsWindowTest, ExampleStudyFromTheMainWindowToEverySixMethods) {
    TMainWindow window(ProgramPaths::In(program));
    // The first step picks the first example, and the second dismisses the message that follows.
    script
        .Then([](QWidget* w) {
            auto* dlg = As<TPickAnExampleDlg>(w);
            dlg->Radios.at(0)->setChecked(true);
            dlg->OKBtn->click();
        })
        .Then([](QWidget* w) { As<TCstmMssgDlg>(w)->OKBtn->click(); });
    Choose(window, "SetUpExampleItem");
    const fs::path study = program / "EXAMPLE";
    // Setting up the example also makes the study the current directory.
    ASSERT_EQ(fs::current_path(), study);
    // The example's objective loses its designation: linear programming has
    // no objective to start with.
    EventTable events = ReadObjectiveEvents(study);
    // Entries are numbered from 1. Each record's code is replaced with its undesignated type.
    for (int e = 1; e <= kEventEntryCount; ++e) {
        ProbStatement& r = events[static_cast<std::size_t>(e)].Record;
        r.Code = static_cast<std::uint8_t>(UndesignatedType(r.Code));
    }
    WriteObjectiveEvents(study, events);

    RecordingBox box;
    ScriptedPriority priority;
    ScriptedEditing editing;
    // Collected inside the scripted window and compared after it closes.
    std::vector<std::string> runs; // what each run left in VEZOZUVA.$$$
    std::vector<std::string> cli;
    std::vector<fs::path> resultsShown; // the results view after each run with weights
    bool scenarioDone = false;

    // The whole scenario runs inside this handler, because the weights window opened by the click
    // below is modal.
    script.Then([&](QWidget* w) {
        auto* dlgp = As<TMixedOutlooksDlg>(w);
        ASSERT_NE(dlgp, nullptr);
        TMixedOutlooksDlg& dlg = *dlgp;
        // The recorded messages, the scripted statement editing and the captured results view
        // replace the window's own parts. Priority attaches to the same parts before the window
        // uses them.
        box = RecordingBox(&dlg);
        WeightsWindowParts parts;
        parts.Messages = &box;
        parts.StatementEditing = &editing;
        parts.ShowResults = [&](const fs::path& dir) { resultsShown.push_back(dir); };
        priority.Attach(dlg, parts);
        dlg.UseParts(parts);
        // The destructor rejects the window if it is still visible, so the modal call returns even
        // when an ASSERT leaves the handler early.
        struct Closer {
            TMixedOutlooksDlg& dlg;
            ~Closer() {
                if (dlg.isVisible()) {
                    dlg.done(QDialog::Rejected);
                }
            }
        } closer{dlg};

        EXPECT_EQ(dlg.windowTitle().toStdString(),
                  "Mix Outlooks & Compute Weights Module - [" + study.string() + "/]");
        ASSERT_EQ(dlg.TitleLabels.size(), 3u);
        EXPECT_EQ(dlg.TitleLabels[2]->text().toStdString(), "VAL");
        EXPECT_EQ(dlg.TitleLabels[1]->x(), 106 * 2 - 103);
        EXPECT_EQ(dlg.ListBoxes[1]->x(), 106 * 2 - 104);
        // The first list ends exactly at the bottom of the client area.
        EXPECT_EQ(dlg.ListBoxes[0]->geometry().bottom() + 1, dlg.ClientHeight());

        // Linear programming without an objective: the error, no run, and the
        // window comes back.
        ChooseMethod(dlg, 3);
        EXPECT_EQ(dlg.LblComputationMethod->text().toStdString(),
                  "Use linear programming solution");
        Choose(dlg, "CalculateWeightsItem");
        ASSERT_EQ(box.Captions(), std::vector<std::string>{"Linear Programming Error"});
        EXPECT_EQ(box.shown[0].text,
                  "Objective function is undefined!\r\rWeights computation aborted!");
        // No priority call was made, the window is restored, and no result file was written.
        EXPECT_TRUE(priority.calls.empty());
        EXPECT_TRUE(StateOf(dlg).restored);
        EXPECT_FALSE(StudyFileExists(study, "VEZOZUVA.$$$"));

        // Pick two of the three areas: two columns with default priorities.
        script.Then([](QWidget* p) {
            auto* pick = As<TPickAppDlg>(p);
            ASSERT_EQ(pick->Boxes.size(), 3u);
            pick->Boxes[2]->setChecked(false);
            pick->OKBtn->click();
        });
        Choose(dlg, "PickOutlooksItem");
        ASSERT_EQ(dlg.ListBoxes.size(), 2u);
        EXPECT_EQ(dlg.TitleLabels[1]->text().toStdString(), "SNN");

        // Leave the first two constraints (a pair) out: ctrl-click toggles.
        QListWidget* list = dlg.ListBoxes[0];
        ASSERT_GT(list->count(), 4);
        // Ctrl-click toggles rows 0 and 1 off while leaving row 2 selected.
        for (int row : {0, 1}) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualItemRect(list->item(row)).center());
        }
        // The list selection is written through to the study's table, whose areas are numbered
        // from 1.
        const auto& firstArea = dlg.Module().Study().Table.Area(1).List;
        EXPECT_FALSE(firstArea[0].Selected);
        EXPECT_FALSE(firstArea[1].Selected);
        EXPECT_TRUE(firstArea[2].Selected);

        // The method line cycles on a click.
        std::vector<std::string> labels;
        // Starting from linear programming, set by method 3 above, three clicks step through most
        // outlooks and all years and then back to linear programming.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(dlg.WindowPane, Qt::LeftButton, {}, QPoint(40, 5));
            QApplication::processEvents();
            labels.push_back(dlg.LblComputationMethod->text().toStdString());
        }
        EXPECT_EQ(labels, (std::vector<std::string>{"Use most climatic outlooks",
                                                    "Use all input time series",
                                                    "Use linear programming solution"}));

        // An AND of a new event and an old one becomes the objective.
        editing.area = "SNN";
        editing.record = events[6].Record; // precipitation below the lower tercile, June-August
        // New appends an event, which is last in Display. A click on event 3 and a shift-click on
        // the new one form an AND, and a right click on the AND makes it the objective, shown with
        // Max Prob.
        script.Then([&](QWidget* p) {
            auto* ev = As<TObjectiveFunctionEventsDlg>(p);
            ev->NewBtn->click();
            QApplication::processEvents();
            const int added = ev->Model().Display().back();
            QTest::mouseClick(ev->EventFieldLbl, Qt::LeftButton, {}, ev->EventPoint(3));
            QTest::mouseClick(ev->EventFieldLbl, Qt::LeftButton, Qt::ShiftModifier,
                              ev->EventPoint(added));
            const int andEvent = ev->Model().Selected();
            EXPECT_EQ(ev->Model().EventText(andEvent),
                      "[02*" + TObjectiveEventsDialog::NumberText(added) + "]");
            QTest::mouseClick(ev->EventFieldLbl, Qt::RightButton, {}, ev->EventPoint(andEvent));
            EXPECT_EQ(ev->ComboEventLbl->text().toStdString(),
                      "Max Prob" + ev->Model().EventText(andEvent));
            ev->OKBtn->click();
        });
        Choose(dlg, "SetLPObjectiveItem");
        // The checks expect the new event in entry 7 with area SNN, and the AND in entry 8
        // carrying the objective mark.
        const EventTable saved = ReadObjectiveEvents(study);
        EXPECT_EQ(saved[8].Record.Code, kEventAnd + kObjectiveMark);
        EXPECT_EQ(saved[7].Area, "SNN");

        // Every method; the first run reorders two constraints.
        priority.reorder = [&](std::vector<RankedConstraint>& ranked, bool parametric) {
            if (priority.calls.size() == 1) {
                std::swap(ranked[0], ranked[1]);
            }
            if (parametric) {
                ChooseDistributions(ranked);
            }
        };
        // Messages from before the loop. Each run must add at least one, including the report that
        // contains "actually used out of the".
        std::size_t shownBefore = box.shown.size();
        int ticksWhileComputing = 0;
        for (int method = 1; method <= 6; ++method) {
            ChooseMethod(dlg, method);
            const std::size_t calls = priority.calls.size();
            // Runs while the engine computes. The window is shrunk to height 0 with a wait cursor.
            // Both Run and the action are tried again, and the one-call check below shows they
            // start nothing. The timer counts a tick only if the event loop runs during
            // computation.
            priority.during = [&] {
                // shrunk to its caption, and a second Calculate does nothing
                EXPECT_FALSE(StateOf(dlg).restored);
                EXPECT_EQ(dlg.height(), 0);
                EXPECT_EQ(dlg.cursor().shape(), Qt::WaitCursor);
                dlg.Run(WeightsCommand::CalculateWeights);
                dlg.Action(WeightsCommand::CalculateWeights)->trigger();
                QApplication::processEvents();
                // the event loop goes on while the engine runs
                QTimer::singleShot(0, &dlg,
                                   [&] { ticksWhileComputing += dlg.Module().Computing(); });
            };
            Choose(dlg, "CalculateWeightsItem");
            priority.during = nullptr;
            // Exactly one priority call per run, despite the repeated Calculate inside during.
            EXPECT_EQ(priority.calls.size(), calls + 1) << method;
            EXPECT_TRUE(StateOf(dlg).restored);
            ASSERT_GT(box.shown.size(), shownBefore) << method;
            bool report = false;
            for (std::size_t i = shownBefore; i < box.shown.size(); ++i) {
                // Every message of the run appears with the window restored.
                EXPECT_TRUE(box.states[i].restored) << method << ": " << box.shown[i].text;
                report = report ||
                         box.shown[i].text.find("actually used out of the") != std::string::npos;
            }
            EXPECT_TRUE(report) << method;
            shownBefore = box.shown.size();
            // The window's result is stored next to the tool's result on the same choices.
            runs.push_back(ReadFile(StudyFile(study, "VEZOZUVA.$$$")));
            cli.push_back(CliWeights(dlg, study, method));
        }

        // One tick per method, each seen while Computing was set.
        EXPECT_EQ(ticksWhileComputing, 6);

        // A pair given a three-parameter distribution cannot be fitted: the
        // message, then the priority dialog again with the failed rows, where
        // the user picks a distribution that fits.
        bool failFit = true;
        // The first call gives the pair a three-parameter distribution, which fails. The retry,
        // which comes with failed rows, sets a two-parameter one.
        priority.reorder = [&](std::vector<RankedConstraint>& ranked, bool) {
            if (failFit) {
                ranked[0].Distribution = 3; // Ga3
                ranked[1].Distribution = 3;
                failFit = false;
            } else if (!priority.calls.back().failed.empty()) {
                ranked[0].Distribution = 1; // No2
                ranked[1].Distribution = 1;
            }
        };
        ChooseMethod(dlg, 4);
        Choose(dlg, "CalculateWeightsItem");
        // Exactly one more message, the fit error.
        ASSERT_EQ(box.shown.size(), shownBefore + 1);
        EXPECT_EQ(box.shown.back().text,
                  "There was an error in fitting a distribution!\r\rWeights computation aborted!");
        EXPECT_TRUE(box.states.back().restored);
        // The last call carried the failed rows and came with the window restored and not
        // computing. The call before it had none.
        ASSERT_GE(priority.calls.size(), 2u);
        EXPECT_FALSE(priority.calls.back().failed.empty());
        EXPECT_TRUE(priority.calls.back().state.restored);
        EXPECT_FALSE(priority.calls.back().computing);
        EXPECT_TRUE(priority.calls[priority.calls.size() - 2].failed.empty());

        // Set only if the handler got this far, so an early ASSERT shows up as a failure after the
        // click.
        scenarioDone = true;
        Choose(dlg, "QuitItem");
        EXPECT_FALSE(dlg.isVisible());
    });
    // Opens the modal weights window, and the handler above runs inside this call until Quit.
    QTest::mouseClick(window.WeightsBtn, Qt::LeftButton);
    EXPECT_TRUE(scenarioDone);
    ASSERT_EQ(runs.size(), 6u);
    // Every method's window result must be non-empty and equal to the tool's. Methods 1 and 3 must
    // differ.
    for (std::size_t m = 0; m < runs.size(); ++m) {
        EXPECT_FALSE(runs[m].empty()) << m + 1;
        EXPECT_EQ(runs[m], cli[m]) << "method " << m + 1;
    }
    EXPECT_NE(runs[0], runs[2]);
    // The view opens from the event loop after a run's messages; the engine
    // runs of later methods give the earlier ones their turn.
    ASSERT_FALSE(resultsShown.empty());
    EXPECT_EQ(resultsShown.front(), study);

    // Closing kept the choices; the window shows them again.
    EXPECT_EQ(ReadMixedAreas(study), (std::vector<std::string>{"DUB", "SNN"}));
    EXPECT_TRUE(StudyFileExists(study, "PRIORITY.$$$"));
    EXPECT_TRUE(StudyFileExists(study, "DSTRBTNS.$$$"));
    // Reopening shows the saved state: rows 0 and 1 still deselected, method 4 from the last run,
    // and nonzero distributions, which are searched across every area's entries 1 to 100.
    script.Then([&](QWidget* w) {
        auto* dlg = As<TMixedOutlooksDlg>(w);
        ASSERT_EQ(dlg->ListBoxes.size(), 2u);
        EXPECT_FALSE(dlg->ListBoxes[0]->item(0)->isSelected());
        EXPECT_FALSE(dlg->ListBoxes[0]->item(1)->isSelected());
        EXPECT_TRUE(dlg->ListBoxes[0]->item(2)->isSelected());
        EXPECT_EQ(dlg->LblComputationMethod->text().toStdString(), "Use all input time series");
        EXPECT_EQ(MethodOfSettings(dlg->Module().Settings()), 4);
        EXPECT_EQ(dlg->Module().Study().Table.Area(1).Distributions[3], 1);
        bool anyCode = false;
        for (int a = 1; a <= dlg->Module().Study().Table.AreaCount(); ++a) {
            for (int s = 1; s <= 100; ++s) {
                anyCode =
                    anyCode ||
                    dlg->Module().Study().Table.Area(a).Distributions[static_cast<std::size_t>(
                        s)] != 0;
            }
        }
        EXPECT_TRUE(anyCode);
        dlg->close();
    });
    QTest::mouseClick(window.WeightsBtn, Qt::LeftButton);
    EXPECT_TRUE(script.Done());
}

TEST_F(WeightsWindowTest, KeepsItsPlaceAndFitsItsListsToTheClientArea) {
    TempDir study;
    ASSERT_TRUE(UnpackExample(study.path()));
    {
        // The first window lives in its own scope, so it is destroyed before the second one opens.
        TMixedOutlooksDlg dlg(program, study.path(), nullptr);
        ASSERT_TRUE(dlg.Open());
        tessaret::testing::ShowSettled(dlg);
        dlg.move(60, 70);
        dlg.resize(520, 330);
        QApplication::processEvents();
        // After the resize, every list still ends at the bottom of the client area.
        for (QListWidget* list : dlg.ListBoxes) {
            EXPECT_EQ(list->geometry().bottom() + 1, dlg.ClientHeight());
        }
        TProfile p;
        // MXDOTLKS.INI in the program directory keeps the width and the frame's x position.
        p.FileName = (program / "MXDOTLKS.INI").string();
        p.Section = "locations";
        p.Entry = "MainWindowLocW";
        EXPECT_EQ(p.Value(), 520);
        p.Entry = "MainWindowLocX";
        EXPECT_EQ(p.Value(), dlg.frameGeometry().x());
        dlg.close(); // nothing changed: no question
        EXPECT_FALSE(dlg.isVisible());
    }
    TMixedOutlooksDlg again(program, study.path(), nullptr);
    ASSERT_TRUE(again.Open());
    // The second window opens at the size the first one stored.
    EXPECT_EQ(again.size(), QSize(520, 330));
}

// Alt and a letter reach exactly one item of each menu.
TEST_F(WeightsWindowTest, EveryMenuItemHasALetterOfItsOwn) {
    TempDir study;
    ASSERT_TRUE(UnpackExample(study.path()));
    TMixedOutlooksDlg dlg(program, study.path(), nullptr);
    ASSERT_TRUE(dlg.Open());
    ASSERT_NE(dlg.findChild<QAction*>("ShowResults"), nullptr);
    for (QAction* top : dlg.MenuBar->actions()) {
        std::set<QChar> letters;
        for (const QAction* item : top->menu()->actions()) {
            // Escaped "&&" pairs are removed first, so a literal ampersand is not taken for a
            // mnemonic. The letter is lowered, so case does not matter, and insert fails on a
            // repeat.
            const QString text = item->text().replace("&&", "");
            const qsizetype at = text.indexOf('&');
            if (!item->isSeparator() && at >= 0 && at + 1 < text.size()) {
                EXPECT_TRUE(letters.insert(text[at + 1].toLower()).second)
                    << top->text().toStdString() << ": " << item->text().toStdString();
            }
        }
    }
}

TEST_F(WeightsWindowTest, NewEventOpensTheStatementEditorInEventMode) {
    TempDir study;
    ASSERT_TRUE(UnpackExample(study.path()));
    TMixedOutlooksDlg dlg(program, study.path(), nullptr);
    ASSERT_TRUE(dlg.Open());
    dlg.show();
    // Linear programming is switched on before the objective command.
    Choose(dlg, "UseLinearProgrammingItem");
    bool eventMode = false;
    // New opens the editor modally, so the second step answers it while NewBtn's click is still
    // running. The dialog is then cancelled.
    script
        .Then([](QWidget* w) {
            auto* ev = As<TObjectiveFunctionEventsDlg>(w);
            ev->resize(600, 300);
            ev->NewBtn->click();
            ev->CancelBtn->click();
        })
        .Then([&](QWidget* w) {
            auto* editor = As<TDefineUserProbConstrDlg>(w);
            eventMode = editor->Model().Mode() == EditorMode::Event;
            editor->CancelBtn->click();
        });
    Choose(dlg, "SetLPObjectiveItem");
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(eventMode);
    // the dialog's size is kept for the next opening
    TProfile p;
    // 600 is the width the events dialog was resized to.
    p.FileName = (program / "MXDOTLKS.INI").string();
    p.Section = "locations";
    p.Entry = "ObjtvFuncPickBxDlgLocW";
    EXPECT_EQ(p.Value(), 600);
}

} // namespace
} // namespace tessaret::ui
