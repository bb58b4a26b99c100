// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/directory_browser.h"

#include "foundation/files.h"
#include "ui/common/symbols.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <filesystem>

namespace tessaret::ui {

using namespace selection_layout;

TEntrDirFrm::TEntrDirFrm(QWidget* parent) : TSelectionDlg("Enter New Subdirectory", parent) {
    auto* prompt = AddLabel("Name of the new subdirectory:");
    Edit = new QLineEdit(this);
    Edit->setObjectName("DirEdit");
    // The edit is as wide as the prompt but at least 200 pixels.
    Edit->resize(std::max(prompt->width(), 200), kFieldHeight);
    FirstField = Edit;
    const int client = ContentWidth({prompt, Edit}, 0);
    CentreX(prompt, client, kTop);
    Separator->move(0, kTop + 20);
    CentreX(Edit, client, kTop + 28);
    Finish(client, Edit->geometry().bottom() + 10);
}

namespace {
QString CurrentDir() {
    // The dialog browses by changing the process working directory, so the current path is the
    // selection.
    return QDir::currentPath();
}

bool ChangeDir(const QString& path) {
    std::error_code ec;
    // Uses the error_code overload, so a failed change returns false instead of throwing.
    std::filesystem::current_path(std::filesystem::path(Std(path)), ec);
    return !ec;
}
} // namespace

TChngDirDlg::TChngDirDlg(DialogOwner& owner, QWidget* parent, std::string entryKey)
    : TSelectionDlg("Directory Selection", parent), owner_(owner), entryKey_(std::move(entryKey)),
      start_(CurrentDir()) {
    NewDirBtn = ImageButton(this, Glyph::NewFolder, "New Directory", "NewDirBtn");
    NewDirBtn->move(4 + 2 * kButton + 8, 4);
    CannotDeleteLbl = AddLabel("Cannot Delete!");
    CannotDeleteLbl->setObjectName("CannotDeleteLbl");
    CannotDeleteLbl->setAutoFillBackground(true);
    CannotDeleteLbl->setPalette(WarningLbl->palette());
    CannotDeleteLbl->move(NewDirBtn->geometry().right() + 12, 8);
    CannotDeleteLbl->hide();
    PathLbl = AddLabel("");
    PathLbl->setObjectName("PathLbl");
    PathLbl->move(8, kTop);
    DirList = new QListWidget(this);
    DirList->setObjectName("DirList");
    DirList->setGeometry(8, kTop + 20, 300, 220);
    // Filters both the list and its viewport: the list gets the Delete key, the viewport gets
    // mouse presses.
    DirList->installEventFilter(this);
    DirList->viewport()->installEventFilter(this);
    DriveList = new QComboBox(this);
    DriveList->setObjectName("DriveList");
    // Each entry's data holds the path to enter: the root and the home directory.
    DriveList->addItem("/", "/");
    DriveList->addItem(QDir::homePath(), QDir::homePath());
    DriveList->setGeometry(8, DirList->geometry().bottom() + 8, 300, kFieldHeight + 2);
    Separator->move(0, kTop - 4);
    FirstField = DirList;
    // Each item keeps its full path under Qt::UserRole; clicking or activating it enters that
    // path.
    connect(DirList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { EnterDirectory(item->data(Qt::UserRole).toString()); });
    connect(DirList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { EnterDirectory(item->data(Qt::UserRole).toString()); });
    connect(DriveList, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { EnterDirectory(DriveList->itemData(index).toString()); });
    connect(NewDirBtn, &QPushButton::clicked, this, &TChngDirDlg::NewDirectory);
    Refresh();
    // 316 is the 300-pixel list plus 8 pixels on each side.
    Finish(316, DriveList->geometry().bottom() + 8);
}

void TChngDirDlg::Refresh() {
    const QString current = CurrentDir();
    const QString shown = QStr(ShownPath(Std(QDir::toNativeSeparators(current))));
    PathLbl->setText(shown);
    PathLbl->adjustSize();
    // A path wider than the 300-pixel list is shortened in the middle, so both ends stay visible.
    if (PathLbl->width() > 300) {
        PathLbl->setText(PathLbl->fontMetrics().elidedText(shown, Qt::ElideMiddle, 300));
        PathLbl->adjustSize();
    }
    DirList->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The path from the root down to the current directory, then its children.
    QStringList parts = current.split('/', Qt::SkipEmptyParts);
    QString path = "/";
    int depth = 0;
    auto add = [&](const QString& text, const QString& full, const QIcon& icon, int indent) {
        auto* item = new QListWidgetItem(icon, QString(indent * 2, ' ') + text, DirList);
        item->setData(Qt::UserRole, full);
    };
    add("/", "/", open, 0);
    for (const QString& part : parts) {
        // Avoids a double slash right after the root.
        path = path == "/" ? "/" + part : path + "/" + part;
        add(part, path, open, ++depth);
    }
    // The last row added so far is the current directory, so it is selected before the
    // subdirectories are appended.
    DirList->setCurrentRow(DirList->count() - 1);
    QDir dir(current);
    // Only readable subdirectories, without "." and "..", sorted by name ignoring case.
    const QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        add(child, current == "/" ? "/" + child : current + "/" + child, closed, depth + 1);
    }
}

