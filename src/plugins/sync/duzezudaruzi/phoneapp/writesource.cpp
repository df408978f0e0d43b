// Writing the synchronizer's changes for the phone: each record becomes a SyncML command with one
// Item in the sync session's outgoing lists, and a change record that ties the command to the
// record until the phone has answered.

#include "synchapp2.h"

#include "bookmarkfolders.h"
#include "calendarnormaliser.h"
#include "contactnormaliser.h"
#include "recordconversions.h"

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncapi/logtypes.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/objects/itemobject.h"
#include "syncml/objects/metaobject.h"

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

#include <QUuid>

#include <algorithm>
#include <limits>

namespace duzezudaruzi {
namespace {

using syncmodel::CEntry;
using syncmodel::CvProperty;
using syncmodel::CvStream;
using syncmodel::E_FAIL;

// Arrives with no stream and action 0 to say that the writes are over; WriteSource2 tests for it
// before it looks for a session.
constexpr std::int16_t kEndMarkerType = 16;
// Record types run below this number; WriteSource2 answers anything from 8 up with kNotSent. Types
// 0 to 3 are the calendar kinds, hence the tests for `< kContacts`.
constexpr std::int16_t kPhoneTypes = 8;
constexpr std::int16_t kContacts = 4;
constexpr std::int16_t kEmail = 6;
constexpr std::int16_t kNotes = 7;

// The low byte of the entry state that WriteSource2 receives.
enum Action : std::int16_t { kAdd = 1, kReplace = 2, kDelete = 3 };

// Lies in the high byte of the entry state and marks a Replace that carries changed fields. It
// reaches the command as the Meta's field level.
constexpr std::uint16_t kFieldLevelChange = 0x800;
// This value and kVNoteStore are compared whole, while the two calendar values below are masks of
// which one set bit is enough.
constexpr std::uint16_t kPlainTextStore = 0x8;
constexpr std::uint16_t kVNoteStore = 0x40;
constexpr std::uint16_t kICalendarStores = 0x300;
constexpr std::uint16_t kVCalendarStores = 0x11;
constexpr std::int16_t kBookmarks = 5;
// Means that the synchronizer is done with the record, not that a command was queued: a record
// that can't be read or converted gets it too.
constexpr std::int32_t kTaken = 3;
constexpr std::int32_t kNotSent = 1;
constexpr std::uint32_t kDoubleBackslashes = 0x1000;
constexpr std::uint32_t kNoCalendarTimeZone = 0x10;
constexpr std::uint16_t kSyncML12 = 4;
constexpr int kUtf8 = 65001;
constexpr int kLetters = 26;
// The numbers from here on are string resources for the progress log, looked up through
// module().string().
constexpr int kStringNotAdded = 4024;
constexpr int kStringNotChanged = 4025;
constexpr int kStringNoLocalName = 4080;
constexpr int kStringRepeatNotKept = 4085;
constexpr int kStringRepeatNotKeptReason = 4086;
constexpr int kStringFolderNotMoved = 4101;
constexpr int kStringFolderNotMovedReason = 4102;

const QString kUpdateEvent = u"%COMPANY%.%PRODUCT%.SyncML.UpdateSource2.Event"_qs;
const QString kFolderMetaType = u"application/vnd.omads-folder+xml"_qs;
const QString kFeedRootId = u"50000"_qs;

/// The sync modes, as the phone's Alert set them.
enum SyncMode : std::int32_t {
    kTwoWay = 1,
    kSlowTwoWay = 2,
    kOneWayFromServer = 5,
    kRefreshFromServer = 6,
    kServerAlerted = 7,
};

// The iCalendar bits are tested first, so a store type with bits of both masks, such as 0x110,
// gives text/calendar. Email and bookmarks get an empty type here, because their callers find it
// elsewhere.
QString metaTypeOf(std::int16_t dataType, std::uint16_t storeType)
{
    if (dataType >= 0 && dataType < kContacts)
        return (storeType & kICalendarStores)   ? u"text/calendar"_qs
               : (storeType & kVCalendarStores) ? u"text/x-vcalendar"_qs
                                                : QString();
    if (dataType == kContacts)
        return u"text/x-vcard"_qs;
    if (dataType == kNotes && storeType == kPlainTextStore)
        return u"text/plain"_qs;
    if (dataType == kNotes && storeType == kVNoteStore)
        return u"text/vNote"_qs;
    return {};
}

/// A command with its Meta and one Item.
template<typename Command>
std::unique_ptr<Command> commandWithItem(const QString& metaType)
{
    auto command = std::make_unique<Command>();
    command->CreateMeta();
    // With an empty type the Meta is still created but stays without one, so callers may use
    // GetMeta() in either case.
    if (!metaType.isEmpty())
        command->GetMeta()->SetType(metaType);
    command->CreateItems();
    command->GetItems()->Add(std::make_unique<syncml::CSMLItemObject>());
    return command;
}

// Needs a command from commandWithItem, which puts the Item at index 0. The command owns the Item,
// so the reference holds until the command is destroyed, even when the pointer to the command is
// moved.
syncml::CSMLItemObject& itemOf(syncml::CSMLARDBaseObject& command)
{
    return *command.GetItems()->GetAt(0);
}

/// What was written into the memory stream, up to its position.
syncmodel::CByteStream bytesOf(platform::IStream& memory)
{
    // A seek by 0 from the current position reports how much was written. The stream must
    // therefore still stand where the writer left it; the second seek goes back to read those
    // bytes.
    std::uint64_t size = 0;
    memory.seek(0, platform::SeekOrigin::Current, &size);
    memory.seek(0, platform::SeekOrigin::Start, nullptr);
    QByteArray bytes(qsizetype(size), '\0');
    std::uint32_t read = 0;
    memory.read(bytes.data(), std::uint32_t(size), &read);
    return syncmodel::CByteStream(bytes.constData(), int(read));
}

/// The vNote as the phone's store takes it: the container, its version line and the note.
syncmodel::CByteStream vNoteDocument(const CEntry& note, std::uint32_t options)
{
    auto memory = platform::createMemoryStream();
    CvStream writer(memory.get());
    writer.SetCodePage(kUtf8);
    // The client option decides about the backslashes for notes, contacts and calendar records
    // alike; bookmarks pass false instead.
    writer.SetOption(syncmodel::VSF_UNESCAPE, (options & kDoubleBackslashes) != 0);
    const std::int32_t container = syncmodel::GetContainerKind(kNotes);
    writer.WriteBegin(container);
    syncmodel::CvWriteRequest version;
    version.prefix = u"VERSION:1.0\r\n"_qs;
    writer.WriteValue(version);
    writer.WriteEntry(note, false);
    writer.WriteEnd(container);
    return bytesOf(*memory.get());
}

/// A record without container, as the phone takes contacts and bookmarks: its BEGIN line, the
/// version line and the record, with its UID unless `withUid` is false.
syncmodel::CByteStream bareDocument(const CEntry& record, const QString& versionLine,
                                    bool doubleBackslashes, bool withUid = true)
{
    auto memory = platform::createMemoryStream();
    CvStream writer(memory.get());
    writer.SetCodePage(kUtf8);
    // Must be set before the BEGIN line, since the record itself takes the place of the container
    // and the version line comes directly inside it.
    writer.SetOption(syncmodel::VSF_BARE_OBJECTS, true);
    writer.SetOption(syncmodel::VSF_UNESCAPE, doubleBackslashes);
    writer.WriteBegin(record.GetType());
    syncmodel::CvWriteRequest version;
    version.prefix = versionLine;
    writer.WriteValue(version);
    // The UID is written apart from the data's properties, which is what lets `withUid` leave it
    // out. An empty UID gets no line.
    if (withUid && record.GetUid() && !record.GetUid()->GetValue().isEmpty())
        writer.WriteProperty(record.GetUid());
    writer.WriteProperties(*record.GetData(), false, nullptr, false);
    writer.WriteEnd(record.GetType());
    return bytesOf(*memory.get());
}

/// The vCard as the phone takes it: "VERSION:2.1" inside the card. A card that replaces one of
/// the phone's goes without the UID that names the phone's item, which the command's target
/// names: a UID is the card's own, and the phone would keep it.
syncmodel::CByteStream vCardDocument(const CEntry& card, std::uint32_t options,
                                     const QString& phoneUid)
{
    // For an Add, QueueRecord passes an empty `phoneUid`, so the card keeps its UID. A card whose
    // UID differs from the phone's id keeps it on a Replace as well.
    const bool namesThePhonesItem =
        card.GetUid() && !phoneUid.isEmpty() && card.GetUid()->GetValue() == phoneUid;
    return bareDocument(card, u"VERSION:2.1\r\n"_qs, (options & kDoubleBackslashes) != 0,
                        !namesThePhonesItem);
}

/// Whether the record's rule repeats it; an empty rule takes a repeat away.
bool repeats(const CEntry& record)
{
    const CvProperty* rule = record.GetData()->Find(u"RRULE"_qs);
    return rule && !rule->GetValue().isEmpty();
}

bool isICalendarStore(std::uint16_t storeType)
{
    return (storeType & kICalendarStores) != 0;
}

/// An iCalendar store needs a UID on every record: a new one for a record without.
void ensureUid(CEntry& record)
{
    // A UID that is present but empty counts as missing.
    if (record.GetUid() && !record.GetUid()->GetValue().isEmpty())
        return;
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    record.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
}

/// The vBookmark as the phone takes it: its backslashes are data and stay as they are.
syncmodel::CByteStream vBookmarkDocument(const CEntry& bookmark)
{
    return bareDocument(bookmark, u"VERSION:1.0\r\n"_qs, false);
}

/// The local name of a number: base 26, least significant digit first, 'a' for 0.
QString localNameOf(std::int32_t number)
{
    // The number 1 gives "b", 25 gives "z", 26 gives "ab" and 27 gives "bb". Zero would give an
    // empty name, so numbers start at 1. The last letter is the highest digit and never 'a', so
    // two numbers can't share a name.
    QString name;
    for (; number > 0; number /= kLetters)
        name += QChar(u'a' + number % kLetters);
    return name;
}

/// How many numbers, from 1 on, have names of at most `longest` letters.
std::int32_t localNamesUpTo(int longest)
{
    // One letter allows 25 names (26 - 1, as 0 has none) and two allow 675. From seven letters on
    // the product passes the 32-bit range: the loop stops there, well within 64 bits, and the
    // result is held at 2147483646. That is one below the maximum, so NextLocalName can step past
    // the last name without overflow.
    std::int64_t names = 1;
    for (int i = 0; i < longest && names <= std::numeric_limits<std::int32_t>::max(); ++i)
        names *= kLetters;
    return std::int32_t(
        std::min<std::int64_t>(names - 1, std::numeric_limits<std::int32_t>::max() - 1));
}

} // namespace

// The answer holds just the record's BEGIN, UID and END lines. The caller must have put the final
// UID into `converted` before, for instance the local name of an Add.
void CSynchApp2::AnswerWithUid(platform::IComponent* stream, const CEntry& converted,
                               std::int16_t dataType)
{
    Answer(stream, dataType, [&](CvStream& out) {
        out.WriteBegin(converted.GetType());
        out.WriteProperty(converted.GetUid());
        out.WriteEnd(converted.GetType());
    });
}

void CSynchApp2::AnswerWithKept(platform::IComponent* stream, CEntry& converted,
                                std::int16_t dataType) const
{
    // Without a kept form the synchronizer learns the UID alone, as it does for a Replace.
    const std::unique_ptr<CEntry> kept = KeptForThePc(converted, dataType);
    if (!kept) {
        AnswerWithUid(stream, converted, dataType);
        return;
    }
    Answer(stream, dataType, [&](CvStream& out) { out.WriteEntry(*kept, false); });
}

// Replaces the content of the stream with one container around whatever `record` writes.
// WriteSource2 passes on the stream it read the record from, so the record must be fully read by
// then.
void CSynchApp2::Answer(platform::IComponent* stream, std::int16_t dataType,
                        const std::function<void(CvStream&)>& record)
{
    CvStream out(stream);
    out.Rewind();
    // Without this, an answer shorter than the record would be followed by the rest of the old
    // text.
    out.Truncate();
    const std::int32_t container = syncmodel::GetContainerKind(dataType);
    out.WriteBegin(container);
    syncmodel::CvWriteRequest version;
    // The version follows the data type and not the store: a calendar record that went to the
    // phone as VERSION:2.0 is still answered as 1.0.
    version.prefix = dataType == kContacts ? u"VERSION:2.1\r\n"_qs : u"VERSION:1.0\r\n"_qs;
    out.WriteValue(version);
    record(out);
    out.WriteEnd(container);
    // The synchronizer reads the answer from where the stream stands.
    out.Rewind();
}

// Takes one record per call, in stages: find the session, check that the mode lets the change
// through, read the record, then hand it to the queue method for its type. Nothing is sent from
// here; the commands wait in the session's lists.
std::int32_t CSynchApp2::WriteSource2(IProgress3*, platform::IComponent* stream,
                                      std::int16_t dataType, std::int16_t entryState,
                                      const QString&)
{
    if (!HasSyncSessions())
        return E_FAIL;
    // An entry state of 0x0802, for example, splits into action 2, a Replace, and flags 0x0800, a
    // field-level change.
    const auto action = std::int16_t(entryState & 0xFF);
    const auto flags = std::uint16_t(entryState & 0xFF00);
    // Has to come before the session lookup, since the end marker belongs to no store.
    if (!stream && dataType == kEndMarkerType && action == 0 && m_pController)
        return EndWrites();

    // The queue and log methods take the session from this member and not as a parameter, so they
    // can run only between here and the end of the call.
    m_pSyncSession = FindSyncSession(dataType);
    if (!m_pSyncSession)
        return E_FAIL;
    // Clears the member on every way out below, so that no call sees the session of the one
    // before.
    struct ForgetSession
    {
        CSMLSyncSession*& session;
        ~ForgetSession() { session = nullptr; }
    } forget{m_pSyncSession};
    if (m_pSyncSession->m_bStopped)
        return kCancelled;
    // Decided before the stream is read, so a record that is held back leaves its stream untouched
    // and doesn't mark the writes as started.
    if (NotSentInThisMode(dataType, action, flags) || dataType >= kPhoneTypes)
        return kNotSent;
    if (m_pController)
        m_pController->m_bWritesStarted = 1;
    CvStream reader(stream);
    int read = 0;
    // The action is passed to the reader along with the stream. Without a record there is nothing
    // to queue or to log.
    std::unique_ptr<CEntry> record = reader.ReadEntry(action, &read);
    if (!record)
        return kTaken;
    // Stands before the Delete branches, so a deleted occurrence can be held back here too.
    if (dataType < kContacts && KeepsOccurrenceChange(*record, dataType, action))
        return kSynchApp2ChangeKept;
    // Deletes need no conversion and write no answer: the record itself moves into the change
    // record. Bookmarks go their own way because folders have a separate list.
    if (action == kDelete && dataType == kBookmarks) {
        QueueBookmarkDelete(std::move(record));
        return kTaken;
    }
    if (action == kDelete) {
        QueueDelete(std::move(record), dataType);
        return kTaken;
    }
    // Email gets the record unconverted, together with the stream for its answer.
    if (dataType == kEmail) {
        QueueEmail(*record, action, flags, stream);
        return kTaken;
    }
    if (dataType == kBookmarks) {
        if (auto converted = NormaliseBookmarkToPhone(record.get()))
            QueueBookmark(*record, std::move(converted), action, flags, stream);
        else
            LogNotWritten(*record, dataType, action);
        return kTaken;
    }

    // Taken from the record as it was read, because the converted one may get a new UID or a local
    // name later. A Replace needs the phone's own id as its target.
    const QString phoneUid = record->GetUid() ? record->GetUid()->GetValue() : QString();
    if (dataType < kContacts) {
        QueueCalendarRecord(*record, phoneUid, dataType, action, flags, stream);
        return kTaken;
    }
    // The fields noted for an earlier record must not turn up in this one's warning.
    m_notHeld.clear();
    std::unique_ptr<CEntry> converted = dataType == kContacts
                                            ? NormaliseContactToPhone(record.get(), *this)
                                            : NormaliseNoteToPhone(record.get(), *this);
    if (!converted) {
        LogNotWritten(*record, dataType, action);
        return kTaken;
    }
    LogFieldsNotHeld(*record, *converted, dataType);
    QueueRecord(std::move(converted), phoneUid, dataType, action, flags, stream);
    return kTaken;
}

void CSynchApp2::QueueCalendarRecord(const CEntry& record, const QString& phoneUid,
                                     std::int16_t dataType, std::int16_t action,
                                     std::uint16_t flags, platform::IComponent* answer)
{
    // All three must hold: the phone's store knows both TZ and DAYLIGHT, and the client options
    // don't switch the zone off. The conversion and the document must get the same answer.
    const bool withTimeZone = IsPropertySupported(u"TZ"_qs, nullptr, dataType)
                              && IsPropertySupported(u"DAYLIGHT"_qs, nullptr, dataType)
                              && !(GetClientOptions() & kNoCalendarTimeZone);
    QString tz;
    QString daylight;
    m_notHeld.clear();
    std::unique_ptr<CEntry> converted =
        NormaliseCalendarToPhone(&record, dataType, tz, daylight, withTimeZone, *this);
    if (!converted) {
        LogNotWritten(record, dataType, action);
        return;
    }
    // The rule was there before the conversion and is gone after it. RRULE and EXDATE leave the
    // list before LogFieldsNotHeld runs, or the user would be told twice.
    if (repeats(record) && !repeats(*converted)) {
        // The series' own warning names what it lost.
        m_notHeld.remove(u"RRULE"_qs);
        m_notHeld.remove(u"EXDATE"_qs);
        LogRepeatNotKept(record, dataType);
    }
    LogFieldsNotHeld(record, *converted, dataType);
    // Written before the completion is added below. The phone's document thus goes without it,
    // while the entry that is kept for the synchronizer has it.
    syncmodel::CByteStream document =
        CalendarDocument(*converted, dataType, tz, daylight, withTimeZone);
    if (auto completion = CompletionKeptOffThePhone(record, *converted, *this)) {
        converted->GetData()->AddProperty(std::move(completion));
        converted->GetData()->UpdateHash();
    }
    // The finished document is handed over so that QueueRecord doesn't write the entry again.
    QueueRecord(std::move(converted), phoneUid, dataType, action, flags, answer, &document);
}

// Changes `converted` as well as writing it: it may gain a UID here, and under SyncML 1.2 the
// zone's properties. The session must be set, as its store type picks the version.
syncmodel::CByteStream CSynchApp2::CalendarDocument(CEntry& converted, std::int16_t dataType,
                                                    const QString& tz, const QString& daylight,
                                                    bool withTimeZone)
{
    const bool iCalendar = isICalendarStore(m_pSyncSession->m_wDataType);
    // Done before anything is written, so that the document and the entry carry the same UID.
    if (iCalendar)
        ensureUid(converted);
    auto memory = platform::createMemoryStream();
    CvStream writer(memory.get());
    writer.SetCodePage(kUtf8);
    writer.SetOption(syncmodel::VSF_UNESCAPE, (GetClientOptions() & kDoubleBackslashes) != 0);
    const std::int32_t container = syncmodel::GetContainerKind(dataType);
    writer.WriteBegin(container);
    syncmodel::CvWriteRequest version;
    version.prefix = iCalendar ? u"VERSION:2.0\r\n"_qs : u"VERSION:1.0\r\n"_qs;
    writer.WriteValue(version);
    syncmodel::CvPropertyArray zone;
    // The zone belongs to the container, so it goes after the version line and before the record's
    // BEGIN. The properties in `zone` are what the entry takes over below.
    if (withTimeZone)
        WriteCalendarTimeZone(writer, converted, dataType, tz, daylight, zone);
    writer.WriteBegin(converted.GetType());
    if (converted.GetUid() && !converted.GetUid()->GetValue().isEmpty())
        writer.WriteProperty(converted.GetUid());
    writer.WriteProperties(*converted.GetData(), false, nullptr, false);
    writer.WriteEnd(converted.GetType());
    writer.WriteEnd(container);
    // Must be taken before the zone joins the entry's properties.
    syncmodel::CByteStream bytes = bytesOf(*memory.get());

    // Under SyncML 1.2 the record the synchronizer keeps starts with the zone it was sent in.
    const bool syncML12 =
        m_pController && std::uint16_t(m_pController->GetProtocolMode().GetMode()) >= kSyncML12;
    if (syncML12) {
        // Going backwards keeps the order: of a zone [A, B], B is put at the front first and then
        // A before it.
        for (int i = zone.GetSize() - 1; i >= 0; --i)
            converted.GetData()->Properties().InsertAt(0, zone.TakeAt(i));
        // The properties have changed, so the hash has to be renewed to match them.
        converted.GetData()->UpdateHash();
    }
    return bytes;
}

void CSynchApp2::QueueBookmarkDelete(std::unique_ptr<CEntry> record)
{
    // The type and the UID are read now, because the record moves into the change record further
    // down.
    const QString metaType = BookmarkMetaType(*record);
    const bool folder = metaType == kFolderMetaType;
    const QString uid = record->GetUid() ? record->GetUid()->GetValue() : QString();
    auto command =
        commandWithItem<syncml::CSMLDeleteObject>(folder ? metaType : u"text/x-vbookmark"_qs);
    itemOf(*command).SetTargetLocURI(uid);
    const bool feedRoot = folder && uid == kFeedRootId;
    // The feed root is left out, as its Delete isn't sent.
    if (folder && !feedRoot)
        MarkDeletedFolder(*record);
    auto change = std::make_unique<CEntryStatusObject>(QString(), QString(), nullptr,
                                                       std::move(record), syncml::kEntryPending);
    // The command gets a plain pointer, while the session's m_EntryStatuses owns the change
    // record. The object stays at its address when the owning pointer moves into the list.
    command->SetEntryStatus(change.get());
    // The feed root gets its change record too, but its command is dropped at the return below.
    m_pSyncSession->m_EntryStatuses.Add(std::move(change));
    // The phone's feed root is never deleted.
    if (feedRoot)
        return;
    if (folder)
        m_pSyncSession->m_OutgoingHierarchyDeleteArray.Add(std::move(command));
    else
        m_pSyncSession->m_OutgoingDeleteArray.Add(std::move(command));
}

void CSynchApp2::QueueBookmark(const CEntry& record, std::unique_ptr<CEntry> converted,
                               std::int16_t action, std::uint16_t flags,
                               platform::IComponent* answer)
{
    // Both the place and the type come from the record as read, not from the converted one.
    BookmarkPlace place = PlaceOfBookmark(record);
    const QString metaType = BookmarkMetaType(record);
    const QString uid = record.GetUid() ? record.GetUid()->GetValue() : QString();
    std::unique_ptr<syncml::CSMLARDBaseObject> command;
    if (action == kAdd)
        command = commandWithItem<syncml::CSMLAddObject>(metaType);
    else
        command = commandWithItem<syncml::CSMLReplaceObject>(metaType);
    syncml::CSMLItemObject& item = itemOf(*command);
    QString localId;
    if (action == kAdd) {
        // A failure here leaves nothing behind: no answer, no change record and no command.
        const std::optional<QString> name = NextLocalName();
        if (!name) {
            LogNoLocalName(record, kBookmarks);
            return;
        }
        // The number 27, for example, gives "./bb". The phone sees it as the Item's source, and it
        // stands in for the phone's id until that is known.
        localId = u"./"_qs + *name;
        item.SetSourceLocURI(localId);
        item.SetNewRecordMark(true);
    } else {
        command->GetMeta()->SetFieldLevel((flags & kFieldLevelChange) != 0);
        item.SetTargetLocURI(uid);
    }

    // Stays true except for a Replace of the feed root, which is answered and recorded but not put
    // into a list.
    bool send = true;
    if (place.isFolder()) {
        if (const CvProperty* path = record.GetData()->Find(u"X-VOSSA-PARENTPATH"_qs))
            converted->GetData()->AddProperty(path->Clone());
        // An Add needs a title with text. For a Replace it is enough that the record has a title
        // at all; without one the Item goes out without data, so it doesn't touch the name.
        const bool named = action == kAdd ? !place.title.isEmpty() : place.hasTitle;
        const QByteArray document = named ? FolderDocument(place.title) : QByteArray();
        if (!document.isEmpty())
            item.SetData(syncmodel::CByteStream(document.constData(), int(document.size())));
        if (action == kAdd && !place.title.isEmpty())
            RegisterNewFolder(place, localId, item);
        if (action != kAdd && uid == kFeedRootId) {
            send = false;
        } else if (action != kAdd) {
            // Checked before UpdateReplacedFolder and PlaceTargetParent work with the place.
            if (KeepFolderOutOfItself(place, uid))
                LogFolderNotMoved(record);
            UpdateReplacedFolder(place, uid);
        }
    } else if (place.kind != BookmarkKind::kNone) {
        item.SetData(vBookmarkDocument(*converted));
        RegisterBookmarkParent(place);
    }
    // Has to come before the answer, which is how the synchronizer learns the local id.
    if (action == kAdd)
        converted->GetUid()->SetValue(localId);
    AnswerWithUid(answer, *converted, kBookmarks);

    // Points into the converted entry's data. The entry moves into the change record by pointer,
    // so the property stays where it is.
    const CvProperty* original = converted->GetData()->Find(u"X-VOSSA-ORIGUID"_qs);
    auto change = std::make_unique<CEntryStatusObject>(QString(), QString(), original,
                                                       std::move(converted), syncml::kEntryPending);
    change->m_wDataClass = kBookmarks;
    change->m_bFolderFlag = metaType == kFolderMetaType ? 1 : 0;
    // Just one of the two ids is filled: the target for a Replace, the local id for an Add.
    change->m_strEntryID = item.GetTargetLocURI();
    change->m_wDataType = m_pSyncSession->m_wDataType;
    change->m_strLocalID = localId;
    // Needs the Item and the change record while both are still at hand, before they go into the
    // lists.
    PlaceTargetParent(place, item, *change);
    command->SetEntryStatus(change.get());
    m_pSyncSession->m_EntryStatuses.Add(std::move(change));
    if (!send)
        return;
    // New folders wait in a list of their own, with a flag that says so. Replaced folders share
    // the ordinary Replace list with the bookmarks.
    if (action == kAdd && metaType == kFolderMetaType) {
        m_pSyncSession->m_OutgoingHierarchyAddArray.Add(std::move(command));
        m_pSyncSession->m_bHierarchyAddPending = 1;
    } else if (action == kAdd) {
        m_pSyncSession->m_OutgoingAddArray.Add(std::move(command));
    } else {
        m_pSyncSession->m_OutgoingReplaceArray.Add(std::move(command));
    }
}

void CSynchApp2::LogNotWritten(const CEntry& record, std::int16_t dataType, std::int16_t action,
                               int reason)
{
    LogRecordWarning(record, dataType, action == kAdd ? kStringNotAdded : kStringNotChanged,
                     reason);
}

void CSynchApp2::LogRepeatNotKept(const CEntry& record, std::int16_t dataType)
{
    LogRecordWarning(record, dataType, kStringRepeatNotKept, kStringRepeatNotKeptReason);
}

void CSynchApp2::LogRecordWarning(const CEntry& record, std::int16_t dataType, int title,
                                  int reason)
{
    // Warnings are optional: without an attached progress, a title string or a readable text for
    // the record, nothing is logged and the write goes on.
    if (!m_pProgress || !m_pProgress->IsAttached())
        return;
    const QString titleText = module().string(title);
    QString text;
    if (titleText.isEmpty()
        || syncmodel::failed(syncmodel::EntryToText(text, &record, nullptr, false)))
        return;
    // A reason of 0 stands for none and gives an empty text.
    m_pProgress->LogEx(kLogWrnUpd, 0, dataType, 0, titleText, text,
                       reason ? module().string(reason) : QString());
}

void CSynchApp2::LogNoLocalName(const CEntry& record, std::int16_t dataType)
{
    // The action is fixed, since local names are drawn for Adds alone.
    LogNotWritten(record, dataType, kAdd, kStringNoLocalName);
}

void CSynchApp2::LogFolderNotMoved(const CEntry& record)
{
    LogRecordWarning(record, kBookmarks, kStringFolderNotMoved, kStringFolderNotMovedReason);
}

std::int32_t CSynchApp2::EndWrites()
{
    // Runs once every record has been queued, so that a parent written after its child can be
    // linked as well.
    LinkPendingParents();
    // The answers to come are those of the commands written now.
    module().environment().SetNamedEvent(kUpdateEvent, false);
    // Set after the parents are linked, when the outgoing lists are complete.
    m_pEngineSession->m_bOutgoingWritten = 1;
    m_pSyncSession = nullptr;
    return 0;
}

// Anything but 0 holds the record back, and a mode that isn't listed sends nothing.
std::int32_t CSynchApp2::NotSentInThisMode(std::int16_t dataType, std::int16_t action,
                                           std::uint16_t flags) const
{
    switch (m_pSyncSession->m_nSyncMode) {
    case kSlowTwoWay:
        // The synchronizer keeps its pairs in a slow run: a record that the phone sent in this
        // session and that changed on the PC goes back to it as a Replace. A slow run deletes
        // nothing.
        return action == kDelete ? 1 : 0;
    // Only Adds make sense here, as the phone's store is filled anew.
    case kRefreshFromServer:
        return action == kReplace || action == kDelete ? 1 : 0;
    case kTwoWay:
    case kOneWayFromServer:
    case kServerAlerted: {
        // A Replace with just the changed fields goes only to a store that declares field-level
        // support; without a declared store it counts as unsupported. Email is exempt, and full
        // Replaces pass.
        const bool fieldLevel =
            m_pSyncSession->m_pClientDataStore && m_pSyncSession->m_pClientDataStore->FieldLevel;
        return action == kReplace && (flags & kFieldLevelChange) && dataType != kEmail
                       && !fieldLevel
                   ? 1
                   : 0;
    }
    default:
        return 1;
    }
}

void CSynchApp2::QueueDelete(std::unique_ptr<CEntry> record, std::int16_t dataType)
{
    auto command = commandWithItem<syncml::CSMLDeleteObject>(
        dataType == kEmail ? EmailMetaType() : metaTypeOf(dataType, m_pSyncSession->m_wDataType));
    // Without a UID the target stays empty.
    itemOf(*command).SetTargetLocURI(record->GetUid() ? record->GetUid()->GetValue() : QString());
    auto change = std::make_unique<CEntryStatusObject>(QString(), QString(), nullptr,
                                                       std::move(record), syncml::kEntryPending);
    command->SetEntryStatus(change.get());
    m_pSyncSession->m_EntryStatuses.Add(std::move(change));
    m_pSyncSession->m_OutgoingDeleteArray.Add(std::move(command));
}

std::optional<QString> CSynchApp2::NextLocalName()
{
    // A declared size of 0 or less counts as one letter, which leaves 25 names.
    const std::int32_t names = localNamesUpTo(std::max(1, m_pSyncSession->m_nMaxGUIDSize));
    // A reference, so the session's counter moves on and the next call continues after this name.
    std::int32_t& next = m_pSyncSession->m_nNextGUID;
    // At most one name more than are taken is tried, unless every name is.
    for (std::int32_t tried = 0; tried < names; ++tried) {
        // Covers both the first use, when the counter may still be 0, and the wrap to 1 after the
        // last name.
        if (next < 1 || next > names)
            next = 1;
        const QString name = localNameOf(next++);
        if (!IsLocalNameTaken(name)) {
            // Noted at once, before the command exists, so that a later call in this session can't
            // hand it out again after a wrap.
            m_pSyncSession->m_GivenLocalNames.insert(name);
            return name;
        }
    }
    return std::nullopt;
}

bool CSynchApp2::IsLocalNameTaken(const QString& name) const
{
    // A name that the synchronizer still holds for an item sent in a session cut short, whose
    // phone id may yet come, names no other item; nor does one given in this session, nor one
    // whose phone id a cut session kept.
    const QString uid = u"./"_qs + name;
    const CKeptIdentifierPairs* kept =
        m_pEngineSession ? m_pEngineSession->m_pKeptPairs.get() : nullptr;
    // The session's own set holds bare names, whereas the other two are asked with "./" in front.
    return m_pSyncSession->m_GivenLocalNames.contains(name) || m_pSyncSession->IsKnownID(uid)
           || (kept && kept->HoldsServerId(m_pSyncSession->m_strClientURI, uid));
}

// Turns a converted record into its document, answer, change record and command, in that order.
// `document` is null unless the caller has written it already, as for calendar records. Later
// steps move `converted` away, so whatever reads it has to come before.
void CSynchApp2::QueueRecord(std::unique_ptr<CEntry> converted, const QString& phoneUid,
                             std::int16_t dataType, std::int16_t action, std::uint16_t flags,
                             platform::IComponent* answer, const syncmodel::CByteStream* document)
{
    const std::uint16_t storeType = m_pSyncSession->m_wDataType;
    const QString metaType = metaTypeOf(dataType, storeType);
    const bool plainText = storeType == kPlainTextStore;

    std::unique_ptr<syncml::CSMLARDBaseObject> command;
    if (action == kAdd)
        command = commandWithItem<syncml::CSMLAddObject>(metaType);
    else
        command = commandWithItem<syncml::CSMLReplaceObject>(metaType);
    syncml::CSMLItemObject& item = itemOf(*command);

    if (metaType == u"text/calendar")
        command->GetMeta()->SetVersion(u"2.0"_qs);
    syncmodel::CByteStream data;
    if (document) {
        data = *document;
    } else if (dataType == kContacts) {
        // An Add passes no phone id, so the card's own UID is written.
        data = vCardDocument(*converted, GetClientOptions(), action == kAdd ? QString() : phoneUid);
    } else if (plainText) {
        const int cutTo = NoteToPlainText(data, converted.get(), *this);
        // The synchronizer learns the note as the phone will keep it.
        const QString uid = converted->GetUid()->GetValue();
        // Reads the text just written back into a note under the same UID. If that fails, the
        // converted note is kept as it is.
        std::unique_ptr<CEntry> kept = PlainTextToNote(&data, &uid, *this, dataType);
        // Compares both forms, so it must run before `kept` replaces the converted note.
        LogNoteNotHeld(*converted, kept.get(), cutTo);
        if (kept)
            converted = std::move(kept);
    } else {
        // Cut first, so that the document, the log and the answer all deal with the shortened
        // note.
        CutNoteToDeclaredSize(*converted);
        data = vNoteDocument(*converted, GetClientOptions());
        LogNoteNotHeld(*converted, nullptr, 0);
        // The synchronizer learns the note as the phone will keep it, as of a plain-text store.
        DropNoteFieldsNotTaken(*converted);
    }
    // Tested before a local name is drawn, so a record with nothing to send uses none up. It is
    // answered, but gets neither a command nor a change record.
    if (data.IsEmpty()) {
        AnswerWithUid(answer, *converted, dataType);
        return;
    }
    item.SetData(data);

    if (action == kAdd) {
        const std::optional<QString> name = NextLocalName();
        if (!name) {
            LogNoLocalName(*converted, dataType);
            return;
        }
        item.SetSourceLocURI(u"./"_qs + *name);
        item.SetNewRecordMark(true);
        // The document is already written, so this id reaches the synchronizer's answer and the
        // change record, not the phone's data.
        converted->GetUid()->SetValue(item.GetSourceLocURI());
    } else {
        command->GetMeta()->SetFieldLevel((flags & kFieldLevelChange) != 0);
        item.SetTargetLocURI(phoneUid);
    }

    // Written while `converted` is still owned here. An Add returns the record in its kept form
    // where there is one; a Replace returns the UID alone.
    if (action == kAdd)
        AnswerWithKept(answer, *converted, dataType);
    else
        AnswerWithUid(answer, *converted, dataType);
    const CvProperty* original = converted->GetData()->Find(u"X-VOSSA-ORIGUID"_qs);
    const QString localId = item.GetSourceLocURI();
    const QString target = item.GetTargetLocURI();
    auto change = std::make_unique<CEntryStatusObject>(QString(), QString(), original,
                                                       std::move(converted), syncml::kEntryPending);
    change->m_wDataClass = dataType;
    change->m_strEntryID = target;
    change->m_wDataType = storeType;
    change->m_strLocalID = action == kAdd ? localId : QString();
    // These types have no folders here, so both parents are the root.
    change->m_strParentID = u"/"_qs;
    change->m_strPhoneParentID = u"/"_qs;
    command->SetEntryStatus(change.get());
    m_pSyncSession->m_EntryStatuses.Add(std::move(change));
    if (action == kAdd)
        m_pSyncSession->m_OutgoingAddArray.Add(std::move(command));
    else
        m_pSyncSession->m_OutgoingReplaceArray.Add(std::move(command));
}

} // namespace duzezudaruzi
