// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/list_dialogs.h"

#include "foundation/files.h"
#include "ui/common/symbols.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace tessaret::ui {

using namespace selection_layout;

namespace {
// Each column holds 15 items: item i goes to column i / 15 and row i % 15, so with 0-based
// indexing item 31 sits in column 2, row 1.
constexpr int kRows = 15;
} // namespace

TPickBoxDlg::TPickBoxDlg(int firstNumber, const std::vector<std::uint8_t>& flags, QWidget* parent)
    : TSelectionDlg("Pick Numbers", parent) {
    // At most 150 boxes are drawn; flags past that are neither shown nor changed, because
    // RunPickBoxes stops at the number of boxes.
    const int n = std::min<int>(static_cast<int>(flags.size()), 150);
    std::vector<QString> labels;
    for (int i = 0; i < n; ++i) {
        labels.push_back(QString::number(firstNumber + i));
    }
    // The first row starts below the button row, leaving room for the count label at the top
    // right.
    Build(labels, flags, kButton + 4 + 8, QString("Select from these %1").arg(n));
}

void TPickBoxDlg::Build(const std::vector<QString>& labels, const std::vector<std::uint8_t>& flags,
                        int firstRowTop, const QString& countText) {
    const int n = static_cast<int>(labels.size());
    CountLbl = AddLabel(countText);
    CountLbl->move(2 * kButton + 14, 8);
    // Rows are 15 pixels apart in the classic layout; a larger font needs more.
    const int row = std::max(15, fontMetrics().height() + 2);
    // Every column gets the width of the widest label plus 24 pixels for the check indicator, and
    // never less than 60, so the boxes line up across columns.
    int widest = 60;
    for (const QString& l : labels) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(l) + 24);
    }
    const int column = widest + 2;
    for (int i = 0; i < n; ++i) {
        auto* box = new QCheckBox(labels[i], this);
        // A flag list shorter than the labels leaves the remaining boxes unchecked rather than
        // reading past its end.
        box->setChecked(i < static_cast<int>(flags.size()) && flags[i] != 0);
        box->setGeometry(12 + (i / kRows) * column, firstRowTop + (i % kRows) * row, widest, row);
        Boxes.push_back(box);
    }
    Separator->hide();
    // The column count rounds up, e.g. 31 items give (31 - 1) / 15 + 1 = 3 columns; an empty list
    // still counts as one column, so the sizes below stay positive.
    const int columns = n == 0 ? 1 : (n - 1) / kRows + 1;
    // The width is the largest of three: the drawn columns, the count label's right edge plus 10,
    // and a floor of 62 pixels for each extra column plus 72.
    const int width = std::max({column * (columns - 1) + widest + 12,
                                CountLbl->x() + CountLbl->width() + 10, 62 * (columns - 1) + 72});
    // The height always covers a full 15 rows, even when there are fewer items, and never drops
    // below kButton + 263.
    const int height = std::max(kButton + 263, firstRowTop + kRows * row + 12);
    if (!Boxes.empty()) {
        FirstField = Boxes.front();
    }
    Finish(width, height);
}

TPickAppDlg::TPickAppDlg(const std::vector<std::string>& names,
                         const std::vector<std::uint8_t>& flags, QWidget* parent)
    : TPickBoxDlg("Pick Applications", parent) {
    // Names are capped at 100, the same limit that AddName applies in the single-choice dialog.
    const int n = std::min<int>(static_cast<int>(names.size()), 100);
    std::vector<QString> labels;
    for (int i = 0; i < n; ++i) {
        labels.push_back(QStr(names[i]));
    }
    Build(labels, flags, 32, QString("Select from these %1:").arg(n));
}

TPickAnApplicationDlg::TPickAnApplicationDlg(const QString& caption, int initialChoice,
                                             bool allowAdding,
                                             const std::vector<std::string>& names, int nameWidth,
                                             QWidget* parent)
    : TSelectionDlg(caption, parent), allowAdding_(allowAdding),
      nameWidth_(std::max(1, nameWidth)) {
    // Names past the first 100 are dropped, so names_ starts within the limit that AddName checks.
    names_.assign(names.begin(), names.begin() + std::min<std::size_t>(names.size(), 100));
    Group = new QGroupBox(this);
    CountLbl = AddLabel("");
    if (allowAdding_) {
        AddLbl = AddLabel("Add to list:");
        AddEdit = new QLineEdit(this);
        AddEdit->setObjectName("AddEdit");
        // Three characters, matching the only length AddName accepts.
        AddEdit->setMaxLength(3);
        AddEdit->resize(DigitsWidth(this, 4, 40), kFieldHeight);
        AddBtn = ImageButton(this, Glyph::Add, "add a name", "AddBtn");
        connect(AddBtn, &QPushButton::clicked, this, [this] {
            // The field is cleared only when the name was taken, so rejected text stays in place
            // to be corrected.
            if (AddName(AddEdit->text())) {
                AddEdit->clear();
            }
        });
    }
    Relayout();
    // initialChoice is 1-based; 0 or any out-of-range value leaves no radio button checked.
    if (initialChoice >= 1 && initialChoice <= static_cast<int>(Radios.size())) {
        Radios[initialChoice - 1]->setChecked(true);
        Radios[initialChoice - 1]->setFocus();
    }
}

