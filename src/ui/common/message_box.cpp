// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/message_box.h"

#include "ui/common/symbols.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace tessaret::ui {

namespace {
constexpr int kClientWidth = 392;
constexpr int kClientHeight = 161;
constexpr int kButtonSize = 24;
constexpr int kButtonsLeft = 2;
// The panel starts right of the symbol column (large symbols are 48 wide at x 4) and below the
// 24-pixel button row.
constexpr int kPanelLeft = 56;
constexpr int kPanelTop = 24;
constexpr int kPanelWidth = 330;
constexpr int kPanelHeight = 137;

// A function-local static shared by every box; it starts true, so small symbols show until
// SetSmallSymbolsShown changes it.
bool& SmallFlag() {
    static bool small = true;
    return small;
}

QPushButton* MakeButton(QWidget* parent, Glyph glyph, const char* name, const char* hint) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(GlyphIcon(glyph));
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(kButtonSize, kButtonSize);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    // Buttons stay hidden and disabled until Prepare shows those that the caller asked for.
    b->hide();
    b->setEnabled(false);
    return b;
}
// A text whose lines hold "label<TAB>action" pairs as a table, so that the
// actions line up after the widest label: tab stops at fixed distances would
// put a long label's action one stop further than the others.
QString TabbedLines(const QString& shown) {
    // A line without a tab spans both columns; an empty line becomes a non-breaking space so that
    // it keeps its height.
    QString html = "<table cellspacing=\"0\" cellpadding=\"0\">";
    for (const QString& line : shown.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) {
            html += "<tr><td colspan=\"2\">" +
                    (line.isEmpty() ? QString("&nbsp;") : line.toHtmlEscaped()) + "</td></tr>";
            continue;
        }
        html += "<tr><td>" + line.left(tab).toHtmlEscaped() + "&nbsp;&nbsp;&nbsp;</td><td>" +
                line.mid(tab + 1).toHtmlEscaped() + "</td></tr>";
    }
    return html + "</table>";
}
} // namespace

bool SmallSymbolsShown() {
    return SmallFlag();
}
void SetSmallSymbolsShown(bool small) {
    SmallFlag() = small;
}

