/*
 * Holds tray balloons back until the icon has its place, and reopens a context menu that a late
 * loss of focus has closed. A balloon passes through a single waiting slot, which a 50 ms timer
 * checks until the icon is placed or the wait runs out. The menu's two signals share one flag, set
 * on opening and used up on hiding.
 */
#include "harvane/mainwindow/systemtrayicon.h"

#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace harvane {

namespace {

constexpr std::chrono::milliseconds kPlaceCheckInterval{50};

bool isInNotificationArea(const QRect& place)
{
    // A point is null only if both coordinates are zero: an icon at (0, 1040) counts as placed,
    // one at (0, 0) does not.
    return !place.isEmpty() && !place.topLeft().isNull();
}

/// Whether the window that has the launcher's focus has left the screen, so that the toolkit's
/// news of the lost focus is still to come.
bool focusIsLeaving()
{
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && !focus->isExposed();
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
    // Only the first balloon of a series starts the clock. One that comes after 2900 ms replaces
    // the content but still appears at about 3000 ms.
    if (!m_placeCheck.isActive())
        m_waited.start();
    showWhenPlaced();
}

void QellSystemTrayIcon::keepMenuOpen(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this,
            [this] { m_menuAwaitsDeactivation = focusIsLeaving(); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        // The flag is cleared on every hiding. A menu closed while the application is active stays
        // closed.
        if (!std::exchange(m_menuAwaitsDeactivation, false)
            || QGuiApplication::applicationState() == Qt::ApplicationActive)
            return;
        // The toolkit is closing all menus; this one opens again once it is done.
        QTimer::singleShot(0, menu, [menu, place = menu->pos()] { menu->popup(place); });
    });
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
    // The base class is named because a plain call would lead back into the waiting logic.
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
    // The slot is emptied before the balloon is shown, so the same balloon cannot be shown twice.
    showNow(*std::exchange(m_waiting, std::nullopt));
}

} // namespace harvane
