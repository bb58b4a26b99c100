// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws a module model's menus (modules/common/module_menu.h) with Qt and
// hands the chosen command back, so every module window builds its menus the
// same way:
//
//   ModuleMenuActions<Command> actions_;
//   void BuildMenus() {
//       actions_ = BuildModuleMenuBar(*MenuBar, model.Menus(), this,
//                                     [this](const Command& c) { Run(c); });
//   }
//   void Run(const Command& c) {
//       RunGuarded([&] { model.Execute(c); });   // ui/common/model_guard.h
//       ... redraw, then BuildMenus() again: captions, checks and enabling
//       follow the model's state after every command ...
//   }
//
// A popup (context) menu is built the same way with BuildModuleMenu on a
// QMenu. The command reaches `run` queued, after the menu has closed and the
// action's signal has returned, so `run` may rebuild the menus (deleting the
// action that was triggered); it does not reach `run` once `context` is gone.
#include "modules/common/module_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <string>
#include <vector>

namespace tessaret::ui {

// One drawn command item.
template <typename Command> struct ModuleMenuAction {
    Command command;
    QAction* action;
};

template <typename Command> using ModuleMenuActions = std::vector<ModuleMenuAction<Command>>;

// The action drawn for a command (the same comparison as FindMenuItem), or
// nullptr.
template <typename Command, typename Same = std::equal_to<>>
QAction* FindMenuAction(const ModuleMenuActions<Command>& actions, const Command& command,
                        Same same = {}) {
    for (const ModuleMenuAction<Command>& a : actions) {
        if (same(a.command, command)) {
            return a.action;
        }
    }
    return nullptr;
}

namespace detail {
// How one item looks; the command half is left to the templates below.
struct MenuItemLook {
    const std::string& caption;
    bool enabled;
    bool checked;
    bool visible;
    const std::string& shortcut;
};
QMenu* AddSubmenu(QMenu& parent, const MenuItemLook& look);
QAction* AddCommandAction(QMenu& parent, const MenuItemLook& look, QObject* context,
                          std::function<void()> trigger);
// Takes the menus off the bar and deletes them once control returns to the
// event loop (QMenuBar::clear leaves them, and their actions, to the bar).
void ClearMenuBar(QMenuBar& bar);

template <typename Command> MenuItemLook LookOf(const ModuleMenuItem<Command>& item) {
    return {item.caption, item.enabled, item.checked, item.visible, item.shortcut};
}

template <typename Command, typename Run>
void AddItems(QMenu& menu, const std::vector<ModuleMenuItem<Command>>& items, QObject* context,
              const Run& run, ModuleMenuActions<Command>& actions) {
    for (const ModuleMenuItem<Command>& item : items) {
        if (item.IsSubmenu()) {
            AddItems(*AddSubmenu(menu, LookOf(item)), item.children, context, run, actions);
            continue;
        }
        const Command command = item.command;
        QAction* action =
            AddCommandAction(menu, LookOf(item), context, [run, command] { run(command); });
        actions.push_back({command, action});
    }
}
} // namespace detail

// Appends the items to `menu` (submenus for items with children); returns the
// command actions in menu order. `run` receives the command of a triggered
// action (queued, see above).
template <typename Command, typename Run>
ModuleMenuActions<Command> BuildModuleMenu(QMenu& menu,
                                           const std::vector<ModuleMenuItem<Command>>& items,
                                           QObject* context, Run run) {
    ModuleMenuActions<Command> actions;
    detail::AddItems(menu, items, context, run, actions);
    return actions;
}

// Gives each drawn command action the object name `nameOf(command)` (a
// const char*), so that tests find a menu entry by what it does.
template <typename Command, typename NameOf>
void NameMenuActions(const ModuleMenuActions<Command>& actions, NameOf nameOf) {
    for (const ModuleMenuAction<Command>& a : actions) {
        a.action->setObjectName(QString::fromUtf8(nameOf(a.command)));
    }
}

// Clears `bar` and fills it with one menu per ModuleMenu; returns the command
// actions in menu order.
template <typename Command, typename Run>
ModuleMenuActions<Command> BuildModuleMenuBar(QMenuBar& bar,
                                              const std::vector<ModuleMenu<Command>>& menus,
                                              QObject* context, Run run) {
    detail::ClearMenuBar(bar);
    ModuleMenuActions<Command> actions;
    for (const ModuleMenu<Command>& menu : menus) {
        QMenu* drawn = bar.addMenu(QString::fromStdString(menu.caption));
        detail::AddItems(*drawn, menu.items, context, run, actions);
    }
    return actions;
}

} // namespace tessaret::ui
