#pragma once

#include "quenlo2/transport/connectionhandler.h"

#include "phone/api/syncagent.h"
#include "platform/event.h"
#include "syncmodel/timing/debugtimer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {
class NamedEvent;
}

namespace quenlo2 {

/// The transport that carries SyncML packages between the sync control server and a phone
/// through the layer's sync agent.
///
/// A session that the PC starts opens an agent for the phone; every agent call runs on a worker
/// thread of the session while the user-interface thread waits for it, serving its events. A
/// session that the phone starts arrives through the layer's server callbacks, for models whose
/// record allows it: each package goes to the helper window, which starts a run, and the run's
/// reply goes back from inside the callback.
class CSarvelConnectionHandler : public CConnectionHandler
{
public:
    CSarvelConnectionHandler();
    ~CSarvelConnectionHandler() override;

    HRESULT Initialise(platform::WindowHandle window, CDeviceSupport* support) override;
    HRESULT Connect(std::int32_t deviceIdentifier) override;
    HRESULT Disconnect() override;
    HRESULT OpenConnectionSession(std::int16_t kind, std::int16_t phoneInitiated) override;
    HRESULT CloseConnectionSession() override;
    HRESULT SendPackage(std::unique_ptr<syncmodel::CByteStream> package,
                        std::int16_t final) override;
    std::unique_ptr<syncmodel::CByteStream> ReceivePackage() override;
    HRESULT GetProgressOptions(std::uint16_t& flags) override;
    QString GetConnectionTimings() override;
    int SupportsDeviceSelection() override { return 1; }

    /// Runs one agent call on the worker and waits for it, serving the thread's events; the
    /// device-service events that come meanwhile are handled when it returns. E_FAIL while a
    /// call is pending. An open that `stop` ends before the phone answers is abandoned:
    /// ESARV_CANCELLED, and the worker is let go.
    HRESULT RunOnWorker(int callCode, std::stop_token stop = {});
    void PostTransportError(HRESULT code, bool sending);
    HRESULT RegisterServerSession();
    HRESULT UnregisterServerSession();

    /// The handler that the layer's callbacks reach; the helper window sets it.
    static void SetCurrentHandler(CSarvelConnectionHandler* handler);
    static CSarvelConnectionHandler* GetCurrentHandler();

    bool IsAgentSessionOpen() const { return m_agentSessionOpen; }
    bool IsPhoneSessionMode() const { return m_phoneSessionMode; }
    bool IsServerSessionRegistered() const { return m_serverSessionRegistered; }

    // The calls of the worker.
    static constexpr int kNoCall = -1;
    static constexpr int kCallOpen = 0;
    static constexpr int kCallPut = 1;
    static constexpr int kCallGet = 2;
    static constexpr int kCallClose = 3;
    static constexpr int kCallEnd = 4;
    /// The call that the worker has been handed and not yet answered; kNoCall between calls.
    int CallUnderWay() const { return m_callCode; }

private:
    HRESULT putToAgent(const syncmodel::CByteStream& package);
    void SyncAgentThread(std::stop_token stop);
    bool hasCall(std::stop_token stop);
    /// None when the worker was let go during the call.
    std::optional<HRESULT> runCall(int callCode);
    std::optional<HRESULT> OpenSyncAgent();
    HRESULT PutPackage();
    HRESULT GetPackage();
    HRESULT CloseSyncAgent();
    bool isAborting(HRESULT code) const;
    void enterTiming(const QString& component, const QString& function);
    void leaveTiming();
    void endWorker();
    HRESULT openOnWorker();
    bool abandonOpen();

    HRESULT onServerPackage(const phone::PhoneDeviceRecord* device, std::uint32_t notification,
                            std::uint32_t length, const std::uint8_t* data);
    /// The phone's session is accepted: its end starts unset.
    void beginPhoneSession();
    void endPhoneSession();
    phone::Code takeReply(phone::Code answer, std::uint32_t* replyLength, std::uint8_t** reply);
    void onServerStatus(const phone::PhoneDeviceRecord* device, phone::Code status);
    bool isCurrentPhone(const phone::PhoneDeviceRecord* device) const;

    static phone::Code SyncAgentNotify(std::uint32_t code, std::uint32_t parameter,
                                       std::uint32_t first, std::uint32_t second);
    static phone::Code ServerPackageCallback(const phone::PhoneDeviceRecord* device,
                                             std::uint32_t notification, std::uint32_t length,
                                             const std::uint8_t* data, std::uint32_t* replyLength,
                                             std::uint8_t** reply, std::uint32_t reserved);
    static phone::Code ServerStatusCallback(const phone::PhoneDeviceRecord* device,
                                            phone::Code status);

    // The handshake between a caller and this handler's worker is theirs alone. Under a name that
    // the user's processes share, another program's worker could end this one's call, and what a
    // killed program left set stayed set while any other held the name: the call then returned
    // before the worker had made it.
    platform::Event m_initiateCall;
    platform::Event m_completedCall;
    // Handed over with the two events above: written by one side while the other waits.
    HRESULT m_callResult = 0;
    int m_callCode = kNoCall;
    std::uint8_t* m_buffer = nullptr;
    std::uint32_t m_length = 0;

    /// An open that the phone may take for ever: whichever comes first, the phone's answer or
    /// the user's stop, decides whether the worker goes on for this handler or is let go. A
    /// worker that was let go closes what the phone opened late and touches this handler no more.
    struct OpenClaim
    {
        /// The worker has done what it does for this handler before it calls the phone.
        void begin();
        /// The phone answered in time; false when the open was abandoned.
        bool answer();
        /// False when the phone has answered already.
        bool abandon();

    private:
        std::mutex m_lock;
        bool m_answered = false;
        bool m_abandoned = false;
    };
    std::shared_ptr<OpenClaim> m_openClaim;

    bool m_apiInitialised = false;
    bool m_agentSessionOpen = false;
    bool m_phoneSessionMode = false;
    /// The run of the session open has been told of a failed send or receive.
    bool m_transportErrorPosted = false;
    bool m_serverSessionRegistered = false;
    bool m_phoneSessionAccepted = false;
    int m_finalReplyState = 0;
    phone::SAHandle m_agentHandle = nullptr;
    phone::ServerSessionHandle m_serverHandle = nullptr;
    std::unique_ptr<platform::NamedEvent> m_progressTerminate;
    // Set when a reply for the phone is queued, for the package callback that waits for it; like
    // the call events, no other program may set it. Shared, since the handler may go while the
    // callback waits.
    std::shared_ptr<platform::Event> m_dataReady = std::make_shared<platform::Event>();
    std::unique_ptr<syncmodel::CByteStream> m_replyPackage;
    // The end of the phone's session, "…Synch.Terminated.Event", which the run sets; held from
    // the session's acceptance to its close. Shared for the same reason as the event above.
    std::shared_ptr<platform::NamedEvent> m_sessionEnd;

    bool m_timingsOn = false;
    syncmodel::CDebugTimer m_timer;
    std::jthread m_worker;
};

} // namespace quenlo2
