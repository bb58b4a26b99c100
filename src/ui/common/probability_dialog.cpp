// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/probability_dialog.h"

#include "foundation/fixed_point.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

namespace tessaret::ui {

using namespace selection_layout;

TSlctProbDlg::TSlctProbDlg(const QString& caption, const QString& prompt, std::int32_t maximum,
                           std::int32_t minimum, std::int32_t value, QWidget* parent)
    : TSelectionDlg(caption, parent), maximum_(maximum), minimum_(minimum), value_(value),
      keepZeros_(SgnfDgts::KeepZeros) {
    const int digits = Digits();
    auto* promptLbl = AddLabel(prompt);
    RangeLbl = AddLabel(QStr("[" + FixedToStr(minimum, digits, digits + 2) + " - " +
                             FixedToStr(maximum, digits, digits + 2) + "]"));
    auto* probLbl = AddLabel("Probability");
    // While the dialog is open values show without trailing zeros (0.5, 1.).
    SgnfDgts::KeepZeros = false;
    Edit = new QLineEdit(this);
    Edit->setObjectName("ProbEdit");
    Edit->resize(DigitsWidth(this, digits + 2, 7 * digits + 16), kFieldHeight);
    Edit->setAlignment(Qt::AlignRight);
    // A negative starting value is shown as 0.
    Edit->setText(QStr(FixedToStr(std::max(value, 0), digits, digits + 2)));
    Bar = new QScrollBar(Qt::Vertical, this);
    // The vertical bar is inverted: position = minimum + maximum - value, so the top means
    // maximum; with range 0 to 1000 a value of 250 sits at 750.
    Bar->setRange(minimum, maximum);
    Bar->setSingleStep(1);
    // The page step is a tenth of Scale(), at least 1.
    Bar->setPageStep(std::max(1, Scale() / 10));
    Bar->resize(kBarWidth, kBarHeight);
    // An out-of-range starting value puts the bar at the nearer end instead of leaving it out of
    // place.
    Bar->setValue(minimum + maximum - std::clamp(value, minimum, maximum));
    FirstField = Edit;
    connect(Edit, &QLineEdit::textEdited, this, [this] {
        if (Validate()) {
            // updating_ stops the bar's valueChanged from rewriting the text the user is typing.
            updating_ = true;
            Bar->setValue(minimum_ + maximum_ - value_);
            updating_ = false;
        }
        UpdateWarning();
    });
    connect(Bar, &QScrollBar::valueChanged, this, [this](int position) {
        if (updating_) {
            return;
        }
        // A bar move rewrites the text from the inverted position, then validates it.
        Edit->setText(QStr(FixedToStr(minimum_ + maximum_ - position, Digits(), Digits() + 2)));
        UpdateWarning();
    });
    // The layout is measured with the longest warning, so the client width leaves room for it; the
    // ordinary invalid text is restored straight after.
    WarningLbl->setText(kTooManyDigitsText);
    WarningLbl->adjustSize();
    const int fields = probLbl->width() + 6 + Edit->width();
    const int client = ContentWidth({promptLbl, RangeLbl}, fields);
    WarningLbl->setText(invalidText_);
    CentreX(promptLbl, client, kTop);
    CentreX(RangeLbl, client, kTop + 20);
    Separator->move(0, kTop + 42);
    const int left = (client - fields) / 2;
    probLbl->move(left, kTop + 53);
    Edit->move(left + probLbl->width() + 6, kTop + 50);
    Bar->move(Edit->x() + (Edit->width() - kBarWidth) / 2, kTop + 50 + kFieldHeight + 2);
    // The dialog ends 9 pixels below the scroll bar's last row of pixels.
    Finish(client, Bar->geometry().bottom() + 9);
    connect(this, &QDialog::finished, this, [this] { SgnfDgts::KeepZeros = keepZeros_; });
}

TSlctProbDlg::~TSlctProbDlg() {
    SgnfDgts::KeepZeros = keepZeros_;
}

bool TSlctProbDlg::Validate() {
    // value_ changes only on an accepted check, so Value() returns the last accepted entry, or the
    // starting value if none was accepted.
    const ProbabilityCheck check = CheckProbability(Std(Edit->text()), minimum_, maximum_);
    if (check.Accepted) {
        value_ = check.Value;
    }
    return ShowCheck(check);
}

bool SelectProbability(DialogOwner& owner, const std::string& key, const std::string& caption,
                       const std::string& prompt, std::int32_t maximum, std::int32_t minimum,
                       std::int32_t& value) {
    TSlctProbDlg dlg(QStr(caption), QStr(prompt), maximum, minimum, value, owner.Window());
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    // Only an accepted dialog writes back; a cancelled one leaves value as the caller passed it.
    value = dlg.Value();
    return true;
}

} // namespace tessaret::ui
