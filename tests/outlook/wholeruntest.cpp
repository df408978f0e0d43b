// Whole runs of the synchronizer between the phone engine on node 0, over a virtual phone, and
// the Outlook engine on node 1, over a vmapi profile: both stores checked by their own dump
// tools, a run killed while it writes, and a profile that cannot be read.

#include "mapifixture.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/phone/wholerun/wholerun.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/logtypes.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/outlook2setup.h"

#include "mapi/api/codes.h"
#include "mapi/api/tags.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace outlooktest {
namespace {

using namespace platform;
using namespace support;
using namespace syncmodel;

/// A warning of the PC's side, not one that the phone gives of an entry of its own, such as a
/// series of its seeded calendar that it cannot give the PC.
bool isPcWarning(const LogRecord& record)
{
    return record.type == kLogWrn && !record.title.startsWith(u"Phone "_qs);
}

constexpr int kContactCount = 300;
constexpr int kEventCount = 300;
/// The calendar window's unit of a year.
constexpr std::int16_t kYear = 365;

/// A digest of every message file of the profile, to tell whether a run wrote anything.
QByteArray profileDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    for (QDirIterator it(folder, {u"*.msg"_qs}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files.append(it.next());
    files.sort();
    for (const QString& path : files) {
        hash.addData(path.toUtf8());
        hash.addData(readFile(path));
    }
    return hash.result();
}

/// The messages of a class in a profile folder, as an independent reader of the message files
/// counts them: every file must be whole JSON.
int classCountByPython(const QString& folder, const QString& messageClass)
{
    const Finished finished = runPython(
        u"import sys, json, os\n"
        "count = 0\n"
        "for name in os.listdir(sys.argv[1]):\n"
        "    if name.endswith('.msg'):\n"
        "        message = json.load(open(os.path.join(sys.argv[1], name), encoding='utf-8'))\n"
        "        if message['properties'].get('001A001F') == sys.argv[2]:\n"
        "            count += 1\n"
        "print(count)\n"_qs,
        {folder, messageClass});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
    return finished.output.trimmed().toInt();
}

int messageFiles(const QString& folder)
{
    return int(QDir(folder).entryList({u"*.msg"_qs}, QDir::Files).size());
}

class OutlookWholeRun : public MapiFixture, protected PhoneWholeRun
{
protected:
    void SetUp() override
    {
        MapiFixture::SetUp();
        seedPhone(kContactCount, kEventCount);
        COutlook2Setup outlook;
        outlook.SetProfile(kProfile);
        const CByteStream store = storeId();
        outlook.AddNewFolder(mapi::FolderKind::Calendar, u"Calendar"_qs, store,
                             folderId(mapi::FolderKind::Calendar));
        outlook.AddNewFolder(mapi::FolderKind::Todos, u"Tasks"_qs, store,
                             folderId(mapi::FolderKind::Todos));
        outlook.AddNewFolder(mapi::FolderKind::Contacts, u"Contacts"_qs, store,
                             folderId(mapi::FolderKind::Contacts));
        m_engineSettings = setupBytes(outlook);
        writeProfile(u"OUTLOOK2"_qs, {kAppointments, kEvents, kAnniversaries, kToDos, kContacts},
                     m_engineSettings, [](CSynchSetup& setup) {
                         setCalendarWindow(setup);
                         setup.SetProgressReporting(2);
                     });
    }

    /// The calendar window reaches `years` ahead.
    void widenCalendarWindow(std::int16_t years)
    {
        writeProfile(
            u"OUTLOOK2"_qs, {kAppointments, kEvents, kAnniversaries, kToDos, kContacts},
            m_engineSettings, [years](CSynchSetup& setup) {
                setCalendarWindow(setup);
                for (const std::int16_t type : {kAppointments, kEvents, kAnniversaries, kToDos})
                    setup.SetEndTime(type, years, kYear);
            });
    }

    static int stored(const QString& folder)
    {
        return dump(folder).value(u"messages").toArray().size();
    }

    /// A fault of the profile's store, set with vmapi.
    static void setFault(const QStringList& command)
    {
        QStringList arguments = command;
        arguments.insert(1, kProfile);
        const Finished finished = run(u"vmapi"_qs, arguments);
        ASSERT_EQ(finished.exitCode, 0) << finished.errors.constData();
    }

    QByteArray m_engineSettings;
};

TEST_F(OutlookWholeRun, ThePhonesEntriesReachTheProfileAndASecondRunWritesNothing)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
    EXPECT_EQ(classCountByPython(profileFolder() + u"/Contacts"_qs, u"IPM.Contact"_qs),
              kContactCount);
    EXPECT_GT(stored(u"Calendar"_qs) + stored(u"Tasks"_qs), kEventCount / 4);

    const QByteArray before = profileDigest(profileFolder());
    const QByteArray phoneBefore = phoneDump();
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(profileDigest(profileFolder()), before);
    EXPECT_EQ(phoneDump(), phoneBefore);
}

TEST_F(OutlookWholeRun, AProfileThatCannotBeReadEndsTheRunAndThePhoneKeepsEveryEntry)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QByteArray phoneBefore = phoneDump();
    ASSERT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);

    // A message file damaged by hand: the folder cannot be listed.
    const QString contacts = profileFolder() + u"/Contacts"_qs;
    const QString first = QDir(contacts).entryList({u"*.msg"_qs}, QDir::Files).value(0);
    ASSERT_FALSE(first.isEmpty());
    writeFile(contacts + u'/' + first, "{\"format\": \"message 1\", \"properties\": ");
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(phoneDump(), phoneBefore);

    // The folder gone altogether.
    ASSERT_TRUE(QDir(contacts).removeRecursively());
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

