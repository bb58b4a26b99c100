// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/outlooks/priority_pick_box_dlg.h"

#include "ui/common/message_box.h"

namespace tessaret::ui {

// The base gets the view-only caption when input.ViewOnly is set. Its flag is true only outside
// default priority mode. The input is moved into the model after the base is built.
TPriorityPickBoxDlg::TPriorityPickBoxDlg(PositionDialogInput input, IMessageBox& box,
                                         QWidget* parent)
    : TPriorityDialogBase(input.ViewOnly ? kViewOnlyCaption : kPriorityDialogCaption,
                          !input.DefaultPriorityMode, parent),
      model_(std::move(input)), box_(box) {
    // Relayout runs here, not in the base constructor, because virtual row calls made there would
    // not reach this class or model_.
    Relayout();
}

bool OrderPositions(DialogOwner& owner, const ConstraintSet& constraints,
                    const AgencyChoice& choice, PositionPriorities& priorities,
                    const PositionFlags& changed, bool defaultMode, bool& equations, int& width,
                    int& height) {
    QtMessageBox box(owner);
    TPriorityPickBoxDlg dlg(
        PriorityCallInput(constraints, choice, priorities, changed, defaultMode, equations), box,
        owner.Window());
    owner.PlaceSized(dlg, 1, kPriorityPickBoxDlgKey, width, height);
    // The exec result is not read. The dialog has only an accept path, so Accept and the size
    // hand-back run on every return.
    dlg.exec();
    owner.Remember(dlg, kPriorityPickBoxDlgKey);
    dlg.Model().Accept(priorities, equations);
    // The final size is written back, so the next call can open the dialog at the same size.
    width = dlg.width();
    height = dlg.height();
    return true;
}

} // namespace tessaret::ui
