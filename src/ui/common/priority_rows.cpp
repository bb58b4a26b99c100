// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/priority_rows.h"

#include "ui/common/message_box.h"
#include "ui/common/model_guard.h"
#include "ui/common/symbols.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace tessaret::ui {

namespace {

// Background and text of a row; the normal colours are the dialog's own.
std::pair<QColor, QColor> TintColours(RowTint tint, const QPalette& palette) {
    // RowTint::Normal breaks out of the switch and takes the palette's colours below.
    switch (tint) {
    case RowTint::Selected:
        return {Qt::yellow, Qt::black};
    case RowTint::Repositioned:
        return {QColor(0, 128, 0), Qt::white};
    case RowTint::NonContiguous:
        return {QColor(128, 0, 0), Qt::white};
    case RowTint::FailedFit:
        return {Qt::red, Qt::black};
    case RowTint::Normal:
        break;
    }
    return {palette.color(QPalette::Window), palette.color(QPalette::WindowText)};
}

} // namespace

TPriorityRows::TPriorityRows(TPriorityDialogBase& dialog) : dialog_(dialog) {
    setObjectName("Lbl");
    setMouseTracking(false);
    QFont f = font();
    f.setPixelSize(11); // rows are 16 pixels high
    setFont(f);
}

void TPriorityRows::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const DragOrdering& ordering = dialog_.Ordering();
    const int textWidth = dialog_.TextWidth();
    // Rows are numbered from 1 to RowCount; 0 is kept for "no row" in RowAt.
    for (int row = 1; row <= ordering.RowCount(); ++row) {
        const QPoint at = dialog_.RowOrigin(row);
        const auto [back, text] = TintColours(ordering.Tint(row), palette());
        const QRect number(at.x(), at.y(), TPriorityDialogBase::kNumberWidth,
                           TPriorityDialogBase::kRowHeight);
        const QRect label(at.x() + TPriorityDialogBase::kNumberWidth, at.y(), textWidth,
                          TPriorityDialogBase::kRowHeight);
        // Normal rows get no fill, so the dialog's own background shows through.
        if (ordering.Tint(row) != RowTint::Normal) {
            p.fillRect(number.united(label), back);
        }
        p.setPen(text);
        QFont f = font();
        f.setStrikeOut(dialog_.StruckOut(row));
        p.setFont(f);
        // Numbers end just before the text; "100" reaches into the margin on the left.
        p.drawText(number.adjusted(-10, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QStr(dialog_.NumberText(row)));
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, DisplayText(dialog_.RowText(row)));
    }
}

void TPriorityRows::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Outside every row this is 0; a left press still passes 0 on to MouseDown, while a right
    // press on no row is ignored.
    const int row = dialog_.RowAt(pos.x(), pos.y());
    RunGuarded([&] {
        if (event->button() == Qt::LeftButton) {
            dialog_.Ordering().MouseDown(row, event->modifiers() & Qt::ShiftModifier,
                                         event->modifiers() & Qt::ControlModifier);
        } else if (event->button() == Qt::RightButton && row != 0) {
            dialog_.RightClick(row, event->globalPosition().toPoint());
        }
    });
    // Repainted after every press, whatever the ordering made of it.
    update();
}

void TPriorityRows::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking is off, and moves without the left button held are ignored here too.
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    // A plain move only tracks the drag; the ordering changes for good in MouseUp.
    RunGuarded([&] { dialog_.Ordering().MouseMove(dialog_.RowAt(pos.x(), pos.y())); });
    // The row under the mouse comes into view: near an edge the area scrolls on.
    dialog_.Scroller->ensureVisible(pos.x(), pos.y(), TPriorityDialogBase::kRowHeight,
                                    TPriorityDialogBase::kRowHeight);
    update();
}

void TPriorityRows::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    RunGuarded([&] {
        // The drop goes to MouseUp first, then Changed lets the dialog react to the new order.
        dialog_.Ordering().MouseUp(dialog_.RowAt(pos.x(), pos.y()));
        dialog_.Changed();
    });
    update();
}

// ---------------------------------------------------------------------------

TPriorityDialogBase::TPriorityDialogBase(const std::string& caption, bool displayButton,
                                         QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStr(caption));
    setWindowFlags(kDialogFrame);
    OKBtn = ImageButton(this, Glyph::Yes, "accept priority order", "OKBtn");
    DsplyBtn = ImageButton(this, Glyph::Display, "toggle equation/info display", "DsplyBtn");
    ResetBtn = ImageButton(this, Glyph::Reset, "reset priorities to initial", "ResetBtn");
    HlpBtn = ImageButton(this, Glyph::Help, "help", "HlpBtn");
    int x = 0;
    // The buttons sit 24 pixels apart from the left edge; with DsplyBtn hidden, Reset moves to 24
    // and Help to 48.
    for (QPushButton* b : {OKBtn, DsplyBtn, ResetBtn, HlpBtn}) {
        if (b == DsplyBtn && !displayButton) {
            b->hide();
            continue;
        }
        b->move(x, 0);
        x += 24;
    }
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(DsplyBtn, &QPushButton::clicked, this, [this] {
        RunGuarded([this] { ToggleDisplay(); });
        // The repaint is requested after the guarded call, so the rows show any change
        // ToggleDisplay made.
        Lbl->update();
    });
    connect(ResetBtn, &QPushButton::clicked, this, [this] {
        RunGuarded([this] { Reset(); });
        Lbl->update();
    });
    connect(HlpBtn, &QPushButton::clicked, this, [this] { RunGuarded([this] { ShowHelp(); }); });
    Scroller = new QScrollArea(this);
    Scroller->setObjectName("Scroller");
    Scroller->setFrameShape(QFrame::NoFrame);
    Lbl = new TPriorityRows(*this);
    Scroller->setWidget(Lbl);
    // The row area keeps the size Relayout gives it; when it is larger than the scroll area,
    // scroll bars appear.
    Scroller->setWidgetResizable(false);
}

QPoint TPriorityDialogBase::RowOrigin(int row) const {
    const int r = RowsPerColumn();
    // Rows fill columns from top to bottom: with 10 rows per column and columns 200 pixels wide,
    // row 13 is in column 1, at x 210 and y 2*16+5 = 37.
    return {((row - 1) / r) * ColumnWidth() + 10, ((row - 1) % r) * kRowHeight + 5};
}

void TPriorityDialogBase::Relayout() {
    const int rows = Ordering().RowCount();
    const int r = RowsPerColumn();
    // For example, 25 rows at 10 per column need (24/10)+1 = 3 columns; no rows still takes one
    // column.
    const int columns = rows == 0 ? 1 : (rows - 1) / r + 1;
    // The scroll area fills the dialog below the 24-pixel button row, never with a negative
    // height.
    Scroller->setGeometry(0, 24, width(), std::max(0, height() - 24));
    // Width is the last column's start plus the number and text widths and a 10-pixel margin on
    // each side; height is every row of a column plus 10.
    Lbl->resize((columns - 1) * ColumnWidth() + 10 + kNumberWidth + TextWidth() + 10,
                r * kRowHeight + 10);
    Lbl->update();
}

// The dialog has only its accept button: closing it any other way accepts too.
void TPriorityDialogBase::closeEvent(QCloseEvent* event) {
    // The close is allowed and reported as an accept, so the order on screen is kept.
    event->accept();
    accept();
}

// Rows per column may follow the height: the rows are laid out anew.
void TPriorityDialogBase::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Relayout();
}

void TPriorityDialogBase::reject() {
    // Escape and any other reject end the dialog as accepted as well.
    accept();
}

} // namespace tessaret::ui