TCstmMssgDlg::TCstmMssgDlg(QWidget* owner) : QDialog(owner) {
    setWindowFlags(kDialogFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFixedSize(kClientWidth, kClientHeight);

    static const char* const largeNames[] = {"ExclamationPt", "StopHand", "LowerCaseI",
                                             "QuestionMk", "YrlaSymbol"};
    static const char* const spoken[] = {"Warning", "Error", "Information", "Question",
                                         "Agency emblem"};
    static const char* const smallNames[] = {"ExclamationPtSmall", "StopHandSmall",
                                             "LowerCaseIsmall", "QuestionMkSmall",
                                             "YrlaSymbolSmall"};
    // k follows the Symbol order, so index k in both arrays is the symbol kind that Prepare
    // receives.
    for (int k = 0; k < 5; ++k) {
        auto* large = new QLabel(this);
        large->setObjectName(largeNames[k]);
        large->setPixmap(SymbolPixmap(static_cast<Symbol>(k), false));
        large->setGeometry(4, 28, 48, 64);
        large->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        large->setAccessibleName(spoken[k]);
        large->hide();
        LargeSymbols[k] = large;
        auto* small = new QLabel(this);
        small->setObjectName(smallNames[k]);
        small->setPixmap(SymbolPixmap(static_cast<Symbol>(k), true));
        small->setGeometry(12, 28, 32, 32);
        small->setAccessibleName(spoken[k]);
        small->hide();
        SmallSymbols[k] = small;
    }
    YesBtn = MakeButton(this, Glyph::Yes, "YesBtn", "Yes");
    OKBtn = MakeButton(this, Glyph::OK, "OKBtn", "OK");
    NoBtn = MakeButton(this, Glyph::No, "NoBtn", "No");
    connect(YesBtn, &QPushButton::clicked, this, [this] { done(Result::Yes); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(Result::OK); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(Result::No); });

    Panel = new QWidget(this);
    Panel->setObjectName("Panel");
    Panel->setGeometry(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    MssgField = new QLabel(Panel);
    MssgField->setObjectName("MssgField");
    MssgField->setWordWrap(true);
    MssgField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text by default, so markup in a message is shown literally; Prepare switches to rich
    // text only for tabbed text.
    MssgField->setTextFormat(Qt::PlainText);
    MssgField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    MssgField->setGeometry(0, 0, kPanelWidth, kPanelHeight);
}

void TCstmMssgDlg::Prepare(const std::string& caption, const std::string& text, int symbolKind,
                           int buttons) {
    setWindowTitle(QStr(caption));
    const QString message = DisplayText(text);
    const bool tabbed = message.contains('\t');
    MssgField->setTextFormat(tabbed ? Qt::RichText : Qt::PlainText);
    MssgField->setText(tabbed ? TabbedLines(message) : message);
    // Every symbol is hidden first because one box may be prepared more than once.
    for (int k = 0; k < 5; ++k) {
        LargeSymbols[k]->hide();
        SmallSymbols[k]->hide();
    }
    if (symbolKind >= 0 && symbolKind <= 4) {
        (SmallSymbolsShown() ? SmallSymbols : LargeSymbols)[symbolKind]->show();
    }
    // Shown buttons are packed from x = 2 in the order Yes, OK, No; e.g. Yes and No give Yes at 2
    // and No at 26, with Yes as the default and focused button.
    QPushButton* const order[] = {YesBtn, OKBtn, NoBtn};
    const int bits[] = {Buttons::Yes, Buttons::OK, Buttons::No};
    QWidget* previous = nullptr;
    int x = kButtonsLeft;
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = order[i];
        // The default flags are reset on each call, so a default from an earlier Prepare cannot
        // stay on a button that is now hidden.
        b->setDefault(false);
        b->setAutoDefault(false);
        const bool shown = (buttons & bits[i]) != 0;
        b->setVisible(shown);
        b->setEnabled(shown);
        if (!shown) {
            continue;
        }
        b->move(x, 0);
        x += kButtonSize;
        if (previous == nullptr) {
            b->setDefault(true);
            b->setFocus();
        } else {
            setTabOrder(previous, b);
        }
        previous = b;
    }
    // A long text grows the box downwards rather than being cut off.
    const int needed = MssgField->heightForWidth(kPanelWidth);
    // The panel keeps its 137-pixel minimum and otherwise grows to the wrapped text plus 4; the
    // dialog height follows as 24 plus the panel height.
    const int panelHeight = std::max(kPanelHeight, needed + 4);
    MssgField->setGeometry(0, 0, kPanelWidth, panelHeight);
    Panel->resize(kPanelWidth, panelHeight);
    setFixedSize(kClientWidth, kPanelTop + panelHeight);
}

void TCstmMssgDlg::reject() {
    // With No hidden, Escape is ignored and the box stays open until a button is pressed.
    if (NoBtn->isVisible() && NoBtn->isEnabled()) {
        done(Result::No);
    }
}

void TCstmMssgDlg::closeEvent(QCloseEvent* event) {
    // A box closed by the window manager answers as its safest button does.
    event->accept();
    // Without a visible No, the close answers OK, whichever buttons are shown.
    done(NoBtn->isVisible() ? Result::No : Result::OK);
}

int ShowMessageBox(TCstmMssgDlg& box, const std::string& caption, const std::string& text,
                   int symbolKind, int buttons) {
    box.Prepare(caption, text, symbolKind, buttons);
    // exec returns the value passed to done by the button that was pressed.
    return box.exec();
}

void ShowInternalError(const std::string& text) {
    // The box has no parent and no remembered placement.
    TCstmMssgDlg box(nullptr);
    ShowMessageBox(box, "Internal Error", text, static_cast<int>(Symbol::StopHand), Buttons::OK);
}

int QtMessageBox::Show(const MessageRequest& request) {
    TCstmMssgDlg box(owner_.Window());
    box.Prepare(request.caption, request.text, static_cast<int>(request.symbol), request.buttons);
    // The box is shown at cascade level 1 under the request's own key, and the result of that call
    // is returned.
    return owner_.ExecPlaced(box, 1, request.dialogKey);
}

} // namespace tessaret::ui
