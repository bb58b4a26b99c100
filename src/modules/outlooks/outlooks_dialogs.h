// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs of the outlooks module built from their models, so that the
// desktop program supplies only the views: a view shows a model modally,
// forwards the user's actions to it and returns whether OK closed it.
//
// API overview
//   IOutlookEntryViews   the entry views: pick box, the two tercile entry
//                        dialogs, the most-probable-event dialog
//   IAgencyChoiceViews   the agency choice and its check-box dialog
//   IOutlookViews        both in one
//   TOutlooksDialogs     IOutlooksDialogs over those views; the user statements
//                        and the priority dialog are passed on to `others`
#include "modules/outlooks/agency_choice_models.h"
#include "modules/outlooks/event_entry_models.h"
#include "modules/outlooks/outlooks_module.h"
#include "modules/outlooks/tercile_entry_models.h"

namespace tessaret {

class IOutlookEntryViews : public ITercileEntryDialogs {
public:
    // The pick box has been opened (Open()); true on OK.
    virtual bool RunPickBox(TTercilePickBoxModel& model) = 0;
    // The event dialog has been opened (Open()); true on OK.
    virtual bool RunEventDialog(TEventDialogModel& model) = 0;
};

class IAgencyChoiceViews : public IAddOutlookDialog {
public:
    // Any button closes it; the window size is in/out.
    virtual void RunAgencyChoice(TAgencyChoiceModel& model, int& width, int& height) = 0;
};

class IOutlookViews : public IOutlookEntryViews, public IAgencyChoiceViews {};

class TOutlooksDialogs : public IOutlooksDialogs {
public:
    TOutlooksDialogs(IMessageBox& messages, IOutlookViews& views, IOutlooksDialogs& others)
        : TOutlooksDialogs(messages, views, views, others) {}
    // The entry views and the agency views from two separate implementations.
    TOutlooksDialogs(IMessageBox& messages, IOutlookEntryViews& entry, IAgencyChoiceViews& agency,
                     IOutlooksDialogs& others)
        : messages_(messages), entry_(entry), agency_(agency), others_(others) {}

    bool MonthlyOutlooks(KindSlots& slots, EntryMode mode, std::int32_t lower, std::int32_t upper,
                         const ReferencePeriod& years, const OutlookDate& date) override;
    bool DayOutlook(KindSlots& slots, EntryMode mode, int period, std::int32_t lower,
                    std::int32_t upper, const ReferencePeriod& years,
                    const OutlookDate& date) override;
    bool MostProbableEvent(EventDialog dialog, KindSlots& slots, const OutlookDate& date,
                           const ReferenceSettings& settings, bool& equations) override;
    bool AgencyOutlooks(AgencyChoice& choice, int& width, int& height) override;

    bool UserStatements(KindSlots& statements, int count, int minimumPeriod) override {
        return others_.UserStatements(statements, count, minimumPeriod);
    }
    bool Priorities(const ConstraintSet& constraints, const AgencyChoice& choice,
                    PositionPriorities& priorities, const PositionFlags& changed, bool defaultMode,
                    bool& equations, int& width, int& height) override {
        return others_.Priorities(constraints, choice, priorities, changed, defaultMode, equations,
                                  width, height);
    }
    bool PickAnOutlook(TPickAnOutlookModel& model) override { return others_.PickAnOutlook(model); }

private:
    bool RunPickBox(TTercilePickBoxModel& box);

    IMessageBox& messages_;
    IOutlookEntryViews& entry_;
    IAgencyChoiceViews& agency_;
    IOutlooksDialogs& others_;
};

} // namespace tessaret