/// The name fields of the virtual phone's contacts as it dumps them.
constexpr int kNameCategory = 1;
constexpr int kGivenNameField = 2;
constexpr int kFamilyNameField = 4;

/// A contact's message file whose surname holds what no text is, as a damaged item does.
struct DamagedContact
{
    QString file;
    QString surname;
    QByteArray original;
    QByteArray damaged;
};

DamagedContact damageContact(const QString& contacts, int index)
{
    DamagedContact contact;
    contact.file =
        contacts + u'/' + QDir(contacts).entryList({u"*.msg"_qs}, QDir::Files).value(index);
    contact.original = readFile(contact.file);
    QJsonDocument message = QJsonDocument::fromJson(contact.original);
    QJsonObject properties = message[u"properties"_qs].toObject();
    contact.surname = properties[u"3A11001F"_qs].toString();
    properties[u"3A11001F"_qs] = 7;
    QJsonObject whole = message.object();
    whole[u"properties"_qs] = properties;
    contact.damaged = QJsonDocument(whole).toJson();
    writeFile(contact.file, contact.damaged);
    return contact;
}

/// The run's warnings of the PC's side and of records.
QStringList warningsOf(const RecordingSink& sink)
{
    QStringList warnings;
    for (const LogRecord& record : sink.log) {
        if (isPcWarning(record) || record.type == kLogWrnUpd)
            warnings << record.text;
    }
    return warnings;
}

TEST_F(OutlookWholeRun, AProfileThatWentSinceTheLastRunFailsTheRunAndDeletesNothing)
{
    expectEveryWayAStoreGoesToFailTheRun(
        profileFolder(), [] { return QJsonDocument(dump(u"Contacts"_qs)).toJson(); }, kProfile);
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
}

TEST_F(OutlookWholeRun, AProfileEmptiedCutShortOrZeroedFailsTheRunNamingItAndDeletesNothing)
{
    expectEachDamageOfAStoreFileToFailTheRun(
        {profileFolder() + u"/profile.json"_qs},
        [] { return QJsonDocument(dump(u"Contacts"_qs)).toJson(); }, kProfile);
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
}

TEST_F(OutlookWholeRun, AMessageFileEmptiedCutShortOrZeroedFailsTheRunNamingItAndDeletesNothing)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QDir contacts(profileFolder() + u"/Contacts"_qs);
    const QStringList files = contacts.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    const QString file = contacts.filePath(files.front());

    // The window names the file and why in the profile's words; the log keeps its place.
    const QByteArray whole = readFile(file);
    writeFile(file, {});
    EXPECT_NE(synchronise(), 0);
    ASSERT_EQ(std::ranges::count_if(sink->log, isPcWarning), 1) << reports();
    const auto warning = std::ranges::find_if(sink->log, isPcWarning);
    EXPECT_EQ(
        warning->text,
        u"The Outlook profile \"%1\" cannot be read: the message file \"%2\" is empty."_qs.arg(
            kProfile, files.front()));
    EXPECT_TRUE(warning->text2.split(u'\n').contains(file)) << warning->text2.toStdString();
    writeFile(file, whole);

    expectEachDamageOfAStoreFileToFailTheRun(
        {file}, [] { return QJsonDocument(dump(u"Contacts"_qs)).toJson(); });
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
}

TEST_F(OutlookWholeRun, AContactWithADamagedValueIsKeptOnBothSidesAndNamedAsAWarning)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QByteArray phoneBefore = phoneDump();
    const DamagedContact contact = damageContact(profileFolder() + u"/Contacts"_qs, 0);
    ASSERT_FALSE(contact.surname.isEmpty());

    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(readFile(contact.file), contact.damaged);
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
    const QStringList warnings = warningsOf(*sink.get());
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(contact.surname) && warnings[0].contains(u"kept"_qs))
        << warnings[0].toStdString();
}

