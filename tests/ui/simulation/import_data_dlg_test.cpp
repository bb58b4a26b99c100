// SPDX-License-Identifier: GPL-3.0-or-later
// "Import Daily Data..." in the simulation window, driven through the real
// dialog: guesses, preview, import, and the window's areas afterwards.
#include "foundation/files.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/message_box.h"
#include "ui/simulation/import_data_dlg.h"
#include "ui/simulation/simulation_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tessaret::ui {
namespace {

using testing::App;
using testing::As;
using testing::Choose;
using testing::ModalScript;

constexpr const char* kCsv = "Station Name: HILLTOP\nLatitude: 52.1\n\n"
                             "date;tmax;tmin;rain\n"
                             "2000-01-01;10,0;5,0;1,0\n2000-01-02;11,0;5,0;0\n"
                             "2000-01-04;12,0;6,0;0\n2000-01-05;12,0;6,0;0\n";

class ImportDataDlgTest : public ::testing::Test {
protected:
    ImportDataDlgTest() {
        App();
        study.Write("hill.csv", kCsv);
    }
    testing::TempDir program, study;
    ModalScript script;
};

TEST_F(ImportDataDlgTest, GuessesPreviewsImportsAndTheWindowGainsTheArea) {
    // The window opens on a study without climate files, so the count starts at 0.
    TSimulationDlg dlg(program.path(), study.path(), nullptr);
    dlg.Open();
    dlg.show();
    ASSERT_EQ(dlg.Module().ClimateFileCount(), 0);
    QAction* import = dlg.Action(SimulationCommand::ImportDailyData);
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->text().toStdString(), "Import Daily Data...");

    std::string confirmation;
    // The steps run in the order the modal dialogs open: first the import dialog, then the
    // confirmation it raises.
    script
        .Then([&](QWidget* w) {
            auto* d = As<TImportDataDlg>(w);
            // Choosing the file fills in the guesses and the preview checked below.
            d->ChooseFile(QString::fromStdString((study / "hill.csv").string()));
            // The guesses: columns, date form, an area from the station name.
            EXPECT_EQ(d->DateColumnEdit->text().toStdString(), "date");
            EXPECT_EQ(d->DateFormatEdit->text().toStdString(), "%Y-%m-%d");
            EXPECT_EQ(d->TMaxEdit->text().toStdString(), "tmax");
            EXPECT_EQ(d->PrecipEdit->text().toStdString(), "rain");
            // The area code is the first three letters of the station name HILLTOP.
            EXPECT_EQ(d->AreaEdit->text().toStdString(), "HIL");
            EXPECT_TRUE(d->PreviewText->toPlainText().startsWith("date;tmax;tmin;rain\n"));
            // "10,0" needs the decimal comma: the problem shows in place.
            EXPECT_TRUE(d->ProblemLabel->isVisible());
            EXPECT_EQ(d->ProblemLabel->text().toStdString(),
                      "hill.csv, line 5: the tmax value \"10,0\" is no number");
            d->DecimalCommaCheck->setChecked(true);
            d->FillCheck->setChecked(true);
            // After the two options are set, Preview reads the file again; the gap on 3 Jan is now
            // filled, which makes 5 days from 4 rows.
            d->PreviewButton->click();
            EXPECT_FALSE(d->ProblemLabel->isVisible());
            EXPECT_TRUE(d->ReportText->toPlainText().contains(
                "Filled: 3 Jan 2000 temperature 85 (mean of 80 and 90)"));
            d->ImportButton->click();
        })
        .Then([&](QWidget* w) {
            auto* box = As<TCstmMssgDlg>(w);
            confirmation =
                box->windowTitle().toStdString() + ": " + box->MssgField->text().toStdString();
            box->OKBtn->click();
        });
    // Choose triggers the menu item by name and returns only after both scripted dialogs have
    // closed.
    Choose(dlg, "ImportDailyDataItem");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(confirmation, "Operation Successful: ASCIDATA.HIL, CLIMATE.HIL and IMPORT.HIL "
                            "written: 5 days from 1 Jan 2000 to 5 Jan 2000.");
    EXPECT_TRUE(StudyFileExists(study.path(), "CLIMATE.HIL"));
    // As after the conversion tools, the window reads the study's new areas.
    EXPECT_EQ(dlg.Module().ClimateFileCount(), 1);
    EXPECT_TRUE(dlg.Action(SimulationCommand::SelectAreas)->isEnabled());
}

// The dialog is built directly on a model and a dialog owner, without the simulation window, while
// a CLIMATE.HIL record already exists.
TEST_F(ImportDataDlgTest, AnExistingRecordIsReplacedOnlyWhenTheUserSaysSo) {
    study.Write("CLIMATE.HIL", "old");
    TImportDataModel model(study.path());
    TProfile profile;
    profile.FileName = (program / "SIMULATN.INI").string();
    QWidget owner;
    DialogOwner dialogOwner(profile, &owner);
    TImportDataDlg d(model, dialogOwner, nullptr);
    d.ChooseFile(QString::fromStdString((study / "hill.csv").string()));
    d.DecimalCommaCheck->setChecked(true);
    // The slash breaks the area-code rule, so the import stops before any question is asked; the
    // lower-case "hil" then passes and appears as HIL in the question.
    d.AreaEdit->setText("h/1");
    d.ImportButton->click();
    EXPECT_EQ(d.ProblemLabel->text().toStdString(),
              "The area code must be one to three letters or digits.");
    d.AreaEdit->setText("hil");
    std::vector<std::string> captions;
    script.Then([&](QWidget* w) {
        auto* box = As<TCstmMssgDlg>(w);
        captions.push_back(box->windowTitle().toStdString() + ": " +
                           box->MssgField->text().toStdString());
        // Answering No keeps the old record and writes no ASCIDATA.HIL.
        box->NoBtn->click();
    });
    d.ImportButton->click();
    EXPECT_EQ(captions, std::vector<std::string>{"Replace Record?: CLIMATE.HIL already exists. Do "
                                                 "you want to replace the record of area HIL?"});
    EXPECT_EQ(study.Read("CLIMATE.HIL"), "old");
    EXPECT_FALSE(StudyFileExists(study.path(), "ASCIDATA.HIL"));
}

} // namespace
} // namespace tessaret::ui
