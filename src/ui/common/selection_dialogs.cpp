// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/selection_dialogs.h"

namespace tessaret::ui {

// ---------------------------------------------------------------- IChoiceDialogs

bool QtChoiceDialogs::SelectInteger16(const std::string& dialogKey, const std::string& caption,
                                      const std::string& prompt, int largeStep,
                                      std::int16_t maximum, std::int16_t minimum,
                                      std::int16_t& value, const std::string& unit) {
    // Hands the call to the matching free function together with `owner_`, the window the dialog
    // is placed over. Note the argument order the free function expects: `maximum` comes before
    // `minimum`.
    return ui::SelectInteger16(owner_, dialogKey, caption, prompt, largeStep, maximum, minimum,
                               value, unit);
}
// The 32-bit twin of `SelectInteger16`. Arguments are forwarded unchanged, so the bounds keep the
// same maximum-first order.
bool QtChoiceDialogs::SelectInteger32(const std::string& dialogKey, const std::string& caption,
                                      const std::string& prompt, int largeStep,
                                      std::int32_t maximum, std::int32_t minimum,
                                      std::int32_t& value, const std::string& unit) {
    return ui::SelectInteger32(owner_, dialogKey, caption, prompt, largeStep, maximum, minimum,
                               value, unit);
}
bool QtChoiceDialogs::SelectDate(const std::string& dialogKey, const std::string& caption,
                                 const std::string& prompt, bool halfMonth, const TDate& latest,
                                 const TDate& earliest, int& year, int& month, int& day) {
    // The bounds are passed latest before earliest, as in the interface. The day, month and year
    // are in-out references handed straight through.
    return ui::SelectDate(owner_, dialogKey, caption, prompt, halfMonth, latest, earliest, year,
                          month, day);
}
bool QtChoiceDialogs::SelectDayMonth(const std::string& dialogKey, const std::string& caption,
                                     const std::string& prompt, int& month, int& day) {
    // Forwards the in-out month and day with the owner. The caller's key and caption pass through
    // unchanged.
    return ui::SelectDayMonth(owner_, dialogKey, caption, prompt, month, day);
}
bool QtChoiceDialogs::SelectMonthYear(const std::string& dialogKey, const std::string& caption,
                                      const std::string& prompt, bool quarter, int earliestMonth,
                                      int earliestYear, int latestMonth, int latestYear, int& month,
                                      int& year) {
    // The earliest and latest month/year pairs pass through in the order the interface declares.
    // `quarter` travels unchanged to the free function.
    return ui::SelectMonthYear(owner_, dialogKey, caption, prompt, quarter, earliestMonth,
                               earliestYear, latestMonth, latestYear, month, year);
}
bool QtChoiceDialogs::SelectProbability(const std::string& dialogKey, const std::string& caption,
                                        const std::string& prompt, std::int32_t maximum,
                                        std::int32_t minimum, std::int32_t& value) {
    // Bounds are maximum first, as in the integer selectors. `value` is in-out.
    return ui::SelectProbability(owner_, dialogKey, caption, prompt, maximum, minimum, value);
}
bool QtChoiceDialogs::PickNumbers(const std::string& dialogKey, int firstNumber,
                                  std::vector<std::uint8_t>& flags) {
    // `flags` is in-out and passed by reference to the free function, numbered from `firstNumber`.
    return ui::PickNumbers(owner_, dialogKey, firstNumber, flags);
}
bool QtChoiceDialogs::PickNames(const std::string& dialogKey, const std::vector<std::string>& names,
                                std::vector<std::uint8_t>& flags) {
    // `names` is only read; `flags` is the in-out selection, one entry per name.
    return ui::PickNames(owner_, dialogKey, names, flags);
}
int QtChoiceDialogs::PickOne(const std::string& dialogKey, const std::string& caption,
                             int initialChoice, bool allowAdding, std::vector<std::string>& names,
                             int nameWidth) {
    // The only forwarder here returning an int rather than a bool. It passes `names` by non-const
    // reference, since `allowAdding` lets the dialog extend the list.
    return ui::PickOne(owner_, dialogKey, caption, initialChoice, allowAdding, names, nameWidth);
}

} // namespace tessaret::ui
