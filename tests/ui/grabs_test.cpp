// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of every window for a person to look at: written only when
// TESSARET_GRAB_DIR names a directory.
#include "climate/simulate_file.h"
#include "modules/common/example_setup.h"
#include "modules/common/zip_archive.h"
#include "outlooks/outlook_areas.h"
#include "support/climate_fixtures.h"
#include "support/sample_statements.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/ui_grabs.h"
#include "support/ui_test_support.h"
#include "ui/common/message_box.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/statement_dialogs.h"
#include "ui/main/main_window.h"
#include "ui/outlooks/outlooks_dlg.h"
#include "ui/outlooks/priority_pick_box_dlg.h"
#include "ui/simulation/import_data_dlg.h"
#include "ui/simulation/simulation_dlg.h"
#include "ui/weights/mixed_priority_pick_box_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

namespace tessaret::ui {
namespace {

namespace fs = std::filesystem;

// Gets Grab and the output directory out from GrabTest.
class Grabs : public testing::GrabTest {};

// Grabs each of the five kinds at both symbol sizes. The question kind has Yes/No, the exclamation
// kind has Yes, No and OK, and the rest only OK. The long text wraps, and "\r\r" starts a second
// paragraph.
TEST_F(Grabs, MessageBoxes) {
    const char* names[] = {"exclamation", "stophand", "information", "question", "agency"};
    for (bool small : {false, true}) {
        SetSmallSymbolsShown(small);
        for (int kind = 0; kind <= 4; ++kind) {
            TCstmMssgDlg box;
            const int buttons = kind == 3   ? Buttons::YesNo
                                : kind == 0 ? Buttons::Yes | Buttons::No | Buttons::OK
                                            : Buttons::OK;
            box.Prepare("Caption",
                        "YRLA's && EC's outlooks: a message text that is long enough to wrap over "
                        "more than one line of the box.\r\rSecond paragraph.",
                        kind, buttons);
            Grab(box, std::string("msg_") + names[kind] + (small ? "_small" : "_large"));
        }
    }
    // Small symbols stay on for the remaining boxes.
    SetSmallSymbolsShown(true);
    // Label and action pairs line up; the question before an example replaces files.
    TCstmMssgDlg help;
    help.Prepare("Selection Information",
                 "Select:\tleft-click\rDesignate:\tright-click\r\rAND:\tshift-left-click\rOR:\t"
                 "ctrl-left-click\rComplement:\talt-left-click",
                 static_cast<int>(Symbol::Information), Buttons::OK);
    Grab(help, "msg_help_tabs");
    TCstmMssgDlg replace;
    replace.Prepare(kReplaceExampleTitle, ReplaceExampleQuestion(17),
                    static_cast<int>(Symbol::Question), Buttons::YesNo);
    Grab(replace, "msg_replace_example");
}

// The About box of the main window: version, licence and the example data's
// attribution.
TEST_F(Grabs, AboutBox) {
    // The About box is modal, so it is grabbed from inside the script step. processEvents lets it
    // lay out and paint before the grab.
    testing::TempDir program;
    TMainWindow window(ProgramPaths::In(program.path()));
    testing::ModalScript script;
    script.Then([&](QWidget* w) {
        auto* box = testing::As<TCstmMssgDlg>(w);
        QApplication::processEvents();
        EXPECT_TRUE(box->grab().save(QString::fromStdString((out / "about.png").string())));
        box->OKBtn->click();
    });
    // Triggers the main window's menu action with this object name, which opens the box.
    tessaret::testing::Choose(window, "AboutItem");
    EXPECT_TRUE(script.Done());
}

// Each dialog is grabbed in its starting state, and some again after invalid text. setText emits
// no edit signal, so UpdateWarning is called by hand before the second grab.
TEST_F(Grabs, SelectionDialogs) {
    TSlctYearDlg year("Enter A Number", "What is the Length of Forecast?", 10, 606, 1, 12, "Months",
                      nullptr);
    Grab(year, "dlg_integer");
    year.Field->Edit->setText("1234");
    year.UpdateWarning();
    Grab(year, "dlg_integer_invalid");
    TDate earliest, latest;
    earliest.SetDate(1, 7, 2000);
    latest.SetDate(31, 12, 2004);
    TSlctDyMoAndYrDlg date("Enter Date", "What is the Forecast Start Date?", false, latest,
                           earliest, 2001, 3, 15, nullptr);
    Grab(date, "dlg_date");
    // 31 February, an invalid date, to show the warning.
    date.DayField->Edit->setText("31");
    date.MonthField->Edit->setText("2");
    date.UpdateWarning();
    Grab(date, "dlg_date_invalid");
    TSlctDayAndMonthDlg dayMonth("Enter Abbreviated Date", "What is the Historical Start Date?", 2,
                                 29, nullptr);
    Grab(dayMonth, "dlg_daymonth_leap");
    TSlctMonthAndYearDlg monthYear("Enter Month", "Outlook month?", true, 1, 2000, 6, 2001, 3, 2000,
                                   nullptr);
    Grab(monthYear, "dlg_monthyear");
    TSlctMonthAndYearDlg dated("Enter Month & Year", "YRLA 1m && 3m Outlooks Date?", false, 1, 1995,
                               6, 2026, 5, 2025, nullptr);
    Grab(dated, "dlg_monthyear_ampersand");
    TSlctProbDlg prob("Enter Probability", "Probability of the event?", 1000, 0, 333, nullptr);
    Grab(prob, "dlg_probability");
    prob.Edit->setText("0.3333");
    prob.UpdateWarning();
    Grab(prob, "dlg_probability_digits");
    // 151 flags, all set, with numbers starting at 1850.
    std::vector<std::uint8_t> flags(151, 1);
    TPickBoxDlg numbers(1850, flags, nullptr);
    Grab(numbers, "dlg_picknumbers");
    std::vector<std::string> names = {"ABC", "DEF", "DUB", "SHA", "VAL", "MUL"};
    std::vector<std::uint8_t> nameFlags = {1, 0, 1, 0, 0, 1};
    TPickAppDlg apps(names, nameFlags, nullptr);
    Grab(apps, "dlg_picknames");
    TPickAnApplicationDlg one("Pick An Application", 2, true, names, 3, nullptr);
    Grab(one, "dlg_pickone");
    TPickAnExampleDlg example(0, {"IRELAND", "SMALL"}, 7, nullptr);
    Grab(example, "dlg_pickexample");
    // The directory dialog takes a DialogOwner, which needs a profile and an owner widget.
    TProfile profile;
    QWidget owner;
    DialogOwner dialogOwner(profile, &owner);
    TChngDirDlg dir(dialogOwner, nullptr);
    Grab(dir, "dlg_directory");
    TEntrDirFrm entry(nullptr);
    Grab(entry, "dlg_newdirectory");
}

TEST_F(Grabs, StatementDialogs) {
    StatementLimits limits;
    limits.Earliest.SetDate(1, 1, 1995);
    limits.Latest.SetDate(31, 12, 2028);
    testing::ScriptedDialogs choices;
    {
        TDefineUserProbConstrDlg fresh(ProbStatement{}, EditorMode::Statement, limits, {}, choices);
        fresh.OKBtnClick(); // "Select Variable:" highlighted
        Grab(fresh, "statement_editor_new");
    }
    {
        TDefineUserProbConstrDlg filled(testing::JanMarStatement(2, 333, 667, 250),
                                        EditorMode::Statement, limits, {}, choices);
        Grab(filled, "statement_editor_filled");
        filled.Edit(EditorField::Tlwr)->setText("0.3333");
        // setText does not emit textEdited, so each field's signal is emitted by hand to run the
        // same checks typing would run. This fills the grab with several warnings at once.
        filled.Edit(EditorField::Tlwr)->textEdited("0.3333");
        filled.Edit(EditorField::Prob)->setText("1");
        filled.Edit(EditorField::Prob)->textEdited("1");
        filled.Edit(EditorField::Day1)->setText("31");
        filled.Edit(EditorField::Day1)->textEdited("31");
        filled.Edit(EditorField::Month1)->setText("2");
        filled.Edit(EditorField::Month1)->textEdited("2");
        filled.Edit(EditorField::RefEndYear)->setText("1700");
        filled.Edit(EditorField::RefEndYear)->textEdited("1700");
        Grab(filled, "statement_editor_warnings");
    }
    {
        TDefineUserProbConstrDlg event(ProbStatement{}, EditorMode::Event, limits, {"DUB"},
                                       choices);
        // OK on an empty event editor shows the prompts that guide the first entry.
        event.OKBtnClick();
        Grab(event, "statement_editor_event");
    }
    // Refuses every edit, so the list dialogs are only drawn and never open an editor.
    struct NoEditing : IStatementEditing {
        bool EditStatement(ProbStatement&, std::string&, EditorMode, const StatementLimits&,
                           const std::vector<std::string>&) override {
            return false;
        }
    } editing;
    // A short list and a full one of 100, with the first, third and last records filled and the
    // rest empty.
    for (int n : {9, 100}) {
        std::vector<ProbStatement> records(static_cast<std::size_t>(n));
        records[0] = testing::JanMarStatement(2, 333, 667, 250);
        records[2] = testing::JanMarStatement(15, 0, 333, 400);
        records[static_cast<std::size_t>(n - 1)] = testing::JanMarStatement(3, 667, 1000, 100);
        TDefUsrProbConstraintsDlg list(records, limits, editing);
        Grab(list, "user_statements_" + std::to_string(n));
    }
}

// Priorities 1–12 keep their own numbers and the rest are offset by 100. Statement kinds alternate
// by parity, slot 14 gets a different kind, and slot 3 is marked. Each mode below copies this
// input and changes only the three display flags.
TEST_F(Grabs, PriorityDialogs) {
    testing::ScriptedMessageBox box;
    PositionDialogInput in;
    for (std::size_t p = 1; p <= 100; ++p) {
        in.Priorities[p] = static_cast<std::int16_t>(p <= 12 ? p : p + 100);
        in.Statements[p] = testing::JanMarStatement(p % 2 == 0 ? 3 : 13, 0, 333, 300);
    }
    in.Statements[14] = testing::JanMarStatement(8, 0, 333, 300);
    in.MarksShown = true;
    in.Marks[3] = 1;
    const auto mode = [&](const char* name, bool defaults, bool viewOnly, bool equations) {
        PositionDialogInput m = in;
        m.DefaultPriorityMode = defaults;
        m.ViewOnly = viewOnly;
        m.EquationDisplay = equations;
        TPriorityPickBoxDlg dlg(m, box);
        dlg.resize(910, 590);
        Grab(dlg, name);
    };
    mode("priority_positions_info", false, false, false);
    mode("priority_positions_equations", false, false, true);
    mode("priority_positions_default", true, false, false);
    mode("priority_positions_viewonly", false, true, false);
    {
        TPriorityPickBoxDlg dlg(in, box);
        dlg.resize(600, 400);
        dlg.show();
        // Sent straight to the row area, as the row-mouse helpers do, so row 5 is selected before
        // the grab.
        QMouseEvent press(QEvent::MouseButtonPress, dlg.RowCentre(5),
                          dlg.Lbl->mapToGlobal(dlg.RowCentre(5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(dlg.Lbl, &press);
        Grab(dlg, "priority_positions_small_selected");
    }
    std::vector<RankedConstraint> ranked;
    // Eight ranked rows. The first five belong to DUB, the rest to SHA, with positions 1, 8, 15, …
    // (i·7+1) and ranks 1 to 8.
    const std::pair<int, std::int32_t> rows[] = {{3, 0},  {3, 667}, {13, 0}, {13, 0},
                                                 {13, 0}, {1, 0},   {11, 0}, {15, 333}};
    const std::int32_t uppers[] = {333, 1000, 333, 500, 667, 333, 333, 667};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        RankedConstraint c;
        c.Statement = testing::JanMarStatement(rows[i].first, rows[i].second, uppers[i], 300);
        c.Area = i < 5 ? "DUB" : "SHA";
        c.Position = static_cast<int>(i) * 7 + 1;
        c.Rank = static_cast<int>(i) + 1;
        ranked.push_back(c);
    }
    for (bool parametric : {false, true}) {
        TMixedPriorityPickBoxDlg dlg(ranked, {4}, parametric, false,
                                     AgencyChoice::FactoryDefaults(), box);
        dlg.resize(660, 240);
        Grab(dlg, parametric ? "priority_mixed_parametric" : "priority_mixed");
    }
    {
        // 120 rows cycle through the eight ranked rows, to show a long list.
        std::vector<RankedConstraint> many;
        for (int i = 0; i < 120; ++i) {
            many.push_back(ranked[static_cast<std::size_t>(i % 8)]);
        }
        TMixedPriorityPickBoxDlg dlg(many, {}, true, true, AgencyChoice::FactoryDefaults(), box);
        dlg.resize(990, 30 * 16 + 34);
        Grab(dlg, "priority_mixed_120");
        dlg.show();
        // Right-clicks row 3 in the model and updates the menu before popping it up. processEvents
        // lets the popup lay out before it is grabbed.
        dlg.Model().RightClick(3);
        dlg.UpdateMenu();
        dlg.PopupMenu->popup(dlg.mapToGlobal(QPoint(100, 80)));
        QApplication::processEvents();
        dlg.PopupMenu->grab().save(
            QString::fromStdString((out / "priority_mixed_menu.png").string()));
        dlg.PopupMenu->hide();
    }
}

// Writes climate data for two areas and a simulate file with five selected years (1955–1959). The
// program profile points at that study, so the main window and simulation window open on it.
TEST_F(Grabs, Windows) {
    testing::TempDir program, study;
    testing::WriteClimate(study.path(), "DUB", 1, 1, 1950, 31, 5, 2025);
    testing::WriteClimate(study.path(), "SHA", 1, 1, 1955, 31, 5, 2025);
    SimulateFileContents c;
    c.Areas = {"DUB", "SHA"};
    c.ForecastStart.SetDate(1, 6, 2025);
    c.HistStartDay = 1;
    c.HistStartMonth = 6;
    c.DateOfForecast.SetDate(16, 12, 2025);
    c.ForecastLength = 12;
    c.NoFrcstsPssbl = 69;
    c.HistStrtYr = 1955;
    for (int y = 1955; y < 1960; ++y) {
        c.SelectedYears.push_back(static_cast<std::int16_t>(y));
    }
    WriteSimulateFileContents(study.path(), c);
    TProfile rozuziza;
    rozuziza.FileName = (program / "ROZUZIZA.INI").string();
    rozuziza.Section = "main";
    rozuziza.Entry = "ApplicationDirectory";
    rozuziza.SetText(study.path().string());
    {
        TMainWindow window(ProgramPaths::In(program.path()));
        Grab(window, "main_window");
    }
    TSimulationDlg sim(program.path(), study.path(), nullptr);
    sim.Open();
    Grab(sim, "simulation_mode1");
    {
        testing::TempDir example;
        ExtractZip(TESSARET_EXAMPLE_ZIP, example.path());
        WriteCurrentArea(example.path(), "DUB");
        TOutlooksDlg outlooks(program.path(), example.path(), nullptr);
        outlooks.Open();
        Grab(outlooks, "outlooks_window");
    }
    sim.show();
    // InformationDisplay is run once before the mode 0 grab and once more after it, before the
    // menu grab.
    sim.Run(SimulationCommand::InformationDisplay);
    Grab(sim, "simulation_mode0");
    sim.Run(SimulationCommand::InformationDisplay);
    // the Simulations menu as it opens
    sim.show();
    // The second top-level menu of the bar.
    QMenu* menu = sim.MenuBar->actions().at(1)->menu();
    menu->popup(sim.mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    menu->grab().save(QString::fromStdString((out / "simulation_menu.png").string()));
    menu->hide();
    // A study edited and saved through the window, kept for the command-line
    // tool to read back.
    testing::ModalScript script;
    // Answers the area pick that SelectAreas opens by unticking the first area. SaveInformation
    // then writes the edited study.
    script.Then([](QWidget* w) {
        auto* pick = testing::As<TPickAppDlg>(w);
        pick->Boxes.at(0)->setChecked(false);
        pick->OKBtn->click();
    });
    sim.Run(SimulationCommand::SelectAreas);
    sim.Run(SimulationCommand::SaveInformation);
    EXPECT_TRUE(script.Done());
    const fs::path kept = out / "study";
    fs::create_directories(kept);
    // Copies every file the study directory holds into the output directory, overwriting files
    // from earlier runs.
    for (const auto& entry : fs::directory_iterator(study.path())) {
        fs::copy_file(entry.path(), kept / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
    sim.hide();
    fs::current_path(fs::temp_directory_path());
}

TEST_F(Grabs, ImportDailyData) {
    testing::TempDir program, study;
    // A daily data file with a header block before the column line. The rows skip 2 April, leaving
    // a gap in the dates.
    study.Write("dly2275.csv",
                "Station Name: VALENTIA OBSERVATORY\nStation Height: 24 M\n"
                "Latitude:51.938  ,Longitude: -10.241\n\n"
                "date,ind,maxtp,ind,mintp,igmin,gmin,ind,rain\n"
                "01-apr-2012,0,11.9,0,8.4,0,7.4,0,0.0\n03-apr-2012,0,10.1,0,4.8,0,1.4,0,0.8\n"
                "04-apr-2012,0,8.8,0,3.7,0,2.4,0,0.0\n05-apr-2012,0,9.5,0,2.1,0,0.3,0,1.1\n"
                "06-apr-2012,0,10.2,0,3.3,0,1.0,0,4.2\n07-apr-2012,0,11.0,0,6.1,0,4.4,0,0.2\n");
    TImportDataModel model(study.path());
    TProfile profile;
    profile.FileName = (program / "SIMULATN.INI").string();
    QWidget owner;
    DialogOwner dialogOwner(profile, &owner);
    // One dialog with no file chosen, and a second with the file loaded, so both states are
    // grabbed.
    TImportDataDlg empty(model, dialogOwner, nullptr);
    Grab(empty, "dlg_import_data_empty");
    TImportDataDlg dlg(model, dialogOwner, nullptr);
    dlg.ChooseFile(QString::fromStdString((study / "dly2275.csv").string()));
    Grab(dlg, "dlg_import_data");
    dlg.FillCheck->setChecked(true);
    dlg.FromEdit->setText("2012-04-05");
    // The From date lies after the To date, with filling switched on, so the preview reports a
    // problem for the last grab.
    dlg.ToEdit->setText("2012-04-01");
    dlg.PreviewClick();
    Grab(dlg, "dlg_import_data_problem");
}

} // namespace
} // namespace tessaret::ui
