// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outlook entry dialogs as the outlooks window reaches them: the Qt side
// of IOutlookEntryViews.
//
// API
//   QtOutlookViews(DialogOwner& owner)
//       owner: the outlooks window's DialogOwner (its settings profile, the
//       window the dialogs are placed against, and the remembered places).
//       Every dialog is placed under its own "...DlgLoc" key and its place
//       is remembered when it closes; the pick boxes and the event dialogs at
//       cascade level 1, the entry dialogs a pick box opens at level 2.
//   RunPickBox(TTercilePickBoxModel&)      the 1- and 3-month pick box or the
//                                          6-10-day / 8-14-day pick box; true on OK
//   RunEventDialog(TEventDialogModel&)     the old 6-10-day, EC 1-month or EC
//                                          3-month dialog; true on OK
//   RunExcess(TExcessEntryModel&, key)     "Enter ZPQ Excess Likelihoods"
//   RunFourProbabilities(TFourProbabilitiesModel&, key)   "Enter 4 Probabilities"
//
// The window combines it with its message box and agency views:
//   QtMessageBox messages(owner);
//   QtOutlookViews entry(owner);
//   TOutlooksDialogs dialogs(messages, entry, agencyViews, otherDialogs);
// and then calls only IOutlooksDialogs (MonthlyOutlooks, DayOutlook,
// MostProbableEvent, ...), which opens the models, asks the reference
// questions through `messages` and undoes a cancelled dialog.
#include "modules/outlooks/outlooks_dialogs.h"
#include "ui/common/ui_common.h"

#include <QPointer>

class QWidget;

namespace tessaret::ui {

class QtOutlookViews : public IOutlookEntryViews {
public:
    explicit QtOutlookViews(DialogOwner& owner) : owner_(owner) {}

    bool RunPickBox(TTercilePickBoxModel& model) override;
    bool RunEventDialog(TEventDialogModel& model) override;
    bool RunExcess(TExcessEntryModel& model, const std::string& dialogKey) override;
    bool RunFourProbabilities(TFourProbabilitiesModel& model,
                              const std::string& dialogKey) override;

private:
    // The open pick box while its entry dialogs run, else the owner's window.
    QWidget* Parent() const;
    int Level() const { return pickBox_ ? 2 : 1; }

    DialogOwner& owner_;
    QPointer<QWidget> pickBox_;
};

} // namespace tessaret::ui
