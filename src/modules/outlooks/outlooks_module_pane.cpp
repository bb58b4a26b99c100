// SPDX-License-Identifier: GPL-3.0-or-later
// The outlooks window's pane: its rows and constraint texts, their layout in
// columns and what a double-click on a row does.
#include "modules/outlooks/outlooks_module.h"

namespace tessaret {

std::vector<OutlookPaneRow> TOutlooksModule::PaneRows() const {
    if (displayMode_ == 0) {
        return {};
    }
    return PaneFixedRows(area_, dates_, PositionsInUse());
}

std::vector<std::string> TOutlooksModule::PaneTexts() const {
    if (displayMode_ < 2 || area_.empty()) {
        return {};
    }
    return PaneConstraintTexts(choice_, constraints_, priorities_, displayMode_);
}

PaneLayout TOutlooksModule::Pane(int scrollX, int scrollY) const {
    return LayOutPane(PaneRows(), PaneTexts(), ColumnCount(), ColumnWidth(), scrollX, scrollY);
}

int TOutlooksModule::ColumnCount() const {
    return displayMode_ >= 2 ? columns_[static_cast<std::size_t>(displayMode_)] : 1;
}

int TOutlooksModule::ColumnWidth() const {
    return displayMode_ == 2 ? 100 : 140;
}

bool TOutlooksModule::DoubleClickPane(int row) {
    if (displayMode_ == 0) {
        return false;
    }
    if (area_.empty()) {
        SelectArea();
        return false;
    }
    switch (PaneCommandAtRow(row)) {
    case PaneCommand::SelectArea:
        SelectArea();
        return false;
    case PaneCommand::EnterMonthlyDate:
        EnterDate(OutlookKind::Yrla1To3Month);
        return false;
    case PaneCommand::Enter8To14Date:
        EnterDate(OutlookKind::Yrla8To14Day);
        return false;
    case PaneCommand::Enter6To10Date:
        EnterDate(OutlookKind::Yrla6To10Day);
        return false;
    case PaneCommand::EnterOld6To10Date:
        EnterDate(OutlookKind::OldYrla6To10Day);
        return false;
    case PaneCommand::EnterEc1Date:
        EnterDate(OutlookKind::Ec1Month);
        return false;
    case PaneCommand::EnterEc3Date:
        EnterDate(OutlookKind::Ec3Month);
        return false;
    case PaneCommand::PopupMenu:
        return true;
    case PaneCommand::Prioritize:
        Prioritize();
        return false;
    }
    return false;
}

} // namespace tessaret
