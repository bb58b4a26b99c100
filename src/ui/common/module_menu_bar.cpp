// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/module_menu_bar.h"

#include <QKeySequence>
#include <QTimer>

namespace tessaret::ui::detail {

QMenu* AddSubmenu(QMenu& parent, const MenuItemLook& look) {
    QMenu* sub = parent.addMenu(QString::fromStdString(look.caption));
    sub->setEnabled(look.enabled);
    sub->menuAction()->setVisible(look.visible);
    return sub;
}

QAction* AddCommandAction(QMenu& parent, const MenuItemLook& look, QObject* context,
                          std::function<void()> trigger) {
    QAction* action = parent.addAction(QString::fromStdString(look.caption));
    action->setEnabled(look.enabled);
    // Only a checked item shows a mark; the model decides what a click does.
    action->setCheckable(look.checked);
    action->setChecked(look.checked);
    action->setVisible(look.visible);
    if (!look.shortcut.empty()) {
        action->setShortcut(QKeySequence(QString::fromStdString(look.shortcut)));
    }
    // Queued: the window rebuilds its menus after the command, which must not
    // happen inside the signal of the action being deleted.
    QObject::connect(action, &QAction::triggered, context, [context, trigger = std::move(trigger)] {
        QTimer::singleShot(0, context, trigger);
    });
    return action;
}

void ClearMenuBar(QMenuBar& bar) {
    QList<QMenu*> drawn;
    for (QAction* action : bar.actions()) {
        QMenu* menu = action->menu();
        if (menu != nullptr && menu->parent() == &bar) {
            drawn.push_back(menu);
        }
    }
    bar.clear();
    for (QMenu* menu : drawn) {
        menu->deleteLater();
    }
}

} // namespace tessaret::ui::detail
