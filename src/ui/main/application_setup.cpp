// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/application_setup.h"

#include "ui/common/symbols.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tessaret::ui {

void ConfigureApplication() {
    QApplication::setApplicationName("Tessaret");
    QApplication::setDesktopFileName("io.github.tessaret.Tessaret");
    QApplication::setWindowIcon(ApplicationIcon());
}

namespace {

// Watches for the first paint of one window, then leaves the event loop once
// the paint pass (which draws the children too) has finished.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(QWidget* window) : QObject(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

bool QuitAfterFirstPaintRequested() {
    return !qEnvironmentVariableIsEmpty(kQuitAfterFirstPaintVariable);
}

void QuitAfterFirstPaint(QWidget* window) {
    window->installEventFilter(new FirstPaintWatch(window));
}

} // namespace tessaret::ui
