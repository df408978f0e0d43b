/*
 * Carries packages over one of two paths, told apart by `m_agentSessionOpen` and
 * `m_phoneSessionMode`. `Initialise` has to start the API and `Connect` has to reach a phone
 * before `OpenConnectionSession` can choose a path, which `SendPackage` and `ReceivePackage` then
 * follow until `CloseConnectionSession`. On the agent path, `RunOnWorker` hands the call code,
 * buffer and result between the caller and the worker by means of two events. On the phone's path,
 * a reply is stored and `m_dataReady` wakes the callback that waits for it. Failed agent transfers
 * are also posted to the host window as numbered messages.
 */
#include "quenlo2/transport/sarvelconnectionhandler.h"

#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/kavrelhelper.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/transport/messages.h"

#include "platform/event.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"
#include "platform/threads/pumpingwait.h"
#include "syncapi/deviceconnection.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <cstring>

namespace quenlo2 {

using namespace syncmodel;

namespace {

// `GetProgressOptions` and `openOnWorker` each create the event under this name, and so reach the
// same one.
const QString kProgressTerminateEvent = u"%COMPANY%.%PRODUCT%.Progress.Terminate.Event"_qs;

constexpr std::uint16_t kSignalTerminateOnAbort = 0x0400;

// The layer's callbacks are static and get no context argument, so this is how they find their
// handler.
std::atomic<CSarvelConnectionHandler*> s_currentHandler = nullptr;

struct MessageForCode
{
    HRESULT code;
    std::int64_t number;
};

constexpr MessageForCode kTransportMessages[] = {
    {phone::ESARV_CONNECTION_LOST, 4006},
    {phone::ESARV_CONNECTION_REMOVED, 4006},
    {phone::ESARV_NOT_ENOUGH_MEMORY, 4015},
    {phone::ESARV_FAILED_TIMEOUT, 4027},
    {phone::ESARV_MEMORY_FULL, 4015},
    {phone::ESARV_UI_NOT_IDLE_DEVICE, 4000},
    {phone::ESARV_SYNC_CLIENT_BUSY_DEVICE, 4000},
    // The phone was reached, but its own session failed, as when it cannot read its store.
    {phone::ESARV_UNKNOWN_ERROR_DEVICE, 4026},
};
// Covers each code the table lacks, for instance the E_POINTER that `putToAgent` reports when no
// buffer could be allocated.
constexpr std::int64_t kOtherTransportMessage = 4002;

std::int64_t transportMessageNumber(HRESULT code)
{
    for (const MessageForCode& entry : kTransportMessages) {
        if (entry.code == code)
            return entry.number;
    }
    return kOtherTransportMessage;
}

/// Phones that come and go during an agent call are seen once it has returned; a change of
/// names may go through at once.
bool isHeldDuringCall(const platform::MessageEvent& message)
{
    return message.message() == WM_DEVICE_SERVICE_EVENT
           && message.wParam() != std::uint64_t(kServiceNamesChanged);
}

} // namespace

CSarvelConnectionHandler::CSarvelConnectionHandler() = default;

// The order matters: `Disconnect` closes an open session while the API still runs, the server
// session is unregistered while the handler still counts as started, since
// `UnregisterServerSession` does nothing afterwards, and the API is terminated last.
CSarvelConnectionHandler::~CSarvelConnectionHandler()
{
    if (m_apiInitialised) {
        if (IsConnected())
            Disconnect();
        if (IsStarted()) {
            UnregisterServerSession();
            CConnectionHandler::Stop();
        }
        phone::SARVTerminateAPI(nullptr);
        m_apiInitialised = false;
    }
    endWorker();
    // Clears the pointer only if it still names this handler, so that one set since then stays.
    // The exchange takes its expected value by reference, hence the local copy.
    CSarvelConnectionHandler* self = this;
    s_currentHandler.compare_exchange_strong(self, nullptr);
}

void CSarvelConnectionHandler::SetCurrentHandler(CSarvelConnectionHandler* handler)
{
    s_currentHandler = handler;
}

CSarvelConnectionHandler* CSarvelConnectionHandler::GetCurrentHandler()
{
    return s_currentHandler;
}

HRESULT CSarvelConnectionHandler::Initialise(platform::WindowHandle window, CDeviceSupport* support)
{
    // Runs on repeated calls too, so a new window or support object is passed on even when the API
    // is already up and the answer is S_FALSE.
    CConnectionHandler::Initialise(window, support);
    if (m_apiInitialised)
        return S_FALSE;
    CEnvironmentControl& environment = GetEnvironmentControl();
    // Kept in a local because `utf16()` points into the string, which has to outlive the API call.
    const QString manufacturers = environment.GetManufacturerList();
    const phone::Code result =
        phone::SARVInitializeAPI(phone::kSarvelApiVersion,
                                 reinterpret_cast<const char16_t*>(manufacturers.utf16()), nullptr);
    m_apiInitialised = result == phone::SARV_OK;
    return result;
}

HRESULT CSarvelConnectionHandler::Connect(std::int32_t deviceIdentifier)
{
    CKavrelHelper().UpdateDailyTimeStamp();
    // The registration made for the previous phone goes first, because the new model's record may
    // not allow sessions that the phone starts.
    UnregisterServerSession();
    const CConnectedDeviceObject* device = currentDeviceObject();
    if (deviceSupport() && device) {
        const int list = device->kind == kKindOmaDs         ? kOmaDsList
                         : device->kind == kKindProprietary ? kProprietaryList
                                                            : -1;
        const CDeviceDetails* record =
            list < 0 ? nullptr : deviceSupport()->FindDevice(device->typeDesignator, {}, list);
        // Without a record the option counts as off. A registration that fails does not stop the
        // connect.
        if (record && (record->customClientOptions & kOptionPhoneStartsSessions))
            RegisterServerSession();
    }
    return CConnectionHandler::Connect(deviceIdentifier);
}

HRESULT CSarvelConnectionHandler::Disconnect()
{
    // The session has to be closed before the base class disconnects, since
    // `CloseConnectionSession` refuses to act once the phone no longer counts as connected.
    if (m_agentSessionOpen || m_phoneSessionMode) {
        CloseConnectionSession();
        // Between two calls the run's engine would otherwise wait out its time-out for a phone
        // that has gone.
        if (!m_transportErrorPosted)
            PostTransportError(phone::ESARV_CONNECTION_REMOVED, false);
    }
    return CConnectionHandler::Disconnect();
}

HRESULT CSarvelConnectionHandler::OpenConnectionSession(std::int16_t kind,
                                                        std::int16_t phoneInitiated)
{
    m_timingsOn = GetEnvironmentControl().GetLoggingLevel() & kLogTimings;
    if (m_timingsOn)
        m_timer.Reset();
    if (!m_apiInitialised || !IsConnected())
        return E_FAIL;
    // One session at a time: a second open, or a kind other than OMA DS, gets S_FALSE and changes
    // no session state.
    if (kind != kKindOmaDs || m_agentSessionOpen || m_phoneSessionMode)
        return S_FALSE;
    m_transportErrorPosted = false;
    // Needs no worker, because replies go back through the server callback.
    if (phoneInitiated) {
        m_phoneSessionMode = true;
        return S_OK;
    }
    // A worker left from an earlier session has to take its end call before `m_worker` is assigned
    // anew.
    endWorker();
    m_worker = std::jthread([this](std::stop_token stop) { SyncAgentThread(stop); });
    const HRESULT result = openOnWorker();
    if (failed(result))
        endWorker();
    callCounter() = 0;
    return result;
}

HRESULT CSarvelConnectionHandler::CloseConnectionSession()
{
    if (!m_apiInitialised || !IsConnected())
        return E_FAIL;
    HRESULT result = S_OK;
    // An agent session closes on its worker, which is ended before the handle is cleared. With
    // neither kind of session open the answer is S_FALSE.
    if (m_agentSessionOpen && m_agentHandle) {
        RunOnWorker(kCallClose);
        endWorker();
        m_agentSessionOpen = false;
        m_agentHandle = nullptr;
        EnableConnection(1);
    } else if (!m_phoneSessionMode) {
        result = S_FALSE;
    } else if (m_serverHandle) {
        result = phone::SARVEndServerSession(m_serverHandle);
        endPhoneSession();
        // A reply signal left set would wake the next session's callback before its own reply is
        // there.
        m_dataReady->reset();
        m_phoneSessionMode = false;
    }
    // Without this event `openOnWorker` starts no watch, so the next open can be stopped by the
    // user only if `GetProgressOptions` has run again.
    m_progressTerminate.reset();
    callCounter() = 0;
    return result;
}

void CSarvelConnectionHandler::endWorker()
{
    if (!m_worker.joinable())
        return;
    // Taken before the call because `m_worker` may be another thread, or none, when it returns; an
    // empty thread's id differs from this one too.
    const std::thread::id worker = m_worker.get_id();
    RunOnWorker(kCallEnd);
    // The wait for the end call delivers events, and a handler among them (the run closing its
    // session while the phone goes) may have ended this worker already.
    if (m_worker.get_id() != worker)
        return;
    m_worker.request_stop();
    m_worker.join();
}

/// Opens the agent on the worker; the user's stop, which the progress sink signals, ends a wait
/// for a phone that does not answer the open.
HRESULT CSarvelConnectionHandler::openOnWorker()
{
    // Shared, because an abandoned worker can outlive this call and still has to learn from the
    // claim that it was let go.
    m_openClaim = std::make_shared<OpenClaim>();
    std::stop_source stopped;
    std::jthread watch;
    if (m_progressTerminate) {
        // `stopped` is copied into the thread, but copies of a stop source share one state, so the
        // request reaches the wait below. When this method returns, the destructor of `watch`
        // requests its own stop and joins, which ends the wait for the event.
        watch = std::jthread(
            [cancel = GetEnvironmentControl().CreateNamedEvent(kProgressTerminateEvent),
             stopped](std::stop_token own) mutable {
                if (cancel->wait(platform::kForever, own))
                    stopped.request_stop();
            });
    }
    const HRESULT result = RunOnWorker(kCallOpen, stopped.get_token());
    m_openClaim.reset();
    return result;
}

/// Lets the worker go unless the phone has answered its open: it may stay in the phone's call
/// for as long as the phone takes, and the next session starts a worker of its own.
bool CSarvelConnectionHandler::abandonOpen()
{
    // Only an open can be abandoned. If the phone has answered first, `abandon` fails and
    // `RunOnWorker` waits for the worker to finish as usual.
    if (m_callCode != kCallOpen || !m_openClaim || !m_openClaim->abandon())
        return false;
    m_worker.request_stop();
    // Joining would block for as long as the phone does. After the detach the thread is no longer
    // joinable, so the `endWorker` that follows the failed open returns at once.
    m_worker.detach();
    leaveTiming();
    SetLastError(u"SARVOpenSA(*** ABORTED ***)"_qs, phone::ESARV_CANCELLED,
                 FormatErrorCode(phone::ESARV_CANCELLED));
    m_agentSessionOpen = false;
    return true;
}

HRESULT CSarvelConnectionHandler::SendPackage(std::unique_ptr<CByteStream> package,
                                              std::int16_t final)
{
    if (!IsConnected() || !package)
        return E_FAIL;
    // On the agent path the call returns once the worker has made the put; on the phone's path
    // S_OK says only that the reply is queued.
    if (m_agentSessionOpen)
        return putToAgent(*package);
    if (!m_phoneSessionMode)
        return E_FAIL;
    m_replyPackage = std::move(package);
    m_finalReplyState = final ? 1 : 0;
    // Set last, since the waiting callback may run at once and needs the reply and its final state
    // in place.
    m_dataReady->set();
    return S_OK;
}

HRESULT CSarvelConnectionHandler::putToAgent(const CByteStream& package)
{
    const auto length = std::uint32_t(package.GetLength());
    // The buffer comes from the layer's own allocator and therefore goes back through
    // `SARVSAFreePackage`, whatever the result.
    m_buffer = phone::SARVSAAllocPackage(length);
    HRESULT result = E_POINTER;
    if (m_buffer) {
        m_length = length;
        std::memcpy(m_buffer, package.GetData(), length);
        result = RunOnWorker(kCallPut);
        phone::SARVSAFreePackage(m_buffer);
    }
    m_buffer = nullptr;
    m_length = 0;
    // Compares with S_OK, so a success code other than S_OK is reported as well.
    if (result != S_OK)
        PostTransportError(result, true);
    return result;
}

std::unique_ptr<CByteStream> CSarvelConnectionHandler::ReceivePackage()
{
    // A package that the base class already holds goes first; the agent is asked only when there
    // is none and an agent session is open.
    std::unique_ptr<CByteStream> package = CConnectionHandler::ReceivePackage();
    if (package || !IsConnected() || !m_agentSessionOpen)
        return package;
    const HRESULT result = RunOnWorker(kCallGet);
    if (succeeded(result))
        package = std::make_unique<CByteStream>(m_buffer, int(m_length));
    // Freed after a failed get too. The stream made above outlives the buffer, so it must not
    // depend on it.
    phone::SARVSAFreePackage(m_buffer);
    m_buffer = nullptr;
    m_length = 0;
    if (result != S_OK)
        PostTransportError(result, false);
    return package;
}

HRESULT CSarvelConnectionHandler::RunOnWorker(int callCode, std::stop_token stop)
{
    // The wait below serves events, and a handler among them may call in here again; it gets
    // E_FAIL instead of overwriting the call under way.
    if (m_callCode != kNoCall || !m_worker.joinable())
        return E_FAIL;
    m_callResult = S_OK;
    // The code and the cleared result have to be in place before the event wakes the worker, which
    // reads the one and writes the other.
    m_callCode = callCode;
    m_initiateCall.set();
    HRESULT result = phone::ESARV_CANCELLED;
    // Only event loops that were told to quit, or a stop of an open, end the wait early; any
    // other call has to end still.
    const bool answered =
        platform::waitPumping(m_completedCall, platform::kForever, stop, isHeldDuringCall);
    // Three ways on: an answered call gives its result; a wait cut short by a quitting event loop,
    // or stopped after the phone's answer, goes on without serving events; an abandoned open keeps
    // ESARV_CANCELLED and never reads `m_callResult`.
    if (answered || !stop.stop_requested() || !abandonOpen()) {
        if (!answered)
            m_completedCall.wait();
        result = m_callResult;
    }
    m_completedCall.reset();
    m_initiateCall.reset();
    // Released last, so that the next call finds both events unset.
    m_callCode = kNoCall;
    return result;
}

void CSarvelConnectionHandler::PostTransportError(HRESULT code, bool sending)
{
    m_transportErrorPosted = true;
    const std::int64_t kind = sending ? kTransportErrorSending : kTransportErrorReceiving;
    // The kind and the number share one parameter: a connection lost while sending gives
    // `kTransportErrorSending` combined with 4006. Posting returns without waiting for the window
    // to handle it.
    platform::postMessage(GetHostWindow(), kTransportErrorMessage, kTransportErrorWParam,
                          kind | transportMessageNumber(code));
}

HRESULT CSarvelConnectionHandler::GetProgressOptions(std::uint16_t& flags)
{
    const CConnectedDeviceObject* device = currentDeviceObject();
    if (!device || device->kind != kKindOmaDs)
        return S_FALSE;
    // Added to the caller's flags, which keep their other bits; for a phone of another kind they
    // stay untouched.
    flags |= kSignalTerminateOnAbort;
    if (!m_progressTerminate)
        m_progressTerminate = GetEnvironmentControl().CreateNamedEvent(kProgressTerminateEvent);
    // Under its name the event may be held by another of the user's programs, still set by a run
    // that was cancelled or killed: this run starts uncancelled.
    m_progressTerminate->reset();
    return S_OK;
}

QString CSarvelConnectionHandler::GetConnectionTimings()
{
    if (!(GetEnvironmentControl().GetLoggingLevel() & kLogTimings))
        return {};
    QString report;
    m_timer.GetReport(report);
    // Each report covers only the time since the one before it or since the session was opened.
    m_timer.Reset();
    return report;
}

HRESULT CSarvelConnectionHandler::RegisterServerSession()
{
    if (!m_apiInitialised)
        return E_FAIL;
    // The callbacks are registered only while no session runs and only once; otherwise S_FALSE
    // leaves everything as it was.
    if (!IsStarted() || m_agentSessionOpen || m_phoneSessionMode || m_serverSessionRegistered)
        return S_FALSE;
    phone::Code result = phone::SARVOpenServerSession(
        u"Harvane", phone::kServerSessionSyncML, phone::kServerSessionVersion, &m_serverHandle);
    if (phone::failed(result)) {
        m_serverHandle = nullptr;
        m_phoneSessionMode = false;
        return result;
    }
    result = phone::SARVRegisterServerCallbacks(m_serverHandle, phone::kAgentRegister,
                                                ServerPackageCallback, ServerStatusCallback);
    if (phone::failed(result)) {
        // The session was opened but its callbacks were refused, so it is closed again: a handle
        // is kept only together with a registration.
        phone::SARVCloseServerSession(m_serverHandle);
        m_serverHandle = nullptr;
    } else {
        m_serverSessionRegistered = true;
    }
    return result;
}

HRESULT CSarvelConnectionHandler::UnregisterServerSession()
{
    if (!m_apiInitialised)
        return E_FAIL;
    if (!IsStarted() || !m_serverSessionRegistered)
        return S_FALSE;
    if (!m_serverHandle)
        return E_FAIL;
    // The callbacks are withdrawn before the session they belong to is closed. Only the result of
    // the close is returned, and the state is cleared even if it fails, so that `Connect` can
    // register again.
    phone::SARVRegisterServerCallbacks(m_serverHandle, phone::kAgentUnregister,
                                       ServerPackageCallback, ServerStatusCallback);
    const phone::Code result = phone::SARVCloseServerSession(m_serverHandle);
    m_serverHandle = nullptr;
    m_serverSessionRegistered = false;
    return result;
}

} // namespace quenlo2
