// The second pass of state 3: the phone's changes sorted into the sync sessions' lists for the
// phone application, large objects assembled from their chunks, folders recorded, Map items
// taken, and every command answered.

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/server/processing/processing.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncml/commands/alertobject.h"
#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/itemcommands.h"
#include "syncml/commands/mapobject.h"
#include "syncml/commands/statusobject.h"
#include "syncml/commands/syncobject.h"
#include "syncml/omads/omaemailobject.h"
#include "syncml/omads/omaxmlparser.h"

#include "syncmodel/progress/messagepumping.h"
#include "syncmodel/setup/devinfrecords.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>

namespace duzezudaruzi {

namespace {

using namespace std::chrono_literals;

// Bounds only the first wait in waitForSynchronizer, the one for the synchronizer to start. The
// later wait for its ids has no time limit and ends when they are ready, on a cancel or when the
// synchronizer fails.
constexpr auto kLaunchWait = 3min;
constexpr auto kWaitSlice = 100ms;

// Status codes of the phone's commands.
constexpr std::uint16_t kOk = 200;
constexpr std::uint16_t kItemAdded = 201;
constexpr std::uint16_t kDeletedWithoutArchive = 210;
constexpr std::uint16_t kNotDeleted = 211;
constexpr std::uint16_t kChunkAccepted = 213;
constexpr std::uint16_t kForbidden = 403;
constexpr std::uint16_t kNotAllowed = 405;
constexpr std::uint16_t kFeatureNotSupported = 406;
constexpr std::uint16_t kSizeRequired = 411;
constexpr std::uint16_t kIncompleteCommand = 412;
constexpr std::uint16_t kTooLarge = 413;
constexpr std::uint16_t kAlreadyExists = 418;
constexpr std::uint16_t kSizeMismatch = 424;
constexpr std::uint16_t kMoveFailed = 428;
constexpr std::uint16_t kCommandFailed = 500;
constexpr std::uint16_t kNotImplemented = 501;
// Sent by checkAbandonedChunk as the code of an Alert, not as the status of a command.
constexpr std::uint16_t kChunkNotReceived = 223;

constexpr char16_t kFolderType[] = u"application/vnd.omads-folder+xml";
constexpr char16_t kBookmarkRoot[] = u"50000";

/// The synchronisation mode bits that close a data type to the phone's changes.
constexpr std::uint16_t kNoChangesFromPhone = 0x12;

bool isDataCommand(const QString& name)
{
    return name == u"Add" || name == u"Replace" || name == u"Delete";
}

// Whether a command within an Atomic gets 500 instead of its normal handling. The second list
// counts for versions other than 1.0: a Get inside an Atomic is refused there, while under 1.0 it
// still goes to ProcessDevInfGet.
bool isInsideAtomicRefused(const QString& name, std::int16_t version)
{
    static const QStringList always = {u"Add"_qs,     u"Delete"_qs,   u"Copy"_qs, u"Map"_qs,
                                       u"Replace"_qs, u"Sequence"_qs, u"Sync"_qs};
    static const QStringList later = {u"Exec"_qs, u"Get"_qs, u"Move"_qs, u"Alert"_qs};
    return always.contains(name) || (version != syncml::kSyncML10 && later.contains(name));
}

// What the phone's folder object says of itself. The folder's id and its parent's id come from the
// item around it.
struct FolderObject
{
    QString name;
    QString role;
};

std::optional<FolderObject> readFolderObject(const syncml::CSMLItemObject& item)
{
    syncmodel::CStreamHandler stream(item.GetData());
    syncml::COMAXMLParser parser(&stream);
    parser.ParseStream(false, false, true);
    syncmodel::CTagPtrArray& tags = parser.GetTokens();
    // Pairing has to come before GetMatchIndex is read below: the index of the matching end tag
    // bounds the part that the folder object parses.
    tags.PairTags({}, false);
    const int start = tags.FindTag(u"Folder"_qs, syncmodel::kStartTag, 0, -1);
    if (start < 0)
        return std::nullopt;
    syncml::COMAFolderObject folder;
    if (folder.Parse(&tags, &stream, start, tags.GetAt(start)->GetMatchIndex()) < 0)
        return std::nullopt;
    return FolderObject{folder.GetFolderName(), folder.GetRole()};
}

// Leaves the indexes of the lists alone, so a caller that changes a record already in a list has
// to call Reindex afterwards.
void describeFolder(syncmodel::CSyncMLFolderInfo& record, const QString& uid, const QString& name,
                    const QString& role, const QString& parent)
{
    record.FolderUID = uid;
    record.FolderName = name;
    record.FolderType = role;
    record.ParentUID = parent;
}

/// A mail folder of the phone takes the place of the one of its role; a bookmark folder is a new
/// one. The lists' indexes take a new record in as it is added, so one is described first: a
/// folder changed in place has the whole index made again, which at each of many new folders
/// would cost the square of their number.
void recordFolder(syncmodel::CSyncMLFolders& folders, const FolderObject& object,
                  const QString& uid, const QString& parent, bool email)
{
    // When no record has the role yet, the mail folder is added below like a new one and keeps its
    // role as its type. A bookmark folder gets the type FOLDER whatever role it names.
    if (email) {
        if (syncmodel::CSyncMLFolderInfo* record = folders.FindByType(object.role)) {
            describeFolder(*record, uid, object.name, object.role, parent);
            folders.Reindex();
            return;
        }
    }
    // A bookmark folder's name loses its backslashes, so "News\Tech" is recorded as "NewsTech"; a
    // mail folder's name is kept as sent.
    QString name = object.name;
    if (!email)
        name.remove(u'\\');
    auto made = std::make_unique<syncmodel::CSyncMLFolderInfo>();
    describeFolder(*made, uid, name, email ? object.role : u"FOLDER"_qs, parent);
    folders.Folders->Add(std::move(made));
}

// An item holds its bytes and its text apart, so both must be empty before it counts as having no
// data.
bool hasNoData(const syncml::CSMLItemObject& item)
{
    return item.GetData().IsEmpty() && item.GetDataText().isEmpty();
}

} // namespace

// The references come from the item if there is one; otherwise emptyRefs sets them empty, and
// without it they stay as MakeStatus left them. NoResp is not looked at here, so a caller that
// must honour it asks answers() first.
void CSMLController::queueStatus(const syncmodel::CXMLObject& command, std::uint16_t code,
                                 const syncml::CSMLItemObject* item, bool emptyRefs)
{
    std::unique_ptr<syncml::CSMLStatusObject> status = MakeStatus(*this, command, code);
    if (!status)
        return;
    if (item) {
        status->SetTargetRef(item->GetTargetLocURI());
        status->SetSourceRef(item->GetSourceLocURI());
    } else if (emptyRefs) {
        status->SetTargetRef({});
        status->SetSourceRef({});
    }
    QueueCommand(std::move(status), nullptr, true, true);
}

// Silence can be asked for by the session or by the single command, and either is enough. An
// element that is not a command object follows the session's flag alone.
bool CSMLController::answers(const syncmodel::CXMLObject& command) const
{
    const auto* cmd = dynamic_cast<const syncml::CSMLCmdObject*>(&command);
    return !m_SessionInfo.m_bNoResp && !(cmd && cmd->GetNoResp());
}

// Walks the message's tokens in order, while three locals carry what earlier elements mean for
// later ones: the session of the open Sync, being inside an Atomic, and a refusal still due. They
// start afresh at each call. A half-received large object is held in members instead, so it can go
// on in the next message.
void CSMLController::processSyncData()
{
    CSMLSyncSession* current = nullptr;
    bool insideAtomic = false;
    bool refuseNext = false;
    const std::int16_t version = m_ProtocolMode.GetMode();
    for (int i = m_nMsgStartToken; i <= m_nMsgEndToken; ++i) {
        syncmodel::CXMLObject* element = m_IncomingObjects.GetAt(i);
        if (!element)
            continue;
        // This must run before the element is handled: takeChunk appends the next item to the
        // pending object without comparing ids, so a different object has to be noticed here or
        // its data would be mixed in.
        if (m_SessionInfo.m_bSupportLargeObject && m_bChunkPending && m_pPendingItem)
            checkAbandonedChunk(*element, refuseNext);
        const QString& name = element->GetName();
        const bool start = element->GetType() == syncmodel::kXmlElement;
        // An end tag only closes a scope. After the end of a Sync there is no session, and a data
        // command that follows is refused.
        if (!start) {
            if (name == u"Sync")
                current = nullptr;
            else if (name == u"Atomic")
                insideAtomic = false;
            continue;
        }
        // Of these four only Alert is in the lists of isInsideAtomicRefused, so this pass answers
        // an Alert inside an Atomic and passes over the rest without a status.
        if (name == u"SyncHdr" || name == u"Alert" || name == u"Results" || name == u"Put") {
            if (insideAtomic && isInsideAtomicRefused(name, version))
                queueStatus(*element, kCommandFailed, nullptr, true);
            continue;
        }
        // A Sync inside an Atomic stops here as well: startSync is not called for it, and the data
        // commands that it holds are refused by the same test.
        if (insideAtomic && isInsideAtomicRefused(name, version)) {
            queueStatus(*element, kCommandFailed, nullptr, true);
            continue;
        }
        if (auto* status = dynamic_cast<syncml::CSMLStatusObject*>(element)) {
            ProcessIncomingStatus(*this, m_pHelper.get(), status, m_pProgress);
        } else if (isDataCommand(name)) {
            // Without an open Sync of a known session there is no list to put the change in; the
            // answer is then 500 under version 1.0 and 501 under later ones.
            auto* command = dynamic_cast<syncml::CSMLARDBaseObject*>(element);
            if (current && command)
                processDataCommand(*command, current, refuseNext);
            else
                queueStatus(*element,
                            version == syncml::kSyncML10 ? kCommandFailed : kNotImplemented,
                            nullptr, true);
        } else if (name == u"Map") {
            processMap(*element);
        } else if (auto* sync = dynamic_cast<syncml::CSMLSyncObject*>(element)) {
            // False means that the wait for the synchronizer came to nothing. The rest of the
            // message is left alone, because the session may already have been ended or moved to
            // another state.
            if (!startSync(*sync, current))
                return;
        } else if (name == u"Atomic") {
            // The Atomic itself gets 406, and the flag then has the refused commands inside it
            // answered with 500 until its end tag.
            queueStatus(*element, kFeatureNotSupported, nullptr, true);
            insideAtomic = true;
        } else if (auto* get = dynamic_cast<syncml::CSMLGetObject*>(element)) {
            ProcessDevInfGet(*this, m_pHelper.get(), get);
        } else if (name == u"Exec" || name == u"Search") {
            queueStatus(*element, kForbidden, nullptr);
        } else if (auto* move = dynamic_cast<syncml::CSMLMoveObject*>(element)) {
            processMove(*move, current);
        } else if (name == u"Copy") {
            queueStatus(*element, kNotAllowed, nullptr);
        } else if (name == u"Sequence") {
            queueStatus(*element, kCommandFailed, nullptr);
        }
    }
}

// Finds out whether the phone has left a large object unfinished, by looking at the command that
// comes next. Another data command than the one that began the object, or a Sequence, Copy, Move
// or Atomic, drops it; so does the same command with no items or with an item of other ids. Other
// elements, such as a Status, leave it pending.
void CSMLController::checkAbandonedChunk(syncmodel::CXMLObject& element, bool& refuseNext)
{
    const QString& name = element.GetName();
    if (element.GetType() != syncmodel::kXmlElement)
        return;
    bool abandon = false;
    if ((isDataCommand(name) && name != m_strPendingCmd) || name == u"Sequence" || name == u"Copy"
        || name == u"Move" || name == u"Atomic") {
        abandon = true;
    } else if (isDataCommand(name)) {
        auto* command = dynamic_cast<syncml::CSMLARDBaseObject*>(&element);
        if (!command || !command->GetItems() || command->GetItems()->IsEmpty()) {
            abandon = true;
        } else {
            for (const auto& item : *command->GetItems()) {
                const bool same = item->GetTargetLocURI() == m_pPendingItem->GetTargetLocURI()
                                  && item->GetSourceLocURI() == m_pPendingItem->GetSourceLocURI();
                if (!same) {
                    abandon = true;
                    break;
                }
                // An item without MoreData is the last chunk, and those after it are objects of
                // their own. With object 17 pending, an Add that holds the end of 17 and then 18
                // is therefore no reason to drop 17.
                if (!item->GetMoreData())
                    break;
            }
        }
    }
    if (!abandon)
        return;
    // The Alert names the object by the ids of the pending item, so it has to be built before that
    // item is reset below.
    auto alert = std::make_unique<syncml::CSMLAlertObject>();
    alert->SetAlertCode(kChunkNotReceived);
    alert->CreateItems();
    auto item = std::make_unique<syncml::CSMLItemObject>();
    item->SetTargetLocURI(m_pPendingItem->GetTargetLocURI());
    item->SetSourceLocURI(m_pPendingItem->GetSourceLocURI());
    alert->GetItems()->Add(std::move(item));
    QueueCommand(std::move(alert), nullptr, true, true);
    m_bChunkPending = 0;
    m_pPendingItem.reset();
    refuseNext = true;
}

// Shows receiving progress until m_bStarted is set. The flag is a plain integer, so atomic_ref is
// what makes the read atomic. The count is capped at 32767 to fit the 16-bit progress values:
// 40000 changes show as 32767.
void CSMLController::reportReceiving(CSMLSyncSession& session)
{
    if (!m_pProgress || std::atomic_ref<std::int32_t>(m_SessionInfo.m_bStarted).load())
        return;
    // A phone may announce fewer changes than it sends, or none at all: the range then grows
    // to hold what has come, so that the value never passes its end.
    const auto received = std::int16_t(std::min<int>(session.m_wChangeCount, 0x7FFF));
    m_pProgress->SetRange(0, std::max(session.m_nNumberOfChanges, received));
    m_pProgress->SetValue(received);
    if (m_nStage == PACKAGE_FOUR || m_nStage == PACKAGE_FIVE)
        m_pProgress->SetStageValue(6, received);
}

void CSMLController::processDataCommand(syncml::CSMLARDBaseObject& command,
                                        CSMLSyncSession* session, bool& refuseNext)
{
    m_bDataReceived = 1;
    reportReceiving(*session);
    if (!command.GetItems())
        return;
    const int index = syncmodel::MapTypeCode(std::int16_t(session->m_wDataType));
    const std::uint16_t mode = m_pEngineSession->m_SynchSetup.GetDataSynchMode(index);
    // Both bits of the mask must be set: a mode of 0x12 closes the data type, while 0x10 or 0x02
    // alone lets the changes through. Each item of a closed type still counts as offered and gets
    // a 500 of its own.
    if ((mode & kNoChangesFromPhone) == kNoChangesFromPhone) {
        for (const auto& item : *command.GetItems()) {
            ++session->m_nChangesOffered;
            std::unique_ptr<syncml::CSMLStatusObject> status =
                MakeStatus(*this, command, kCommandFailed);
            status->SetTargetRef(item->GetTargetLocURI());
            status->SetSourceRef(item->GetSourceLocURI());
            QueueCommand(std::move(status), nullptr, true, true);
        }
        return;
    }
    for (const auto& item : *command.GetItems())
        processDataItem(command, *item, *session, refuseNext);
}

void CSMLController::processDataItem(syncml::CSMLARDBaseObject& command,
                                     syncml::CSMLItemObject& item, CSMLSyncSession& session,
                                     bool& refuseNext)
{
    // A large object counts once, at its first chunk; the chunks that follow find it pending and
    // are not counted again. m_nChangesOffered takes in refused items too, whereas m_wChangeCount
    // grows only for those put in a list.
    if (!m_bChunkPending || !m_pPendingItem)
        ++session.m_nChangesOffered;
    const QString& name = command.GetName();
    const QString client = item.GetSourceLocURI();
    const bool reply = answers(command);
    // Only a Delete of an id the session knows reaches the list. It is answered with 200 if an
    // archive was asked for and with 210 if not; an unknown id gets 211 and changes nothing.
    if (name == u"Delete") {
        if (session.IsKnownID(client)) {
            session.m_IncomingDeleteArray.Add(&item);
            ++session.m_wChangeCount;
            const auto* remove = dynamic_cast<const syncml::CSMLDeleteObject*>(&command);
            if (reply)
                queueStatus(command, remove && remove->GetArchive() ? kOk : kDeletedWithoutArchive,
                            &item);
        } else if (reply) {
            queueStatus(command, kNotDeleted, &item);
        }
        return;
    }

    // The item's own Meta goes before the command's, which is read only when the item has none.
    const QString type = item.GetMeta()      ? item.GetMeta()->GetType()
                         : command.GetMeta() ? command.GetMeta()->GetType()
                                             : QString();
    // In a mail store only an Add can bring a folder, in a bookmark store a Replace can as well.
    // Deletes have returned above, so a folder is deleted like any other item.
    const bool folderStore = (name == u"Add" && session.m_wDataType == _OMA_EMAIL_DT_)
                             || session.m_wDataType == _BKM_DT_;
    if (folderStore && type == QString::fromUtf16(kFolderType)) {
        processFolderItem(command, item, session);
        return;
    }
    // An Add of an item that the server knows, as a phone sends one whose addition a session
    // cut short never confirmed to it, is the phone's version of that item, with what its user
    // changed since: it is taken as a change. Refused, the change would wait for a later session
    // while this one read as complete; in a slow sync, which compares every item that the phone
    // holds with the PC's, the item would leave the comparison and the PC's copy would come to
    // the phone as an item of its own.
    const bool isKnownAdd = name == u"Add" && session.IsKnownID(client);
    const QString storedAs = isKnownAdd ? u"Replace"_qs : name;
    // The first item to get this far after an abandoned object is refused with 500, and clearing
    // the flag limits the refusal to that one item.
    if (refuseNext) {
        refuseNext = false;
        if (reply)
            queueStatus(command, kCommandFailed, &item);
        return;
    }
    // The mark for a field-level change may be on the item or on the command, and one of them is
    // enough.
    bool fieldLevel = item.GetMeta() && item.GetMeta()->GetFieldLevel();
    if (!fieldLevel && command.GetMeta())
        fieldLevel = command.GetMeta()->GetFieldLevel();
    // A bookmark whose parent cannot be placed is passed on as a field-level change even if the
    // phone sent it as a full Replace. Because storedAs is tested, this also covers an Add of a
    // known bookmark.
    if (storedAs == u"Replace" && session.m_wDataType == _BKM_DT_)
        fieldLevel = fieldLevel || !knowsBookmarkFolder(session, item.GetSourceParentLocURI());

    std::uint16_t code = 0;
    // A pending object sends the item to takeChunk even without MoreData, since that is how its
    // last chunk arrives.
    if (m_SessionInfo.m_bSupportLargeObject && (m_bChunkPending || item.GetMoreData()))
        code = takeChunk(command, item, session, fieldLevel, storedAs);
    else
        code = storeCompleteItem(storedAs, item, session, fieldLevel);
    if (reply && code)
        queueStatus(command, code, &item);
}

/// Whether a bookmark's parent is a folder the session can place it in: the phone's top folder,
/// a folder the synchronizer knows, or one the phone sent earlier in this session. A bookmark of
/// a new folder is new too; taken as a field-level change, it would never reach the PC.
bool CSMLController::knowsBookmarkFolder(const CSMLSyncSession& session, const QString& id) const
{
    if (id.isEmpty() || id == u"/" || id == QString::fromUtf16(kBookmarkRoot)
        || session.IsReceivedFolderID(id))
        return true;
    for (auto* folders : {session.m_pFolders.get(), session.m_pRssFolders.get()}) {
        if (folders && folders->FindByUID(id))
            return true;
    }
    return false;
}

// Runs in two parts: with an object pending, the item's data is appended to it; otherwise the item
// begins a new one and its announced size is checked. With 1000 bytes announced, chunks of 400,
// 400 and 200 give 213, 213 and then the status of the stored item. A third chunk of 400 would
// make 1200 and give 424.
std::uint16_t CSMLController::takeChunk(syncml::CSMLARDBaseObject& command,
                                        syncml::CSMLItemObject& item, CSMLSyncSession& session,
                                        bool fieldLevel, const QString& storedAs)
{
    const QString& name = command.GetName();
    if (m_bChunkPending && m_pPendingItem) {
        syncmodel::CByteStream data = m_pPendingItem->GetData();
        data.Append(item.GetData());
        // An object that grows past the size it announced is refused at once, so that a
        // phone cannot make it grow without bound.
        if (data.GetLength() > m_nPendingSize) {
            m_bChunkPending = 0;
            m_pPendingItem.reset();
            return kSizeMismatch;
        }
        m_pPendingItem->SetData(data);
        if (item.GetMoreData())
            return kChunkAccepted;
        // The last chunk has to bring the object to exactly its announced size; a shorter one is
        // dropped with 424 and never reaches the session's lists.
        const bool complete = data.GetLength() == m_nPendingSize;
        m_bChunkPending = 0;
        if (!complete) {
            m_pPendingItem.reset();
            return kSizeMismatch;
        }
        // The item of the last chunk becomes the whole object. Its data must be replaced before it
        // is stored, or the list would receive an item that holds only the final piece.
        item.SetData(data);
        item.SetMoreData(false);
        m_pPendingItem.reset();
        return storeCompleteItem(storedAs, item, session, fieldLevel);
    }
    // The size may be on the item or on the command. An empty size on the item falls back to the
    // command's, and if there is no number at all, or a negative one, the answer is 411.
    QString announced = item.GetMeta() ? item.GetMeta()->GetSize() : QString();
    if (announced.isEmpty() && command.GetMeta())
        announced = command.GetMeta()->GetSize();
    bool ok = false;
    const qint64 size = announced.toLongLong(&ok);
    if (!ok || size < 0)
        return kSizeRequired;
    // Tested before anything is kept, so an object over the session's limit leaves no pending
    // state behind. It also comes before the size is narrowed to 32 bits below.
    if (size > session.m_nMaxObjSize) {
        warnOfRecordTooLarge(session, item, size);
        return kTooLarge;
    }
    // The name as the phone sent it is kept, not storedAs: checkAbandonedChunk compares it with
    // the name of the next command. For an Add of a known item, "Replace" here would make the next
    // Add chunk look like a different command and drop the object.
    m_strPendingCmd = name;
    auto pending = std::make_unique<syncml::CSMLItemObject>();
    pending->SetTargetLocURI(item.GetTargetLocURI());
    pending->SetSourceLocURI(item.GetSourceLocURI());
    pending->SetData(item.GetData());
    m_pPendingItem = std::move(pending);
    m_nPendingSize = std::int32_t(size);
    m_bChunkPending = 1;
    // The first chunk alone can already be longer than the announced size, for example 500 bytes
    // for an object of 300; it is then dropped like a later overrun.
    if (m_pPendingItem->GetData().GetLength() > m_nPendingSize) {
        m_bChunkPending = 0;
        m_pPendingItem.reset();
        return kSizeMismatch;
    }
    return kChunkAccepted;
}

// Puts a whole item in the list for its kind of change and returns the status for the phone. Takes
// the name to store under, which for an Add of a known item is "Replace".
std::uint16_t CSMLController::storeCompleteItem(const QString& name, syncml::CSMLItemObject& item,
                                                CSMLSyncSession& session, bool fieldLevel)
{
    ++session.m_wChangeCount;
    if (name == u"Add") {
        session.m_IncomingAddArray.Add(&item);
        return kItemAdded;
    }
    // A Replace without any data has no content to put in place of the old, so it goes with the
    // field-level changes.
    if (fieldLevel || hasNoData(item))
        session.m_IncomingFieldLevelReplaceArray.Add(&item);
    else
        session.m_IncomingReplaceArray.Add(&item);
    // A Replace of an id the session does not know is answered as an addition, with 201.
    return session.IsKnownID(item.GetSourceLocURI()) ? kOk : kItemAdded;
}

// Mail folders go into the engine's SyncML setup and are answered at once, without a place among
// the session's changes. Bookmark folders go into a list of the session, are counted as changes
// and are put in the hierarchy list too.
void CSMLController::processFolderItem(syncml::CSMLARDBaseObject& command,
                                       syncml::CSMLItemObject& item, CSMLSyncSession& session)
{
    const bool email = session.m_wDataType == _OMA_EMAIL_DT_;
    const QString client = item.GetSourceLocURI();
    syncmodel::CSyncMLFolders* folders = nullptr;
    if (email) {
        if (!m_pEngineSession->m_SyncMLSetup.GetFolders())
            m_pEngineSession->m_SyncMLSetup.SetFolders(
                std::make_unique<syncmodel::CSyncMLFolders>());
        folders = m_pEngineSession->m_SyncMLSetup.GetFolders();
    } else {
        if (!session.m_pReceivedFolders)
            session.m_pReceivedFolders = std::make_unique<syncmodel::CSyncMLHierarchyFolders>();
        folders = session.m_pReceivedFolders.get();
    }
    if (!folders->Folders)
        folders->Folders = std::make_unique<syncmodel::CBaseSetupArray>();

    // The phone's top bookmark folder is not recorded as a folder and gets 418, yet its item still
    // joins the hierarchy list and its id the received ones.
    const bool root = !email && client == QString::fromUtf16(kBookmarkRoot);
    // A folder whose id is already in the list is not recorded a second time when the phone sends
    // it again.
    if (!folders->FindByUID(client) && !root) {
        if (std::optional<FolderObject> object = readFolderObject(item))
            recordFolder(*folders, *object, client, item.GetSourceParentLocURI(), email);
    }
    if (email) {
        queueStatus(command, kOk, &item);
        return;
    }
    session.m_IncomingHierarchyArray.Add(&item);
    if (!session.m_pReceivedFolderIDs)
        session.m_pReceivedFolderIDs = std::make_unique<CIdentifierList>();
    session.m_pReceivedFolderIDs->Add(client);
    ++session.m_wChangeCount;
    if (answers(command))
        queueStatus(command, root ? kAlreadyExists : kOk, &item);
}

// Makes the session named by the Sync the current one, after the synchronizer is ready if it was
// launched. Returns false only when that wait fails; an unknown session is answered with 500 and
// the pass goes on.
bool CSMLController::startSync(syncml::CSMLSyncObject& sync, CSMLSyncSession*& current)
{
    if (m_bEngineLaunched && !waitForSynchronizer())
        return false;
    CSMLSyncSession* session = m_pEngineSession->FindSyncSession(sync.GetSourceLocURI());
    if (session) {
        // The larger count is kept, so a later Sync for the same session that gives no number does
        // not undo an earlier one: 120 followed by 0 stays 120. The value is capped at 32767
        // before it is narrowed.
        session->m_nNumberOfChanges = std::max<std::int16_t>(
            session->m_nNumberOfChanges, std::int16_t(std::min(sync.GetNumberOfChanges(), 0x7FFF)));
        if (session != current)
            reportReceiving(*session);
        current = session;
        if (const syncml::CSMLMetaObject* meta = sync.GetMeta()) {
            // The session's limit can only grow here, to the larger of its own and the phone's;
            // takeChunk measures new large objects against it.
            if (m_SessionInfo.m_bSupportLargeObject && meta->GetMaxObjSize() > 0) {
                session->m_nClientMaxObjSize = meta->GetMaxObjSize();
                session->m_nMaxObjSize = std::max(session->m_nMaxObjSize, meta->GetMaxObjSize());
            }
            // A negative value stands for no FreeID in the Meta, so 0, no ids left, is still taken
            // over.
            if (meta->GetFreeID() >= 0)
                session->m_nFreeIDs = meta->GetFreeID();
        }
    }
    std::unique_ptr<syncml::CSMLStatusObject> status =
        MakeStatus(*this, sync, session && m_bEngineLaunched ? kOk : kCommandFailed);
    if (status && answers(sync)) {
        status->SetTargetRef(sync.GetTargetLocURI());
        status->SetSourceRef(sync.GetSourceLocURI());
        QueueCommand(std::move(status), nullptr, true, true);
    }
    return true;
}

// Waits in two steps, first for the synchronizer to start and then for its ids, and is true only
// once it is running with the ids ready. Both loops wait in slices of 100 ms that pump messages,
// so the thread goes on handling them. A missing progress object counts as a cancel.
bool CSMLController::waitForSynchronizer()
{
    timingMark(u"Waiting for Synch Engine Launch (2)"_qs);
    CSMLEngineSession& engine = *m_pEngineSession;
    const auto cancelled = [&] { return !m_pProgress || m_pProgress->Aborted(); };
    QElapsedTimer waited;
    waited.start();
    while (!engine.SynchronizerStarted() && !engine.GetSyncSessions()->AllStopped()
           && !cancelled()) {
        if (waited.elapsed() >= std::chrono::milliseconds(kLaunchWait).count()) {
            giveUpWaiting();
            return false;
        }
        syncmodel::WaitAndPumpMessages(kWaitSlice);
    }
    // Also reached when the first loop ended through a cancel or because all sessions had stopped;
    // the second loop then finds the reason and returns false.
    m_hUpdateSourceEvent->set();

    timingMark(u"Waiting for UIDs from Synch Engine"_qs);
    while (!(engine.m_wSynchState == kSynchRunning && engine.m_bUIDsReady)) {
        if (cancelled())
            return false;
        if (engine.m_bSynchFailed || engine.m_wSynchState == kSynchReturned) {
            // The synchronizer has ended without the ids: the wait ends here, with or without
            // a graceful cancel, and the answer tells the phone.
            giveUpWaiting();
            return false;
        }
        syncmodel::WaitAndPumpMessages(kWaitSlice);
    }
    return true;
}

void CSMLController::giveUpWaiting()
{
    // With a graceful cancel the session is not ended here: the state moves on to sending a
    // response, so the phone still gets an answer.
    if (m_bGracefulCancel) {
        SetState(SEND_RESPONSE_MESSAGE);
        m_bCancelRequested = 1;
        return;
    }
    TerminateSession(false);
    // Set after TerminateSession, so that this result is the one that stands.
    m_hrResult = kCancelled;
}

// Hands the Map's items to the session and gathers their id pairs, target first and then source,
// leaving out a pair with an empty id. A Map for an unknown session or without items is answered
// with 500.
void CSMLController::processMap(syncmodel::CXMLObject& element)
{
    auto* map = dynamic_cast<syncml::CSMLMapObject*>(&element);
    CSMLSyncSession* session = map && m_pEngineSession
                                   ? m_pEngineSession->FindSyncSession(map->GetSourceLocURI())
                                   : nullptr;
    bool taken = false;
    std::vector<CKeptIdentifierPairs::Pair> pairs;
    if (session && map->GetMapItems()) {
        for (const auto& item : *map->GetMapItems()) {
            session->m_IncomingMapItemArray.Add(item.get());
            taken = true;
            const auto* pair = dynamic_cast<const syncml::CSMLMapItemObject*>(item.get());
            if (pair && !pair->GetTargetLocURI().isEmpty() && !pair->GetSourceLocURI().isEmpty())
                pairs.emplace_back(pair->GetTargetLocURI(), pair->GetSourceLocURI());
        }
    }
    // The phone forgets the pairs of a Map that the server confirmed: they are kept on disk first,
    // and a Map whose pairs cannot be kept is refused, so that the phone gives them again.
    const bool keptOnDisk = !session || keepMapPairs(*session, pairs);
    // Tested only after the pairs are kept: a session that wants no responses still has its pairs
    // written.
    if (m_SessionInfo.m_bNoResp)
        return;
    std::unique_ptr<syncml::CSMLStatusObject> status =
        MakeStatus(*this, element, taken && keptOnDisk ? kOk : kCommandFailed);
    if (map) {
        status->SetTargetRef(map->GetTargetLocURI());
        status->SetSourceRef(map->GetSourceLocURI());
    }
    QueueCommand(std::move(status), nullptr, true, true);
}

// Checks in a fixed order, and the first that fails decides the answer: no open Sync 500, a flat
// data store 405, no items 412. After that each item gets a status of its own, so one Move can
// succeed for some items and fail for others.
void CSMLController::processMove(syncml::CSMLMoveObject& move, CSMLSyncSession* session)
{
    const bool reply = answers(move);
    if (!session) {
        if (reply)
            queueStatus(move, kCommandFailed, nullptr);
        return;
    }
    const bool hierarchical =
        session->m_wDataType == _RFC822_EMAIL_DT_
        || (session->m_pClientDataStore && session->m_pClientDataStore->Hierarchical);
    if (!hierarchical) {
        if (reply)
            queueStatus(move, kNotAllowed, nullptr);
        return;
    }
    if (!move.GetItems() || move.GetItems()->IsEmpty()) {
        if (reply)
            queueStatus(move, kIncompleteCommand, nullptr);
        return;
    }
    for (const auto& item : *move.GetItems()) {
        const QString parent = item->GetSourceParentLocURI();
        // The new parent may be the top folder, an id the session knows, or a folder the phone
        // sent earlier in this session. Any other parent gives 428, and the item is not listed.
        const bool known =
            parent == u"/" || session->IsKnownID(parent) || session->IsReceivedFolderID(parent)
            || (session->m_wDataType == _BKM_DT_ && parent == QString::fromUtf16(kBookmarkRoot));
        // A move is listed as a field-level change, not as a full Replace, so it is not taken for
        // new content of the item.
        if (known)
            session->m_IncomingFieldLevelReplaceArray.Add(item.get());
        if (reply)
            queueStatus(move, known ? kOk : kMoveFailed, item.get());
    }
}

} // namespace duzezudaruzi
