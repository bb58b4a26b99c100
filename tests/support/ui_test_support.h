// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Driving modal dialogs from tests: each scripted step runs on the next modal
// window that appears, as a user would answer it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tessaret::testing {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Offscreen, with a screen of its own when the test run names one
        // ("offscreen:configfile=...").
        if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;

    ModalScript() {
        App();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    ~ModalScript() { timer_.stop(); }

    ModalScript& Then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    bool Done() const { return steps_.empty(); }

private:
    void Tick() {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr || steps_.empty() || !w->isVisible()) {
            return;
        }
        for (const auto& seen : seen_) {
            if (seen == w) {
                return;
            }
        }
        seen_.emplace_back(w);
        // Run the step outside this timer's handler: a step that opens a
        // further dialog needs the timer to fire again inside that dialog.
        auto step = std::make_shared<Step>(std::move(steps_.front()));
        steps_.pop_front();
        QPointer<QWidget> target(w);
        QTimer::singleShot(0, [step, target] {
            if (target) {
                (*step)(target);
            }
        });
    }

    QTimer timer_;
    std::deque<Step> steps_;
    std::vector<QPointer<QWidget>> seen_;
};

// Shows a window as the user finds it: on the screen, active, and past what
// the window system does while mapping it. Only then are moves and resizes the
// user's own.
inline void ShowSettled(QWidget& w) {
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    QCoreApplication::processEvents();
}

// Replaces an edit's text by typing, as a user does: focus, select all, erase.
inline void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// A mouse click; check boxes and radio buttons are clicked on their indicator.
inline void Click(QWidget* w) {
    const bool indicator = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    QTest::mouseClick(w, Qt::LeftButton, {},
                      indicator ? QPoint(6, w->height() / 2) : w->rect().center());
}

// A window lies wholly within the available area of its screen, and so does
// the smallest size it can be given.
inline void ExpectOnScreen(const QWidget& w) {
    const QRect available = w.screen()->availableGeometry();
    const QRect frame = w.frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << w.metaObject()->className() << " at " << frame.x() << "," << frame.y() << " "
        << frame.width() << "x" << frame.height() << " on " << available.width() << "x"
        << available.height();
    const QSize least = w.minimumSize().expandedTo(w.minimumSizeHint());
    EXPECT_LE(least.width(), available.width()) << w.metaObject()->className();
    EXPECT_LE(least.height(), available.height()) << w.metaObject()->className();
}

// The action named `name` among the menus a window shows now.
inline QAction* FindMenuEntry(const QList<QAction*>& actions, const QString& name) {
    for (QAction* a : actions) {
        if (a->objectName() == name) {
            return a;
        }
        if (QMenu* menu = a->menu(); menu != nullptr) {
            if (QAction* found = FindMenuEntry(menu->actions(), name)) {
                return found;
            }
        }
    }
    return nullptr;
}

inline QAction* MenuEntry(const QWidget& window, const QString& name) {
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (QAction* found = FindMenuEntry(bar->actions(), name)) {
            return found;
        }
    }
    return nullptr;
}

// Chooses a menu entry as the user does: found by its object name among the
// window's menus, enabled, triggered. A module window's command, queued until
// the menu has closed, has run when this returns.
inline void Choose(const QWidget& window, const QString& name) {
    QAction* action = MenuEntry(window, name);
    ASSERT_NE(action, nullptr) << "no menu entry " << name.toStdString();
    ASSERT_TRUE(action->isEnabled()) << name.toStdString();
    action->trigger();
    QCoreApplication::processEvents();
}

template <typename T> T* As(QWidget* w) {
    T* t = qobject_cast<T*>(w);
    EXPECT_NE(t, nullptr) << "unexpected modal window "
                          << (w ? w->metaObject()->className() : "none");
    return t;
}

} // namespace tessaret::testing