TEST_F(OutlookWholeRun, APhoneChangeToAContactDamagedInOutlookWaitsNamedAndTheRestAreCarried)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QString contacts = profileFolder() + u"/Contacts"_qs;
    const DamagedContact contact = damageContact(contacts, 0);
    ASSERT_FALSE(contact.surname.isEmpty());

    // The phone's user gives the damaged contact and another one a new number. The phone
    // knows a contact by its name, which stays; Outlook holds it whole as the surname.
    const auto changeOnPhone = [&](const QString& name, const QString& number) {
        for (const QJsonValue phoneContact : device.dump(u"contacts"_qs)) {
            QString given;
            QString family;
            for (const QJsonValue field : phoneContact[u"fields"].toArray()) {
                if (field[u"category"].toInt() == kNameCategory
                    && field[u"subType"].toInt() == kGivenNameField)
                    given = field[u"value"].toString();
                if (field[u"category"].toInt() == kNameCategory
                    && field[u"subType"].toInt() == kFamilyNameField)
                    family = field[u"value"].toString();
            }
            if (given + u' ' + family != name)
                continue;
            const QString card =
                writeFile(scratchPath(family + u".vcf"_qs),
                          (u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:"_qs + family + u';' + given
                           + u"\r\nTEL;CELL:"_qs + number + u"\r\nEND:VCARD\r\n"_qs)
                              .toUtf8());
            device.run(u"edit"_qs, {phoneContact[u"uid"].toString(), card});
            return true;
        }
        return false;
    };
    const QString otherFile =
        contacts + u'/' + QDir(contacts).entryList({u"*.msg"_qs}, QDir::Files).value(1);
    const QString other =
        QJsonDocument::fromJson(readFile(otherFile))[u"properties"_qs][u"3A11001F"_qs].toString();
    ASSERT_TRUE(changeOnPhone(contact.surname, u"+4917012345"_qs));
    ASSERT_TRUE(changeOnPhone(other, u"+4917054321"_qs));

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the run after the change" : "the run after that");
        ASSERT_EQ(synchronise(), 0) << reports();
        EXPECT_EQ(readFile(contact.file), contact.damaged);
        EXPECT_TRUE(readFile(otherFile).contains("+4917054321")) << "the other change is carried";
        // The read names the item that it kept; the write, that the phone's change waits.
        QStringList warnings;
        for (const LogRecord& record : sink->log) {
            if (isPcWarning(record) || record.type == kLogWrnUpd)
                warnings << record.title + u": "_qs + record.text.section(u'\n', 0, 0);
        }
        ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
        EXPECT_TRUE(warnings[0].contains(contact.surname) && warnings[0].contains(u"kept"_qs))
            << warnings[0].toStdString();
        EXPECT_TRUE(warnings[1].startsWith(u"A change of the phone was not written"_qs))
            << warnings[1].toStdString();
    }

    // Repaired, the contact takes the phone's change.
    writeFile(contact.file, contact.original);
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_TRUE(readFile(contact.file).contains("+4917012345"))
        << readFile(contact.file).constData();
    EXPECT_TRUE(warningsOf(*sink.get()).isEmpty())
        << warningsOf(*sink.get()).join(u'\n').toStdString();
}

/// The appointment set's named properties that tell an item's class, and their type.
constexpr int kAppointmentSubType = 0x8215;
constexpr int kRecurring = 0x8223;
constexpr char16_t kBooleanType[] = u"000B";

/// The tag under which the profile's message files hold a named property of the appointment
/// set, as the dump names it; empty when the store has no such name.
QString appointmentTag(const QJsonObject& dumped, int number)
{
    const QString key = u"{00062002-0000-0000-C000-000000000046}#%1"_qs.arg(number);
    const QJsonObject names = dumped[u"names"_qs].toObject();
    for (auto name = names.begin(); name != names.end(); ++name) {
        if (name.value().toString().compare(key, Qt::CaseInsensitive) == 0)
            return name.key() + QString::fromUtf16(kBooleanType);
    }
    return {};
}

/// The message's file with the flag that makes an appointment all-day holding a text, as a
/// damaged item does: its class cannot be read.
void damageClass(const QString& file, const QString& subTypeTag)
{
    QJsonObject message = QJsonDocument::fromJson(readFile(file)).object();
    QJsonObject properties = message[u"properties"_qs].toObject();
    properties[subTypeTag] = u"damaged"_qs;
    message[u"properties"_qs] = properties;
    writeFile(file, QJsonDocument(message).toJson());
}

TEST_F(OutlookWholeRun, CalendarItemsWhoseClassCannotBeReadAreKeptOnBothSidesAndNamedAsWarnings)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QByteArray phoneBefore = phoneDump();
    const QJsonObject calendar = dump(u"Calendar"_qs);
    const QString subType = appointmentTag(calendar, kAppointmentSubType);
    const QString recurring = appointmentTag(calendar, kRecurring);
    ASSERT_FALSE(subType.isEmpty());

    // An appointment that the phone holds as one entry, and one new to both sides.
    QString carried;
    QString carriedFile;
    for (const QJsonValue message : calendar[u"messages"_qs].toArray()) {
        const QJsonObject properties = message[u"properties"_qs].toObject();
        if (!properties[recurring].toBool() && !properties[subType].toBool()) {
            carried = properties[u"0037001F"_qs].toString();
            carriedFile = profileFolder() + u"/Calendar/"_qs
                          + message[u"entryid"_qs].toString().right(16) + u".msg"_qs;
            break;
        }
    }
    ASSERT_FALSE(carried.isEmpty());
    damageClass(carriedFile, subType);
    const QJsonObject added{{u"properties"_qs, QJsonObject{{u"001A001F"_qs, u"IPM.Appointment"_qs},
                                                           {u"0037001F"_qs, u"Dentist"_qs}}}};
    const Finished dentist = run(
        u"vmapi"_qs, {u"add"_qs, kProfile, u"Calendar"_qs,
                      writeFile(scratchPath(u"dentist.json"_qs), QJsonDocument(added).toJson())});
    ASSERT_EQ(dentist.exitCode, 0) << dentist.errors.constData();
    damageClass(profileFolder() + u"/Calendar/"_qs
                    + QString::fromLatin1(dentist.output.trimmed().right(16)) + u".msg"_qs,
                subType);
    const QByteArray damaged = readFile(carriedFile);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the run after the damage" : "the run after that");
        ASSERT_EQ(synchronise(), 0) << reports();
        EXPECT_EQ(phoneDump(), phoneBefore);
        EXPECT_EQ(readFile(carriedFile), damaged);
        const QStringList warnings = warningsOf(*sink.get());
        ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
        EXPECT_EQ(warnings.filter(carried).filter(u"kept"_qs).size(), 1)
            << warnings.join(u'\n').toStdString();
        EXPECT_EQ(warnings.filter(u"Dentist"_qs).filter(u"not synchronised"_qs).size(), 1)
            << warnings.join(u'\n').toStdString();
        const auto kept = std::ranges::find_if(sink->log, [&](const LogRecord& record) {
            return record.type == kLogWrnUpd && record.text.contains(carried);
        });
        ASSERT_NE(kept, sink->log.end());
        EXPECT_EQ(kept->numbers[1], kAppointments) << "the data type it is filed by";
    }
}

