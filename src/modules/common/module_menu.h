// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu contract of every module window: the model describes its menus as
// plain data over its own command type, the window draws them and hands the
// chosen command back to the model's Execute.
//
//   std::vector<ModuleMenu<Command>> Menus() const;   // the menu bar, in order
//   ModuleMenuItem<Command> Item(const Command&) const
//       { return MenuItemOf(Menus(), command); }
//   void Execute(const Command&);
//
// Command is the module's command enum, or any copyable value that says which
// item was chosen (with operator== or a comparison given to the search).
#include <functional>
#include <string>
#include <vector>

namespace tessaret {

template <typename Command> struct ModuleMenuItem {
    Command command{};   // what Execute receives; unused by a submenu
    std::string caption; // "&" marks the accelerator, "\t" precedes a right-aligned value
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    std::string shortcut;                 // "Alt+X" or empty
    std::vector<ModuleMenuItem> children; // the items of a submenu

    bool IsSubmenu() const { return !children.empty(); }
};

template <typename Command> struct ModuleMenu {
    std::string caption;
    std::vector<ModuleMenuItem<Command>> items;
};

// The first command item (submenus are searched, never matched) whose command
// `same` holds for, depth first in menu order; nullptr when there is none.
template <typename Command, typename Same = std::equal_to<>>
const ModuleMenuItem<Command>* FindMenuItem(const std::vector<ModuleMenuItem<Command>>& items,
                                            const Command& command, Same same = {}) {
    for (const ModuleMenuItem<Command>& item : items) {
        if (item.IsSubmenu()) {
            if (const ModuleMenuItem<Command>* found = FindMenuItem(item.children, command, same)) {
                return found;
            }
        } else if (same(item.command, command)) {
            return &item;
        }
    }
    return nullptr;
}

template <typename Command, typename Same = std::equal_to<>>
const ModuleMenuItem<Command>* FindMenuItem(const std::vector<ModuleMenu<Command>>& menus,
                                            const Command& command, Same same = {}) {
    for (const ModuleMenu<Command>& menu : menus) {
        if (const ModuleMenuItem<Command>* found = FindMenuItem(menu.items, command, same)) {
            return found;
        }
    }
    return nullptr;
}

// A copy of the item found, or an empty item when there is none.
template <typename Menus, typename Command, typename Same = std::equal_to<>>
ModuleMenuItem<Command> MenuItemOf(const Menus& menus, const Command& command, Same same = {}) {
    const ModuleMenuItem<Command>* found = FindMenuItem(menus, command, same);
    return found != nullptr ? *found : ModuleMenuItem<Command>{};
}

} // namespace tessaret
