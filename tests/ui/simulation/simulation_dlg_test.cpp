// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/climate_file.h"
#include "climate/simulate_file.h"
#include "support/climate_fixtures.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/message_box.h"
#include "ui/simulation/simulation_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace tessaret::ui {
namespace {

namespace fs = std::filesystem;
using testing::App;
using testing::As;
using testing::Choose;
using testing::ModalScript;

// Fixture for the simulation window tests. Each test gets fresh program and study directories, and
// the study holds two climate files, ABC and DEF. DEF's data run to the end of 2001, and the first
// test expects a forecast start of 1 Jan 2002, the day after.
class SimulationDlgTest : public ::testing::Test {
protected:
    SimulationDlgTest() {
        // App comes first, so the application object exists before any widget is built.
        App();
        testing::WriteClimate(study.path(), "ABC", 1, 1, 1950, 30, 6, 2000);
        testing::WriteClimate(study.path(), "DEF", 1, 3, 1948, 31, 12, 2001);
    }

    // A fresh study set up with both areas, shown as the main window shows it.
    void SetUpBothAreas(TSimulationDlg& dlg) {
        // Open loads the study, and show makes the window visible as the main window leaves it.
        dlg.Open();
        dlg.show();
        // The handler is queued before Choose because SelectAreasItem opens the pick dialog
        // modally, and the script answers it from inside that call.
        script.Then([](QWidget* w) {
            auto* pick = As<TPickAppDlg>(w);
            EXPECT_EQ(pick->windowTitle().toStdString(), "Pick Applications");
            // Checking every box selects both areas, which makes the settings valid and enables
            // saving.
            for (QCheckBox* b : pick->Boxes) {
                b->setChecked(true);
            }
            pick->OKBtn->click();
        });
        Choose(dlg, "SelectAreasItem");
    }