TEST_F(OutlookWholeRun, ARunKilledWhileWritingLeavesAReadableProfileAndTheNextRunEndsIt)
{
    const QString contacts = profileFolder() + u"/Contacts"_qs;
    ASSERT_TRUE(killRunWhen([&] { return messageFiles(contacts) >= kContactCount / 3; }));

    EXPECT_GT(classCountByPython(profileFolder() + u"/Contacts"_qs, u"IPM.Contact"_qs), 0);
    EXPECT_GT(stored(u"Contacts"_qs), 0);
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(OutlookWholeRun, AProfileThatAnotherProgramHoldsOrThatIsDamagedFailsTheRunSayingWhy)
{
    const QByteArray phoneBefore = phoneDump();
    const QByteArray before = profileDigest(profileFolder());
    const struct
    {
        QString fault;
        QString told;
    } faults[] = {
        {u"lock"_qs, u"Another program is using the Outlook profile \"%1\"."_qs.arg(kProfile)},
        {u"damage"_qs,
         u"The Outlook profile \"%1\" cannot be read: its data is damaged."_qs.arg(kProfile)},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.fault.toStdString());
        setFault({fault.fault});
        EXPECT_NE(synchronise(), 0);
        const auto warning = std::ranges::find(sink->log, kLogWrn, &support::LogRecord::type);
        ASSERT_NE(warning, sink->log.end()) << reports();
        EXPECT_EQ(warning->text, fault.told) << reports();
        EXPECT_FALSE(warning->text2.isEmpty()) << "what to do";
        EXPECT_EQ(phoneDump(), phoneBefore);
        EXPECT_EQ(profileDigest(profileFolder()), before);
        setFault({u"clear"_qs});
    }
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
}

