/*
 * Starts a task on its window's thread and lets go of what it used at the end. Synchronise checks
 * the profile file and the transport; OpenSession then opens the connection and hands over to
 * StartController or StartDirectWorker by the type of device. Init, SetProgress and SetSink belong
 * before Synchronise, since the borrowed pointers they store are read from there on. The logging
 * level decides whether timings and setup dumps are made along the way. The destructor waits for
 * the worker before it clears the pointers and frees the objects.
 */
#include "eventdispatcher.h"

#include "duzezudaruziimpl.h"
#include "transportdriver.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/phoneapp/applicationkeys.h"
#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncml/parser/smlparser.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchu.h"
#include "syncapi/taskcontrol.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/progress/progressonthread.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/timing/functiontimer.h"
#include "syncmodel/xml/streamhandler.h"

#include "platform/componentfactory.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"
#include "platform/threads/pumpingwait.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace duzezudaruzi {
namespace {

using syncmodel::E_FAIL;
using syncmodel::E_INVALIDARG;
using syncmodel::E_NOINTERFACE;
using syncmodel::FormatText;

constexpr std::uint16_t kTimingReports = 0x2000;
constexpr std::uint16_t kSettingsSnapshots = 0x8000;
// Four bits at once, tested for any overlap: a level of 0x2000 gives 0x2000 & 0xF000 = 0x2000, so
// asking for timing reports alone turns the error details on too.
constexpr std::uint16_t kErrorDetails = 0xF000;

constexpr std::int32_t kConnectionCategory = 0x31010000;

constexpr int kStringConnectionTitle = 4000;
constexpr int kStringConnectionText = 4002;
constexpr int kStringConnectionDetail = 4003;

const QString kTimingComponent = u"Pellory Synch"_qs;

std::uint16_t loggingLevel()
{
    return module().environment().GetLoggingLevel();
}

/// Times the scope when the timing reports are asked for.
class OptionalTiming
{
public:
    // The level is read once, here: a change of it within the scope neither starts nor stops the
    // measurement. Without the bit the optional stays empty and the scope costs no timer.
    explicit OptionalTiming(const QString& function)
    {
        if (loggingLevel() & kTimingReports)
            m_timer.emplace(module().timer(), kTimingComponent, function);
    }

private:
    std::optional<syncmodel::CFunctionTimer> m_timer;
};

platform::ComponentPtr<ISynchU> createSynchronizer()
{
    const QString progId = module().environment().ExpandProgID(QString::fromUtf16(kSynchUProgId));
    return platform::createComponent(progId).as<ISynchU>();
}

void logSnapshot(syncmodel::ISynchProgress3& progress, const QString& title, const QString& dump)
{
    if (!dump.isEmpty())
        progress.LogEx(kLogCfg, 0, 0, 0, title, dump, {});
}

/// Each side's application setups, once for each distinct key of that side.
void logApplicationSetups(ISynchU& synchronizer, const syncmodel::CSynchSetup& setup,
                          syncmodel::ISynchProgress3& progress)
{
    for (int side = 0; side < syncmodel::CMapSetup::kSides; ++side) {
        // A fresh list for each side, so a key used on both sides is logged twice, once from each
        // side's setup. Within a side, the keys A, A, empty, B give two entries, A and B.
        QStringList seen;
        for (int type = 0; type < syncmodel::kPimDataTypeCount; ++type) {
            const QString key = setup.GetApplicationKey(side, type);
            if (key.isEmpty() || seen.contains(key))
                continue;
            seen << key;
            QString dump;
            // The side's number also selects the setup stream to read.
            DumpApplicationSetup(dump, synchronizer.ReadSetup(std::int16_t(side)), key, true);
            logSnapshot(progress, FormatText(u"%s Setup (Control)"_qs, {key}), dump);
        }
    }
}

} // namespace

CEventDispatcher::CEventDispatcher() = default;

CEventDispatcher::~CEventDispatcher()
{
    // The engine is told to stop first, and the worker is then waited for while the transport, the
    // sink and the engine are still in place: the worker uses them up to its end, and clearing
    // them earlier would pull them from under it.
    TerminateEngine();
    WaitForWorker();
    m_engineTimer.stop();
    m_transport = nullptr;
    m_progress = nullptr;
    m_sink = nullptr;
    m_parser.reset();
    m_engine.reset();
    m_streamHandler.reset();
}

std::int32_t CEventDispatcher::Init(CDuzezUdaruziImpl* window, CSynchTransportDriver* transport)
{
    // Kept even when the transport is missing, so WindowHandle already works after a failed Init.
    m_window = window;
    if (!transport)
        return E_FAIL;
    m_transport = transport;
    return 0;
}

platform::WindowHandle CEventDispatcher::WindowHandle() const
{
    return m_window ? m_window->GetSafeHwnd() : platform::WindowHandle();
}

std::int32_t CEventDispatcher::Synchronise(const QString& taskPath, std::int32_t userStarted)
{
    // Comes before the first loggingLevel() of the task, whose answers steer the reports from here
    // on.
    module().environment().GetLoggingLevel(true);
    if (loggingLevel() & kTimingReports)
        module().timer().Reset();
    // Made after the Reset, so that the reset cannot touch this measurement. It also covers the
    // early returns below.
    OptionalTiming timing(u"Synchronise"_qs);

    m_taskPath = taskPath;
    m_transportErrorLogged = false;
    if (!QFileInfo(taskPath).isFile())
        return E_INVALIDARG;
    if (!m_transport || !m_transport->IsAttached())
        return E_NOINTERFACE;

    // Comes after both checks, so a start they reject leaves the transport's setting as it was.
    // OnControllerInactive allows the connections again.
    m_transport->AllowClientConnections(0);
    const std::int16_t deviceType = m_transport->GetDeviceType();
    std::int32_t result = OpenSession(deviceType, userStarted);
    if (result >= 0 && deviceType == kDeviceTypeOmaDs && m_engine && userStarted) {
        // The engine's timer already runs, and sending the first package serves this thread's
        // timers while the phone takes it: no step may wait for the phone's answer meanwhile,
        // since the transport refuses a second call while one is pending.
        m_stepping = true;
        // Takes the result by reference and can replace it: a failure to reach the phone at this
        // point becomes the result of the whole start.
        StartPhoneSession(result);
        m_stepping = false;
    }
    return result;
}

