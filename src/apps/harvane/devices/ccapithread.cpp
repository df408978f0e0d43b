#include "harvane/devices/ccapithread.h"

#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/contactkeys.h"
#include "harvane/devices/phonedelays.h"
#include "harvane/devices/phonetypes.h"

#include "phone/api/conversions.h"
#include "phone/apiscope.h"

#include <QCoreApplication>
#include <QTimerEvent>

namespace harvane {
namespace {

using namespace phone;

bool isCallOver(std::uint8_t state)
{
    return state == kCallReleased || state == kCallRejected || state == kCallMissed;
}

bool isIncoming(std::uint8_t state)
{
    return state == kCallIncoming || state == kCallWaiting;
}

} // namespace

CCAPIThread::CCAPIThread(QString serial, QObject* parent)
    : QThread(parent)
    , m_serial(std::move(serial))
{}

CCAPIThread::~CCAPIThread() = default;

void CCAPIThread::stop()
{
    QMutexLocker locker(&m_mutex);
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(EventStopThread)));
}

bool CCAPIThread::callNotificationsEnabled()
{
    QellSettings* settings = QellUtil::settings();
    return settings && settings->values("Notifications", "NotifyCall").toInt() > 0;
}

void CCAPIThread::run()
{
    // The family stays loaded for as long as the thread may call it.
    const ApiScope calls(Api::Calls);
    m_callHandle = nullptr;
    armTimer(phoneDelays().firstSession);
    exec();
}

void CCAPIThread::armTimer(int milliseconds)
{
    m_timerId = QObject::startTimer(milliseconds);
}

Code CCAPIThread::openHandle()
{
    std::uint32_t media = kMediaAny;
    const Code opened = CCAPI_OpenHandle(wide(m_serial), &media, 0, &m_callHandle);
    if (failed(opened))
        return opened;
    const Code registered = CCAPI_RegisterNotifyIF(m_callHandle, kRegister, this);
    if (failed(registered)) {
        CCAPI_CloseHandle(m_callHandle);
        m_callHandle = nullptr;
        return registered;
    }
    return SARV_OK;
}

Code CCAPIThread::closeHandle()
{
    if (!m_callHandle)
        return SARV_OK;
    CCAPI_RegisterNotifyIF(m_callHandle, kUnregister, this);
    const Code closed = CCAPI_CloseHandle(m_callHandle);
    m_callHandle = nullptr;
    return closed;
}

bool CCAPIThread::event(QEvent* event)
{
    switch (static_cast<int>(event->type())) {
    case EventEndCall:
        endCall();
        break;
    case EventAnswerCall:
        answerCall();
        break;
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

void CCAPIThread::stopSession()
{
    {
        QMutexLocker locker(&m_mutex);
        closeHandle();
    }
    quit();
    moveToThread(QCoreApplication::instance()->thread());
}

void CCAPIThread::reopenSession()
{
    if (!m_callHandle)
        return;
    closeHandle();
    if (callNotificationsEnabled() && openHandle() == ESARV_CONNECTION_BUSY)
        armTimer(phoneDelays().sessionRetry);
}

void CCAPIThread::trySession()
{
    killTimer(m_timerId);
    m_timerId = 0;
    if (!callNotificationsEnabled())
        return;
    const Code code = openHandle();
    if (code == SARV_OK)
        return;
    if (code != ESARV_CONNECTION_BUSY)
        --m_retriesLeft;
    if (m_retriesLeft >= 0)
        armTimer(phoneDelays().sessionRetry);
    else
        quit();
}

void CCAPIThread::switchNotifications(bool enable)
{
    if (enable && !m_callHandle)
        openHandle();
    else if (!enable && m_callHandle)
        closeHandle();
}

Code CCAPIThread::OnCallNotify(std::uint32_t, std::uint32_t, std::uint32_t, const CallInfo* call)
{
    if (!call) {
        emit Sig_Call(m_serial, QString());
        return SARV_OK;
    }
    if (isCallOver(call->state)) {
        emit Sig_closeNotification(m_serial);
    } else if (isIncoming(call->state) && call->entryCount > 0) {
        m_callID = call->callId;
        emit Sig_Call(m_serial, callText(*call));
    }
    return SARV_OK;
}

Code CCAPIThread::OnConnectionLost()
{
    emit Sig_closeNotification(m_serial);
    QMutexLocker locker(&m_mutex);
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(EventStopThread)));
    return SARV_OK;
}

void CCAPIThread::endCall()
{
    QMutexLocker locker(&m_mutex);
    QellUtil::log("QellDevice::doEndCall-> called for: " + m_serial);
    std::uint32_t cause = 0;
    const Code code = CCAPI_ReleaseCall(m_callHandle, 0, m_callID, &cause);
    QellUtil::log("QellDevice::doEndCall->CCAPI_ReleaseCall(m_callHandle,0,m_callID,&cz): "
                  + QString::number(code));
}

void CCAPIThread::answerCall()
{
    QMutexLocker locker(&m_mutex);
    QellUtil::log("QellDevice::doReceiveCall-> called for: " + m_serial);
    std::uint32_t cause = 0;
    const Code code = CCAPI_AnswerCall(m_callHandle, 0, m_callID, &cause);
    QellUtil::log("QellDevice::doReceiveCall->CCAPI_AnswerCall(m_callHandle,0,m_callID,&cz);: "
                  + QString::number(code));
}

} // namespace harvane
