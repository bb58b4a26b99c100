// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small selection dialogs, one header per kind: numbers, dates, a
// probability, lists of numbers or names, the directory browser; and
// QtChoiceDialogs, through which the models reach them.
#include "foundation/interaction.h"
#include "ui/common/date_dialogs.h"
#include "ui/common/directory_browser.h"
#include "ui/common/list_dialogs.h"
#include "ui/common/number_dialogs.h"
#include "ui/common/probability_dialog.h"

namespace tessaret::ui {

// The dialogs as the models reach them: each placed over the owner's window and
// remembered under the caller's key (cascade level 1).
class QtChoiceDialogs : public IChoiceDialogs {
public:
    explicit QtChoiceDialogs(DialogOwner& owner) : owner_(owner) {}
    bool SelectInteger16(const std::string& dialogKey, const std::string& caption,
                         const std::string& prompt, int largeStep, std::int16_t maximum,
                         std::int16_t minimum, std::int16_t& value,
                         const std::string& unit) override;
    bool SelectInteger32(const std::string& dialogKey, const std::string& caption,
                         const std::string& prompt, int largeStep, std::int32_t maximum,
                         std::int32_t minimum, std::int32_t& value,
                         const std::string& unit) override;
    bool SelectDate(const std::string& dialogKey, const std::string& caption,
                    const std::string& prompt, bool halfMonth, const TDate& latest,
                    const TDate& earliest, int& year, int& month, int& day) override;
    bool SelectDayMonth(const std::string& dialogKey, const std::string& caption,
                        const std::string& prompt, int& month, int& day) override;
    bool SelectMonthYear(const std::string& dialogKey, const std::string& caption,
                         const std::string& prompt, bool quarter, int earliestMonth,
                         int earliestYear, int latestMonth, int latestYear, int& month,
                         int& year) override;
    bool SelectProbability(const std::string& dialogKey, const std::string& caption,
                           const std::string& prompt, std::int32_t maximum, std::int32_t minimum,
                           std::int32_t& value) override;
    bool PickNumbers(const std::string& dialogKey, int firstNumber,
                     std::vector<std::uint8_t>& flags) override;
    bool PickNames(const std::string& dialogKey, const std::vector<std::string>& names,
                   std::vector<std::uint8_t>& flags) override;
    int PickOne(const std::string& dialogKey, const std::string& caption, int initialChoice,
                bool allowAdding, std::vector<std::string>& names, int nameWidth) override;

private:
    DialogOwner& owner_;
};

} // namespace tessaret::ui
