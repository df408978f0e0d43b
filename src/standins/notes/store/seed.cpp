#include "notes/store/seed.h"

#include "notes/store/itemvalues.h"
#include "notes/store/timedate.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

namespace notesstore {

namespace {

const QString kIdFile = u"user.id"_qs;

struct DesignNote
{
    const char* title;
    notes::WORD noteClass;
    const char* flags;
};

constexpr DesignNote kMailDesign[] = {
    {"Memo", notes::NOTE_CLASS_FORM, ""},        {"Reply", notes::NOTE_CLASS_FORM, ""},
    {"Appointment", notes::NOTE_CLASS_FORM, ""}, {"Task", notes::NOTE_CLASS_FORM, ""},
    {"Notice", notes::NOTE_CLASS_FORM, ""},      {"($Inbox)", notes::NOTE_CLASS_VIEW, "F"},
    {"($Trash)", notes::NOTE_CLASS_VIEW, "F"},   {"($Alarms)", notes::NOTE_CLASS_VIEW, ""},
};

constexpr DesignNote kContactsDesign[] = {
    {"Person", notes::NOTE_CLASS_FORM, ""},
    {"Group", notes::NOTE_CLASS_FORM, ""},
};

Item item(const QByteArray& name, notes::WORD type, const QByteArray& value)
{
    return Item{name, type, notes::ITEM_SUMMARY, value};
}

Item timeItem(const QByteArray& name, const QDateTime& moment)
{
    return item(name, notes::TYPE_TIME, timeValue(toTimeDate(moment)));
}

Item timeListItem(const QByteArray& name, const QDateTime& moment)
{
    return item(name, notes::TYPE_TIME_RANGE, timeListValue({{toTimeDate(moment)}, {}}));
}

/// Rich text of one paragraph a line.
QByteArray richText(const QString& text)
{
    QByteArray composite;
    for (const QString& line : text.split(u'\n')) {
        const QByteArray bytes = line.toUtf8();
        const notes::WSIG paragraph{notes::SIG_CD_PARAGRAPH, sizeof(notes::WSIG)};
        composite.append(reinterpret_cast<const char*>(&paragraph), sizeof paragraph);
        const notes::CDTEXT run{
            {notes::SIG_CD_TEXT, notes::WORD(sizeof(notes::CDTEXT) + bytes.size())}, 0x0A000001};
        composite.append(reinterpret_cast<const char*>(&run), sizeof run);
        composite.append(bytes);
    }
    return composite;
}

/// The hot spot that shows an attached file in rich text.
QByteArray attachmentHotSpot(const QByteArray& storedName, const QByteArray& shownName)
{
    const QByteArray data = storedName + '\0' + shownName + '\0';
    notes::CDHOTSPOTBEGIN head{};
    head.Header = {notes::SIG_CD_HOTSPOTBEGIN, notes::WORD(sizeof head + data.size())};
    head.Type = notes::HOTSPOTREC_TYPE_FILE;
    head.DataLength = notes::WORD(data.size());
    QByteArray record(reinterpret_cast<const char*>(&head), sizeof head);
    return record + data;
}

bool addDesign(Database& database, const DesignNote& design)
{
    Note note;
    note.noteClass = design.noteClass;
    note.oid = database.newOid();
    note.items.push_back(textItem("$TITLE", QString::fromUtf8(design.title)));
    note.items.push_back(textItem("$Flags", QString::fromUtf8(design.flags)));
    return database.save(note);
}

template<std::size_t Count>
bool createDatabase(const QString& folder, const QString& title, const DesignNote (&design)[Count])
{
    if (!Database::create(folder, title))
        return false;
    auto opened = Database::open(folder);
    auto* database = std::get_if<std::shared_ptr<Database>>(&opened);
    if (!database)
        return false;
    for (const DesignNote& note : design) {
        if (!addDesign(**database, note))
            return false;
    }
    return true;
}

Note person(Database& database, int number)
{
    Note note;
    note.oid = database.newOid();
    const QString first = u"Given%1"_qs.arg(number);
    const QString last = u"Family%1"_qs.arg(number);
    note.items = {
        textItem("Form", u"Person"_qs),
        textItem("Type", u"Person"_qs),
        textItem("FirstName", first),
        textItem("LastName", last),
        textItem("FullName", first + u' ' + last),
        textItem("CompanyName", u"Kavrel"_qs),
        textItem("OfficePhoneNumber", u"+4930%1"_qs.arg(number, 6, 10, QChar(u'0'))),
        textItem("CellPhoneNumber", u"+4917%1"_qs.arg(number, 6, 10, QChar(u'0'))),
        textItem("MailAddress", u"person%1@example.org"_qs.arg(number)),
        textItem("email_1", u"person%1@example.org"_qs.arg(number)),
        textItem("MiscPhone1", u"home%1@example.net"_qs.arg(number)),
    };
    return note;
}

Note appointment(Database& database, int number, const QDate& today)
{
    const QDateTime start(today.addDays(number % 60 - 30), QTime(8 + number % 9, 0),
                          QTimeZone::systemTimeZone());
    const QDateTime end = start.addSecs(3600);
    Note note;
    note.oid = database.newOid();
    note.items = {
        textItem("Form", u"Appointment"_qs),
        textItem("AppointmentType", u"0"_qs),
        textItem("Subject", u"Meeting %1"_qs.arg(number)),
        timeListItem("StartDateTime", start),
        timeListItem("EndDateTime", end),
        timeListItem("CalendarDateTime", start),
        timeItem("StartDate", start),
        timeItem("EndDate", end),
        textItem("Location", u"Room %1"_qs.arg(number % 20)),
        textItem("$CSVersion", u"2"_qs),
    };
    if (number % 3 == 0) {
        note.items.push_back(item("$Alarm", notes::TYPE_NUMBER, numberValue(1)));
        note.items.push_back(item("$AlarmOffset", notes::TYPE_NUMBER, numberValue(-15)));
    }
    return note;
}

Note todo(Database& database, int number, const QDate& today)
{
    const QDateTime due(today.addDays(number % 30), QTime(12, 1), QTimeZone::systemTimeZone());
    Note note;
    note.oid = database.newOid();
    note.items = {
        textItem("Form", u"Task"_qs),
        textItem("Subject", u"Task %1"_qs.arg(number)),
        timeListItem("DueDateTime", due),
        timeListItem("StartDateTime", due.addDays(-1)),
        timeListItem("CalendarDateTime", due),
        textItem("Importance", QString::number(1 + number % 3)),
    };
    return note;
}

Note memo(Database& database, int number, const QDate& today)
{
    Note note;
    note.oid = database.newOid();
    const QDateTime delivered(today.addDays(-(number % 20)), QTime(10, 0), Qt::UTC);
    note.items = {
        textItem("Form", u"Memo"_qs),
        textItem("Subject", u"Message %1"_qs.arg(number)),
        textItem("From", u"CN=Sender %1/O=Example"_qs.arg(number)),
        item("SendTo", notes::TYPE_TEXT_LIST, textListValue({"CN=Ada Lovelace/O=Kavrel"})),
        timeItem("PostedDate", delivered.addSecs(-60)),
        timeItem("DeliveredDate", delivered),
        textItem("Importance", u"2"_qs),
    };
    QByteArray body = richText(u"Hello,\nthis is message %1."_qs.arg(number));
    if (number % 3 == 0) {
        const QByteArray name = "note" + QByteArray::number(number) + ".txt";
        const QByteArray bytes = "Attached text of message " + QByteArray::number(number) + "\n";
        body += attachmentHotSpot(name, name);
        note.objects[1] = bytes;
        note.items.push_back(item("$FILE", notes::TYPE_OBJECT,
                                  fileObjectValue(name, 1, notes::DWORD(bytes.size()))));
    }
    note.items.push_back(item("Body", notes::TYPE_COMPOSITE, body));
    return note;
}

std::shared_ptr<Database> openDatabase(const NotesIni& ini, const QString& file)
{
    auto opened = Database::open(ini.folder() + u'/' + file);
    auto* database = std::get_if<std::shared_ptr<Database>>(&opened);
    return database ? *database : nullptr;
}

} // namespace

Item textItem(const QByteArray& name, const QString& text)
{
    return item(name, notes::TYPE_TEXT, text.toUtf8());
}

bool createDataFolder(const QString& iniPath, const QString& userName)
{
    if (QFileInfo::exists(iniPath))
        return false;
    const QString folder = QFileInfo(iniPath).absolutePath();
    IdFile id{userName, {}, {}};
    return QDir().mkpath(folder) && id.write(folder + u'/' + kIdFile)
           && createDatabase(folder + u'/' + kContactsFile, u"Contacts"_qs, kContactsDesign)
           && createDatabase(folder + u'/' + kMailFile, u"Mail"_qs, kMailDesign)
           && Database::create(folder + u'/' + kMailBoxFile, u"Outgoing mail"_qs)
           && NotesIni::create(iniPath, {{u"Directory"_qs, folder},
                                         {u"KeyFileName"_qs, kIdFile},
                                         {u"NAMES"_qs, kContactsFile},
                                         {u"MailFile"_qs, kMailFile},
                                         {u"MailServer"_qs, QString()},
                                         {u"Ports"_qs, u"TCPIP"_qs},
                                         {u"EXTMGR_ADDINS"_qs, QString()}});
}

bool seedDataFolder(const NotesIni& ini, const SeedCounts& counts, const QDate& today)
{
    const auto contacts = openDatabase(ini, kContactsFile);
    const auto mail = openDatabase(ini, kMailFile);
    if (!contacts || !mail)
        return false;
    for (int number = 1; number <= counts.persons; ++number) {
        Note note = person(*contacts, number);
        if (!contacts->save(note))
            return false;
    }
    for (int number = 1; number <= counts.appointments; ++number) {
        Note note = appointment(*mail, number, today);
        if (!mail->save(note))
            return false;
    }
    for (int number = 1; number <= counts.todos; ++number) {
        Note note = todo(*mail, number, today);
        if (!mail->save(note))
            return false;
    }
    const Note* inbox = mail->findDesign("($Inbox)", notes::NOTE_CLASS_VIEW);
    if (!inbox)
        return false;
    std::set<notes::NOTEID> entries = inbox->entries;
    const QString user = IdFile::read(ini.folder() + u'/' + ini.value(u"KeyFileName"_qs))
                             .value_or(IdFile{})
                             .userName;
    std::set<notes::NOTEID> unread = mail->unread(user);
    for (int number = 1; number <= counts.memos; ++number) {
        Note note = memo(*mail, number, today);
        if (!mail->save(note))
            return false;
        entries.insert(note.id);
        unread.insert(note.id);
    }
    return mail->setEntries(inbox->id, entries) && mail->setUnread(user, unread);
}

} // namespace notesstore
