#include "harvane/devices/phonesessionthread.h"

#include "harvane/devices/phonedelays.h"
#include "harvane/devices/phonetypes.h"

#include <QCoreApplication>
#include <QTimerEvent>

namespace harvane {

using namespace phone;

PhoneSessionThread::PhoneSessionThread(QString serial, Api family, QObject* parent)
    : QThread(parent)
    , m_serial(std::move(serial))
    , m_family(family)
{}

PhoneSessionThread::~PhoneSessionThread() = default;

void PhoneSessionThread::stop()
{
    requestStop();
}

// Posting needs no lock, and taking the session's lock here would hold the GUI thread for as long
// as a call on the phone runs.
void PhoneSessionThread::requestStop()
{
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(EventStopThread)));
}

void PhoneSessionThread::setNotificationsEnabled(bool enable)
{
    QCoreApplication::postEvent(this, new NotificationSwitchEvent(enable));
}

void PhoneSessionThread::run()
{
    if (!hasPhone())
        return;
    // The family stays loaded for as long as the thread may call it.
    const ApiScope family(m_family);
    armTimer(phoneDelays().firstSession);
    exec();
    closeHandle();
}

void PhoneSessionThread::armTimer(int milliseconds)
{
    disarmTimer();
    m_timerId = startTimer(milliseconds);
}

void PhoneSessionThread::disarmTimer()
{
    if (m_timerId)
        killTimer(std::exchange(m_timerId, 0));
}

bool PhoneSessionThread::handlePhoneEvent(int)
{
    return false;
}

bool PhoneSessionThread::event(QEvent* event)
{
    switch (static_cast<int>(event->type())) {
    case EventStopThread:
        stopSession();
        break;
    case EventConnectionChanged:
        reopenSession();
        return QThread::event(event);
    case EventSwitchNotifications:
        switchNotifications(static_cast<NotificationSwitchEvent*>(event)->enable);
        break;
    case QEvent::Timer:
        if (static_cast<QTimerEvent*>(event)->timerId() != m_timerId)
            return QThread::event(event);
        trySession();
        break;
    default:
        if (!handlePhoneEvent(event->type()))
            return QThread::event(event);
    }
    event->accept();
    return true;
}

void PhoneSessionThread::stopSession()
{
    {
        QMutexLocker locker(&m_mutex);
        closeHandle();
    }
    // A timer would move along, and Qt hands the moved timers to the new thread through a queued
    // call whose list leaks when this object is deleted before that call runs.
    disarmTimer();
    quit();
    moveToThread(QCoreApplication::instance()->thread());
}

void PhoneSessionThread::reopenSession()
{
    if (!hasHandle())
        return;
    closeHandle();
    if (reopensAfterConnectionChange() && openHandle() == ESARV_CONNECTION_BUSY)
        armTimer(phoneDelays().sessionRetry);
}

void PhoneSessionThread::trySession()
{
    disarmTimer();
    if (!notificationsWanted())
        return;
    const Code code = openHandle();
    if (code == SARV_OK)
        return;
    if (code != ESARV_CONNECTION_BUSY)
        --m_retriesLeft;
    if (m_retriesLeft >= 0) {
        armTimer(phoneDelays().sessionRetry);
    } else {
        sessionUnavailable();
        quit();
    }
}

void PhoneSessionThread::switchNotifications(bool enable)
{
    if (enable && !hasHandle()) {
        openHandle();
    } else if (!enable) {
        closeHandle();
        sessionUnavailable();
    }
}

} // namespace harvane