TEST_F(OutlookWholeRun, AFullDiskFailsTheRunOnceAsAFullDiskAndTheRunAfterItCompletes)
{
    const QByteArray phoneBefore = phoneDump();
    setFault({u"full"_qs});

    // The first refused write ends the run, and one warning names the full disk.
    EXPECT_EQ(synchronise(), mapi::MAPI_E_NOT_ENOUGH_DISK) << reports();
    ASSERT_EQ(std::ranges::count_if(sink->log, isPcWarning), 1) << reports();
    const auto warning = std::ranges::find_if(sink->log, isPcWarning);
    EXPECT_TRUE(warning->text.contains(u"disk"_qs) && warning->text.contains(u"full"_qs))
        << warning->text.toStdString();
    EXPECT_EQ(messageFiles(profileFolder() + u"/Contacts"_qs), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);

    setFault({u"clear"_qs});
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(OutlookWholeRun, ASlowProfileKilledInTheMiddleStaysReadableAndTheNextRunEqualsTheStores)
{
    const QString contacts = profileFolder() + u"/Contacts"_qs;
    setFault({u"slow"_qs, u"5"_qs});
    ASSERT_TRUE(killRunWhen([&] { return messageFiles(contacts) >= 20; }));
    setFault({u"clear"_qs});
    EXPECT_EQ(classCountByPython(contacts, u"IPM.Contact"_qs), stored(u"Contacts"_qs));
    EXPECT_LT(stored(u"Contacts"_qs), kContactCount);

    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(stored(u"Contacts"_qs), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(OutlookWholeRun, ASeriesOverAChangeBeforeItsDayRepeatsAtItsTimeInThePcsZone)
{
    // Nuuk changes at -1:00 of March's last Sunday: in 2029 on Saturday the 24th at 23:00, a
    // week before March's last Saturday. A Saturday class at 11:00 there, three times.
    const PcZone zone("America/Nuuk");
    widenCalendarWindow(4);
    device.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                 "SUMMARY:Saturday class\r\nDTSTART:20290317T130000Z\r\n"
                                 "DTEND:20290317T140000Z\r\nRRULE:W1 SA #3\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(synchronise(), 0) << reports();

    // The series' first three starts as the reader of Outlook's structures finds them through
    // the item's own zone, and its wall times in tzdata's Nuuk.
    const QString calendar =
        writeFile(scratchPath(u"calendar.json"_qs), QJsonDocument(dump(u"Calendar"_qs)).toJson());
    const Finished read = runPython(
        u"import datetime, json, sys, zoneinfo\n"
        "sys.path.insert(0, sys.argv[1])\n"
        "import calendardumps\n"
        "UTC = datetime.timezone.utc\n"
        "calendar = calendardumps.outlook_calendar([json.load(open(sys.argv[2]))])\n"
        "event = next(event for event in calendar.walk('VEVENT')\n"
        "             if str(event['SUMMARY']) == 'Saturday class')\n"
        "starts = [event.decoded('DTSTART')] + [each.dt for each in event['RDATE'].dts][:2]\n"
        "print(' '.join(start.astimezone(UTC).strftime('%Y-%m-%dT%H:%M') for start in starts))\n"
        "nuuk = zoneinfo.ZoneInfo('America/Nuuk')\n"
        "walls = (datetime.datetime(2029, 3, day, 11, tzinfo=nuuk) for day in (17, 24, 31))\n"
        "print(' '.join(wall.astimezone(UTC).strftime('%Y-%m-%dT%H:%M') for wall in walls))\n"_qs,
        {QStringLiteral(FIDELITY_READERS), calendar});
    ASSERT_EQ(read.exitCode, 0) << read.errors.constData();
    EXPECT_EQ(read.output.toStdString(), "2029-03-17T13:00 2029-03-24T13:00 2029-03-31T12:00\n"
                                         "2029-03-17T13:00 2029-03-24T13:00 2029-03-31T12:00\n");
}

/// The starts of the phone's series in Outlook, as the reader of its structures expands them (at
/// most 24), by summary.
QJsonObject seriesStartsByReader(const QString& calendarDump)
{
    const Finished read = runPython(
        u"import json, sys\n"
        "sys.path.insert(0, sys.argv[1])\n"
        "import calendardumps\n"
        "calendar = calendardumps.outlook_calendar([json.load(open(sys.argv[2]))])\n"
        "starts = {}\n"
        "for event in calendar.walk('VEVENT'):\n"
        "    dates = [event.decoded('DTSTART')]\n"
        "    if 'RDATE' in event:\n"
        "        dates += [each.dt for each in event['RDATE'].dts]\n"
        "    starts[str(event['SUMMARY'])] = [date.strftime('%Y-%m-%d') for date in dates]\n"
        "print(json.dumps(starts))\n"_qs,
        {QStringLiteral(FIDELITY_READERS), calendarDump});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    return QJsonDocument::fromJson(read.output).object();
}

TEST_F(OutlookWholeRun, APhoneSeriesThatEndsReachesOutlookWithExactlyItsOccurrences)
{
    // A basic phone's calendar server names only a rule without an end; the phone's own
    // calendar keeps more.
    const PcZone zone("Europe/Berlin");
    widenCalendarWindow(4);
    const struct
    {
        const char* summary;
        const char* start;
        const char* rule;
        QStringList starts;
    } series[] = {
        {"Three Saturdays",
         "20290317T100000Z",
         "W1 SA #3",
         {u"2029-03-17"_qs, u"2029-03-24"_qs, u"2029-03-31"_qs}},
        {"Saturdays to an end",
         "20270306T100000Z",
         "W1 SA 20270320T100000Z",
         {u"2027-03-06"_qs, u"2027-03-13"_qs, u"2027-03-20"_qs}},
        {"Two fortnights", "20290305T100000Z", "W2 MO #2", {u"2029-03-05"_qs, u"2029-03-19"_qs}},
        {"Four days",
         "20290310T100000Z",
         "D1 #4",
         {u"2029-03-10"_qs, u"2029-03-11"_qs, u"2029-03-12"_qs, u"2029-03-13"_qs}},
        {"Monthly twice", "20290312T100000Z", "MD1 12 #2", {u"2029-03-12"_qs, u"2029-04-12"_qs}},
        {"Two years", "20290314T100000Z", "YM1 3 #2", {u"2029-03-14"_qs, u"2030-03-14"_qs}},
    };
    QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
    for (const auto& each : series) {
        const QDateTime start =
            QDateTime::fromString(QString::fromLatin1(each.start), u"yyyyMMdd'T'HHmmss'Z'"_qs);
        file += QByteArray("BEGIN:VEVENT\r\nSUMMARY:") + each.summary + "\r\nDTSTART:" + each.start
                + "\r\nDTEND:" + start.addSecs(3600).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1()
                + "\r\nRRULE:" + each.rule + "\r\nEND:VEVENT\r\n";
    }
    device.importData(u"vcs"_qs, file + "END:VCALENDAR\r\n");
    // The phone's rules, ends and all, as vphone dumps them.
    const auto phoneRules = [&] {
        QJsonObject rules;
        for (const QJsonValue entry : device.dump(u"calendar"_qs))
            rules[entry[u"subject"].toString()] = entry[u"recurrence"];
        return rules;
    };
    const QJsonObject imported = phoneRules();
    ASSERT_FALSE(imported.value(u"Three Saturdays").toObject().value(u"end").toString().isEmpty());
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(phoneRules(), imported);

    const QString calendar =
        writeFile(scratchPath(u"calendar.json"_qs), QJsonDocument(dump(u"Calendar"_qs)).toJson());
    const QJsonObject found = seriesStartsByReader(calendar);
    for (const auto& each : series) {
        SCOPED_TRACE(each.rule);
        QStringList starts;
        for (const QJsonValue start : found.value(QLatin1String(each.summary)).toArray())
            starts << start.toString();
        EXPECT_EQ(starts.join(u' ').toStdString(), each.starts.join(u' ').toStdString());
    }

    // The phone keeps its series as they were, and a second run changes neither side.
    const QByteArray phoneBefore = phoneDump();
    const QByteArray before = profileDigest(profileFolder());
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(profileDigest(profileFolder()), before);
    EXPECT_EQ(phoneRules(), imported);
}

/// An Outlook series on the first weekday of each month, which the phone's rule cannot say, put
/// into the profile as Outlook makes it; `count` occurrences, or without an end.
void addFirstWeekdaySeries(const QString& start, const QString& subject = u"First weekday"_qs,
                           int count = 0)
{
    const QString script = QString::fromUtf8(readFile(QStringLiteral(OUTLOOK_PATTERNS)));
    QJsonObject pattern{
        {u"kind"_qs, u"monthnth"_qs}, {u"every"_qs, 1}, {u"mask"_qs, 62}, {u"week"_qs, 1}};
    if (count > 0)
        pattern.insert(u"count"_qs, count);
    const QString message = readWithPython(
        script, {u"blob"_qs, start,
                 QString::fromUtf8(QJsonDocument(pattern).toJson(QJsonDocument::Compact))});
    QJsonObject document = QJsonDocument::fromJson(message.toUtf8()).object();
    QJsonObject properties = document[u"properties"_qs].toObject();
    properties.insert(u"0037001F"_qs, subject);
    document.insert(u"properties"_qs, properties);
    const QString file =
        writeFile(scratchPath(u"series.json"_qs), QJsonDocument(document).toJson());
    const Finished added = run(u"vmapi"_qs, {u"add"_qs, kProfile, u"Calendar"_qs, file});
    ASSERT_EQ(added.exitCode, 0) << added.errors.constData();
}

TEST_F(OutlookWholeRun, SeriesThatTheOtherSideCannotRepeatGoAsTheirFirstOccurrenceNamedAndStay)
{
    const PcZone zone("Europe/Berlin");
    // The first weekday of next month, and the next 31st after it, at 09:00 on the PC's clock.
    QDate firstWeekday = QDate::currentDate().addMonths(1);
    firstWeekday.setDate(firstWeekday.year(), firstWeekday.month(), 1);
    while (firstWeekday.dayOfWeek() > Qt::Friday)
        firstWeekday = firstWeekday.addDays(1);
    QDate thirtyFirstDay = firstWeekday;
    while (thirtyFirstDay.daysInMonth() != 31)
        thirtyFirstDay = thirtyFirstDay.addMonths(1);
    thirtyFirstDay.setDate(thirtyFirstDay.year(), thirtyFirstDay.month(), 31);
    const auto at = [](const QDate& day, int hour) {
        return QDateTime(day, QTime(hour, 0)).toUTC();
    };
    addFirstWeekdaySeries(firstWeekday.toString(u"yyyyMMdd'T'090000"_qs));
    // The 31st of the months that have one: Outlook's pattern on the 31st falls on the last day
    // of the others.
    const QString vcs =
        u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:The 31st\r\n"
        u"DTSTART:%1\r\nDTEND:%2\r\nRRULE:MD1 31+ #0\r\nEND:VEVENT\r\n"
        u"END:VCALENDAR\r\n"_qs.arg(at(thirtyFirstDay, 9).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs),
                                    at(thirtyFirstDay, 10).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs));
    device.importData(u"vcs"_qs, vcs.toLatin1());
    const auto phoneEntry = [&](const QString& subject) {
        for (const QJsonValue entry : device.dump(u"calendar"_qs)) {
            if (entry[u"subject"].toString() == subject)
                return entry.toObject();
        }
        return QJsonObject();
    };
    const QJsonObject thirtyFirst = phoneEntry(u"The 31st"_qs);
    ASSERT_FALSE(thirtyFirst.isEmpty());

    ASSERT_EQ(synchronise(), 0) << reports();
    const std::string warned = warnings();
    EXPECT_NE(warned.find("\"First weekday\" repeats on days that the phone cannot repeat on"),
              std::string::npos)
        << warned;
    EXPECT_NE(warned.find("\"The 31st\" repeats on days that Outlook cannot repeat on"),
              std::string::npos)
        << warned;
    // Each side has the other's series as its first occurrence, and keeps its own.
    const QJsonObject onPhone = phoneEntry(u"First weekday"_qs);
    ASSERT_FALSE(onPhone.isEmpty()) << phoneDump().constData();
    EXPECT_EQ(onPhone[u"recurrence"_qs][u"type"_qs].toInt(), 0)
        << QJsonDocument(onPhone).toJson().constData();
    EXPECT_EQ(onPhone[u"start"_qs].toString(),
              at(firstWeekday, 9).toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_qs));
    EXPECT_EQ(phoneEntry(u"The 31st"_qs), thirtyFirst);
    const QString calendar =
        writeFile(scratchPath(u"calendar.json"_qs), QJsonDocument(dump(u"Calendar"_qs)).toJson());
    const QJsonObject starts = seriesStartsByReader(calendar);
    EXPECT_EQ(starts.value(u"The 31st").toArray(),
              QJsonArray{thirtyFirstDay.toString(u"yyyy-MM-dd"_qs)});

    // A second run changes neither side.
    const QByteArray phoneBefore = phoneDump();
    const QByteArray before = profileDigest(profileFolder());
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(profileDigest(profileFolder()), before);

    // A place given to the first occurrence on the phone reaches the series in Outlook, which
    // keeps its pattern; the run after that changes neither side.
    const QString edited =
        writeFile(scratchPath(u"edited.vcs"_qs),
                  u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:First weekday\r\n"
                  u"DTSTART:%1\r\nDTEND:%2\r\nLOCATION:Room 2\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs
                      .arg(at(firstWeekday, 9).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs),
                           at(firstWeekday, 10).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs))
                      .toLatin1());
    device.run(u"edit"_qs, {onPhone[u"uid"_qs].toString(), edited});
    ASSERT_EQ(synchronise(), 0) << reports();
    const QJsonArray stored = dump(u"Calendar"_qs)[u"messages"_qs].toArray();
    const auto series = std::find_if(stored.begin(), stored.end(), [](const QJsonValue& message) {
        return message[u"properties"_qs][u"0037001F"_qs].toString() == u"First weekday";
    });
    ASSERT_NE(series, stored.end());
    EXPECT_NE(QJsonDocument((*series).toObject()).toJson().indexOf("Room 2"), -1);
    const QByteArray phoneEdited = phoneDump();
    const QByteArray edits = profileDigest(profileFolder());
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneEdited);
    EXPECT_EQ(profileDigest(profileFolder()), edits);
    const std::string named = warnings();
    EXPECT_EQ(named.find("\"First weekday\" repeats"), std::string::npos) << named;
}

