#include "harvane/mainwindow/systemtrayicon.h"

#include <utility>

namespace harvane {

namespace {

constexpr std::chrono::milliseconds kPlaceCheckInterval{50};

bool isInNotificationArea(const QRect& place)
{
    return !place.isEmpty() && !place.topLeft().isNull();
}

} // namespace

QellSystemTrayIcon::QellSystemTrayIcon(QObject* parent)
    : QSystemTrayIcon(parent)
{
    connect(this, &QSystemTrayIcon::messageClicked, this, &QellSystemTrayIcon::trayMessageClicked);
    m_placeCheck.setInterval(kPlaceCheckInterval);
    connect(&m_placeCheck, &QTimer::timeout, this, &QellSystemTrayIcon::showWhenPlaced);
}

void QellSystemTrayIcon::showMessage(const QString& title, const QString& text, MessageIcon icon,
                                     int msecs)
{
    m_waiting = Balloon{title, text, icon, msecs};
    if (!m_placeCheck.isActive())
        m_waited.start();
    showWhenPlaced();
}

void QellSystemTrayIcon::trayMessageClicked()
{
    emit sigMessageClicked(invoker);
}

QRect QellSystemTrayIcon::place() const
{
    return geometry();
}

void QellSystemTrayIcon::showNow(const Balloon& balloon)
{
    QSystemTrayIcon::showMessage(balloon.title, balloon.text, balloon.icon, balloon.msecs);
}

void QellSystemTrayIcon::showWhenPlaced()
{
    if (!m_waiting) {
        m_placeCheck.stop();
        return;
    }
    if (!isInNotificationArea(place()) && !m_waited.hasExpired(kPlaceWait.count())) {
        m_placeCheck.start();
        return;
    }
    m_placeCheck.stop();
    showNow(*std::exchange(m_waiting, std::nullopt));
}

} // namespace harvane
