// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/area_info_file.h"
#include "foundation/files.h"
#include "modules/common/zip_archive.h"
#include "modules/outlooks/event_entry_rules.h"
#include "modules/outlooks/outlooks_scripts.h"
#include "outlooks/agency_files.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_files.h"
#include "support/short_area_codes.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/message_box.h"
#include "ui/common/row_mouse.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/statement_dialogs.h"
#include "ui/main/main_window.h"
#include "ui/outlooks/agency_choice_dlg.h"
#include "ui/outlooks/outlooks_dlg.h"
#include "ui/outlooks/pick_outlook_dlg.h"
#include "ui/outlooks/priority_pick_box_dlg.h"
#include "ui/outlooks/tercile_entry_dlgs.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tessaret::ui {
namespace {

using testing::Click;
using testing::Type;

namespace fs = std::filesystem;
using testing::App;
using testing::As;
using testing::Choose;
using testing::ModalScript;

struct Shown {
    std::string caption, text;
};

// Records a message box and answers it with `button` (OK, Yes or No).
ModalScript::Step Answer(Shown& shown, int button = Result::OK) {
    return [&shown, button](QWidget* w) {
        auto* box = As<TCstmMssgDlg>(w);
        shown = {box->windowTitle().toStdString(), box->MssgField->text().toStdString()};
        (button == Result::Yes  ? box->YesBtn
         : button == Result::No ? box->NoBtn
                                : box->OKBtn)
            ->click();
    };
}

ModalScript::Step PickName(const std::string& name) {
    return [name](QWidget* w) {
        auto* dlg = As<TPickAnApplicationDlg>(w);
        for (QRadioButton* r : dlg->Radios) {
            if (r->text().toStdString() == name) {
                r->setChecked(true);
            }
        }
        dlg->OKBtn->click();
    };
}

// A second user statement, typed into the statement dialogs: at most a 30 %
// chance that August 2025 is in the lower precipitation third.
ModalScript::Step TickStatement2() {
    return [](QWidget* w) {
        auto* list = As<TDefUsrProbConstraintsDlg>(w);
        EXPECT_FALSE(list->Boxes.at(1)->isChecked());
        QTest::mouseClick(list->Boxes.at(1), Qt::LeftButton); // opens the editor
        EXPECT_TRUE(list->Boxes.at(1)->isChecked());
        list->OKBtn->click();
    };
}
ModalScript::Step TypeDryAugust() {
    return [](QWidget* w) {
        using F = EditorField;
        auto* d = As<TDefineUserProbConstrDlg>(w);
        QTest::mouseClick(d->PrecipitationRadBut, Qt::LeftButton);
        QTest::mouseClick(d->RelationRadBut[1], Qt::LeftButton);
        const std::pair<F, const char*> values[] = {
            {F::Prob, "0.3"},        {F::Tlwr, "0"},          {F::Tupr, "0.333"}, {F::Day1, "1"},
            {F::Month1, "8"},        {F::Year, "2025"},       {F::Day2, "31"},    {F::Month2, "8"},
            {F::RefBegYear, "1961"}, {F::RefEndYear, "1990"},
        };
        for (const auto& [field, text] : values) {
            Type(d->Edit(field), text);
        }
        d->OKBtn->click();
    };
}

// The 1-month outlook: July ticked in the pick box, whose entry dialog then
// takes warmer than normal by 0.100 and drier than normal by 0.100.
ModalScript::Step TickJuly() {
    return [](QWidget* w) {
        auto* box = As<TPeriodPickBoxDlg>(w);
        EXPECT_EQ(box->Boxes[0]->text().toStdString(), "JUL");
        Click(box->Boxes[0]); // the entry dialog runs here
        EXPECT_TRUE(box->Boxes[0]->isChecked());
        Click(box->OKBtn);
    };
}
ModalScript::Step WarmerAndDrier() {
    return [](QWidget* w) {
        auto* zpq = As<TEntr2ZPQNmbrsDlg>(w);
        Click(zpq->RadioButtonTa);
        Type(zpq->EditT, "0.100");
        Click(zpq->RadioButtonPb);
        Type(zpq->EditP, "0.100");
        Click(zpq->OKBtn);
    };
}

// In the priority dialog, drags each position marked as new from below the
// separator onto the separator's row, so it takes part after the others.
ModalScript::Step DragNewAboveSeparator(std::vector<int>& dragged) {
    return [&dragged](QWidget* w) {
        auto* dlg = As<TPriorityPickBoxDlg>(w);
        const TPositionPriorityDialog& rows = dlg->Model();
        const auto separator = [&rows] {
            int r = 1;
            while (rows.PositionAt(r) != TPositionPriorityDialog::kSeparator) {
                ++r;
            }
            return r;
        };
        dragged.clear();
        // A refused drag leaves the row where it was: stop rather than loop.
        for (bool moved = true; moved && dragged.size() < 100;) {
            moved = false;
            for (int r = separator() + 1; r <= rows.RowCount() && !moved; ++r) {
                if (rows.Tint(r) == RowTint::Repositioned) {
                    dragged.push_back(rows.PositionAt(r));
                    testing::DragRows(*dlg, dlg->RowCentre(r), {}, dlg->RowCentre(separator()));
                    moved = true;
                }
            }
        }
        dlg->OKBtn->click();
    };
}

// Runs tessaret-cli with `arguments`; its status, stdout in `out`.
int RunCli(const std::string& arguments, const fs::path& out) {
    const std::string command =
        std::string("'") + TESSARET_CLI + "' " + arguments + " > '" + out.string() + "' 2>&1";
    return std::system(command.c_str());
}

std::string Bytes(const fs::path& path) {
    return ReadWholeFile(path).value_or("");
}

// `describe` of `study` given to `configure` in a folder with only its
// climate files recreates every settings file of the study, and the
// weights of a computation are the same.
void ExpectDescriptionRecreates(const fs::path& study) {
    testing::TempDir work;
    testing::TempDir copy;
    for (const auto& entry : fs::directory_iterator(study)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("CLIMATE.") || name.starts_with("ASCIDATA.")) {
            fs::copy_file(entry.path(), copy / name);
        }
    }
    const fs::path description = work / "description.json";
    ASSERT_EQ(RunCli("describe --dir '" + study.string() + "'", description), 0)
        << Bytes(description);
    const fs::path log = work / "log.txt";
    ASSERT_EQ(
        RunCli("configure --dir '" + copy.path().string() + "' '" + description.string() + "'",
               log),
        0)
        << Bytes(log);
    const auto withoutDateOfForecast = [](std::string text) {
        const std::size_t at = text.find("  Date of Forecast");
        const std::size_t begin = text.rfind('\n', at) + 1;
        return at == std::string::npos ? text : text.erase(begin, at - begin);
    };
    for (const auto& entry : fs::directory_iterator(study)) {
        const std::string name = entry.path().filename().string();
        if (name == "VEZOZUVA.$$$" || name == "EQUATION.$$$" || name == "WEIGHTS.RUN" ||
            name == "cli.txt" || name == "README.TXT") {
            continue;
        }
        ASSERT_TRUE(fs::exists(copy / name)) << name;
        if (name == "SIMULATE.$$$") {
            EXPECT_EQ(withoutDateOfForecast(Bytes(copy / name)),
                      withoutDateOfForecast(Bytes(entry.path())));
        } else {
            EXPECT_EQ(Bytes(copy / name), Bytes(entry.path())) << name;
        }
    }
    for (int method = 1; method <= 6; ++method) {
        const std::string run = " --quiet --method " + std::to_string(method);
        EXPECT_EQ(RunCli("calculate --dir '" + copy.path().string() + "'" + run, work / "b.txt"),
                  RunCli("calculate --dir '" + study.string() + "'" + run, work / "a.txt"));
        EXPECT_EQ(Bytes(work / "b.txt"), Bytes(work / "a.txt")) << "method " << method;
    }
}

