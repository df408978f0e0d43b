#pragma once

#include <QSystemTrayIcon>

namespace harvane {

/// The launcher's tray icon. A click on a balloon is passed on with the object that showed it:
/// whoever shows a balloon sets `invoker` to itself just before.
class QellSystemTrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    explicit QellSystemTrayIcon(QObject* parent = nullptr);

    /// The owner of the last balloon shown; never reset.
    const QObject* invoker = nullptr;

signals:
    void sigMessageClicked(const QObject* invoker);

public slots:
    void trayMessageClicked();
};

} // namespace harvane