void TChngDirDlg::EnterDirectory(const QString& path) {
    // Any navigation hides the delete warning. A directory that cannot be entered leaves the list
    // as it was.
    CannotDeleteLbl->hide();
    if (ChangeDir(path)) {
        Refresh();
    }
}

void TChngDirDlg::DeleteSelected() {
    const int row = DirList->currentRow();
    // Row 0 is always the root.
    if (row <= 0) {
        return; // the root cannot be deleted
    }
    const QString target = DirList->item(row)->data(Qt::UserRole).toString();
    // Moves into the entry listed just above the target first, so the working directory is not the
    // target when it is removed.
    EnterDirectory(DirList->item(row - 1)->data(Qt::UserRole).toString());
    // Only an empty directory is ever removed; nothing below it is touched.
    std::error_code ec;
    // std::filesystem::remove deletes only a file or an empty directory, so a directory with
    // contents fails here.
    const bool removed = std::filesystem::remove(std::filesystem::path(Std(target)), ec) && !ec;
    if (!removed) {
        // On failure the dialog goes back into the target and shows the warning.
        EnterDirectory(target);
        CannotDeleteLbl->show();
    } else {
        Refresh();
    }
}

void TChngDirDlg::NewDirectory() {
    TEntrDirFrm entry(this);
    // The name dialog is placed one cascade level deeper, under entryKey_.
    if (owner_.ExecPlaced(entry, 2, entryKey_) == QDialog::Accepted) {
        const std::string name = Std(entry.Edit->text().trimmed());
        if (!name.empty()) {
            std::error_code ec; // a failure is ignored: the list shows what exists
            // The new directory is made inside the current working directory; an error getting
            // that path is ignored as well.
            std::filesystem::create_directory(std::filesystem::current_path(ec) / name, ec);
        }
    }
    Refresh();
}

void TChngDirDlg::reject() {
    // Cancelling restores the starting directory. Accepting keeps the new working directory as the
    // result.
    ChangeDir(start_);
    QDialog::reject();
}

bool TChngDirDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DirList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelected();
        return true;
    }
    if (watched == DirList->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The press is passed on after hiding the warning, so the click still selects a row.
        CannotDeleteLbl->hide();
    }
    return QDialog::eventFilter(watched, event);
}

bool SelectDirectory(DialogOwner& owner, const std::string& key, const std::string& entryKey) {
    TChngDirDlg dlg(owner, owner.Window(), entryKey);
    // Only acceptance is returned; the chosen directory is the process working directory the
    // dialog leaves behind.
    return owner.ExecPlaced(dlg, 1, key) == QDialog::Accepted;
}

} // namespace tessaret::ui
