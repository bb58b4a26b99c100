// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Pick An Outlook": the dates of a kind's outlook set file as one radio
// group, drawn over its model.
#include "modules/outlooks/outlooks_module.h"
#include "ui/common/selection_dialogs.h"

#include <vector>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace tessaret::ui {

class TPickAnOutlookDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TPickAnOutlookDlg(TPickAnOutlookModel& model, QWidget* parent);
    QLabel* SelectLbl = nullptr;
    QGroupBox* Group = nullptr;
    std::vector<QRadioButton*> Radios;
    // OK only with an item chosen.
    bool Validate() override;

private:
    TPickAnOutlookModel& model_;
};

// Placed and remembered under the module's key for it; true on OK.
bool PickAnOutlook(DialogOwner& owner, TPickAnOutlookModel& model);

} // namespace tessaret::ui
