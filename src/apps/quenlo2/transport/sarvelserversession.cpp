// Sessions that the phone starts. The layer calls these from the event loop of the thread that
// registered them, the user-interface thread; a package of the phone goes to the helper window,
// whose run answers it while the callback waits and serves the thread's events.

#include "quenlo2/transport/sarvelconnectionhandler.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/transport/messages.h"

#include "platform/event.h"
#include "platform/messages/windowmessages.h"
#include "platform/threads/pumpingwait.h"
#include "syncapi/deviceconnection.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <chrono>
#include <cstring>

namespace quenlo2 {

using namespace syncmodel;

namespace {

const QString kTerminatedEvent = u"%COMPANY%.%PRODUCT%.Synch.Terminated.Event"_qs;

constexpr platform::Timeout kReplySlice{1000};

constexpr std::int64_t kStatusTimeOut = 4016;
constexpr std::int64_t kStatusConnection = 4006;
constexpr std::int64_t kStatusOther = 4002;
constexpr int kFinalReplyQueued = 1;
constexpr int kFinalReplyHandedOver = 2;

bool isConnectionStatus(phone::Code status)
{
    return status >= phone::ESARV_CONNECTION_LOST && status <= phone::ESARV_SUSPEND;
}

/// Waits for the run's reply while serving the thread's events: the data ready event ends the
/// wait, the terminated event, a handler that went or gave up the session, or event loops told
/// to quit end it with a refusal.
phone::Code waitForReply(platform::Event& dataReady, const platform::Event& terminated,
                         CSarvelConnectionHandler* handler,
                         const std::function<bool()>& isSessionAccepted)
{
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        if (platform::waitPumping(dataReady, kReplySlice))
            return phone::SARV_OK;
        if (terminated.isSet())
            return phone::ESARV_CANCELLED;
        if (CSarvelConnectionHandler::GetCurrentHandler() != handler || !isSessionAccepted())
            return phone::ESARV_CANCELLED;
        if (std::chrono::steady_clock::now() - start < kReplySlice)
            return phone::ESARV_CANCELLED;
    }
}

} // namespace

bool CSarvelConnectionHandler::isCurrentPhone(const phone::PhoneDeviceRecord* device) const
{
    const CConnectedDeviceObject* connected = currentDeviceObject();
    return device && device->serialNumber && connected
           && QString::fromUtf16(device->serialNumber) == connected->serialNumber;
}

phone::Code CSarvelConnectionHandler::ServerPackageCallback(
    const phone::PhoneDeviceRecord* device, std::uint32_t notification, std::uint32_t length,
    const std::uint8_t* data, std::uint32_t* replyLength, std::uint8_t** reply, std::uint32_t)
{
    CSarvelConnectionHandler* handler = GetCurrentHandler();
    if (!handler)
        return E_FAIL;
    const HRESULT accepted = handler->onServerPackage(device, notification, length, data);
    if (accepted != S_OK || notification == phone::kSessionRequest || !data || length == 0)
        return accepted;

    // Held by the handler for the whole session, so that an end that the run sets while no
    // package waits still ends the session when the next one comes; the handler may go while
    // this callback waits.
    const std::shared_ptr<platform::NamedEvent> terminated = handler->m_sessionEnd;
    // The run has ended the session: the package reaches no run, and the phone hears so at once.
    if (terminated->isSet())
        return phone::ESARV_CANCELLED;
    const std::shared_ptr<platform::Event> dataReady = handler->m_dataReady;
    platform::postMessage(handler->GetHelperWindow(), WM_PHONE_PACKAGE, kPhonePackageWParam, 0);
    const phone::Code answer = waitForReply(*dataReady, *terminated, handler,
                                            [handler] { return handler->m_phoneSessionAccepted; });
    dataReady->reset();
    if (GetCurrentHandler() != handler)
        return phone::ESARV_CANCELLED;
    return handler->takeReply(answer, replyLength, reply);
}

HRESULT CSarvelConnectionHandler::onServerPackage(const phone::PhoneDeviceRecord* device,
                                                  std::uint32_t notification, std::uint32_t length,
                                                  const std::uint8_t* data)
{
    if (!isCurrentPhone(device))
        return phone::ESARV_CANCELLED;
    if (notification == phone::kSessionRequest) {
        if (!IsConnectionAllowed())
            return phone::ESARV_CANCELLED;
        beginPhoneSession();
        return S_OK;
    }
    if (!m_phoneSessionAccepted)
        return phone::ESARV_CANCELLED;
    if (data && length > 0)
        storeReceivedPackage(std::make_unique<CByteStream>(data, int(length)));
    return S_OK;
}

void CSarvelConnectionHandler::beginPhoneSession()
{
    m_phoneSessionAccepted = true;
    m_finalReplyState = 0;
    // Made here so that it exists for whoever ends the run, from the session's start to its
    // close. Only this session's run ends it: what another of the user's programs left set
    // under the name, as one killed while a third held it, is no end of this session.
    m_sessionEnd = GetEnvironmentControl().CreateNamedEvent(kTerminatedEvent);
    m_sessionEnd->reset();
}

void CSarvelConnectionHandler::endPhoneSession()
{
    m_phoneSessionAccepted = false;
    m_sessionEnd.reset();
}

phone::Code CSarvelConnectionHandler::takeReply(phone::Code answer, std::uint32_t* replyLength,
                                                std::uint8_t** reply)
{
    const std::unique_ptr<CByteStream> package = std::move(m_replyPackage);
    if (!package || answer == phone::ESARV_CANCELLED || package->IsEmpty())
        return phone::ESARV_CANCELLED;
    const auto length = std::uint32_t(package->GetLength());
    std::uint8_t* buffer = phone::SARVSAAllocPackage(length);
    // Without room the phone must not take silence for an answer.
    if (!buffer)
        return phone::ESARV_CANCELLED;
    std::memcpy(buffer, package->GetData(), length);
    *replyLength = length;
    *reply = buffer;
    if (m_finalReplyState == kFinalReplyQueued)
        m_finalReplyState = kFinalReplyHandedOver;
    return phone::SARV_OK;
}

phone::Code CSarvelConnectionHandler::ServerStatusCallback(const phone::PhoneDeviceRecord* device,
                                                           phone::Code status)
{
    if (CSarvelConnectionHandler* handler = GetCurrentHandler())
        handler->onServerStatus(device, status);
    return phone::SARV_OK;
}

void CSarvelConnectionHandler::onServerStatus(const phone::PhoneDeviceRecord* device,
                                              phone::Code status)
{
    if (!isCurrentPhone(device))
        return;
    const bool isHandedOver = m_finalReplyState == kFinalReplyHandedOver;
    std::int64_t number = kStatusOther;
    if (status == phone::ESARV_FAILED_TIMEOUT)
        number = kStatusTimeOut;
    else if (isConnectionStatus(status))
        number = kStatusConnection;
    if (number != kStatusOther && isHandedOver)
        return;
    platform::postMessage(GetHostWindow(), kTransportErrorMessage, kTransportErrorWParam,
                          kTransportErrorPhoneSession | number);
}

} // namespace quenlo2
