// State 2: one complete message of the phone taken in. Its header is checked against the
// session, the session's identifiers and limits are taken from it, and at package 1 the
// engine session is made from the Alerts and bound to the profile's stores.

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "sync/duzezudaruzi/server/controller/synchronizerobject.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncml/commands/alertobject.h"
#include "syncml/commands/headerobject.h"
#include "syncml/commands/syncobject.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/devinfrecords.h"

#include <QDateTime>
#include <QFileInfo>

#include <limits>
#include <optional>

namespace duzezudaruzi {

namespace {

constexpr std::int16_t kStageNoticeEnd = 0x1001;
// The Alert code that asks for the next message. findEndOfPackage compares it as text with an
// Alert's data and takes a match as the end of the phone's package.
constexpr std::uint16_t kNextMessage = 222;
// takeHeader gives this code to a message whose addresses are not those of the running session,
// and the next one to a message with the right addresses but another session ID.
constexpr std::uint16_t kBusy = 503;
constexpr std::uint16_t kWrongSession = 512;

// Both strings must name the same version. A mixed pair, such as "1.2" with "SyncML/1.1", passes
// all three tests and ends in 0xFFFF, which is -1 as a signed 16-bit value, as does a version that
// is not listed.
std::int16_t versionOf(const QString& dtd, const QString& proto)
{
    if (dtd == u"1.2" && proto == u"SyncML/1.2")
        return syncml::kSyncML12;
    if (dtd == u"1.1" && proto == u"SyncML/1.1")
        return syncml::kSyncML11;
    if (dtd == u"1.0" && proto == u"SyncML/1.0")
        return syncml::kSyncML10;
    return std::int16_t(0xFFFF);
}

/// How a store of the profile configures the sync session of its data type.
struct StoreConfiguration
{
    StoreIndex sizeStore;
    PropertySizeSlot slot;
    // When this is false, setSizes writes no property size and the slot above is not used.
    // Bookmarks rely on that: their entry names the calendar slot without changing it.
    bool hasSize;
    StoreIndex modesStore;
    // Tested in configureStores against the profile's newShadow and newSource masks. One common
    // bit is enough to make the store start with empty anchors.
    std::uint16_t resetBit;
};

// Several data types lead to one store, so agenda, to-do and their iCalendar forms share the
// calendar's sizes and sync modes. A type without an entry gives nullopt, and the caller then
// leaves the session without sizes.
std::optional<StoreConfiguration> configurationOf(std::uint16_t dataType)
{
    switch (dataType) {
    case _AGENDA_DT_:
    case _TODO_DT_:
    case kAgendaAndTodo:
    case _ICAL_AGENDA_DT_:
    case _ICAL_TODO_DT_:
    case kICalAgendaAndTodo:
        // The calendar answers to four reset bits where the other stores have one each. A mask of
        // 0x02 meets 0x0F and resets the calendar, but leaves contacts with 0x10 alone.
        return StoreConfiguration{kCalendarStore, kCalendarPropertySize, true, kCalendarStore,
                                  0x0F};
    case _CONTACT_DT_:
        return StoreConfiguration{kContactsStore, kVCardPropertySize, true, kContactsStore, 0x10};
    case _RFC822_EMAIL_DT_:
    case _OMA_EMAIL_DT_:
    case _ALT_RFC822_EMAIL_DT_:
        return StoreConfiguration{kEmailStore, kEmailPropertySize, true, kEmailStore, 0x40};
    case _PLAIN_JOTTER_DT_:
    case _VNOTE_JOTTER_DT_:
        return StoreConfiguration{kNotesStore, kNotePropertySize, true, kNotesStore, 0x80};
    case _BKM_DT_:
        return StoreConfiguration{kBookmarksStore, kCalendarPropertySize, false, kBookmarksStore,
                                  0x20};
    default:
        return std::nullopt;
    }
}

// A store without a size of its own in the block, such as bookmarks, gives 0.
std::int32_t storeSizeValue(const syncmodel::SyncMLSetupBlock& block, StoreIndex store)
{
    switch (store) {
    case kContactsStore:
        return block.maxContactsSize;
    case kCalendarStore:
        return block.maxAgendaSize;
    case kNotesStore:
        return block.maxJotterSize;
    case kEmailStore:
        return block.maxEmailSize;
    default:
        return 0;
    }
}

// No length is passed, so the conversion reads up to the terminating zero: a field of the setup
// blocks must be zero-terminated before it comes here.
QString text(const char16_t* field)
{
    return QString::fromUtf16(field);
}

constexpr int kMailSizeType = 6;

} // namespace

// Takes the message in two steps, first the end of the package and then the elements in document
// order, and afterwards picks the next state and package stage. The token range m_nMsgStartToken
// to m_nMsgEndToken is left in place on the normal way out, because constructResponse goes through
// the same elements again.
void CSMLController::processReceivedMessage()
{
    if (m_bNoticeShown) {
        m_bNoticeShown = 0;
        if (m_pProgress)
            m_pProgress->SetStage(kStageNoticeEnd);
    }
    timingMark(u"Processing Received Data"_qs);
    if (m_pHelper) {
        if (std::unique_ptr<syncmodel::CByteStream> raw = m_pParser->TakeReceivedCopy())
            m_pHelper->HelperLogPackage(*raw, true, m_SessionInfo.m_bWbxml != 0, m_nStage);
    }

    // Must run before the stage is changed below: the choice of the next state and stage rests on
    // m_bFinal, and the log line that it writes names the stage in which the message arrived.
    findEndOfPackage();

    bool goOn = true;
    bool dataCommands = false;
    bool headerSeen = false;
    // The header has to come before the Alerts, since takeAlertItems uses the protocol mode that
    // takeHeader sets. A refused header ends the loop, so nothing that follows it can change the
    // engine session.
    for (int i = m_nMsgStartToken; i <= m_nMsgEndToken && goOn; ++i) {
        syncmodel::CXMLObject* element = m_IncomingObjects.GetAt(i);
        if (auto* header = dynamic_cast<syncml::CSMLHeaderObject*>(element)) {
            headerSeen = true;
            goOn = takeHeader(*header);
        } else if (m_nStage == PACKAGE_ONE) {
            // Alerts make sync sessions in package 1 only. Sync data in the same message is just
            // noted here, because the stage may move only after the whole message has been seen.
            if (auto* alert = dynamic_cast<syncml::CSMLAlertObject*>(element))
                takeAlertItems(*alert);
            else if (dynamic_cast<syncml::CSMLSyncObject*>(element)
                     || dynamic_cast<syncml::CSMLContainerObject*>(element))
                dataCommands = true;
        }
    }
    // takeHeader has already answered and set the state. The message is dropped and the range
    // moved past its elements, so that the running session continues as if it had not come.
    if (!goOn) {
        m_pParser->DiscardFirstMessage();
        m_nMsgStartToken = m_nMsgEndToken + 1;
        return;
    }
    if (!headerSeen) {
        // A message without a header belongs to no session and cannot be answered.
        m_pParser->DiscardFirstMessage();
        if (m_pHelper)
            m_pHelper->HelperLogError(4009, 4036, kLogWrn, true, 4003, 0x24030000);
        TerminateSession(false);
        m_hrResult = kRefused;
        return;
    }

    if (m_nStage == PACKAGE_ONE) {
        // The profile is read before the state changes, so that the response finds the sessions
        // with their data types, sizes and anchors.
        if (m_pEngineSession && m_pEngineSession->m_bSetupFileFound) {
            readProfile();
            SetState(CONSTRUCT_RESPONSE_MESSAGE);
        } else if (m_pEngineSession) {
            // An Alert was usable but there is no setup file. The phone still gets an answer, only
            // without anything read from a profile.
            SetState(CONSTRUCT_RESPONSE_MESSAGE);
        } else if (m_bFinal) {
            // The package is complete and no Alert item named both a client and a server store, so
            // there is nothing to synchronise. The code below still runs and discards the message.
            if (m_pHelper)
                m_pHelper->HelperLogError(4009, 4036, kLogWrn, true, 4003, 0x24030000);
            SetState(WAIT_FOR_CLOSING);
            m_hrResult = kRefused;
        } else {
            // The first message made no engine session and more of the package follows: the
            // next one is waited for.
            m_pParser->DiscardFirstMessage();
            m_nMsgStartToken = m_nMsgEndToken + 1;
            SetState(WAITING_FOR_MESSAGE);
            return;
        }
    } else {
        SetState(CONSTRUCT_RESPONSE_MESSAGE);
    }

    // Sync data inside package 1 means that the phone has put both packages together. This has to
    // come before the test of m_bFinal: a final message with an Alert and a Sync goes from one to
    // three and stays there, and chooseNextResponseState then ends the phone's changes. In the
    // other order it would pass through PACKAGE_TWO first.
    if (m_nStage < PACKAGE_THREE && dataCommands)
        SetPackageStage(PACKAGE_THREE);
    // The end of a package of the phone hands the turn to this side. Package 3 is left out on
    // purpose: its stage moves to four in chooseNextResponseState, after the changes in the
    // message have been processed.
    if (m_bFinal) {
        if (m_nStage == PACKAGE_ONE)
            SetPackageStage(PACKAGE_TWO);
        else if (m_nStage == PACKAGE_FIVE)
            SetPackageStage(PACKAGE_SIX);
    }
    // Only the parser's copy of the message goes here; its elements are still needed for the
    // response.
    m_pParser->DiscardFirstMessage();
}

// Scans backwards, since the mark of the end stands near the end of the body. Everything behind
// the closing SyncBody is passed over first, and without that closing marker the message counts as
// partial.
void CSMLController::findEndOfPackage()
{
    m_bFinal = 0;
    m_bFinalByAlert = 0;
    bool bodyEnded = false;
    for (int i = m_nMsgEndToken; i >= m_nMsgStartToken; --i) {
        const syncmodel::CXMLObject* element = m_IncomingObjects.GetAt(i);
        if (!element)
            continue;
        if (!bodyEnded) {
            bodyEnded =
                element->GetName() == u"SyncBody" && element->GetType() == syncmodel::kXmlEndMarker;
            continue;
        }
        if (element->GetName() == u"Final" && element->GetType() == syncmodel::kXmlEmptyElement) {
            m_bFinal = 1;
            break;
        }
        const auto* alert = dynamic_cast<const syncml::CSMLAlertObject*>(element);
        // With a helper present, an Alert 222 ends the package as Final does. m_bFinalByAlert
        // keeps the two cases apart.
        if (alert && m_pHelper && alert->GetData() == QString::number(kNextMessage)) {
            m_bFinal = 1;
            m_bFinalByAlert = 1;
            break;
        }
        m_bFinal = 0;
    }
    // The first argument carries its own spaces: a whole package 1 gives "Received Package #1..."
    // and an unfinished package 3 gives "Received partial Package #3...".
    if (m_pHelper)
        m_pHelper->HelperLogText(
            u"Received%1Package #%2..."_qs.arg(m_bFinal ? u" "_qs : u" partial "_qs).arg(m_nStage));
}

// Sends a one-off answer outside the normal response states. The identifiers come from the foreign
// header and not from m_SessionInfo, so the message count and addresses of the running session
// stay as they are.
void CSMLController::answerForeignHeader(const syncml::CSMLHeaderObject& header,
                                         const QString& target, std::uint16_t code)
{
    m_MessageHandler.SetOutputFormat(m_SessionInfo.m_bWbxml != 0, &m_ProtocolMode);
    const HRESULT built = m_MessageHandler.SendHeaderStatus(
        header.GetSessionID(), header.GetMsgID(), header.GetSourceLocURI(),
        header.GetTargetLocURI(), target, code);
    // When the status could not be built, nothing is sent; the caller declines the message all the
    // same.
    if (built != 0)
        return;
    std::unique_ptr<syncmodel::CByteStream> package = m_pParser->GetStreamHandler()->TakeOutput();
    if (package && m_pTransport)
        m_pTransport->SendData(package->bytes(), 1);
}

// Returns true when the message belongs to the session and its values have been taken over. False
// means that it was declined, with the state already back at WAITING_FOR_MESSAGE.
bool CSMLController::takeHeader(const syncml::CSMLHeaderObject& header)
{
    CSMLSessionInfo& info = m_SessionInfo;
    // The first header founds the session: its addresses, session ID and version are kept, and the
    // tests below then pass for it. Once an address is set, later headers are only compared.
    if (m_nStage == PACKAGE_ONE && info.m_strSourceLocURI.isEmpty()
        && info.m_strTargetLocURI.isEmpty()) {
        info.m_strSessionID = header.GetSessionID();
        info.m_bNoResp = header.GetNoResp() ? 1 : 0;
        info.m_strSourceLocURI = header.GetSourceLocURI();
        info.m_strSourceLocName = header.GetSourceLocName();
        info.m_strTargetLocURI = header.GetTargetLocURI();
        info.m_strTargetLocName = header.GetTargetLocName();
        info.m_strRespURI = header.GetRespURI();
        m_ProtocolMode =
            syncmodel::CProtocolMode(versionOf(header.GetVerDTD(), header.GetVerProto()));
    }
    // The addresses are tested before the session ID, so another device is told to come back
    // later, here after 600 seconds, while the same device with a stale ID is told that the
    // session is wrong.
    if (header.GetTargetLocURI() != info.m_strTargetLocURI
        || header.GetSourceLocURI() != info.m_strSourceLocURI) {
        const QString retry =
            QDateTime::currentDateTime().addSecs(600).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
        answerForeignHeader(header, u"%1?after=%2"_qs.arg(header.GetTargetLocURI(), retry), kBusy);
        SetState(WAITING_FOR_MESSAGE);
        return false;
    }
    if (header.GetSessionID() != info.m_strSessionID) {
        answerForeignHeader(header, header.GetRespURI(), kWrongSession);
        if (m_pHelper)
            m_pHelper->HelperLogText(
                u"A SyncML Client has attempted to synchronise with the SyncML Server during the "
                "current synchronisation session. That SyncML Client has been declined. (Session "
                "ID is incorrect)"_qs);
        SetState(WAITING_FOR_MESSAGE);
        return false;
    }

    info.m_strRespURI = header.GetRespURI();
    info.m_nLastMsgID = header.GetMsgID();
    // Counts accepted messages only, as declined ones have returned above. constructResponse uses
    // the count as the number of its own message.
    info.m_nMsgCount += 1;
    // A header without Meta leaves the earlier limit in force. constructResponse hands the value
    // to the message handler as the largest message to write.
    if (header.GetMeta())
        m_nMaxMsgSize = header.GetMeta()->GetMaxMsgSize();
    // Only ever raised here: a later header that does not ask for silence cannot take back an
    // earlier one that did.
    if (header.GetNoResp())
        info.m_bNoResp = 1;
    const syncml::CSMLCredObject* cred = header.GetCred();
    // Credentials without Meta are passed over, as their type and format would be unknown. The
    // session's own credential object is refilled, with a new Meta so that nothing of the previous
    // one remains.
    if (cred && cred->GetMeta()) {
        info.m_pCred->SetData(cred->GetData());
        info.m_pCred->DeleteMeta();
        info.m_pCred->CreateMeta();
        info.m_pCred->GetMeta()->SetType(cred->GetMeta()->GetType());
        info.m_pCred->GetMeta()->SetFormat(cred->GetMeta()->GetFormat());
        info.m_bCredPresent = 1;
    }
    return true;
}

// Makes one sync session for each client store named in the Alert. The engine session itself is
// made at the first item with both addresses, and its existence later tells processReceivedMessage
// that the package had a usable Alert.
void CSMLController::takeAlertItems(const syncml::CSMLAlertObject& alert)
{
    if (!alert.GetItems())
        return;
    for (const auto& item : *alert.GetItems()) {
        const QString client = item->GetSourceLocURI();
        const QString server = item->GetTargetLocURI();
        if (client.isEmpty() || server.isEmpty())
            continue;
        if (!m_pEngineSession) {
            m_pEngineSession = std::make_unique<CSMLEngineSession>();
            if (!m_strSetupPath.isEmpty()) {
                m_pEngineSession->m_strSetupPath = m_strSetupPath;
                m_pEngineSession->m_bSetupFileFound = QFileInfo(m_strSetupPath).isFile() ? 1 : 0;
                m_pEngineSession->m_pKeptPairs =
                    std::make_unique<CKeptIdentifierPairs>(m_strSetupPath);
                m_pEngineSession->m_pPreviousAnchors =
                    std::make_unique<CPreviousAnchors>(m_strSetupPath);
            }
            m_pEngineSession->m_SyncMLSetup.SetDevInfVersion(m_ProtocolMode.GetMode());
        }
        // The client address is the key: a store alerted again, perhaps with another server
        // address, updates its session and does not get a second one.
        if (CSMLSyncSession* found = m_pEngineSession->FindSyncSession(client)) {
            found->m_strClientURI = client;
            found->m_strServerURI = server;
            continue;
        }
        auto session = std::make_unique<CSMLSyncSession>();
        session->m_strClientURI = client;
        session->m_strServerURI = server;
        // Without a setup path the new session is not added and ends with this pass of the loop.
        // The engine session then exists with no store in it.
        if (!m_pEngineSession->m_strSetupPath.isEmpty())
            m_pEngineSession->AddSyncSession(std::move(session));
    }
}

void CSMLController::readProfile()
{
    // The profile is read at the first message of package #1. The synchronizer, which a message
    // of the package that brings sync data launches before the package is whole, holds the file
    // until its run ends: a later message of the package, as one that brings the Alert of another
    // store, is set up from what was read, where a look at the held file would leave that store
    // without its anchors, and so slow-synchronised, which doubles what both sides hold.
    if (m_pEngineSession->m_bProfileRead) {
        // Only the stores that this message brought are set up: the others have gone on since
        // the first message, and the phone's next anchors that its Alert gave them must stay.
        configureStores();
        bindClientDataStores();
        return;
    }
    platform::ComponentPtr<ISynchU> synchronizer = CreateSynchronizer();
    CSMLSyncSessionArray* sessions = m_pEngineSession->GetSyncSessions();
    // No store can run without the synchronizer, so the sessions are made inactive. m_bProfileRead
    // stays 0, and a later message of package 1 tries again.
    if (!synchronizer) {
        for (const auto& session : *sessions)
            session->m_bActive = 0;
        return;
    }
    // Term is called on this way out too, so each synchronizer made here is ended whether or not
    // Init succeeded.
    if (synchronizer->Init(m_pEngineSession->m_strSetupPath, 0) < 0) {
        synchronizer->Term();
        return;
    }
    platform::IComponent* mainStream = synchronizer->ReadSetup(std::int16_t(SetupStream::Main));
    platform::IComponent* syncmlStream =
        synchronizer->ReadSetup(std::int16_t(SetupStream::Application0));
    m_pEngineSession->m_SynchSetup.Load(mainStream);
    m_pEngineSession->m_SyncMLSetup.Load(syncmlStream);
    // Set before the profile is applied; later messages of the package take the short way above
    // and do not open the file again.
    m_pEngineSession->m_bProfileRead = 1;
    takeProfile();

    syncmodel::CSynchSetup& setup = m_pEngineSession->m_SynchSetup;
    // A profile without a log file gets the path of this session, and its last result is cleared.
    // The commit must come before Term, while the setup is still open and mainStream can be
    // written.
    if (setup.GetPCLogfile().isEmpty()) {
        setup.SetPcLogFile(m_SessionInfo.m_strLogPath);
        setup.SetLastAppResult(0);
        CommitSettings(*synchronizer.get(), setup.Save(mainStream));
    }
    synchronizer->Term();
}

// The stores are configured before the credentials are taken. Later messages repeat only the two
// middle steps, through readProfile.
void CSMLController::takeProfile()
{
    checkKeptPairs();
    configureStores();
    bindClientDataStores();
    takeProfileCredentials();
}

void CSMLController::configureStores()
{
    CSMLEngineSession& engine = *m_pEngineSession;
    const syncmodel::SyncMLSetupBlock& block = engine.m_SyncMLSetup.GetSetup().block();
    const syncmodel::SynchSetupBlock& synch = engine.m_SynchSetup.block();
    // Either mask is enough to reset a store: newShadow 0x10 with newSource 0x40 gives 0x50, which
    // clears the anchors of contacts and of e-mail.
    const std::uint16_t resetMask = synch.newShadow | synch.newSource;
    // A store that an earlier message of the package set up holds its data type, whatever its
    // place in the profile: a store of that type alerted later is not set up beside it.
    std::uint16_t& handled = engine.m_wDataTypesSetUp;

    for (int store = 0; store < kStoreCount; ++store) {
        const syncmodel::ClientDataStoreEntry& client = block.clientDataStore[store];
        const syncmodel::ServerDataStoreEntry& server = block.serverDataStore[store];
        if (!text(client.clientDatabase).isEmpty()) {
            CSMLSyncSession* session = engine.FindSyncSession(text(client.clientDatabase));
            if (!session)
                continue;
            // Keeps a second call from putting the profile's old anchors over those that the Alert
            // has brought in the meantime.
            if (session->m_bSetUpFromProfile)
                continue;
            session->m_bSetUpFromProfile = 1;
            session->m_wDataType = client.dataType;
            // A client entry without a type borrows it from the server entry that has the
            // session's server address. The loop ends with the first type that is not zero.
            for (int other = 0; session->m_wDataType == 0 && other < kStoreCount; ++other) {
                if (IsSameURI(text(block.serverDataStore[other].serverDatabase),
                              session->m_strServerURI))
                    session->m_wDataType = block.serverDataStore[other].dataType;
            }
            // Types are compared as bits, so a combined type also collides with each of its parts.
            // The session stays marked as set up but gets no sizes, modes or anchors from the
            // profile.
            if (session->m_wDataType & handled)
                continue;
            handled |= session->m_wDataType;
            const auto configuration = configurationOf(session->m_wDataType);
            if (!configuration)
                continue;
            setSizes(*session, configuration->sizeStore, configuration->slot,
                     configuration->hasSize);
            session->m_wAllowedSyncModes =
                block.clientDataStoreSupportedSyncModes[configuration->modesStore];
            if (resetMask & configuration->resetBit) {
                session->m_strClientAnchor.clear();
                session->m_strServerAnchor.clear();
            } else {
                session->m_strClientAnchor = text(client.clientAnchor);
                session->m_strServerAnchor = text(client.serverAnchor);
                // Comes after both anchors are set, because the lookup is made with them.
                takePreviousAnchors(*session);
            }
            // Zero in the profile means that no value was stored: the size then becomes 6 and
            // numbering starts at 1.
            session->m_nMaxGUIDSize = client.maxGUIDSize ? std::int32_t(client.maxGUIDSize) : 6;
            session->m_nNextGUID = client.nextGUID ? std::int32_t(client.nextGUID) : 1;
            session->m_bInClientDevInf = 1;
        } else if (!text(server.serverDatabase).isEmpty()) {
            // An entry with only a server name gives the session its type and sizes. Anchors, sync
            // modes and GUID values are read from client entries alone.
            CSMLSyncSession* session =
                engine.FindSyncSessionByFirstURI(text(server.serverDatabase));
            if (!session || session->m_bSetUpFromProfile)
                continue;
            session->m_bSetUpFromProfile = 1;
            session->m_wDataType = server.dataType;
            if (const auto configuration = configurationOf(session->m_wDataType))
                setSizes(*session, configuration->sizeStore, configuration->slot,
                         configuration->hasSize);
        }
    }
}

void CSMLController::takePreviousAnchors(CSMLSyncSession& session)
{
    const CPreviousAnchors* previous = m_pEngineSession->m_pPreviousAnchors.get();
    const std::optional<AnchorPair> before =
        previous ? previous->Before(session.m_strClientURI,
                                    {session.m_strClientAnchor, session.m_strServerAnchor})
                 : std::nullopt;
    // When no earlier pair is known, an empty pair replaces whatever the session held.
    session.m_PreviousAnchors = before.value_or(AnchorPair{});
}

void CSMLController::setSizes(CSMLSyncSession& session, int sizeStore, int slot, bool hasSize)
{
    const syncmodel::SyncMLSetupBlock& block = m_pEngineSession->m_SyncMLSetup.GetSetup().block();
    if (hasSize)
        session.m_nMaxPropertySize[std::size_t(slot)] =
            storeSizeValue(block, StoreIndex(sizeStore));
    // The object limit below is set for e-mail only; for the other stores m_nMaxObjSize is left as
    // it was.
    if (sizeStore != kEmailStore)
        return;
    // The transport counts in units of 1024 bytes, and the product is formed in 64 bits. A limit
    // of 4194304 gives 4294967296, which the clamp below brings down to 2147483647 instead of
    // letting it wrap.
    const std::int64_t transportSize =
        m_pTransport ? std::int64_t(m_pTransport->GetMaxEmailSize()) * 1024 : 0;
    const std::int64_t settingsSize = m_pEngineSession->m_SynchSetup.GetMaxSize(kMailSizeType);
    session.m_nMaxObjSize = std::int32_t(std::clamp<std::int64_t>(
        std::max(transportSize, settingsSize), 0, std::numeric_limits<std::int32_t>::max()));
}

// Applies to SyncML 1.2 alone. The first data store whose name equals the client address is kept,
// so calling this again for a later message leaves earlier bindings alone.
void CSMLController::bindClientDataStores()
{
    if (m_ProtocolMode.GetMode() != syncml::kSyncML12)
        return;
    syncmodel::CBaseSetupArray* stores = m_pEngineSession->m_SyncMLSetup.GetDataStores();
    if (!stores)
        return;
    for (int i = 0; i < stores->GetSize(); ++i) {
        auto* store = stores->GetAt<syncmodel::CDataStore>(i);
        if (!store)
            continue;
        for (const auto& session : *m_pEngineSession->GetSyncSessions()) {
            if (session->m_strClientURI == store->Name && !session->m_pClientDataStore)
                session->m_pClientDataStore = store;
        }
    }
}

void CSMLController::takeProfileCredentials()
{
    const syncmodel::CSyncMLSetup& setup = m_pEngineSession->m_SyncMLSetup.GetSetup();
    m_pEngineSession->m_strClientDeviceID = setup.GetClientDeviceID();
    m_SessionInfo.m_bSupportUTC = setup.block().supportUTC;
    m_SessionInfo.m_bSupportLargeObject = setup.block().supportLargeObject;
    m_SessionInfo.m_bSupportNumChanges = setup.block().supportNumChanges;
    // The device ID and the support flags above are taken at each call, the credentials only until
    // a user name or password has been found.
    if (m_SessionInfo.m_bServerCredLoaded)
        return;
    const QString user = setup.GetAuthUserName();
    const QString password = setup.GetAuthPassword();
    const QString nonce = setup.GetNextNonce();
    // Each value replaces the session's own only when the profile has one, so an empty field does
    // not wipe what was set before.
    if (!user.isEmpty())
        m_SessionInfo.m_strAuthUserName = user;
    if (!password.isEmpty())
        m_SessionInfo.m_strAuthPassword = password;
    if (!nonce.isEmpty())
        m_SessionInfo.m_strNextNonce = nonce;
    // A nonce alone does not count. With a name or password the phone has to log in, and
    // constructResponse stops early for as long as m_bAuthChallenge stays set.
    m_SessionInfo.m_bServerCredLoaded = !user.isEmpty() || !password.isEmpty();
    if (m_SessionInfo.m_bServerCredLoaded)
        m_SessionInfo.m_bAuthChallenge = 1;
}

} // namespace duzezudaruzi
