// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/weights/objective_events_dlg.h"

#include "ui/common/model_guard.h"
#include "ui/common/symbols.h"
#include "ui/common/ui_common.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>

namespace tessaret::ui {

namespace {
// The side of each image button and the step between neighbouring buttons.
constexpr int kButton = 24;
// The height of one event row, for both the number and the text.
constexpr int kRow = 16;
// The objective label's top: just below the buttons, which span y 2 to 26.
constexpr int kLabelTop = 28;
// The red behind failed events and behind the label in its alarm state.
const QColor kAlarm(200, 0, 0);

// Buttons sit in one row along the top, each kButton wide: index 0 at x 2, index 4 at x 98. No
// button becomes the dialog's default when it takes focus.
QPushButton* ImageButton(QWidget* parent, const QIcon& icon, const char* hint, const char* name,
                         int index) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(kButton, kButton);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setAutoDefault(false);
    b->move(2 + index * kButton, 2);
    return b;
}

// The colours of a label, normal or white on red.
void SetAlarm(QLabel* label, bool alarm) {
    // When not in alarm, the background follows the parent's window colour, and autofill is turned
    // off so the label stays transparent.
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window,
                 alarm ? kAlarm : label->parentWidget()->palette().color(QPalette::Window));
    pal.setColor(QPalette::WindowText, alarm ? Qt::white : Qt::black);
    label->setPalette(pal);
    label->setAutoFillBackground(alarm);
}
} // namespace

// With ClickFocus the field takes keyboard focus once clicked, which "?" and the context-menu key
// both need.
TEventField::TEventField(TObjectiveEventsDialog& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName("EventFieldLbl");
    setToolTip("press \"?\" for help");
    setFocusPolicy(Qt::ClickFocus);
    ContextMenu = new QMenu(this);
    ComplementItem = ContextMenu->addAction("&Complement of the Selected Event (alt-left-click)");
    connect(ComplementItem, &QAction::triggered, this, [this] { ComplementOfSelected(); });
}

// The font is measured against every displayed event text on each call, and each paint calls it
// once.
QFont TEventField::EventFont() const {
    // Smaller type before clipped text, down to 9 pixels; beyond that the
    // text is cut with an ellipsis.
    QFont f = font();
    // 22 pixels of the text column are kept free.
    const int room = model_.TextWidth() - 22;
    int size = QFontInfo(f).pixelSize();
    // Setting the pixel size explicitly makes sure the loop steps a font that may have been given
    // in points.
    f.setPixelSize(size);
    // Example: the font starts at 13 px and room is 200. The widest text is 230 at 13 px, 210 at
    // 12 px and 195 at 11 px, so 11 px is returned. At 9 px the loop stops even if the text is
    // still too wide.
    for (; size > 9; f.setPixelSize(--size)) {
        const QFontMetrics metrics(f);
        int widest = 0;
        for (int entry : model_.Display()) {
            widest = std::max(widest, metrics.horizontalAdvance(QStr(model_.EventText(entry))));
        }
        if (widest <= room) {
            break;
        }
    }
    return f;
}

// Place takes a 1-based position in the display order, not an entry number.
void TEventField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QFont eventFont = EventFont();
    const int n = model_.NumberWidth();
    const int t = model_.TextWidth();
    const std::vector<int>& display = model_.Display();
    for (std::size_t i = 0; i < display.size(); ++i) {
        const int entry = display[i];
        const EventPlace place = model_.Place(static_cast<int>(i) + 1);
        const QRect number(place.NumberX, place.Y, n, kRow);
        // Even positions are the left event of a row: their text box ends 15 pixels past that
        // column's number and text widths. Odd positions run to the field's right edge. Both keep
        // a 4-pixel right margin.
        const int right = (i % 2 == 0) ? place.NumberX + n + t + 15 : width();
        const QRect text(place.TextX, place.Y, std::max(0, right - place.TextX - 4), kRow);
        p.setPen(Qt::black);
        p.setFont(font());
        p.drawText(number, Qt::AlignLeft | Qt::AlignVCenter,
                   QStr(TObjectiveEventsDialog::NumberText(entry)));
        p.setFont(eventFont);
        const QString shown =
            p.fontMetrics().elidedText(QStr(model_.EventText(entry)), Qt::ElideRight, text.width());
        switch (model_.Look(entry)) {
        case EventLook::Failed:
            // For failed events only the width of the shown text plus 2 pixels is filled red, not
            // the whole box.
            p.fillRect(
                QRect(text.topLeft(), QSize(p.fontMetrics().horizontalAdvance(shown) + 2, kRow)),
                kAlarm);
            p.setPen(Qt::white);
            break;
        case EventLook::Designated:
            p.setPen(QColor(220, 0, 0));
            break;
        case EventLook::Selected:
            p.setPen(QColor(0, 0, 220));
            break;
        case EventLook::Normal:
            p.setPen(Qt::black);
            break;
        }
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

// EventAt maps the point to an entry, and the model gets the button and modifiers.
void TEventField::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int entry = model_.EventAt(at.x(), at.y());
    // This runs before the button check, so any mouse press clears the failed look.
    model_.Repainted(); // a failed event is drawn normally again
    const Qt::KeyboardModifiers keys = event->modifiers();
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    const bool alt = keys.testFlag(Qt::AltModifier);
    MouseButton button = MouseButton::Left;
    switch (event->button()) {
    case Qt::LeftButton:
        break;
    case Qt::RightButton:
        button = MouseButton::Right;
        break;
    case Qt::MiddleButton:
        button = MouseButton::Middle;
        break;
    // Other buttons end here, so neither the model's Click nor Changed is called.
    default:
        return;
    }
    RunGuarded([&] { model_.Click(entry, button, shift, ctrl, alt); });
    // Changed fires whether or not the click changed anything; the dialog then refreshes from the
    // model.
    if (Changed) {
        Changed();
    }
}

