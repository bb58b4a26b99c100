// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/common/zip_archive.h"
#include "outlooks/outlook_areas.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/outlooks/agency_choice_dlg.h"
#include "ui/outlooks/outlooks_dlg.h"
#include "ui/outlooks/pick_outlook_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace tessaret::ui {
namespace {

namespace fs = std::filesystem;

// The middle of a position's text label, in the grid label's coordinates.
QPoint At(int position) {
    // The point is 40 pixels right of the cell's text left edge and 16 pixels above its top (Top -
    // 24 + 8), so a cell with TextLeft 100 and Top 50 gives (140, 34).
    const TAgencyChoiceModel::Cell cell = TAgencyChoiceModel::GridCell(position);
    return {cell.TextLeft + 40, cell.Top - 24 + 8};
}

// An add-outlook dialog that declines every run: Run returns false and leaves the model as it is.
struct NoAddDialog : IAddOutlookDialog {
    bool Run(TAddOutlookModel&) override { return false; }
};

// The application exists before the fixture's dialog.
struct WithApp {
    // WithApp is a base of the fixture, and bases are built before any member, which is how the
    // application comes first.
    WithApp() { testing::App(); }
};

// Members are built in declaration order, so choice, messages and add exist before model takes
// them, and model exists before dlg is built over it.
struct AgencyDialogTest : ::testing::Test, WithApp {
    AgencyChoice choice = AgencyChoice::FactoryDefaults();
    testing::ScriptedMessageBox messages;
    NoAddDialog add;
    TAgencyChoiceModel model{choice, messages, add};
    TAgencyOutlookChoiceDlg dlg{model, nullptr};