    // The program directory receives the window's own INI file, and the study directory receives
    // the climate and simulation files.
    testing::TempDir program, study;
    // Answers each modal dialog that a command opens, in queue order; Done tells whether every
    // queued step was used.
    ModalScript script;
};

TEST_F(SimulationDlgTest, SettingUpAndSavingWritesAReadableSettingsFile) {
    TSimulationDlg dlg(program.path(), study.path(), nullptr);
    dlg.Open();
    // Before any area is chosen there is nothing to save or change, so both items are disabled,
    // and the length item has no tab-separated value after its text.
    EXPECT_FALSE(dlg.Action(SimulationCommand::SaveInformation)->isEnabled());
    EXPECT_FALSE(dlg.Action(SimulationCommand::ChangeForecastLength)->isEnabled());
    EXPECT_EQ(dlg.Action(SimulationCommand::ChangeForecastLength)->text().toStdString(),
              "&Change Forecast Length...");
    SetUpBothAreas(dlg);
    // This is an ASSERT, so the checks below never run on invalid settings.
    ASSERT_TRUE(dlg.Module().Settings().Valid);
    QAction* save = dlg.Action(SimulationCommand::SaveInformation);
    EXPECT_TRUE(save->isEnabled());
    // The text after the tab shows the current value: the start is the data end, the day after
    // DEF's last day.
    EXPECT_EQ(dlg.Action(SimulationCommand::StartAtDataEnd)->text().toStdString(),
              "&Start Forecast at Data End\t(1 Jan 2002)");
    EXPECT_TRUE(dlg.Action(SimulationCommand::StartAtDataEnd)->isChecked());
    EXPECT_EQ(dlg.Action(SimulationCommand::ChangeForecastLength)->text().toStdString(),
              "&Change Forecast Length...\t(12 months)");
    // the pane shows the rows and the areas
    ASSERT_GE(dlg.RowCaptions.size(), 5u);
    EXPECT_EQ(dlg.RowCaptions[0]->text().toStdString(), "Forecast Start Date:");
    EXPECT_EQ(dlg.RowValues[0]->text().toStdString(), "1 Jan 2002");
    // Row 4 reports how many of the available areas are selected, here both.
    EXPECT_EQ(dlg.RowValues[4]->text().toStdString(), "2 of 2");
    ASSERT_GE(dlg.AreaLabels.size(), 2u);
    EXPECT_EQ(dlg.AreaLabels[1]->text().toStdString(), "DEF");
    EXPECT_TRUE(dlg.WindowPane->text().isEmpty());

    // Saving clears the unsaved state and disables the item again. The file read back lists the
    // areas in order, with the default 12-month length.
    Choose(dlg, "SaveInformationItem");
    EXPECT_FALSE(dlg.Action(SimulationCommand::SaveInformation)->isEnabled());
    SimulateFileContents c;
    ASSERT_TRUE(ReadSimulateFile(study.path(), c));
    EXPECT_EQ(c.Areas, (std::vector<std::string>{"ABC", "DEF"}));
    EXPECT_EQ(c.ForecastLength, 12);
    // nothing unsaved: quitting asks nothing
    Choose(dlg, "QuitItem");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(script.Done());
}

TEST_F(SimulationDlgTest, InfeasibleChangeIsRefusedAndKeepsThePreviousValues) {
    TSimulationDlg dlg(program.path(), study.path(), nullptr);
    SetUpBothAreas(dlg);
    // the longest forecast the data allow, then a historical start one day later
    script.Then([](QWidget* w) {
        auto* entry = As<TSlctYearDlg>(w);
        entry->Field->Edit->setText(QString::number(entry->Field->Maximum));
        entry->OKBtn->click();
    });
    Choose(dlg, "ChangeForecastLengthItem");
    // A copy of the settings, so the refused change can be compared against it.
    const auto before = dlg.Module().Settings();
    std::string refusal;
    // Two steps in order: the date entry, then the error box. Refusal records the box's title and
    // message together.
    script
        .Then([&](QWidget* w) {
            auto* entry = As<TSlctDayAndMonthDlg>(w);
            // Moving the historical start one day later no longer fits with the maximum length.
            entry->DayField->Edit->setText(QString::number(before.HistStartDay + 1));
            entry->OKBtn->click();
        })
        .Then([&](QWidget* w) {
            auto* box = As<TCstmMssgDlg>(w);
            refusal =
                box->windowTitle().toStdString() + ": " + box->MssgField->text().toStdString();
            box->OKBtn->click();
        });
    Choose(dlg, "InputHistoricalStartItem");
    EXPECT_EQ(
        refusal,
        "Application Error: Infeasible combination of Forecast Start Date, Historical Data Start, "
        "and Forecast Length!  Previous values are preserved.");
    // The refusal leaves both the historical start and the length at their old values.
    EXPECT_EQ(dlg.Module().Settings().HistStartDay, before.HistStartDay);
    EXPECT_EQ(dlg.Module().Settings().ForecastLength, before.ForecastLength);
    EXPECT_TRUE(script.Done());
}

TEST_F(SimulationDlgTest, QuitWithUnsavedChangesAsksFirst) {
    TSimulationDlg dlg(program.path(), study.path(), nullptr);
    SetUpBothAreas(dlg);
    std::string question;
    // Answering No cancels the quit, so the window stays open with its changes.
    script.Then([&](QWidget* w) {
        auto* box = As<TCstmMssgDlg>(w);
        question = box->windowTitle().toStdString();
        box->NoBtn->click();
    });
    Choose(dlg, "QuitItem");
    EXPECT_EQ(question, "Quit Without Saving?");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.Module().Settings().Dirty); // staying keeps every change
    // The second close is answered Yes. Quitting without saving leaves no SIMULATE.$$$ in the
    // study.
    script.Then([](QWidget* w) { As<TCstmMssgDlg>(w)->YesBtn->click(); });
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(fs::exists(study / "SIMULATE.$$$"));
}

