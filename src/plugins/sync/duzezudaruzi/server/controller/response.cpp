// State 3: the answer to one message of the phone. Its header, Alerts, device information and
// Statuses are handled first; while the phone has still to log in every other command is only
// answered. Then the synchronizer is started, commands left over from a full message are
// added, the phone's changes are taken in and the next state is chosen.

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"

#include "sync/duzezudaruzi/server/controller/synchronizerobject.h"
#include "sync/duzezudaruzi/server/processing/processing.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncml/commands/alertobject.h"
#include "syncml/commands/headerobject.h"
#include "syncml/commands/itemcommands.h"
#include "syncml/commands/resultobject.h"
#include "syncml/commands/statusobject.h"

#include "syncmodel/maps/mapentry.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/progress/messagepumping.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/stream.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchu.h"

#include "platform/messages/windowmessages.h"
#include "platform/resources/formatmessage.h"
#include "platform/storage/memorystream.h"

#include <QElapsedTimer>

#include <chrono>

namespace duzezudaruzi {

namespace {

using namespace std::chrono_literals;

// The limit for launchSynchronizer, which waits in slices of 100 ms and so looks at its end
// conditions about 1800 times at most.
constexpr auto kLaunchWait = 3min;
constexpr auto kWaitSlice = 100ms;
constexpr int kTitleChangesLeftOnPhone = 4056;
constexpr int kTextChangesLeftOnPhone = 4057;
constexpr int kTextRecordTooLarge = 4058;
constexpr int kTextNamedRecordTooLarge = 4059;

/// "Given Middle Family" of a vCard's N value, which lists the family name first.
QString nameOfParts(const QString& value)
{
    const QStringList parts = value.split(u';');
    QStringList names;
    // Missing or blank parts are left out without a double space: "Family;Given" has no index 2
    // and gives "Given Family".
    for (const qsizetype index : {1, 2, 0}) {
        if (index < parts.size() && !parts[index].trimmed().isEmpty())
            names << parts[index].trimmed();
    }
    return names.join(u' ');
}

/// How the phone's user knows a record by what its first piece tells of it: a card's name, an
/// entry's summary; empty when the piece names it nowhere.
QString recordTitleOf(const syncmodel::CByteStream& piece)
{
    // The piece may be cut off anywhere, so reading simply ends at the first property that cannot
    // be read, and what was found until then counts.
    auto stream = platform::createMemoryStream(
        QByteArray(reinterpret_cast<const char*>(piece.GetData()), piece.GetLength()));
    syncmodel::CvStream reader(stream.get());
    reader.SetOption(syncmodel::VSF_BARE_OBJECTS | syncmodel::VSF_DECODE_QP, true);
    QString name;
    int result = 0;
    for (auto property = reader.ReadProperty(&result); property && result == 0;
         property = reader.ReadProperty(&result)) {
        const QString key = property->GetName().toUpper();
        const QString value = property->GetValue().simplified();
        // A formatted name or a summary wins at once, even when an N came first. N is only
        // remembered, for a record in which neither follows.
        if ((key == u"FN" || key == u"SUMMARY") && !value.isEmpty())
            return value;
        if (key == u"N" && name.isEmpty())
            name = nameOfParts(property->GetValue());
    }
    return name;
}

/// The store as the user knows it: its data's own name, else the phone's name of it.
QString storeNameOf(const CSMLSyncSession& session)
{
    const QString name = DataTypeText(session.m_wDataType);
    return name.isEmpty() ? session.m_strClientURI : name;
}

QString deviceInfoType(bool wbxml)
{
    return wbxml ? u"application/vnd.syncml-devinf+wbxml"_qs
                 : u"application/vnd.syncml-devinf+xml"_qs;
}

QString deviceInfoUri(std::int16_t version)
{
    // Version 1.1 has no case of its own and shares the default with a version that was not
    // recognised.
    switch (version) {
    case syncml::kSyncML10:
        return u"./devinf10"_qs;
    case syncml::kSyncML12:
        return u"./devinf12"_qs;
    default:
        return u"./devinf11"_qs;
    }
}

/// The phone's side of the property maps, the data-type index of contacts and its bit.
constexpr int kPhoneSide = 1;
constexpr int kContactsIndex = 4;
constexpr std::uint16_t kContactsMapped = 0x10;

/// The first mapping of the second name becomes one of the nickname, which the phone keeps.
void renameMapProperty(syncmodel::CMapEntry* entries)
{
    if (!entries || !entries->GetData())
        return;
    if (syncmodel::CvProperty* property = entries->GetData()->Find(u"X-VALTSECONDNAME"_qs)) {
        // The entry changes its name in place, so the index has to be built again, or lookups
        // would still go by the old name.
        property->SetName(u"X-NICKNAME"_qs);
        entries->BuildNameIndex();
    }
}

// SyncBody only encloses the commands, and a Status is itself an answer, so answerAllAfter gives
// neither of them a Status.
bool isStructural(const syncmodel::CXMLObject& element)
{
    return element.GetName() == u"SyncBody" || element.GetName() == u"Status";
}

} // namespace

// Fills one outgoing message. The steps depend on each other: the first pass can end the session
// or demand a login, the launch needs the device information from that pass, and new data is
// processed only after older commands have had their place.
void CSMLController::constructResponse()
{
    timingMark(u"Constructing Response Data"_qs);
    m_MessageHandler.Reset();
    m_MessageHandler.SetOutputFormat(m_SessionInfo.m_bWbxml != 0, &m_ProtocolMode);
    m_MessageHandler.SetMaxMessageSize(m_nMaxMsgSize);
    m_MessageHandler.SetReceiveLimit(kLargestMessageTaken);
    // In an even stage the phone's package is complete and this side has the turn. In stage three
    // without Final the next message is asked for; in stage four it is not, even when m_bFinal is
    // 0.
    const bool answersFirstHalf =
        m_nStage == PACKAGE_TWO || m_nStage == PACKAGE_FOUR || m_nStage == PACKAGE_SIX;
    const bool nextMessageWanted = !m_bFinal && !answersFirstHalf;
    if (m_MessageHandler.StartMessage(m_SessionInfo.m_strSessionID, m_SessionInfo.m_nMsgCount,
                                      m_SessionInfo.m_strSourceLocURI,
                                      m_SessionInfo.m_strTargetLocURI, m_SessionInfo.m_strRespURI,
                                      nextMessageWanted)
        != 0) {
        if (m_pHelper)
            m_pHelper->HelperLogError(4009, 4027, kLogWrn, true, 0, 0x24050000);
        TerminateSession(false);
        m_hrResult = kConnectionFailed;
        return;
    }
    m_bBufferFull = 0;
    // Taken before any command is added, so it holds the estimated size of the bare message.
    m_nFrameSize = m_MessageHandler.GetSizeEstimate();

    const bool deviceInfoReceived = firstPass();
    // A changed state means that the first pass has finished the message, with a refusal or a
    // login answer. Going on would carry out commands that were just declined.
    if (m_nState != CONSTRUCT_RESPONSE_MESSAGE)
        return;
    // Only before the launch, as the synchronizer holds the profile's file while it runs.
    if (deviceInfoReceived && !m_bEngineLaunched && m_pEngineSession)
        updatePropertyMaps();

    // The need ends once every session's store is described. Without an engine session there is
    // nothing to check, and the device information stays wanted.
    if (!m_bEngineLaunched && m_SessionInfo.m_bNeedClientDevInf) {
        const bool described = m_pEngineSession && m_pEngineSession->GetSyncSessions()
                               && m_pEngineSession->GetSyncSessions()->AllInClientDevInf();
        m_SessionInfo.m_bNeedClientDevInf = described ? 0 : 1;
    }
    const bool authenticating = m_SessionInfo.m_bAuthChallenge || m_SessionInfo.m_bAuthRejected;
    if (!m_pEngineSession || !m_pEngineSession->GetSyncSessions()
        || m_pEngineSession->GetSyncSessions()->AllStopped() || authenticating) {
        SetState(SEND_RESPONSE_MESSAGE);
        return;
    }
    // The synchronizer takes the stores that it synchronises from the sessions that it finds
    // when it starts: it starts once package #1 is whole, so that a store that a later message of
    // the package alerts, as from a phone that takes small messages, is one of them.
    if (!m_bEngineLaunched && !m_SessionInfo.m_bNeedClientDevInf && m_nStage > PACKAGE_ONE)
        launchSynchronizer();
    // Leftovers go first, which keeps commands in the order in which they were made.
    addBufferedCommands();
    processSyncData();
    // processSyncData may have chosen a state itself, and that choice must stand.
    if (m_nState == CONSTRUCT_RESPONSE_MESSAGE)
        chooseNextResponseState();
}

// Returns true when this message brought device information that could be read, which lets
// constructResponse adjust the property maps.
bool CSMLController::firstPass()
{
    bool headerSeen = false;
    bool deviceInfoReceived = false;
    for (int i = m_nMsgStartToken; i <= m_nMsgEndToken; ++i) {
        syncmodel::CXMLObject* element = m_IncomingObjects.GetAt(i);
        if (!element)
            continue;
        if (auto* header = dynamic_cast<syncml::CSMLHeaderObject*>(element)) {
            const HRESULT result = ProcessSyncHdr(*this, m_pHelper.get(), header);
            headerSeen = true;
            if (result == 1)
                m_bHeaderRefused = 1;
            // Nothing behind the header is carried out while a login is open or the header is
            // refused; each command gets its Status and the loop ends here.
            if (m_SessionInfo.m_bAuthChallenge || m_SessionInfo.m_bAuthRejected || result == 1) {
                answerAllAfter(i);
                SetState(SEND_RESPONSE_MESSAGE);
                return deviceInfoReceived;
            }
            if (result == kRefused) {
                refuseMessage();
                return deviceInfoReceived;
            }
        } else if (auto* alert = dynamic_cast<syncml::CSMLAlertObject*>(element)) {
            // An Alert ahead of the header has no session to be checked against, so the whole
            // message is refused.
            if (!headerSeen) {
                refuseMessage();
                return deviceInfoReceived;
            }
            ProcessAlert(*this, m_pHelper.get(), alert, m_pProgress);
        } else if (auto* results = dynamic_cast<syncml::CSMLResultObject*>(element)) {
            if (takeDeviceInfoPiece(*results, results->GetItems(), results->GetMeta()))
                continue;
            // The call stands on the right of |=, so it runs for each command, even after an
            // earlier one has already set the flag.
            deviceInfoReceived |=
                ClientStoreTypes(*this, m_pHelper.get(), results->GetItems()) >= 0;
            ProcessDevInfResults(*this, m_pHelper.get(), results);
        } else if (auto* put = dynamic_cast<syncml::CSMLPutObject*>(element)) {
            // A Get can pass the cast to CSMLPutObject as well, but it asks for information and
            // brings none, so it is left out here.
            if (dynamic_cast<syncml::CSMLGetObject*>(element)
                || takeDeviceInfoPiece(*put, put->GetItems(), put->GetMeta()))
                continue;
            deviceInfoReceived |= ClientStoreTypes(*this, m_pHelper.get(), put->GetItems()) >= 0;
            ProcessDevInfPut(*this, m_pHelper.get(), put);
        } else if (auto* status = dynamic_cast<syncml::CSMLStatusObject*>(element)) {
            ProcessAlertSyncStatus(*this, m_pHelper.get(), status);
        }
    }
    return deviceInfoReceived;
}

// Returns true when the command was one piece of device information and has been dealt with. False
// sends the caller on to normal handling, either because it was no piece or because Take gave no
// code for it. Only the first item is looked at.
bool CSMLController::takeDeviceInfoPiece(const syncml::CSMLCmdObject& command,
                                         syncml::CSMLItemObjectArray* items,
                                         const syncml::CSMLMetaObject* meta)
{
    if (!items || items->IsEmpty() || !m_deviceInfoPieces.IsPiece(*items->GetAt(0)))
        return false;
    syncml::CSMLItemObject& item = *items->GetAt(0);
    const std::optional<std::uint16_t> code =
        m_deviceInfoPieces.Take(command.GetName(), item, meta, m_SessionInfo.m_bWbxml != 0);
    if (!code)
        return false;
    // The piece is answered here, because the caller skips the rest of its handling.
    if (answers(command))
        queueStatus(command, *code, &item);
    return true;
}

void CSMLController::answerAllAfter(int headerIndex)
{
    // While the header is refused or the phone has still to log in, every command is answered
    // with the header's own code and none is carried out.
    const std::uint16_t code = m_wHeaderStatus;
    for (int i = headerIndex + 1; i <= m_nMsgEndToken; ++i) {
        const syncmodel::CXMLObject* element = m_IncomingObjects.GetAt(i);
        if (!element || element->GetType() != syncmodel::kXmlElement || isStructural(*element))
            continue;
        std::unique_ptr<syncml::CSMLStatusObject> status = MakeStatus(*this, *element, code);
        if (!status)
            continue;
        // Both references are emptied, so the Status stands for the command as a whole and names
        // no store.
        status->SetTargetRef({});
        status->SetSourceRef({});
        QueueCommand(std::move(status), nullptr, true, true);
    }
}

void CSMLController::refuseMessage()
{
    if (m_pHelper)
        m_pHelper->HelperLogError(4009, 4036, kLogSum, true, 0, 0);
    TerminateSession(true);
    m_hrResult = kRefused;
}

// Moves the second name of contacts to the nickname in the profile's map, for a phone that knows
// the nickname but not the second name. It opens the profile with a synchronizer of its own and
// ends it on each way out.
void CSMLController::updatePropertyMaps()
{
    platform::ComponentPtr<ISynchU> synchronizer = CreateSynchronizer();
    if (!synchronizer)
        return;
    if (synchronizer->Init(m_pEngineSession->m_strSetupPath, 0) < 0) {
        synchronizer->Term();
        return;
    }
    platform::IComponent* stream = synchronizer->ReadSetup(std::int16_t(SetupStream::Mapping));
    syncmodel::CMapSetup maps;
    maps.Load(stream);
    const std::uint16_t version = std::uint16_t(m_ProtocolMode.GetMode());
    const bool nickname = ClientSupportsProperty(u"X-NICKNAME"_qs, {}, 0x2, kContactsIndex, version,
                                                 m_pEngineSession.get(), m_pTransport);
    const bool secondName = ClientSupportsProperty(u"X-VALTSECONDNAME"_qs, {}, 0x2, kContactsIndex,
                                                   version, m_pEngineSession.get(), m_pTransport);
    // Contacts must be mapped at all on the phone's side. Both directions are renamed together, or
    // a name sent out as nickname would not find its way back. The setup is written only when this
    // applies.
    if ((maps.GetIsMapped(kPhoneSide) & kContactsMapped) && nickname && !secondName) {
        for (syncmodel::CMapEntry* entries : {maps.GetMapEntriesIn(kPhoneSide, kContactsIndex),
                                              maps.GetMapEntriesOut(kPhoneSide, kContactsIndex)})
            renameMapProperty(entries);
        CommitSettings(*synchronizer.get(), maps.Save(stream));
    }
    synchronizer->Term();
}

// Posts the start and then waits, pumping messages all the time, until the synchronizer runs,
// every store has stopped, the user aborts or three minutes are over.
void CSMLController::launchSynchronizer()
{
    timingMark(u"Waiting for Synch Engine Launch (1)"_qs);
    platform::postMessage(m_hTaskWnd, kStartSynchronizerMessage, 0, 0);
    syncmodel::PumpPendingMessages();
    // Set whether or not the start succeeds, so that a later message does not launch a second
    // time.
    m_bEngineLaunched = 1;
    QElapsedTimer waited;
    waited.start();
    // Without a progress object the condition fails at once and there is no wait.
    while (!m_pEngineSession->SynchronizerStarted()
           && !m_pEngineSession->GetSyncSessions()->AllStopped() && m_pProgress
           && !m_pProgress->Aborted()
           && waited.elapsed() < std::chrono::milliseconds(kLaunchWait).count())
        syncmodel::WaitAndPumpMessages(kWaitSlice);
}

void CSMLController::addBufferedCommands()
{
    while (!m_BufferedObjects.IsEmpty()) {
        std::unique_ptr<syncmodel::CXMLObject> command = m_BufferedObjects.TakeAt(0);
        if (m_MessageHandler.AddCommand(command) == syncml::kMessageFull) {
            // The command that did not fit returns to the front. With A, B and C waiting and B too
            // large for the rest, A goes out now and the next message starts with B.
            m_BufferedObjects.InsertAt(0, std::move(command));
            m_bBufferFull = 1;
            return;
        }
    }
}

// The order of the cases matters: the first match decides. Stage four is tested before the others,
// so a package that this side has begun to send is continued.
void CSMLController::chooseNextResponseState()
{
    if (m_ProtocolMode.GetMode() == syncml::kSyncML12 && m_nAlertFlag == 1) {
        m_hUpdateSourceEvent->set();
        m_hReadSourceEvent->set();
        SetState(SEND_RESPONSE_MESSAGE);
    } else if (m_nStage == PACKAGE_FOUR) {
        SetState(UPDATE_RESPONSE_MESSAGE);
    } else if (m_nStage == PACKAGE_TWO && m_SessionInfo.m_bNeedClientDevInf) {
        askForDeviceInfo();
        SetState(SEND_RESPONSE_MESSAGE);
    } else if (m_bFinal && m_nStage == PACKAGE_THREE) {
        warnOfChangesLeftOnPhone();
        // Both events are set only now, after processSyncData has taken in the last of the phone's
        // changes, so that whoever waits on them finds the package complete.
        m_hUpdateSourceEvent->set();
        m_hReadSourceEvent->set();
        SetState(UPDATE_RESPONSE_MESSAGE);
        SetPackageStage(PACKAGE_FOUR);
    } else {
        SetState(SEND_RESPONSE_MESSAGE);
    }
}

void CSMLController::warnOfChangesLeftOnPhone()
{
    if (!m_pProgress)
        return;
    // A phone holds back what is larger than this side takes, and says so only by announcing
    // more changes than it sends: the user learns here what stayed behind.
    for (const auto& session : *m_pEngineSession->GetSyncSessions()) {
        const int announced = session->m_nNumberOfChanges;
        const int offered = session->m_nChangesOffered;
        // With 12 announced and 10 offered the user is told both numbers; with equal counts the
        // store is passed over in silence.
        if (announced <= offered)
            continue;
        const QString text =
            platform::formatMessage(module().string(kTextChangesLeftOnPhone), storeNameOf(*session),
                                    announced, offered, session->m_nMaxObjSize);
        m_pProgress->LogEx(kLogWrn, 0, 0, 0, module().string(kTitleChangesLeftOnPhone), text, {});
    }
}

void CSMLController::warnOfRecordTooLarge(const CSMLSyncSession& session,
                                          const syncml::CSMLItemObject& firstPiece, qint64 size)
{
    if (!m_pProgress)
        return;
    // The title can come only from the first piece, as the later ones hold the rest of the record.
    // If it names nothing, the text without a title is used.
    const QString title = recordTitleOf(firstPiece.GetData());
    const QString text =
        title.isEmpty()
            ? platform::formatMessage(module().string(kTextRecordTooLarge), storeNameOf(session),
                                      size, session.m_nMaxObjSize)
            : platform::formatMessage(module().string(kTextNamedRecordTooLarge), title,
                                      storeNameOf(session), size, session.m_nMaxObjSize);
    m_pProgress->LogEx(kLogWrn, 0, 0, 0, module().string(kTitleChangesLeftOnPhone), text, {});
}

// Sends a Get for the phone's device information, in the encoding and version of the session. The
// answer comes in a later message as a Result, which firstPass takes in and which allows the
// launch.
void CSMLController::askForDeviceInfo()
{
    const QString type = deviceInfoType(m_SessionInfo.m_bWbxml != 0);
    auto get = std::make_unique<syncml::CSMLGetObject>();
    get->CreateMeta();
    get->GetMeta()->SetType(type);
    get->CreateItems();
    auto item = std::make_unique<syncml::CSMLItemObject>();
    item->SetTargetLocURI(deviceInfoUri(m_ProtocolMode.GetMode()));
    item->CreateMeta();
    item->GetMeta()->SetType(type);
    get->GetItems()->Add(std::move(item));
    // AddCommand works on a pointer to the base class that it can take over, so the Get is moved
    // into one first.
    std::unique_ptr<syncmodel::CXMLObject> command = std::move(get);
    m_MessageHandler.AddCommand(command);
}

} // namespace duzezudaruzi
