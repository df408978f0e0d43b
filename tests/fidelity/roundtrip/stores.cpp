/*
 * Drives each PC store of a round trip through command-line tools: it empties the store, types
 * items into it and reads them back. To fill a store, the typist turns the input into a JSON array
 * in the scratch folder, and the items go one by one to the store's add command until one fails; a
 * calendar file is copied instead. A dump runs the other way, from the tool's output into the
 * caller's file, converted or as it stands. The objects hold no items: these lie on disk, at paths
 * worked out anew in each call, so a store has to be emptied or filled before it is edited or
 * dumped.
 */
#include "stores.h"

#include "readers.h"
#include "scriptedsheet.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "quenlo2/environment/environment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace roundtrip {
namespace {

/// The mail profile that a round trip through Outlook works in.
const QString kProfile = u"Round trip"_qs;
/// The notes runtime's settings file, which vnotes makes, and the address book and the mail
/// database, with the calendar, that it names.
const QString kNotesIni = u"Lotus/Notes/Data/notes.ini"_qs;
// The databases go to vnotes by these bare names; where a path is needed, they are joined to the
// folder of kNotesIni.
const QString kNotesAddressBook = u"names.nsf"_qs;
const QString kNotesMail = u"mail.nsf"_qs;
/// Where Organizer 6 keeps the file that it opened last, which its partnership page proposes.
const QString kOrganizerSettings = u"SOFTWARE\\Lotus\\Organizer\\99.1\\Settings"_qs;

/// The Outlook folders that hold calendar items: appointments, tasks and journal entries, which
/// are Outlook's notes.
const QStringList kOutlookCalendarFolders = {u"Calendar"_qs, u"Tasks"_qs, u"Notes"_qs};

/// Each store's name in the table of fields and the kind of store whose dump its reader takes
/// (none for the phone, which dumps itself).
struct StoreNames
{
    Store store;
    // Plain UTF-16 pointers, so that the table can be constexpr; tableName and kindName make the
    // strings from them.
    const char16_t* table;
    const char16_t* kind;
};

// Every enumerator of Store needs a row here, since namesOf dereferences what it finds without
// comparing it with the end.
constexpr StoreNames kStoreNames[] = {
    {Store::Phone, u"Phone", u""},
    {Store::WindowsContacts, u"Windows Contacts", u"wincontacts"},
    {Store::WindowsCalendar, u"Windows Calendar", u"ics"},
    {Store::AddressBook, u"Address book", u"addressbook"},
    {Store::Outlook, u"Outlook", u"outlook"},
    {Store::Organizer, u"Organizer", u"organizer"},
    {Store::Notes, u"Lotus Notes", u"notes"},
};

const StoreNames& namesOf(Store store)
{
    return *std::ranges::find(kStoreNames, store, &StoreNames::store);
}

/// The section of an Organizer file that holds the alarms of its entries.
const QString kReminderSection = u"__REMINDER"_qs;

/// Writes a typed item into the scratch folder, for the store's tool to add.
QString typedFile(const QString& name, int number, const QJsonObject& item)
{
    // The number is the item's place in the typed array, counted from one. A series at index 2
    // thus gives typed/parent3.json and typed/entry3.json, which do not overwrite each other.
    return support::writeFile(support::scratchPath(u"typed/%1%2.json"_qs.arg(name).arg(number)),
                              QJsonDocument(item).toJson());
}

/// The text item of a Notes document's JSON form.
QJsonObject notesText(const QString& name, const QString& value)
{
    return {{u"flags"_qs, 4}, {u"name"_qs, name}, {u"type"_qs, u"text"_qs}, {u"value"_qs, value}};
}

/// The "$REF" of an instance document, which names its series' parent: one note reference, the
/// parent's universal id as Notes stores it, each half's two words swapped.
QJsonObject notesReference(const QString& unid)
{
    // The count of references comes first, as a 16-bit little-endian 1, and the id's 16 bytes
    // follow, 18 bytes in all.
    QByteArray packed(2, '\0');
    qToLittleEndian<quint16>(1, packed.data());
    // The id is 32 hexadecimal digits, read as four words of eight. With each half's words swapped
    // and each word little-endian, 00112233 44556677 8899AABB CCDDEEFF is packed as 77665544
    // 33221100 FFEEDDCC BBAA9988, so that each half stands as one little-endian 64-bit number.
    for (const int word : {1, 0, 3, 2}) {
        QByteArray bytes(4, '\0');
        qToLittleEndian<quint32>(unid.mid(word * 8, 8).toUInt(nullptr, 16), bytes.data());
        packed += bytes;
    }
    return {{u"bytes"_qs, QString::fromLatin1(packed.toBase64())},
            {u"flags"_qs, 4},
            {u"name"_qs, u"$REF"_qs},
            {u"type"_qs, u"noterefs"_qs}};
}

/// The ids of the alarms that an Organizer file holds.
QSet<QString> reminderIds(const QString& file)
{
    // Output that is no JSON gives an empty set, the same as a file without alarms.
    const support::Finished dump = support::run(u"vorganizer"_qs, {u"dump"_qs, file});
    QSet<QString> ids;
    const QJsonArray sections = QJsonDocument::fromJson(dump.output)[u"sections"_qs].toArray();
    for (const QJsonValue& section : sections) {
        if (section[u"name"_qs].toString() != kReminderSection)
            continue;
        // An id is itself an array. Its JSON text serves as the key, so that the ids of two dumps
        // compare as strings and typeIntoOrganizer can parse the one it needs back into an array.
        for (const QJsonValue& record : section[u"records"_qs].toArray())
            ids.insert(QString::fromUtf8(QJsonDocument(record[u"id"_qs].toArray()).toJson()));
    }
    return ids;
}

} // namespace

