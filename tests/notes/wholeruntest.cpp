// Whole runs of the synchronizer between the phone engine on node 0, over a virtual phone, and
// the notes engine on node 1, over a data folder of the runtime stand-in.

#include "notesfixture.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/phone/wholerun/wholerun.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/logtypes.h"

#include "syncmodel/setup/notessetup.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace notestest;
using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

constexpr int kContactCount = 300;
constexpr int kEventCount = 300;

/// The documents of a form in a database, as an independent reader of the note files counts
/// them: every file must be whole JSON, deletion records are left out.
int formCountByPython(const QString& database, const QString& form)
{
    const Finished finished = runPython(
        u"import sys, json, os\n"
        "folder = os.path.join(sys.argv[1], 'notes')\n"
        "count = 0\n"
        "for name in os.listdir(folder):\n"
        "    note = json.load(open(os.path.join(folder, name), encoding='utf-8'))\n"
        "    if note.get('deleted'):\n"
        "        continue\n"
        "    for item in note['items']:\n"
        "        if item['name'].lower() == 'form' and item.get('value') == sys.argv[2]:\n"
        "            count += 1\n"
        "print(count)\n"_qs,
        {database, form});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
    return finished.output.trimmed().toInt();
}

/// A digest of every file below a folder, to tell whether a run wrote anything.
QByteArray folderDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.append(it.next());
    files.sort();
    for (const QString& path : files) {
        if (path.endsWith(u"notes.ini"_qs))
            continue;
        hash.addData(path.toUtf8());
        hash.addData(readFile(path));
    }
    return hash.result();
}

class NotesWholeRun : public NotesTest, protected PhoneWholeRun
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        seedPhone(seededContacts, kEventCount);
        CNotesSetup notes;
        notes.SetFile(kAppointments, u"mail.nsf"_qs);
        notes.SetFile(kContacts, u"names.nsf"_qs);
        writeProfile(u"NOTES50"_qs, {kAppointments, kEvents, kAnniversaries, kToDos, kContacts},
                     setupBytes(notes), setCalendarWindow);
    }

    QString database(const QString& file) const { return dataFolder() + u'/' + file; }

    int seededContacts = kContactCount;
};

/// A phone that holds one to-do beside its events.
class NotesToDoRun : public NotesWholeRun
{
protected:
    NotesToDoRun() { seededContacts = 0; }

    /// The phone's user does the errand with no date, or opens it again.
    static QByteArray errand(bool done)
    {
        return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Mend the gate\r\n"
               "STATUS:"
               + QByteArray(done ? "COMPLETED" : "NEEDS ACTION")
               + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    }

    /// The to-do's items in the mail database, by name.
    QJsonObject task() const
    {
        QList<QJsonObject> tasks;
        for (const QJsonValue note : notesOf(u"mail.nsf"_qs)) {
            QJsonObject items;
            for (const QJsonValue item : note[u"items"_qs].toArray())
                items[item[u"name"_qs].toString()] = item[u"value"_qs];
            if (items[u"Form"_qs].toString() == u"Task")
                tasks.append(items);
        }
        EXPECT_EQ(tasks.size(), 1);
        return tasks.value(0);
    }

    /// The phone's one to-do, as vphone dumps it.
    QJsonObject phoneToDo() const
    {
        for (const QJsonValue entry : device.dump(u"calendar"_qs)) {
            if (entry[u"subject"_qs].toString() == u"Mend the gate")
                return entry.toObject();
        }
        ADD_FAILURE() << "the phone lost its to-do";
        return {};
    }
};

} // namespace

TEST_F(NotesWholeRun, ThePhonesEntriesReachTheDatabasesAndASecondRunWritesNothing)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(formCountByPython(database(u"names.nsf"_qs), u"Person"_qs), kContactCount);
    const int appointments = formCountByPython(database(u"mail.nsf"_qs), u"Appointment"_qs)
                             + formCountByPython(database(u"mail.nsf"_qs), u"Task"_qs);
    EXPECT_GT(appointments, kEventCount / 4);
    ASSERT_GE(notesOf(u"names.nsf"_qs).size(), kContactCount);

    const QByteArray before = folderDigest(dataFolder());
    const QByteArray phoneBefore = phoneDump();
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(folderDigest(dataFolder()), before);
    EXPECT_EQ(phoneDump(), phoneBefore);
}

