/*
 * Holds the state that a server session and the synchronizer's worker thread share, and owns the
 * list of sync sessions. Construction goes through Reset, so a new object and a reused one start
 * from the same values. The look-ups hand out plain pointers into the list, valid until the
 * session is removed or Reset runs.
 */
#include "sync/duzezudaruzi/server/session/enginesession.h"

namespace duzezudaruzi {

CSMLEngineSession::CSMLEngineSession()
{
    Reset();
}

CSMLEngineSession::~CSMLEngineSession()
{
    m_strSetupPath.clear();
    m_pSyncSessions.reset();
}

void CSMLEngineSession::Reset()
{
    m_strClientDeviceID.clear();
    m_strSetupPath.clear();
    m_pKeptPairs.reset();
    m_pPreviousAnchors.reset();
    m_bOutgoingWritten = 0;
    m_bSetupFileFound = 0;
    m_bProfileRead = 0;
    m_wDataTypesSetUp = 0;
    m_bReadDone = 0;
    m_bUIDsReady = 0;
    m_wSynchState = kSynchNotStarted;
    m_bSynchFailed = 0;
    m_bAnswersAsked = 0;
    m_bPhoneEndedWhileRunning = 0;
    m_hrSynchResult = 0;
    m_hrSessionResult = 0;
    m_SynchSetup.Reset();
    m_SyncMLSetup.Reset();
    m_pSyncSessions = std::make_unique<CSMLSyncSessionArray>();
}

syncmodel::HRESULT CSMLEngineSession::AddSyncSession(std::unique_ptr<CSMLSyncSession> session)
{
    if (!session || !m_pSyncSessions)
        return syncmodel::E_FAIL;
    m_pSyncSessions->Add(std::move(session));
    return 0;
}

CSMLSyncSession* CSMLEngineSession::FindSyncSession(const QString& clientURI) const
{
    return m_pSyncSessions ? m_pSyncSessions->FindByClientURI(clientURI) : nullptr;
}

CSMLSyncSession* CSMLEngineSession::FindSyncSessionByFirstURI(const QString& serverURI) const
{
    return m_pSyncSessions ? m_pSyncSessions->FindByServerURI(serverURI) : nullptr;
}

syncmodel::HRESULT CSMLEngineSession::RemoveSyncSession(CSMLSyncSession* session)
{
    // The answer 1 is positive, so a caller that tests only for negative results takes it for
    // success; compare with 0 to know that a session went.
    if (!session || !m_pSyncSessions)
        return 1;
    const int index = m_pSyncSessions->IndexOf(session);
    if (index < 0)
        return 1;
    m_pSyncSessions->RemoveAt(index);
    return 0;
}

} // namespace duzezudaruzi
