#include "harvane/devices/diapithread.h"

#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/phonedelays.h"
#include "harvane/devices/phonetypes.h"

#include "phone/api/conversions.h"

#include <QCoreApplication>
#include <QTimerEvent>

namespace harvane {

using namespace phone;

DIAPIThread::DIAPIThread(QString serial, QObject* parent)
    : QThread(parent)
    , m_serial(std::move(serial))
{}

DIAPIThread::~DIAPIThread() = default;

void DIAPIThread::stop()
{
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(EventStopThread)));
}

void DIAPIThread::setNotificationsEnabled(bool enable)
{
    QCoreApplication::postEvent(this, new NotificationSwitchEvent(enable));
}

bool DIAPIThread::batteryNotificationsEnabled()
{
    QellSettings* settings = QellUtil::settings();
    return settings && settings->values("Notifications", "NotifyBattery").toInt() > 0;
}

bool DIAPIThread::isLow(quint32 level, quint32 powerStatus)
{
    return level >= 1 && level <= kLowBatteryLevel && powerStatus == kOnBattery;
}

void DIAPIThread::run()
{
    if (m_serial.isEmpty())
        return;
    // The family stays loaded for as long as the thread may call it.
    const bool initialized = succeeded(DIAPI_Initialize(kDeviceInfoApiVersion));
    m_batteryHandle = nullptr;
    m_timerId = startTimer(phoneDelays().firstSession);
    exec();
    closeHandle();
    if (initialized)
        DIAPI_Terminate();
}

Code DIAPIThread::openHandle()
{
    std::uint32_t media = kMediaAny;
    if (const Code opened = DIAPI_OpenHandle(wide(m_serial), &media, 0, &m_batteryHandle);
        failed(opened)) {
        m_batteryHandle = nullptr;
        return opened;
    }
    std::uint32_t level = 0;
    std::uint32_t powerStatus = 0;
    Code code = DIAPI_GetBatteryInfo(m_batteryHandle, 0, &level, &powerStatus);
    if (succeeded(code))
        code = DIAPI_RegisterNotifyIF(m_batteryHandle, kRegister, kBatteryNotifications, this);
    if (failed(code)) {
        DIAPI_CloseHandle(m_batteryHandle);
        m_batteryHandle = nullptr;
        return code;
    }
    emit Sig_Battery(level, powerStatus, false, isLow(level, powerStatus));
    emit Sig_DIAPI_Supported(true);
    return SARV_OK;
}

Code DIAPIThread::closeHandle()
{
    if (!m_batteryHandle)
        return SARV_OK;
    DIAPI_RegisterNotifyIF(m_batteryHandle, kUnregister, kBatteryNotifications, this);
    const Code closed = DIAPI_CloseHandle(m_batteryHandle);
    m_batteryHandle = nullptr;
    return closed;
}

bool DIAPIThread::event(QEvent* event)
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
        return QThread::event(event);
    }
    event->accept();
    return true;
}

void DIAPIThread::stopSession()
{
    {
        QMutexLocker locker(&m_mutex);
        closeHandle();
    }
    quit();
    moveToThread(QCoreApplication::instance()->thread());
}

void DIAPIThread::reopenSession()
{
    if (!m_batteryHandle)
        return;
    closeHandle();
    if (openHandle() == ESARV_CONNECTION_BUSY)
        m_timerId = startTimer(phoneDelays().sessionRetry);
}

void DIAPIThread::trySession()
{
    killTimer(m_timerId);
    m_timerId = 0;
    if (!batteryNotificationsEnabled())
        return;
    const Code code = openHandle();
    if (code == SARV_OK)
        return;
    if (code != ESARV_CONNECTION_BUSY)
        --m_retriesLeft;
    if (m_retriesLeft >= 0) {
        m_timerId = startTimer(phoneDelays().sessionRetry);
    } else {
        emit Sig_DIAPI_Supported(false);
        quit();
    }
}

void DIAPIThread::switchNotifications(bool enable)
{
    if (enable && !m_batteryHandle) {
        openHandle();
    } else if (!enable) {
        closeHandle();
        emit Sig_DIAPI_Supported(false);
    }
}

Code DIAPIThread::OnBatteryNotify(std::uint32_t, std::uint32_t level, std::uint32_t powerStatus)
{
    emit Sig_Battery(level, powerStatus, true, isLow(level, powerStatus));
    return SARV_OK;
}

Code DIAPIThread::OnConnectionLost()
{
    QMutexLocker locker(&m_mutex);
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(EventStopThread)));
    return SARV_OK;
}

} // namespace harvane
