// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small interfaces through which models reach the user. The desktop
// program implements them with its message box and selection dialogs; tests
// and the command-line tool script or print them. Models never depend on Qt.
#include "foundation/dates.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaret {

// Symbol kinds of the message box.
enum class Symbol : std::uint8_t {
    Exclamation = 0,
    StopHand = 1,
    Information = 2,
    Question = 3,
    Agency = 4
};

// Button sets (bits) and modal results.
namespace Buttons {
inline constexpr int Yes = 1;
inline constexpr int No = 2;
inline constexpr int OK = 4;
inline constexpr int YesNo = Yes | No;
} // namespace Buttons

namespace Result {
inline constexpr int OK = 1;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace Result

// One message, as a model asks for it. `dialogKey` is the position key under
// which the box is placed and remembered (a name ending in "DlgLoc"); texts
// use "&&" for a literal ampersand.
struct MessageRequest {
    std::string dialogKey;
    std::string caption;
    std::string text;
    Symbol symbol = Symbol::Information;
    int buttons = Buttons::OK;
};

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Returns Result::OK, Result::Yes or Result::No.
    virtual int Show(const MessageRequest& request) = 0;

    int Show(std::string dialogKey, std::string caption, std::string text, Symbol symbol,
             int buttons) {
        return Show(MessageRequest{std::move(dialogKey), std::move(caption), std::move(text),
                                   symbol, buttons});
    }
};

// Texts with "&&" shown as one "&" (for plain-text output of messages).
std::string PlainMessageText(const std::string& text);

// The small selection dialogs. Each returns true on OK and changes the
// caller's values only then. `dialogKey` places and remembers the dialog; level
// is 1, or 2 for a dialog opened from another dialog of the same owner.
class IChoiceDialogs {
public:
    virtual ~IChoiceDialogs() = default;

    virtual bool SelectInteger16(const std::string& dialogKey, const std::string& caption,
                                 const std::string& prompt, int largeStep, std::int16_t maximum,
                                 std::int16_t minimum, std::int16_t& value,
                                 const std::string& unit) = 0;
    virtual bool SelectInteger32(const std::string& dialogKey, const std::string& caption,
                                 const std::string& prompt, int largeStep, std::int32_t maximum,
                                 std::int32_t minimum, std::int32_t& value,
                                 const std::string& unit) = 0;
    virtual bool SelectDate(const std::string& dialogKey, const std::string& caption,
                            const std::string& prompt, bool halfMonth, const TDate& latest,
                            const TDate& earliest, int& year, int& month, int& day) = 0;
    virtual bool SelectDayMonth(const std::string& dialogKey, const std::string& caption,
                                const std::string& prompt, int& month, int& day) = 0;
    virtual bool SelectMonthYear(const std::string& dialogKey, const std::string& caption,
                                 const std::string& prompt, bool quarter, int earliestMonth,
                                 int earliestYear, int latestMonth, int latestYear, int& month,
                                 int& year) = 0;
    virtual bool SelectProbability(const std::string& dialogKey, const std::string& caption,
                                   const std::string& prompt, std::int32_t maximum,
                                   std::int32_t minimum, std::int32_t& value) = 0;
    // flags[i] is 1 when number firstNumber + i is ticked.
    virtual bool PickNumbers(const std::string& dialogKey, int firstNumber,
                             std::vector<std::uint8_t>& flags) = 0;
    virtual bool PickNames(const std::string& dialogKey, const std::vector<std::string>& names,
                           std::vector<std::uint8_t>& flags) = 0;
    // Returns the 1-based index of the chosen name, 0 on Cancel or no choice.
    // When adding is allowed, names may grow (added names are upper case).
    virtual int PickOne(const std::string& dialogKey, const std::string& caption, int initialChoice,
                        bool allowAdding, std::vector<std::string>& names, int nameWidth) = 0;
};

} // namespace tessaret