TEST_F(NotesWholeRun, ADatabaseThatCannotBeOpenedEndsTheRunAndThePhoneKeepsEveryEntry)
{
    const QByteArray phoneBefore = phoneDump();
    ASSERT_TRUE(QDir(database(u"names.nsf"_qs)).removeRecursively());
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);

    writeFile(database(u"mail.nsf"_qs) + u"/database.json"_qs, "{\"title\": ");
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(phoneDump(), phoneBefore);
}

TEST_F(NotesWholeRun, ARunKilledWhileWritingLeavesReadableDatabasesAndTheNextRunEndsIt)
{
    const QDir contacts(database(u"names.nsf"_qs) + u"/notes"_qs);
    ASSERT_TRUE(killRunWhen(
        [&] { return int(contacts.entryList(QDir::Files).size()) >= kContactCount / 3; }));

    const int written = formCountByPython(database(u"names.nsf"_qs), u"Person"_qs);
    EXPECT_GT(written, 0);
    EXPECT_EQ(run(u"vnotes"_qs, {u"dump"_qs, u"--ini="_qs + iniPath(), u"names.nsf"_qs}).exitCode,
              0);

    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(formCountByPython(database(u"names.nsf"_qs), u"Person"_qs), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(NotesWholeRun, ADatabaseThatCannotBeOpenedOrWrittenIsNamedAndTheNextRunCarriesAll)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QString names = database(u"names.nsf"_qs);
    const QString aside = names + u".aside"_qs;
    const auto persons = [&] { return formCountByPython(names, u"Person"_qs); };
    const struct
    {
        const char* name;
        std::function<void()> make;
        std::function<void()> undo;
        int logType;
        QString told;
    } cases[] = {
        {"the database is gone", [&] { QDir().rename(names, aside); },
         [&] { QDir().rename(aside, names); }, kLogWrn,
         u"The Lotus Notes database names.nsf cannot be opened: File does not exist."_qs},
        // Immutable holds back the superuser too.
        {"the database may not be changed",
         [&] {
             run(u"chattr"_qs, {u"+i"_qs, names});
         },
         [&] {
             run(u"chattr"_qs, {u"-i"_qs, names});
         },
         kLogWrnUpd, u"A Lotus Notes document could not be written"_qs},
        // A small memory disk over the database, filled: the runtime answered a general write
        // failure, and the run went on.
        {"the disk is full",
         [&] {
             QDir().rename(names, aside);
             QDir().mkpath(names);
             EXPECT_EQ(run(u"mount"_qs,
                           {u"-t"_qs, u"tmpfs"_qs, u"-o"_qs, u"size=4m"_qs, u"tmpfs"_qs, names})
                           .exitCode,
                       0);
             run(u"cp"_qs, {u"-a"_qs, aside + u"/."_qs, names});
             QFile filler(names + u"/filler"_qs);
             if (filler.open(QIODevice::WriteOnly)) {
                 while (filler.write(QByteArray(4096, 'f')) > 0 && filler.flush()) {
                 }
             }
         },
         [&] {
             run(u"umount"_qs, {names});
             QDir(names).removeRecursively();
             QDir().rename(aside, names);
         },
         kLogWrn, u"Lotus Notes failed while writing: the disk is full."_qs},
    };
    int added = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const int before = persons();
        device.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora"
                                         + QByteArray::number(++added) + "\r\nEND:VCARD\r\n");
        row.make();
        synchronise();
        row.undo();
        EXPECT_EQ(persons(), before);
        // Before, only a box during the run said it: the window after it read as complete, or
        // as stopped.
        // The phone's own warnings of its entries, such as a series of its seeded calendar
        // that it cannot give the PC, come before it.
        const auto told = std::ranges::find_if(sink->log, [&](const LogRecord& record) {
            return record.type == row.logType && !record.title.startsWith(u"Phone "_qs);
        });
        ASSERT_NE(told, sink->log.end()) << reports();
        const QString text = row.logType == kLogWrn ? told->text : told->title;
        EXPECT_EQ(text.toStdString(), row.told.toStdString());
        if (row.logType == kLogWrnUpd) {
            EXPECT_TRUE(told->text.contains(u"Newcome"_qs)) << told->text.toStdString();
            EXPECT_FALSE(told->text2.isEmpty());
        }

        ASSERT_EQ(synchronise(), 0) << reports();
        EXPECT_EQ(persons(), before + 1);
    }
}

