// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/outlooks/pick_outlook_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

namespace tessaret::ui {

// One radio is made per model item, numbered from 1 as the model counts them. Column and row sizes
// start from the model's fixed layout and grow only when this font needs more room, so the model's
// places stay the base of every position.
TPickAnOutlookDlg::TPickAnOutlookDlg(TPickAnOutlookModel& model, QWidget* parent)
    : TSelectionDlg(TPickAnOutlookModel::kCaption, parent), model_(model) {
    setObjectName("PickAnOutlookDlg");
    invalidText_ = "Choose One!";
    WarningLbl->setText(invalidText_);
    WarningLbl->adjustSize();
    SelectLbl = AddLabel(TPickAnOutlookModel::kLabel);
    Group = new QGroupBox(this);
    // Columns 92 pixels apart unless a date needs more in this font.
    int column = TPickAnOutlookModel::kColumnWidth;
    // Rows are at least the model's item height, and taller only when the font height plus 2
    // exceeds it.
    const int row = std::max(TPickAnOutlookModel::kItemHeight, fontMetrics().height() + 2);
    for (int n = 1; n <= model_.Count(); ++n) {
        auto* radio = new QRadioButton(QStr(model_.Item(n)), Group);
        radio->setObjectName(QString("Item%1").arg(n));
        // The widest radio hint plus 4 sets the width of every column, so one long date widens all
        // columns alike.
        column = std::max(column, radio->sizeHint().width() + 4);
        Radios.push_back(radio);
        // Only the radio being checked reports its 1-based number to the model. The one being
        // unchecked sends on=false and is ignored.
        connect(radio, &QRadioButton::toggled, this, [this, n](bool on) {
            if (on) {
                model_.Choose(n);
                UpdateWarning();
            }
        });
    }
    // The growth over the fixed sizes is added once per column and row before an item. For
    // example, with extra 10, an item in column index 2 moves 20 pixels right and is 10 wider.
    const int extra = column - TPickAnOutlookModel::kColumnWidth;
    const int rowExtra = row - TPickAnOutlookModel::kItemHeight;
    for (int n = 1; n <= model_.Count(); ++n) {
        const TPickAnOutlookModel::Place at = TPickAnOutlookModel::ItemPlace(n);
        const int columnIndex = (n - 1) / TPickAnOutlookModel::kItemsPerColumn;
        const int rowIndex = (n - 1) % TPickAnOutlookModel::kItemsPerColumn;
        Radios[static_cast<std::size_t>(n) - 1]->setGeometry(
            at.Left + extra * columnIndex, at.Top + rowExtra * rowIndex, at.Width + extra, row);
    }
    // The connection already exists here, so checking a stored choice runs the lambda and passes
    // the same number to Choose again.
    if (model_.Choice() >= 1) {
        Radios[static_cast<std::size_t>(model_.Choice()) - 1]->setChecked(true);
    }
    // Row growth counts at most one column's rows, and at least one row. An empty list still gets
    // one row of growth.
    const int rows = std::min(std::max(model_.Count(), 1), TPickAnOutlookModel::kItemsPerColumn);
    Group->resize(model_.GroupWidth() + extra * model_.ColumnCount(),
                  model_.GroupHeight() + rowExtra * rows);
    // The dialog is fitted around the group.
    const int client = std::max(
        {Group->width() + 20, SelectLbl->width() + 20, WarningLbl->x() + WarningLbl->width() + 10});
    CentreX(SelectLbl, client, kTop);
    Separator->move(0, kTop + 20);
    CentreX(Group, client, kTop + 26);
    // With no items there is no first field to focus.
    FirstField = Radios.empty() ? nullptr : Radios.front();
    Finish(client, Group->geometry().bottom() + 10);
    WarningLbl->hide(); // shown only after OK without a choice
}

bool TPickAnOutlookDlg::Validate() {
    return model_.Ok();
}

// True only when the dialog is accepted and the model still holds a valid choice. The dialog is
// placed at level 1 under the module's key.
bool PickAnOutlook(DialogOwner& owner, TPickAnOutlookModel& model) {
    TPickAnOutlookDlg dlg(model, owner.Window());
    return owner.ExecPlaced(dlg, 1, TOutlooksModule::kPickOutlookDialogKey) == QDialog::Accepted &&
           model.Ok();
}

} // namespace tessaret::ui