class OutlooksWindowTest : public ::testing::Test {
protected:
    OutlooksWindowTest() {
        App();
        program = fs::canonical(programDir.path());
    }
    ~OutlooksWindowTest() override { fs::current_path(fs::temp_directory_path()); }

    // The example study, set up by the main window's own command.
    void SetUpExample(TMainWindow& window) {
        fs::create_directories(program / "EXAMPLES DATA");
        fs::copy_file(fs::path(TESSARET_EXAMPLES) / "IRELAND.ZIP",
                      program / "EXAMPLES DATA" / "IRELAND.ZIP");
        Shown shown;
        ModalScript script;
        script
            .Then([](QWidget* w) {
                auto* dlg = As<TPickAnExampleDlg>(w);
                dlg->Radios.at(0)->setChecked(true);
                dlg->OKBtn->click();
            })
            .Then(Answer(shown));
        Choose(window, "SetUpExampleItem");
        ASSERT_EQ(shown.caption, "Successful Example Set Up");
        study = fs::current_path();
    }

    testing::TempDir programDir;
    fs::path program, study;
    testing::ScriptedOutlookDialogs entries;
};

// Chooses a menu item that must be there and enabled, as the user does; its
// command, queued until the menu has closed, has run on return.
void Do(TOutlooksDlg* dlg, const OutlooksAction& action) {
    QAction* item = dlg->Action(action);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    item->trigger();
    QApplication::processEvents();
}