std::optional<QJsonArray> PcStore::typedCalendar(const QString& input) const
{
    // The store is emptied before the typist runs, so it is left empty when the typist then
    // refuses the file.
    makeEmpty();
    const QString typed = support::scratchPath(u"typed/calendar.json"_qs);
    // The typist answers with an empty string when it succeeded. An input without entries is no
    // failure: it gives an empty array, and the callers then add nothing and return true.
    if (!typeCalendar(kindName(), input, typed).isEmpty())
        return std::nullopt;
    return QJsonDocument::fromJson(support::readFile(typed)).array();
}

bool PcStore::typeIntoNotes(const QString& input) const
{
    const std::optional<QJsonArray> documents = typedCalendar(input);
    if (!documents)
        return false;
    // Returns the whole result rather than a success flag, because the parent's output is needed
    // as well as its exit code.
    const auto add = [](const QString& file) {
        return support::run(u"vnotes"_qs, {u"add"_qs, kNotesMail, file});
    };
    // A failure part way leaves the earlier entries in the database; the next fill clears them
    // through makeEmpty.
    for (qsizetype at = 0; at < documents->size(); ++at) {
        const QJsonObject document = (*documents)[at].toObject();
        QJsonObject note = document[u"note"_qs].toObject();
        if (document.contains(u"parent"_qs)) {
            // A series: its parent first, which the instance document then names.
            const support::Finished parent =
                add(typedFile(u"parent"_qs, at + 1, document[u"parent"_qs].toObject()));
            if (parent.exitCode != 0)
                return false;
            // The tool prints the new document's universal id, and the line end has to go before
            // the id is stored as text and cut into words.
            const QString unid = QString::fromLatin1(parent.output.trimmed());
            // The array taken from the note is a copy, so the items added to it count only once it
            // is put back under the same name.
            QJsonArray items = note[u"items"_qs].toArray();
            items << notesText(u"ApptUNID"_qs, unid) << notesReference(unid);
            note[u"items"_qs] = items;
        }
        if (add(typedFile(u"entry"_qs, at + 1, note)).exitCode != 0)
            return false;
    }
    return true;
}