TEST_F(NotesWholeRun, APhoneSeriesThatNotesCannotRepeatGoesAsItsFirstOccurrenceNamedAndStays)
{
    // The next 31st at 09:00 on the PC's clock, monthly on the 31st: a repeat parent steps a
    // month's day only up to the 28th.
    QDate day = QDate::currentDate().addMonths(1);
    while (day.daysInMonth() != 31)
        day = day.addMonths(1);
    day.setDate(day.year(), day.month(), 31);
    const QDateTime start = QDateTime(day, QTime(9, 0)).toUTC();
    const QString vcs =
        u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:The 31st\r\nDTSTART:%1\r\n"
        u"DTEND:%2\r\nRRULE:MD1 31+ #0\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs.arg(
            start.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs),
            start.addSecs(3600).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs));
    device.importData(u"vcs"_qs, vcs.toLatin1());
    const QByteArray phoneBefore = phoneDump();

    ASSERT_EQ(synchronise(), 0) << reports();
    const std::string warned = warnings();
    EXPECT_NE(warned.find("\"The 31st\" repeats on days that Lotus Notes cannot repeat on"),
              std::string::npos)
        << warned;
    // Notes has the first occurrence alone, and the phone keeps its series.
    int found = 0;
    for (const QJsonValue note : notesOf(u"mail.nsf"_qs)) {
        QJsonObject items;
        for (const QJsonValue item : note[u"items"_qs].toArray())
            items[item[u"name"_qs].toString()] = item[u"value"_qs];
        if (items[u"Subject"_qs].toString() != u"The 31st")
            continue;
        ++found;
        EXPECT_NE(items[u"Repeats"_qs].toString(), u"1"_qs);
        const QJsonValue stored = items[u"StartDateTime"_qs];
        const QString first =
            stored.isArray() ? stored.toArray().first().toString() : stored.toString();
        EXPECT_EQ(first.left(19), start.toString(u"yyyy-MM-dd'T'HH:mm:ss"_qs));
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(phoneDump(), phoneBefore);

    // A second run changes neither side.
    const QByteArray before = folderDigest(dataFolder());
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(folderDigest(dataFolder()), before);
    EXPECT_EQ(phoneDump(), phoneBefore);
}

/// A to-do that the phone's user did with no date reaches Notes done with no time of completion,
/// which the Notes user never gave it and the phone would get back as its due date; the phone
/// keeps it undated, and opened again on the phone, the to-do opens in Notes.
TEST_F(NotesToDoRun, AToDoDoneWithNoDateStaysUndatedAndOpensWithThePhones)
{
    constexpr double kDone = 9;
    device.importData(u"vcs"_qs, errand(true));
    const QJsonObject before = phoneToDo();
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(task()[u"ASSIGNSTATE"_qs].toDouble(), kDone);
    EXPECT_FALSE(task().contains(u"COMPLETEDDATETIME"_qs));
    EXPECT_EQ(phoneToDo(), before);

    const QByteArray folderBefore = folderDigest(dataFolder());
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(folderDigest(dataFolder()), folderBefore);
    EXPECT_EQ(phoneToDo(), before);

    const QString edited = writeFile(scratchPath(u"open.vcs"_qs), errand(false));
    device.run(u"edit"_qs, {before[u"uid"_qs].toString(), edited});
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_NE(task()[u"ASSIGNSTATE"_qs].toDouble(), kDone);
    EXPECT_FALSE(task().contains(u"COMPLETEDDATETIME"_qs));
    EXPECT_FALSE(phoneToDo().contains(u"due"_qs))
        << QJsonDocument(phoneToDo()).toJson().constData();
}
