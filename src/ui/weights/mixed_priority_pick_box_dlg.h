// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weights module's priority dialog on screen: the ranked constraints in
// up to three columns whose row count follows the window's height, with the
// distribution pop-up menu in parametric mode, over the model
// TMixedPriorityDialog.
//
// API for the weights window
//   void OrderConstraints(owner, ranked, failed, parametric, choice, groups, frame)
//       exactly IWeightsModuleDialogs::OrderConstraints: shows the dialog
//       modally under "PriorityPickBoxDlgLoc" (level 1) at frame.Width x
//       frame.Height; on return `ranked` is in the new order with the chosen
//       distribution codes, `groups` (parametric) numbered by place, and the
//       frame holds the size and the display flag. Help boxes go through the
//       owner's message box under "HelpMessageDlgLoc".
//   TMixedPriorityPickBoxDlg(ranked, failed, parametric, equations, choice, box, parent)
//       the dialog itself; PopupMenu holds the ten distribution items.
#include "modules/weights/mixed_priority_dialog.h"
#include "modules/weights/weights_module.h"
#include "ui/common/priority_rows.h"

class QMenu;

namespace tessaret::ui {

class TMixedPriorityPickBoxDlg : public TPriorityDialogBase {
    Q_OBJECT
public:
    TMixedPriorityPickBoxDlg(std::vector<RankedConstraint> ranked, std::vector<int> failed,
                             bool parametric, bool equationDisplay, const AgencyChoice& choice,
                             IMessageBox& box, QWidget* parent = nullptr);

    TMixedPriorityDialog& Model() { return model_; }
    QMenu* PopupMenu = nullptr;

    DragOrdering& Ordering() override { return model_; }
    std::string NumberText(int row) const override { return model_.NumberText(row); }
    std::string RowText(int row) const override { return model_.RowText(row); }
    bool StruckOut(int row) const override { return model_.StruckOut(row); }
    int RowAt(int x, int y) const override {
        return TMixedPriorityDialog::RowAt(x, y, RowsPerColumn());
    }
    int RowsPerColumn() const override {
        return TMixedPriorityDialog::RowsPerColumn(height(), model_.RowCount());
    }
    int ColumnWidth() const override { return 315; }
    int TextWidth() const override { return 275; }
    void RightClick(int row, const QPoint& global) override;
    // The pop-up's items enabled as the selection allows.
    void UpdateMenu();

protected:
    void ToggleDisplay() override { model_.ToggleDisplay(); }
    void Reset() override { model_.Reset(); }
    void ShowHelp() override { model_.ShowHelp(box_); }

private:
    TMixedPriorityDialog model_;
    IMessageBox& box_;
};

void OrderConstraints(DialogOwner& owner, std::vector<RankedConstraint>& ranked,
                      const std::vector<int>& failed, bool parametric, const AgencyChoice& choice,
                      ConstraintGroups& groups, PriorityDialogFrame& frame);

} // namespace tessaret::ui
