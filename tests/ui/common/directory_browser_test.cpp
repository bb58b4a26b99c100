// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/directory_browser.h"
#include "ui/common/owner_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

namespace tessaret::ui {
namespace {

namespace fs = std::filesystem;
using testing::As;
using testing::ModalScript;
using testing::OwnerFixture;

// Three SelectDirectory calls share one ModalScript. Before each call, new steps are appended, and
// each step answers the dialog that call opens.
TEST(SelectionDialogs, DirectorySelectionCancelReturnsToTheStartingDirectory) {
    OwnerFixture f;
    // The path is made canonical so it compares equal to current_path even when the temporary
    // directory is reached through a symbolic link.
    const fs::path root = fs::canonical(f.dir.path());
    fs::create_directories(root / "a" / "b");
    fs::create_directories(root / "full" / "inner");
    fs::create_directories(root / "empty");
    // The dialog works on the process's current directory, and entering a directory changes it, as
    // the first step checks.
    fs::current_path(root);
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = As<TChngDirDlg>(w);
        dlg->EnterDirectory(QString::fromStdString((root / "a").string()));
        dlg->EnterDirectory(QString::fromStdString((root / "a" / "b").string()));
        EXPECT_EQ(fs::current_path(), root / "a" / "b");
        dlg->CancelBtn->click();
    });
    // Cancelling returns false and restores the directory that was current when the dialog opened.
    EXPECT_FALSE(SelectDirectory(f.owner, "ChngDirDlgLoc", "EntrDirDlgLoc"));
    EXPECT_EQ(fs::current_path(), root);

    // Delete removes an empty directory only; a full one shows "Cannot Delete!".
    script.Then([&](QWidget* w) {
        auto* dlg = As<TChngDirDlg>(w);
        // List entries carry padding, so they are compared after trimming.
        auto select = [&](const std::string& name) {
            for (int i = 0; i < dlg->DirList->count(); ++i) {
                if (dlg->DirList->item(i)->text().trimmed().toStdString() == name) {
                    dlg->DirList->setCurrentRow(i);
                    return;
                }
            }
            ADD_FAILURE() << name;
        };
        EXPECT_FALSE(dlg->DirList->item(0)->text().trimmed().isEmpty());
        select("full");
        // Selecting a row enters that directory, which is why the current path is root/full after
        // the failed delete.
        QTest::keyClick(dlg->DirList, Qt::Key_Delete);
        EXPECT_FALSE(dlg->CannotDeleteLbl->isHidden());
        EXPECT_TRUE(fs::exists(root / "full" / "inner"));
        EXPECT_EQ(fs::current_path(), root / "full");
        // Entering another directory hides the "Cannot Delete!" label again.
        dlg->EnterDirectory(QString::fromStdString(root.string()));
        EXPECT_TRUE(dlg->CannotDeleteLbl->isHidden());
        select("empty");
        QTest::keyClick(dlg->DirList, Qt::Key_Delete);
        EXPECT_FALSE(fs::exists(root / "empty"));
        dlg->EnterDirectory(QString::fromStdString((root / "a").string()));
        dlg->OKBtn->click();
    });
    EXPECT_TRUE(SelectDirectory(f.owner, "ChngDirDlgLoc", "EntrDirDlgLoc"));
    EXPECT_EQ(fs::current_path(), root / "a");

    // "New Directory" creates the typed name inside the current directory.
    script
        .Then([&](QWidget* w) {
            auto* dlg = As<TChngDirDlg>(w);
            // The click runs the modal entry dialog, which the second step answers. OK on this
            // dialog is pressed only after that entry dialog has closed.
            dlg->NewDirBtn->click(); // runs the entry dialog below
            dlg->OKBtn->click();
        })
        .Then([&](QWidget* w) {
            auto* entry = As<TEntrDirFrm>(w);
            EXPECT_EQ(entry->windowTitle().toStdString(), "Enter New Subdirectory");
            QTest::keyClicks(entry->Edit, "fresh");
            entry->OKBtn->click();
        });
    EXPECT_TRUE(SelectDirectory(f.owner, "ChngDirDlgLoc", "EntrDirDlgLoc"));
    EXPECT_TRUE(fs::is_directory(root / "a" / "fresh"));
    // The test leaves root before the fixture's temporary directory is removed.
    fs::current_path(fs::temp_directory_path());
}

} // namespace
} // namespace tessaret::ui
