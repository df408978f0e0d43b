#pragma once

#include "syncapi/progress3.h"

#include "syncmodel/results.h"

#include "platform/component.h"
#include "platform/event.h"
#include "platform/messages/windowhandle.h"

#include <QBasicTimer>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace syncml {
class CSMLParser;
}

namespace syncmodel {
class CStreamHandler;
class ISynchProgress3;
} // namespace syncmodel

namespace duzezudaruzi {

class CDuzezUdaruziImpl;
class CSMLController;
class CSynchTransportDriver;

/// The work of one task, on the task window's thread: it checks the profile, asks the transport
/// what kind of phone is connected, opens the connection session and then either starts the
/// SyncML server engine, which the window steps every 20 ms and which asks for the synchronizer
/// once the phone's data is ready, or runs the synchronizer at once for a phone synchronised
/// directly. The synchronizer always runs on a worker thread of its own, which reaches the
/// progress sink and the transport only through calls on the task's thread; the dispatcher
/// never ends before its worker.
class CEventDispatcher
{
public:
    /// The string that names the phone in the first stage text, when the language has it.
    static constexpr int kStringConnecting = 12003;

    CEventDispatcher();
    ~CEventDispatcher();

    CEventDispatcher(const CEventDispatcher&) = delete;
    CEventDispatcher& operator=(const CEventDispatcher&) = delete;

    /// E_FAIL without a transport.
    std::int32_t Init(CDuzezUdaruziImpl* window, CSynchTransportDriver* transport);
    void SetTransport(CSynchTransportDriver* transport) { m_transport = transport; }
    /// Borrowed from the task window; null when the task has no sink.
    void SetProgress(syncmodel::ISynchProgress3* progress) { m_progress = progress; }
    /// The sink that the worker gets, through calls on this thread.
    void SetSink(IProgress3* sink) { m_sink = sink; }

    /// The task's start: a negative result ends the task at once.
    std::int32_t Synchronise(const QString& taskPath, std::int32_t userStarted);
    std::int32_t OpenSession(std::int16_t deviceType, std::int32_t userStarted);
    std::int32_t StartDirectWorker();
    /// E_FAIL unless the engine is ticking.
    std::int32_t StartSyncMLWorker();

    std::int32_t StartController();
    bool IsEngineTimerRunning() const { return m_engineTimer.isActive(); }
    int EngineTimerId() const { return m_engineTimer.timerId(); }
    /// One step of the engine; E_FAIL without one or without its timer.
    std::int32_t OnTimer();
    /// A transport notification; always 1.
    std::int32_t NotifyController(std::uint64_t wParam, std::int64_t lParam);
    /// The end of the task: stops the engine, closes the connection session, writes the timing
    /// reports and allows phone-started sessions again. 0 when an engine was torn down, else 1.
    std::int32_t OnControllerInactive();

private:
    void StartPhoneSession(std::int32_t& result);
    /// The next step at once after one that `movedOn` to another state, else after the period.
    void PaceEngine(bool movedOn);
    /// The period of the engine's timer after one more step that waited.
    std::chrono::milliseconds nextWaitingPeriod() const;
    void LogSettingsSnapshots();
    /// The phone was not reached: the log says so, with what the transport knows of why.
    void LogConnectionFailure();
    /// What the transport told of a failure of its own, in the log's words.
    struct TransportError
    {
        std::int64_t category = 0;
        QString text;
        QString detail;
        bool linkLost = false;
    };
    /// Logs a transport error unless the synchronizer's own failure ended the session; while
    /// the synchronizer is at work that is not known, and the error is held until it is. A link
    /// lost meanwhile is why the synchronizer failed, and is told in place of that failure.
    void TellTransportError(const TransportError& error);
    void TellHeldTransportError();
    void LogTransportError(std::int64_t category, const QString& text, const QString& detail);
    void ReportConnectionStatus();
    void ReportTimings();
    void TerminateEngine();
    void WaitForWorker();
    void RunDirectWorker(platform::ComponentPtr<IProgress3> sink);
    void RunSyncMLWorker(platform::ComponentPtr<IProgress3> sink);
    void SetEngineError(std::int32_t result, int textString, IProgress3* sink);
    /// Waits until the worker's reports have reached the window: false when one of them failed,
    /// which fails the run, as it would have failed the call that made it had that call waited.
    static bool ReportsDelivered(IProgress3* sink);
    void PostFinished(std::int32_t result);
    platform::WindowHandle WindowHandle() const;

    CDuzezUdaruziImpl* m_window = nullptr;
    QString m_taskPath;
    CSynchTransportDriver* m_transport = nullptr;
    syncmodel::ISynchProgress3* m_progress = nullptr;
    IProgress3* m_sink = nullptr;
    QBasicTimer m_engineTimer;
    std::chrono::milliseconds m_enginePeriod{};
    bool m_stepping = false;
    bool m_sessionOpen = false;
    /// This task's log tells a failure of the transport.
    bool m_transportErrorLogged = false;
    std::optional<TransportError> m_heldTransportError;
    std::unique_ptr<syncmodel::CStreamHandler> m_streamHandler;
    std::unique_ptr<syncml::CSMLParser> m_parser;
    std::unique_ptr<CSMLController> m_engine;
    std::thread m_worker;
    platform::Event m_workerDone;
};

} // namespace duzezudaruzi