    // Reads the label the dialog shows for a position, indexing TextLabels directly by position
    // number.
    std::string Text(int position) const {
        return dlg.TextLabels[static_cast<std::size_t>(position)]->text().toStdString();
    }
};

TEST_F(AgencyDialogTest, RightClickOnPosition57DeletesIt) {
    const AgencyChoice before = choice;
    // Taken before the delete, so the check below can see the next position's text move up into
    // position 57.
    const std::string after57 = Text(58);
    ASSERT_EQ(KindOfPosition(choice, 57), OutlookKind::Yrla6To10Day);
    QTest::mouseClick(dlg.Lbl, Qt::RightButton, {}, At(57));
    EXPECT_EQ(choice.KindEnd[3], before.KindEnd[3] - 1);
    EXPECT_EQ(Text(57), after57);
    // Position 100 is a new user position, drawn in the new colours.
    EXPECT_EQ(KindOfPosition(choice, 100), OutlookKind::UserStatements);
    // The new last position takes the next user slot: one past the user position count before the
    // delete.
    EXPECT_EQ(choice.PositionSlot[100], before.UserPositionCount() + 1);
    // A new user position is painted differently from the one before it until the reset below.
    EXPECT_NE(dlg.TextLabels[100]->palette().color(QPalette::Window),
              dlg.TextLabels[99]->palette().color(QPalette::Window));
    // A right click on a user position does nothing.
    const AgencyChoice deleted = choice;
    // After the delete, position 99 is a user position.
    QTest::mouseClick(dlg.Lbl, Qt::RightButton, {}, At(99));
    EXPECT_EQ(choice, deleted);
    // Reset brings back what the dialog opened with, in the dialog's colours.
    dlg.ResetBtn->click();
    // Reset undoes both the delete and the added user position, and the model no longer reports a
    // change.
    EXPECT_EQ(choice, before);
    EXPECT_EQ(dlg.TextLabels[100]->palette().color(QPalette::Window),
              dlg.TextLabels[99]->palette().color(QPalette::Window));
    EXPECT_FALSE(model.Changed());
}

TEST_F(AgencyDialogTest, DraggingMovesWithinItsKindOnly) {
    const std::string first = Text(1);
    const std::string second = Text(2);
    QTest::mousePress(dlg.Lbl, Qt::LeftButton, {}, At(1));
    EXPECT_TRUE(model.IsDragged(1));
    QTest::mouseMove(dlg.Lbl, At(2));
    QTest::mouseMove(dlg.Lbl, At(3));
    // Dropping position 1 on position 3 shifts the others up: the order A, B, C becomes B, C, A,
    // so 3 shows A and 1 shows B.
    QTest::mouseRelease(dlg.Lbl, Qt::LeftButton, {}, At(3));
    EXPECT_EQ(Text(3), first);
    EXPECT_EQ(Text(1), second);
    EXPECT_TRUE(model.Changed());

    // Released over another kind: the position stays within kind 1, at the
    // last place hovered over within it.
    const int lastOfKind1 = choice.LastPosition(OutlookKind::Yrla1To3Month);
    const AgencyChoice before = choice;
    // The only place within kind 1 hovered here is 3 itself, so the release over position 95
    // leaves the choice equal to before.
    QTest::mousePress(dlg.Lbl, Qt::LeftButton, {}, At(3));
    QTest::mouseMove(dlg.Lbl, At(95));
    QTest::mouseRelease(dlg.Lbl, Qt::LeftButton, {}, At(95));
    EXPECT_EQ(choice, before);
    // Every position from 1 up to the kind's last still belongs to kind 1.
    for (int p = 1; p <= lastOfKind1; ++p) {
        EXPECT_EQ(KindOfPosition(choice, p), OutlookKind::Yrla1To3Month);
    }
}

TEST_F(AgencyDialogTest, HelpExplainsTheButtons) {
    dlg.HlpBtn->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Selection Information");
    // Only the first 31 characters are compared, which is exactly the length of the opening
    // sentence.
    EXPECT_EQ(messages.shown[0].text.substr(0, 31), "Left-click and drag to reorder.");
}

// The two ensemble kinds are listed but disabled, so at most 99 boxes can be
// checked: the 100 limit (refused in the model) is never reached here.
TEST(AddOutlookDialog, EveryChoosableBoxStaysWithinTheLimit) {
    testing::App();
    testing::ScriptedMessageBox messages;
    TAddOutlookModel model(AgencyChoice::FactoryDefaults(), messages);
    TAddOutlookDlg dlg(model, nullptr);
    ASSERT_EQ(dlg.AgencyPageControl->count(), 8);
    // The factory defaults start with 91 boxes checked.
    EXPECT_EQ(dlg.Count->text().toStdString(), "91");
    // The first box on the fifth and sixth pages is disabled.
    EXPECT_FALSE(dlg.Boxes[4].at(0)->isEnabled());
    EXPECT_FALSE(dlg.Boxes[5].at(0)->isEnabled());
    for (const auto& page : dlg.Boxes) {
        for (QCheckBox* box : page) {
            if (box->isEnabled() && !box->isChecked()) {
                // Checking every enabled box raises the count only to 99, and no message box comes
                // up.
                box->click();
            }
        }
    }
    EXPECT_EQ(dlg.Count->text().toStdString(), "99");
    EXPECT_TRUE(messages.shown.empty());
    // Unchecking recounts; the model's boxes follow the clicks.
    dlg.Boxes[0].at(0)->click();
    EXPECT_EQ(dlg.Count->text().toStdString(), "98");
    // The first box of the first page is the one the model answers for as BoxChecked(1, 1).
    EXPECT_FALSE(model.BoxChecked(1, 1));
}

TEST(PickAnOutlookDialog, OkIsRefusedUntilADateIsChosen) {
    testing::App();
    std::vector<std::string> dates;
    // Twenty date strings, days 1 to 20 of one month.
    for (int d = 1; d <= 20; ++d) {
        dates.push_back(std::to_string(d) + "/06/2025");
    }
    // Built with 0, so no date is chosen when the dialog opens.
    TPickAnOutlookModel model(dates, 0);
    TPickAnOutlookDlg dlg(model, nullptr);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Pick An Outlook");
    EXPECT_EQ(dlg.SelectLbl->text().toStdString(), "Select from:");
    ASSERT_EQ(dlg.Radios.size(), 20u);
    // The 16th date starts the second column, at least 92 pixels along.
    EXPECT_GE(dlg.Radios[15]->x() - dlg.Radios[0]->x(), 92);
    // The 16th radio lies in the same row as the 1st, so each column holds 15 dates.
    EXPECT_EQ(dlg.Radios[15]->y(), dlg.Radios[0]->y());
    dlg.show();
    // Without a chosen date OK leaves the dialog open and shows the warning.
    dlg.OKBtn->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.WarningLbl->isVisible());
    dlg.Radios[16]->click();
    dlg.OKBtn->click();
    EXPECT_FALSE(dlg.isVisible());
    // Radios[16] is the 17th date, and Choice() counts from one.
    EXPECT_EQ(model.Choice(), 17);
}

