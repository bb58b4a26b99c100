// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the three module windows share about their frame: they open at the
// place the main window keeps for them (or at their own stored place), they
// store a place only when the user moved or resized them, and closing them
// goes through reject(), where the model asks its questions.
#include "modules/common/placement.h"
#include "ui/common/ui_common.h"

#include <QDialog>
#include <functional>
#include <string>

namespace tessaret::ui {

class TModuleWindow : public QDialog {
    Q_OBJECT
public:
    explicit TModuleWindow(QWidget* owner);

    // Runs the window modally from the main window: placed under `key`
    // relative to it, then moved to `ownPlace` when that is not (-10000,
    // -10000); afterwards the main window remembers the offset under `key`.
    int ExecFrom(DialogOwner& mainOwner, const std::string& key, const WindowPlace& ownPlace);

protected:
    // A move or a resize that the user made, in the normal window state:
    // the frame's left and top and the window's size.
    virtual void PlaceChangedByUser(const WindowPlace& place) = 0;
    // Runs a change of place or size that the program makes (a new display
    // mode, shrinking to the caption): not the user's, so not stored.
    void Programmatic(const std::function<void()>& change);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Report();
    void SettleAfterQueuedEvents();

    // The user can move the window once it is on the screen and active; what
    // the window system does while it maps the window comes before that.
    bool settled_ = false;
    int programmatic_ = 0;
};

} // namespace tessaret::ui