bool PcStore::typeIntoOrganizer(const QString& input) const
{
    const std::optional<QJsonArray> entries = typedCalendar(input);
    if (!entries)
        return false;
    // The section goes before the file, as alarms and the different kinds of entry are kept in
    // different sections of the one file.
    const auto add = [this](const QString& section, const QString& file) {
        return support::run(u"vorganizer"_qs, {u"add"_qs, organizerFile(), section, file}).exitCode
               == 0;
    };
    // The new alarm's id is found by comparing the file's ids before and after the add, so the ids
    // already there have to be known before the first alarm goes in.
    QSet<QString> reminders = reminderIds(organizerFile());
    for (qsizetype at = 0; at < entries->size(); ++at) {
        const QJsonObject entry = (*entries)[at].toObject();
        QJsonObject record = entry[u"record"_qs].toObject();
        if (entry.contains(u"reminder"_qs)) {
            // The alarm first, which the entry's record then names by the id that it got.
            if (!add(kReminderSection,
                     typedFile(u"reminder"_qs, at + 1, entry[u"reminder"_qs].toObject())))
                return false;
            const QSet<QString> now = reminderIds(organizerFile());
            // With ids a and b before and a, b and c after, the difference is c, the alarm just
            // added.
            const QSet<QString> added = now - reminders;
            // With no new id, or with several, nothing tells which alarm belongs to this entry, so
            // the filling stops.
            if (added.size() != 1)
                return false;
            record[u"alarm"_qs] = QJsonDocument::fromJson(added.begin()->toUtf8()).array();
            // The comparison moves on with each alarm. Against the first set, the second alarm
            // would show two new ids and be taken for a failure.
            reminders = now;
        }
        if (!add(entry[u"section"_qs].toString(), typedFile(u"entry"_qs, at + 1, record)))
            return false;
    }
    return true;
}

QString PcStore::dumpOutlookCalendar(const QString& file) const
{
    // The raw output of each folder's dump is kept, and the three are joined by commas within
    // brackets into one JSON array, in the order of kOutlookCalendarFolders, without being parsed
    // here.
    QByteArrayList folders;
    for (const QString& folder : kOutlookCalendarFolders) {
        const support::Finished dump = support::run(u"vmapi"_qs, {u"dump"_qs, kProfile, folder});
        if (dump.exitCode != 0)
            return u"vmapi dump: "_qs + QString::fromUtf8(dump.errors);
        folders << dump.output;
    }
    return convertDump(u"outlook-calendar"_qs, '[' + folders.join(',') + ']', file);
}

QString PcStore::dumpOutlookCalendarAsStored(const QString& file) const
{
    QJsonObject merged;
    // The messages of all folders go into one flat list, so that the result has the shape of a
    // single folder's dump, unlike the array of dumps that dumpOutlookCalendar hands to its
    // converter. Two appointments, one task and no note give a list of three.
    QJsonArray messages;
    for (const QString& folder : kOutlookCalendarFolders) {
        const support::Finished dump = support::run(u"vmapi"_qs, {u"dump"_qs, kProfile, folder});
        if (dump.exitCode != 0)
            return u"vmapi dump: "_qs + QString::fromUtf8(dump.errors);
        const QJsonObject dumped = QJsonDocument::fromJson(dump.output).object();
        // The names are the profile's, the same in each folder's dump.
        merged.insert(u"names"_qs, dumped.value(u"names"_qs));
        for (const QJsonValue& message : dumped.value(u"messages"_qs).toArray())
            messages.append(message);
    }
    merged.insert(u"messages"_qs, messages);
    support::writeFile(file, QJsonDocument(merged).toJson());
    return {};
}

bool PcStore::typeIntoOutlook(const QString& input) const
{
    const std::optional<QJsonArray> entries = typedCalendar(input);
    if (!entries)
        return false;
    for (qsizetype at = 0; at < entries->size(); ++at) {
        // The entry is the message as vmapi adds it, its attachments with it, and its folder.
        QJsonObject message = (*entries)[at].toObject();
        // Taking the folder out also removes it from the message, so the file holds just the
        // message and the folder becomes an argument of the command.
        const QString folder = message.take(u"folder"_qs).toString();
        const QString file =
            support::writeFile(support::scratchPath(u"typed/entry%1.json"_qs.arg(at + 1)),
                               QJsonDocument(message).toJson());
        const QStringList arguments{u"add"_qs, kProfile, folder, file};
        if (support::run(u"vmapi"_qs, arguments).exitCode != 0)
            return false;
    }
    return true;
}