/// Such a series whose first occurrence lies before the calendar window is not on the phone, and
/// each run names it while its later days reach into the window; one that ended before the window
/// is not named.
TEST_F(OutlookWholeRun, ASeriesThatBeganBeforeTheWindowIsNamedAsNotOnThePhoneUntilItHasEnded)
{
    const PcZone zone("Europe/Berlin");
    // The first weekday of a month a year back, long before the window's start.
    QDate first = QDate::currentDate().addYears(-1);
    first.setDate(first.year(), first.month(), 1);
    while (first.dayOfWeek() > Qt::Friday)
        first = first.addDays(1);
    const QString start = first.toString(u"yyyyMMdd'T'090000"_qs);
    ASSERT_NO_FATAL_FAILURE(addFirstWeekdaySeries(start, u"Goes on"_qs));
    ASSERT_NO_FATAL_FAILURE(addFirstWeekdaySeries(start, u"Long over"_qs, 3));

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(synchronise(), 0) << reports();
        const std::string warned = warnings();
        EXPECT_NE(warned.find("\"Goes on\" is not on the phone"), std::string::npos) << warned;
        EXPECT_EQ(warned.find("Long over"), std::string::npos) << warned;
        const QStringList series{u"Goes on"_qs, u"Long over"_qs};
        for (const QJsonValue entry : device.dump(u"calendar"_qs))
            EXPECT_FALSE(series.contains(entry[u"subject"].toString())) << phoneDump().constData();
    }
}

