// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one message box of the program: a symbol at the left, a word-wrapped
// text at the right and up to three small image buttons at the top.
#include "foundation/interaction.h"
#include "ui/common/ui_common.h"

#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QPushButton;

namespace tessaret::ui {

class TCstmMssgDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCstmMssgDlg(QWidget* owner = nullptr);

    // Indexed by symbol kind 0..4.
    std::array<QLabel*, 5> LargeSymbols{};
    std::array<QLabel*, 5> SmallSymbols{};
    QPushButton* YesBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* NoBtn = nullptr;
    QWidget* Panel = nullptr;
    QLabel* MssgField = nullptr;

    void Prepare(const std::string& caption, const std::string& text, int symbolKind, int buttons);

protected:
    // Escape answers No while No is shown, and does nothing otherwise.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};

// Switches every box of the program between large and small symbols.
bool SmallSymbolsShown();
void SetSmallSymbolsShown(bool small);

// Shows the box modally; gives Result::OK, Result::Yes or Result::No.
// symbolKind 0..4 (Symbol); any other kind shows no symbol. buttons: bits of
// Buttons.
int ShowMessageBox(TCstmMssgDlg& box, const std::string& caption, const std::string& text,
                   int symbolKind, int buttons);

// "Internal Error" with OK and the stop hand, without owner or placement.
void ShowInternalError(const std::string& text);

// The message box as models reach it: each request is placed under its own
// key relative to the owner window.
class QtMessageBox : public IMessageBox {
public:
    explicit QtMessageBox(DialogOwner& owner) : owner_(owner) {}
    using IMessageBox::Show;
    int Show(const MessageRequest& request) override;

private:
    DialogOwner& owner_;
};

} // namespace tessaret::ui
