// The SyncML server engine as the task window drives it: created once the connection session
// is open, stepped by the window's timer, told of the transport's notifications, and torn down
// when the task has finished.

#include "eventdispatcher.h"

#include "duzezudaruziimpl.h"
#include "transportdriver.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/phoneapp/applicationkeys.h"
#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncapi/logtypes.h"

#include "syncml/parser/smlparser.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/timing/functiontimer.h"
#include "syncmodel/xml/streamhandler.h"

#include "platform/threads/callonthread.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>

namespace duzezudaruzi {
namespace {

using namespace std::chrono_literals;

/// How often a step that waits (for the phone, the synchronizer or the close) looks again.
constexpr auto kEngineTimerPeriod = 20ms;
/// A step that moved the session on is followed by the next once the window's events are served.
constexpr auto kEngineTimerAtOnce = 0ms;
/// A step that waits looks again this soon at first, and twice as late each time until it looks
/// once a period: a phone that answers within a few milliseconds is not left waiting for a whole
/// period, package after package, and one that takes seconds costs a few looks more.
constexpr auto kEngineFirstLook = 1ms;

constexpr std::uint64_t kConnectionError = 10;
constexpr std::uint64_t kConnectionStatus = 11;
constexpr std::int64_t kStatusSynchronising = 12023;
constexpr std::int64_t kErrorPhoneEnded = 4006;

constexpr std::uint16_t kTimingReports = 0x2000;
constexpr std::uint16_t kErrorDetails = 0xF000;

constexpr int kStringErrorTitle = 4004;
constexpr int kStringNoDevice = 1023;

/// The stages that the engine's start reports through the first stage.
constexpr std::int16_t kStageEngineCreated = 3;
constexpr std::int16_t kStageEngineRunning = 4;

/// The texts of a connection error, by the string number in the low word of lParam.
struct ConnectionError
{
    int code;
    int text;
    int detail;
    /// The link to the phone was lost: told only while the engine has not yet ended, and, where
    /// it came while the synchronizer was at work, the reason why the run failed.
    bool linkLost;
};

/// Every number that the transport posts has its texts: a failure that logged nothing would
/// leave the run's window without a reason.
constexpr std::array kConnectionErrors{
    ConnectionError{4000, 4000, 4001, false}, ConnectionError{4002, 4002, 4003, false},
    ConnectionError{4015, 4015, 4010, false}, ConnectionError{4027, 4027, 4003, false},
    ConnectionError{4016, 4027, 4003, false}, ConnectionError{4026, 4026, 4020, false},
    ConnectionError{4006, 4006, 4007, true},  ConnectionError{4008, 4008, 4007, true},
    ConnectionError{4009, 4009, 0, false},    ConnectionError{4011, 4000, 4011, false},
};

std::uint16_t loggingLevel()
{
    return module().environment().GetLoggingLevel();
}

QString stringOrEmpty(int id)
{
    return id ? module().string(id) : QString();
}

} // namespace

std::int32_t CEventDispatcher::StartController()
{
    m_streamHandler = std::make_unique<syncmodel::CStreamHandler>();
    m_streamHandler->SetOwnerWindow(std::int32_t(WindowHandle().value()));
    if (!m_parser)
        m_parser = std::make_unique<syncml::CSMLParser>(m_streamHandler.get());
    if (m_parser && !m_engine) {
        if (m_progress)
            m_progress->SetStageValue(0, kStageEngineCreated);
        m_engine = std::make_unique<CSMLController>(WindowHandle(), m_parser.get(), m_progress,
                                                    m_transport);
    }
    if (!m_engine) {
        m_parser.reset();
        return syncmodel::E_FAIL;
    }

    m_engine->SetSetupPath(m_taskPath);
    m_enginePeriod = kEngineTimerPeriod;
    m_engineTimer.start(int(m_enginePeriod.count()), m_window);
    if (m_progress)
        m_progress->SetStageValue(0, kStageEngineRunning);
    return 0;
}

void CEventDispatcher::StartPhoneSession(std::int32_t& result)
{
    if (m_transport->DeviceRequiresPropInit() && m_transport->ConnectionSupportsPropInit()) {
        std::int16_t handled = 0;
        result = m_transport->LaunchProprietaryInitiation(m_taskPath, &handled);
        m_engine->SetStartResult(result);
        if (result < 0 && handled)
            result = 1;
        return;
    }

    QString identity = u"/"_qs;
    const QString deviceId = m_transport->GetDeviceUniqueID();
    if (!deviceId.isEmpty())
        identity = u"IMEI:"_qs + deviceId;
    result = m_engine->SendPackage0(QStringList{m_taskPath}, identity,
                                    std::uint16_t(m_transport->GetSMLVersion()),
                                    std::uint16_t(m_transport->GetUseWBXML()));
}

std::int32_t CEventDispatcher::OnTimer()
{
    if (!m_engine || !IsEngineTimerRunning())
        return syncmodel::E_FAIL;
    // A step may wait for the transport and so serve this thread's timers: one step at a time.
    if (m_stepping)
        return 0;
    // Nor may a step start inside a call that this thread serves for the worker, such as a
    // progress report that waits for a sink in another process: the step may wait for the
    // worker, which goes on only once the call has returned. It comes at a later tick.
    if (m_worker.joinable() && platform::isServingCallOf(m_worker.get_id()))
        return 0;
    TellHeldTransportError();
    const std::int32_t before = m_engine->GetState();
    m_stepping = true;
    m_engine->ProcessSessionState();
    m_stepping = false;
    TellHeldTransportError();
    PaceEngine(m_engine && m_engine->GetState() != before);
    return 0;
}

void CEventDispatcher::PaceEngine(bool movedOn)
{
    // A message passes through eight states: at one step per period each would cost the
    // session 160 ms, whatever the phone and the synchronizer take.
    const std::chrono::milliseconds period = movedOn ? kEngineTimerAtOnce : nextWaitingPeriod();
    if (!IsEngineTimerRunning() || period == m_enginePeriod)
        return;
    m_enginePeriod = period;
    m_engineTimer.start(int(m_enginePeriod.count()), m_window);
}

std::chrono::milliseconds CEventDispatcher::nextWaitingPeriod() const
{
    if (m_enginePeriod < kEngineFirstLook)
        return kEngineFirstLook;
    return std::min(m_enginePeriod * 2, std::chrono::milliseconds(kEngineTimerPeriod));
}

std::int32_t CEventDispatcher::NotifyController(std::uint64_t wParam, std::int64_t lParam)
{
    constexpr std::int32_t kAnswer = 1;
    if (!m_engine || !IsEngineTimerRunning())
        return kAnswer;

    if (wParam == kConnectionError) {
        const std::int64_t category = lParam & ~std::int64_t(0xFFFF);
        const int code = int(lParam & 0xFFFF);
        for (const ConnectionError& error : kConnectionErrors) {
            if (error.code != code || (error.linkLost && m_engine->IsFinished()))
                continue;
            if (m_progress)
                TellTransportError(TransportError{category, stringOrEmpty(error.text),
                                                  stringOrEmpty(error.detail), error.linkLost});
            break;
        }
        if (!m_engine->IsEnding()) {
            if (lParam == kErrorPhoneEnded)
                m_engine->SetDisconnected();
            m_engine->TerminateSession(false);
            m_engine->SetResult(kTransportEnded);
        }
    } else if (wParam == kConnectionStatus && lParam == kStatusSynchronising && m_progress) {
        ReportConnectionStatus();
    }
    return kAnswer;
}

void CEventDispatcher::TellTransportError(const TransportError& error)
{
    CSMLEngineSession* session = m_engine->GetEngineSession();
    if (session && !session->SynchronizerSettled()) {
        // The synchronizer's run fails once the session has ended: the lost link, or the fault
        // that the phone reported, is why.
        session->m_bPhoneEndedWhileRunning = 1;
        m_heldTransportError = error;
        return;
    }
    // Once the synchronizer's run has failed on its own, the session is ended from this side and
    // the phone may refuse or drop what ends it: that is no fault of the connection, and the
    // run's failure has been told already.
    if (session && session->FailedOffThePhone() && !session->m_bPhoneEndedWhileRunning)
        return;
    LogTransportError(error.category, error.text, error.detail);
}

void CEventDispatcher::TellHeldTransportError()
{
    if (!m_heldTransportError || !m_engine)
        return;
    const CSMLEngineSession* session = m_engine->GetEngineSession();
    if (session && !session->SynchronizerSettled())
        return;
    const TransportError held = *std::exchange(m_heldTransportError, std::nullopt);
    if (m_progress)
        TellTransportError(held);
}

void CEventDispatcher::LogTransportError(std::int64_t category, const QString& text,
                                         const QString& detail)
{
    if (text.isEmpty() && detail.isEmpty())
        return;
    const QString title = module().string(kStringErrorTitle);
    QString shown = text;
    const QString transportText = m_transport->GetLastErrorText();
    if (loggingLevel() & kErrorDetails) {
        shown += u"\n\n"_qs + transportText;
        m_transport->ClearLastErrorText();
    } else if (!transportText.isEmpty()) {
        m_progress->LogEx(kLogInf, 0, 0, std::int32_t(category), title, shown, transportText);
        m_transport->ClearLastErrorText();
    }
    m_progress->LogEx(kLogWrn, 0, 0, std::int32_t(category), title, shown, detail);
    m_transportErrorLogged = true;
}

void CEventDispatcher::ReportConnectionStatus()
{
    QString device = GetSupportedAppDescription(0, 0, nullptr, m_progress, m_transport);
    if (!module().hasString(int(kStatusSynchronising)))
        return;
    if (device.isEmpty())
        device = module().string(kStringNoDevice);
    m_progress->SetSynchText(
        syncmodel::FormatText(module().string(int(kStatusSynchronising)), {device}));
}

void CEventDispatcher::TerminateEngine()
{
    if (m_engine && !m_engine->IsEnding()) {
        m_engine->TerminateSession(false);
        m_engine->SetResult(kTransportEnded);
    }
}

std::int32_t CEventDispatcher::OnControllerInactive()
{
    std::optional<syncmodel::CFunctionTimer> timing;
    if (loggingLevel() & kTimingReports)
        timing.emplace(module().timer(), u"Pellory Synch"_qs, u"OnControllerInactive"_qs);

    WaitForWorker();
    TellHeldTransportError();
    m_heldTransportError.reset();
    // The transport tells why it did not take the first package as it tells any failure of its
    // own; one that failed it without a word would leave the run's log empty.
    if (m_engine && m_engine->IsPackage0Refused() && !m_transportErrorLogged && m_progress
        && m_transport)
        LogConnectionFailure();
    m_engineTimer.stop();

    std::int32_t result = 1;
    if (m_engine) {
        m_engine.reset();
        m_parser.reset();
        result = 0;
    }
    // Whichever road the task took, the session it opened is closed.
    if (m_sessionOpen && m_transport) {
        m_transport->CloseConnectionSession(0);
        m_sessionOpen = false;
        if (m_progress && (loggingLevel() & kTimingReports)) {
            syncmodel::CFunctionTimer reportTiming(module().timer(), u"Pellory Synch"_qs,
                                                   u"Report Connection Timings"_qs);
            const QString timings = m_transport->GetConnectionTimings();
            if (!timings.isEmpty())
                m_progress->LogEx(kLogTmg, 0, 0, 0, u"Connection Timings"_qs, timings, {});
        }
    }
    if (timing)
        timing->Stop();
    ReportTimings();
    m_progress = nullptr;

    if (m_transport)
        m_transport->AllowClientConnections(1);
    return result;
}

void CEventDispatcher::ReportTimings()
{
    if (!m_progress || !(loggingLevel() & kTimingReports))
        return;
    QString report;
    const bool nothingTimed = module().timer().GetReport(report);
    if (!nothingTimed)
        m_progress->LogEx(kLogTmg, 0, 0, 0, u"Pellory Synch Timings"_qs, report, {});
    module().timer().Reset();
}

} // namespace duzezudaruzi
