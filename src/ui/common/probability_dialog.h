// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The probability selection dialog: a probability in the program's fixed
// point, typed or moved with the scroll bar. What it accepts is decided by
// modules/common/selection_rules.
#include "ui/common/selection_dialog.h"

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace tessaret::ui {

class TSlctProbDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TSlctProbDlg(const QString& caption, const QString& prompt, std::int32_t maximum,
                 std::int32_t minimum, std::int32_t value, QWidget* parent);
    ~TSlctProbDlg() override;
    QLineEdit* Edit = nullptr;
    QScrollBar* Bar = nullptr;
    QLabel* RangeLbl = nullptr;
    bool Validate() override;
    std::int32_t Value() const { return value_; }

private:
    std::int32_t maximum_, minimum_, value_ = 0;
    bool keepZeros_;
    bool updating_ = false;
};

// Placed and remembered under the caller's key (cascade level 1).
bool SelectProbability(DialogOwner& owner, const std::string& key, const std::string& caption,
                       const std::string& prompt, std::int32_t maximum, std::int32_t minimum,
                       std::int32_t& value);

} // namespace tessaret::ui
