// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>

namespace tessaret::ui {

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

// The socket name is per user: the same user always gets the same name. An unset or empty USER
// gives "tessaret-user".
QString SingleInstance::DefaultName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) {
        user = "user";
    }
    return "tessaret-" + user;
}

// False means no server accepted the connection within `timeoutMs`. The listener never reads the
// "raise" text; the connection itself triggers the raise.
bool SingleInstance::NotifyRunning(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write("raise\n");
    socket.flush();
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen(QWidget* window) {
    server_ = new QLocalServer(this);
    // UserAccessOption restricts the socket to the user running this process.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A socket left behind by a program that crashed: nobody answered it.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) {
            return false;
        }
    }
    // QPointer becomes null if the window is destroyed, so a later connection then only emits
    // Raised.
    QPointer<QWidget> target(window);
    connect(server_, &QLocalServer::newConnection, this, [this, target] {
        // Every pending connection is drained; each socket deletes itself once the peer
        // disconnects, so none is left behind.
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
        if (target) {
            // show() alone does not restore a minimized window, hence showNormal first.
            if (target->isMinimized()) {
                target->showNormal();
            }
            target->show();
            target->raise();
            target->activateWindow();
        }
        emit Raised();
    });
    return true;
}

} // namespace tessaret::ui
