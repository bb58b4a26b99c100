// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The integer selection dialogs: a number within a range, typed or moved
// with the scroll bar, with its unit beside it.
#include "ui/common/selection_dialog.h"

#include <cstdint>
#include <string>

class QLabel;

namespace tessaret::ui {

class TIntegerDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TIntegerDlg(const QString& caption, const QString& prompt, int largeStep, long long maximum,
                long long minimum, long long value, const QString& unit, QWidget* parent);
    NumberField* Field = nullptr;
    QLabel* PromptLbl = nullptr;
    QLabel* RangeLbl = nullptr;
    QLabel* UnitLbl = nullptr;
    bool Validate() override;
    long long Value() const;
    ~TIntegerDlg() override;
};

// 16-bit and 32-bit variants differ only in their range.
class TSlctYearDlg : public TIntegerDlg {
    Q_OBJECT
    using TIntegerDlg::TIntegerDlg;
};
class TSelctIntDlg : public TIntegerDlg {
    Q_OBJECT
    using TIntegerDlg::TIntegerDlg;
};

// Each placed and remembered under the caller's key (cascade level 1).
bool SelectInteger16(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, int largeStep, std::int16_t maximum,
                     std::int16_t minimum, std::int16_t& value, const std::string& unit);
bool SelectInteger32(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, int largeStep, std::int32_t maximum,
                     std::int32_t minimum, std::int32_t& value, const std::string& unit);

} // namespace tessaret::ui
