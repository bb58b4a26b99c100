// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/module_window.h"

#include <QCloseEvent>
#include <QMetaObject>

namespace tessaret::ui {

namespace {
constexpr int kNoPlace = -10000;
} // namespace

TModuleWindow::TModuleWindow(QWidget* owner) : QDialog(owner) {}

int TModuleWindow::ExecFrom(DialogOwner& mainOwner, const std::string& key,
                            const WindowPlace& ownPlace) {
    const QSize size = this->size();
    mainOwner.Place(*this, 1, key);
    resize(size);
    if (ownPlace.x != kNoPlace && ownPlace.y != kNoPlace) {
        move(ownPlace.x, ownPlace.y);
    }
    Programmatic([this] { KeepOnScreen(*this); });
    const int result = exec();
    mainOwner.Remember(*this, key);
    return result;
}

void TModuleWindow::Programmatic(const std::function<void()>& change) {
    // Counted down on every way out, so a change that raises does not stop the
    // window from storing the user's later moves.
    struct Count {
        int& n;
        explicit Count(int& counter) : n(counter) { ++n; }
        ~Count() { --n; }
        Count(const Count&) = delete;
        Count& operator=(const Count&) = delete;
    } count(programmatic_);
    change();
}

void TModuleWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject(); // asks first while there is unsaved work
}

void TModuleWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    settled_ = false;
    if (isActiveWindow()) {
        SettleAfterQueuedEvents();
    }
}

void TModuleWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    settled_ = false;
}

void TModuleWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !settled_) {
        SettleAfterQueuedEvents();
    }
}

void TModuleWindow::SettleAfterQueuedEvents() {
    // Posted: it arrives after the events the window system queued while
    // mapping the window.
    QMetaObject::invokeMethod(
        this, [this] { settled_ = isVisible(); }, Qt::QueuedConnection);
}

void TModuleWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    Report();
}

void TModuleWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Report();
}

void TModuleWindow::Report() {
    if (!settled_ || programmatic_ > 0 || windowState() != Qt::WindowNoState || !isVisible()) {
        return;
    }
    const QRect frame = frameGeometry();
    PlaceChangedByUser(WindowPlace{frame.x(), frame.y(), width(), height()});
}

} // namespace tessaret::ui
