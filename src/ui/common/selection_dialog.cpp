// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/selection_dialog.h"

#include "foundation/numbers.h"
#include "ui/common/symbols.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace tessaret::ui {

using namespace selection_layout;

void SetWarningColours(QLabel* label) {
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    // The warning takes the palette's selection colours, so it stands out from the dialog without
    // fixed colours.
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    label->setPalette(pal);
}

int DigitsWidth(const QWidget* w, int digits, int classic) {
    // For example, with a zero 8 pixels wide and 4 digits the font needs 8*4+14 = 46, which beats
    // a classic width of 36.
    const int digit = w->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    return std::max(classic, digit * digits + 14);
}

namespace {
bool ReadInteger(const QString& text, long long& value) {
    // Text that is empty after trimming is refused here even if ParseInteger accepts it.
    return ParseInteger<long long>(Trim(Std(text)), value) && !Trim(Std(text)).empty();
}
} // namespace

// ---------------------------------------------------------------- NumberField

NumberField::NumberField(QWidget* parent, long long minimum, long long maximum, int largeStep,
                         int width)
    : Minimum(minimum), Maximum(maximum) {
    Edit = new QLineEdit(parent);
    Edit->resize(width, kFieldHeight);
    Edit->setAlignment(Qt::AlignRight);
    Bar = new QScrollBar(Qt::Vertical, parent);
    Bar->setRange(static_cast<int>(minimum), static_cast<int>(maximum));
    Bar->setSingleStep(1);
    Bar->setPageStep(std::max(1, largeStep));
    Bar->resize(kBarWidth, kBarHeight);
    // The connections use Edit as their context, so they end when the edit is destroyed.
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [this] {
        long long v = 0;
        if (Read(v)) {
            updating_ = true;
            // The bar is inverted: with range 1 to 100, a typed 30 puts the bar at 1+100-30 = 71.
            Bar->setValue(static_cast<int>(Minimum + Maximum - v));
            updating_ = false;
        }
        // Changed is optional; when it is not set, edits update only the field and the bar.
        if (Changed) {
            Changed();
        }
    });
    QObject::connect(Bar, &QScrollBar::valueChanged, Edit, [this](int position) {
        if (updating_) {
            return;
        }
        Edit->setText(QString::number(Minimum + Maximum - position));
        if (Changed) {
            Changed();
        }
    });
}

void NumberField::SetValue(long long value) {
    Edit->setText(QString::number(value));
    updating_ = true;
    // A value outside the range puts the bar at the nearer end: 150 in range 1 to 100 gives -49,
    // which is clamped to 1, the top. updating_ keeps the bar from overwriting the text just set.
    Bar->setValue(static_cast<int>(std::clamp(Minimum + Maximum - value, Minimum, Maximum)));
    updating_ = false;
}

bool NumberField::Read(long long& value) const {
    long long v = 0;
    // Non-numeric, empty or out-of-range text returns false and leaves value unchanged.
    if (!ReadInteger(Edit->text(), v) || v < Minimum || v > Maximum) {
        return false;
    }
    value = v;
    return true;
}

void NumberField::Place(int left, int top) {
    Edit->move(left, top);
    // The bar is centred under the edit, 2 pixels below it.
    Bar->move(left + (Edit->width() - kBarWidth) / 2, top + kFieldHeight + 2);
}

int NumberField::Width() const {
    return Edit->width();
}
int NumberField::Bottom() const {
    // QRect's bottom is the last row of the bar's pixels, so adding 1 gives the first row below
    // it.
    return Bar->geometry().bottom() + 1;
}

// ---------------------------------------------------------------- TSelectionDlg

TSelectionDlg::TSelectionDlg(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(kDialogFrame);
    OKBtn = ImageButton(this, Glyph::Yes, "OK", "OKBtn");
    OKBtn->move(4, 4);
    // Enter presses OK, which passes through the validating accept.
    OKBtn->setDefault(true);
    CancelBtn = ImageButton(this, Glyph::Cancel, "cancel", "CancelBtn");
    CancelBtn->move(4 + kButton, 4);
    connect(OKBtn, &QPushButton::clicked, this, &TSelectionDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TSelectionDlg::reject);
    WarningLbl = new QLabel(this);
    WarningLbl->setObjectName("WarningLbl");
    WarningLbl->setTextFormat(Qt::PlainText);
    SetWarningColours(WarningLbl);
    WarningLbl->setText(invalidText_);
    WarningLbl->adjustSize();
    // The warning sits to the right of the two buttons, in the same top strip.
    WarningLbl->move(2 * kButton + 14, 8);
    // The warning stays hidden until UpdateWarning or ShowCheck decides to show it.
    WarningLbl->hide();
    Separator = new QFrame(this);
    Separator->setFrameShape(QFrame::HLine);
    Separator->setFrameShadow(QFrame::Sunken);
}

QLabel* TSelectionDlg::AddLabel(const QString& text) {
    // "&&" shows one ampersand, as in every label of the program.
    auto* l = new QLabel(DisplayText(Std(text)), this);
    l->setTextFormat(Qt::PlainText);
    l->adjustSize();
    return l;
}

void TSelectionDlg::UpdateWarning() {
    const bool valid = Validate();
    // Validate may show a note on a valid entry; only hide what it left hidden.
    if (!valid) {
        WarningLbl->adjustSize();
        WarningLbl->show();
    } else if (WarningLbl->text() == invalidText_ || WarningLbl->text().isEmpty()) {
        WarningLbl->hide();
    }
}

void TSelectionDlg::accept() {
    // An invalid entry keeps the dialog open, shows why, and puts focus back on the first field.
    if (!Validate()) {
        UpdateWarning();
        if (FirstField != nullptr) {
            FirstField->setFocus();
        }
        return;
    }
    QDialog::accept();
}

int TSelectionDlg::ContentWidth(std::initializer_list<QWidget*> widths, int fieldsRight) const {
    // The warning's right edge counts toward the width, so the widest warning fits; 10 pixels of
    // margin are added at the end.
    int w = std::max(fieldsRight, WarningLbl->x() + WarningLbl->width());
    for (QWidget* item : widths) {
        if (item != nullptr) {
            w = std::max(w, item->width());
        }
    }
    return w + 10;
}

void TSelectionDlg::CentreX(QWidget* w, int clientWidth, int top) const {
    w->move((clientWidth - w->width()) / 2, top);
}

bool TSelectionDlg::ShowCheck(const EntryCheck& check) {
    // A check without its own warning shows the general invalid text; when it is refused,
    // UpdateWarning decides whether it is shown.
    WarningLbl->setText(check.Warning.empty() ? invalidText_ : QStr(check.Warning));
    WarningLbl->adjustSize();
    if (check.Accepted) {
        WarningLbl->setVisible(!check.Warning.empty());
    }
    return check.Accepted;
}

void TSelectionDlg::Finish(int clientWidth, int clientHeight) {
    // The separator stays at the height the dialog's constructor set and spans the full client
    // width.
    Separator->setGeometry(0, Separator->y(), clientWidth, 2);
    // The size is fixed, so the layout worked out in the constructor stays as it is.
    setFixedSize(clientWidth, clientHeight);
    UpdateWarning(); // an entry that starts out invalid says so at once
    if (FirstField != nullptr) {
        FirstField->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(FirstField)) {
            edit->selectAll();
        }
    }
}

} // namespace tessaret::ui
