// The phone's answers to what was written: the identifiers that the phone gave the new records,
// and record by record the outcome and the record as the phone keeps it.

#include "synchapp2.h"

#include "bookmarkfolders.h"
#include "calendarnormaliser.h"
#include "contactnormaliser.h"
#include "recordconversions.h"

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncml/commands/mapobject.h"
#include "syncml/objects/cmdobject.h"

#include "syncmodel/setup/devinfrecords.h"

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/event.h"
#include "platform/threads/pumpingwait.h"

#include <QSet>

#include <chrono>

namespace duzezudaruzi {
namespace {

using namespace std::chrono_literals;
using syncmodel::CEntry;
using syncmodel::CvData;
using syncmodel::CvProperty;
using syncmodel::CvStream;
using syncmodel::E_FAIL;

constexpr std::int16_t kContacts = 4;
constexpr std::int16_t kBookmarks = 5;
constexpr std::int16_t kDelete = 3;
constexpr std::int16_t kEmail = 6;
constexpr std::int16_t kNotes = 7;
// The low byte of an entry state picks the request: 0 asks for the identifier pairs, 1 to 3 ask
// for the outcome of one record, and anything above 3 gets kNothingToReport.
constexpr std::int16_t kIdentifierPairs = 0;
constexpr std::int16_t kLastAction = 3;
constexpr std::int32_t kNothingToReport = 1;
// A change's status is compared with this value; kNothingToReport has the same number but is a
// return value.
constexpr HRESULT kRefusedByPhone = 1;
constexpr auto kWaitSlice = 1000ms;
constexpr int kStringUpdating = 4034;

const QString kUpdateEvent = u"%COMPANY%.%PRODUCT%.SyncML.UpdateSource2.Event"_qs;

/// The folder of that identifier in either hierarchy, the bookmarks' first.
syncmodel::CSyncMLFolderInfo* findFolder(CSMLSyncSession& session, const QString& uid)
{
    for (const bool feed : {false, true}) {
        syncmodel::CSyncMLHierarchyFolders* folders = HierarchyFor(session, feed, false);
        if (syncmodel::CSyncMLFolderInfo* folder = folders ? folders->FindByUID(uid) : nullptr)
            return folder;
    }
    return nullptr;
}

/// The folder's place as a path of its parents' titles; one backslash at a root. Each folder is
/// visited once, so that parents the phone gave as a cycle end the walk.
QString parentPathOf(CSMLSyncSession& session, const syncmodel::CSyncMLFolderInfo& folder)
{
    const QString& parent = folder.ParentUID;
    // FolderAnswer leaves out the parent property for the same three values, so the two conditions
    // must stay in step.
    if (parent.isEmpty() || parent == u"/" || parent == u"50000")
        return u"\\"_qs;
    QString path;
    // The folder itself counts as visited from the start, so a chain of parents that leads back to
    // it stops before its own title enters its path.
    QSet<QString> visited{folder.FolderUID};
    // Titles are put in front, from the nearest parent outwards: with parent B, whose own parent A
    // has "/" above it, the path grows from "\B" to "\A\B".
    for (QString id = parent; !visited.contains(id);) {
        visited.insert(id);
        const syncmodel::CSyncMLFolderInfo* step = findFolder(session, id);
        // A parent that neither hierarchy holds ends the walk with the titles gathered so far,
        // which is an empty path if it is the very first one.
        if (!step)
            break;
        path = u"\\"_qs + step->FolderName + path;
        if (step->ParentUID == u"/")
            break;
        id = step->ParentUID;
    }
    return path;
}

/// The phone's own identifier of a folder that was sent under a local name, once a Map of the
/// phone's gives it; empty while none does.
QString mappedFolder(const CSMLSyncSession& session, const QString& localId)
{
    const CBorrowedObjectArray& maps = session.m_IncomingMapItemArray;
    // The index only proposes positions, so each item is checked again: its target must be the
    // local name and its source, the phone's identifier, must not be empty.
    for (int position : session.m_IncomingMapIndex.WithRelativeServerId(maps, localId)) {
        const auto* map = dynamic_cast<const syncml::CSMLMapItemObject*>(maps.GetAt(position));
        if (map && syncml::RelativeURI(map->GetTargetLocURI()) == localId
            && !map->GetSourceLocURI().isEmpty())
            return map->GetSourceLocURI();
    }
    return {};
}

} // namespace

// Handles one request on the session of the given data type. The stream carries the answer back,
// and for an outcome it also brings the record asked about. The helpers called from here use
// m_pSyncSession without checking it, so it has to be set before the wait begins.
std::int32_t CSynchApp2::UpdateSource2(IProgress3*, platform::IComponent* stream,
                                       std::int16_t dataType, std::int16_t entryState,
                                       const QString&)
{
    if (!HasSyncSessions())
        return E_FAIL;
    EndTimeoutSuspension();
    const ClientOptionsHeld options(*this);
    m_pSyncSession = FindSyncSession(dataType);
    if (!m_pSyncSession)
        return E_FAIL;
    // Holds a reference to the member, so m_pSyncSession itself is cleared on every return below,
    // and no later call finds the session of an earlier one.
    struct ForgetSession
    {
        CSMLSyncSession*& session;
        ~ForgetSession() { session = nullptr; }
    } forget{m_pSyncSession};

    if (!WaitForPhoneAnswers())
        return 0;
    // Only the low byte is the action: 0x0103 gives 3, a deletion.
    const auto action = std::int16_t(entryState & 0xFF);
    if (action == kIdentifierPairs) {
        const std::int32_t written = WriteIdentifierPairs(stream, dataType);
        // The synchronizer asks for the pairs last of all that it does with the store, once its
        // writes for the phone have ended; it also asks before it reads the phone's side, which
        // is no end.
        if (written >= 0 && !m_pSyncSession->m_bStopped && m_pEngineSession->m_bOutgoingWritten)
            m_pSyncSession->m_bEnded = 1;
        return written;
    }
    if (action > kLastAction)
        return kNothingToReport;
    return WriteOutcome(stream, dataType, action);
}

// Returns false only if the named event cannot be opened; the caller then reports 0 and leaves the
// stream untouched. A stopped session counts as answered, so that what has already arrived can
// still be handed over.
bool CSynchApp2::WaitForPhoneAnswers()
{
    // Once this side's changes are written for the phone, what is waited for is the phone's
    // answer to them, which comes with the session's last packages.
    if (m_pEngineSession && m_pEngineSession->m_bOutgoingWritten)
        m_pEngineSession->m_bAnswersAsked = 1;
    std::unique_ptr<platform::NamedEvent> answered =
        module().environment().OpenNamedEvent(kUpdateEvent);
    if (!answered)
        return false;
    // The first wait takes no time, so an event that is already set or a session already stopped
    // causes no delay. Later waits last one slice each, which bounds how long a stop can go
    // unnoticed.
    bool first = true;
    while (!platform::waitPumping(*answered, first ? 0ms : kWaitSlice)) {
        first = false;
        // An aborted session reports what it holds.
        if (m_pSyncSession->m_bStopped)
            break;
    }
    if (m_pProgress && m_pProgress->IsAttached())
        m_pProgress->SetSynchText(module().string(kStringUpdating));
    return true;
}

std::int32_t CSynchApp2::WriteIdentifierPairs(platform::IComponent* stream, std::int16_t dataType)
{
    CvStream out(stream);
    out.SetOption(syncmodel::VSF_BARE_OBJECTS, true);
    // The pairs that a session cut short kept go first: this session's Maps may tell them again.
    if (const CKeptIdentifierPairs* kept = m_pEngineSession->m_pKeptPairs.get()) {
        for (const auto& [server, client] : kept->PairsOf(m_pSyncSession->m_strClientURI))
            WriteIdentifierPair(out, dataType, server, client);
    }
    const CBorrowedObjectArray& maps = m_pSyncSession->m_IncomingMapItemArray;
    for (int i = 0; i < maps.GetSize(); ++i) {
        // An item of another type, or one that lacks either identifier, makes no pair and is
        // skipped.
        const auto* map = dynamic_cast<const syncml::CSMLMapItemObject*>(maps.GetAt(i));
        if (!map || map->GetTargetLocURI().isEmpty() || map->GetSourceLocURI().isEmpty())
            continue;
        WriteIdentifierPair(out, dataType, map->GetTargetLocURI(), map->GetSourceLocURI());
    }
    out.Rewind();
    return 0;
}

// Writes a pair once per data type, relative server identifier and client identifier. The set of
// filed pairs is a member that is not cleared here, so asking again writes only what is new, and a
// pair already written from the kept ones is not repeated when a Map tells it again. The same
// server identifier with a different client identifier is a new pair.
void CSynchApp2::WriteIdentifierPair(CvStream& out, std::int16_t dataType, const QString& server,
                                     const QString& client)
{
    const QString uid = syncml::RelativeURI(server);
    const QStringList filed{QString::number(dataType), uid, client};
    if (m_filedMapItems.contains(filed))
        return;
    m_filedMapItems.insert(filed);
    m_pSyncSession->m_PairsHandedOver.emplace_back(uid, client);
    CEntry pair(2, syncmodel::DataTypeToObjectCode(dataType));
    pair.GetUid()->SetValue(uid);
    pair.GetData()->AddProperty(
        std::make_unique<CvProperty>(u"X-VOSSA-CLIENTID"_qs, QString(), client));
    out.WriteEntry(pair, false);
    if (dataType == kBookmarks)
        RenameAddedFolder(uid, client);
}

// Puts the phone's identifier in place of the local one in the hierarchy the change belongs to. An
// identifier without a change, or one whose change is not a folder, is left alone.
void CSynchApp2::RenameAddedFolder(const QString& localId, const QString& phoneId)
{
    const CEntryStatusObject* change = m_pSyncSession->m_EntryStatuses.FindByEntryKey(localId);
    if (!change || !change->m_bFolderFlag)
        return;
    if (syncmodel::CSyncMLHierarchyFolders* folders =
            HierarchyFor(*m_pSyncSession, change->m_bRssEntry != 0, false))
        folders->ReplaceUID(localId, phoneId);
}

// Replaces a parent still known by its local name. If a Map's target has the relative form "./7"
// and its source is "812", the parent "./7" becomes "812"; without such a Map it stays "./7".
void CSynchApp2::TakeMappedParent(CEntryStatusObject& change)
{
    const QString localId = change.m_strPhoneParentID;
    if (!localId.startsWith(u"./"))
        return;
    const QString phoneId = mappedFolder(*m_pSyncSession, localId);
    if (phoneId.isEmpty())
        return;
    // The hierarchy is changed along with the record, so that a search for the parent by the
    // phone's identifier can find it.
    RenameAddedFolder(localId, phoneId);
    change.m_strPhoneParentID = phoneId;
}

// Builds the answer from the folder as the hierarchy holds it, taking only action, type and
// identifier from the kept record. Returns null if the folder is in neither hierarchy.
std::unique_ptr<CEntry> CSynchApp2::FolderAnswer(const CEntryStatusObject& change,
                                                 const CEntry& kept)
{
    const QString uid = kept.GetUid()->GetValue();
    syncmodel::CSyncMLFolderInfo* folder = findFolder(*m_pSyncSession, uid);
    // The folder may already have been renamed to the phone's identifier, in which case the local
    // one no longer finds it; the Map then leads to it. The answer still carries the kept record's
    // identifier.
    if (const QString mapped = folder ? QString() : mappedFolder(*m_pSyncSession, uid);
        !mapped.isEmpty())
        folder = findFolder(*m_pSyncSession, mapped);
    if (!folder)
        return {};
    auto entry = std::make_unique<CEntry>(kept.GetAction(), kept.GetType());
    entry->GetUid()->SetParameters(kept.GetUid()->GetParameters());
    entry->GetUid()->SetValue(uid);
    CvData& data = *entry->GetData();
    data.AddProperty(
        std::make_unique<CvProperty>(u"X-VOSSA-TYPE"_qs, QString(), folder->FolderType));
    const QString& parent = change.m_strPhoneParentID;
    if (!parent.isEmpty() && parent != u"/" && parent != u"50000")
        data.AddProperty(std::make_unique<CvProperty>(u"X-VOSSA-PARENT-UID"_qs, QString(), parent));
    data.AddProperty(std::make_unique<CvProperty>(u"X-VOSSA-PARENTPATH"_qs, QString(),
                                                  parentPathOf(*m_pSyncSession, *folder)));
    data.AddProperty(std::make_unique<CvProperty>(u"TITLE"_qs, QString(), folder->FolderName));
    return entry;
}

// Null means there is no record to hand back: the type does not fit the data type, or the data
// type has no conversion here. Bookmarks are converted by WriteOutcome itself.
std::unique_ptr<CEntry> CSynchApp2::KeptForThePc(CEntry& record, std::int16_t dataType) const
{
    if (record.GetType() != syncmodel::DataTypeToObjectCode(dataType))
        return {};
    if (dataType < kContacts)
        return NormaliseCalendarFromPhone(&record, dataType, *this);
    switch (dataType) {
    case kContacts:
        return NormaliseContactFromPhone(&record, *this);
    case kNotes:
        return NormaliseNoteFromPhone(&record, *this);
    case kEmail:
        // The kept record learns the folder that the phone now holds the message in.
        return CopyMailEntryForUpdate(record, MailOptions());
    default:
        return {};
    }
}

std::int32_t CSynchApp2::WriteOutcome(platform::IComponent* stream, std::int16_t dataType,
                                      std::int16_t action)
{
    CvStream io(stream);
    int read = 0;
    std::unique_ptr<CEntry> asked = io.ReadEntry(dataType, &read);
    if (!asked)
        return E_FAIL;
    // The request has been read, so the stream is emptied for the answer. Every return from here
    // on that writes nothing leaves it empty.
    io.Rewind();
    io.Truncate();
    const QString uid = asked->GetUid() ? asked->GetUid()->GetValue() : QString();

    CEntryStatusObject* change = m_pSyncSession->m_EntryStatuses.FindByEntryKey(uid);
    if (!change)
        return E_FAIL;
    // Must come before the general check for a nonzero status, which would turn a refusal into
    // E_FAIL.
    if (change->m_hrStatus == syncml::kEntryPending || change->m_hrStatus == kRefusedByPhone)
        return kNothingToReport;
    if (change->m_hrStatus != 0)
        return E_FAIL;
    if (!change->m_pEntry)
        return 0;

    CEntry& kept = *change->m_pEntry;
    // Has to precede the conversion, since the converted record's identifier is later compared
    // with the original one.
    if (!change->m_strEntryID.isEmpty())
        kept.GetUid()->SetValue(change->m_strEntryID);
    // Both the folder answer and the bookmark conversion read the parent, so it is resolved before
    // either runs.
    if (dataType == kBookmarks)
        TakeMappedParent(*change);
    std::unique_ptr<CEntry> converted;
    if (dataType != kBookmarks) {
        converted = KeptForThePc(kept, dataType);
    } else if (action == kDelete) {
        // Ownership moves to the answer. The change no longer holds a record afterwards, so asking
        // for the same deletion again ends at the check above with 0 and an empty stream.
        converted = std::move(change->m_pEntry);
    } else if (change->m_bFolderFlag) {
        if (!m_pSyncSession->m_pFolders && !m_pSyncSession->m_pRssFolders)
            return kNothingToReport;
        converted = FolderAnswer(*change, kept);
        if (!converted)
            return kNothingToReport;
    } else if (kept.GetType() == syncmodel::kVBookmark) {
        converted = NormaliseBookmarkFromPhone(&kept, change->m_strPhoneParentID, *this);
    }
    if (!converted)
        return 0;
    const QString original = change->m_KeyProperty.GetValue();
    // If the record was sent as "15" and the answer carries "812", X-VOSSA-ORIGUID holds "15", so
    // the reader can still match the two. Equal identifiers need no such property.
    if (!original.isEmpty() && original != converted->GetUid()->GetValue()) {
        converted->GetData()->AddProperty(std::make_unique<CvProperty>(
            u"X-VOSSA-ORIGUID"_qs, change->m_KeyProperty.GetParameters(), original));
    }

    const std::int32_t container = syncmodel::GetContainerKind(dataType);
    io.WriteBegin(container);
    syncmodel::CvWriteRequest version;
    version.prefix = dataType == kContacts ? u"VERSION:2.1\r\n"_qs : u"VERSION:1.0\r\n"_qs;
    io.WriteValue(version);
    io.WriteEntry(*converted, false);
    io.WriteEnd(container);
    // Leaves the stream at its beginning, ready for the caller to read the answer.
    io.Rewind();
    return 0;
}

} // namespace duzezudaruzi