TEST_F(OutlooksWindowTest, EntriesOnTheExampleAreSavedAndWeighted) {
    TMainWindow window(ProgramPaths::In(program));
    SetUpExample(window);
    ASSERT_FALSE(study.empty());

    KindSlots entered;
    std::vector<int> draggedOutlooks, draggedStatement;
    ProbStatement typed;
    Shown question;
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = As<TOutlooksDlg>(w);
        EXPECT_EQ(dlg->windowTitle().toStdString(),
                  "Climatic Outlooks Settings Module - [" + study.string() + "]");
        // The example's current area is read from SNGLAREA.$$$, or chosen here.
        script.Then(PickName("DUB"));
        Do(dlg, {OutlooksCommand::SelectArea});
        EXPECT_EQ(dlg->Module().Area(), "DUB");
        EXPECT_FALSE(dlg->Module().Unsaved()); // the example saved its information

        // Date the 1- and 3-month outlooks July 2025: a new record, so the
        // example's outlooks of the old date leave and the priority dialog
        // shows what changed; it is accepted as it is.
        script
            .Then([](QWidget* d) {
                auto* date = As<TSlctMonthAndYearDlg>(d);
                date->MonthField->Edit->setText("7");
                date->YearField->Edit->setText("2025");
                date->OKBtn->click();
            })
            .Then([](QWidget* d) { As<TPriorityPickBoxDlg>(d)->OKBtn->click(); });
        Do(dlg, {OutlooksCommand::EnterDate, OutlookKind::Yrla1To3Month});
        EXPECT_EQ(dlg->Module().Dates().Monthly, (OutlookDate{1, 7, 2025}));

        // Enter the 1-month outlook; the priority dialog then opens with the
        // four new statements marked, and they are dragged above the separator.
        script.Then(TickJuly()).Then(WarmerAndDrier()).Then(DragNewAboveSeparator(draggedOutlooks));
        Do(dlg, {OutlooksCommand::EnterOutlooks, OutlookKind::Yrla1To3Month,
                 EntryMode::ExcessLikelihood});
        entered = dlg->Module().Slots(OutlookKind::Yrla1To3Month);
        EXPECT_EQ(draggedOutlooks.size(), 4u);
        EXPECT_TRUE(dlg->Module().Unsaved());

        // Another area now asks first; No keeps the entries.
        script.Then(PickName("SNN")).Then(Answer(question, Result::No));
        Do(dlg, {OutlooksCommand::SelectArea});
        EXPECT_EQ(dlg->Module().Area(), "DUB");

        // A user statement of its own, typed into its dialogs and placed by
        // dragging as well.
        script.Then(TickStatement2())
            .Then(TypeDryAugust())
            .Then(DragNewAboveSeparator(draggedStatement));
        Do(dlg, {OutlooksCommand::UserStatements});
        typed = dlg->Module().Slots(OutlookKind::UserStatements)[2];
        EXPECT_EQ(draggedStatement.size(), 1u);

        // The pane lists the constraints in use.
        bool listed = false;
        for (QLabel* l : dlg->PaneLabels) {
            listed = listed || (l->isVisible() && l->text().startsWith("Y1m"));
        }
        EXPECT_TRUE(listed);

        // Quitting now asks first; No keeps the window open.
        Shown quit;
        script.Then(Answer(quit, Result::No));
        Do(dlg, {OutlooksCommand::Quit});
        EXPECT_EQ(quit.caption, "Quit Without Weights?");
        EXPECT_TRUE(dlg->isVisible());

        Do(dlg, {OutlooksCommand::SaveInformation});
        EXPECT_FALSE(dlg->Action({OutlooksCommand::SaveInformation})->isEnabled());
        Do(dlg, {OutlooksCommand::Quit}); // saved: closes without a question
    });
    Choose(window, "OutlooksItem");
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(question.caption, "Exit without saving?");
    EXPECT_EQ(question.text,
              "Do you want to quit old application without saving new information entries?");

    // The excess dialog's T above and P below by 0.100 in the 1-month slots:
    // P lower and upper tail, then T lower and upper tail.
    const std::array<std::int32_t, 4> tails{433, 233, 233, 433};
    for (std::size_t i = 0; i < tails.size(); ++i) {
        EXPECT_EQ(entered[i + 1].Probability, tails[i]) << i;
    }

    // What was entered reads back from the three files.
    std::string problem;
    const std::optional<AreaInfo> info = ReadAreaInfoFile(study, "DUB", &problem);
    ASSERT_TRUE(info.has_value()) << problem;
    EXPECT_EQ(info->Dates.Monthly, (OutlookDate{1, 7, 2025}));
    const AgencyChoice choice = AgencyChoice::FactoryDefaults();
    const int first = choice.FirstPosition(OutlookKind::Yrla1To3Month);
    for (int p = first; p < first + 4; ++p) {
        EXPECT_LE(info->Priorities[static_cast<std::size_t>(p)], 100) << p;
        EXPECT_EQ(
            info->Constraints[static_cast<std::size_t>(p)],
            entered[static_cast<std::size_t>(choice.PositionSlot[static_cast<std::size_t>(p)])]);
    }
    const OutlookRecordRead record = ReadOutlookRecord(study, "DUB", OutlookKind::Yrla1To3Month,
                                                       {1, 7, 2025}, ReferenceSettings{});
    EXPECT_TRUE(record.Found);
    EXPECT_EQ(record.Slots, entered);
    const UserStatementsRead user = ReadUserStatements(study, "DUB", choice.UserPositionCount());
    EXPECT_EQ(user.Statements[2], typed);
    EXPECT_EQ(typed.Code, 12); // precipitation, at most, in use
    EXPECT_EQ(typed.Probability, 300);
    EXPECT_EQ(typed.UpperQuantProb, 333);
    EXPECT_EQ(typed.StartMonth, 8);
    EXPECT_EQ(typed.EndDay, 31);
    const int userPosition = choice.FirstPosition(OutlookKind::UserStatements) + 1;
    EXPECT_LE(info->Priorities[static_cast<std::size_t>(userPosition)], 100);

    // The weights module's computation takes them up.
    fs::remove(study / "VEZOZUVA.$$$");
    const std::string command = std::string("'") + TESSARET_CLI + "' calculate --dir '" +
                                study.string() + "' > '" + (study / "cli.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream log(study / "cli.txt");
    EXPECT_EQ(status, 0) << std::string(std::istreambuf_iterator<char>(log), {});
    EXPECT_TRUE(StudyFileExists(study, "VEZOZUVA.$$$"));

    // The study as the window left it, described and configured into a
    // folder holding only its climate files, is the same study: the same
    // files (but the date of forecast) and the same weights.
    ExpectDescriptionRecreates(study);
}

