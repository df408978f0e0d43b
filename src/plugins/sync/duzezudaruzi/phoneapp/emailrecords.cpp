// E-mail between the phone and the synchronizer: the phone keeps its messages as RFC 822 text,
// with or without the sync headers, or as OMA DS e-mail documents in folders; the synchronizer
// keeps them as e-mail records with their folder and read state.

#include "synchapp2.h"

#include "sync/duzezudaruzi/server/mail/mimemail.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"
#include "sync/duzezudaruzi/server/session/entrystatus.h"
#include "sync/duzezudaruzi/server/session/syncsession.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/itemcommands.h"
#include "syncml/objects/itemobject.h"
#include "syncml/objects/metaobject.h"
#include "syncml/omads/omaemailobject.h"
#include "syncml/omads/omaxmlparser.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"

#include <algorithm>
#include <array>

namespace duzezudaruzi {
namespace {

using syncmodel::CEntry;
using syncmodel::CvProperty;

constexpr std::int16_t kEmail = 6;
// Selectors of the caller's pass over incoming items. Only EmailOfDocument looks at them, to
// decide what a change of state alone becomes.
constexpr std::int16_t kReadAll = 0;
constexpr std::int16_t kReadReplaced = 2;
constexpr std::int16_t kAdd = 1;
constexpr std::uint16_t kFieldLevelChange = 0x800;
constexpr std::uint32_t kTidyOnTheWayIn = 0x1000;
constexpr int kSystemCodePage = 0;
constexpr int kStringNotAdded = 4024;
constexpr int kStringNotChanged = 4025;

const QString kFolder = u"FOLDER"_qs;
const QString kOriginalFolder = u"X-VOSSA-ORIG-FOLDER"_qs;
const QString kStatus = u"STATUS"_qs;
const QString kDate = u"DATE"_qs;
const QString kRead = u"READ"_qs;
const QString kUnread = u"UNREAD"_qs;

/// The synchronizer's folder names and the phone's, in both directions: by the display names of
/// the folders that the phone announces, and by the folder's part of a message's LocURI
/// ("store/Draft/12"), which a Target names the same way when the PC writes.
struct FolderName
{
    // Compared exactly by folderNameOf, whereas the two phone names are compared without regard to
    // case.
    QString record;
    // Also what PhoneFolderOf hands to FindByType when it looks for the phone's folder.
    QString phone;
    QString path;
};
// Display name and path differ only for drafts, "Drafts" against "Draft", so the two columns must
// not be interchanged. Adding a folder means filling all three columns and raising the array's
// size.
const std::array<FolderName, 4> kFolderNames{{
    {u"<Inbox>"_qs, u"Inbox"_qs, u"Inbox"_qs},
    {u"<Outbox>"_qs, u"Outbox"_qs, u"Outbox"_qs},
    {u"<Draft>"_qs, u"Drafts"_qs, u"Draft"_qs},
    {u"<Sent>"_qs, u"Sent"_qs, u"Sent"_qs},
}};

/// The record's folder for the folder part of a message's LocURI ("INBOX", "SENT", ...).
QString recordFolderOfPath(const QString& part)
{
    // "DRAFT" gives "<Draft>", while a folder outside the table, such as "Work", comes back
    // unchanged and serves as the record's folder name.
    for (const FolderName& folder : kFolderNames) {
        if (part.compare(folder.path, Qt::CaseInsensitive) == 0)
            return folder.record;
    }
    return part;
}

/// The record's folder for the display name of one of the phone's e-mail folders.
QString recordFolderOfDisplayName(const QString& name)
{
    for (const FolderName& folder : kFolderNames) {
        if (name.compare(folder.phone, Qt::CaseInsensitive) == 0)
            return folder.record;
    }
    return name;
}

const FolderName* folderNameOf(const CEntry& entry)
{
    const CvProperty* folder = entry.GetData()->Find(kFolder);
    if (!folder)
        return nullptr;
    // The result points into kFolderNames, which lives as long as the program, so callers may keep
    // it. A record without FOLDER and one whose folder isn't in the table both give null.
    const auto found = std::ranges::find(kFolderNames, folder->GetValue(), &FolderName::record);
    return found == kFolderNames.end() ? nullptr : &*found;
}

/// The phone's folder name for the record's FOLDER; empty for any other folder or none.
QString phoneFolderName(const CEntry& entry)
{
    const FolderName* name = folderNameOf(entry);
    return name ? name->phone : QString();
}

/// The folder's part of a message's LocURI for the record's FOLDER; "Inbox" for any other.
QString phoneFolderPath(const CEntry& entry)
{
    const FolderName* name = folderNameOf(entry);
    return name ? name->path : u"Inbox"_qs;
}

/// Whether the record holds more than where it lies and whether it was read.
bool hasContent(const CEntry& entry)
{
    for (const auto& property : entry.GetData()->Properties()) {
        const QString& name = property->GetName();
        // Anything outside these three counts as content, a DATE by itself included. The answer
        // decides whether a Replace carries the message text or just its state.
        if (name != kFolder && name != kStatus && name != kOriginalFolder)
            return true;
    }
    return false;
}

void setProperty(CEntry& entry, const QString& name, const QString& value)
{
    // An existing property keeps its parameters and gets a new value, so setting a name twice
    // doesn't produce a duplicate.
    if (CvProperty* property = entry.GetData()->Find(name))
        property->SetValue(value);
    else
        entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
}

std::unique_ptr<CEntry> newMailRecord()
{
    return std::make_unique<CEntry>(kEmail, syncmodel::DataTypeToObjectCode(kEmail));
}

QByteArrayView bytesOf(const syncmodel::CByteStream& data)
{
    // A view without ownership: the stream has to outlive every use of it.
    return {reinterpret_cast<const char*>(data.GetData()), data.GetLength()};
}

/// The item's data as the OMA DS e-mail document it holds, or null.
std::unique_ptr<syncml::COMAEmailObject> emailObjectOf(const syncml::CSMLItemObject& item)
{
    syncmodel::CStreamHandler stream(item.GetData());
    syncml::COMAXMLParser parser(&stream);
    parser.ParseStream(false, false, true);
    parser.GetTokens().PairTags({}, false);
    std::unique_ptr<syncmodel::CXMLObject> object = parser.FindObject();
    // The type is checked before the pointer is released, so an object of another kind is still
    // freed by its owner when the function leaves here.
    if (!dynamic_cast<syncml::COMAEmailObject*>(object.get()))
        return {};
    return std::unique_ptr<syncml::COMAEmailObject>(
        static_cast<syncml::COMAEmailObject*>(object.release()));
}

/// The OMA DS e-mail document with its root element.
syncmodel::CByteStream emailDocument(syncml::COMAEmailObject& email)
{
    syncml::COMAXMLParser parser(nullptr);
    syncmodel::CByteStream content;
    // An empty stream stands both for a failed write and for a document with nothing in it.
    if (email.WriteContent(&content, false, &parser, nullptr) < 0 || content.IsEmpty())
        return {};
    // WriteContent supplies what lies inside the document, so the root element is put round it by
    // hand.
    QByteArray document = "<Email>" + bytesOf(content).toByteArray() + "</Email>";
    return syncmodel::CByteStream(std::move(document));
}

/// The record's DATE as the phone's UTC form, or an empty text without one.
QString utcDateOf(const CEntry& entry)
{
    const CvProperty* date = entry.GetData()->Find(kDate);
    if (!date)
        return {};
    const QString value = date->GetValue();
    syncmodel::CDateTime utc;
    syncmodel::ParseIsoDateTimeAsUtc(&value, utc);
    QString text;
    syncmodel::FormatUtcDateTime(utc, text, false);
    return text;
}

/// A message LocURI of the form "store/folder/number" moved into another folder; one that
/// already names the folder, in any case, or has fewer parts, stays as it is.
QString targetInFolder(const QString& target, const QString& folder)
{
    if (target.contains(folder))
        return target;
    const qsizetype last = target.lastIndexOf(u'/');
    // The check for a slash beyond position 0 matters: for "/12" the start would be -1, which Qt
    // takes as the last character, and the same slash would be found again.
    const qsizetype before = last > 0 ? target.lastIndexOf(u'/', last - 1) : -1;
    if (before < 0)
        return target;
    const QString part = target.mid(before + 1, last - before - 1);
    // Both names go through the table, so "INBOX" and "Inbox" meet as "<Inbox>" and the phone's
    // own spelling of the target is left alone.
    if (recordFolderOfPath(part) == recordFolderOfPath(folder))
        return target;
    // For "store/Draft/12" and "Sent" the slashes are at 5 and 11: "store" is kept, the folder
    // goes in, and "/12" follows from the last slash on, giving "store/Sent/12".
    return target.left(before) + u'/' + folder + target.mid(last);
}

} // namespace

MailCopyOptions CSynchApp2::MailOptions() const
{
    MailCopyOptions options;
    options.tidyFlag = (GetClientOptions() & kTidyOnTheWayIn) != 0;
    // False without a session or a client data store. IsEmailFolderChange asks for the same
    // Hierarchical flag before it compares a message's folder with its original one.
    options.keepOriginalFolder = m_pSyncSession && m_pSyncSession->m_pClientDataStore
                                 && m_pSyncSession->m_pClientDataStore->Hierarchical;
    return options;
}

std::unique_ptr<CEntry> CSynchApp2::EmailRecordOfItem(CBorrowedObjectArray& items, int index,
                                                      std::int16_t selector)
{
    // An empty slot gives null here as well, which matters because EmailOfDocument clears the
    // slots of items it hands on.
    auto* item = dynamic_cast<syncml::CSMLItemObject*>(items.GetAt(index));
    if (!item)
        return {};
    // Decided before the data type is looked at, so an item without data is handled alike for all
    // three formats.
    if (item->GetData().IsEmpty())
        return EmailPlaceOfItem(*item);

    const QString uid = item->GetSourceLocURI();
    std::unique_ptr<CEntry> entry;
    switch (m_pSyncSession->m_wDataType) {
    case _RFC822_EMAIL_DT_:
        entry = MimeToMailEntry(bytesOf(item->GetData()), item->GetMeta(), kEmail, {});
        // Only this format reads the folder from the message's LocURI. OMA DS messages take theirs
        // from the parent LocURI, and the alternative format gets none from either.
        if (entry)
            PlaceMessageOfPath(*entry, uid);
        break;
    case _ALT_RFC822_EMAIL_DT_:
        entry = MimeToMailEntry(bytesOf(item->GetData()), item->GetMeta(), kEmail,
                                {true, false, false});
        break;
    case _OMA_EMAIL_DT_:
        // Returns at once because that method sets the UID itself and may move the item to another
        // array.
        return EmailOfDocument(items, index, selector);
    default:
        return {};
    }
    // A message is known by the phone's identifier, whatever its LocURI looks like.
    if (entry)
        entry->GetUid()->SetValue(uid);
    return entry;
}

std::unique_ptr<CEntry> CSynchApp2::EmailPlaceOfItem(const syncml::CSMLItemObject& item)
{
    const bool hierarchical =
        m_pSyncSession->m_pClientDataStore && m_pSyncSession->m_pClientDataStore->Hierarchical;
    // Without a hierarchical store even a read mark that came with the item is not reported.
    if (!hierarchical)
        return {};
    std::unique_ptr<CEntry> entry;
    const QString& sourceParent = item.GetSourceParentLocURI();
    const QString& targetParent = item.GetTargetParentLocURI();
    // A message that only moved: its new folder, by the same names as a whole message's.
    if (!sourceParent.isEmpty() || !targetParent.isEmpty()) {
        entry = newMailRecord();
        // The source parent wins when both are given, and the UID is taken from the same side as
        // the parent, so that folder and message belong together.
        const bool fromSource = !sourceParent.isEmpty();
        entry->GetUid()->SetValue(fromSource ? item.GetSourceLocURI() : item.GetTargetLocURI());
        setProperty(*entry, kFolder, RecordFolderOf(fromSource ? sourceParent : targetParent));
    }
    if (const syncml::CSMLMetaObject* meta = item.GetMeta()) {
        // Upper case lets "read" match READ. Any mark other than the two is ignored, and an item
        // with neither a parent nor a known mark gives null.
        const QString mark = meta->GetMark().toUpper();
        if (mark == kRead || mark == kUnread) {
            if (!entry)
                entry = newMailRecord();
            setProperty(*entry, kStatus, mark);
        }
    }
    // Chiefly for a record made for a read mark alone, which has no UID yet. A Source LocURI
    // without a slash is not taken as the message's identifier, and the UID then stays empty.
    if (entry && entry->GetUid()->GetValue().isEmpty() && item.GetSourceLocURI().contains(u'/'))
        entry->GetUid()->SetValue(item.GetSourceLocURI());
    return entry;
}

void CSynchApp2::PlaceMessageOfPath(CEntry& entry, const QString& uri) const
{
    const qsizetype last = uri.lastIndexOf(u'/');
    if (last < 0)
        return;
    // For "store/SENT/7" the head is "store/SENT" and the part after its last slash is "SENT",
    // which becomes "<Sent>". With fewer than two slashes the record's FOLDER is not touched.
    const QString head = uri.left(last);
    const qsizetype before = head.lastIndexOf(u'/');
    if (before < 0)
        return;
    setProperty(entry, kFolder, recordFolderOfPath(head.mid(before + 1)));
}

std::unique_ptr<CEntry> CSynchApp2::EmailOfDocument(CBorrowedObjectArray& items, int index,
                                                    std::int16_t selector)
{
    // The cast is unchecked because EmailRecordOfItem has already tested the type of this item.
    auto& item = *static_cast<syncml::CSMLItemObject*>(items.GetAt(index));
    const std::unique_ptr<syncml::COMAEmailObject> email = emailObjectOf(item);
    if (!email)
        return {};
    const std::uint16_t read = email->GetFlag(syncml::COMAEmailObject::kRead);
    // May refer into the parsed document, which is held to the end of the method and must not be
    // released earlier.
    const QString& modified = email->GetDate(syncml::COMAEmailObject::kModified);

    if (email->GetEmailItem().IsEmpty()) {
        // Only the state changed: reported with the changes of fields, not as a new message.
        if (selector == kReadAll) {
            // The item goes into the field-level array before its slot is cleared. With the slot
            // empty, later passes over this array don't report the same change twice.
            m_pSyncSession->m_IncomingFieldLevelReplaceArray.Add(&item);
            items.SetAt(index, nullptr);
            return {};
        }
        // A state record is made only in the pass for replaced items and only if the document
        // carries the read flag; a new date alone is not enough.
        if (selector != kReadReplaced || read == syncml::COMAEmailObject::kNotSet)
            return {};
        std::unique_ptr<CEntry> state = newMailRecord();
        state->GetUid()->SetValue(item.GetSourceLocURI());
        setProperty(*state, kStatus, read == 0 ? kUnread : kRead);
        if (!modified.isEmpty())
            setProperty(*state, kDate, modified);
        return state;
    }

    std::unique_ptr<CEntry> entry =
        MimeToMailEntry(bytesOf(email->GetEmailItem()), nullptr, kEmail, {false, true, true});
    if (!entry)
        return {};
    entry->GetUid()->SetValue(item.GetSourceLocURI());
    setProperty(*entry, kStatus, read == 0 ? kUnread : kRead);
    // FOLDER is written only for a folder that the phone announced. EmailPlaceOfItem is less
    // strict and uses an unknown identifier as the folder's name.
    if (PhoneFolderNamed(item.GetSourceParentLocURI()))
        setProperty(*entry, kFolder, RecordFolderOf(item.GetSourceParentLocURI()));
    // A date that the message text itself supplied takes precedence; the document's modification
    // date only fills the gap, turned into local time text.
    if (!entry->GetData()->Find(kDate) && !modified.isEmpty()) {
        syncmodel::CDateTime date;
        syncmodel::ParseIsoDateTime(&modified, date);
        setProperty(*entry, kDate, syncmodel::FormatLocalDateTimeText(date, false));
    }
    return entry;
}

QString CSynchApp2::EmailMetaType() const
{
    switch (m_pSyncSession->m_wDataType) {
    case _RFC822_EMAIL_DT_:
        return u"message/x-rfc822"_qs;
    case _OMA_EMAIL_DT_:
        return u"application/vnd.omads-email+xml"_qs;
    case _ALT_RFC822_EMAIL_DT_:
        return u"message/rfc822"_qs;
    default:
        // For an empty answer QueueEmailCommand leaves the type out of the command's meta data.
        return {};
    }
}

void CSynchApp2::QueueEmail(const CEntry& record, std::int16_t action, std::uint16_t flags,
                            platform::IComponent* answer)
{
    // Only a vMemo is converted. Any other kind of record gives null, as a failed conversion does,
    // and is logged without a command being queued.
    std::unique_ptr<CEntry> converted = record.GetType() == syncmodel::kVMemo
                                            ? CopyMailEntryForWrite(record, MailOptions())
                                            : nullptr;
    if (!converted) {
        LogNotWritten(record, kEmail, action);
        return;
    }
    // A new message cannot move, so Add is ruled out first. A change of folder is sent as a Move,
    // and no Replace is queued for the record in the same call.
    if (action != kAdd && IsEmailFolderChange(*converted)) {
        QueueEmailMove(std::move(converted), answer);
        return;
    }
    // Taken from the record as it was passed in, not from the converted copy; it becomes the
    // Target LocURI of a Replace.
    const QString phoneUid = record.GetUid() ? record.GetUid()->GetValue() : QString();
    QueueEmailCommand(std::move(converted), phoneUid, action, flags, answer);
}

bool CSynchApp2::IsEmailFolderChange(const CEntry& converted) const
{
    const bool hierarchical =
        m_pSyncSession->m_pClientDataStore && m_pSyncSession->m_pClientDataStore->Hierarchical;
    const CvProperty* folder = converted.GetData()->Find(kFolder);
    const CvProperty* original = converted.GetData()->Find(kOriginalFolder);
    // Both properties must be present, so a record without its original folder is never taken for
    // a move. QueueEmailMove depends on this when it reads FOLDER without a check.
    return hierarchical && folder && original && folder->GetValue() != original->GetValue();
}

void CSynchApp2::QueueEmailMove(std::unique_ptr<CEntry> converted, platform::IComponent* answer)
{
    auto move = std::make_unique<syncml::CSMLMoveObject>();
    move->CreateItems();
    auto item = std::make_unique<syncml::CSMLItemObject>();
    // The phone knows its folders by its own identifiers; a folder that it named itself, when
    // the message moved there on the phone, is one already.
    const syncmodel::CSyncMLFolderInfo* phoneFolder = PhoneFolderOf(*converted);
    item->SetTargetParentLocURI(phoneFolder ? phoneFolder->FolderUID
                                            : converted->GetData()->Find(kFolder)->GetValue());
    item->SetTargetLocURI(converted->GetUid()->GetValue());
    // Copied now, because the item belongs to the command after the next line and the local
    // pointer is then empty.
    const QString target = item->GetTargetLocURI();
    move->GetItems()->Add(std::move(item));

    // Must come before the converted record is handed to the status object, after which the local
    // pointer is empty.
    AnswerWithUid(answer, *converted, kEmail);
    const CvProperty* original = converted->GetData()->Find(u"X-VOSSA-ORIGUID"_qs);
    auto change = std::make_unique<CEntryStatusObject>(QString(), QString(), original,
                                                       std::move(converted), syncml::kEntryPending);
    change->m_wDataClass = kEmail;
    change->m_strEntryID = target;
    change->m_wDataType = m_pSyncSession->m_wDataType;
    // The command gets a bare pointer while m_EntryStatuses takes ownership, so the status has to
    // stay in that array for as long as the command uses it.
    move->SetEntryStatus(change.get());
    m_pSyncSession->m_EntryStatuses.Add(std::move(change));
    m_pSyncSession->m_OutgoingMoveArray.Add(std::move(move));
}

void CSynchApp2::QueueEmailCommand(std::unique_ptr<CEntry> converted, const QString& phoneUid,
                                   std::int16_t action, std::uint16_t flags,
                                   platform::IComponent* answer)
{
    const std::uint16_t storeType = m_pSyncSession->m_wDataType;
    std::unique_ptr<syncml::CSMLARDBaseObject> command;
    if (action == kAdd)
        command = std::make_unique<syncml::CSMLAddObject>();
    else
        command = std::make_unique<syncml::CSMLReplaceObject>();
    command->CreateMeta();
    if (const QString type = EmailMetaType(); !type.isEmpty())
        command->GetMeta()->SetType(type);
    if (storeType == _OMA_EMAIL_DT_)
        command->GetMeta()->SetVersion(u"1.2"_qs);
    command->CreateItems();
    command->GetItems()->Add(std::make_unique<syncml::CSMLItemObject>());
    syncml::CSMLItemObject& item = *command->GetItems()->GetAt(0);

    if (action == kAdd) {
        const std::optional<QString> name = NextLocalName();
        if (!name) {
            LogNoLocalName(*converted, kEmail);
            // Leaves before a status is recorded or an answer given; the unfinished command is
            // freed with its pointer.
            return;
        }
        item.SetSourceLocURI(u"./"_qs + *name);
        item.SetNewRecordMark(true);
    } else {
        command->GetMeta()->SetFieldLevel((flags & kFieldLevelChange) != 0);
        // Set before FillEmailItem runs, which for RFC 822 messages may rewrite the folder part of
        // this target.
        item.SetTargetLocURI(phoneUid);
    }
    const bool withParent = FillEmailItem(item, *converted, action, flags);
    // A new message has no identifier from the phone yet, so its local name, such as "./" followed
    // by the generated one, becomes its UID. This comes before the answer, which is given from the
    // converted record.
    if (action == kAdd)
        converted->GetUid()->SetValue(item.GetSourceLocURI());
    AnswerWithUid(answer, *converted, kEmail);

    // Without a folder of the phone an OMA DS message has nowhere to go.
    const bool send = storeType != _OMA_EMAIL_DT_ || withParent;
    // The status is still recorded below although the command is not queued, so the change remains
    // among the session's entry statuses.
    if (!send)
        LogNotWritten(*converted, kEmail, action);

    const CvProperty* original = converted->GetData()->Find(u"X-VOSSA-ORIGUID"_qs);
    const bool plainMessages = storeType == _RFC822_EMAIL_DT_ || storeType == _ALT_RFC822_EMAIL_DT_;
    const QString target = plainMessages ? QString() : item.GetTargetLocURI();
    // Kept for an Add, whose message is known so far only by the local name; a Replace already has
    // the phone's identifier.
    const QString localId = action == kAdd ? item.GetSourceLocURI() : QString();
    auto change = std::make_unique<CEntryStatusObject>(QString(), QString(), original,
                                                       std::move(converted), syncml::kEntryPending);
    change->m_wDataClass = kEmail;
    change->m_strEntryID = target;
    change->m_wDataType = storeType;
    change->m_strLocalID = localId;
    change->m_strParentID = u"/"_qs;
    change->m_strPhoneParentID = u"/"_qs;
    command->SetEntryStatus(change.get());
    m_pSyncSession->m_EntryStatuses.Add(std::move(change));
    if (!send)
        return;
    if (action == kAdd)
        m_pSyncSession->m_OutgoingAddArray.Add(std::move(command));
    else
        m_pSyncSession->m_OutgoingReplaceArray.Add(std::move(command));
}

// The result says whether the item got one of the phone's folders as parent. False is normal for
// the two plain formats, and the caller lets it stop only OMA DS messages.
bool CSynchApp2::FillEmailItem(syncml::CSMLItemObject& item, const CEntry& converted,
                               std::int16_t action, std::uint16_t flags)
{
    const std::uint16_t storeType = m_pSyncSession->m_wDataType;
    QString readMark;
    switch (storeType) {
    case _RFC822_EMAIL_DT_: {
        // Composed even when the text will not be sent, because the same call also supplies the
        // read mark.
        const QString text = MailEntryToMime(converted, &readMark, {});
        // A field-level Replace whose record holds just FOLDER and STATUS, for instance, sends no
        // text, only the mark and the target. The same record with a DATE is sent whole.
        const bool stateOnly =
            action != kAdd && (flags & kFieldLevelChange) && !hasContent(converted);
        if (!stateOnly)
            item.SetData(syncmodel::CByteStream(text, kSystemCodePage));
        if (!readMark.isEmpty()) {
            if (!item.GetMeta())
                item.CreateMeta();
            item.GetMeta()->SetMark(readMark);
        }
        const QString name = phoneFolderPath(converted);
        // For an Add the target names the folder alone: the client URI, a slash and, say, "Sent".
        // A Replace keeps its store and message number and changes at most the folder between
        // them.
        if (action == kAdd)
            item.SetTargetLocURI(m_pSyncSession->m_strClientURI + u'/' + name);
        else
            item.SetTargetLocURI(targetInFolder(item.GetTargetLocURI(), name));
        return false;
    }
    // No read mark is asked for here, so a change of state is not passed on in the item's meta
    // data.
    case _ALT_RFC822_EMAIL_DT_:
        item.SetData(syncmodel::CByteStream(
            MailEntryToMime(converted, nullptr, {true, false, false}), kSystemCodePage));
        return false;
    case _OMA_EMAIL_DT_:
        return FillEmailDocument(item, converted, action);
    default:
        return false;
    }
}

bool CSynchApp2::FillEmailDocument(syncml::CSMLItemObject& item, const CEntry& converted,
                                   std::int16_t action)
{
    QString readMark;
    const QString text = MailEntryToMime(converted, &readMark, {false, true, false});
    syncml::COMAEmailObject email;
    // Any mark other than READ, an empty one included, sends the flag as 0.
    email.SetFlag(syncml::COMAEmailObject::kRead,
                  readMark.compare(kRead, Qt::CaseInsensitive) == 0 ? 1 : 0);
    // A Replace without content carries the flag and any dates alone; an Add gets the message text
    // in every case.
    if (action == kAdd || hasContent(converted))
        email.SetEmailItem(syncmodel::CByteStream(text, kSystemCodePage));
    const QString date = utcDateOf(converted);
    if (!date.isEmpty()) {
        email.SetDate(syncml::COMAEmailObject::kCreated, date);
        // The record's single DATE serves as both dates for a changed message and as the creation
        // date for a new one.
        if (action != kAdd)
            email.SetDate(syncml::COMAEmailObject::kModified, date);
    }
    // The data is set before the folder is looked up, so the item is filled even when false is
    // returned and the caller then holds the command back.
    item.SetData(emailDocument(email));

    const syncmodel::CSyncMLFolderInfo* phoneFolder = PhoneFolderOf(converted);
    if (!phoneFolder)
        return false;
    item.SetTargetParentLocURI(phoneFolder->FolderUID);
    return !phoneFolder->FolderUID.isEmpty();
}

const syncmodel::CSyncMLFolderInfo* CSynchApp2::PhoneFolderNamed(const QString& id) const
{
    syncmodel::CSyncMLFolders* folders = m_pEngineSession->m_SyncMLSetup.GetFolders();
    // Null for an empty identifier, for a session without a folder list and for an unknown folder.
    // The folder found belongs to the setup's list, not to the caller.
    return folders && !id.isEmpty() ? folders->FindByUID(id) : nullptr;
}

QString CSynchApp2::RecordFolderOf(const QString& id) const
{
    const syncmodel::CSyncMLFolderInfo* folder = PhoneFolderNamed(id);
    // Two steps: identifier to display name, then display name to the record's name. A folder
    // shown as "Drafts" gives "<Draft>", an announced folder outside the table gives its own
    // display name, and an unannounced identifier comes back as it is.
    return folder ? recordFolderOfDisplayName(folder->FolderName) : id;
}

const syncmodel::CSyncMLFolderInfo* CSynchApp2::PhoneFolderOf(const CEntry& converted) const
{
    const QString folder = phoneFolderName(converted);
    syncmodel::CSyncMLFolders* folders = m_pEngineSession->m_SyncMLSetup.GetFolders();
    const syncmodel::CSyncMLFolderInfo* phoneFolder =
        folders && !folder.isEmpty() ? folders->FindByType(folder) : nullptr;
    // A result that isn't null is certain to have an identifier. A folder outside the table has no
    // phone name and gives null, for which QueueEmailMove falls back on the FOLDER text, while an
    // OMA DS message is not sent.
    return phoneFolder && !phoneFolder->FolderUID.isEmpty() ? phoneFolder : nullptr;
}

} // namespace duzezudaruzi