std::int32_t CEventDispatcher::OpenSession(std::int16_t deviceType, std::int32_t userStarted)
{
    if (!m_transport)
        return 0;

    if (m_progress) {
        if (module().hasString(kStringConnecting)) {
            const QString device =
                GetSupportedAppDescription(0, 0, nullptr, m_progress, m_transport);
            m_progress->SetStageText(-1, FormatText(module().string(kStringConnecting), {device}));
        }
        m_progress->SetStageRange(0, 0, 5);
        m_progress->SetStageValue(0, 1);
        syncmodel::LogModuleVersion(module().modulePath(), m_progress);
        if (loggingLevel() & kSettingsSnapshots)
            LogSettingsSnapshots();
    }

    // The transport asks the opposite question: userStarted 1 gives 0 here, and 0 gives 1.
    const std::int16_t phoneStarted = userStarted == 0 ? 1 : 0;
    const std::int32_t opened = m_transport->OpenConnectionSession(deviceType, phoneStarted);
    if (opened < 0) {
        if (m_progress && deviceType == kDeviceTypeOmaDs)
            LogConnectionFailure();
        return opened;
    }

    // Set before the start of the engine or worker, so that when that start fails, or the type
    // matches neither case, the session is still on record as open and can be closed.
    m_sessionOpen = true;
    if (m_progress)
        m_progress->SetStageValue(0, 2);
    switch (deviceType) {
    case kDeviceTypeOmaDs:
        return StartController();
    case kDeviceTypeProprietary:
        return StartDirectWorker();
    default:
        return E_FAIL;
    }
}

void CEventDispatcher::LogConnectionFailure()
{
    const QString title = module().string(kStringConnectionTitle);
    QString text = module().string(kStringConnectionText);
    const QString detail = module().string(kStringConnectionDetail);
    const QString transportDetail = m_transport->GetLastErrorText();
    // What the transport knows is told in one of two ways: with a detail bit set it joins the
    // warning's own text, otherwise it goes ahead as a separate information entry. The warning
    // itself is logged in either case.
    if (!transportDetail.isEmpty()) {
        if (loggingLevel() & kErrorDetails)
            text += u"\n\n"_qs + transportDetail;
        else
            m_progress->LogEx(kLogInf, 0, 0, kConnectionCategory, title, text, transportDetail);
        // Cleared once told, so that a later look at the last error does not find this one again.
        m_transport->ClearLastErrorText();
    }
    m_progress->LogEx(kLogWrn, 1, 0, kConnectionCategory, title, text, detail);
}

void CEventDispatcher::LogSettingsSnapshots()
{
    // A synchronizer made just for reading the setups and ended again below; the one that carries
    // the run is separate. Callers check m_progress first, as it is dereferenced here.
    auto synchronizer = createSynchronizer();
    if (!synchronizer)
        return;
    if (synchronizer->Init(m_taskPath, 0) >= 0) {
        syncmodel::CSynchSetup setup;
        setup.Load(synchronizer->ReadSetup(std::int16_t(SetupStream::Main)));
        QString dump;
        setup.Dump(&dump, true);
        logSnapshot(*m_progress, u"Synch Setup (Control)"_qs, dump);

        syncmodel::CMapSetup maps;
        maps.Load(synchronizer->ReadSetup(std::int16_t(SetupStream::Mapping)));
        QString mapDump;
        maps.Dump(&mapDump, true);
        logSnapshot(*m_progress, u"Property Maps (Control)"_qs, mapDump);

        logApplicationSetups(*synchronizer.get(), setup, *m_progress);
    }
    // Called whether or not Init succeeded.
    synchronizer->Term();
}

// RunSyncMLWorker calls this on the worker thread, where an exception that escaped would end the
// process. Any exception is therefore turned into false, which the worker records as a failed run
// unless a failure is already on record.
bool CEventDispatcher::ReportsDelivered(IProgress3* sink)
{
    try {
        syncmodel::CProgressOnThread::WaitForPosted(sink);
        return true;
    } catch (...) {
        return false;
    }
}

void CEventDispatcher::PostFinished(std::int32_t result)
{
    // Posted, not sent: the caller goes on without waiting for the window to handle it. The result
    // travels as the second parameter.
    platform::postMessage(WindowHandle(), kTaskFinishedMessage, 0, result);
}

void CEventDispatcher::WaitForWorker()
{
    // False when no worker was started or it has already been joined, so a second call returns at
    // once.
    if (!m_worker.joinable())
        return;
    // The worker's calls of the sink and the transport come to this thread: serve them, and
    // hold back this task's own messages until it has ended.
    const platform::Deferral holdMessages = [](const platform::MessageEvent&) { return true; };
    // A bare join here would deadlock: the worker can be waiting for this thread to serve one of
    // its calls, while this thread waits for the worker.
    platform::waitPumping(m_workerDone, platform::kForever, {}, holdMessages);
    // The event is set at the end of the worker's run, so little is left to wait for. The join is
    // still needed, since destroying a joinable std::thread terminates the process.
    m_worker.join();
}

} // namespace duzezudaruzi