TEST_F(OutlookWholeRun, AnAlarmAfterTheStartRingsAtTheStartInOutlookAndIsNamed)
{
    const QDateTime start = QDateTime(QDate::currentDate().addDays(3), QTime(9, 0)).toUTC();
    const auto text = [](const QDateTime& moment) {
        return moment.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
    };
    device.importData(u"vcs"_qs,
                      u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Late alarm\r\n"
                      u"DTSTART:%1\r\nDTEND:%2\r\nAALARM:%3;;;\r\nEND:VEVENT\r\n"
                      u"END:VCALENDAR\r\n"_qs
                          .arg(text(start), text(start.addSecs(3600)), text(start.addSecs(900)))
                          .toLatin1());
    ASSERT_EQ(synchronise(), 0) << reports();
    const std::string warned = warnings();
    EXPECT_NE(warned.find("The alarm of \"Late alarm\" comes after its start"), std::string::npos)
        << warned;
    const QJsonArray stored = dump(u"Calendar"_qs)[u"messages"_qs].toArray();
    const auto item = std::find_if(stored.begin(), stored.end(), [](const QJsonValue& message) {
        return message[u"properties"_qs][u"0037001F"_qs].toString() == u"Late alarm";
    });
    EXPECT_NE(item, stored.end());
}

