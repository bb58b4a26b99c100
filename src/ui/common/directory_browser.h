// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directory browser: the current path from the root down and its
// subdirectories, the roots below; a new subdirectory is named in a dialog of
// its own, an empty one deleted with the Delete key.
#include "ui/common/selection_dialog.h"

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tessaret::ui {

class TEntrDirFrm : public TSelectionDlg {
    Q_OBJECT
public:
    explicit TEntrDirFrm(QWidget* parent);
    QLineEdit* Edit = nullptr;
    bool Validate() override { return true; }
};

// Directory selection: a list of the current path and its subdirectories, the
// roots below. Selecting makes a directory current at once; Cancel returns to
// the directory that was current when the dialog opened.
class TChngDirDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TChngDirDlg(DialogOwner& owner, QWidget* parent, std::string entryKey = "EntrDirDlgLoc");
    QLabel* PathLbl = nullptr;
    QListWidget* DirList = nullptr;
    QComboBox* DriveList = nullptr;
    QPushButton* NewDirBtn = nullptr;
    QLabel* CannotDeleteLbl = nullptr;
    bool Validate() override { return true; }

    void EnterDirectory(const QString& path);
    void DeleteSelected();
    void NewDirectory();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    DialogOwner& owner_;
    std::string entryKey_;
    QString start_;
};

// Keys: the dialog under `key` (level 1), "Enter New Subdirectory" under
// `entryKey` (level 2).
bool SelectDirectory(DialogOwner& owner, const std::string& key, const std::string& entryKey);

} // namespace tessaret::ui