QString itemFileName(const QString& stem, Store store, Content content)
{
    if (content == Content::Contacts)
        return stem + u".vcf"_qs;
    // Only calendars differ by store: "middle" becomes middle.vcs for the phone and middle.ics for
    // a PC store, while contacts are middle.vcf for both.
    return stem + (store == Store::Phone ? u".vcs"_qs : u".ics"_qs);
}

QString tableName(Store store)
{
    return QString::fromUtf16(namesOf(store).table);
}

// The instance enters only the names of the calendar file and the Organizer file. Two instances of
// another kind work on the same folder, profile or databases, so emptying one empties the other.
PcStore::PcStore(Store store, Content content, int instance)
    : m_store(store)
    , m_content(content)
    , m_instance(instance)
{}

QString PcStore::calendarFile() const
{
    // Instance 2 has calendars/calendar2.ics, beside the file of instance 1.
    return support::scratchPath(u"calendars/calendar%1.ics"_qs.arg(m_instance));
}

QString PcStore::organizerFile() const
{
    return support::scratchPath(u"organizer/Diary%1.or6"_qs.arg(m_instance));
}

QString PcStore::calendarEntries() const
{
    const QString data = platform::knownFolder(platform::Folder::LocalAppData) + u'/';
    switch (m_store) {
    case Store::WindowsCalendar:
        return calendarFile();
    case Store::Organizer:
        return organizerFile();
    case Store::Outlook:
        return data + u"MAPI Profiles/"_qs + kProfile + u"/Calendar"_qs;
    case Store::Notes:
        return data + QFileInfo(kNotesIni).path() + u'/' + kNotesMail;
    // Windows Contacts and the address book keep no calendar, so they have no such place.
    default:
        return {};
    }
}

QStringList PcStore::storePlaces() const
{
    const QString data = platform::knownFolder(platform::Folder::LocalAppData) + u'/';
    switch (m_store) {
    case Store::WindowsContacts:
        return {platform::knownFolder(platform::Folder::Contacts)};
    case Store::WindowsCalendar:
        return {calendarFile()};
    case Store::AddressBook:
        return {data + u"Address Book"_qs};
    case Store::Outlook:
        return {data + u"MAPI Profiles/"_qs + kProfile};
    case Store::Notes: {
        // Beside its databases, the notes runtime's settings file is written by every run, which
        // lists the sync engine's add-in there while it works.
        const QString folder = data + QFileInfo(kNotesIni).path() + u'/';
        return {folder + kNotesAddressBook, folder + kNotesMail};
    }
    case Store::Organizer:
        // The folder rather than the file, which takes in the journal beside it but also the files
        // of other Organizer instances.
        return {QFileInfo(organizerFile()).path()};
    default:
        return {};
    }
}

QStringList PcStore::savedPlaces() const
{
    if (m_store != Store::WindowsCalendar)
        return storePlaces();
    const QFileInfo calendar(calendarFile());
    // This is the beginning of a path, not a path: for calendar1.ics it ends in "calendar1.",
    // which the file and its neighbours share. The closing dot keeps it from matching
    // calendar10.ics.
    return {calendar.path() + u'/' + calendar.completeBaseName() + u'.'};
}

void PcStore::removeItsItems() const
{
    const QString data = platform::knownFolder(platform::Folder::LocalAppData) + u'/';
    switch (m_store) {
    case Store::WindowsContacts:
    case Store::AddressBook:
        for (const QString& place : storePlaces())
            QDir(place).removeRecursively();
        break;
    case Store::Outlook:
        QDir(data + u"MAPI Profiles/"_qs + kProfile).removeRecursively();
        break;
    // The whole data folder goes, with the settings file, and not just the two databases that
    // storePlaces names; makeEmpty has vnotes make it anew.
    case Store::Notes:
        QDir(data + QFileInfo(kNotesIni).path()).removeRecursively();
        break;
    // Only this instance's file and its journal are removed. Removing what storePlaces returns
    // would take the other instances' files in the folder too.
    case Store::Organizer:
        QFile::remove(organizerFile());
        QFile::remove(organizerFile() + u".journal"_qs);
        break;
    // A calendar file is not removed here; makeEmpty writes an empty calendar at its path.
    default:
        break;
    }
}