// With no selection (0) nothing happens. Otherwise it repeats an alt-left-click on the selected
// entry.
void TEventField::ComplementOfSelected() {
    const int selected = model_.Selected();
    if (selected == 0) {
        return;
    }
    model_.Repainted();
    RunGuarded([&] { model_.Click(selected, MouseButton::Left, false, false, true); });
    if (Changed) {
        Changed();
    }
}

void TEventField::contextMenuEvent(QContextMenuEvent* event) {
    // The right button designates; only the keyboard opens the menu.
    if (event->reason() == QContextMenuEvent::Mouse) {
        return;
    }
    // The item is enabled only when an event is selected and the count is below kEventEntryCount.
    ComplementItem->setEnabled(model_.Selected() != 0 && model_.Count() < kEventEntryCount);
    // The menu opens just under the selected event's text, or at this fixed point when the
    // selection is not displayed.
    QPoint at(10, 52);
    const auto& display = model_.Display();
    const auto it = std::find(display.begin(), display.end(), model_.Selected());
    if (it != display.end()) {
        const EventPlace place = model_.Place(static_cast<int>(it - display.begin()) + 1);
        at = QPoint(place.TextX, place.Y + kRow);
    }
    ContextMenu->popup(mapToGlobal(at));
}

void TEventField::keyPressEvent(QKeyEvent* event) {
    // "?" is handled only when HelpWanted is set; every other key goes to QWidget's default
    // handling.
    if (event->text() == "?" && HelpWanted) {
        HelpWanted();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Content is a fixed-size widget inside a scroll area that does not resize it, so Refresh sets its
// size. The event field fills Content; the buttons and label are placed on it.
TObjectiveFunctionEventsDlg::TObjectiveFunctionEventsDlg(TObjectiveEventsDialog& model,
                                                         QWidget* owner)
    : QDialog(owner), model_(model) {
    setObjectName("ObjectiveFunctionEventsDlg");
    setWindowTitle(TObjectiveEventsDialog::kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(200, 120);
    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidgetResizable(false);
    Content = new QWidget;
    Content->setObjectName("Content");
    Scroller->setWidget(Content);
    EventFieldLbl = new TEventField(model_, Content);
    // The field reports clicks and "?" back through these callbacks, which run the same Refresh
    // and help as the buttons.
    EventFieldLbl->Changed = [this] { Refresh(); };
    EventFieldLbl->HelpWanted = [this] { HlpBtnClick(); };
    OKBtn = ImageButton(Content, GlyphIcon(Glyph::Yes), "accept", "OKBtn", 0);
    CancelBtn = ImageButton(Content, GlyphIcon(Glyph::Cancel), "cancel", "CancelBtn", 1);
    NewBtn = ImageButton(Content, GlyphIcon(Glyph::Add), "define new event", "NewBtn", 2);
    DelBtn = ImageButton(Content, GlyphIcon(Glyph::No), "delete selection", "DelBtn", 3);
    HlpBtn = ImageButton(Content, QIcon(SymbolPixmap(Symbol::Question, true)), "help", "HlpBtn", 4);
    connect(OKBtn, &QPushButton::clicked, this, &TObjectiveFunctionEventsDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TObjectiveFunctionEventsDlg::CancelBtnClick);
    connect(NewBtn, &QPushButton::clicked, this, &TObjectiveFunctionEventsDlg::NewBtnClick);
    connect(DelBtn, &QPushButton::clicked, this, &TObjectiveFunctionEventsDlg::DelBtnClick);
    connect(HlpBtn, &QPushButton::clicked, this, &TObjectiveFunctionEventsDlg::HlpBtnClick);
    ComboEventLbl = new QLabel(Content);
    ComboEventLbl->setObjectName("ComboEventLbl");
    ComboEventLbl->setTextFormat(Qt::PlainText);
    resize(440, 400);
    Refresh();
}

// Returns a null point when the entry is not displayed. Otherwise the point is 4 pixels into the
// text, halfway down the row.
QPoint TObjectiveFunctionEventsDlg::EventPoint(int entry) const {
    const auto& display = model_.Display();
    const auto it = std::find(display.begin(), display.end(), entry);
    if (it == display.end()) {
        return {};
    }
    const EventPlace place = model_.Place(static_cast<int>(it - display.begin()) + 1);
    return {place.TextX + 4, place.Y + kRow / 2};
}

// The model lays out for the viewport's width first, and Content takes the larger of the viewport
// and the field. Example: viewport 420x360 and field 420x500 give Content 420x500, so only the
// vertical bar appears.
void TObjectiveFunctionEventsDlg::Refresh() {
    const QSize view = Scroller->viewport()->size();
    model_.Resize(view.width());
    const auto [fieldWidth, fieldHeight] = model_.FieldSize();
    const int w = std::max(view.width(), fieldWidth);
    const int h = std::max(view.height(), fieldHeight);
    Content->resize(w, h);
    EventFieldLbl->setGeometry(0, 0, w, h);
    // Lowering the field keeps the buttons and label drawn on top of it, since all of them share
    // Content.
    EventFieldLbl->lower();
    const int line = std::max(kRow, fontMetrics().height() + 2);
    // The label is as tall as a row or one text line plus 2, whichever is larger. It is 20 pixels
    // narrower than the viewport but at least 20 wide.
    ComboEventLbl->setGeometry(10, kLabelTop, std::max(20, view.width() - 20), line);
    ComboEventLbl->setText(QStr(model_.TopLabel()));
    SetAlarm(ComboEventLbl, model_.TopLabelAlarm());
    // The delete button is enabled on every refresh, whatever is selected.
    DelBtn->setEnabled(true);
    EventFieldLbl->update();
}

void TObjectiveFunctionEventsDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The scroll area always covers the whole dialog, and Refresh then lays out for the new
    // viewport.
    Scroller->setGeometry(rect());
    Refresh();
}

void TObjectiveFunctionEventsDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The scroll area takes its size only as it is shown: the resize before
    // that still saw the viewport of a hidden area, too narrow for the label.
    Refresh();
}

// A false result from Ok leaves the dialog open with no message. A validity error refreshes the
// field so it shows the failed events, then reports the error.
void TObjectiveFunctionEventsDlg::OKBtnClick() {
    model_.Repainted();
    try {
        if (model_.Ok()) {
            accept();
            return;
        }
    } catch (const EValidityError& e) {
        Refresh();
        // Drawn in its failed colours before the message covers the dialog.
        EventFieldLbl->repaint();
        // Without SetMessages the error is not shown, and only the colours tell of it.
        if (messages_ != nullptr) {
            messages_->Show("ValidityErrorDlgLoc", "Tessaret", e.what(), Symbol::StopHand,
                            Buttons::OK);
        }
        return;
    }
}

// The model's Cancel runs before the dialog closes.
void TObjectiveFunctionEventsDlg::CancelBtnClick() {
    model_.Cancel();
    QDialog::reject();
}

// Escape and the title-bar close come here too, so every way of dismissing the dialog cancels the
// model.
void TObjectiveFunctionEventsDlg::reject() {
    CancelBtnClick();
}

// Clears the failed look first, then refreshes so the field and label show the model after New.
void TObjectiveFunctionEventsDlg::NewBtnClick() {
    model_.Repainted();
    RunGuarded([&] { model_.New(); });
    Refresh();
}

// The same order as New: clear the failed look, run the model, refresh.
void TObjectiveFunctionEventsDlg::DelBtnClick() {
    model_.Repainted();
    RunGuarded([&] { model_.Delete(); });
    Refresh();
}

// Without a message box set, help shows nothing.
void TObjectiveFunctionEventsDlg::HlpBtnClick() {
    if (messages_ != nullptr) {
        model_.ShowHelp(*messages_);
    }
}

} // namespace tessaret::ui
