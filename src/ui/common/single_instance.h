// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running program at a time: the first start listens on a local socket,
// a second start asks it to bring its window to the front and ends.
#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace tessaret::ui {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name = DefaultName(), QObject* parent = nullptr);
    // True when another instance answered (it has been asked to come to the
    // front); this process should then end without opening anything.
    bool NotifyRunning(int timeoutMs = 1000);
    // Starts listening; each later start brings `window` to the front.
    bool Listen(QWidget* window);
    static QString DefaultName();

signals:
    void Raised();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace tessaret::ui
