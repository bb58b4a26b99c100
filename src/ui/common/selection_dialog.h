// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame every small selection dialog shares: OK and Cancel image buttons
// at the top left, a warning beside them while the entry is refused, a
// separator, and the integer field with its scroll bar. OK is refused while
// the entry is invalid; the caller's values change only on OK.
#include "modules/common/selection_rules.h"
#include "ui/common/ui_common.h"

#include <QDialog>
#include <functional>
#include <initializer_list>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tessaret::ui {

// Measures of the selection dialogs, in pixels at 100 %.
namespace selection_layout {
inline constexpr int kButton = 24;
inline constexpr int kFieldHeight = 22;
inline constexpr int kBarWidth = 17;
inline constexpr int kBarHeight = 34;
} // namespace selection_layout

// Wide enough for `digits` digits in the widget's font; never narrower than
// `classic`, the width the classic 7-pixel digits and the frame need.
int DigitsWidth(const QWidget* w, int digits, int classic);

// White on the highlight colour: how a dialog says that an entry is wrong.
void SetWarningColours(QLabel* label);

// An integer entry with its scroll bar below; the bar runs opposite to the
// value, so pushing it up increases the number.
class NumberField {
public:
    NumberField(QWidget* parent, long long minimum, long long maximum, int largeStep, int width);
    QLineEdit* Edit = nullptr;
    QScrollBar* Bar = nullptr;
    long long Minimum;
    long long Maximum;

    void SetValue(long long value);
    // The text as an integer within the field's range.
    bool Read(long long& value) const;
    void Place(int left, int top); // edit at (left, top), bar centred below
    int Width() const;
    int Bottom() const;
    std::function<void()> Changed;

private:
    bool updating_ = false;
};

class TSelectionDlg : public QDialog {
    Q_OBJECT
public:
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* WarningLbl = nullptr;

    // Whether the entry as typed is acceptable (and the warning text for it).
    virtual bool Validate() = 0;
    // After every keystroke: the warning shows the state of the entry.
    void UpdateWarning();

protected:
    TSelectionDlg(const QString& caption, QWidget* parent);
    void accept() override;

    QLabel* AddLabel(const QString& text);
    QFrame* Separator = nullptr;
    QWidget* FirstField = nullptr;
    static constexpr int kTop = 34; // first row below the buttons

    // Client width from the widest element: labels, the warning's right edge,
    // the fields' right edge, plus 10 pixels.
    int ContentWidth(std::initializer_list<QWidget*> widths, int fieldsRight) const;
    void CentreX(QWidget* w, int clientWidth, int top) const;
    void Finish(int clientWidth, int clientHeight);
    // Shows a rule's verdict: its warning, or on an accepted entry its note
    // at once (without one the warning hides); returns whether accepted.
    bool ShowCheck(const EntryCheck& check);
    QString invalidText_ = kInvalidEntryText;
};

} // namespace tessaret::ui
