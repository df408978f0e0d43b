// States 8 to 10: the wait for the synchronizer, what the session learnt written back into the
// profile (the phone's capabilities, the stores and, for each store that synchronised, the new
// anchors), the timing report and the result for the task window. A session that ends well
// writes it before its last package, so that a task cut off while that package goes leaves
// the profile with anchors that the phone holds.

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/server/controller/synchronizerobject.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchu.h"

#include "syncmodel/text/failurekind.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/xml/streamhandler.h"

#include "platform/messages/windowmessages.h"
#include "platform/storage/stream.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>

namespace duzezudaruzi {

namespace {

constexpr std::int16_t kStageComplete = 7;
constexpr std::int32_t kTitleSynchronisationError = 4004;
constexpr std::int32_t kTextSettingsNotSaved = 4060;
constexpr std::int32_t kTextUnreadContentType = 4095;
constexpr std::int32_t kTextNoContentType = 4096;
/// The log's code of a store that was left out for its content type.
constexpr std::int32_t kUntypedStoreProblem = 0x24090000;
constexpr std::int32_t kTextNotTakenUp = 4099;
constexpr std::int32_t kTextNotEnded = 4100;
/// The log's codes of a store that the synchronizer never took up, or never took to its end.
constexpr std::int32_t kStoreNotTakenUpProblem = 0x240A0000;
constexpr std::int32_t kStoreNotEndedProblem = 0x240B0000;
/// Every data type starts afresh next time.
constexpr std::uint16_t kAllTypes = 0xFFFF;

/// What happened to the settings file, and what the user can do about it.
struct SettingsFailureWords
{
    syncmodel::FailureKind kind;
    std::int32_t happened;
    std::int32_t remedy;
};

constexpr auto kSettingsFailureWords = std::to_array<SettingsFailureWords>({
    {syncmodel::FailureKind::AccessDenied, 4064, 4065},
    {syncmodel::FailureKind::NotFound, 4066, 4067},
    {syncmodel::FailureKind::DiskFull, 4068, 4069},
    {syncmodel::FailureKind::InUse, 4070, 4071},
    {syncmodel::FailureKind::NoMemory, 4072, 4073},
    {syncmodel::FailureKind::Damaged, 4074, 4075},
    {syncmodel::FailureKind::DiskFault, 4076, 4077},
});
constexpr SettingsFailureWords kSettingsNotWritten = {syncmodel::FailureKind::Other, 4078, 4079};

const SettingsFailureWords& settingsFailureWordsOf(HRESULT failure)
{
    const auto found = std::ranges::find(kSettingsFailureWords, syncmodel::failureKindOf(failure),
                                         &SettingsFailureWords::kind);
    return found == kSettingsFailureWords.end() ? kSettingsNotWritten : *found;
}

int propertySizeSlot(StoreIndex store)
{
    switch (store) {
    case kContactsStore:
        return kVCardPropertySize;
    case kCalendarStore:
        return kCalendarPropertySize;
    case kNotesStore:
        return kNotePropertySize;
    case kEmailStore:
        return kEmailPropertySize;
    default:
        return -1;
    }
}

void setText(char16_t* field, std::size_t units, const QString& text)
{
    std::memset(field, 0, units * sizeof(char16_t));
    const qsizetype count = std::min<qsizetype>(text.size(), qsizetype(units) - 1);
    std::memcpy(field, text.utf16(), std::size_t(count) * sizeof(char16_t));
}

template<std::size_t units>
void setText(char16_t (&field)[units], const QString& text)
{
    setText(field, units, text);
}

std::int32_t& sizeValueOf(syncmodel::SyncMLSetupBlock& block, StoreIndex store)
{
    switch (store) {
    case kContactsStore:
        return block.maxContactsSize;
    case kCalendarStore:
        return block.maxAgendaSize;
    case kNotesStore:
        return block.maxJotterSize;
    case kEmailStore:
    default:
        return block.maxEmailSize;
    }
}

} // namespace

void CSMLController::completeSession()
{
    timingMark(u"Waiting for Synchronisation to Complete"_qs);
    if (m_pEngineSession && m_pEngineSession->m_wSynchState == kSynchRunning)
        return;
    judgeRefusedSend();
    forgetSavedPairs();
    // The sync sessions' incoming lists point into the received elements: they are forgotten
    // first, so that nothing is left pointing at deleted elements.
    if (m_pEngineSession && m_pEngineSession->GetSyncSessions()) {
        for (const auto& session : *m_pEngineSession->GetSyncSessions())
            session->ForgetIncoming();
    }
    m_IncomingObjects.DeleteAll();
    reportStoresNotSynchronised();
    // Once the profile took this session's anchors for the package that ends it, with those
    // before them kept beside it, the phone holds one of the two whatever became of that package:
    // a link lost as it went, or after, leaves the profile as it was written, where emptied
    // anchors would make the next session a slow one, which brings back what was deleted since.
    if (m_pEngineSession && m_pEngineSession->m_bSetupFileFound && !m_storeEndsWritten)
        writeBackSettings();
    SetState(CONTROLLER_INACTIVE);
}

bool CSMLController::wouldHaveSucceeded(const CSMLSyncSession& session) const
{
    return session.m_bActive && !session.m_bStopped && !m_SessionInfo.m_bDisconnected;
}

bool CSMLController::synchronizerTookToItsEnd(const CSMLSyncSession& session) const
{
    // A store for which the server chose no mode was not accepted, and is none of the
    // synchronizer's.
    return session.m_nSyncMode == kSyncModeNone || (session.m_bTakenUp && session.m_bEnded);
}

void CSMLController::reportStoresNotSynchronised()
{
    if (!m_pEngineSession || !m_pEngineSession->GetSyncSessions())
        return;
    // A run that failed, or that the user stopped, has told why; a store that it never came to
    // is no further news.
    const bool runEndedWell = m_hrResult >= 0 && !m_pEngineSession->m_bSynchFailed;
    for (const auto& session : *m_pEngineSession->GetSyncSessions()) {
        if (!wouldHaveSucceeded(*session))
            continue;
        if (StoreIndexOfDataType(session->m_wDataType) == kNoStore)
            reportStoreNotSynchronised(untypedStoreText(*session), kUntypedStoreProblem);
        else if (runEndedWell && !synchronizerTookToItsEnd(*session))
            reportStoreLeft(*session);
    }
}

QString CSMLController::untypedStoreText(const CSMLSyncSession& session) const
{
    if (session.m_strContentType.isEmpty())
        return syncmodel::FormatText(module().string(kTextNoContentType), {session.m_strClientURI});
    return syncmodel::FormatText(module().string(kTextUnreadContentType),
                                 {session.m_strClientURI, session.m_strContentType});
}

void CSMLController::reportStoreLeft(const CSMLSyncSession& session)
{
    const bool takenUp = session.m_bTakenUp != 0;
    reportStoreNotSynchronised(
        syncmodel::FormatText(module().string(takenUp ? kTextNotEnded : kTextNotTakenUp),
                              {session.m_strClientURI}),
        takenUp ? kStoreNotEndedProblem : kStoreNotTakenUpProblem);
}

void CSMLController::reportStoreNotSynchronised(const QString& text, std::int32_t problem)
{
    // Nothing of the store was kept, or not all of it, and its anchors stay unsaved: a run that
    // said it succeeded would leave the user believing that the store is in step.
    if (m_hrResult == 0)
        m_hrResult = syncmodel::E_FAIL;
    if (m_pHelper)
        m_pHelper->HelperLogMessage(module().string(kTitleSynchronisationError), text, kLogWrn,
                                    true, {}, problem);
}

void CSMLController::keepAnchorsBeforeTheEnd()
{
    if (!m_pEngineSession || !m_pEngineSession->m_bSetupFileFound)
        return;
    const std::vector<StoreEnd> ends = storeEnds();
    if (std::ranges::find(ends, StoreEnd::Succeeded) == ends.end() || !keepPreviousAnchors())
        return;
    if (writeBackSettings() >= 0)
        m_storeEndsWritten = ends;
}

bool CSMLController::keepPreviousAnchors()
{
    CPreviousAnchors* previous = m_pEngineSession->m_pPreviousAnchors.get();
    if (!previous)
        return false;
    for (const auto& session : *m_pEngineSession->GetSyncSessions()) {
        if (storeEndOf(*session) != StoreEnd::Succeeded || !session->m_bInClientDevInf)
            continue;
        const AnchorPair& held = session->m_HeldAnchors;
        // Anchors kept for another session stand under other anchors than the profile's new
        // ones: a failure to forget them costs nothing.
        if (held.client.isEmpty() || held.server.isEmpty()) {
            previous->Forget(session->m_strClientURI);
            continue;
        }
        const AnchorPair stored{session->m_strClientAnchor, session->m_strServerAnchor};
        if (!previous->Keep(session->m_strClientURI, stored, held))
            return false;
    }
    return true;
}

void CSMLController::forgetAnchorsBeforeTheEnd()
{
    CPreviousAnchors* previous =
        m_pEngineSession ? m_pEngineSession->m_pPreviousAnchors.get() : nullptr;
    if (!previous || !m_pEngineSession->GetSyncSessions())
        return;
    for (const auto& session : *m_pEngineSession->GetSyncSessions()) {
        if (storeEndOf(*session) != StoreEnd::Succeeded)
            continue;
        // Kept, they would let a phone put back from a backup go on from its older anchor, and
        // never get again what this session sent it.
        if (!previous->Forget(session->m_strClientURI) && m_pHelper)
            m_pHelper->HelperLogText(u"The anchors before this session's of %1 could not be "
                                     "forgotten."_qs.arg(session->m_strClientURI));
    }
}

HRESULT CSMLController::writeBackSettings()
{
    platform::ComponentPtr<ISynchU> synchronizer = CreateSynchronizer();
    if (!synchronizer) {
        ReportSettingsNotSaved(syncmodel::E_FAIL);
        return syncmodel::E_FAIL;
    }
    if (const std::int32_t opened = synchronizer->Init(m_pEngineSession->m_strSetupPath, 0);
        opened < 0) {
        ReportSettingsNotSaved(opened);
        synchronizer->Term();
        return opened;
    }
    CSMLEngineSession& engine = *m_pEngineSession;

    // Only the settings block is read again: the device information that this session learnt,
    // and that the sync sessions point at, stays as it is.
    platform::IComponent* syncml = synchronizer->ReadSetup(std::int16_t(SetupStream::Application0));
    platform::ComponentPtr<platform::IStream> syncmlStream =
        platform::ComponentPtr<platform::IComponent>(syncml).as<platform::IStream>();
    syncmodel::CSyncMLSetup& setup = engine.m_SyncMLSetup.GetSetup();
    constexpr std::size_t kMasksStart = offsetof(syncmodel::SyncMLSetupBlock, vCalendarProperties);
    constexpr std::size_t kMasksSize = 48;
    std::uint8_t masks[kMasksSize];
    std::memcpy(masks, reinterpret_cast<const std::uint8_t*>(&setup.block()) + kMasksStart,
                kMasksSize);
    if (syncmlStream)
        engine.m_SyncMLSetup.LoadSetupBlock(syncmlStream.get());
    syncmodel::SyncMLSetupBlock& block = setup.editBlock();
    std::memcpy(reinterpret_cast<std::uint8_t*>(&block) + kMasksStart, masks, kMasksSize);
    block.supportUTC = std::int16_t(m_SessionInfo.m_bSupportUTC);
    block.supportLargeObject = std::int16_t(m_SessionInfo.m_bSupportLargeObject);
    block.supportNumChanges = std::int16_t(m_SessionInfo.m_bSupportNumChanges);

    for (const auto& session : *engine.GetSyncSessions())
        writeBackStore(*session);
    carryKeptPairs();

    HRESULT saved = engine.m_SyncMLSetup.Save(syncml);

    platform::IComponent* mainStream = synchronizer->ReadSetup(std::int16_t(SetupStream::Main));
    engine.m_SynchSetup.Load(mainStream);
    if (m_bUpdateSetup)
        engine.m_SynchSetup.GetResynchFlags()->SetNewShadow(kAllTypes);
    if (saved >= 0)
        saved = engine.m_SynchSetup.Save(mainStream);
    const HRESULT committed = CommitSettings(*synchronizer.get(), saved);

    if (m_pProgress && (module().environment().GetLoggingLevel() & kLogSettings)) {
        QString synchDump;
        engine.m_SynchSetup.Dump(&synchDump, true);
        if (!synchDump.isEmpty())
            m_pProgress->LogEx(kLogCfg, 0, 0, 0, u"Synch Setup (OMA DS)"_qs, synchDump, {});
        QString syncmlDump;
        engine.m_SyncMLSetup.Dump(&syncmlDump, true);
        if (!syncmlDump.isEmpty())
            m_pProgress->LogEx(kLogCfg, 0, 0, 0, u"SyncML Setup (OMA DS)"_qs, syncmlDump, {});
    }
    synchronizer->Term();
    return committed;
}

HRESULT CSMLController::CommitSettings(ISynchU& synchronizer, HRESULT saved)
{
    // A settings stream that could not be saved whole is not committed.
    const HRESULT result = saved < 0 ? saved : synchronizer.WriteSetup();
    if (result < 0)
        ReportSettingsNotSaved(result);
    return result < 0 ? result : 0;
}

void CSMLController::ReportSettingsNotSaved(HRESULT failure)
{
    if (m_hrResult == 0)
        m_hrResult = failure;
    if (m_bSettingsFailureLogged || !m_pHelper)
        return;
    m_bSettingsFailureLogged = 1;
    const QString path = m_pEngineSession ? m_pEngineSession->m_strSetupPath : m_strSetupPath;
    const SettingsFailureWords& words = settingsFailureWordsOf(failure);
    const QString text =
        syncmodel::FormatText(module().string(kTextSettingsNotSaved),
                              {QFileInfo(path).fileName(), module().string(words.happened),
                               module().string(words.remedy)});
    // The text names the file, which the window shows; the detail gives where it lies, and the
    // code goes with the entry.
    m_pHelper->HelperLogMessage(module().string(kTitleSynchronisationError), text, kLogWrn, true,
                                path, failure);
}

/// A cancel keeps the anchors of the last good session, so that the next session is the
/// two-way one that the phone asks for. At the user's choice to cancel at the synchronizer's
/// question about many deletions, that session finds the deletions still undecided and asks
/// again; the phone, which did not end this session, sends again what it sent in it. Emptied
/// anchors would make the next session a slow one, which deletes nothing and brings the deleted
/// entries back unasked.
bool CSMLController::keepsAnchorsAtCancel(const CSMLSyncSession& session) const
{
    if (m_pEngineSession && m_pEngineSession->m_bSynchFailed
        && m_pEngineSession->m_hrSynchResult == kSynchCancelChosen)
        return !session.m_bFailed;
    return session.m_bActive && m_pProgress && m_pProgress->Aborted();
}

/// A run that failed on the PC's side before any of the PC's changes went to the phone keeps the
/// anchors of the last good session as well: the phone, which never saw this session end, holds
/// those and offers its changes since again. Emptied anchors would make the next session a slow
/// one, which brings back what the phone's user deleted. A package of the server's changes that
/// carried none, as after the synchronizer stopped before the PC's writes to the phone, leaves
/// the phone as it was.
bool CSMLController::keepsAnchorsAtItsOwnFailure(const CSMLSyncSession& session) const
{
    return m_pEngineSession && m_pEngineSession->FailedOffThePhone() && !m_bServerChangesSent
           && !session.m_bRefusedByThePhone;
}

CSMLController::StoreEnd CSMLController::storeEndOf(const CSMLSyncSession& session) const
{
    const bool succeeded = wouldHaveSucceeded(session) && m_pEngineSession->m_bUIDsReady
                           && synchronizerTookToItsEnd(session);
    if (succeeded)
        return StoreEnd::Succeeded;
    if (keepsAnchorsAtCancel(session) || keepsAnchorsAtItsOwnFailure(session))
        return StoreEnd::Kept;
    return StoreEnd::Failed;
}

std::vector<CSMLController::StoreEnd> CSMLController::storeEnds() const
{
    std::vector<StoreEnd> ends;
    if (m_pEngineSession && m_pEngineSession->GetSyncSessions()) {
        for (const auto& session : *m_pEngineSession->GetSyncSessions())
            ends.push_back(storeEndOf(*session));
    }
    return ends;
}

void CSMLController::writeBackStore(CSMLSyncSession& session)
{
    CSMLEngineSession& engine = *m_pEngineSession;
    syncmodel::CSyncMLSetup& setup = engine.m_SyncMLSetup.GetSetup();
    syncmodel::SyncMLSetupBlock& block = setup.editBlock();
    const StoreIndex store = StoreIndexOfDataType(session.m_wDataType);
    if (store == kNoStore) {
        if (m_pHelper)
            m_pHelper->HelperLogText(
                u"No datatype information has been detected for a Sync Session object."_qs);
        return;
    }
    syncmodel::ServerDataStoreEntry& server = block.serverDataStore[store];
    if (!IsSameURI(QString::fromUtf16(server.serverDatabase), session.m_strServerURI))
        setText(server.serverDatabase, session.m_strServerURI);
    server.dataType = session.m_wDataType;

    syncmodel::ClientDataStoreEntry& client = block.clientDataStore[store];
    if (session.m_bInClientDevInf) {
        if (!IsSameURI(QString::fromUtf16(client.clientDatabase), session.m_strClientURI))
            setText(client.clientDatabase, session.m_strClientURI);
        client.dataType = session.m_wDataType;
        client.nextGUID = std::uint32_t(session.m_nNextGUID);
        client.maxGUIDSize = std::uint32_t(session.m_nMaxGUIDSize);
        const int slot = propertySizeSlot(store);
        if (slot >= 0)
            sizeValueOf(block, store) = session.m_nMaxPropertySize[std::size_t(slot)];
    }
    block.clientDataStoreSupportedSyncModes[store] = session.m_wAllowedSyncModes;

    const StoreEnd end = storeEndOf(session);
    if (end == StoreEnd::Succeeded) {
        setup.SetClientDeviceID(engine.m_strClientDeviceID);
        if (session.m_bInClientDevInf) {
            setText(client.clientAnchor, session.m_strClientAnchor);
            setText(client.serverAnchor, session.m_strServerAnchor);
        }
        if (m_pHelper)
            m_pHelper->HelperLogText(
                u"Sync successful. Anchors have been updated.\n\nClient: %1\nServer: %2\n\n"
                "Datatype: %3"_qs.arg(session.m_strClientAnchor, session.m_strServerAnchor,
                                      DataTypeText(session.m_wDataType)));
    } else if (end == StoreEnd::Kept) {
        if (session.m_nSyncMode == kRefreshFromClient
            || session.m_nSyncMode == kRefreshFromServer) {
            setText(client.clientAnchor, {});
            setText(client.serverAnchor, {});
            if (m_pHelper)
                m_pHelper->HelperLogText(u"Sync unsuccessful. Clearing Sync Anchors."_qs);
        }
    } else if (session.m_bInClientDevInf) {
        setText(client.clientAnchor, {});
        setText(client.serverAnchor, {});
        if (m_pHelper)
            m_pHelper->HelperLogText(u"Sync unsuccessful. No anchors were updated."_qs);
    }
}

void CSMLController::deactivateController()
{
    if (m_pProgress)
        m_pProgress->SetStageComplete(kStageComplete);
    timingMark(u"Session Complete"_qs);
    m_bEngineLaunched = 0;
    if (m_pProgress && m_bTimingLog && (module().environment().GetLoggingLevel() & kLogTimings)) {
        QString report;
        if (module().timer().GetReport(report))
            m_pProgress->LogEx(kLogTmg, 0, 0, 0, u"OMA DS Timings"_qs, report, {});
        module().timer().Reset();
        m_bTimingLog = 0;
    }
    SetState(REPORT_RESULT);
}

void CSMLController::reportResult()
{
    if (m_bSendingPackage0)
        return;
    HRESULT result = 0;
    if (m_pEngineSession && m_pEngineSession->m_bSynchFailed) {
        const HRESULT synch = m_pEngineSession->m_hrSynchResult;
        // The user's cancel is told as such, not as a session that failed or was refused.
        result = synch == kSynchCancelChosen ? syncmodel::kCancelledByUser : synch;
    }
    if (result >= 0) {
        if (m_hrResult < 0)
            result = m_hrResult;
        else if (m_pEngineSession && m_pEngineSession->m_hrSessionResult != 0)
            result = m_pEngineSession->m_hrSessionResult;
    }
    ResetSession();
    platform::postMessage(m_hTaskWnd, kTaskEndedMessage, 0, result);
}

} // namespace duzezudaruzi