void PcStore::makeEmpty() const
{
    removeItsItems();
    switch (m_store) {
    // The folder itself was removed with its contacts, so it is made again for the tool to add to.
    case Store::WindowsContacts:
        QDir().mkpath(platform::knownFolder(platform::Folder::Contacts));
        break;
    case Store::WindowsCalendar:
        QDir().mkpath(platform::knownFolder(platform::Folder::Contacts));
        support::writeFile(calendarFile(), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel//"
                                           "Round trip//EN\r\nEND:VCALENDAR\r\n");
        break;
    case Store::AddressBook:
        support::run(u"vwab"_qs, {u"seed"_qs, u"0"_qs, u"--identity"_qs});
        break;
    case Store::Outlook:
        support::run(u"vmapi"_qs, {u"create"_qs, kProfile, u"--default"_qs});
        break;
    case Store::Notes:
        support::run(u"vnotes"_qs, {u"create"_qs});
        // The registry gets the full path of the settings file, while kNotesIni is relative to the
        // local application data folder.
        platform::Registry::user().setString(
            quenlo2::GetEnvironmentControl().GetSettingsKey(), u"NotesIni"_qs,
            platform::knownFolder(platform::Folder::LocalAppData) + u'/' + kNotesIni);
        break;
    case Store::Organizer:
        support::run(u"vorganizer"_qs, {u"create"_qs, organizerFile()});
        // There is one such value for the user, so of two Organizer stores the one emptied last is
        // the one it names.
        platform::Registry::user().setString(kOrganizerSettings, u"File1"_qs, organizerFile());
        break;
    default:
        break;
    }
}

bool PcStore::fill(const QString& input) const
{
    // Contacts are not checked by suffix here; typeIn fails for a store without an add command or
    // when the typist refuses the file.
    if (m_content == Content::Contacts)
        return typeIn(input);
    if (m_store == Store::Outlook && input.endsWith(u".ics"_qs))
        return typeIntoOutlook(input);
    if (m_store == Store::Notes && input.endsWith(u".ics"_qs))
        return typeIntoNotes(input);
    if (m_store == Store::Organizer && input.endsWith(u".ics"_qs))
        return typeIntoOrganizer(input);
    // Past this point there is only a Windows Calendar store with an .ics input. The comparison is
    // case-sensitive, so "last.vcs" and "last.ICS" are both refused, before the store is touched.
    if (m_store != Store::WindowsCalendar || !input.endsWith(u".ics"_qs))
        return false;
    makeEmpty();
    // QFile::copy does not overwrite, and makeEmpty has just written an empty calendar at this
    // path, so without the removal the copy would fail.
    QFile::remove(calendarFile());
    return QFile::copy(input, calendarFile());
}

QString PcStore::kindName() const
{
    // The name is the same for contacts and calendar. The converter's calendar kinds, such as
    // "outlook-calendar", are spelled out in the dump methods instead.
    return QString::fromUtf16(namesOf(m_store).kind);
}

QString PcStore::editorPlace() const
{
    const QString data = platform::knownFolder(platform::Folder::LocalAppData) + u'/';
    switch (m_store) {
    case Store::WindowsContacts:
        return platform::knownFolder(platform::Folder::Contacts);
    case Store::AddressBook:
        return data + u"Address Book"_qs;
    case Store::Outlook:
        if (m_content == Content::Calendar)
            return calendarEntries();
        return data + u"MAPI Profiles/"_qs + kProfile + u"/Contacts"_qs;
    case Store::Notes:
        if (m_content == Content::Calendar)
            return calendarEntries();
        return data + QFileInfo(kNotesIni).path() + u'/' + kNotesAddressBook;
    // Reached by Windows Calendar and the Organizer. An Organizer file holds contacts and calendar
    // alike, so its one path serves both contents.
    default:
        return calendarEntries();
    }
}

QStringList PcStore::addCommand() const
{
    // The program comes first and its arguments follow. These commands add contacts only; calendar
    // entries go in through the typeInto methods, which build their own.
    switch (m_store) {
    case Store::WindowsContacts:
        return {u"vcontacts"_qs, u"add"_qs, platform::knownFolder(platform::Folder::Contacts)};
    case Store::AddressBook:
        return {u"vwab"_qs, u"add"_qs, u"--identity"_qs};
    case Store::Outlook:
        return {u"vmapi"_qs, u"add"_qs, kProfile, u"Contacts"_qs};
    case Store::Notes:
        return {u"vnotes"_qs, u"add"_qs, kNotesAddressBook};
    case Store::Organizer:
        return {u"vorganizer"_qs, u"add"_qs, organizerFile(), u"Address"_qs};
    default:
        return {};
    }
}

