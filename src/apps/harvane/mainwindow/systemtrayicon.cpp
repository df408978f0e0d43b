#include "harvane/mainwindow/systemtrayicon.h"

namespace harvane {

QellSystemTrayIcon::QellSystemTrayIcon(QObject* parent)
    : QSystemTrayIcon(parent)
{
    connect(this, &QSystemTrayIcon::messageClicked, this, &QellSystemTrayIcon::trayMessageClicked);
}

void QellSystemTrayIcon::trayMessageClicked()
{
    emit sigMessageClicked(invoker);
}

} // namespace harvane
