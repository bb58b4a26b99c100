// SPDX-License-Identifier: GPL-3.0-or-later
// The outlooks window's date flows: following today, entering a date and
// picking one of the existing outlooks of a kind.
#include "modules/outlooks/outlooks_module.h"
#include "modules/outlooks/outlooks_module_parts.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_files.h"

namespace tessaret {

// With no area loaded, only the date is stored. Otherwise that kind's record for the new date and
// the priorities are reread, and Refresh compares against the constraints as they were before the
// reread.
void TOutlooksModule::TakeDate(OutlookKind kind, const OutlookDate& date) {
    DateOfKind(dates_, kind) = date;
    if (area_.empty()) {
        return; // the outlooks are read when an area is chosen
    }
    const ConstraintSet before = constraints_;
    ReloadKind(kind);
    ReloadPriorities();
    Refresh(before);
}

// A date the user chose: the kind no longer follows today and remembers it.
void TOutlooksModule::TakeEnteredDate(OutlookKind kind, const OutlookDate& date) {
    // The entered date and the follow flag are each written as they change, before the outlooks
    // are reread.
    KindState& k = State(kind);
    k.Entered = date;
    WriteEnteredDate(kind);
    k.FollowToday = false;
    WriteDateDefaults(kind);
    TakeDate(kind, date);
}

// Nothing happens if the kind already follows today. Entered is reset to today because the Enter
// Date caption shows Entered while following today. The record is reread only when the current
// date differs from today.
void TOutlooksModule::DateToday(OutlookKind kind) {
    KindState& k = State(kind);
    if (k.FollowToday) {
        return;
    }
    k.FollowToday = true;
    WriteDateDefaults(kind);
    k.Entered = k.Today;
    WriteEnteredDate(kind);
    if (!(DateOfKind(dates_, kind) == k.Today)) {
        TakeDate(kind, k.Today);
    }
}

// Month-and-year rules always set the day to 1. The date is taken only if the dialog returns true,
// the date lies within the rule's limits and it differs from the kind's current date.
void TOutlooksModule::EnterDate(OutlookKind kind) {
    const OutlookDateRule rule = DateRuleOf(kind, systemDate_);
    OutlookDate date = DateOfKind(dates_, kind);
    bool ok = false;
    if (rule.Dialog.MonthAndYear) {
        ok = dialogs_.SelectMonthYear(kDateDialogKey, rule.Dialog.Caption, rule.Dialog.Prompt,
                                      rule.Dialog.Quarter, rule.Earliest.Month, rule.Earliest.Year,
                                      rule.Latest.Month, rule.Latest.Year, date.Month, date.Year);
        date.Day = 1;
    } else {
        ok = dialogs_.SelectDate(kDateDialogKey, rule.Dialog.Caption, rule.Dialog.Prompt,
                                 rule.Dialog.HalfMonth, DateOf(rule.Latest), DateOf(rule.Earliest),
                                 date.Year, date.Month, date.Day);
    }
    if (!ok || !DateWithinLimits(kind, rule, date) || date == DateOfKind(dates_, kind)) {
        return;
    }
    TakeEnteredDate(kind, date);
}

// initial is the 1-based position of the listed outlook whose date equals the current one, and 0
// when none does; if several match, the last one wins. For example, with three outlooks and the
// current date equal to the second, initial is 2. The choice is used as a 1-based index into
// existing.
void TOutlooksModule::SelectExisting(OutlookKind kind) {
    const std::vector<ExistingOutlook> existing =
        ListExistingOutlooks(studyDir_, area_, KindNumber(kind));
    if (existing.empty()) {
        messages_.Show(kInformationDialogKey, kNoExistingOutlooksTitle,
                       NoExistingOutlooksText(kind, area_), Symbol::Information, Buttons::OK);
        return;
    }
    std::vector<std::string> names;
    int initial = 0;
    for (const ExistingOutlook& e : existing) {
        names.push_back(e.Display);
        if (e.Date == DateOfKind(dates_, kind)) {
            initial = static_cast<int>(names.size());
        }
    }
    TPickAnOutlookModel pick(std::move(names), initial);
    if (!entries_.PickAnOutlook(pick) || !pick.Ok()) {
        return;
    }
    const int chosen = pick.Choice();
    const OutlookDate date = existing[static_cast<std::size_t>(chosen) - 1].Date;
    if (date == DateOfKind(dates_, kind)) {
        return;
    }
    TakeEnteredDate(kind, date);
}

} // namespace tessaret