TEST_F(OutlooksWindowTest, AcceptedAgencyChangeRemovesTheFilesOfFormerPositions) {
    testing::TempDir dir;
    study = dir.path();
    ASSERT_GT(ExtractZip(fs::path(TESSARET_EXAMPLES) / "IRELAND.ZIP", study).extracted, 0);
    ASSERT_TRUE(StudyFileExists(study, "CLIMOTLK.DUB"));
    TOutlooksDlg dlg(program, study, nullptr, &entries);
    dlg.Open();
    dlg.show();
    ModalScript script;
    script.Then(PickName("DUB"));
    Do(&dlg, {OutlooksCommand::SelectArea});
    ASSERT_EQ(dlg.Module().Area(), "DUB");
    const int kind3Before = dlg.Module().Choice().KindEnd[3];

    script.Then([](QWidget* w) {
        auto* agency = As<TAgencyOutlookChoiceDlg>(w);
        const TAgencyChoiceModel::Cell cell = TAgencyChoiceModel::GridCell(57);
        QTest::mouseClick(agency->Lbl, Qt::RightButton, {},
                          QPoint(cell.TextLeft + 40, cell.Top - 24 + 8));
        agency->OKBtn->click();
    });
    Do(&dlg, {OutlooksCommand::ChangeAgencyOutlooks});
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(dlg.Module().Choice().KindEnd[3], kind3Before - 1);
    EXPECT_EQ(ReadAgencyChoice(study).Choice, dlg.Module().Choice());
    for (const char* gone : {"CLIMOTLK.DUB", "CLIMOTLK.SNN", "PRIORITY.SNN"}) {
        EXPECT_FALSE(StudyFileExists(study, gone)) << gone;
    }
    // The kinds are read again into their new positions: the 1-month outlook
    // of the example still takes part, and there is information to save.
    EXPECT_GT(dlg.Module().PositionsInUse(), 0);
    EXPECT_TRUE(dlg.Action({OutlooksCommand::SaveInformation})->isEnabled());
    Shown quit;
    script.Then(Answer(quit, Result::Yes));
    Do(&dlg, {OutlooksCommand::Quit});
    EXPECT_EQ(quit.caption, "Quit Without Weights?");
    EXPECT_FALSE(dlg.isVisible());
}

