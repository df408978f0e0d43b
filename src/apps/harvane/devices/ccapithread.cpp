/*
 * Holds a call session with one phone: it registers itself for call notifications, turns them into
 * Qt signals and carries out requests to end or answer a call. OnCallNotify stores the id of an
 * incoming call in m_callID, and endCall and answerCall later act on that id through m_callHandle.
 */
#include "harvane/devices/ccapithread.h"

#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/contactkeys.h"
#include "harvane/devices/phonetypes.h"

#include "phone/api/conversions.h"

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
    : PhoneSessionThread(std::move(serial), Api::Calls, parent)
{}

CCAPIThread::~CCAPIThread() = default;

// Missing settings count as switched off.
bool CCAPIThread::callNotificationsEnabled()
{
    QellSettings* settings = QellUtil::settings();
    return settings && settings->values("Notifications", "NotifyCall").toInt() > 0;
}

Code CCAPIThread::openHandle()
{
    std::uint32_t media = kMediaAny;
    const Code opened = CCAPI_OpenHandle(wide(serial()), &media, 0, &m_callHandle);
    if (failed(opened))
        return opened;
    // The object itself receives the notifications. If registering fails, the handle is closed and
    // cleared here, so closeHandle finds nothing left to do.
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
    // Unregistering needs the open handle, so it comes before the close. Its result is ignored;
    // the caller gets that of the close.
    CCAPI_RegisterNotifyIF(m_callHandle, kUnregister, this);
    const Code closed = CCAPI_CloseHandle(m_callHandle);
    m_callHandle = nullptr;
    return closed;
}

bool CCAPIThread::handlePhoneEvent(int type)
{
    switch (type) {
    case EventEndCall:
        endCall();
        return true;
    case EventAnswerCall:
        answerCall();
        return true;
    default:
        return false;
    }
}

// A notification without call data is passed on as an empty text. Calls in other states, and
// incoming ones without entries, emit nothing and leave m_callID as it was.
Code CCAPIThread::OnCallNotify(std::uint32_t, std::uint32_t, std::uint32_t, const CallInfo* call)
{
    if (!call) {
        emit Sig_Call(serial(), QString());
        return SARV_OK;
    }
    if (isCallOver(call->state)) {
        emit Sig_closeNotification(serial());
    } else if (isIncoming(call->state) && call->entryCount > 0) {
        m_callID = call->callId;
        emit Sig_Call(serial(), callText(*call));
    }
    return SARV_OK;
}

Code CCAPIThread::OnConnectionLost()
{
    emit Sig_closeNotification(serial());
    requestStop();
    return SARV_OK;
}

// Holds the session mutex during the call to the phone, as answerCall does, so the two cannot
// overlap.
void CCAPIThread::endCall()
{
    QMutexLocker locker(&sessionMutex());
    QellUtil::log("QellDevice::doEndCall-> called for: " + serial());
    std::uint32_t cause = 0;
    const Code code = CCAPI_ReleaseCall(m_callHandle, 0, m_callID, &cause);
    QellUtil::log("QellDevice::doEndCall->CCAPI_ReleaseCall(m_callHandle,0,m_callID,&cz): "
                  + QString::number(code));
}

void CCAPIThread::answerCall()
{
    QMutexLocker locker(&sessionMutex());
    QellUtil::log("QellDevice::doReceiveCall-> called for: " + serial());
    std::uint32_t cause = 0;
    const Code code = CCAPI_AnswerCall(m_callHandle, 0, m_callID, &cause);
    QellUtil::log("QellDevice::doReceiveCall->CCAPI_AnswerCall(m_callHandle,0,m_callID,&cz);: "
                  + QString::number(code));
}

} // namespace harvane
