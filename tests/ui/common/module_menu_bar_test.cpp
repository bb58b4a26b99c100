// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/errors.h"
#include "support/ui_test_support.h"
#include "ui/common/message_box.h"
#include "ui/common/model_guard.h"
#include "ui/common/module_menu_bar.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tessaret::ui {
namespace {

using testing::App;
using testing::As;
using testing::ModalScript;

// Submenu labels the "More" item that holds children; the first test expects no action for it from
// FindMenuAction.
enum class Cmd { Count, Fault, Surprise, Hidden, Submenu };

// A module whose Execute raises for two of its commands, as a model does on
// an internal inconsistency.
struct FaultyModel {
    // Counts the commands that ran without throwing. Menus reads it for the Count label and check
    // mark and for whether Fault is enabled.
    int count = 0;
    // Rebuilds the whole menu tree from the current count. Reading the tests, each item's fields
    // are: command, text, enabled, checked, visible, shortcut, children. So Count is checked only
    // once count is above zero, Fault is enabled while count is below 5, and Hidden is built but
    // not visible.
    std::vector<ModuleMenu<Cmd>> Menus() const {
        ModuleMenuItem<Cmd> sub{Cmd::Submenu, "&More", true, false, true, {}, {}};
        sub.children = {{Cmd::Surprise, "&Surprise", true, false, true, {}, {}}};
        return {{"&File",
                 {{Cmd::Count,
                   "&Count\t(" + std::to_string(count) + ")",
                   true,
                   count > 0,
                   true,
                   "Alt+C",
                   {}},
                  {Cmd::Fault, "&Fault", count < 5, false, true, {}, {}},
                  {Cmd::Hidden, "&Hidden", true, false, false, {}, {}},
                  sub}}};
    }
    // Two commands fail in different ways: Fault throws the program's internal error, and Surprise
    // throws a bare int that is no exception type. Neither reaches the increment, so count counts
    // only successful commands.
    void Execute(Cmd c) {
        if (c == Cmd::Fault) {
            throw EInternalError("Internal Error: the model lost its way!");
        }
        if (c == Cmd::Surprise) {
            throw 42;
        }
        ++count;
    }
};

// The smallest module window: menus from the model, commands through the guard.
struct FaultyWindow : QWidget {
    FaultyModel model;
    // Parented to the window, so Qt deletes the bar with it.
    QMenuBar* bar = new QMenuBar(this);
    ModuleMenuActions<Cmd> actions;
    FaultyWindow() { Build(); }
    // Replaces the bar's menus and the action table with ones built from the model's current
    // state. The callback rebuilds after every command, including one that threw: RunGuarded turns
    // the throw into a message box instead of letting it leave the callback. The second test
    // depends on this.
    void Build() {
        actions = BuildModuleMenuBar(*bar, model.Menus(), this, [this](Cmd c) {
            RunGuarded([&] { model.Execute(c); });
            Build();
        });
    }
    // Returns nullptr for a command that has no action of its own, such as Submenu.
    QAction* Action(Cmd c) const { return FindMenuAction(actions, c); }
};

// Reads a shown message box as "title: message", expects the stop-hand symbol in either size, then
// closes the box with OK. Returns an empty string when the widget is not that box type.
std::string InternalErrorText(QWidget* w) {
    auto* box = As<TCstmMssgDlg>(w);
    if (box == nullptr) {
        return {};
    }
    const std::string text =
        box->windowTitle().toStdString() + ": " + box->MssgField->text().toStdString();
    const int stopHand = static_cast<int>(Symbol::StopHand);
    EXPECT_TRUE(!box->LargeSymbols[stopHand]->isHidden() ||
                !box->SmallSymbols[stopHand]->isHidden());
    box->OKBtn->click();
    return text;
}

TEST(ModuleMenuBar, DrawsTheModelsMenusAndForwardsTheChosenCommand) {
    App();
    FaultyWindow w;
    ASSERT_EQ(w.bar->actions().size(), 1u);
    EXPECT_EQ(w.bar->actions()[0]->text().toStdString(), "&File");
    QAction* count = w.Action(Cmd::Count);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text().toStdString(), "&Count\t(0)");
    EXPECT_EQ(count->shortcut().toString().toStdString(), "Alt+C");
    EXPECT_FALSE(count->isChecked());
    EXPECT_FALSE(w.Action(Cmd::Hidden)->isVisible());
    ASSERT_NE(w.Action(Cmd::Surprise), nullptr); // drawn inside the submenu
    EXPECT_EQ(w.Action(Cmd::Submenu), nullptr);  // a submenu is not a command

    // Count starts at 0, so the label ends in "(0)" and the item is unchecked until this command
    // has run.
    count->trigger();
    // queued: the command runs once the action's signal has returned
    EXPECT_EQ(w.model.count, 0);
    // QTRY_COMPARE spins the event loop until the queued command has run and the menus have been
    // rebuilt.
    QTRY_COMPARE(w.model.count, 1);
    EXPECT_EQ(w.Action(Cmd::Count)->text().toStdString(), "&Count\t(1)");
    EXPECT_TRUE(w.Action(Cmd::Count)->isChecked());

    // Each command draws the menus again; the old ones go, with their actions.
    const auto menus = [&w] {
        // Old menus are only scheduled for deletion, so they must be flushed before counting.
        // Otherwise each rebuild would seem to add menus.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.bar->findChildren<QMenu*>().size();
    };
    const auto drawn = menus();
    // Three more runs take count from 1 through 2, 3 and 4. Every rebuild must leave the same
    // number of menus as before.
    for (int k = 0; k < 3; ++k) {
        w.Action(Cmd::Count)->trigger();
        QTRY_COMPARE(w.model.count, 2 + k);
    }
    EXPECT_EQ(menus(), drawn);
    EXPECT_EQ(w.bar->findChildren<QAction*>(QString(), Qt::FindChildrenRecursively).size(),
              w.actions.size() + 2); // the menu's and the submenu's own actions
}

TEST(ModuleMenuBar, AFaultOfTheModelEndsInTheInternalErrorBoxAndTheWindowGoesOn) {
    App();
    FaultyWindow w;
    w.show();
    ModalScript script;
    std::vector<std::string> shown;
    // Two steps, one per message box: one for the thrown internal error, one for the thrown int.
    script.Then([&](QWidget* box) { shown.push_back(InternalErrorText(box)); })
        .Then([&](QWidget* box) { shown.push_back(InternalErrorText(box)); });
    w.Action(Cmd::Fault)->trigger();
    QTRY_COMPARE(shown.size(), std::size_t{1});
    w.Action(Cmd::Surprise)->trigger();
    QTRY_COMPARE(shown.size(), std::size_t{2});
    // The box title is "Internal Error", and the message repeats the text the model threw, which
    // starts with the same words.
    EXPECT_EQ(shown[0], "Internal Error: Internal Error: the model lost its way!");
    // A thrown value that is no exception carries no text, so the box shows a generic failure
    // message.
    EXPECT_EQ(shown[1], "Internal Error: Internal Error: an unexpected failure occurred.");
    EXPECT_TRUE(script.Done());

    // the window still takes commands
    w.Action(Cmd::Count)->trigger();
    QTRY_COMPARE(w.model.count, 1);
    EXPECT_TRUE(w.isVisible());
    // Both faults left count at 0 and the Count command raised it to 1, so Fault (enabled while
    // count < 5) stays enabled.
    EXPECT_TRUE(w.Action(Cmd::Fault)->isEnabled());
}

} // namespace
} // namespace tessaret::ui
