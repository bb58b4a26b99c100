// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mouse events on the row area of the priority dialogs, sent straight to it so
// that rows scrolled out of sight are reached as well.

#include "ui/common/priority_rows.h"

#include <QApplication>
#include <QMouseEvent>
#include <vector>

namespace tessaret::testing {

inline void SendToRows(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

// A left-button drag from one point of the row area to another, through `via`.
inline void DragRows(ui::TPriorityDialogBase& d, QPoint from, const std::vector<QPoint>& via,
                     QPoint to) {
    SendToRows(d.Lbl, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (QPoint p : via) {
        SendToRows(d.Lbl, QEvent::MouseMove, p, Qt::LeftButton);
    }
    SendToRows(d.Lbl, QEvent::MouseMove, to, Qt::LeftButton);
    SendToRows(d.Lbl, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace tessaret::testing
