// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/weights/mixed_priority_pick_box_dlg.h"

#include "ui/common/message_box.h"
#include "ui/common/model_guard.h"

#include <QMenu>

namespace tessaret::ui {

// Each pop-up action stores its distribution code in its data, so the triggered handler needs no
// lookup table. Actions are created in MenuItems() order, and UpdateMenu depends on that order.
TMixedPriorityPickBoxDlg::TMixedPriorityPickBoxDlg(std::vector<RankedConstraint> ranked,
                                                   std::vector<int> failed, bool parametric,
                                                   bool equationDisplay, const AgencyChoice& choice,
                                                   IMessageBox& box, QWidget* parent)
    : TPriorityDialogBase(kPriorityDialogCaption, true, parent),
      model_(std::move(ranked), std::move(failed), parametric, equationDisplay, choice), box_(box) {
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    for (const DistributionMenuItem& item : model_.MenuItems()) {
        QAction* action = PopupMenu->addAction(QStr(item.Caption));
        action->setObjectName(QStr(item.Name));
        action->setData(item.Code);
    }
    // The chosen code goes to the model inside RunGuarded. Lbl is then repainted so the rows show
    // the new distribution.
    connect(PopupMenu, &QMenu::triggered, this, [this](QAction* action) {
        RunGuarded([&] { model_.ChooseDistribution(action->data().toInt()); });
        Lbl->update();
    });
    Relayout();
}

// Actions are matched to items by index. MenuItems() must therefore return as many items as there
// are actions, in the order used at construction.
void TMixedPriorityPickBoxDlg::UpdateMenu() {
    const std::vector<DistributionMenuItem> items = model_.MenuItems();
    const QList<QAction*> actions = PopupMenu->actions();
    for (std::size_t i = 0; i < items.size(); ++i) {
        actions.at(static_cast<qsizetype>(i))->setEnabled(items[i].Enabled);
    }
}

// Outside parametric mode a right click does nothing. The model takes the click and the items'
// enabled states are refreshed before the menu opens. exec blocks until the menu closes, so Lbl is
// repainted again afterwards to show any choice made.
void TMixedPriorityPickBoxDlg::RightClick(int row, const QPoint& global) {
    if (!model_.Parametric()) {
        return;
    }
    RunGuarded([&] {
        model_.RightClick(row);
        UpdateMenu();
    });
    Lbl->update();
    PopupMenu->exec(global);
    Lbl->update();
}

// The dialog works on its own copy of `ranked`. Only Accept writes the new order back into the
// caller's vector.
void OrderConstraints(DialogOwner& owner, std::vector<RankedConstraint>& ranked,
                      const std::vector<int>& failed, bool parametric, const AgencyChoice& choice,
                      ConstraintGroups& groups, PriorityDialogFrame& frame) {
    QtMessageBox box(owner);
    TMixedPriorityPickBoxDlg dlg(ranked, failed, parametric, frame.EquationDisplay, choice, box,
                                 owner.Window());
    // The frame's width and height from the previous call set the starting size, so the dialog
    // reopens at the size it was left.
    owner.PlaceSized(dlg, 1, kPriorityPickBoxDlgKey, frame.Width, frame.Height);
    dlg.exec();
    owner.Remember(dlg, kPriorityPickBoxDlgKey);
    // The result of exec is not checked: the model's Accept fills `ranked` and `groups` however
    // the dialog was closed.
    dlg.Model().Accept(ranked, groups);
    // The final size and display flag go back into the frame for the next call.
    frame.Width = dlg.width();
    frame.Height = dlg.height();
    frame.EquationDisplay = dlg.Model().EquationDisplay();
}

} // namespace tessaret::ui
