// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scripted selection dialogs and outlooks-module dialogs for the module tests.
#include "foundation/interaction.h"
#include "modules/outlooks/outlooks_module.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tessaret::testing {

// Selection dialogs answered by the handler a test sets (Cancel without one).
struct ScriptedChoices : IChoiceDialogs {
    // SelectInteger16, SelectDate, SelectMonthYear and SelectProbability push their prompt and
    // PickOne its caption; the other overrides record nothing and return false.
    std::vector<std::string> calls; // prompts or captions, in order
    // Its return value is what PickOne answers; with no handler PickOne answers 0.
    std::function<int(std::vector<std::string>&)> pickOne;
    // Called as (day, month, year), the reverse of the order SelectDate receives them in.
    std::function<bool(int&, int&, int&)> date;
    std::function<bool(int&, int&)> monthYear;
    std::function<bool(std::int16_t&)> integer16;
    // Called as (value, minimum, maximum), while SelectProbability takes maximum before minimum.
    std::function<bool(std::int32_t&, std::int32_t, std::int32_t)> probability;

    bool SelectInteger16(const std::string&, const std::string&, const std::string& prompt, int,
                         std::int16_t, std::int16_t, std::int16_t& value,
                         const std::string&) override {
        calls.push_back(prompt);
        // The bounds and default are ignored; the handler edits value in place, and with no
        // handler the call counts as cancelled.
        return integer16 && integer16(value);
    }
    bool SelectInteger32(const std::string&, const std::string&, const std::string&, int,
                         std::int32_t, std::int32_t, std::int32_t&, const std::string&) override {
        return false;
    }
    bool SelectDate(const std::string&, const std::string&, const std::string& prompt, bool,
                    const TDate&, const TDate&, int& year, int& month, int& day) override {
        calls.push_back(prompt);
        // Arguments are handed over in day, month, year order to match the handler's signature.
        return date && date(day, month, year);
    }
    bool SelectDayMonth(const std::string&, const std::string&, const std::string&, int&,
                        int&) override {
        return false;
    }
    bool SelectMonthYear(const std::string&, const std::string&, const std::string& prompt, bool,
                         int, int, int, int, int& month, int& year) override {
        calls.push_back(prompt);
        return monthYear && monthYear(month, year);
    }
    bool SelectProbability(const std::string&, const std::string&, const std::string& prompt,
                           std::int32_t maximum, std::int32_t minimum,
                           std::int32_t& value) override {
        calls.push_back(prompt);
        // Minimum and maximum are swapped back into the handler's order here.
        return probability && probability(value, minimum, maximum);
    }
    bool PickNumbers(const std::string&, int, std::vector<std::uint8_t>&) override { return false; }
    bool PickNames(const std::string&, const std::vector<std::string>&,
                   std::vector<std::uint8_t>&) override {
        return false;
    }
    int PickOne(const std::string&, const std::string& caption, int, bool,
                std::vector<std::string>& names, int) override {
        calls.push_back(caption);
        return pickOne ? pickOne(names) : 0;
    }
};

// The module's own dialogs: each records its call and runs the handler given.
struct ScriptedOutlookDialogs : IOutlooksDialogs {
    std::function<bool(KindSlots&)> monthly;
    std::function<bool(KindSlots&)> event;
    // Counts calls to Priorities so a test can check whether the priority dialog was reached.
    int priorityCalls = 0;
    // Copy of the flags passed to the latest Priorities call.
    PositionFlags lastChanged;
    std::function<bool(AgencyChoice&)> agency;

    bool MonthlyOutlooks(KindSlots& kindSlots, EntryMode, std::int32_t, std::int32_t,
                         const ReferencePeriod&, const OutlookDate&) override {
        return monthly && monthly(kindSlots);
    }
    bool DayOutlook(KindSlots&, EntryMode, int, std::int32_t, std::int32_t, const ReferencePeriod&,
                    const OutlookDate&) override {
        return false;
    }
    bool MostProbableEvent(EventDialog, KindSlots& kindSlots, const OutlookDate&,
                           const ReferenceSettings&, bool& equations) override {
        // The equations flag is toggled on every call, before the handler runs and even when there
        // is no handler and the call returns false.
        equations = !equations;
        return event && event(kindSlots);
    }
    std::function<bool(KindSlots&)> user;
    bool UserStatements(KindSlots& statements, int, int) override {
        return user && user(statements);
    }
    // The user drags every marked position above the separator, after the
    // positions already taking part.
    bool Priorities(const ConstraintSet&, const AgencyChoice&, PositionPriorities& priorities,
                    const PositionFlags& changed, bool, bool&, int&, int&) override {
        ++priorityCalls;
        lastChanged = changed;
        // Rows are considered in the order CombinedOrder gives for the incoming priorities, and
        // each pass below keeps that order.
        const OneBased<int, 100> order = CombinedOrder(priorities);
        std::vector<int> rows;
        // Pass 0 takes positions already in use (priority at most 100), pass 1 unused but marked
        // ones, pass 2 the rest; each position meets exactly one condition, so if the order lists
        // each position once, rows ends with 100 entries for the final loop to read.
        for (int pass = 0; pass < 3; ++pass) {
            for (std::size_t r = 1; r <= 100; ++r) {
                const int p = order[r];
                const bool used = priorities[static_cast<std::size_t>(p)] <= 100;
                const bool marked = changed[static_cast<std::size_t>(p)];
                if ((pass == 0 && used) || (pass == 1 && !used && marked) ||
                    (pass == 2 && !used && !marked)) {
                    rows.push_back(p);
                }
            }
        }
        // Counts positions that will take part afterwards: those in use plus those marked.
        const int used = static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](int p) {
            return priorities[static_cast<std::size_t>(p)] <= 100 ||
                   changed[static_cast<std::size_t>(p)];
        }));
        // The first used rows get priorities 1 to used and the rest row number plus 100; with 3 in
        // use and 2 marked, rows 1 to 5 get 1 to 5 and row 6 gets 106.
        for (int j = 1; j <= 100; ++j) {
            priorities[static_cast<std::size_t>(rows[static_cast<std::size_t>(j) - 1])] =
                static_cast<std::int16_t>(j <= used ? j : j + 100);
        }
        // Always reports acceptance, whatever the flags.
        return true;
    }
    bool AgencyOutlooks(AgencyChoice& choice, int&, int&) override {
        // Without a handler the agency dialog counts as cancelled.
        return agency && agency(choice);
    }
    std::function<bool(TPickAnOutlookModel&)> pick;
    // Without a handler the pick dialog counts as cancelled.
    bool PickAnOutlook(TPickAnOutlookModel& model) override { return pick && pick(model); }
};

} // namespace tessaret::testing
