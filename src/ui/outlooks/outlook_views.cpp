// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/outlooks/outlook_views.h"

#include "ui/outlooks/event_entry_dlgs.h"
#include "ui/outlooks/tercile_entry_dlgs.h"

#include <memory>

namespace tessaret::ui {

// `pickBox_` is a QPointer, so it reads null once the pick box is gone and the owner's window is
// used.
QWidget* QtOutlookViews::Parent() const {
    return pickBox_ ? pickBox_.data() : owner_.Window();
}

// A model with one row gets the 8-14-day pick box. `pickBox_` is set only while it runs, so the
// entry dialogs it opens get it as parent and cascade level 2.
bool QtOutlookViews::RunPickBox(TTercilePickBoxModel& model) {
    std::unique_ptr<TTercilePickBoxDlg> dialog;
    if (model.RowCount() == 1) {
        dialog = std::make_unique<TYRLA8to14DayPickBoxDlg>(model, owner_.Window());
    } else {
        dialog = std::make_unique<TPeriodPickBoxDlg>(model, owner_.Window());
    }
    pickBox_ = dialog.get();
    const int result = owner_.ExecPlaced(*dialog, 1, model.DialogKey());
    pickBox_ = nullptr;
    return result == QDialog::Accepted;
}

// Event dialogs are always parented to the owner's window and placed at level 1.
bool QtOutlookViews::RunEventDialog(TEventDialogModel& model) {
    std::unique_ptr<TEventEntryDlg> dialog;
    switch (model.Dialog()) {
    case EventDialog::Old6To10Day:
        dialog = std::make_unique<TSelectYRLAMostProbableEventDlg>(model, owner_.Window());
        break;
    case EventDialog::Ec1Month:
        dialog = std::make_unique<TSelectEC1MostProbableEventDlg>(model, owner_.Window());
        break;
    case EventDialog::Ec3Month:
        dialog = std::make_unique<TSelectEC3xMostProbableEventDlg>(model, owner_.Window());
        break;
    }
    return owner_.ExecPlaced(*dialog, 1, model.DialogKey()) == QDialog::Accepted;
}

// Parent and level follow whether a pick box is open, as described for Parent.
bool QtOutlookViews::RunExcess(TExcessEntryModel& model, const std::string& dialogKey) {
    TEntr2ZPQNmbrsDlg dialog(model, Parent());
    return owner_.ExecPlaced(dialog, Level(), dialogKey) == QDialog::Accepted;
}

bool QtOutlookViews::RunFourProbabilities(TFourProbabilitiesModel& model,
                                          const std::string& dialogKey) {
    TEntr4NumbersDlg dialog(model, Parent());
    return owner_.ExecPlaced(dialog, Level(), dialogKey) == QDialog::Accepted;
}

} // namespace tessaret::ui
