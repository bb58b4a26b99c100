// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/outlooks/entry_widgets.h"

#include "ui/common/model_guard.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/symbols.h"
#include "ui/common/ui_common.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace tessaret::ui {

// Ampersands are doubled so the check box shows them as text instead of taking them as a mnemonic;
// "R&D" becomes "R&&D".
QString BoxCaption(const std::string& text) {
    QString shown = DisplayText(text);
    shown.replace('&', "&&");
    return shown;
}

// The ratio of the font's line height plus 4 to a 20-pixel row, never below 1; a 26-pixel line
// height gives 1.5.
double RowGrowth(const QWidget* widget) {
    return std::max(1.0, (widget->fontMetrics().height() + 4) / 20.0);
}

// Rounds to the nearest pixel; 24 at growth 1.5 gives 36.
int Grown(int classic, double growth) {
    return static_cast<int>(std::lround(classic * growth));
}

// The classic height, or the font's line height plus 2 when that is taller.
int BoxHeight(const QWidget* widget, int classic) {
    return std::max(classic, widget->fontMetrics().height() + 2);
}

// Warning labels start hidden.
QLabel* WarningLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = TextLabel(parent, name, text);
    SetWarningColours(label);
    label->hide();
    return label;
}

QLabel* TextLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(DisplayText(Std(text)), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    return label;
}

QFrame* Bevel(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->resize(1, 2); // its width is set once the dialog's width is known
    return line;
}

// Measures the box with each caption, then restores its own text. The result is never below the
// classic width.
int BoxWidth(QCheckBox* box, const std::vector<QString>& captions, int classic) {
    const QString text = box->text();
    int width = classic;
    for (const QString& caption : captions) {
        box->setText(caption);
        // a little room before whatever follows the box
        width = std::max(width, box->sizeHint().width() + 6);
    }
    box->setText(text);
    return width;
}

TEntryDlg::TEntryDlg(const std::string& caption, const QString& okHint, const QString& cancelHint,
                     QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStr(caption));
    setWindowFlags(kDialogFrame);
    OKBtn = ImageButton(this, Glyph::Yes, okHint, "OKBtn");
    OKBtn->move(0, 0);
    OKBtn->setDefault(true);
    CancelBtn = ImageButton(this, Glyph::Cancel, cancelHint, "CancelBtn");
    CancelBtn->move(kImageButton, 0);
    // OK accepts inside RunGuarded; Cancel rejects directly.
    connect(OKBtn, &QPushButton::clicked, this, [this] { RunGuarded([this] { accept(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

// Only direct child buttons at y = 0 (the top row) count; the result is 0 when there are none.
int TEntryDlg::ButtonsRight() const {
    int right = 0;
    for (const QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->y() == 0) {
            right = std::max(right, b->geometry().right() + 1);
        }
    }
    return right;
}

// The fixed size covers every direct child plus the margin, and is at least the classic size. With
// classic width 300, margin 8 and a child ending at 320, the width is 328.
void TEntryDlg::FitClient(int classicWidth, int classicHeight, int margin) {
    int right = classicWidth - margin;
    int bottom = classicHeight - margin;
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        right = std::max(right, child->geometry().right() + 1);
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    setFixedSize(right + margin, bottom + margin);
}

} // namespace tessaret::ui