TEST_F(SimulationDlgTest, CompactModeHidesThePaneAndKeepsItsOwnSize) {
    TSimulationDlg dlg(program.path(), study.path(), nullptr);
    SetUpBothAreas(dlg);
    // fullHeight is measured after this resize, so it is the size stored for mode 1.
    dlg.resize(480, 260);
    const int fullHeight = dlg.height();
    // The first toggle switches to mode 0, which hides every caption and area label and shrinks
    // the window.
    Choose(dlg, "InformationDisplayItem");
    EXPECT_EQ(dlg.Module().DisplayMode(), 0);
    EXPECT_LT(dlg.height(), fullHeight);
    for (QLabel* l : dlg.RowCaptions) {
        EXPECT_TRUE(l->isHidden());
    }
    for (QLabel* l : dlg.AreaLabels) {
        EXPECT_TRUE(l->isHidden());
    }
    // The text shows the current mode, 0, and after the tab the mode that choosing the item sets.
    EXPECT_EQ(dlg.Action(SimulationCommand::InformationDisplay)->text().toStdString(),
              "&Information Display = 0;\tSet = 1");
    // Toggling back restores exactly the mode-1 height, because each mode keeps its own stored
    // size.
    Choose(dlg, "InformationDisplayItem");
    EXPECT_EQ(dlg.height(), fullHeight);
    TProfile p;
    // The settings live in SIMULATN.INI in the program directory: the mode under main, and the
    // mode-1 size under locations as W1 and H1.
    p.FileName = (program / "SIMULATN.INI").string();
    p.Section = "main";
    p.Entry = "DisplayMode";
    EXPECT_EQ(p.Text(), "1");
    p.Section = "locations"; // each display mode keeps its own size
    p.Entry = "MainWindowLocW1";
    EXPECT_EQ(p.Value(), 480);
    p.Entry = "MainWindowLocH1";
    EXPECT_EQ(p.Value(), 260);
    // The setup left unsaved changes, so closing asks a question, and the script answers Yes.
    script.Then([](QWidget* w) { As<TCstmMssgDlg>(w)->YesBtn->click(); });
    dlg.close();
}

TEST_F(SimulationDlgTest, ClimateFilesBuiltWithTheToolEnableSelectAreasAtOnce) {
    // A directory of its own, separate from the fixture's study, holding only GHI.
    testing::TempDir texts;
    testing::WriteClimate(texts.path(), "GHI", 1, 1, 1960, 31, 12, 1999);
    testing::ScriptedMessageBox quiet;
    ASSERT_TRUE(ConvertClimateToText(texts.path(), "CLIMATE.GHI", quiet));
    // After the conversion CLIMATE.GHI is removed, so the directory has no climate file and
    // SelectAreas starts disabled.
    fs::remove(texts / "CLIMATE.GHI");
    TSimulationDlg dlg(program.path(), texts.path(), nullptr);
    dlg.Open();
    dlg.show();
    ASSERT_FALSE(dlg.Action(SimulationCommand::SelectAreas)->isEnabled());
    std::string result;
    script
        .Then([](QWidget* w) {
            auto* pick = As<TPickAppDlg>(w);
            for (QCheckBox* b : pick->Boxes) {
                b->setChecked(true);
            }
            pick->OKBtn->click();
        })
        .Then([&](QWidget* w) {
            auto* box = As<TCstmMssgDlg>(w);
            result = box->MssgField->text().toStdString();
            box->OKBtn->click();
        });
    // Triggering the action instead of using Choose lets the command run from the event loop.
    // qWaitFor keeps processing events until both script steps have run and the result message is
    // captured.
    dlg.Action(SimulationCommand::BuildClimateFile)->trigger(); // runs from the event loop
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done() && !result.empty(); }));
    QTest::qWait(20); // the menus are rebuilt after the command
    EXPECT_FALSE(result.empty());
    // The build recreated CLIMATE.GHI, and the rebuilt menus now enable SelectAreas.
    EXPECT_TRUE(fs::exists(texts / "CLIMATE.GHI"));
    EXPECT_TRUE(dlg.Action(SimulationCommand::SelectAreas)->isEnabled());
}

TEST_F(SimulationDlgTest, ADirectoryWithoutClimateFilesOffersTheFormatDescription) {
    // An empty directory has no climate files, so SelectAreas is disabled from the start.
    testing::TempDir empty;
    TSimulationDlg dlg(program.path(), empty.path(), nullptr);
    dlg.Open();
    EXPECT_FALSE(dlg.Action(SimulationCommand::SelectAreas)->isEnabled());
    std::vector<std::string> captions;
    // Instructions first shows an error box, and answering Yes to it opens the format description.
    // The captions are collected in the order the boxes appear.
    script
        .Then([&](QWidget* w) {
            auto* box = As<TCstmMssgDlg>(w);
            captions.push_back(box->windowTitle().toStdString());
            box->YesBtn->click();
        })
        .Then([&](QWidget* w) {
            auto* box = As<TCstmMssgDlg>(w);
            captions.push_back(box->windowTitle().toStdString());
            box->OKBtn->click();
        });
    Choose(dlg, "InstructionsItem");
    EXPECT_EQ(captions, (std::vector<std::string>{"Application Error", "CLIMATE.??? File Format"}));
}

} // namespace
} // namespace tessaret::ui
