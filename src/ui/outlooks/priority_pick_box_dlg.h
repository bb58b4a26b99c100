// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outlooks module's priority dialog on screen: the 100 constraint
// positions in three columns of 34 rows around the "unused following"
// separator, over the model TPositionPriorityDialog.
//
// API for the outlooks window
//   bool OrderPositions(owner, constraints, choice, priorities, changed,
//                       defaultMode, equations, width, height)
//       exactly the outlooks module's priority call (IOutlooksDialogs::
//       Priorities): shows the dialog modally under "PriorityPickBoxDlgLoc"
//       (level 1) at the size given, the changed positions in the repositioned
//       colours; on return the new priorities, the display flag and the size.
//       Always true: the dialog has only its accept button.
//   TPriorityPickBoxDlg(input, box, parent)
//       the dialog itself for any mode, view-only included (input.ViewOnly:
//       caption "View Settings in Default Priority (only)", clicks do nothing,
//       Accept leaves the priorities alone). Help goes to `box`.
#include "modules/outlooks/outlooks_priority_dialog.h"
#include "ui/common/priority_rows.h"

namespace tessaret::ui {

class TPriorityPickBoxDlg : public TPriorityDialogBase {
    Q_OBJECT
public:
    TPriorityPickBoxDlg(PositionDialogInput input, IMessageBox& box, QWidget* parent = nullptr);

    const TPositionPriorityDialog& Model() const { return model_; }

    DragOrdering& Ordering() override { return model_; }
    std::string NumberText(int row) const override { return model_.NumberText(row); }
    std::string RowText(int row) const override { return model_.RowText(row); }
    int RowAt(int x, int y) const override { return TPositionPriorityDialog::RowAt(x, y); }
    int RowsPerColumn() const override { return 34; }
    int ColumnWidth() const override { return 285; }
    int TextWidth() const override { return 245; }

protected:
    void ToggleDisplay() override { model_.ToggleDisplay(); }
    void Reset() override { model_.Reset(); }
    void ShowHelp() override { model_.ShowHelp(box_); }

private:
    TPositionPriorityDialog model_;
    IMessageBox& box_;
};

bool OrderPositions(DialogOwner& owner, const ConstraintSet& constraints,
                    const AgencyChoice& choice, PositionPriorities& priorities,
                    const PositionFlags& changed, bool defaultMode, bool& equations, int& width,
                    int& height);

} // namespace tessaret::ui