/// The user types each contact of the file into the store's window.
bool PcStore::typeIn(const QString& input) const
{
    // Looked up before the store is emptied, so a store that takes no contacts keeps what it has.
    const QStringList command = addCommand();
    if (command.isEmpty())
        return false;
    makeEmpty();
    const QString typed = support::scratchPath(u"typed/contacts.json"_qs);
    if (!typeContacts(kindName(), input, typed).isEmpty())
        return false;
    const QJsonArray contacts = QJsonDocument::fromJson(support::readFile(typed)).array();
    for (qsizetype at = 0; at < contacts.size(); ++at) {
        const QString file =
            support::writeFile(support::scratchPath(u"typed/contact%1.json"_qs.arg(at + 1)),
                               QJsonDocument(contacts[at].toObject()).toJson());
        // The address book's tool takes its options after the file.
        QStringList arguments = command.mid(1);
        // For the address book, "add --identity" takes the file at index 1 and becomes "add FILE
        // --identity"; for the others the file goes last, as in "add PROFILE Contacts FILE".
        arguments.insert(m_store == Store::AddressBook ? 1 : arguments.size(), file);
        if (support::run(command.front(), arguments).exitCode != 0)
            return false;
    }
    return true;
}

QString PcStore::editEveryItem(const QString& text, bool location) const
{
    const bool contacts = m_content == Content::Contacts;
    // Contacts pass both checks, and `location` has no effect on them: the field changed is then
    // the note.
    if (!contacts && m_store == Store::AddressBook)
        return u"the user of this store changes no calendar entry"_qs;
    if (!contacts && location && !keepsPlacesOfEntries())
        return u"an entry of this store has no place"_qs;
    const QString field = contacts ? u"note"_qs : location ? u"location"_qs : u"description"_qs;
    // The asterisk stands where moveOccurrence gives a series' summary, and makes the edit apply
    // to every item.
    return editAsTheUser({kindName(), editorPlace(), u"*"_qs, field, text});
}

QString PcStore::moveOccurrence(const QString& summary, int days) const
{
    const bool movesOccurrences =
        m_store == Store::Outlook || m_store == Store::Notes || m_store == Store::Organizer;
    if (m_content != Content::Calendar || !movesOccurrences)
        return u"the user of this store moves no occurrence here"_qs;
    // The editor takes the same five arguments as for a change of text: "move" stands in place of
    // the field and the number of days, as text, in place of the new text.
    return editAsTheUser({kindName(), editorPlace(), summary, u"move"_qs, QString::number(days)});
}

bool PcStore::deliverMail(int count) const
{
    if (m_store != Store::Outlook)
        return false;
    return support::run(u"vmapi"_qs, {u"seed"_qs, kProfile, u"--mail"_qs, QString::number(count)})
               .exitCode
           == 0;
}

void PcStore::choose(ScriptedPages& pages) const
{
    // The four flags below are set for every kind, to false as well as to true, so pages used
    // before for another store do not keep its choice. The calendar file's path is written only
    // for Windows Calendar.
    pages.contactMaps = true;
    if (m_store == Store::WindowsCalendar)
        pages.calendarFile = calendarFile();
    pages.addressBook = m_store == Store::AddressBook;
    pages.outlook = m_store == Store::Outlook;
    pages.organizer = m_store == Store::Organizer;
    pages.notes = m_store == Store::Notes;
}

