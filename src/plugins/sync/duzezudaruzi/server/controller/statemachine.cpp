// The session's state machine: one step of the current state per timer tick, with the lost
// connection and the user's cancel looked at first, the wait for the phone's messages, sending
// each response and deciding what follows.

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"

#include "syncapi/logtypes.h"

#include "syncmodel/text/formattext.h"

#include <QDateTime>

namespace duzezudaruzi {

namespace {

constexpr int kTextConnecting = 20110;
constexpr int kTextReceiving = 1061;
constexpr int kTitleCancelled = 4030;
constexpr int kTextCancelled = 4055;
constexpr int kTextCancelledShort = 4005;
constexpr int kTitleError = 4009;
constexpr int kTextNoAnswer = 4017;
constexpr int kDetailNoAnswer = 4007;
constexpr int kTextSendFailed = 4008;
constexpr int kQuestionWait = 4004;
constexpr int kCaptionWait = 4016;
constexpr std::int16_t kStageWaitingNotice = 0x1000;
constexpr std::int16_t kQuestionStyle = 0x24;
constexpr std::int16_t kAnswerYes = 6;
constexpr std::uint16_t kCancelledStatus = 512;
constexpr HRESULT kIncomplete = 3;

/// A process-wide guard: a tick dispatched while a wait of the state machine pumps messages
/// returns at once.
bool g_inTick = false;

class TickGuard
{
public:
    TickGuard() { g_inTick = true; }
    ~TickGuard() { g_inTick = false; }
    TickGuard(const TickGuard&) = delete;
    TickGuard& operator=(const TickGuard&) = delete;
};

QString formatted(int id, const QString& argument)
{
    return syncmodel::FormatText(module().string(id), {argument});
}

} // namespace

void CSMLController::ProcessSessionState()
{
    timingMark(u"Processing Session State (1)"_qs);
    if (g_inTick)
        return;
    const TickGuard guard;
    if (m_nState != m_nPrevState)
        m_nPrevState = m_nState;
    if (!handleLostConnectionAndCancel())
        return;

    switch (m_nState) {
    case CONNECTION_ACCEPTED:
        return acceptConnection();
    case WAITING_FOR_MESSAGE:
        return waitForMessage();
    case RECEIVED_MESSAGE:
        return processReceivedMessage();
    case CONSTRUCT_RESPONSE_MESSAGE:
        return constructResponse();
    case UPDATE_RESPONSE_MESSAGE:
        return updateResponse();
    case SEND_RESPONSE_MESSAGE:
        return sendResponse();
    case CHECK_SESSION_STATE:
        return checkSessionState();
    case WAIT_FOR_CLOSING:
        return waitForClosing();
    case SESSION_COMPLETE:
        return completeSession();
    case CONTROLLER_INACTIVE:
        return deactivateController();
    case REPORT_RESULT:
        return reportResult();
    default:
        return;
    }
}

bool CSMLController::handleLostConnectionAndCancel()
{
    if (m_SessionInfo.m_bDisconnected && m_nState >= WAITING_FOR_MESSAGE
        && m_nState <= CHECK_SESSION_STATE) {
        SetState(WAIT_FOR_CLOSING);
        TerminateSession(false);
        m_hrResult = kConnectionFailed;
        return true;
    }
    if (m_nState >= WAIT_FOR_CLOSING || !m_pProgress || !m_pProgress->Aborted())
        return true;
    if (m_bGracefulCancel) {
        m_bCancelRequested = 1;
        m_nTimeoutSecs = 30;
        if (!m_SessionInfo.m_bWaitTimerRunning) {
            m_SessionInfo.m_bWaitTimerRunning = 1;
            m_SessionInfo.m_dtWaitStart = QDateTime::currentDateTime();
        }
        return true;
    }
    const bool sendingChanges = m_nState >= WAITING_FOR_MESSAGE
                                && m_nState <= CONSTRUCT_RESPONSE_MESSAGE
                                && (m_nStage == PACKAGE_FOUR || m_nStage == PACKAGE_FIVE);
    if (sendingChanges && m_bChangesSent) {
        m_nTimeoutSecs = 30;
        if (!m_SessionInfo.m_bWaitTimerRunning) {
            m_SessionInfo.m_bWaitTimerRunning = 1;
            m_SessionInfo.m_dtWaitStart = QDateTime::currentDateTime();
        }
        return true;
    }
    abortNow();
    return true;
}

void CSMLController::abortNow()
{
    if (m_pParser && m_SessionInfo.m_bAccepted && m_pHelper) {
        const int text = module().hasString(kTextCancelled) ? kTextCancelled : kTextCancelledShort;
        m_pHelper->HelperLogError(kTitleCancelled, text, kLogSum, false, 0, 0);
    }
    TerminateSession(false);
    m_hrResult = kCancelled;
}

void CSMLController::acceptConnection()
{
    timingMark(u"Accepting Connection"_qs);
    m_SessionInfo.m_bAccepted = 1;
    std::atomic_ref<std::int32_t>(m_SessionInfo.m_bStarted).store(1);
    m_pEngineSession.reset();
    SetState(WAITING_FOR_MESSAGE);
    if (m_pProgress)
        m_pProgress->SetStageText(-1, formatted(kTextConnecting, displayName()));
}

void CSMLController::waitForMessage()
{
    timingMark(u"Waiting for Package #%1"_qs.arg(2 * (m_nStage / 2) + 1));
    if (!m_SessionInfo.m_bWaitTimerRunning) {
        m_SessionInfo.m_bWaitTimerRunning = 1;
        m_SessionInfo.m_dtWaitStart = QDateTime::currentDateTime();
    }
    const qint64 elapsed = m_SessionInfo.m_dtWaitStart.secsTo(QDateTime::currentDateTime());

    // What the phone sent is taken in the same step as it came: a step more would cost every
    // message one period of the timer.
    if (m_pParser->GetCompleteMessageCount() == 0 && !receiveFromPhone(elapsed))
        return;
    if (m_pParser->GetCompleteMessageCount() > 0) {
        if (m_nStage < PACKAGE_FOUR)
            showWaitText(kTextReceiving);
        m_SessionInfo.m_bWbxml = m_pParser->IsWbxml() ? 1 : 0;
        const int end = m_pParser->GetMessageEnd(1);
        const syncmodel::CXMLObject* last = m_IncomingObjects.GetAt(end);
        if (end > m_nMsgStartToken && last && last->GetName() == u"SyncML"
            && last->GetType() == syncmodel::kXmlEndMarker) {
            m_nMsgEndToken = end;
            m_SessionInfo.m_bWaitTimerRunning = 0;
            m_SessionInfo.m_dtWaitStart = {};
            SetState(RECEIVED_MESSAGE);
            return;
        }
        // A message that ends where no message can: its elements are dropped, so that the
        // next one is read, and the wait goes on.
        m_pParser->DiscardFirstMessage();
    }

    if (!m_SessionInfo.m_bWaitTimerRunning || elapsed < m_nTimeoutSecs || isTimeoutSuspended())
        return;
    if (!m_pProgress) {
        // Without a sink there is nobody to ask whether to wait on: the session ends.
        TerminateSession(false);
        m_hrResult = kConnectionFailed;
        return;
    }
    if (m_pProgress->Aborted() && !m_bCancelRequested) {
        SetState(WAIT_FOR_CLOSING);
        abortNow();
        return;
    }
    const std::int16_t answer = m_pProgress->Report(
        module().string(kQuestionWait), module().string(kCaptionWait), kQuestionStyle, false);
    if (answer == kAnswerYes) {
        m_SessionInfo.m_dtWaitStart = QDateTime::currentDateTime();
        return;
    }
    m_pHelper->HelperLogError(kTitleError, kTextNoAnswer, kLogWrn, true, kDetailNoAnswer,
                              0x24020000);
    TerminateSession(false);
    m_hrResult = kConnectionFailed;
}

bool CSMLController::receiveFromPhone(qint64 elapsed)
{
    if (!m_bNoticeShown) {
        if (m_nStage <= PACKAGE_ONE && elapsed >= m_nNoticeSecs && m_hrStartResult < 0
            && m_pProgress) {
            m_pProgress->SetStage(kStageWaitingNotice);
            m_bNoticeShown = 1;
        } else {
            showWaitText(kTextConnecting);
        }
    }
    QByteArray received;
    if (!m_pTransport || m_pTransport->ReceiveData(received) < 0 || received.isEmpty())
        return true;
    m_pParser->GetStreamHandler()->AppendInput(std::make_unique<syncmodel::CByteStream>(received));
    const HRESULT parsed = m_pParser->ParseStream(m_SessionInfo.m_bParsePending != 0,
                                                  m_SessionInfo.m_bParsePending != 0, false);
    m_SessionInfo.m_bParsePending = parsed == kIncomplete ? 1 : 0;
    // Bytes that end a document without making a message are no SyncML either.
    const bool noMessage = parsed == 0 && m_pParser->GetCompleteMessageCount() == 0;
    if (parsed >= 0 && !noMessage)
        return true;
    // Bytes that are no SyncML message end the session: waiting on would only run into the
    // time-out.
    m_pHelper->HelperLogError(kTitleError, kTextSendFailed, kLogWrn, true, 0, 0x24010000);
    TerminateSession(false);
    m_hrResult = kRefused;
    return false;
}

void CSMLController::showWaitText(int text)
{
    // From then on the synchronizer's own texts name the store that is being read or written,
    // with their counts: the wait, which comes round every tick while packages cross, would
    // otherwise put "Reading from" over the writing of the PC's changes to the phone.
    if (m_pProgress && m_bSynchronizerIdle)
        m_pProgress->SetStageText(-1, formatted(text, displayName()));
}

bool CSMLController::isTimeoutSuspended() const
{
    // Past package #1 the phone may take its time to gather its changes: the wait does not time
    // out until the synchronizer has first read or updated the phone's data. That holds only
    // while somebody can still end the wait with Stop. Without a progress sink nobody can, and a
    // Stop that waits for the phone's next package must run into its time-out; otherwise a phone
    // that goes silent while keeping its connection would be waited for without end.
    return m_bSynchronizerIdle && m_nStage > PACKAGE_ONE && !m_bNoticeShown && m_pProgress
           && !m_bCancelRequested;
}

bool CSMLController::sendPackage(const syncmodel::CByteStream& body, bool close)
{
    m_pParser->SetWbxml(m_SessionInfo.m_bWbxml != 0);
    if (m_pParser->WriteMessage(&body, &m_ProtocolMode) != 0)
        return false;
    std::unique_ptr<syncmodel::CByteStream> package = m_pParser->GetStreamHandler()->TakeOutput();
    if (!package)
        return false;
    if (m_pHelper)
        m_pHelper->HelperLogPackage(*package, false, m_SessionInfo.m_bWbxml != 0, m_nStage);
    return m_pTransport && m_pTransport->SendData(package->bytes(), close ? 1 : 0) >= 0;
}

bool CSMLController::waitsForTheAnswersToBeKept()
{
    const bool endsSession =
        (m_nStage == PACKAGE_FIVE || m_nStage == PACKAGE_SIX) && m_bFinal && !m_bBufferFull;
    if (!endsSession || m_bCancelRequested || !m_pEngineSession
        || m_pEngineSession->SynchronizerSettled())
        return false;
    // The phone's last package is in: the synchronizer may take its answers.
    if (m_hUpdateSourceEvent)
        m_hUpdateSourceEvent->set();
    return true;
}

void CSMLController::sendResponse()
{
    timingMark(u"Sending Package #%1"_qs.arg(m_nStage));
    if (waitsForTheAnswersToBeKept())
        return;
    bool close = false;
    const bool synchronizerFailed = m_pEngineSession && m_pEngineSession->m_bSynchFailed;
    if (m_bCancelRequested) {
        m_MessageHandler.FailMessage(kCancelledStatus);
        m_bFailureSent = 1;
        close = true;
    } else if (m_SessionInfo.m_bAuthRejected
               || (m_pEngineSession && m_pEngineSession->GetSyncSessions()
                   && m_pEngineSession->GetSyncSessions()->AllStopped())) {
        close = true;
    } else if (synchronizerFailed) {
        m_MessageHandler.FailMessage(kCancelledStatus);
        close = true;
    }

    syncmodel::CByteStream body;
    if (m_MessageHandler.GetMessageBody(&body, m_SessionInfo.m_bWbxml != 0) < 0) {
        m_pHelper->HelperLogError(kTitleError, kTextSendFailed, kLogWrn, true, 0, 0x24060000);
        TerminateSession(false);
        m_hrResult = kConnectionFailed;
        return;
    }
    const bool endsSession =
        (m_nStage == PACKAGE_FIVE || m_nStage == PACKAGE_SIX) && m_bFinal && !m_bBufferFull;
    // Once the phone has taken the package that ends the session, it holds the session's
    // anchors: the profile takes them first.
    const bool endsWell = endsSession && !close;
    if (endsWell)
        keepAnchorsBeforeTheEnd();
    close = close || endsSession;

    // A message whose sending fails may still have reached the phone.
    if (m_bChangesInMessage)
        m_bServerChangesSent = 1;
    m_bChangesInMessage = 0;
    if (!sendPackage(body, close)) {
        endAfterFailedSend(synchronizerFailed);
        return;
    }
    if (endsWell)
        forgetAnchorsBeforeTheEnd();
    if (m_pHelper)
        m_pHelper->HelperLogText(
            u"Sent%1Package #%2..."_qs.arg(m_bFinal ? u" "_qs : u" partial "_qs).arg(m_nStage));
    SetState(CHECK_SESSION_STATE);
}

void CSMLController::endAfterFailedSend(bool synchronizerFailed)
{
    // A package that tells the phone that the session ends, after a failed run or the user's
    // Stop, may be refused by a phone that ends the session at once: the run's own failure or
    // the Stop stays the reason, and the session ends as it would have after the package.
    TerminateSession(false);
    if (m_bCancelRequested || synchronizerFailed) {
        if (synchronizerFailed && m_hrResult == 0)
            m_hrResult = kRefused;
        return;
    }
    // The synchronizer may have failed on its own before this package went, and not yet have
    // said so: whether the phone is to blame is judged once it has returned.
    m_bRefusedSendUnjudged = 1;
    judgeRefusedSend();
}

void CSMLController::judgeRefusedSend()
{
    if (!m_bRefusedSendUnjudged || (m_pEngineSession && !m_pEngineSession->SynchronizerSettled()))
        return;
    m_bRefusedSendUnjudged = 0;
    if (m_pEngineSession && m_pEngineSession->FailedOffThePhone()) {
        if (m_hrResult == 0)
            m_hrResult = kRefused;
        return;
    }
    m_pHelper->HelperLogError(kTitleError, kTextSendFailed, kLogWrn, true, 0, 0x24040000);
    if (m_hrResult == 0)
        m_hrResult = kConnectionFailed;
}

void CSMLController::checkSessionState()
{
    timingMark(u"Processing Session State (2)"_qs);
    if (m_bFailureSent) {
        TerminateSession(false);
        return;
    }
    if (m_ProtocolMode.GetMode() == syncml::kSyncML12 && m_nAlertFlag == 1) {
        if (!m_pEngineSession
            || (m_pEngineSession->m_wSynchState == kSynchRunning && m_pEngineSession->m_bReadDone))
            SetState(WAIT_FOR_CLOSING);
        return;
    }
    m_nMsgStartToken = m_nMsgEndToken + 1;
    CSMLSyncSessionArray* sessions =
        m_pEngineSession ? m_pEngineSession->GetSyncSessions() : nullptr;
    if (m_SessionInfo.m_bAuthRejected || m_bHeaderRefused) {
        TerminateSession(false);
        if (m_hrResult == 0)
            m_hrResult = kRefused;
        return;
    }
    if (sessions && (sessions->AllStopped() || m_pEngineSession->m_bSynchFailed)) {
        if (!m_bEngineLaunched && sessions->GetSize() == 0 && m_pHelper && m_pProgress)
            m_pProgress->LogEx(kLogWrn, 1, 0, 0x24070000, module().string(20714),
                               module().string(1031), {});
        TerminateSession(false);
        if (m_hrResult == 0)
            m_hrResult = kRefused;
        return;
    }
    if (m_SessionInfo.m_bAuthChallenge) {
        restartForAuthentication();
        return;
    }
    if (m_bFinal) {
        if (m_pEngineSession && m_pEngineSession->m_bSynchFailed)
            TerminateSession(false);
        if ((m_nStage == PACKAGE_FIVE || m_nStage == PACKAGE_SIX) && !m_bBufferFull) {
            if (m_hUpdateSourceEvent)
                m_hUpdateSourceEvent->set();
            SetState(WAIT_FOR_CLOSING);
            return;
        }
        // While this side's package #2 fills more than one message, the phone asks for the rest
        // with an Alert 222 before it sends its own changes: that Alert ends no package #3.
        if (m_nStage == PACKAGE_TWO && m_bBufferFull) {
            if (m_nState < WAIT_FOR_CLOSING)
                SetState(WAITING_FOR_MESSAGE);
            return;
        }
        if (m_nStage == PACKAGE_ONE || m_nStage == PACKAGE_TWO) {
            SetPackageStage(PACKAGE_THREE);
        } else {
            const bool sessionsLeft = sessions && !sessions->AllFailed();
            if (!(m_bFinalByAlert && sessionsLeft)
                && (m_nStage == PACKAGE_THREE || (m_nStage == PACKAGE_FOUR && !m_bBufferFull)))
                SetPackageStage(PACKAGE_FIVE);
        }
        if (m_nState < WAIT_FOR_CLOSING)
            SetState(WAITING_FOR_MESSAGE);
        return;
    }
    if (m_nStage == PACKAGE_FOUR && sessions && sessions->AllFailed() && !m_bBufferFull)
        SetPackageStage(PACKAGE_FIVE);
    SetState(WAITING_FOR_MESSAGE);
}

void CSMLController::restartForAuthentication()
{
    const std::int32_t messages = m_SessionInfo.m_nMsgCount;
    const std::int32_t failure = m_nLastAuthFailure;
    ResetSession();
    m_SessionInfo.m_nMsgCount = messages;
    m_nLastAuthFailure = failure;
}

void CSMLController::waitForClosing()
{
    timingMark(u"Terminating Connection"_qs);
    m_MessageHandler.Reset();
    SetState(SESSION_COMPLETE);
}

} // namespace duzezudaruzi