TEST_F(OutlookWholeRun, AProfileFolderThatMayNotBeChangedFailsTheRunInWordsAndTheNextCarriesAll)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QString contacts = profileFolder() + u"/Contacts"_qs;
    const auto stored = [&] { return classCountByPython(contacts, u"IPM.Contact"_qs); };
    const int before = stored();
    device.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora\r\nEND:VCARD\r\n");
    // Immutable holds back the superuser too. The store said its disk was full, and the run
    // told the user to make room.
    ASSERT_EQ(run(u"chattr"_qs, {u"+i"_qs, contacts}).exitCode, 0);
    const std::int32_t result = synchronise();
    ASSERT_EQ(run(u"chattr"_qs, {u"-i"_qs, contacts}).exitCode, 0);
    EXPECT_EQ(result, mapi::MAPI_E_NO_ACCESS) << reports();
    EXPECT_EQ(stored(), before);
    const auto failure = std::ranges::find_if(sink->log, isPcWarning);
    ASSERT_NE(failure, sink->log.end()) << reports();
    EXPECT_EQ(failure->text.toStdString(),
              "Outlook failed while writing: access to its data was denied.");

    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(stored(), before + 1);
}

/// A partnership of notes alone with a KV-40 that keeps a note's first 60 characters, which an
/// earlier version stored with the default length of the subjects by which it pairs notes.
class OutlookNotesRun : public MapiFixture, protected PhoneWholeRun
{
protected:
    static constexpr int kPhonesNoteSize = 60;

    void SetUp() override
    {
        MapiFixture::SetUp();
        device.select();
        COutlook2Setup outlook;
        outlook.SetProfile(kProfile);
        outlook.AddNewFolder(mapi::FolderKind::Notes, u"Notes"_qs, storeId(),
                             folderId(mapi::FolderKind::Notes));
        phoneLimits = [](CKavrelSetup& limits) { limits.SetNoteTextSize(kPhonesNoteSize); };
        writeProfile(u"OUTLOOK2"_qs, {kNotes}, setupBytes(outlook),
                     [](CSynchSetup& setup) { setup.SetMaxSize(4, 3000); });
    }

    /// A note of that text in Outlook, as its user writes one.
    void addNote(const QString& text)
    {
        openFolder(mapi::FolderKind::Notes);
        platform::ComponentPtr<mapi::IMessage> note;
        ASSERT_EQ(m_helper->CreateMessage(note, u"IPM.StickyNote"_qs), S_OK);
        ASSERT_EQ(m_helper->SetStringProperty(note.get(), mapi::PR_BODY, text), S_OK);
        ASSERT_EQ(m_helper->SaveChanges(note.get(), true), S_OK);
    }

    /// The texts of the phone's notes, sorted, a line each.
    std::string phoneNotes() const
    {
        QStringList texts;
        for (const QJsonValue note : device.dump(u"notes"_qs))
            texts << note[u"text"_qs].toString();
        return sortedLines(texts);
    }

    /// The texts of Outlook's notes, sorted, a line each.
    static std::string pcNotes()
    {
        QStringList texts;
        for (const QJsonValue note : dump(u"Notes"_qs)[u"messages"_qs].toArray())
            texts << note[u"properties"_qs][u"1000001F"_qs].toString();
        return sortedLines(texts);
    }

    static std::string sortedLines(QStringList texts)
    {
        texts.sort();
        return texts.join(u'\n').toStdString();
    }
};

// A run afresh pairs a note whose first line the phone holds cut with the PC's whole one, a note
// whose cut ends on a blank too, while two notes whose first lines differ only beyond the phone's
// length stay two.
TEST_F(OutlookNotesRun, ARunAfreshPairsANoteThatThePhoneHoldsCutWithThePcsWholeOne)
{
    const QString packing = u"Packing list for the long trip to the northern coasts, with "_qs;
    ASSERT_EQ(packing.size(), kPhonesNoteSize);
    ASSERT_NO_FATAL_FAILURE(addNote(packing + u"tents and stoves\r\nBuy gas on the way"_qs));
    ASSERT_NO_FATAL_FAILURE(addNote(packing + u"boots"_qs));
    ASSERT_NO_FATAL_FAILURE(addNote(u"Pick up the keys"_qs));
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(phoneNotes(), sortedLines({packing, packing, u"Pick up the keys"_qs}));
    const QJsonArray pcBefore = dump(u"Notes"_qs)[u"messages"_qs].toArray();
    const std::string pcTextsBefore = pcNotes();
    const std::string phoneBefore = phoneNotes();
    ASSERT_EQ(pcBefore.size(), 3);
    EXPECT_NE(pcTextsBefore.find("tents and stoves\r\nBuy gas on the way"), std::string::npos)
        << pcTextsBefore;

    ASSERT_NO_FATAL_FAILURE(startAfresh(profile));
    for (int later = 0; later < 2; ++later) {
        SCOPED_TRACE(later == 0 ? "the run afresh" : "the run after it");
        ASSERT_EQ(synchronise(), 0) << reports();
        EXPECT_EQ(pcNotes(), pcTextsBefore);
        EXPECT_EQ(phoneNotes(), phoneBefore);
        EXPECT_TRUE(dump(u"Notes"_qs)[u"messages"_qs].toArray() == pcBefore)
            << "a note was written in Outlook";
    }
}

} // namespace
} // namespace outlooktest