QString PcStore::dumpAsStored(const QString& file) const
{
    if (m_store == Store::WindowsCalendar) {
        // A file from an earlier dump has to go first, because QFile::copy fails when its target
        // exists.
        QFile::remove(file);
        return QFile::copy(calendarFile(), file) ? QString()
                                                 : u"the calendar file cannot be copied"_qs;
    }
    QStringList command;
    switch (m_store) {
    case Store::WindowsContacts:
        command = {u"vcontacts"_qs, u"dump"_qs, platform::knownFolder(platform::Folder::Contacts)};
        break;
    case Store::AddressBook:
        command = {u"vwab"_qs, u"dump"_qs, u"--identity"_qs};
        break;
    // Outlook's calendar is spread over three folders and needs a run of the tool for each, so it
    // does not fit the single command run below.
    case Store::Outlook:
        if (m_content == Content::Calendar)
            return dumpOutlookCalendarAsStored(file);
        command = {u"vmapi"_qs, u"dump"_qs, kProfile, u"Contacts"_qs};
        break;
    case Store::Notes:
        command = {u"vnotes"_qs, u"dump"_qs,
                   m_content == Content::Contacts ? kNotesAddressBook : kNotesMail};
        break;
    case Store::Organizer:
        command = {u"vorganizer"_qs, u"dump"_qs, organizerFile()};
        break;
    default:
        return u"this store has no dump"_qs;
    }
    const support::Finished dumped = support::run(command.front(), command.mid(1));
    // A failed tool leaves `file` untouched, so an earlier dump may still be there; the returned
    // reason, not the file's presence, tells whether the dump worked.
    if (dumped.exitCode != 0)
        return command.front() + u" dump: "_qs + QString::fromUtf8(dumped.errors);
    support::writeFile(file, dumped.output);
    return {};
}

QString PcStore::dump(const QString& file) const
{
    // Each tool's output passes through convertDump under a kind that names its form, and the
    // converter's own answer is returned. The calendar file needs neither, being iCalendar
    // already.
    switch (m_store) {
    case Store::WindowsCalendar:
        QFile::remove(file);
        return QFile::copy(calendarFile(), file) ? QString()
                                                 : u"the calendar file cannot be copied"_qs;
    case Store::WindowsContacts: {
        const support::Finished dump = support::run(
            u"vcontacts"_qs, {u"dump"_qs, platform::knownFolder(platform::Folder::Contacts)});
        if (dump.exitCode != 0)
            return u"vcontacts dump: "_qs + QString::fromUtf8(dump.errors);
        return convertDump(u"wincontacts"_qs, dump.output, file);
    }
    case Store::AddressBook: {
        const support::Finished dump = support::run(u"vwab"_qs, {u"dump"_qs, u"--identity"_qs});
        if (dump.exitCode != 0)
            return u"vwab dump: "_qs + QString::fromUtf8(dump.errors);
        return convertDump(u"addressbook"_qs, dump.output, file);
    }
    case Store::Outlook: {
        if (m_content == Content::Calendar)
            return dumpOutlookCalendar(file);
        const support::Finished dump =
            support::run(u"vmapi"_qs, {u"dump"_qs, kProfile, u"Contacts"_qs});
        if (dump.exitCode != 0)
            return u"vmapi dump: "_qs + QString::fromUtf8(dump.errors);
        return convertDump(u"outlook"_qs, dump.output, file);
    }
    case Store::Notes: {
        // The content chooses both the database to dump and the converter's kind, and the two have
        // to agree.
        const bool contacts = m_content == Content::Contacts;
        const support::Finished dump =
            support::run(u"vnotes"_qs, {u"dump"_qs, contacts ? kNotesAddressBook : kNotesMail});
        if (dump.exitCode != 0)
            return u"vnotes dump: "_qs + QString::fromUtf8(dump.errors);
        return convertDump(contacts ? u"notes"_qs : u"notes-calendar"_qs, dump.output, file);
    }
    case Store::Organizer: {
        const support::Finished dump =
            support::run(u"vorganizer"_qs, {u"dump"_qs, organizerFile()});
        if (dump.exitCode != 0)
            return u"vorganizer dump: "_qs + QString::fromUtf8(dump.errors);
        // The tool dumps the whole Organizer file for either content, so the kind alone tells the
        // converter whether contacts or calendar entries are wanted.
        const bool contacts = m_content == Content::Contacts;
        return convertDump(contacts ? u"organizer"_qs : u"organizer-calendar"_qs, dump.output,
                           file);
    }
    default:
        return u"this store has no dump"_qs;
    }
}

} // namespace roundtrip
