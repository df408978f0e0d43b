// The worker side of the sync-agent transport: the agent calls of a session that the PC started.
// The user-interface thread hands each call over through the initiate-call event and waits for
// the completed-call event, so the two never touch the call's fields at the same time.

#include "quenlo2/transport/sarvelconnectionhandler.h"

#include "platform/event.h"

namespace quenlo2 {

using namespace syncmodel;

namespace {

constexpr platform::Timeout kCallPollSlice{50};
constexpr std::uint32_t kPutSeconds = 300;
constexpr std::uint32_t kGetSeconds = 600;

const QString kGeneral = u"Sarvel (General)"_qs;

} // namespace

void CSarvelConnectionHandler::SyncAgentThread(std::stop_token stop)
{
    bool isEnding = false;
    while (!isEnding && hasCall(stop)) {
        m_initiateCall.reset();
        if (m_callCode == kNoCall)
            continue;
        isEnding = m_callCode == kCallEnd;
        const std::optional<HRESULT> result = runCall(m_callCode);
        // Let go during its open: the handler has another worker now, or none.
        if (!result)
            return;
        m_callResult = *result;
        m_completedCall.set();
    }
}

/// Waits for the next call; false once the worker is to stop. A call made before the stop is
/// still run: its caller waits for the answer, and a join of the worker that a handler started
/// during that wait (the phone going while the run closes its session) must not leave it
/// waiting for ever.
bool CSarvelConnectionHandler::hasCall(std::stop_token stop)
{
    while (!m_initiateCall.wait(kCallPollSlice, stop)) {
        if (stop.stop_requested())
            return m_initiateCall.isSet();
    }
    return true;
}

std::optional<HRESULT> CSarvelConnectionHandler::runCall(int callCode)
{
    switch (callCode) {
    case kCallOpen:
        return OpenSyncAgent();
    case kCallPut:
        return PutPackage();
    case kCallGet:
        return GetPackage();
    case kCallClose:
        return CloseSyncAgent();
    default:
        return S_OK;
    }
}

void CSarvelConnectionHandler::enterTiming(const QString& component, const QString& function)
{
    if (m_timingsOn)
        m_timer.Switch(component, function, true);
}

void CSarvelConnectionHandler::leaveTiming()
{
    if (m_timingsOn)
        m_timer.Leave();
}

bool CSarvelConnectionHandler::OpenClaim::answer()
{
    const std::scoped_lock held(m_lock);
    m_answered = !m_abandoned;
    return m_answered;
}

bool CSarvelConnectionHandler::OpenClaim::abandon()
{
    const std::scoped_lock held(m_lock);
    m_abandoned = !m_answered;
    return m_abandoned;
}

void CSarvelConnectionHandler::OpenClaim::begin()
{
    const std::scoped_lock held(m_lock);
}

std::optional<HRESULT> CSarvelConnectionHandler::OpenSyncAgent()
{
    const CConnectedDeviceObject* device = currentDeviceObject();
    if (!device || device->serialNumber.isEmpty())
        return E_FAIL;
    // Both are held here: an abandoned open may be answered after the handler has gone.
    const QString serial = device->serialNumber;
    const std::shared_ptr<OpenClaim> claim = m_openClaim;
    enterTiming(kGeneral, u"SARVOpenSA"_qs);
    if (claim)
        claim->begin();
    std::uint32_t options = 1;
    std::uint32_t reserved = 0;
    phone::SAHandle handle = nullptr;
    HRESULT result = phone::SARVOpenSA(reinterpret_cast<const char16_t*>(serial.utf16()),
                                       phone::kSyncAgentSyncML, &options, &handle, &reserved);
    if (claim && !claim->answer()) {
        // The run was stopped meanwhile and may have been followed by another: what the phone
        // opened so late is closed again, and nothing of this handler is touched.
        if (!phone::failed(result))
            phone::SARVCloseSA(handle);
        return std::nullopt;
    }
    if (phone::failed(result)) {
        SetLastError(u"SARVOpenSA()"_qs, result, FormatErrorCode(result));
        m_agentSessionOpen = false;
        leaveTiming();
        return result;
    }
    leaveTiming();
    enterTiming(kGeneral, u"SARVRegisterSANotifyCallback (Register)"_qs);
    result = phone::SARVRegisterSANotifyCallback(handle, phone::kAgentRegister, SyncAgentNotify);
    if (phone::failed(result)) {
        SetLastError(u"SARVRegisterSANotifyCallback()"_qs, result, FormatErrorCode(result));
        phone::SARVCloseSA(handle);
    } else {
        m_agentHandle = handle;
        m_agentSessionOpen = true;
        // No phone may start a session while the PC's runs.
        EnableConnection(0);
    }
    leaveTiming();
    return result;
}

bool CSarvelConnectionHandler::isAborting(HRESULT code) const
{
    return code == phone::ESARV_CANCELLED && m_progressTerminate && m_progressTerminate->isSet();
}

HRESULT CSarvelConnectionHandler::PutPackage()
{
    enterTiming(u"Sarvel (Put)"_qs, u"SARVSAPutPackage (%1)"_qs.arg(callCounter()++));
    const HRESULT result =
        phone::SARVSAPutPackage(m_agentHandle, m_length, m_buffer, kPutSeconds, 0);
    leaveTiming();
    if (phone::failed(result)) {
        const QString function =
            isAborting(result) ? u"SARVSAPutPackage(*** ABORTED ***)"_qs : u"SARVSAPutPackage()"_qs;
        SetLastError(function, result, FormatErrorCode(result));
    }
    return result;
}

HRESULT CSarvelConnectionHandler::GetPackage()
{
    enterTiming(u"Sarvel (Get)"_qs, u"SARVSAGetPackage (%1)"_qs.arg(callCounter()++));
    const HRESULT result =
        phone::SARVSAGetPackage(m_agentHandle, &m_length, &m_buffer, kGetSeconds, 0);
    leaveTiming();
    if (phone::failed(result)) {
        const QString function =
            isAborting(result) ? u"SARVSAGetPackage(*** ABORTED ***)"_qs : u"SARVSAGetPackage()"_qs;
        SetLastError(function, result, FormatErrorCode(result));
    }
    return result;
}

HRESULT CSarvelConnectionHandler::CloseSyncAgent()
{
    enterTiming(kGeneral, u"SARVSACancelPackage"_qs);
    phone::SARVSACancelPackage(m_agentHandle);
    leaveTiming();
    enterTiming(kGeneral, u"SARVRegisterSANotifyCallback (Unregister)"_qs);
    phone::SARVRegisterSANotifyCallback(m_agentHandle, phone::kAgentUnregister, SyncAgentNotify);
    leaveTiming();
    enterTiming(kGeneral, u"SARVCloseSA"_qs);
    const HRESULT result = phone::SARVCloseSA(m_agentHandle);
    leaveTiming();
    return result;
}

phone::Code CSarvelConnectionHandler::SyncAgentNotify(std::uint32_t, std::uint32_t, std::uint32_t,
                                                      std::uint32_t)
{
    const CSarvelConnectionHandler* handler = GetCurrentHandler();
    const bool isCancelled =
        handler && handler->m_progressTerminate && handler->m_progressTerminate->isSet();
    return isCancelled ? phone::ESARV_CANCELLED : phone::SARV_OK;
}

} // namespace quenlo2
