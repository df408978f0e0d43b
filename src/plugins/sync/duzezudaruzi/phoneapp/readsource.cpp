// Reading the phone's side of one data type: the identifiers that the synchronizer knows come
// in first, then the records that the phone sent are written into the synchronizer's stream,
// once the server engine has the phone's package.

#include "synchapp2.h"

#include "applicationkeys.h"
#include "calendarnormaliser.h"
#include "contactnormaliser.h"
#include "recordconversions.h"
#include "timewindow.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncapi/logtypes.h"

#include "syncml/objects/itemobject.h"
#include "syncml/objects/metaobject.h"
#include "syncml/omads/omaemailobject.h"
#include "syncml/omads/omaxmlparser.h"

#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"
#include "platform/threads/pumpingwait.h"

#include <QHash>
#include <QSet>

#include <chrono>

namespace duzezudaruzi {
namespace {

using namespace std::chrono_literals;
using syncmodel::CEntry;
using syncmodel::CvProperty;
using syncmodel::CvStream;
using syncmodel::E_FAIL;

// Not a type of record: with this value the synchronizer tells ReadSource2 that a round of calls
// is over.
constexpr std::int16_t kEndMarkerType = 16;
// Data types from this number on are not read from the phone.
constexpr std::int16_t kPhoneTypes = 8;
// The tag of an item that no data type has taken yet. It lies just above the last record type, so
// it cannot be mistaken for one.
constexpr std::int16_t kUntaken = 8;
constexpr std::int16_t kAppointments = 0;
constexpr std::int16_t kEvents = 1;
constexpr std::int16_t kAnniversaries = 2;
constexpr std::int16_t kToDos = 3;
constexpr std::int16_t kContacts = 4;
constexpr std::int16_t kBookmarks = 5;
constexpr std::int16_t kEmail = 6;
constexpr std::int16_t kNotes = 7;

// What a read asks for, taken from the low byte of the entry state. The order of the numbers
// matters: IsRepeatedRead compares them, and ReadSource2 writes nothing for those above
// kReadKnown.
enum ReadSelector : std::int16_t {
    kReadAll = 0,
    kReadAdded = 1,
    kReadReplaced = 2,
    kReadDeleted = 3,
    kReadKnown = 4,
};

constexpr std::uint16_t kPlainTextStore = 0x8;
constexpr std::uint32_t kFeedsEnabled = 0x10000;
constexpr std::uint32_t kEscapedBackslashes = 0x1000;
constexpr std::uint32_t kTypesInCategories = 0x10;
constexpr std::uint16_t kSyncML12 = 4;
// The longest that a stop goes unnoticed while WaitForPhonePackage waits for the event.
constexpr auto kWaitSlice = 1000ms;

constexpr int kStringReadingPhone = 20110;
constexpr int kStringRepeatedReadTitle = 4009;
constexpr int kStringRepeatedReadText = 4032;
constexpr int kStringOutsideWindowTitle = 4051;
constexpr int kStringOutsideWindowDetail = 4052;
constexpr int kStringAfterWindowDetail = 4053;

// The event is opened by this name, so whoever creates it must use the same text.
const QString kReadEvent = u"%COMPANY%.%PRODUCT%.SyncML.ReadSource2.Event"_qs;
const QString kRoot = u"/"_qs;
// The top of the feed hierarchy. It is a parent that folders name, but WritePhoneFolders does not
// write it as a folder.
const QString kFeedRoot = u"50000"_qs;

bool isTopParent(const QString& parent)
{
    return parent.isEmpty() || parent == kRoot || parent == kFeedRoot;
}

/// The entry's first property of that name, or null.
const CvProperty* firstOf(const CEntry& entry, const QString& name)
{
    return entry.GetData()->Find(name);
}

void addProperty(CEntry& entry, const QString& name, const QString& value,
                 const QString& parameters = {})
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

/// The folder in the bookmark hierarchy, else in the feed hierarchy; null in neither.
syncmodel::CSyncMLFolderInfo* bookmarkFolder(CSMLSyncSession& session, const QString& uid,
                                             syncmodel::CSyncMLFolders** list = nullptr)
{
    // Bookmarks are searched first, so an identifier that stands in both hierarchies is found
    // there. The caller's list pointer is set only on a find and must start out as null if it is
    // read afterwards.
    for (syncmodel::CSyncMLFolders* folders :
         {static_cast<syncmodel::CSyncMLFolders*>(session.m_pFolders.get()),
          static_cast<syncmodel::CSyncMLFolders*>(session.m_pRssFolders.get())}) {
        if (!folders)
            continue;
        if (syncmodel::CSyncMLFolderInfo* folder = folders->FindByUID(uid)) {
            if (list)
                *list = folders;
            return folder;
        }
    }
    return nullptr;
}

/// The parent identifier and path of a record below `parent`.
void addParent(CEntry& entry, CSMLSyncSession& session, const QString& parent)
{
    if (isTopParent(parent)) {
        addProperty(entry, u"X-VOSSA-PARENT-UID"_qs, QString());
        addProperty(entry, u"X-VOSSA-PARENTPATH"_qs, u"\\"_qs);
        return;
    }
    addProperty(entry, u"X-VOSSA-PARENT-UID"_qs, parent);
    syncmodel::CSyncMLFolders* folders = nullptr;
    // A parent that neither hierarchy knows still leaves its identifier in the record, only
    // without a path.
    if (bookmarkFolder(session, parent, &folders))
        addProperty(entry, u"X-VOSSA-PARENTPATH"_qs, folders->GetPath(parent));
}

// Returns the owning pointer itself, by reference, so that a caller can make a missing hierarchy
// in its place.
std::unique_ptr<syncmodel::CSyncMLHierarchyFolders>& hierarchyOf(CSMLSyncSession& session,
                                                                 const QString& type)
{
    return type == u"RSS_FOLDER" ? session.m_pRssFolders : session.m_pFolders;
}

/// Adds a copy of the folder to a hierarchy, made when the session has none yet.
void addFolderTo(std::unique_ptr<syncmodel::CSyncMLHierarchyFolders>& hierarchy,
                 const syncmodel::CSyncMLFolderInfo& folder, const QString& type)
{
    if (!hierarchy)
        hierarchy = std::make_unique<syncmodel::CSyncMLHierarchyFolders>();
    hierarchy->CreateList();
    // The copy leaves the received folder to its own list, where PlaceReceivedFolders then clears
    // the slot. The type comes from the hierarchy chosen, not from the folder.
    auto copy = std::make_unique<syncmodel::CSyncMLFolderInfo>();
    copy->FolderName = folder.FolderName;
    copy->FolderUID = folder.FolderUID;
    copy->ParentUID = folder.ParentUID;
    copy->FolderType = type;
    hierarchy->Folders->Add(std::move(copy));
}

// A hierarchy may exist before its list does, so both are tested before the search.
bool isFolderOf(syncmodel::CSyncMLHierarchyFolders* hierarchy, const QString& uid)
{
    return hierarchy && hierarchy->Folders && hierarchy->FindByUID(uid);
}

/// Puts a folder that the phone sent where it belongs: over a folder of the same identifier, or
/// below its parent once that is in a hierarchy. False while its parent is in none.
bool placeReceivedFolder(CSMLSyncSession& session, syncmodel::CSyncMLFolderInfo& folder)
{
    // The backslash belongs to the folder paths, so a name must not hold one.
    folder.FolderName.remove(u'\\');
    syncmodel::CSyncMLFolders* list = nullptr;
    // A known folder takes its new name and parent in the hierarchy where it already stands.
    if (syncmodel::CSyncMLFolderInfo* known = bookmarkFolder(session, folder.FolderUID, &list)) {
        list->SetPlace(*known, folder.ParentUID, folder.FolderName);
        return true;
    }
    const QString& parent = folder.ParentUID;
    // An empty parent or "/" puts the folder among the bookmarks, and "50000" among the feeds. Any
    // other parent decides by the hierarchy that holds it, bookmarks before feeds.
    const bool inBookmarks =
        parent.isEmpty() || parent == kRoot
        || (parent != kFeedRoot && isFolderOf(session.m_pFolders.get(), parent));
    const bool inFeeds =
        !inBookmarks && (parent == kFeedRoot || isFolderOf(session.m_pRssFolders.get(), parent));
    if (inBookmarks)
        addFolderTo(session.m_pFolders, folder, u"FOLDER"_qs);
    else if (inFeeds)
        addFolderTo(session.m_pRssFolders, folder, u"RSS_FOLDER"_qs);
    // On false nothing was added, so the caller can try the folder again once its parent has been
    // placed.
    return inBookmarks || inFeeds;
}

// A full read takes the list of replaced items, and a read of replaced ones the field-level list.
// Null tells that the selector has no list. The lists stay the session's own.
CBorrowedObjectArray* itemsOf(CSMLSyncSession& session, std::int16_t selector)
{
    switch (selector) {
    case kReadAll:
        return &session.m_IncomingReplaceArray;
    case kReadAdded:
        return &session.m_IncomingAddArray;
    case kReadReplaced:
        return &session.m_IncomingFieldLevelReplaceArray;
    case kReadDeleted:
        return &session.m_IncomingDeleteArray;
    default:
        return nullptr;
    }
}

// Null for an empty slot as for an object of another class, so callers test the result before they
// use it.
syncml::CSMLItemObject* itemAt(const CBorrowedObjectArray& items, int index)
{
    return dynamic_cast<syncml::CSMLItemObject*>(items.GetAt(index));
}

/// The folder items with every parent before the folders inside it. A parent that comes back
/// to a folder already placed ends the climb, so that folders naming each other still each
/// appear once.
std::vector<syncml::CSMLItemObject*> parentsFirst(const CBorrowedObjectArray& folders)
{
    // Where two items share an identifier, the later one answers as parent; both still appear in
    // the result, since the sets below hold items and not identifiers.
    QHash<QString, syncml::CSMLItemObject*> byUid;
    for (int i = 0; i < folders.GetSize(); ++i) {
        if (syncml::CSMLItemObject* item = itemAt(folders, i))
            byUid.insert(item->GetSourceLocURI(), item);
    }
    std::vector<syncml::CSMLItemObject*> ordered;
    QSet<syncml::CSMLItemObject*> placed;
    for (int i = 0; i < folders.GetSize(); ++i) {
        std::vector<syncml::CSMLItemObject*> chain;
        QSet<syncml::CSMLItemObject*> climbed;
        // Climbs from a folder to its topmost parent that is not yet placed. For C in B in A, with
        // C listed first, the chain is C, B, A and goes out reversed as A, B, C. Where A and B
        // name each other, the climb from A stops on meeting A again and gives B, A. A parent that
        // is not in the list looks up as null and ends the climb too.
        for (syncml::CSMLItemObject* item = itemAt(folders, i);
             item && !placed.contains(item) && !climbed.contains(item);
             item = byUid.value(item->GetSourceParentLocURI())) {
            climbed.insert(item);
            chain.push_back(item);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            placed.insert(*it);
            ordered.push_back(*it);
        }
    }
    return ordered;
}

/// The item's data as an OMA DS document's first element, or null.
std::unique_ptr<syncmodel::CXMLObject> omaObjectOf(const syncml::CSMLItemObject& item)
{
    syncmodel::CStreamHandler stream(item.GetData());
    syncml::COMAXMLParser parser(&stream);
    parser.ParseStream(false, false, true);
    // The tags are paired before the search, since the object is looked for among the parsed
    // tokens.
    parser.GetTokens().PairTags({}, false);
    return parser.FindObject();
}

/// A vObject reader over the item's data.
struct ItemReader
{
    // The bytes are copied into the stream, so the reader does not depend on the item's data
    // afterwards.
    ItemReader(const syncmodel::CByteStream& data, std::uint32_t options)
        : stream(platform::createMemoryStream(
            QByteArray(reinterpret_cast<const char*>(data.GetData()), data.GetLength())))
        , reader(stream.get())
    {
        reader.SetOption(syncmodel::VSF_BARE_OBJECTS, true);
        // Only a phone that escapes its backslashes has escapes to undo; any other keeps a
        // backslash as a character, as it was written to it.
        reader.SetOption(syncmodel::VSF_UNESCAPE, (options & kEscapedBackslashes) != 0);
    }

