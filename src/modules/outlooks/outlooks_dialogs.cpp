// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/outlooks_dialogs.h"

namespace tessaret {

bool TOutlooksDialogs::RunPickBox(TTercilePickBoxModel& box) {
    // The model is opened before the view runs it, as IOutlookEntryViews expects. The view's
    // answer is then applied through Ok or dropped through Cancel, so the slots change only on OK.
    box.Open();
    if (entry_.RunPickBox(box)) {
        box.Ok();
        return true;
    }
    box.Cancel();
    return false;
}

bool TOutlooksDialogs::MonthlyOutlooks(KindSlots& slots, EntryMode mode, std::int32_t lower,
                                       std::int32_t upper, const ReferencePeriod& years,
                                       const OutlookDate& date) {
    TTercilePickBoxModel box =
        TTercilePickBoxModel::Monthly(slots, mode, lower, upper, years, date, messages_, entry_);
    return RunPickBox(box);
}

bool TOutlooksDialogs::DayOutlook(KindSlots& slots, EntryMode mode, int period, std::int32_t lower,
                                  std::int32_t upper, const ReferencePeriod& years,
                                  const OutlookDate&) {
    TTercilePickBoxModel box =
        TTercilePickBoxModel::Day(slots, mode, period, lower, upper, years, messages_, entry_);
    return RunPickBox(box);
}

bool TOutlooksDialogs::MostProbableEvent(EventDialog dialog, KindSlots& slots,
                                         const OutlookDate& date, const ReferenceSettings& settings,
                                         bool& equations) {
    // `equations` is handed to the model by reference, so the dialog family's shared
    // equation-display flag can change through it.
    TEventDialogModel model(dialog, slots, date, settings, equations, messages_);
    model.Open();
    if (entry_.RunEventDialog(model)) {
        model.Ok();
        return true;
    }
    model.Cancel();
    return false;
}

bool TOutlooksDialogs::AgencyOutlooks(AgencyChoice& choice, int& width, int& height) {
    TAgencyChoiceModel model(choice, messages_, agency_);
    // Any button closes the agency choice, so the result comes from whether the model recorded a
    // change, not from the button.
    agency_.RunAgencyChoice(model, width, height);
    return model.Changed();
}

} // namespace tessaret
