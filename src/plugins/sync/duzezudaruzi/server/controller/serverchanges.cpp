// State 4: the PC's changes for the phone, once the synchronizer has written them. Per sync
// session one Sync with its Deletes, folder Adds, Replaces, Moves, folder Deletes and Adds, as
// many as fit; large items in chunks; Adds held back while the phone has no free ids.

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/phoneapp/applicationkeys.h"

#include "syncapi/logtypes.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/itemcommands.h"
#include "syncml/commands/mapobject.h"
#include "syncml/objects/cmdobject.h"

#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/xml/streamhandler.h"

#include <QHash>

namespace duzezudaruzi {

namespace {

constexpr int kTextAddDropped = 4024;
constexpr int kTextReplaceDropped = 4025;
constexpr int kTextTooLarge = 4048;
constexpr int kTextNoFreeIds = 4015;
/// Bytes of a chunk kept free for what its command adds around the data.
constexpr int kChunkReserve = 10;
/// The data type's synchronisation mode sends nothing to the phone.
constexpr std::uint16_t kNothingToPhone = 0x01;

/// The outgoing lists in the order they are sent.
enum ListKind { kDeletes, kFolderAdds, kReplaces, kMoves, kFolderDeletes, kAdds };

// Folder Adds and Adds make something new on the phone, so each one sent takes one of its free
// ids. sendList stops such a list at zero free ids, and countSent lowers the count.
bool usesFreeIds(ListKind kind)
{
    return kind == kFolderAdds || kind == kAdds;
}

// These are the kinds that sendChunk can rebuild, as it makes either an Add or a Replace. A Delete
// or a Move that finds the message full waits whole for the next one.
bool isChunked(ListKind kind)
{
    return kind == kFolderAdds || kind == kReplaces || kind == kAdds;
}

// What these lists send is added back to the free ids at the end of sendList, so their place
// before the lists of Adds matters.
bool freesIds(ListKind kind)
{
    return kind == kDeletes || kind == kFolderDeletes;
}

// Gives null for a command that holds no items, so callers test the result before they read the
// parent or the data.
syncml::CSMLItemObject* firstItem(syncmodel::CXMLObject* command)
{
    auto* holder = dynamic_cast<syncml::CSMLItemHolder*>(command);
    return holder && holder->GetItems() ? holder->GetItems()->GetAt(0) : nullptr;
}

// The status object hangs on two unrelated command classes, so both are tried. Null for any other
// kind of command, which callers must allow for.
CEntryStatusObject* entryStatusOf(syncmodel::CXMLObject* command)
{
    if (auto* data = dynamic_cast<syncml::CSMLARDBaseObject*>(command))
        return data->GetEntryStatus();
    if (auto* move = dynamic_cast<syncml::CSMLMoveObject*>(command))
        return move->GetEntryStatus();
    return nullptr;
}

QString cmdIdOf(syncmodel::CXMLObject* command)
{
    auto* cmd = dynamic_cast<syncml::CSMLCmdObject*>(command);
    return cmd ? cmd->GetCmdID() : QString();
}

// Stays empty when the command has no status or its status has no entry; the log line is then
// written without a record text.
QString recordText(syncmodel::CXMLObject* command)
{
    CEntryStatusObject* status = entryStatusOf(command);
    QString text;
    if (status && status->m_pEntry)
        syncmodel::EntryToText(text, status->m_pEntry.get(), nullptr, true);
    return text;
}

// Moves are not in this sum. sendSession adds them itself for the number of changes it announces,
// while the progress range goes without them.
int totalOutgoing(const CSMLSyncSession& session)
{
    return session.m_OutgoingDeleteArray.GetSize() + session.m_OutgoingReplaceArray.GetSize()
           + session.m_OutgoingAddArray.GetSize() + session.m_OutgoingHierarchyDeleteArray.GetSize()
           + session.m_OutgoingHierarchyAddArray.GetSize();
}

// Returns the session's own list by reference: what callers remove from it or put back changes
// what later messages will carry.
syncmodel::CXMLObjectArray& listOf(CSMLSyncSession& session, ListKind kind)
{
    switch (kind) {
    case kDeletes:
        return session.m_OutgoingDeleteArray;
    case kFolderAdds:
        return session.m_OutgoingHierarchyAddArray;
    case kReplaces:
        return session.m_OutgoingReplaceArray;
    case kMoves:
        return session.m_OutgoingMoveArray;
    case kFolderDeletes:
        return session.m_OutgoingHierarchyDeleteArray;
    case kAdds:
    default:
        return session.m_OutgoingAddArray;
    }
}

} // namespace

// Fills one message with the PC's changes. It either moves on to SEND_RESPONSE_MESSAGE, ends the
// session, or returns with the state unchanged while the synchronizer is still writing.
void CSMLController::updateResponse()
{
    // With a cancel, another stage or a message that is already full, nothing can be added, so the
    // message goes as it stands.
    if (m_bCancelRequested || m_nStage != PACKAGE_FOUR || m_bBufferFull) {
        SetState(SEND_RESPONSE_MESSAGE);
        return;
    }
    timingMark(u"Waiting for Updates from Synch Engine"_qs);
    if (!m_pEngineSession) {
        SetState(SEND_RESPONSE_MESSAGE);
        return;
    }
    // Both are needed: a synchronizer that is running may not have finished the outgoing lists,
    // and sending from them early would miss changes.
    const bool ready =
        m_pEngineSession->m_wSynchState == kSynchRunning && m_pEngineSession->m_bOutgoingWritten;
    if (!ready) {
        // Waiting makes sense only while a launched synchronizer can still deliver. If it failed
        // or was not launched, the session ends here, and an error already recorded is kept in
        // preference to kRefused.
        if (m_pEngineSession->m_bSynchFailed || !m_bEngineLaunched) {
            TerminateSession(false);
            if (m_hrResult == 0)
                m_hrResult = kRefused;
        }
        return;
    }
    timingMark(u"Updating Response Data"_qs);
    // This method runs again for each further message. A total above zero shows that the lists
    // were counted before any were sent, and a new count would reset the progress.
    if (m_wOutgoingTotal == 0)
        countOutgoing();
    for (const auto& session : *m_pEngineSession->GetSyncSessions()) {
        if (m_bBufferFull)
            break;
        // sendSession sets this flag once a session has nothing more that it can send, so later
        // messages open no further Sync for it.
        if (session->m_bFailed)
            continue;
        // False means that the message is full. The sessions after this one get their turn in a
        // later message, when the finished ones are skipped.
        if (!sendSession(*session))
            break;
    }
    SetState(SEND_RESPONSE_MESSAGE);
}

// Sets the progress totals before anything is sent. It must run while the lists are still whole,
// because sending empties them.
void CSMLController::countOutgoing()
{
    for (const auto& session : *m_pEngineSession->GetSyncSessions()) {
        const int index = syncmodel::MapTypeCode(std::int16_t(session->m_wDataType));
        if (m_pEngineSession->m_SynchSetup.GetDataSynchMode(index) & kNothingToPhone) {
            for (ListKind kind : {kDeletes, kFolderAdds, kReplaces, kFolderDeletes, kAdds})
                listOf(*session, kind).DeleteAll();
            continue;
        }
        // The session's total is a signed 16-bit number, so it is capped: 40000 changes are shown
        // as 32767 instead of turning negative.
        session->m_nOutgoingTotal = std::int16_t(std::min(totalOutgoing(*session), 0x7FFF));
        m_wOutgoingTotal += std::uint16_t(session->m_nOutgoingTotal);
        session->m_wChangeCount = 0;
    }
    if (m_pProgress && (m_nStage == PACKAGE_FOUR || m_nStage == PACKAGE_FIVE))
        m_pProgress->SetStageRange(6, 0, std::int16_t(m_wOutgoingTotal));
}

// Runs once per session, before the first Sync, so that the announced number of changes leaves out
// what is dropped here. Without large object support nothing is dropped yet; sendList then judges
// each command by whether it can fit into a message.
void CSMLController::dropOversizedItems(CSMLSyncSession& session)
{
    session.m_bOutgoingPrepared = 1;
    if (!m_SessionInfo.m_bSupportLargeObject)
        return;
    for (ListKind kind : {kAdds, kReplaces}) {
        syncmodel::CXMLObjectArray& list = listOf(session, kind);
        for (int i = 0; i < list.GetSize(); ++i) {
            const syncml::CSMLItemObject* item = firstItem(list.GetAt(i));
            if (!item || item->GetData().GetLength() <= session.m_nClientMaxObjSize)
                continue;
            logDroppedRecord(list.GetAt(i), kind == kAdds ? kTextAddDropped : kTextReplaceDropped,
                             kTextTooLarge);
            // The step back makes the loop look at the same position again, which now holds the
            // next command.
            list.RemoveAt(i--);
        }
    }
}

// Must be called while the command still exists, since the text is read from its entry. A detail
// of 0 leaves the detail text empty.
void CSMLController::logDroppedRecord(syncmodel::CXMLObject* command, int title, int detail)
{
    if (!m_pProgress)
        return;
    CEntryStatusObject* status = entryStatusOf(command);
    m_pProgress->LogEx(kLogWrnUpd, 0, status ? status->m_wDataClass : 0, 0, module().string(title),
                       recordText(command), detail ? module().string(detail) : QString());
}

// Opens a Sync for one session, sends its lists in the order of ListKind and closes the Sync. What
// does not fit stays in the lists for the next call; the result is false once the message is full.
bool CSMLController::sendSession(CSMLSyncSession& session)
{
    if (m_pProgress) {
        // The count that follows is of the changes written to the phone: the text says so.
        const QString stage = GetApplicationStageText(
            0, syncmodel::MapTypeCode(std::int16_t(session.m_wDataType)), false,
            &m_pEngineSession->m_SynchSetup, m_pProgress, m_pTransport);
        if (!stage.isEmpty())
            m_pProgress->SetStageText(-1, stage);
        m_pProgress->SetRange(0, session.m_nOutgoingTotal);
    }
    if (!session.m_bOutgoingPrepared)
        dropOversizedItems(session);

    // SyncML 1.0 knows neither a maximum object size nor a number of changes in a Sync, so both
    // keep kNoValue there.
    const bool modern = m_ProtocolMode.GetMode() != syncml::kSyncML10;
    std::uint32_t maxObjSize = syncml::CSMLMessageHandler::kNoValue;
    std::uint32_t changes = syncml::CSMLMessageHandler::kNoValue;
    if (modern && m_SessionInfo.m_bSupportLargeObject)
        maxObjSize = std::uint32_t(session.m_nMaxObjSize);
    // The number covers the whole session, so it goes with the first Sync alone. A later Sync
    // would count only what is left and contradict it.
    if (modern && m_SessionInfo.m_bSupportNumChanges && !session.m_bSyncSent)
        changes = std::uint32_t(totalOutgoing(session) + session.m_OutgoingMoveArray.GetSize());
    // When not even the Sync fits, the message must not pass for the last of its package: the
    // Final is taken out and the full flag brings another message.
    if (m_MessageHandler.AddSync(session.m_strClientURI, session.m_strServerURI, changes,
                                 maxObjSize)
        != 0) {
        m_MessageHandler.RemoveLastFinal();
        m_bBufferFull = 1;
        return false;
    }
    if (modern)
        session.m_bSyncSent = 1;

    // A cancel skips the lists but still reaches CloseSync below, so the Sync that was opened is
    // also closed.
    if (!m_bCancelRequested) {
        for (ListKind kind : {kDeletes, kFolderAdds, kReplaces, kMoves, kFolderDeletes, kAdds}) {
            if (m_bBufferFull)
                break;
            // The phone's Map for folders sent in an earlier message has to be applied before
            // Replaces, Moves and Adds go out, because they name their parent folder by the
            // phone's id. Folder Adds have already looked up theirs in resolveFolderParents.
            if (kind == kReplaces && session.m_bHierarchyAddPending)
                applyMapItems(session);
            sendList(session, kind);
            if (kind == kFolderAdds)
                afterFolderAdds(session);
        }
    }
    const bool addsLeft =
        !session.m_OutgoingAddArray.IsEmpty() || !session.m_OutgoingHierarchyAddArray.IsEmpty();
    const bool othersLeft = !session.m_OutgoingDeleteArray.IsEmpty()
                            || !session.m_OutgoingReplaceArray.IsEmpty()
                            || !session.m_OutgoingMoveArray.IsEmpty()
                            || !session.m_OutgoingHierarchyDeleteArray.IsEmpty();
    // Set when nothing is left, or when only Adds are left and the phone has no free id for them.
    // With 5 Adds left and 0 free ids the session is finished; with 1 free id it gets another
    // Sync.
    session.m_bFailed = !othersLeft && (!addsLeft || session.m_nFreeIDs == 0) ? 1 : 0;
    m_MessageHandler.CloseSync();
    return !m_bBufferFull;
}

// Decides whether the message ends after the folder Adds. The pending flag is set even if no
// folder went, so applyMapItems runs before the Replaces if the message goes on.
void CSMLController::afterFolderAdds(CSMLSyncSession& session)
{
    const bool sentFolders = m_folderAddsSent > 0;
    session.m_bHierarchyAddPending = 1;
    // Only a message that carried a folder waits for the phone's Map before the contents.
    if (!sentFolders)
        return;
    const bool left =
        !session.m_OutgoingHierarchyAddArray.IsEmpty() || !session.m_OutgoingAddArray.IsEmpty()
        || !session.m_OutgoingReplaceArray.IsEmpty() || !session.m_OutgoingMoveArray.IsEmpty();
    // Marking the message full stops the remaining lists and brings a further message, in which
    // the phone's Map can be used. If nothing that may need a parent is left, the message goes on.
    if (left) {
        m_MessageHandler.MarkFull();
        m_bBufferFull = 1;
    }
}

void CSMLController::nameUnmappedParents(CSMLSyncSession& session, syncmodel::CXMLObjectArray& list)
{
    // A phone that has answered a message of folders without mapping them sends its Map only
    // after the package. What they hold names them by the server's id as its SourceParent,
    // which the phone resolves by its own pending mappings; waiting would hold it back for good.
    for (const auto& command : list) {
        syncml::CSMLItemObject* item = firstItem(command.get());
        if (!item || !item->GetParentPendingMark())
            continue;
        const QString parent = item->GetTargetParentLocURI();
        const auto sent = session.m_SentFolderMessages.constFind(parent);
        // Folders sent in the current message do not count, as the phone has not answered it yet.
        // A folder sent in message 3 is passed over while message 3 is built and named by the
        // server's id from message 4 on.
        if (sent == session.m_SentFolderMessages.cend() || *sent >= m_SessionInfo.m_nMsgCount)
            continue;
        item->SetSourceParentLocURI(parent);
        item->SetTargetParentLocURI(QString());
        // With the mark cleared, sendList no longer holds the command back.
        item->SetParentPendingMark(false);
    }
}

// Runs before each list of folder Adds. Parents that the phone has mapped are taken first, and
// only folders still marked afterwards can be named by the server's id.
void CSMLController::resolveFolderParents(CSMLSyncSession& session)
{
    syncmodel::CXMLObjectArray& folders = session.m_OutgoingHierarchyAddArray;
    if (session.m_bHierarchyAddPending) {
        for (const auto& command : folders)
            takeMappedParent(session, *command);
    }
    nameUnmappedParents(session, folders);
    // Folders whose parent is known go first, in their order.
    std::vector<std::unique_ptr<syncmodel::CXMLObject>> pending;
    // Sending stops when the message is full or the free ids run out, so folders that can go must
    // not stand behind ones that would be held back.
    std::vector<std::unique_ptr<syncmodel::CXMLObject>> resolved;
    for (std::unique_ptr<syncmodel::CXMLObject>& command : folders.TakeAll()) {
        const syncml::CSMLItemObject* item = firstItem(command.get());
        (item && item->GetParentPendingMark() ? pending : resolved).push_back(std::move(command));
    }
    for (auto* commands : {&resolved, &pending}) {
        for (auto& command : *commands)
            folders.Add(std::move(command));
    }
}

// Replaces the server's id of the parent by the phone's. With maps 5 to A and then A to B, a
// parent 5 becomes A and then B; if the map of A came first, the parent would stay A.
void CSMLController::takeMappedParent(CSMLSyncSession& session, syncmodel::CXMLObject& command)
{
    syncml::CSMLItemObject* item = firstItem(&command);
    if (!item)
        return;
    // Each map of the parent's id, in the order of the maps, names the parent anew; a later map
    // of the id that it then bears names it again.
    const CBorrowedObjectArray& maps = session.m_IncomingMapItemArray;
    int after = -1;
    for (;;) {
        const QString parent = item->GetTargetParentLocURI();
        const syncml::CSMLMapItemObject* map = nullptr;
        for (int position : session.m_IncomingMapIndex.WithServerId(maps, parent)) {
            // Only maps behind the last one used count. The position therefore rises with each
            // round, and two maps that name each other cannot keep the loop going.
            map = position > after
                      ? dynamic_cast<const syncml::CSMLMapItemObject*>(maps.GetAt(position))
                      : nullptr;
            if (map && map->GetTargetLocURI() == parent) {
                after = position;
                break;
            }
            map = nullptr;
        }
        if (!map)
            return;
        item->SetTargetParentLocURI(map->GetSourceLocURI());
        item->SetParentPendingMark(false);
        if (CEntryStatusObject* status = entryStatusOf(&command))
            status->m_strPhoneParentID = map->GetSourceLocURI();
    }
}

// Sends as much of one list as the message takes. Commands that are sent or dropped leave the
// list; the others return to it in their order.
bool CSMLController::sendList(CSMLSyncSession& session, int kindValue)
{
    const auto kind = ListKind(kindValue);
    syncmodel::CXMLObjectArray& list = listOf(session, kind);
    if (kind == kFolderAdds) {
        m_folderAddsSent = 0;
        resolveFolderParents(session);
    } else if (kind != kDeletes && kind != kFolderDeletes) {
        nameUnmappedParents(session, list);
    }
    // The list is taken apart and what stays is put back in its order, so that a message costs
    // the commands it carries, not the length of the list.
    std::vector<std::unique_ptr<syncmodel::CXMLObject>> commands = list.TakeAll();
    int handled = 0;
    std::size_t next = 0;
    for (; next < commands.size() && !m_bBufferFull; ++next) {
        std::unique_ptr<syncmodel::CXMLObject>& command = commands[next];
        // Running out of free ids ends this list but does not mark the message full, so the lists
        // after it still go. A count of -1 is not tracked and does not stop anything.
        if (usesFreeIds(kind) && session.m_nFreeIDs == 0) {
            logDroppedRecord(command.get(), kTextAddDropped, kTextNoFreeIds);
            break;
        }
        const syncml::CSMLItemObject* item = firstItem(command.get());
        // The parent has no id that the phone would know yet. The command goes back to its list
        // and the loop goes on, so one waiting item does not hold up the rest.
        if (kind != kDeletes && kind != kFolderDeletes && item && item->GetParentPendingMark()) {
            list.Add(std::move(command));
            continue;
        }
        // Kept because the command's owner changes when AddCommand accepts it, while countSent
        // still needs the object afterwards.
        syncmodel::CXMLObject* sent = command.get();
        const HRESULT added = m_MessageHandler.AddCommand(command);
        if (added == 0) {
            ++handled;
            countSent(session, kind, sent);
            continue;
        }
        bool dropped = false;
        if (added == syncml::kMessageFull && isChunked(kind)) {
            const bool large = m_SessionInfo.m_bSupportLargeObject;
            const qint64 size = item ? item->GetData().GetLength() : 0;
            // The size is that of the data still to send. An item that was partly sent comes back
            // here with its remainder until that fits as an ordinary command.
            if (large && size <= session.m_nClientMaxObjSize) {
                sendChunk(*sent, session);
            } else if (large || neverFits(*sent)) {
                // With large objects, the data exceeds what the phone takes; without them, the
                // command would not fit even into a message of its own. Keeping it would block the
                // list in every message.
                logDroppedRecord(sent, kind == kAdds ? kTextAddDropped : kTextReplaceDropped, 0);
                dropped = true;
                ++handled;
            }
        }
        if (!dropped)
            list.Add(std::move(command));
        // Any refusal closes the message for further commands, also after a drop. The next command
        // is tried in the next message.
        m_bBufferFull = 1;
    }
    for (; next < commands.size(); ++next)
        list.Add(std::move(commands[next]));
    // Deletes make room for the Adds that follow in the same Sync: with 0 free ids and 3 Deletes
    // sent, up to 3 folder Adds or Adds can go. The count -1 must stay as it is, or it would turn
    // into a real number.
    if (freesIds(kind) && session.m_nFreeIDs != -1)
        session.m_nFreeIDs += handled;
    return !m_bBufferFull;
}

bool CSMLController::neverFits(syncmodel::CXMLObject& command)
{
    // Only what cannot fit into a message that carries nothing else is dropped; a command that
    // found the message filled by others goes into the next one.
    constexpr int kSyncOverhead = 128;
    const int size = command.Write(m_SessionInfo.m_bWbxml != 0, m_pParser, &m_ProtocolMode);
    // With a limit of 10000 and a frame of 500, a command above 9372 bytes never fits. A limit of
    // 0 or less makes this false, and the command is kept.
    return m_nMaxMsgSize > 0 && size + m_nFrameSize + kSyncOverhead > m_nMaxMsgSize;
}

// Does the bookkeeping for a command that went out whole, or for the last part of a chunked one.
// Earlier pieces do not pass here, so a large item counts as one change and takes one free id.
void CSMLController::countSent(CSMLSyncSession& session, int kindValue,
                               syncmodel::CXMLObject* command)
{
    const auto kind = ListKind(kindValue);
    m_bChangesInMessage = 1;
    if (isChunked(kind)) {
        m_bChangesSent = 1;
        // The command just sent carried the last bytes of a chunked item, if there was one, so the
        // next large item starts with its full size again.
        m_bChunkPending = 0;
    }
    if (usesFreeIds(kind) && session.m_nFreeIDs > 0)
        --session.m_nFreeIDs;
    if (kind == kFolderAdds) {
        ++m_folderAddsSent;
        // The number of the message lets nameUnmappedParents tell whether the phone has had the
        // chance to map this folder.
        if (const syncml::CSMLItemObject* item = firstItem(command))
            session.m_SentFolderMessages.insert(item->GetSourceLocURI(), m_SessionInfo.m_nMsgCount);
    }
    ++session.m_wChangeCount;
    if (m_pProgress) {
        m_pProgress->SetValue(std::int16_t(session.m_wChangeCount));
        if (m_nStage == PACKAGE_FOUR || m_nStage == PACKAGE_FIVE)
            m_pProgress->SetStageValue(6, std::int16_t(session.m_wChangeCount));
    }
    // Keeps the entry's status under message and command id, the pair by which SyncML refers to a
    // command when it is answered.
    RecordSentCommand(m_MessageIDs, m_SessionInfo.m_nMsgCount, cmdIdOf(command),
                      entryStatusOf(command));
}

// Sends the first part of the item's data as a separate command marked as having more, and leaves
// the remainder in the original. On false the original is unchanged, and sendList puts it back in
// either case.
bool CSMLController::sendChunk(syncmodel::CXMLObject& command, CSMLSyncSession& session)
{
    Q_UNUSED(session);
    auto* whole = dynamic_cast<syncml::CSMLARDBaseObject*>(&command);
    syncml::CSMLItemObject* item = firstItem(&command);
    if (!whole || !item)
        return false;
    std::unique_ptr<syncml::CSMLARDBaseObject> chunk;
    if (whole->GetName() == u"Add")
        chunk = std::make_unique<syncml::CSMLAddObject>();
    else
        chunk = std::make_unique<syncml::CSMLReplaceObject>();
    chunk->CreateMeta();
    if (const syncml::CSMLMetaObject* meta = whole->GetMeta()) {
        chunk->GetMeta()->SetType(meta->GetType());
        chunk->GetMeta()->SetVersion(meta->GetVersion());
    }
    // Only the first piece states the size of the whole object. For later pieces the item holds
    // just the remainder, whose length would be wrong here.
    if (!m_bChunkPending)
        chunk->GetMeta()->SetSize(QString::number(item->GetData().GetLength()));
    chunk->CreateItems();
    auto piece = std::make_unique<syncml::CSMLItemObject>();
    piece->SetTargetLocURI(item->GetTargetLocURI());
    piece->SetTargetLocName(item->GetTargetLocName());
    piece->SetSourceLocURI(item->GetSourceLocURI());
    piece->SetSourceLocName(item->GetSourceLocName());
    piece->SetTargetParentLocURI(item->GetTargetParentLocURI());
    piece->SetSourceParentLocURI(item->GetSourceParentLocURI());
    piece->SetMoreData(true);
    piece->SetData(syncmodel::CByteStream(QByteArray("Filler")));
    syncml::CSMLItemObject* pieceItem = piece.get();
    chunk->GetItems()->Add(std::move(piece));
    if (whole->GetMeta() == nullptr && item->GetMeta())
        chunk->GetMeta()->SetType(item->GetMeta()->GetType());

    const std::int32_t free =
        m_MessageHandler.GetMaxMessageSize() - m_MessageHandler.GetSizeEstimate();
    const int size = chunk->Write(m_SessionInfo.m_bWbxml != 0, m_pParser, &m_ProtocolMode);
    if (size < 0 || size >= free)
        return false;
    pieceItem->ClearData();
    // What the message has left after the command's own frame. With 1000 bytes free and a frame of
    // 400, room is 600 and the piece takes up to 590 bytes of data.
    const int room = free - size;
    if (room <= kChunkReserve)
        return false;
    syncmodel::CByteStream rest = item->GetData();
    QByteArray bytes = rest.bytes();
    int taken = std::min<int>(room - kChunkReserve, rest.GetLength());
    // A line break is never cut in two: text XML reads a lone CR as a line break of its own,
    // and the pieces would no longer add up to the object.
    if (taken > 1 && taken < bytes.size() && bytes[taken - 1] == '\r' && bytes[taken] == '\n')
        --taken;
    pieceItem->SetData(syncmodel::CByteStream(bytes.left(taken)));
    // The item now holds only what is still to be sent. The next message continues from there,
    // without a separate offset to keep.
    item->SetData(syncmodel::CByteStream(bytes.mid(taken)));
    std::unique_ptr<syncmodel::CXMLObject> owned = std::move(chunk);
    if (m_MessageHandler.AddCommand(owned) != 0) {
        // The piece did not go, so the item gets all its bytes back; otherwise the phone would
        // receive the object with a gap.
        item->SetData(syncmodel::CByteStream(bytes));
        return false;
    }
    m_bChunkPending = 1;
    m_bChangesSent = 1;
    m_bChangesInMessage = 1;
    return true;
}

// Puts the phone's folder ids in place of the server's, in the folder lists and in the commands
// that wait for a parent. Folder Adds are not touched, since takeMappedParent serves them.
void CSMLController::applyMapItems(CSMLSyncSession& session)
{
    // The phone's id for each id that the server gave an item, by the first map that names it:
    // each folder and each command is then looked at once, whatever the number of maps.
    QHash<QString, QString> byServerId;
    QHash<QString, QString> byRelativeServerId;
    const auto keepFirst = [](QHash<QString, QString>& ids, const QString& server,
                              const QString& phone) {
        if (!ids.contains(server))
            ids.insert(server, phone);
    };
    for (int i = 0; i < session.m_IncomingMapItemArray.GetSize(); ++i) {
        auto* map =
            dynamic_cast<syncml::CSMLMapItemObject*>(session.m_IncomingMapItemArray.GetAt(i));
        if (!map)
            continue;
        keepFirst(byServerId, map->GetTargetLocURI(), map->GetSourceLocURI());
        // Folder lists are matched by relative URI, while commands are matched by the id exactly
        // as it was sent, hence the two tables.
        keepFirst(byRelativeServerId, syncml::RelativeURI(map->GetTargetLocURI()),
                  map->GetSourceLocURI());
    }
    // Cleared before the early return, so that a message without maps also counts as dealt with.
    session.m_bHierarchyAddPending = 0;
    if (byServerId.isEmpty())
        return;
    for (auto* folders : {session.m_pFolders.get(), session.m_pRssFolders.get()}) {
        if (!folders || !folders->Folders)
            continue;
        for (int f = 0; f < folders->Folders->GetSize(); ++f) {
            auto* folder = folders->Folders->GetAt<syncmodel::CSyncMLFolderInfo>(f);
            const auto phoneId =
                folder ? byRelativeServerId.constFind(syncml::RelativeURI(folder->FolderUID))
                       : byRelativeServerId.cend();
            if (phoneId != byRelativeServerId.cend())
                folder->FolderUID = *phoneId;
        }
        // The ids of folders may have changed above, so the index has to be built again before a
        // folder is next looked up.
        folders->Reindex();
    }
    for (ListKind kind : {kReplaces, kAdds, kMoves}) {
        for (const auto& command : listOf(session, kind)) {
            syncml::CSMLItemObject* item = firstItem(command.get());
            const auto phoneId =
                item ? byServerId.constFind(item->GetTargetParentLocURI()) : byServerId.cend();
            if (phoneId == byServerId.cend())
                continue;
            item->SetTargetParentLocURI(*phoneId);
            // Clearing the mark releases the command for sending. A command whose parent is in no
            // map keeps its mark and is held back, or named by the server's id in sendList.
            item->SetParentPendingMark(false);
            if (CEntryStatusObject* status = entryStatusOf(command.get()))
                status->m_strPhoneParentID = *phoneId;
        }
    }
}

} // namespace duzezudaruzi
