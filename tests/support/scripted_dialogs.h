// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choice dialogs for the climate tests: each call is recorded, and the answer
// comes from the handler the test set for that dialog (Cancel when none).
#include "foundation/interaction.h"

#include <functional>
#include <string>
#include <vector>

namespace tessaret::testing {

// One recorded dialog call; the fields a dialog kind does not carry keep their defaults (zero,
// empty or a default-constructed TDate).
struct DialogCall {
    std::string kind; // "Integer16", "Date", "DayMonth", "Numbers", "Names"
    std::string key;
    std::string caption;
    std::string prompt;
    // The bounds are filled only by the Integer16 and Integer32 selectors, widened to long long so
    // that both fit.
    long long minimum = 0;
    long long maximum = 0;
    std::string unit;
    // Set only by SelectInteger16; firstNumber is set only by PickNumbers.
    int largeStep = 0;
    int firstNumber = 0;
    // Filled only by SelectDate; other kinds leave these default-constructed.
    TDate earliest;
    TDate latest;
};

class ScriptedDialogs : public IChoiceDialogs {
public:
    // Every call appends here in call order, including the kinds that always cancel (Integer32,
    // MonthYear, Probability), so a test can check that a dialog was offered even when it cannot
    // answer it.
    std::vector<DialogCall> calls;
    // Each handler writes its answer through the reference arguments and returns true for OK; an
    // unset handler makes the call return false (Cancel) and leaves the arguments as they came.
    std::function<bool(std::int16_t&)> integer16;
    std::function<bool(int& year, int& month, int& day)> date;
    std::function<bool(int& month, int& day)> dayMonth;
    std::function<bool(std::vector<std::uint8_t>&)> numbers;
    std::function<bool(const std::vector<std::string>&, std::vector<std::uint8_t>&)> names;
    // Returns the 1-based choice from the offered names (Cancel, 0, when unset).
    std::function<int(const std::vector<std::string>&)> one;

    // The interface passes maximum before minimum; the recorded fields keep them apart by name.
    bool SelectInteger16(const std::string& key, const std::string& caption,
                         const std::string& prompt, int largeStep, std::int16_t maximum,
                         std::int16_t minimum, std::int16_t& value,
                         const std::string& unit) override {
        auto& c = Record("Integer16", key, caption, prompt);
        c.minimum = minimum;
        c.maximum = maximum;
        c.unit = unit;
        c.largeStep = largeStep;
        return integer16 && integer16(value);
    }
    // No handler exists for this kind: it records key, caption, prompt and bounds, and always
    // cancels.
    bool SelectInteger32(const std::string& key, const std::string& caption,
                         const std::string& prompt, int, std::int32_t maximum, std::int32_t minimum,
                         std::int32_t&, const std::string&) override {
        auto& c = Record("Integer32", key, caption, prompt);
        c.minimum = minimum;
        c.maximum = maximum;
        return false;
    }
    // The latest date arrives before the earliest; the unnamed flag is ignored.
    bool SelectDate(const std::string& key, const std::string& caption, const std::string& prompt,
                    bool, const TDate& latest, const TDate& earliest, int& year, int& month,
                    int& day) override {
        auto& c = Record("Date", key, caption, prompt);
        c.earliest = earliest;
        c.latest = latest;
        return date && date(year, month, day);
    }
    bool SelectDayMonth(const std::string& key, const std::string& caption,
                        const std::string& prompt, int& month, int& day) override {
        Record("DayMonth", key, caption, prompt);
        return dayMonth && dayMonth(month, day);
    }
    // Always cancels, as SelectProbability below does.
    bool SelectMonthYear(const std::string& key, const std::string& caption,
                         const std::string& prompt, bool, int, int, int, int, int&, int&) override {
        Record("MonthYear", key, caption, prompt);
        return false;
    }
    bool SelectProbability(const std::string& key, const std::string& caption,
                           const std::string& prompt, std::int32_t, std::int32_t,
                           std::int32_t&) override {
        Record("Probability", key, caption, prompt);
        return false;
    }
    bool PickNumbers(const std::string& key, int firstNumber,
                     std::vector<std::uint8_t>& flags) override {
        // PickNumbers and PickNames record no caption or prompt.
        Record("Numbers", key, "", "").firstNumber = firstNumber;
        return numbers && numbers(flags);
    }
    bool PickNames(const std::string& key, const std::vector<std::string>& list,
                   std::vector<std::uint8_t>& flags) override {
        Record("Names", key, "", "");
        return names && names(list, flags);
    }
    int PickOne(const std::string& key, const std::string& caption, int, bool,
                std::vector<std::string>& list, int) override {
        Record("One", key, caption, "");
        // The handler sees the list read-only, although the interface hands it over as modifiable.
        return one ? one(list) : 0;
    }

private:
    // The returned reference points into calls and stays valid only until the next push_back, so
    // each selector fills its extra fields at once.
    DialogCall& Record(const char* kind, const std::string& key, const std::string& caption,
                       const std::string& prompt) {
        DialogCall c;
        c.kind = kind;
        c.key = key;
        c.caption = caption;
        c.prompt = prompt;
        calls.push_back(c);
        return calls.back();
    }
};

} // namespace tessaret::testing
