#pragma once

#include "sync/duzezudaruzi/server/session/keptpairs.h"
#include "sync/duzezudaruzi/server/session/previousanchors.h"
#include "sync/duzezudaruzi/server/session/syncsession.h"

#include "syncmodel/results.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetuphandler.h"
#include "syncmodel/vobject/object.h"

#include "platform/export.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace duzezudaruzi {

/// The synchronizer's run as the worker thread reports it (`m_wSynchState`).
enum SynchState : std::uint16_t {
    kSynchNotStarted = 0,
    kSynchRunning = 1,
    kSynchReturned = 2,
};

/// What the synchronizer's run answers when the user chose to cancel it at the question about
/// many deletions, with the shadow and the settings saved: a success code, after which the
/// session ends as one that the user cancelled.
inline constexpr syncmodel::HRESULT kSynchCancelChosen = 0x4004;

/// What one server session shares with the phone application on the synchronizer's worker
/// thread: the copies of the profile's settings, the hand-over flags, and one sync session per
/// data store that the phone alerted. The flags are atomics: the two threads poll them.
class KAVREL_EXPORT CSMLEngineSession : public syncmodel::CObject
{
public:
    CSMLEngineSession();
    ~CSMLEngineSession() override;

    /// Empties both texts, clears the flags and results, resets both settings records and
    /// replaces the session list by an empty one (deleting every session).
    void Reset();

    /// 0, or E_FAIL for a null session or without a list. Takes the session either way.
    syncmodel::HRESULT AddSyncSession(std::unique_ptr<CSMLSyncSession> session);
    /// By the phone's database URI (`IsSameURI`); null without a list.
    CSMLSyncSession* FindSyncSession(const QString& clientURI) const;
    /// By the server's database URI (`IsSameURI`); null without a list.
    CSMLSyncSession* FindSyncSessionByFirstURI(const QString& serverURI) const;
    /// 0 after removing and deleting it; 1 for a null session, without a list or when the
    /// session is not in it (nothing deleted).
    syncmodel::HRESULT RemoveSyncSession(CSMLSyncSession* session);

    CSMLSyncSessionArray* GetSyncSessions() const { return m_pSyncSessions.get(); }

    /// The synchronizer's run has begun: it runs, has returned or has failed. A wait for its
    /// start ends here, however quickly the run ended.
    bool SynchronizerStarted() const { return m_wSynchState != kSynchNotStarted || m_bSynchFailed; }
    /// The synchronizer is no longer at work: it never ran, has returned or has failed. Only
    /// then is it known whether its run failed.
    bool SynchronizerSettled() const { return m_wSynchState != kSynchRunning || m_bSynchFailed; }
    /// The synchronizer's run failed on its own: before it asked the phone's answers to what
    /// this side sent, so that nothing the phone did after that had a part in it.
    bool FailedOffThePhone() const
    {
        return m_bSynchFailed && m_hrSynchResult < 0 && !m_bAnswersAsked;
    }

    std::atomic<std::int32_t> m_bOutgoingWritten = 0;
    std::int32_t m_bSetupFileFound = 0;
    /// The profile was read at package #1, into the two setups below.
    std::int32_t m_bProfileRead = 0;
    /// The data types whose client store the profile has set up in this session, by the message
    /// of package #1 that brought its Alert: one store each.
    std::uint16_t m_wDataTypesSetUp = 0;
    std::atomic<std::int32_t> m_bReadDone = 0;
    std::atomic<std::int32_t> m_bUIDsReady = 0;
    std::atomic<std::uint16_t> m_wSynchState = kSynchNotStarted;
    std::atomic<std::int32_t> m_bSynchFailed = 0;
    /// Set once the synchronizer, its changes for the phone written, waits for the phone's
    /// answers to them (the outcomes and identifier pairs of the session's last packages).
    std::atomic<std::int32_t> m_bAnswersAsked = 0;
    /// Set when the transport told that the link to the phone was lost, or that the phone ended
    /// the session with a fault of its own, while the synchronizer was at work: the
    /// synchronizer's failure that follows is told as that.
    std::atomic<std::int32_t> m_bPhoneEndedWhileRunning = 0;
    std::atomic<syncmodel::HRESULT> m_hrSynchResult = 0;
    syncmodel::HRESULT m_hrSessionResult = 0;
    QString m_strClientDeviceID;
    QString m_strSetupPath;
    /// The identifier pairs of the phone's Maps kept beside the settings file; null without one.
    std::unique_ptr<CKeptIdentifierPairs> m_pKeptPairs;
    /// The anchors before the profile's, kept beside the settings file; null without one.
    std::unique_ptr<CPreviousAnchors> m_pPreviousAnchors;
    syncmodel::CSynchSetup m_SynchSetup;
    syncmodel::CSyncMLSetupHandler m_SyncMLSetup;

private:
    std::unique_ptr<CSMLSyncSessionArray> m_pSyncSessions;
};

} // namespace duzezudaruzi
