/*
 * Sets up, resets, ends and tears down one phone's sync session on the PC side, and holds the
 * small operations that the states share. The constructor creates the two named events and the
 * helper, then runs ResetSession, which puts state, stage and counters at their starting values.
 * During the session, QueueCommand puts commands into the message under construction or into a
 * buffer, while SetState and SetPackageStage record progress. TerminateSession stops the stores
 * and moves the machine on to closing, and Release drops the borrowed pointers and owned objects,
 * so the accessors here test for null.
 */
#include "sync/duzezudaruzi/server/controller/controller.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"

#include "syncml/objects/itemobject.h"

#include "syncmodel/setup/devinfrecords.h"

#include "platform/folders.h"
#include "platform/messages/windowmessages.h"

#include <QDir>

namespace duzezudaruzi {

namespace {

/// The log file's name beside the server's files.
constexpr char16_t kLogFileName[] = u"synch_log.lml";

/// One of the events that release the phone's side, unset: under its name another of the user's
/// programs may hold it, set by a session of its own or by one killed while a third held it, and
/// the phone's side would read before the phone's changes were in.
std::unique_ptr<platform::NamedEvent> createEvent(const char* name)
{
    auto event = std::make_unique<platform::NamedEvent>(
        module().environment().ExpandCompanyProduct(QString::fromLatin1(name)));
    event->reset();
    return event;
}

/// The session log lies in the user's data folder, since the module's own folder is not
/// writable.
QString sessionLogPath()
{
    const QString folder = platform::knownFolder(platform::Folder::AppData);
    return QDir(folder).filePath(QString::fromUtf16(kLogFileName));
}

} // namespace

// The timing flag must be set before the first timingMark, and the parser handed over before
// ResetSession, which connects it to the incoming array. A logging level of 0x6000, for example,
// turns on both timings (0x2000) and kept packages (0x4000).
CSMLController::CSMLController(platform::WindowHandle taskWindow, syncml::CSMLParser* parser,
                               syncmodel::ISynchProgress3* progress,
                               CSynchTransportDriver* transport)
    : m_pParser(parser)
    , m_hTaskWnd(taskWindow)
    , m_pTransport(transport)
{
    const std::uint16_t loggingLevel = module().environment().GetLoggingLevel();
    m_bTimingLog = (loggingLevel & kLogTimings) ? 1 : 0;
    if (parser)
        parser->SetKeepReceivedCopy((loggingLevel & kLogPackages) != 0);
    timingMark(u"Initial Processing"_qs);
    m_MessageHandler.SetParser(parser);
    m_hReadSourceEvent = createEvent(kReadSourceEventName);
    m_hUpdateSourceEvent = createEvent(kUpdateSourceEventName);
    m_pHelper = std::make_unique<CSMLControllerHelper>();
    m_pHelper->SetController(this);
    ResetSession();
    // Without a parser the object stays alive but empty: events, helper and borrowed pointers are
    // gone, and m_pProgress is never set. The destructor then runs Release a second time, which
    // finds nothing left to free.
    if (!parser) {
        Release();
        platform::postMessage(m_hTaskWnd, kTaskEndedMessage, 1, 0);
        return;
    }
    m_pProgress = progress;
    m_wOutgoingTotal = 0;
}

CSMLController::~CSMLController()
{
    Release();
}

void CSMLController::ResetSession()
{
    m_IncomingObjects.DeleteAll();
    m_BufferedObjects.DeleteAll();
    // The parser is handed the address of a member, so this controller must stay where it is while
    // the parser is in use.
    if (m_pParser)
        m_pParser->SetObjectArray(&m_IncomingObjects);
    m_MessageHandler.Reset();
    m_pPendingItem.reset();
    m_bChunkPending = 0;
    m_nPendingSize = 0;
    m_strPendingCmd.clear();
    m_deviceInfoPieces.Reset();

    // Two calls leave REPORT_RESULT (10) as the previous state and CONNECTION_ACCEPTED (0) as the
    // current one, whatever the last session ended in.
    SetState(REPORT_RESULT);
    SetState(CONNECTION_ACCEPTED);
    SetPackageStage(PACKAGE_ONE);

    m_bFinal = 0;
    m_bFinalByAlert = 0;
    m_nMaxMsgSize = 0;
    m_nMsgStartToken = 0;
    m_nMsgEndToken = 0;
    m_bBufferFull = 0;
    m_bDataReceived = 0;
    m_bChangesSent = 0;
    m_bChangesInMessage = 0;
    m_bServerChangesSent = 0;
    m_nAlertFlag = 0;
    m_nTimeoutSecs = 180;
    m_nNoticeSecs = 20;
    m_bNoticeShown = 0;
    m_hrStartResult = 0;

    m_MessageIDs.DeleteAll();
    m_pEngineSession.reset();
    m_bEngineLaunched = 0;
    ResetSessionInfo();

    // Needs the transport pointer, so a reset after Release gives 0.
    m_bGracefulCancel = m_pTransport && m_pTransport->TerminateMessageRequired() ? 1 : 0;
    m_bCancelRequested = 0;
    m_bFailureSent = 0;
    m_bRefusedSendUnjudged = 0;
    m_bUpdateSetup = 0;
    m_bSendingPackage0 = 0;
    m_bPackage0Refused = false;
    m_bSynchronizerIdle = 1;
    m_bWritesStarted = 0;
    m_nLastAuthFailure = 0;
    m_hrResult = 0;
    m_bSettingsFailureLogged = 0;
    m_bHeaderRefused = 0;
    m_wHeaderStatus = 200;
    m_storeEndsWritten.reset();
}

void CSMLController::ResetSessionInfo()
{
    // The credential object is moved out first because assigning a fresh record would destroy it.
    // It is then emptied and reused, or created anew when Release has dropped it.
    std::unique_ptr<syncml::CSMLCredObject> cred = std::move(m_SessionInfo.m_pCred);
    m_SessionInfo = CSMLSessionInfo();
    m_SessionInfo.m_pCred = cred ? std::move(cred) : std::make_unique<syncml::CSMLCredObject>();
    m_SessionInfo.m_pCred->SetData({});
    m_SessionInfo.m_pCred->DeleteMeta();
    m_SessionInfo.m_strLogPath = sessionLogPath();
}

void CSMLController::RestartProgressRange()
{
    // The field is a plain integer in a record that ResetSessionInfo replaces by assignment, which
    // a std::atomic member would forbid; atomic_ref makes just this store atomic.
    std::atomic_ref<std::int32_t>(m_SessionInfo.m_bStarted).store(0);
}

void CSMLController::Release()
{
    m_IncomingObjects.DeleteAll();
    m_BufferedObjects.DeleteAll();
    m_SessionInfo.m_strLogPath.clear();
    m_SessionInfo.m_strSourceLocURI.clear();
    m_SessionInfo.m_strSourceLocName.clear();
    m_SessionInfo.m_strTargetLocURI.clear();
    m_SessionInfo.m_strTargetLocName.clear();
    m_SessionInfo.m_strRespURI.clear();
    m_SessionInfo.m_pCred.reset();
    m_MessageHandler.Reset();
    m_pEngineSession.reset();
    m_hReadSourceEvent.reset();
    m_hUpdateSourceEvent.reset();
    m_pProgress = nullptr;
    m_pParser = nullptr;
    m_pTransport = nullptr;
    m_pHelper.reset();
    m_pPendingItem.reset();
}

void CSMLController::SetState(std::int32_t state)
{
    // Setting the current state again makes the previous state equal to it, and the state before
    // is lost.
    m_nPrevState = m_nState;
    m_nState = state;
}

void CSMLController::SetPackageStage(std::int32_t stage)
{
    // Staying at the same stage broadcasts too, while a step back is stored silently: from 4, a
    // reset to 1 sends nothing, and a later 2 is broadcast again.
    if (stage >= m_nStage && stage >= PACKAGE_ZERO && stage <= PACKAGE_SIX)
        platform::broadcastMessage(module().progressPackageMessage(), std::uint64_t(stage), 0);
    m_nStage = stage;
}

void CSMLController::TerminateSession(bool resetSessionFlags)
{
    // The comparison is numeric, so REPORT_RESULT (10) returns here as well as CONTROLLER_INACTIVE
    // (9).
    if (m_nState >= CONTROLLER_INACTIVE)
        return;
    // The phone application is released only in the last two packages and when no command
    // overflowed the message; otherwise the event is left as it was.
    if ((m_nStage == PACKAGE_FIVE || m_nStage == PACKAGE_SIX) && !m_bBufferFull
        && m_hUpdateSourceEvent)
        m_hUpdateSourceEvent->set();
    if (m_pEngineSession && m_pEngineSession->GetSyncSessions()) {
        for (const auto& session : *m_pEngineSession->GetSyncSessions()) {
            // A store is always marked stopped, but loses its active mark only if data has arrived
            // or the caller asks for it.
            if (m_bDataReceived || resetSessionFlags)
                session->m_bActive = 0;
            session->m_bStopped = 1;
        }
    }
    if (m_pProgress)
        m_pProgress->Abort();
    m_MessageHandler.Reset();
    const QString terminated =
        module().environment().ExpandCompanyProduct(QString::fromLatin1(kTerminatedEventName));
    // The event is opened, not created, so nothing is signalled when open yields none.
    if (auto event = platform::NamedEvent::open(terminated))
        event->set();
    m_bSendingPackage0 = 0;
    SetState(WAIT_FOR_CLOSING);
}

void CSMLController::QueueCommand(std::unique_ptr<syncmodel::CXMLObject> command, HRESULT* result,
                                  bool bufferWhileFull, bool bufferWhenFull)
{
    if (!command)
        return;
    // Once one command has overflowed, later ones line up behind it, so a small command cannot
    // overtake a large one. This path leaves the result unwritten, as does a null command, so
    // callers should initialise it.
    if (bufferWhileFull && m_bBufferFull) {
        m_BufferedObjects.Add(std::move(command));
        return;
    }
    const HRESULT added = m_MessageHandler.AddCommand(command);
    // Relies on AddCommand leaving the command in place when the message is full. The caller still
    // receives kMessageFull although the command is kept; without bufferWhenFull it is destroyed
    // on return.
    if (added == syncml::kMessageFull && bufferWhenFull) {
        m_BufferedObjects.Add(std::move(command));
        m_bBufferFull = 1;
    }
    if (result)
        *result = added;
}

std::int32_t CSMLController::GetApplicationIndex()
{
    // An index in use of 0 gives 1, and an index of 1 or more gives -1.
    return m_SessionInfo.m_nAppIndexInUse < 1 ? 1 : -1;
}

CSMLSyncSession* CSMLController::FindSyncSession(const QString& uri) const
{
    return m_pEngineSession ? m_pEngineSession->FindSyncSession(uri) : nullptr;
}

bool CSMLController::IsSynchronisationComplete() const
{
    // True also when no engine session exists, so it says neither that a run took place nor that
    // it went well.
    return !(m_pEngineSession && m_pEngineSession->m_wSynchState == kSynchRunning);
}

CEntryStatusObject* CSMLController::FindMessageID(std::int32_t msgID, const QString& cmdID) const
{
    return LookupEntryStatus(m_MessageIDs, msgID, cmdID);
}

void CSMLController::CopyPendingChunk(syncml::CSMLItemObject& item) const
{
    // Both tests matter, since Release drops the item without clearing the flag. With no chunk
    // pending, the caller's item stays unchanged.
    if (!m_bChunkPending || !m_pPendingItem)
        return;
    item.SetTargetLocURI(m_pPendingItem->GetTargetLocURI());
    item.SetSourceLocURI(m_pPendingItem->GetSourceLocURI());
    item.SetData(m_pPendingItem->GetData());
}

void CSMLController::CopyStateTo(syncmodel::CSyncMLStateInfo& record) const
{
    record.CurSyncMLState = m_nState;
    record.PrevSyncMLState = m_nPrevState;
    record.CurSyncMLPackage = m_nStage;
}

void CSMLController::SignalSourceEvents(bool read)
{
    if (m_hUpdateSourceEvent)
        m_hUpdateSourceEvent->set();
    if (read && m_hReadSourceEvent)
        m_hReadSourceEvent->set();
}

void CSMLController::timingMark(const QString& label) const
{
    // The flag is fixed at construction and the level is read afresh, so switching timings off
    // takes effect during a session, but switching them on does not.
    if (!m_bTimingLog || !(module().environment().GetLoggingLevel() & kLogTimings))
        return;
    module().timer().LeaveAndEnter(u"OMA DS (Server)"_qs, label, true);
}

QString CSMLController::displayName() const
{
    // The transport's name wins if it is not empty; next comes the progress sink's, and with
    // neither the result is an empty string.
    if (m_pTransport) {
        const QString name = m_pTransport->GetDeviceDisplayName();
        if (!name.isEmpty())
            return name;
    }
    return m_pProgress ? m_pProgress->GetFriendlyName(0, 0) : QString();
}

} // namespace duzezudaruzi
