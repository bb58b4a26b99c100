// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/number_dialogs.h"

#include "foundation/fixed_point.h"

#include <QLabel>
#include <QLineEdit>

namespace tessaret::ui {

using namespace selection_layout;

TIntegerDlg::TIntegerDlg(const QString& caption, const QString& prompt, int largeStep,
                         long long maximum, long long minimum, long long value, const QString& unit,
                         QWidget* parent)
    : TSelectionDlg(caption, parent) {
    PromptLbl = AddLabel(prompt);
    RangeLbl = AddLabel(QString("[%1 - %2]").arg(minimum).arg(maximum));
    UnitLbl = AddLabel(unit);
    // The field width is the larger of 7 pixels per digit plus 8 and the font's zero width per
    // digit plus 14: when CountDigits gives 4 and a zero is 8 pixels wide, max(36, 46) gives 46.
    const int width = DigitsWidth(this, CountDigits(maximum), 7 * CountDigits(maximum) + 8);
    Field = new NumberField(this, minimum, maximum, largeStep, width);
    Field->SetValue(value);
    // Every keystroke or scroll bar move runs UpdateWarning, and so Validate, so the warning
    // follows the entry as it changes.
    Field->Changed = [this] { UpdateWarning(); };
    FirstField = Field->Edit;

    // Field, a 6-pixel gap and the unit label form the widest row of controls; ContentWidth
    // compares it with the labels and the warning and adds a 10-pixel margin.
    const int fieldsWidth = width + 6 + UnitLbl->width();
    const int client = ContentWidth({PromptLbl, RangeLbl}, fieldsWidth);
    CentreX(PromptLbl, client, kTop);
    CentreX(RangeLbl, client, kTop + 20);
    Separator->move(0, kTop + 42);
    // Only the edit is centred; the unit label hangs to its right, 3 pixels lower than the edit's
    // top so its text lines up.
    const int left = (client - width) / 2;
    Field->Place(left, kTop + 50);
    UnitLbl->move(left + width + 6, kTop + 53);
    Finish(client, Field->Bottom() + 8);
}

TIntegerDlg::~TIntegerDlg() {
    // The edit and scroll bar are children of the dialog; the NumberField object that holds them
    // is freed here.
    delete Field;
}

bool TIntegerDlg::Validate() {
    // The general invalid text is set before reading, so a warning shown after a failed read never
    // keeps a note from earlier.
    WarningLbl->setText(invalidText_);
    long long v = 0;
    return Field->Read(v);
}

long long TIntegerDlg::Value() const {
    // v stays 0 when the text is not a valid number; callers read Value only after an accept,
    // which has passed Validate.
    long long v = 0;
    Field->Read(v);
    return v;
}

bool SelectInteger16(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, int largeStep, std::int16_t maximum,
                     std::int16_t minimum, std::int16_t& value, const std::string& unit) {
    TSlctYearDlg dlg(QStr(caption), QStr(prompt), largeStep, maximum, minimum, value, QStr(unit),
                     owner.Window());
    // Placed at cascade level 1 under key; on cancel the caller's value is left unchanged and
    // false is returned.
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    // Read keeps the result within minimum and maximum, both 16-bit, so the narrowing cast keeps
    // the value.
    value = static_cast<std::int16_t>(dlg.Value());
    return true;
}

bool SelectInteger32(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, int largeStep, std::int32_t maximum,
                     std::int32_t minimum, std::int32_t& value, const std::string& unit) {
    TSelctIntDlg dlg(QStr(caption), QStr(prompt), largeStep, maximum, minimum, value, QStr(unit),
                     owner.Window());
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    // Same as the 16-bit case: the accepted value lies within the 32-bit minimum and maximum.
    value = static_cast<std::int32_t>(dlg.Value());
    return true;
}

} // namespace tessaret::ui