// Pictures for a person to look at: written only when TESSARET_GRAB_DIR names
// a directory.
TEST(OutlooksGrabs, WindowInEveryModeAndTheAgencyDialogs) {
    testing::App();
    const QByteArray dir = qgetenv("TESSARET_GRAB_DIR");
    if (dir.isEmpty()) {
        GTEST_SKIP() << "TESSARET_GRAB_DIR not set";
    }
    const fs::path out = dir.toStdString();
    fs::create_directories(out);
    // Shows the widget and processes pending events so it is painted before the grab, then saves
    // it as a PNG and hides it again.
    const auto grab = [&](QWidget& w, const std::string& name) {
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QString::fromStdString((out / (name + ".png")).string())));
        w.hide();
    };
    testing::TempDir program, study;
    // The example study is unpacked into a temporary directory, and at least one file must come
    // out of the archive.
    ASSERT_GT(ExtractZip(fs::path(TESSARET_EXAMPLES) / "IRELAND.ZIP", study.path()).extracted, 0);
    WriteCurrentArea(study.path(), "DUB");
    {
        TOutlooksDlg window(program.path(), study.path(), nullptr);
        window.Open();
        // Each InformationDisplay command moves the window on to the next display mode. The window
        // is shown again first, because grab hides it.
        for (int mode = 0; mode < 4; ++mode) {
            // The stored mode is 2: grab 2, 3, 0, 1.
            grab(window, "outlooks_mode" + std::to_string(window.Module().DisplayMode()));
            window.show();
            window.Run({OutlooksCommand::InformationDisplay});
        }
        window.show();
        // The menu of the menu bar's second action, popped up at the window's top left corner.
        QMenu* menu = window.MenuBar->actions().at(1)->menu();
        menu->popup(window.mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        menu->grab().save(QString::fromStdString((out / "outlooks_menu.png").string()));
        menu->hide();
        window.PopupMenu->popup(window.mapToGlobal(QPoint(40, 60)));
        QApplication::processEvents();
        window.PopupMenu->grab().save(
            QString::fromStdString((out / "outlooks_popup.png").string()));
        window.PopupMenu->hide();
        window.hide();
    }
    // The agency dialogs are built after the outlooks window's block has closed, so that window is
    // destroyed first.
    AgencyChoice choice = AgencyChoice::FactoryDefaults();
    testing::ScriptedMessageBox messages;
    NoAddDialog add;
    TAgencyChoiceModel model(choice, messages, add);
    TAgencyOutlookChoiceDlg agency(model, nullptr);
    agency.resize(700, 610);
    // The right click deletes position 57 as in the test above, and the press on position 5 starts
    // a drag that is still held during the grab.
    QTest::mouseClick(agency.Lbl, Qt::RightButton, {}, At(57));
    QTest::mousePress(agency.Lbl, Qt::LeftButton, {}, At(5));
    grab(agency, "agency_choice");
    QTest::mouseRelease(agency.Lbl, Qt::LeftButton, {}, At(5));
    agency.resize(600, 400);
    grab(agency, "agency_choice_default_size");
    // This model is built over the choice after the delete, not over the factory defaults.
    TAddOutlookModel checks(choice, messages);
    TAddOutlookDlg boxes(checks, nullptr);
    grab(boxes, "agency_add_page1");
    // Index 7 is the last of the eight pages.
    boxes.AgencyPageControl->setCurrentIndex(7);
    grab(boxes, "agency_add_page8");
    std::vector<std::string> dates;
    for (int d = 1; d <= 20; ++d) {
        dates.push_back(std::to_string(d) + "/06/2025");
    }
    // Built with 3 rather than the 0 used in the test above.
    TPickAnOutlookModel pickModel(dates, 3);
    TPickAnOutlookDlg pick(pickModel, nullptr);
    grab(pick, "pick_an_outlook");
}

} // namespace
} // namespace tessaret::ui