// Quitting without saving discards what was entered: the set file the entry
// wrote is back as the example left it, so a reopened window shows what
// CLIMOTLK.DUB lists.
TEST_F(OutlooksWindowTest, QuitWithoutSavingPutsBackTheSetFiles) {
    testing::TempDir dir;
    study = dir.path();
    ASSERT_GT(ExtractZip(fs::path(TESSARET_EXAMPLES) / "IRELAND.ZIP", study).extracted, 0);
    WriteCurrentArea(study, "DUB");
    const std::string before = dir.Read("OTLKSETS.DUB");
    KindSlots saved;
    {
        TOutlooksDlg dlg(program, study, nullptr, &entries);
        dlg.Open();
        testing::ShowSettled(dlg);
        ASSERT_FALSE(dlg.Module().Unsaved());
        saved = dlg.Module().Slots(OutlookKind::Yrla1To3Month);
        entries.monthly = [](KindSlots& outlooks) {
            SetTercileOutlookInUse(outlooks, 2, !InUse(outlooks[5].Code));
            return true;
        };
        Do(&dlg, {OutlooksCommand::EnterOutlooks, OutlookKind::Yrla1To3Month});
        ASSERT_TRUE(dlg.Module().Unsaved());
        ASSERT_NE(dir.Read("OTLKSETS.DUB"), before);

        Shown quit;
        ModalScript script;
        script.Then(Answer(quit, Result::Yes));
        Do(&dlg, {OutlooksCommand::Quit});
        EXPECT_EQ(quit.caption, "Quit Without Weights?");
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(dir.Read("OTLKSETS.DUB"), before);
    TOutlooksDlg again(program, study, nullptr, &entries);
    again.Open();
    EXPECT_FALSE(again.Module().Unsaved());
    EXPECT_EQ(again.Module().Slots(OutlookKind::Yrla1To3Month), saved);
}

// Areas of one and two characters are areas like DUB: the example with DUB
// renamed to DB and SNN to S opens on DB (named in lower case in SNGLAREA.$$$)
// with its saved statements, and the area dialog offers all three.
TEST_F(OutlooksWindowTest, AreasOfOneAndTwoCharactersAreOffered) {
    testing::TempDir example;
    testing::TempDir dir;
    ASSERT_GT(ExtractZip(fs::path(TESSARET_EXAMPLES) / "IRELAND.ZIP", example.path()).extracted, 0);
    testing::CopyWithShortAreaCodes(example.path(), dir.path());
    study = dir.path();
    WriteCurrentArea(study, "db");
    TOutlooksDlg dlg(program, study, nullptr, &entries);
    dlg.Open();
    testing::ShowSettled(dlg);
    EXPECT_EQ(dlg.Module().Area(), "DB");
    EXPECT_FALSE(dlg.Module().Unsaved()); // CLIMOTLK.DB was read
    EXPECT_GT(dlg.Module().PositionsInUse(), 0);

    std::vector<std::string> offered;
    ModalScript script;
    script.Then([&offered](QWidget* w) {
        for (QRadioButton* r : As<TPickAnApplicationDlg>(w)->Radios) {
            offered.push_back(r->text().toStdString());
        }
        PickName("S")(w);
    });
    Do(&dlg, {OutlooksCommand::SelectArea});
    EXPECT_EQ(offered, (std::vector<std::string>{"DB", "S", "VAL"}));
    EXPECT_EQ(dlg.Module().Area(), "S");
    EXPECT_FALSE(dlg.Module().Unsaved()); // CLIMOTLK.S was read
}

TEST_F(OutlooksWindowTest, PaneDoubleClicksAndWindowSizesFollowTheDisplayMode) {
    testing::TempDir dir;
    study = dir.path();
    ASSERT_GT(ExtractZip(fs::path(TESSARET_EXAMPLES) / "IRELAND.ZIP", study).extracted, 0);
    WriteCurrentArea(study, "DUB");
    TProfile ini;
    ini.FileName = (program / "OUTLOOKS.INI").string();
    ini.Section = "locations";
    ini.Entry = "MainWindowLocW1";
    ini.SetValue(520);
    ini.Entry = "MainWindowLocH1";
    ini.SetValue(250);
    TOutlooksDlg dlg(program, study, nullptr, &entries);
    dlg.Open();
    testing::ShowSettled(dlg);
    ASSERT_EQ(dlg.Module().DisplayMode(), 2);
    EXPECT_EQ(dlg.size(), QSize(461, 430));
    // Mode 3, then 0, then 1: each takes its own size.
    Do(&dlg, {OutlooksCommand::InformationDisplay});
    Do(&dlg, {OutlooksCommand::InformationDisplay});
    EXPECT_FALSE(dlg.WindowPane->isVisible());
    Do(&dlg, {OutlooksCommand::InformationDisplay});
    EXPECT_EQ(dlg.size(), QSize(520, 250));
    dlg.resize(540, 260);
    ini.Entry = "MainWindowLocW1";
    EXPECT_EQ(ini.Value(), 540);
    EXPECT_EQ(dlg.WindowPane->cursor().shape(), Qt::PointingHandCursor);

    // A double-click on the "Climatic Outlooks:" row opens the pop-up menu,
    // one below it the priority dialog.
    const int calls = entries.priorityCalls;
    QTest::mouseDClick(dlg.WindowPane, Qt::LeftButton, {}, QPoint(30, 7 * 16 + 8));
    QTest::qWait(20);
    EXPECT_TRUE(dlg.PopupMenu->isVisible());
    dlg.PopupMenu->hide();
    QTest::mouseDClick(dlg.WindowPane, Qt::LeftButton, {}, QPoint(30, 9 * 16 + 8));
    QTest::qWait(20);
    EXPECT_EQ(entries.priorityCalls, calls + 1);
}

} // namespace
} // namespace tessaret::ui