void TPickAnApplicationDlg::Relayout() {
    // The choice is read before the buttons are deleted and is restored by index afterwards, so
    // adding a name keeps the current selection.
    const int checked = Choice();
    qDeleteAll(Radios);
    Radios.clear();
    const int n = static_cast<int>(names_.size());
    const int w = nameWidth_;
    const int charWidth = std::max(7, fontMetrics().horizontalAdvance(QLatin1Char('W')));
    // The column width gives 7 pixels per character plus 41, plus the excess of a wider font's
    // 'W'; e.g. with nameWidth 3 and a 9-pixel 'W': 21 + 41 + 6 = 68.
    const int column = 7 * w + 41 + (charWidth - 7) * w;
    const int columns = n == 0 ? 1 : (n - 1) / kRows + 1;
    const int groupWidth = (columns - 1) * column + (column - 2);
    const int row = std::max(17, fontMetrics().height() + 4);
    // At least one row, so an empty group keeps a visible height.
    const int rows = std::min(std::max(n, 1), kRows);
    for (int i = 0; i < n; ++i) {
        auto* radio = new QRadioButton(QStr(names_[i]), Group);
        radio->setGeometry(8 + (i / kRows) * column, 10 + (i % kRows) * row, column - 8, row);
        radio->show();
        Radios.push_back(radio);
    }
    if (checked >= 1 && checked <= n) {
        Radios[checked - 1]->setChecked(true);
    }
    Group->resize(groupWidth + 8, rows * row + 18);
    CountLbl->setText(QString("Select from these %1:").arg(n));
    CountLbl->adjustSize();
    int addWidth = 0;
    if (allowAdding_) {
        addWidth = AddLbl->width() + 6 + AddEdit->width() + 6 + kButton;
    }
    // The client width fits the widest of the group, the count label, the add row, the warning
    // label and two buttons, each with a margin.
    const int client = std::max({Group->width() + 20, CountLbl->width() + 20, addWidth + 20,
                                 WarningLbl->x() + WarningLbl->width() + 10, 2 * kButton + 20});
    CentreX(CountLbl, client, kTop);
    Separator->move(0, kTop + 20);
    CentreX(Group, client, kTop + 26);
    int bottom = Group->geometry().bottom() + 8;
    if (allowAdding_) {
        // The add row is centred as a whole below the group; the label sits 4 pixels lower to line
        // up with the edit's text.
        const int left = (client - addWidth) / 2;
        AddLbl->move(left, bottom + 4);
        AddEdit->move(left + AddLbl->width() + 6, bottom);
        AddBtn->move(AddEdit->geometry().right() + 7, bottom - 1);
        bottom += kButton + 6;
    }
    // FirstField is cleared when no names remain, so it never points at a deleted button.
    FirstField = Radios.empty() ? nullptr : Radios.front();
    Finish(client, bottom);
}

bool TPickAnApplicationDlg::AddName(const QString& text) {
    // Upper-casing first makes "ab1" and "AB1" the same name for the duplicate check.
    const std::string name = ToUpper(Std(text));
    if (name.size() != 3 || names_.size() >= 100) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) {
        return false;
    }
    names_.push_back(name);
    Relayout();
    return true;
}

int TPickAnApplicationDlg::Choice() const {
    for (std::size_t i = 0; i < Radios.size(); ++i) {
        if (Radios[i]->isChecked()) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

namespace {
bool RunPickBoxes(DialogOwner& owner, const std::string& key, TPickBoxDlg& dlg,
                  std::vector<std::uint8_t>& flags) {
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    // Flags are written only after Accept and only up to the shorter of boxes and flags; on Cancel
    // the caller's flags are untouched.
    for (std::size_t i = 0; i < dlg.Boxes.size() && i < flags.size(); ++i) {
        flags[i] = dlg.Boxes[i]->isChecked() ? 1 : 0;
    }
    return true;
}
} // namespace

bool PickNumbers(DialogOwner& owner, const std::string& key, int firstNumber,
                 std::vector<std::uint8_t>& flags) {
    TPickBoxDlg dlg(firstNumber, flags, owner.Window());
    return RunPickBoxes(owner, key, dlg, flags);
}

bool PickNames(DialogOwner& owner, const std::string& key, const std::vector<std::string>& names,
               std::vector<std::uint8_t>& flags) {
    TPickAppDlg dlg(names, flags, owner.Window());
    return RunPickBoxes(owner, key, dlg, flags);
}

int PickOne(DialogOwner& owner, const std::string& key, const std::string& caption,
            int initialChoice, bool allowAdding, std::vector<std::string>& names, int nameWidth) {
    TPickAnApplicationDlg dlg(QStr(caption), initialChoice, allowAdding, names, nameWidth,
                              owner.Window());
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return 0;
    }
    // Names are written back only on Accept, so names added in a cancelled dialog are discarded.
    names = dlg.Names();
    return dlg.Choice();
}

int PickAnExample(DialogOwner& owner, const std::string& key, const std::vector<std::string>& names,
                  int nameWidth) {
    // An initial choice of 0 leaves nothing preselected.
    TPickAnExampleDlg dlg(0, names, nameWidth, owner.Window());
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return 0;
    }
    return dlg.Choice();
}

} // namespace tessaret::ui