    // Null is the whole sign of failure: the result code is not passed on.
    std::unique_ptr<CEntry> read(std::int16_t dataType)
    {
        int result = 0;
        return reader.ReadEntry(dataType, &result);
    }

    // Must stay declared before the reader, which is built on it: members are made in this order
    // and destroyed in the reverse one.
    platform::ComponentPtr<platform::IStream> stream;
    CvStream reader;
};

/// One vObject record from the item's data, or null.
std::unique_ptr<CEntry> entryOfData(const syncmodel::CByteStream& data, std::int16_t dataType,
                                    std::uint32_t options)
{
    return ItemReader(data, options).read(dataType);
}

// Belongs between WriteBegin and the first record. Contacts get the version of vCard 2.1, all
// other types 1.0.
void writeVersionLine(CvStream& out, std::int16_t dataType)
{
    syncmodel::CvWriteRequest line;
    line.prefix = dataType == kContacts ? u"VERSION:2.1\r\n"_qs : u"VERSION:1.0\r\n"_qs;
    out.WriteValue(line);
}

} // namespace

// A stop comes from the session, where IsRepeatedRead also sets it, or from the progress window.
// Without either object the run goes on.
bool CSynchApp2::IsAborted()
{
    if (m_pSyncSession && m_pSyncSession->m_bStopped)
        return true;
    return m_pProgress && m_pProgress->IsAttached() && m_pProgress->Aborted();
}

// Answers one read of the synchronizer by writing the phone's records into its stream. End markers
// only set a flag on the engine session, and known identifiers are taken in without waiting. The
// other reads first pass the check for repeats, then wait for the phone's package. Returns 0 when
// the call is answered, 1 when the type is not read or the run was stopped beforehand, and E_FAIL
// when the read cannot be answered.
std::int32_t CSynchApp2::ReadSource2(IProgress3*, platform::IComponent* stream,
                                     std::int16_t dataType, std::int16_t entryState, const QString&)
{
    if (!HasSyncSessions())
        return E_FAIL;
    EndTimeoutSuspension();
    const ClientOptionsHeld options(*this);
    // Bits above the low byte are ignored: an entry state of 0x0103 reads as kReadDeleted.
    const auto selector = std::int16_t(entryState & 0xFF);
    // After this flag the engine session counts the known identifiers as complete, so the marker
    // must follow the last read of them.
    if (dataType == kEndMarkerType && selector == kReadKnown) {
        m_pEngineSession->m_bUIDsReady = 1;
        return 0;
    }
    if (dataType == kEndMarkerType && selector == kReadAll) {
        m_pEngineSession->m_bReadDone = 1;
        return 0;
    }

    // The methods called from here on find their session in this member, so it has to be set
    // before any of them runs.
    m_pSyncSession = FindSyncSession(dataType);
    if (!m_pSyncSession)
        return E_FAIL;
    // Clears the member on every way out below, so that no later call works on the session of an
    // earlier data type.
    struct ForgetSession
    {
        CSMLSyncSession*& session;
        ~ForgetSession() { session = nullptr; }
    } forget{m_pSyncSession};

    // Comes before the repeat check, so that kReadKnown, the highest selector in use, is not
    // recorded there and does not make the real reads look repeated.
    if (selector == kReadKnown)
        return TakeKnownIdentifiers(stream, dataType);
    if (dataType >= kPhoneTypes || IsAborted())
        return 1;
    if (IsRepeatedRead(selector, dataType))
        return E_FAIL;
    switch (WaitForPhonePackage(dataType)) {
    case PhonePackage::kArrived:
        break;
    case PhonePackage::kUnreachable:
        // Without the server engine's event the phone's package can never be known: an empty
        // read would tell the synchronizer that the phone changed nothing.
        return E_FAIL;
    case PhonePackage::kStopped:
        return 0;
    }
    if (selector > kReadKnown)
        return 0;

    CvStream out(stream);
    // The stream may come holding what the synchronizer knows: the phone's records replace it.
    out.Rewind();
    out.Truncate();
    WritePhoneRecords(out, dataType, selector);
    // Leaves the stream at its start, ready to be read by the caller.
    out.Rewind();
    return 0;
}

// Reads the stream to its end and keeps the identifier of each record. RecordOfItem later uses the
// list to tell new records from known ones, and WriteDeletedRecords to find what can be reported
// gone. Bookmark folders also go into the session's hierarchies.
std::int32_t CSynchApp2::TakeKnownIdentifiers(platform::IComponent* stream, std::int16_t dataType)
{
    // Made only once, since several data types can share a session; each identifier is stored with
    // its data type to keep them apart.
    if (!m_pSyncSession->m_pKnownIDs)
        m_pSyncSession->m_pKnownIDs = std::make_unique<CIdentifierList>();
    CvStream reader(stream);
    for (;;) {
        int result = 0;
        std::unique_ptr<CEntry> entry = reader.ReadEntry(dataType, &result);
        if (!entry)
            break;
        const QString uid = entry->GetUid() ? entry->GetUid()->GetValue() : QString();
        m_pSyncSession->m_pKnownIDs->Add(uid, dataType);
        if (dataType != kBookmarks)
            continue;
        const CvProperty* type = firstOf(*entry, u"X-VOSSA-TYPE"_qs);
        const CvProperty* title = firstOf(*entry, u"TITLE"_qs);
        // Only a folder with both a type and a title goes into a hierarchy; of any other bookmark
        // record the identifier is enough.
        if (!type || !title || (type->GetValue() != u"FOLDER" && type->GetValue() != u"RSS_FOLDER"))
            continue;
        const CvProperty* parent = firstOf(*entry, u"X-VOSSA-PARENT-UID"_qs);
        auto folder = std::make_unique<syncmodel::CSyncMLFolderInfo>();
        folder->FolderName = title->GetValue();
        folder->FolderUID = uid;
        folder->FolderType = type->GetValue();
        // A missing or empty parent becomes "/", so that top folders are stored with one form of
        // parent.
        folder->ParentUID = parent && !parent->GetValue().isEmpty() ? parent->GetValue() : kRoot;
        auto& hierarchy = hierarchyOf(*m_pSyncSession, type->GetValue());
        if (!hierarchy)
            hierarchy = std::make_unique<syncmodel::CSyncMLHierarchyFolders>();
        hierarchy->CreateList();
        hierarchy->Folders->Add(std::move(folder));
    }
    return 0;
}

// A read is new when its selector or its data type is higher than that of the last one accepted.
// After selector 0 with type 3, selector 1 with type 0 passes by the selector, and selector 1 with
// type 1 by the type. Selector 1 with type 1 once more raises neither and counts as repeated. A
// repeat stops the session and asks for the setup to be saved.
bool CSynchApp2::IsRepeatedRead(std::int16_t selector, std::int16_t dataType)
{
    if (m_nReadKindDone < selector || m_nReadTypeDone < dataType) {
        m_nReadKindDone = selector;
        m_nReadTypeDone = dataType;
        return false;
    }
    // The synchronizer asks again for what it read: nothing of this run can be trusted.
    if (m_pController && m_pController->GetHelper()) {
        m_pController->GetHelper()->HelperReportIds(
            m_pProgress ? m_pProgress->IsAttached() : nullptr, kStringRepeatedReadTitle,
            kStringRepeatedReadText, kLogWrn, true, 0, E_FAIL);
    }
    m_pSyncSession->m_bStopped = 1;
    // The engine marks every data type for re-synchronisation when it saves the setup at the
    // session's end; a mark in its copy of the setup would be read over there.
    if (m_pController)
        m_pController->m_bUpdateSetup = 1;
    return true;
}

// Blocks until the server engine signals its event, and fails at once where the event does not
// exist. The progress text is set once, before the wait.
CSynchApp2::PhonePackage CSynchApp2::WaitForPhonePackage(std::int16_t dataType)
{
    std::unique_ptr<platform::NamedEvent> ready = module().environment().OpenNamedEvent(kReadEvent);
    if (!ready)
        return PhonePackage::kUnreachable;
    if (m_pProgress && m_pProgress->IsAttached()) {
        const QString phone = GetSupportedAppDescription(
            0, dataType, &m_pEngineSession->m_SynchSetup, m_pProgress.get(), m_pTransport);
        m_pProgress->SetSynchText(
            syncmodel::FormatText(module().string(kStringReadingPhone), {phone}));
        if (m_pController)
            m_pController->RestartProgressRange();
    }
    // Waits in slices so that a stop is noticed between them. A signal wins over a stop, since
    // IsAborted is asked only after a slice that ended without one.
    while (!platform::waitPumping(*ready, kWaitSlice)) {
        if (IsAborted())
            return PhonePackage::kStopped;
    }
    return PhonePackage::kArrived;
}

// Writes one container to the stream: begin, version line, folders for a full read of bookmarks,
// records, end. A read that finds no records still gets the container around nothing.
void CSynchApp2::WritePhoneRecords(CvStream& out, std::int16_t dataType, std::int16_t selector)
{
    CBorrowedObjectArray* items = itemsOf(*m_pSyncSession, selector);
    if (!items)
        return;
    if (m_pProgress && m_pProgress->IsAttached()) {
        m_pProgress->SetValue(0);
        // The progress takes 16-bit numbers, so longer lists are capped: with 40000 items the
        // range is 32767, and the bar stays full from there on.
        m_pProgress->SetRange(0, std::int16_t(std::min(items->GetSize(), 0x7FFF)));
    }
    // Must come before anything is written: the records look up their parent's path, and the
    // folders their type, in the hierarchies filled here.
    if (selector == kReadAll && dataType == kBookmarks)
        PlaceReceivedFolders();
    const std::int32_t container = syncmodel::GetContainerKind(dataType);
    out.WriteBegin(container);
    writeVersionLine(out, dataType);
    if (selector == kReadAll && dataType == kBookmarks)
        WritePhoneFolders(out);

    if (selector == kReadDeleted) {
        WriteDeletedRecords(out, dataType);
    } else {
        const SeriesWindow window = SeriesWindowOf(dataType);
        for (int i = 0; i < items->GetSize(); ++i) {
            if (m_pProgress && m_pProgress->IsAttached())
                m_pProgress->SetValue(std::int16_t(std::min(i + 1, 0x7FFF)));
            syncml::CSMLItemObject* item = itemAt(*items, i);
            // Types that share a session share its lists. An item tagged by another type is passed
            // over, while one tagged by this type may be read again.
            if (!item || (item->GetDataTypeTag() != kUntaken && item->GetDataTypeTag() != dataType))
                continue;
            std::unique_ptr<CEntry> entry = dataType == kEmail
                                                ? EmailRecordOfItem(*items, i, selector)
                                                : RecordOfItem(*item, dataType, selector);
            // Tagged only when it gave a record, so an item that is not of this type stays free
            // for another one.
            if (entry) {
                WritePhoneRecord(out, *entry, dataType, selector, window);
                item->SetDataTypeTag(dataType);
            }
        }
    }
    out.WriteEnd(container);
}

// Writes the record as it is, or the occurrences of a series that is to be read as separate
// records. When occurrences are written, none of them is checked for a warning.
void CSynchApp2::WritePhoneRecord(CvStream& out, const CEntry& entry, std::int16_t dataType,
                                  std::int16_t selector, const SeriesWindow& window)
{
    if (!ReadsAsOccurrences(entry, window, selector)) {
        WarnOutsideWindow(entry, dataType, selector);
        out.WriteEntry(entry, false);
        return;
    }
    const std::vector<std::unique_ptr<CEntry>> occurrences =
        OccurrencesOfRead(entry, window, selector);
    // A series of which no occurrence lies in the window says so as a record would.
    if (occurrences.empty())
        WarnOutsideWindow(entry, dataType, selector);
    for (const auto& occurrence : occurrences)
        out.WriteEntry(*occurrence, false);
}

// Turns one item from the phone into a record of the given type, or returns null when it gives
// none. WriteRecordsOfAnotherType and IsRecordOfAnotherType rely on that null to find out which
// type an item has, so an item may pass through here several times.
std::unique_ptr<CEntry> CSynchApp2::RecordOfItem(const syncml::CSMLItemObject& item,
                                                 std::int16_t dataType, std::int16_t selector)
{
    const QString uid = item.GetSourceLocURI();
    const std::int32_t kind = syncmodel::DataTypeToObjectCode(dataType);
    const bool hierarchical =
        m_pSyncSession->m_pClientDataStore && m_pSyncSession->m_pClientDataStore->Hierarchical;

    // In a hierarchical store an item without data still tells where a bookmark lies, so the
    // record carries just its identifier and parent. For other types there is nothing to read.
    if (item.GetData().IsEmpty()) {
        if (dataType != kBookmarks || !hierarchical)
            return {};
        auto entry = std::make_unique<CEntry>(dataType, kind);
        entry->GetUid()->SetValue(uid);
        addParent(*entry, *m_pSyncSession, item.GetSourceParentLocURI());
        return entry;
    }
    // Plain text is no vObject and has to leave before the readers below. It also skips the check
    // against the known identifiers.
    if (dataType == kNotes && m_pSyncSession->m_wDataType == kPlainTextStore)
        return PlainTextToNote(&item.GetData(), &uid, *this, dataType);

    // Calendar types, numbered below contacts, also need the time zone of their object, which
    // CalendarRecordOf reads.
    std::unique_ptr<CEntry> entry = dataType < kContacts
                                        ? CalendarRecordOf(item.GetData(), dataType)
                                        : entryOfData(item.GetData(), dataType, GetClientOptions());
    if (!entry)
        return {};
    RemoveUtf8Charset(entry.get());
    const CvProperty* own = entry->GetUid();
    // The item's identifier replaces the one inside the record. Where they differ, the inner one
    // is saved first, as it would be lost on the line that sets the new value.
    if (own && !own->GetValue().isEmpty() && own->GetValue() != uid)
        addProperty(*entry, u"X-VOSSA-ORIGUID"_qs, own->GetValue(), own->GetParameters());
    entry->GetUid()->SetValue(uid);

    // An added record that is already known gives nothing, and neither does a replaced one that is
    // unknown. A full read takes both, since it does not say which they are.
    const bool known = m_pSyncSession->IsKnownID(uid);
    if ((selector == kReadAdded && known) || (selector == kReadReplaced && !known))
        return {};
    // The object read decides: a to-do read as an appointment, for example, ends here, and can
    // still be taken when its own type is read.
    if (entry->GetType() != kind)
        return {};
    // The entry stays owned here and goes away on return; what the caller gets is the record that
    // the normaliser hands back.
    switch (dataType) {
    case kAppointments:
    case kEvents:
    case kAnniversaries:
    case kToDos:
        return NormaliseCalendarFromPhone(entry.get(), dataType, *this);
    case kContacts:
        return NormaliseContactFromPhone(entry.get(), *this);
    case kBookmarks:
        return NormaliseBookmarkFromPhone(entry.get(), item.GetSourceParentLocURI(), *this);
    case kNotes:
        return NormaliseNoteFromPhone(entry.get(), *this);
    // E-mail has no case here because WritePhoneRecords sends it to EmailRecordOfItem.
    default:
        return {};
    }
}

// Keeps the reader after the record is read, because the time zone is worked out from that same
// reader. Without a controller the protocol counts as older than 1.2.
std::unique_ptr<CEntry> CSynchApp2::CalendarRecordOf(const syncmodel::CByteStream& data,
                                                     std::int16_t dataType) const
{
    ItemReader item(data, GetClientOptions());
    std::unique_ptr<CEntry> entry = item.read(dataType);
    if (!entry)
        return {};
    const bool syncML12 =
        m_pController && std::uint16_t(m_pController->GetProtocolMode().GetMode()) >= kSyncML12;
    const bool withDefault = !(GetClientOptions() & kTypesInCategories);
    syncmodel::ReadCalendarTimeZone(*entry->GetData(), item.reader, syncML12, withDefault);
    return entry;
}

// Adds a warning to the log and changes neither the record nor the stream.
void CSynchApp2::WarnOutsideWindow(const CEntry& entry, std::int16_t dataType,
                                   std::int16_t selector)
{
    if (!m_pProgress || !m_pProgress->IsAttached())
        return;
    const syncmodel::CSynchSetup& setup = m_pEngineSession->m_SynchSetup;
    // The ignore flags have no use for a full read as such, so its records go by the flags for
    // replaced ones.
    const int ignoreKind = selector == kReadAll ? int(kReadReplaced) : int(selector);
    // One bit for each data type, so to-dos, type 3, are tested with 0x8. A set bit means no
    // warning for that type.
    if (setup.GetIgnoreFlags(0, ignoreKind) & (1u << dataType))
        return;
    const WindowPlace place = CheckTimeWindow(entry, dataType, setup);
    if (place == kInsideWindow)
        return;
    // The record is written all the same: the warning tells that the PC side may not keep it.
    QString text;
    syncmodel::EntryToText(text, &entry, nullptr, false);
    QString detail = module().string(kStringOutsideWindowDetail);
    if (place == kAfterWindow)
        detail += u"\r\n"_qs + module().string(kStringAfterWindowDetail);
    m_pProgress->LogEx(kLogWrnUpd, 0, dataType, 0, module().string(kStringOutsideWindowTitle), text,
                       detail);
}

// Gathers what is gone from three sources: the phone's own deletions, records that have become
// another calendar type, and, where series are expanded, occurrences that were lost. Each is
// written as an empty record that carries just its identifier.
void CSynchApp2::WriteDeletedRecords(CvStream& out, std::int16_t dataType)
{
    const CBorrowedObjectArray& items = m_pSyncSession->m_IncomingDeleteArray;
    for (int i = 0; i < items.GetSize(); ++i) {
        const syncml::CSMLItemObject* item = itemAt(items, i);
        if (!item)
            continue;
        // The phone's identifier is normally the source; where that is empty, the target is used
        // instead.
        const QString uid =
            item->GetSourceLocURI().isEmpty() ? item->GetTargetLocURI() : item->GetSourceLocURI();
        // Only what the synchronizer knows can be reported gone: the record, or its series'
        // occurrences.
        if (uid.isEmpty() || !m_pSyncSession->m_pKnownIDs)
            continue;
        // One identifier can stand for several known keys, so a deleted series gives one record
        // for each of its occurrences.
        for (const QString& key : m_pSyncSession->m_pKnownIDs->KeysOf(uid)) {
            CEntry entry(dataType, syncmodel::DataTypeToObjectCode(dataType));
            entry.GetUid()->SetValue(key);
            out.WriteEntry(entry, false);
        }
    }
    WriteRecordsOfAnotherType(out, dataType);
    const SeriesWindow window = SeriesWindowOf(dataType);
    if (window.expands)
        WriteLostOccurrences(out, dataType, window);
}

// A calendar record can change its type while it keeps its identifier. The type that knew it then
// has to report it gone, since the item no longer reads as that type. Contacts and the types after
// them are left out.
void CSynchApp2::WriteRecordsOfAnotherType(CvStream& out, std::int16_t dataType)
{
    const CIdentifierList* known = m_pSyncSession->m_pKnownIDs.get();
    if (!known || dataType < kAppointments || dataType > kToDos)
        return;
    // A phone that sends whole records sends a changed one in the list of a full read.
    for (const std::int16_t selector : {kReadAll, kReadReplaced}) {
        // Both selectors of the loop have a list in itemsOf, so the pointer is not null here.
        const CBorrowedObjectArray& items = *itemsOf(*m_pSyncSession, selector);
        for (int i = 0; i < items.GetSize(); ++i) {
            const syncml::CSMLItemObject* item = itemAt(items, i);
            if (!item)
                continue;
            const QStringList keys = known->KeysOfType(item->GetSourceLocURI(), dataType);
            // The lookup comes first, as it spares reading items that this type never knew. An
            // item that still reads as this type is not gone. One that reads as no type at all is
            // not reported either, so that unreadable data is not taken for a deletion.
            if (keys.isEmpty() || RecordOfItem(*item, dataType, selector)
                || !IsRecordOfAnotherType(*item, dataType, selector))
                continue;
            for (const QString& key : keys) {
                CEntry gone(dataType, syncmodel::DataTypeToObjectCode(dataType));
                gone.GetUid()->SetValue(key);
                out.WriteEntry(gone, false);
            }
        }
    }
}

// Tries the item as each of the other calendar types, stopping at the first that gives a record.
bool CSynchApp2::IsRecordOfAnotherType(const syncml::CSMLItemObject& item, std::int16_t dataType,
                                       std::int16_t selector)
{
    for (std::int16_t other = kAppointments; other <= kToDos; ++other) {
        // Types with a session of their own are passed over: RecordOfItem works on the current
        // session and its store.
        if (other != dataType && FindSyncSession(other) == m_pSyncSession
            && RecordOfItem(item, other, selector))
            return true;
    }
    return false;
}

/// Passes over the folders until one places none, so that a folder may come before its parent;
/// folders whose parents name each other stay where they were.
void CSynchApp2::PlaceReceivedFolders()
{
    syncmodel::CSyncMLHierarchyFolders* received = m_pSyncSession->m_pReceivedFolders.get();
    if (!received || !received->Folders)
        return;
    syncmodel::CBaseSetupArray& folders = *received->Folders;
    // With B inside A listed before A, the first pass places A, the second B, and the third places
    // nothing and ends the loop. Each successful pass empties at least one slot, so the passes
    // come to an end.
    for (bool placed = true; placed;) {
        placed = false;
        for (int i = 0; i < folders.GetSize(); ++i) {
            auto* folder = folders.GetAt<syncmodel::CSyncMLFolderInfo>(i);
            if (folder && placeReceivedFolder(*m_pSyncSession, *folder)) {
                // The slot is emptied, not removed, so the indexes of the folders still to come
                // stay valid within the pass.
                folders.Replace(i, nullptr);
                placed = true;
            }
        }
    }
    // Once, after the last pass, as the emptied slots have changed the list.
    received->Reindex();
}

// Writes the folders as bookmark records, each parent ahead of the folders inside it. Relies on
// PlaceReceivedFolders having run, since type and path come from the hierarchies.
void CSynchApp2::WritePhoneFolders(CvStream& out)
{
    const std::uint32_t options =
        m_pEngineSession ? m_pEngineSession->m_SynchSetup.GetBookmarkOptions() : 0;
    for (syncml::CSMLItemObject* item : parentsFirst(m_pSyncSession->m_IncomingHierarchyArray)) {
        const QString uid = item->GetSourceLocURI();
        if (uid == kFeedRoot || item->GetData().IsEmpty())
            continue;
        const std::unique_ptr<syncmodel::CXMLObject> object = omaObjectOf(*item);
        // Points into the parsed object, which must therefore live as long as the folder is used.
        const auto* folder = dynamic_cast<const syncml::COMAFolderObject*>(object.get());
        if (!folder)
            continue;
        CEntry entry(kBookmarks, syncmodel::kVBookmark);
        entry.GetUid()->SetValue(uid);
        const syncmodel::CSyncMLFolderInfo* known = bookmarkFolder(*m_pSyncSession, uid);
        // The hierarchy that holds the folder tells bookmarks from feeds; a folder found in
        // neither is written as a bookmark folder.
        const QString type = known ? known->FolderType : u"FOLDER"_qs;
        addProperty(entry, u"X-VOSSA-TYPE"_qs, type);

        const QString parent = item->GetSourceParentLocURI();
        // At the top only the path is written, without the empty parent identifier that addParent
        // gives a bookmark.
        if (!parent.isEmpty() && parent != kRoot) {
            addProperty(entry, u"X-VOSSA-PARENT-UID"_qs, parent);
            syncmodel::CSyncMLFolders* folders = nullptr;
            // The feed root usually stands in no list, so it is tested after the search and gets
            // the top path. Any other parent that is not found leaves the record without a path.
            if (bookmarkFolder(*m_pSyncSession, parent, &folders))
                addProperty(entry, u"X-VOSSA-PARENTPATH"_qs, folders->GetPath(parent));
            else if (parent == kFeedRoot)
                addProperty(entry, u"X-VOSSA-PARENTPATH"_qs, u"\\"_qs);
        } else {
            addProperty(entry, u"X-VOSSA-PARENTPATH"_qs, u"\\"_qs);
        }
        // Backslashes are removed as in placeReceivedFolder, so the title agrees with the name
        // used in the paths.
        addProperty(entry, u"TITLE"_qs, QString(folder->GetFolderName()).remove(u'\\'));

        // Marked as taken even when the next test holds the record back: a feed folder is written
        // only if the setup has feeds enabled.
        item->SetDataTypeTag(kBookmarks);
        if (type != u"RSS_FOLDER" || (options & kFeedsEnabled))
            out.WriteEntry(entry, false);
    }
}

} // namespace duzezudaruzi
