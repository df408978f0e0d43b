// The engine's writing: new and changed documents of each form, what a reply holds, deletions,
// and repeat series with their instance documents.

#include "enginefixture.h"

#include "notes/store/database.h"
#include "notes/store/note.h"

#include "support/clockchanges.h"
#include "support/engines/engineconformance.h"
#include "support/engines/phoneseries.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/printers.h"
#include "support/process.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/repeat.h"

#include "platform/storage/memorystream.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

using namespace notestest;

namespace {

constexpr std::int16_t kApt = 0;
constexpr std::int16_t kTod = 3;
constexpr std::int16_t kCon = 4;
constexpr std::int16_t kAdd = 1;
constexpr std::int16_t kReplace = 2;
constexpr std::int16_t kDelete = 3;

class EngineWriteTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        enable(0x1F);
        initialise();
        ASSERT_EQ(open(), 0);
    }

    /// Writes a record: the result, the reply in `reply`.
    std::int32_t write(std::int16_t dataType, std::int16_t action, const QString& record)
    {
        const auto stream = platform::createMemoryStream(record.toUtf8());
        const std::int32_t result =
            m_engine->WriteSource(m_sink.get(), stream.get(), dataType, action, {});
        reply = QString::fromUtf8(support::bytesOf(stream.get()));
        return result;
    }

    QString replyUid() const
    {
        const qsizetype at = reply.indexOf(u"\r\nUID:"_qs);
        return at < 0 ? QString() : reply.mid(at + 6, reply.indexOf(u'\r', at + 6) - at - 6);
    }

    /// The items of a document as the note file holds them, by name.
    QJsonObject items(const QString& database, const QString& uid) const
    {
        QFile file(
            u"%1/%2/notes/%3.json"_qs.arg(dataFolder(), database, uid.rightJustified(8, u'0')));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject note = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject byName;
        for (const QJsonValue& item : note[u"items"_qs].toArray())
            byName[item[u"name"_qs].toString()] = item[u"value"_qs];
        if (note[u"deleted"_qs].toBool())
            byName[u"(deleted)"_qs] = true;
        return byName;
    }

    /// Ends the engine's run, as the synchronizer ends it.
    void endRun()
    {
        close();
        m_engine->Term(m_sink.get());
    }

    /// A new engine, opened, which learns the PC's zone anew: an engine learns it once, as a run
    /// on that PC does.
    void openAnew()
    {
        ASSERT_EQ(close(), 0);
        ASSERT_NO_FATAL_FAILURE(initialise());
        ASSERT_EQ(open(), 0);
    }

    /// A new engine over the same settings, opened, as the next run starts.
    void startNextRun()
    {
        m_mainSettings->seek(0, platform::SeekOrigin::Start);
        initialise();
        ASSERT_EQ(open(), 0);
    }

    /// Changes a database through the runtime between runs, as another program may.
    void changeDatabase(const char* file, const std::function<void(notes::DBHANDLE)>& change)
    {
        ASSERT_TRUE(start());
        const notes::DBHANDLE database = openDatabase(file);
        change(database);
        api().NSFDbClose(database);
        helper().Terminate();
    }

    void changeMailDatabase(const std::function<void(notes::DBHANDLE)>& change)
    {
        changeDatabase("mail.nsf", change);
    }

    /// Changes each repeat parent of the mail database and saves it.
    void changeEachParent(notes::DBHANDLE database,
                          const std::function<void(notes::NOTEHANDLE)>& change)
    {
        for (const QString& name :
             QDir(dataFolder() + u"/mail.nsf/notes"_qs).entryList({u"*.json"_qs})) {
            if (items(u"mail.nsf"_qs, name.chopped(5))[u"$CSFlags"_qs].toString() != u"c"_qs)
                continue;
            notes::NOTEHANDLE parent = notes::NULLHANDLE;
            ASSERT_EQ(api().NSFNoteOpen(database, name.chopped(5).toUInt(nullptr, 16), 0, &parent),
                      notes::NOERROR);
            change(parent);
            ASSERT_EQ(api().NSFNoteUpdate(parent, 0), notes::NOERROR);
            api().NSFNoteClose(parent);
        }
    }

    /// The documents of the mail database whose item has that value.
    QList<QJsonObject> documentsWith(const QString& item, const QString& value) const
    {
        QList<QJsonObject> found;
        for (const QString& name :
             QDir(dataFolder() + u"/mail.nsf/notes"_qs).entryList({u"*.json"_qs})) {
            const QJsonObject note = items(u"mail.nsf"_qs, name.chopped(5));
            if (note[item].toString() == value)
                found.append(note);
        }
        return found;
    }

    QString reply;
};

QString event(const QString& body, const QString& uid = {})
{
    return u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"_qs
           + (uid.isEmpty() ? QString() : u"UID:"_qs + uid + u"\r\n"_qs) + body
           + u"END:VEVENT\r\nEND:VCALENDAR\r\n"_qs;
}

/// Three weeks from that day at nine.
QString weeklySeries(const QDate& first)
{
    return event(
        u"SUMMARY:Weekly\r\nDTSTART:%1T090000\r\nDTEND:%1T093000\r\nRRULE:W1 #3\r\n"_qs.arg(
            first.toString(u"yyyyMMdd"_qs)));
}

QString card(const QString& body, const QString& uid = {})
{
    return u"BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\n"_qs
           + (uid.isEmpty() ? QString() : u"UID:"_qs + uid + u"\r\n"_qs) + body
           + u"END:VCARD\r\nEND:VCARD\r\n"_qs;
}

QString dayText(int offset, const char* clock = "T093000")
{
    return QDate::currentDate().addDays(offset).toString(u"yyyyMMdd"_qs) + QLatin1String(clock);
}

} // namespace

TEST_F(EngineWriteTest, ANewAppointmentIsAnsweredAsNotesHoldsItWithoutAVersionLine)
{
    ASSERT_EQ(write(kApt, kAdd,
                    event(u"SUMMARY:Review\r\nDTSTART:%1\r\nDTEND:%2\r\nLOCATION:Room 4\r\n"
                          u"AALARM:%3\r\nDESCRIPTION:Agenda\r\n"_qs.arg(
                              dayText(2), dayText(2, "T103000"), dayText(2, "T080000")))),
              0);
    EXPECT_FALSE(reply.contains(u"VERSION:"_qs)) << reply.toStdString();
    EXPECT_TRUE(reply.contains(u"BEGIN:VEVENT"_qs));
    const QString uid = replyUid();
    ASSERT_FALSE(uid.isEmpty());
    EXPECT_EQ(uid, uid.toUpper());
    EXPECT_TRUE(reply.contains(u"SUMMARY:Review"_qs));
    EXPECT_TRUE(reply.contains(u"DTSTART:"_qs + dayText(2)));
    const QJsonObject note = items(u"mail.nsf"_qs, uid);
    EXPECT_EQ(note[u"Form"_qs].toString(), u"Appointment"_qs);
    EXPECT_EQ(note[u"AppointmentType"_qs].toString(), u"0"_qs);
    EXPECT_EQ(note[u"SequenceNum"_qs].toDouble(), 1);
    EXPECT_EQ(note[u"_ViewIcon"_qs].toDouble(), 160);
    EXPECT_EQ(note[u"$AlarmOffset"_qs].toDouble(), -90);
    EXPECT_EQ(note[u"$AlarmUnit"_qs].toString(), u"H"_qs);
    EXPECT_FALSE(note.contains(u"tmpApptFlags"_qs));
    EXPECT_EQ(note[u"ApptUNID"_qs].toString().size(), 32);
}

TEST_F(EngineWriteTest, AnEventsPriorityIsKeptAsTheImportanceOfItsLevel)
{
    const struct
    {
        const char* priority;
        const char* importance;
        const char* back; // the reply's PRIORITY line; empty for none
    } cases[] = {{"2", "1", "PRIORITY:1"}, {"5", "2", ""}, {"7", "3", "PRIORITY:9"}};
    for (const auto& step : cases) {
        SCOPED_TRACE(step.priority);
        ASSERT_EQ(
            write(kApt, kAdd,
                  event(u"SUMMARY:Review\r\nDTSTART:%1\r\nDTEND:%2\r\nPRIORITY:%3\r\n"_qs.arg(
                      dayText(2), dayText(2, "T103000"), QString::fromLatin1(step.priority)))),
            0);
        EXPECT_EQ(items(u"mail.nsf"_qs, replyUid())[u"Importance"_qs].toString(),
                  QString::fromLatin1(step.importance));
        if (*step.back)
            EXPECT_TRUE(reply.contains(QString::fromLatin1(step.back))) << reply.toStdString();
        else
            EXPECT_FALSE(reply.contains(u"PRIORITY"_qs)) << reply.toStdString();
    }
}

TEST_F(EngineWriteTest, AConfidentialEntryIsKeptPrivate)
{
    const struct
    {
        const char* written;
        const char* confidential; // OrgConfidential
        const char* back;
    } cases[] = {{"PRIVATE", "1", "CLASS:PRIVATE"},
                 {"CONFIDENTIAL", "1", "CLASS:PRIVATE"},
                 {"PUBLIC", "", "CLASS:PUBLIC"}};
    for (const auto& step : cases) {
        SCOPED_TRACE(step.written);
        ASSERT_EQ(write(kApt, kAdd,
                        event(u"SUMMARY:Review\r\nDTSTART:%1\r\nDTEND:%2\r\nCLASS:%3\r\n"_qs.arg(
                            dayText(2), dayText(2, "T103000"), QString::fromLatin1(step.written)))),
                  0);
        const QJsonObject stored = items(u"mail.nsf"_qs, replyUid());
        EXPECT_EQ(stored[u"OrgConfidential"_qs].toString(), QString::fromLatin1(step.confidential));
        EXPECT_EQ(stored.contains(u"$PublicAccess"_qs), !*step.confidential);
        EXPECT_TRUE(reply.contains(QString::fromLatin1(step.back))) << reply.toStdString();
    }
}

TEST_F(EngineWriteTest, ANewPersonGetsItsNamesSlotsAndFullName)
{
    ASSERT_EQ(
        write(kCon, kAdd,
              card(u"N:Doe;John;Q;Dr.;Jr.\r\nEMAIL;HOME:c@example.org\r\nTEL;CELL:+4917123\r\n"
                   u"BDAY:19800229\r\n"_qs)),
        0)
        << m_sink->reports.join(u'\n').toStdString();
    const QString uid = replyUid();
    const QJsonObject note = items(u"names.nsf"_qs, uid);
    EXPECT_EQ(note[u"LastName"_qs].toString(), u"Doe"_qs);
    EXPECT_EQ(note[u"FirstName"_qs].toString(), u"John"_qs);
    EXPECT_EQ(note[u"MiddleInitial"_qs].toString(), u"Q"_qs);
    EXPECT_EQ(note[u"Title"_qs].toString(), u"Dr."_qs);
    EXPECT_EQ(note[u"Suffix"_qs].toString(), u"Jr."_qs);
    EXPECT_EQ(note[u"FullName"_qs].toString(), u"John Doe"_qs);
    EXPECT_EQ(note[u"CellPhoneNumber"_qs].toString(), u"+4917123"_qs);
    EXPECT_EQ(note[u"Birthday"_qs].toString(), u"1980-02-29T00:00:00.00Z"_qs);
    EXPECT_TRUE(reply.contains(u"BDAY:19800229"_qs)) << reply.toStdString();

    // An empty BDAY alone removes the birthday, and the document is saved.
    ASSERT_EQ(write(kCon, kReplace, card(u"BDAY:\r\n"_qs, uid)), 0);
    EXPECT_FALSE(items(u"names.nsf"_qs, uid).contains(u"Birthday"_qs));
    EXPECT_FALSE(reply.contains(u"BDAY"_qs));

    // A date written with dashes is that date too; one that is no date writes nothing.
    ASSERT_EQ(write(kCon, kReplace, card(u"BDAY:1980-02-29\r\n"_qs, uid)), 0);
    EXPECT_EQ(items(u"names.nsf"_qs, uid)[u"Birthday"_qs].toString(),
              u"1980-02-29T00:00:00.00Z"_qs);
    ASSERT_EQ(write(kCon, kReplace, card(u"BDAY:\r\n"_qs, uid)), 0);
    ASSERT_EQ(write(kCon, kReplace, card(u"BDAY:1980-2-29\r\n"_qs, uid)), 0);
    EXPECT_FALSE(items(u"names.nsf"_qs, uid).contains(u"Birthday"_qs));

    // A compact date with a time after it is that date.
    ASSERT_EQ(write(kCon, kReplace, card(u"X-ANNIVERSARY:20050611T000000\r\n"_qs, uid)), 0);
    EXPECT_EQ(items(u"names.nsf"_qs, uid)[u"Anniversary"_qs].toString(),
              u"2005-06-11T00:00:00.00Z"_qs);
}

TEST_F(EngineWriteTest, AFullNameThatTheUserTypedStaysUntilTheCardChangesAPartOfTheName)
{
    ASSERT_EQ(write(kCon, kAdd, card(u"N:Doe;John;;Mr.;\r\nTEL;HOME:555 0100\r\n"_qs)), 0);
    const QString uid = replyUid();
    ASSERT_EQ(items(u"names.nsf"_qs, uid)[u"FullName"_qs].toString(), u"John Doe"_qs);
    // The person's user types a full name of their own in the person document.
    endRun();
    ASSERT_NO_FATAL_FAILURE(changeDatabase("names.nsf", [&](notes::DBHANDLE database) {
        notes::NOTEHANDLE note = notes::NULLHANDLE;
        ASSERT_EQ(api().NSFNoteOpen(database, uid.toUInt(nullptr, 16), 0, &note), notes::NOERROR);
        const char typed[] = "Mr. John Doe";
        api().NSFItemSetText(note, "FullName", typed, notes::WORD(std::strlen(typed)));
        ASSERT_EQ(api().NSFNoteUpdate(note, 0), notes::NOERROR);
        api().NSFNoteClose(note);
    }));
    ASSERT_NO_FATAL_FAILURE(startNextRun());

    // The phone's user gives the person a new number: the card names them as they stand.
    for (const QString& name : {u"Doe;John;;Mr.;"_qs, u"Doe;John"_qs}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(
            write(kCon, kReplace, card(u"N:"_qs + name + u"\r\nTEL;HOME:555 0101\r\n"_qs, uid)), 0);
        const QJsonObject note = items(u"names.nsf"_qs, uid);
        EXPECT_EQ(note[u"FullName"_qs].toString().toStdString(), "Mr. John Doe");
        EXPECT_EQ(note[u"PhoneNumber"_qs].toString().toStdString(), "555 0101");
    }

    // A new given name makes the full name again from the first and the last name.
    ASSERT_EQ(write(kCon, kReplace, card(u"N:Doe;Johnny;;Mr.;\r\n"_qs, uid)), 0);
    EXPECT_EQ(items(u"names.nsf"_qs, uid)[u"FullName"_qs].toString().toStdString(), "Johnny Doe");
}

TEST_F(EngineWriteTest, AnAddressTypedAsAVCardListGoesWhereItsBareTypeGoes)
{
    ASSERT_EQ(write(kCon, kAdd,
                    card(u"N:Lindqvist;Ada\r\nADR;TYPE=HOME:;;Storgatan 1;Uppsala;;75310;Sweden\r\n"
                         u"ADR;TYPE=WORK,PARCEL:;;Kungsgatan 9;Stockholm;;11143;Sweden\r\n"_qs)),
              0)
        << m_sink->reports.join(u'\n').toStdString();
    const QJsonObject note = items(u"names.nsf"_qs, replyUid());
    EXPECT_EQ(note[u"StreetAddress"_qs].toString(), u"Storgatan 1"_qs);
    EXPECT_EQ(note[u"City"_qs].toString(), u"Uppsala"_qs);
    EXPECT_EQ(note[u"OfficeStreetAddress"_qs].toString(), u"Kungsgatan 9"_qs);
    EXPECT_FALSE(note.contains(u"OtherStreetAddress"_qs));
}

TEST_F(EngineWriteTest, AnAlarmWhoseRunTimeDoesNotReadWritesNoAlarm)
{
    for (const QString& alarm : {u"soon"_qs, u";PT5M;2;"_qs}) {
        ASSERT_EQ(write(kApt, kAdd,
                        event(u"SUMMARY:Review\r\nDTSTART:%1\r\nDTEND:%2\r\nAALARM:%3\r\n"_qs.arg(
                            dayText(2), dayText(2, "T103000"), alarm))),
                  0);
        const QJsonObject note = items(u"mail.nsf"_qs, replyUid());
        EXPECT_FALSE(note.contains(u"$Alarm"_qs)) << alarm.toStdString();
        EXPECT_FALSE(note.contains(u"$AlarmOffset"_qs)) << alarm.toStdString();
        EXPECT_FALSE(reply.contains(u"AALARM"_qs)) << reply.toStdString();
    }
}

/// An alarm of Notes shows the entry: one that sounds is stored so, with a warning that names it,
/// and the entry comes back with an alarm that shows it.
TEST_F(EngineWriteTest, AnAlarmShowsTheEntryAndOneThatSoundsIsNamed)
{
    const QString times =
        u"DTSTART:%1\r\nDTEND:%2\r\n"_qs.arg(dayText(2, "T090000"), dayText(2, "T100000"));
    const QString alarm = u"%1;;;"_qs.arg(dayText(2, "T084500"));
    const struct
    {
        QString alarms;
        std::size_t warnings;
    } cases[] = {
        {u"AALARM:%1\r\n"_qs.arg(alarm), 1},
        {u"AALARM:%1\r\nDALARM:%1\r\n"_qs.arg(alarm), 0},
    };
    for (const auto& given : cases) {
        m_sink->log.clear();
        ASSERT_EQ(write(kApt, kAdd, event(u"SUMMARY:Review\r\n"_qs + times + given.alarms)), 0);
        EXPECT_EQ(m_sink->log.size(), given.warnings) << given.alarms.toStdString();
        EXPECT_TRUE(reply.contains(u"DALARM:"_qs + alarm)) << reply.toStdString();
    }
}

TEST_F(EngineWriteTest, ChangesAndDeletionsNeedTheirDocument)
{
    ASSERT_EQ(write(kTod, kAdd,
                    u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:Call\r\nDUE:%1\r\n"
                    u"PRIORITY:5\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"_qs.arg(dayText(-1))),
              0);
    const QString uid = replyUid();
    QJsonObject note = items(u"mail.nsf"_qs, uid);
    EXPECT_EQ(note[u"Importance"_qs].toString(), u"3"_qs);
    EXPECT_EQ(note[u"DUESTATE"_qs].toDouble(), 0);
    EXPECT_EQ(note[u"Form"_qs].toString(), u"Task"_qs);

    const QString before = QString::fromUtf8(QJsonDocument(note).toJson());
    EXPECT_EQ(write(kTod, kReplace,
                    u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:Other\r\n"
                    u"END:VTODO\r\nEND:VCALENDAR\r\n"_qs),
              1);
    EXPECT_EQ(QString::fromUtf8(QJsonDocument(items(u"mail.nsf"_qs, uid)).toJson()), before);

    ASSERT_EQ(write(kTod, kDelete,
                    u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:%1\r\n"
                    u"END:VTODO\r\nEND:VCALENDAR\r\n"_qs.arg(uid)),
              0);
    EXPECT_TRUE(reply.contains(u"SUMMARY:Call"_qs)) << reply.toStdString();
    EXPECT_TRUE(items(u"mail.nsf"_qs, uid).contains(u"(deleted)"_qs));
    ASSERT_EQ(write(kTod, kDelete,
                    u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:%1\r\n"
                    u"END:VTODO\r\nEND:VCALENDAR\r\n"_qs.arg(uid)),
              0);
    EXPECT_EQ(write(kTod, kReplace,
                    u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:%1\r\nSUMMARY:X\r\n"
                    u"END:VTODO\r\nEND:VCALENDAR\r\n"_qs.arg(uid)),
              1);
    EXPECT_EQ(write(kApt, kReplace, event(u"SUMMARY:Y\r\n"_qs, uid + u" 20260105"_qs)), 1);
    EXPECT_EQ(write(9, kAdd, event(u"SUMMARY:Y\r\n"_qs)), 1);
}

TEST_F(EngineWriteTest, ADoneToDoKeepsItsCompletionWhenThePhoneSendsItDoneAgain)
{
    const QString todo = u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\n%1SUMMARY:Report\r\nDUE:%2\r\n"
                         u"COMPLETED:%3\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"_qs;
    ASSERT_EQ(write(kTod, kAdd, todo.arg(QString(), dayText(3), dayText(-1))), 0);
    const QString uid = replyUid();
    const QJsonValue completion = items(u"mail.nsf"_qs, uid)[u"COMPLETEDDATETIME"_qs];
    ASSERT_FALSE(completion.isUndefined());

    // A phone that keeps no completion time sends the due time as one.
    ASSERT_EQ(write(kTod, kReplace, todo.arg(u"UID:%1\r\n"_qs.arg(uid), dayText(3), dayText(3))),
              0);
    QJsonObject note = items(u"mail.nsf"_qs, uid);
    EXPECT_EQ(note[u"COMPLETEDDATETIME"_qs], completion);
    EXPECT_EQ(note[u"ASSIGNSTATE"_qs].toDouble(), 9);

    ASSERT_EQ(write(kTod, kReplace, todo.arg(u"UID:%1\r\n"_qs.arg(uid), dayText(3), QString())), 0);
    note = items(u"mail.nsf"_qs, uid);
    EXPECT_FALSE(note.contains(u"COMPLETEDDATETIME"_qs));
}

/// A phone's to-do done with no date says so by its status alone: the to-do is done in its state
/// with no time of completion, which a phone would take for its due date, and reads back done by
/// its status; the entry's word opens it again or does it, a change of its due date leaves it
/// done, and one that says neither leaves it as it is.
TEST_F(EngineWriteTest, AToDoDoneByItsStatusAloneIsDoneWithNoTimeAndOpensWithItsWord)
{
    const QString todo = u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\n%1SUMMARY:Mend the gate\r\n%2"
                         u"END:VTODO\r\nEND:VCALENDAR\r\n"_qs;
    ASSERT_EQ(write(kTod, kAdd, todo.arg(QString(), u"STATUS:COMPLETED\r\n"_qs)), 0);
    const QString uid = replyUid();
    const struct
    {
        QString written;
        bool done;
    } steps[] = {
        {QString(), true},
        {u"STATUS:NEEDS ACTION\r\n"_qs, false},
        {u"STATUS:COMPLETED\r\n"_qs, true},
        {u"DUE:%1\r\n"_qs.arg(dayText(3)), true},
        {u"DUE:\r\n"_qs, true},
        {u"COMPLETED:\r\n"_qs, false},
        {u"DESCRIPTION:Oiled\r\n"_qs, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.written.toStdString());
        if (!step.written.isEmpty()) {
            ASSERT_EQ(write(kTod, kReplace, todo.arg(u"UID:%1\r\n"_qs.arg(uid), step.written)), 0);
        }
        EXPECT_EQ(reply.contains(u"STATUS:COMPLETED"_qs), step.done) << reply.toStdString();
        EXPECT_FALSE(reply.contains(u"COMPLETED:"_qs)) << reply.toStdString();
        const QJsonObject note = items(u"mail.nsf"_qs, uid);
        EXPECT_FALSE(note.contains(u"COMPLETEDDATETIME"_qs));
        EXPECT_EQ(note[u"ASSIGNSTATE"_qs].toDouble() == 9, step.done);
        EXPECT_EQ(note[u"DUESTATE"_qs].toDouble() == 9, step.done);
        EXPECT_EQ(note[u"_ViewIcon"_qs].toDouble(), step.done ? 82 : 168);
    }

    // Done at a time, as a calendar that keeps one sends it, it carries that time.
    ASSERT_EQ(
        write(kTod, kReplace, todo.arg(u"UID:%1\r\n"_qs.arg(uid), u"STATUS:COMPLETED\r\n"_qs)), 0);
    ASSERT_EQ(write(kTod, kReplace,
                    todo.arg(u"UID:%1\r\n"_qs.arg(uid), u"COMPLETED:%1\r\n"_qs.arg(dayText(-1)))),
              0);
    EXPECT_TRUE(items(u"mail.nsf"_qs, uid).contains(u"COMPLETEDDATETIME"_qs));
    EXPECT_TRUE(reply.contains(u"COMPLETED:%1"_qs.arg(dayText(-1).left(8)))) << reply.toStdString();
}

/// One done on a day of its own, which a phone then sends done by its status alone, as after its
/// user changed the text, keeps that day, and opens when its user opens it there, which the phone
/// says by its status alone; a status that says nothing of it being done leaves a new one open.
TEST_F(EngineWriteTest, AToDoDoneAlreadyKeepsItsTimeWhenAPhoneSendsItDoneByItsStatusUntilOpened)
{
    const QString todo = u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\n%1SUMMARY:Report\r\n%2"
                         u"END:VTODO\r\nEND:VCALENDAR\r\n"_qs;
    ASSERT_EQ(write(kTod, kAdd, todo.arg(QString(), u"COMPLETED:%1\r\n"_qs.arg(dayText(-1)))), 0);
    const QString uid = replyUid();
    const QJsonValue doneOnItsDay = items(u"mail.nsf"_qs, uid)[u"COMPLETEDDATETIME"_qs];
    ASSERT_FALSE(doneOnItsDay.isUndefined());
    ASSERT_EQ(
        write(kTod, kReplace, todo.arg(u"UID:%1\r\n"_qs.arg(uid), u"STATUS:COMPLETED\r\n"_qs)), 0);
    EXPECT_EQ(items(u"mail.nsf"_qs, uid)[u"COMPLETEDDATETIME"_qs], doneOnItsDay);

    const auto expectOpen = [this](const QString& openUid) {
        const QJsonObject open = items(u"mail.nsf"_qs, openUid);
        EXPECT_FALSE(open.contains(u"COMPLETEDDATETIME"_qs));
        EXPECT_NE(open[u"ASSIGNSTATE"_qs].toDouble(), 9);
        EXPECT_NE(open[u"DUESTATE"_qs].toDouble(), 9);
        EXPECT_EQ(open[u"_ViewIcon"_qs].toDouble(), 168);
        EXPECT_FALSE(reply.contains(u"COMPLETED"_qs)) << reply.toStdString();
    };
    for (const QString& status : {u"NEEDS ACTION"_qs, u"NEEDS-ACTION"_qs}) {
        SCOPED_TRACE(status.toStdString());
        ASSERT_EQ(
            write(kTod, kReplace,
                  todo.arg(u"UID:%1\r\n"_qs.arg(uid), u"COMPLETED:%1\r\n"_qs.arg(dayText(-1)))),
            0);
        ASSERT_TRUE(items(u"mail.nsf"_qs, uid).contains(u"COMPLETEDDATETIME"_qs));
        ASSERT_EQ(write(kTod, kReplace,
                        todo.arg(u"UID:%1\r\n"_qs.arg(uid), u"STATUS:%1\r\n"_qs.arg(status))),
                  0);
        expectOpen(uid);
    }

    ASSERT_EQ(write(kTod, kAdd, todo.arg(QString(), u"STATUS:NEEDS-ACTION\r\n"_qs)), 0);
    expectOpen(replyUid());
}

TEST_F(EngineWriteTest, AStartThatAPhoneGivesAtTheDueTimeStaysOffAToDoWithoutOne)
{
    const QString todo = u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\n%1END:VTODO\r\nEND:VCALENDAR\r\n"_qs;
    const auto start = [&](const QString& uid) {
        return items(u"mail.nsf"_qs, uid).value(u"StartDateTime"_qs);
    };
    // New, as a phone sends a to-do that is only due.
    ASSERT_EQ(write(kTod, kAdd,
                    todo.arg(u"SUMMARY:Report\r\nDTSTART:%1\r\nDUE:%1\r\n"_qs.arg(
                        dayText(3, "T170000")))),
              0);
    const QString uid = replyUid();
    EXPECT_TRUE(start(uid).isUndefined());
    EXPECT_FALSE(reply.contains(u"DTSTART"_qs)) << reply.toStdString();
    EXPECT_TRUE(reply.contains(u"DUE:"_qs + dayText(3, "T000000"))) << reply.toStdString();

    // Changed on the phone, which sends the due day that it got as its start, and no due.
    ASSERT_EQ(write(kTod, kReplace,
                    todo.arg(u"UID:%1\r\nDTSTART:%2\r\nDESCRIPTION:Changed\r\n"_qs.arg(
                        uid, dayText(3, "T000000")))),
              0);
    EXPECT_TRUE(start(uid).isUndefined());
    EXPECT_FALSE(reply.contains(u"DTSTART"_qs)) << reply.toStdString();

    // An alarm that the phone's user gives it later counts from a start on the day it is due.
    ASSERT_EQ(write(kTod, kReplace,
                    todo.arg(u"UID:%1\r\nAALARM:%2;;;\r\n"_qs.arg(uid, dayText(2, "T150000")))),
              0);
    EXPECT_TRUE(reply.contains(u"AALARM:"_qs + dayText(2, "T150000"))) << reply.toStdString();
    EXPECT_TRUE(reply.contains(u"DTSTART:"_qs + dayText(3, "T000000"))) << reply.toStdString();

    // An alarm counts from the start, which a new to-do then keeps.
    const QString alarmed = u"SUMMARY:Call\r\nDTSTART:%1\r\nDUE:%1\r\nAALARM:%2;;;\r\n"_qs;
    ASSERT_EQ(
        write(kTod, kAdd, todo.arg(alarmed.arg(dayText(4, "T170000"), dayText(4, "T150000")))), 0);
    EXPECT_FALSE(start(replyUid()).isUndefined());
    EXPECT_TRUE(reply.contains(u"AALARM:"_qs + dayText(4, "T150000"))) << reply.toStdString();

    // A start of another day is the user's own, and once the to-do has one, the phone's start at
    // the due time moves it.
    ASSERT_EQ(write(kTod, kReplace, todo.arg(u"UID:%1\r\nDTSTART:%2\r\n"_qs.arg(uid, dayText(2)))),
              0);
    EXPECT_TRUE(reply.contains(u"DTSTART:"_qs + dayText(2, "T000000"))) << reply.toStdString();
    ASSERT_EQ(write(kTod, kReplace,
                    todo.arg(u"UID:%1\r\nDTSTART:%2\r\n"_qs.arg(uid, dayText(3, "T000000")))),
              0);
    EXPECT_TRUE(reply.contains(u"DTSTART:"_qs + dayText(3, "T000000"))) << reply.toStdString();
}

/// The phone's notes and bookmarks have no place in Lotus Notes: offered one, the engine keeps
/// nothing of it, where each became a document of the mail file that held nothing.
TEST_F(EngineWriteTest, ANoteOrABookmarkOfThePhoneIsNotWrittenAndMakesNoDocument)
{
    constexpr std::int16_t kBookmark = 5;
    constexpr std::int16_t kNote = 7;
    // Every type enabled, as the partnership of a phone that keeps them all has them.
    enable(0xFF);
    initialise();
    ASSERT_EQ(open(), 0);
    const QString notes = dataFolder() + u"/mail.nsf/notes"_qs;
    const QStringList before = QDir(notes).entryList(QDir::Files);
    EXPECT_EQ(write(kNote, kAdd,
                    u"BEGIN:VNOTES\r\nBEGIN:VNOTE\r\nVERSION:1.1\r\nBODY:Shopping\r\n"
                    u"END:VNOTE\r\nEND:VNOTES\r\n"_qs),
              1);
    EXPECT_EQ(write(kBookmark, kAdd,
                    u"BEGIN:VBKM\r\nBEGIN:VBKM\r\nVERSION:1.0\r\nTITLE:Home\r\n"
                    u"URL:https://example.com/\r\nEND:VBKM\r\nEND:VBKM\r\n"_qs),
              1);
    EXPECT_EQ(QDir(notes).entryList(QDir::Files), before);
}

TEST_F(EngineWriteTest, AMonthlyRuleBecomesAParentAndAnInstanceDocument)
{
    // A day that every month has, so that each instance falls on it.
    QDate first = QDate::currentDate().addDays(3);
    if (first.day() > 28)
        first = QDate(first.year(), first.month(), 5).addMonths(1);
    const QString rule = u"MD1 %1 #4"_qs.arg(first.day());
    ASSERT_EQ(write(kApt, kAdd,
                    event(u"SUMMARY:Monthly\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                          u"RRULE:%2\r\nEXDATE:%3T090000\r\n"_qs.arg(
                              first.toString(u"yyyyMMdd"_qs), rule,
                              first.addMonths(1).toString(u"yyyyMMdd"_qs)))),
              0);
    const QString uid = replyUid();
    const QJsonObject instance = items(u"mail.nsf"_qs, uid);
    EXPECT_EQ(instance[u"$CSFlags"_qs].toString(), u"i"_qs);
    // The second month is the exception: the instances leave it out.
    const QJsonArray dates = instance[u"RepeatInstanceDates"_qs].toArray();
    ASSERT_EQ(dates.size(), 3) << QJsonDocument(instance).toJson().constData();
    for (int index = 0; index < 3; ++index) {
        const QDateTime moment =
            QDateTime::fromString(dates[index].toString().left(19), Qt::ISODate);
        QDateTime utc = moment;
        utc.setTimeSpec(Qt::UTC);
        EXPECT_EQ(utc.toLocalTime().date(), first.addMonths(index == 0 ? 0 : index + 1)) << index;
    }
    const QList<QJsonObject> parents = documentsWith(u"$CSFlags"_qs, u"c"_qs);
    ASSERT_EQ(parents.size(), 1);
    EXPECT_EQ(parents.front()[u"RepeatUnit"_qs].toString(), u"MD"_qs);
    EXPECT_EQ(parents.front()[u"RepeatFor"_qs].toDouble(), 4);
    EXPECT_EQ(instance[u"ApptUNID"_qs], parents.front()[u"ApptUNID"_qs]);
    EXPECT_TRUE(reply.contains(u"RRULE:MD1"_qs)) << reply.toStdString();

    // A shorter rule: the surplus instances go.
    ASSERT_EQ(write(kApt, kReplace, event(u"RRULE:MD1 %1 #2\r\n"_qs.arg(first.day()), uid)), 0);
    EXPECT_EQ(items(u"mail.nsf"_qs, uid)[u"RepeatInstanceDates"_qs].toArray().size(), 2);
    EXPECT_EQ(documentsWith(u"$CSFlags"_qs, u"c"_qs).size(), 1);

    // Deleting the instance document takes the parent with it.
    ASSERT_EQ(write(kApt, kDelete, event(QString(), uid)), 0);
    EXPECT_TRUE(documentsWith(u"$CSFlags"_qs, u"c"_qs).isEmpty());
}

/// The value of a property of a vCalendar text; empty without one.
QString propertyValue(const QString& text, const QString& name)
{
    const qsizetype at = text.indexOf(u"\r\n"_qs + name + u':');
    if (at < 0)
        return {};
    const qsizetype start = at + name.size() + 3;
    return text.mid(start, text.indexOf(u'\r', start) - start);
}

/// The local days of a document's time list.
QList<QDate> listedDays(const QJsonObject& note, const QString& item)
{
    QList<QDate> days;
    for (const QJsonValue value : note[item].toArray()) {
        QDateTime utc = QDateTime::fromString(value.toString().left(19), Qt::ISODate);
        utc.setTimeSpec(Qt::UTC);
        days << utc.toLocalTime().date();
    }
    return days;
}

/// The local starts of a document's time list, or of its one time.
QStringList listedStarts(const QJsonObject& note, const QString& item)
{
    QStringList starts;
    const QJsonArray times = note[item].isArray() ? note[item].toArray() : QJsonArray{note[item]};
    for (const QJsonValue value : times) {
        QDateTime utc = QDateTime::fromString(value.toString().left(19), Qt::ISODate);
        utc.setTimeSpec(Qt::UTC);
        starts << utc.toLocalTime().toString(u"yyyyMMddTHHmmss"_qs);
    }
    return starts;
}

/// A series of the phone that starts in the second pass of the hour that the PC's clock repeats
/// as its summer time ends repeats on that clock, on its start's day and at its start's time.
TEST_F(EngineWriteTest, ASeriesThatStartsInTheSecondPassOfTheRepeatedHourKeepsItsDaysAndTime)
{
    const struct
    {
        const char* zone;
        const char16_t* start;
        const char16_t* rule;
        QStringList starts;
        /// The rule's frequency and days as the reply gives them.
        const char16_t* days;
    } cases[] = {
        {"Australia/Sydney",
         u"20270403T163000Z",
         u"W1 SU #3",
         {u"20270404T023000"_qs, u"20270411T023000"_qs, u"20270418T023000"_qs},
         u"W1 SU"},
        {"Australia/Sydney",
         u"20270403T163000Z",
         u"MD1 4 #3",
         {u"20270404T023000"_qs, u"20270504T023000"_qs, u"20270604T023000"_qs},
         u"MD1 4+"},
        {"America/New_York",
         u"20271107T063000Z",
         u"W1 SU #3",
         {u"20271107T013000"_qs, u"20271114T013000"_qs, u"20271121T013000"_qs},
         u"W1 SU"},
        {"America/New_York",
         u"20271107T063000Z",
         u"MD1 7 #3",
         {u"20271107T013000"_qs, u"20271207T013000"_qs, u"20280107T013000"_qs},
         u"MD1 7+"},
    };
    for (const auto& row : cases) {
        const support::PcZone pcZone(row.zone);
        const QString rule = QString::fromUtf16(row.rule);
        SCOPED_TRACE(std::string(row.zone) + " " + rule.toStdString());
        ASSERT_NO_FATAL_FAILURE(openAnew());
        ASSERT_EQ(write(kApt, kAdd,
                        event(u"SUMMARY:Late\r\nDTSTART:%1\r\nDTEND:%1\r\nRRULE:%2\r\n"_qs.arg(
                            QString::fromUtf16(row.start), rule))),
                  0);
        const QJsonObject instance = items(u"mail.nsf"_qs, replyUid());
        EXPECT_EQ(listedStarts(instance, u"RepeatInstanceDates"_qs), row.starts);
        // The series comes back as one, where Notes' days of the start and of the rule agree.
        EXPECT_EQ(propertyValue(reply, u"RRULE"_qs).section(u' ', 0, 1),
                  QString::fromUtf16(row.days))
            << reply.toStdString();
    }
}

/// A series whose last instance Notes holds in the second pass of the hour that the PC's clock
/// repeats as its summer time ends gives its exceptions at the series' time on that clock, on
/// their own days, and goes on as the series it is.
TEST_F(EngineWriteTest, ASeriesWhoseLastInstanceIsInTheSecondPassKeepsItsExceptions)
{
    const struct
    {
        const char* zone;
        const char16_t* start;
        const char16_t* rule;
        const char16_t* exceptions;
        /// The moment of the last instance, in the second pass.
        const char16_t* last;
    } cases[] = {
        {"Australia/Sydney", u"20270321T023000", u"W1 SU #3", u"20270328T023000",
         u"20270403T163000Z"},
        {"Australia/Sydney", u"20270328T023000", u"D1 #8", u"20270330T023000;20270402T023000",
         u"20270403T163000Z"},
        {"America/New_York", u"20271024T013000", u"W1 SU #3", u"20271031T013000",
         u"20271107T063000Z"},
        {"America/New_York", u"20271031T013000", u"D1 #8", u"20271102T013000", u"20271107T063000Z"},
    };
    for (const auto& row : cases) {
        const support::PcZone pcZone(row.zone);
        const QString start = QString::fromUtf16(row.start);
        const QString rule = QString::fromUtf16(row.rule);
        const QString last = QString::fromUtf16(row.last);
        SCOPED_TRACE(std::string(row.zone) + " " + rule.toStdString());
        ASSERT_NO_FATAL_FAILURE(openAnew());
        ASSERT_EQ(
            write(kApt, kAdd,
                  event(u"SUMMARY:Early\r\nDTSTART:%1\r\nDTEND:%1\r\nRRULE:%2\r\n"
                        u"EXDATE:%3\r\n"_qs.arg(start, rule, QString::fromUtf16(row.exceptions)))),
            0);
        const QJsonArray listed =
            items(u"mail.nsf"_qs, replyUid())[u"RepeatInstanceDates"_qs].toArray();
        ASSERT_FALSE(listed.isEmpty());
        EXPECT_EQ(
            (syncmodel::BasicIsoDateText(listed.last().toString().left(19)) + u'Z').toStdString(),
            last.toStdString());
        EXPECT_EQ(propertyValue(reply, u"RRULE"_qs).toStdString(),
                  (rule.section(u' ', 0, -2) + u' ' + last).toStdString());
        EXPECT_EQ(propertyValue(reply, u"EXDATE"_qs).toStdString(),
                  QString::fromUtf16(row.exceptions).toStdString());
    }
}

/// A series of a past year whose zone's rules differ from today's, as New York's before 2007 and
/// Sydney's before 2008, repeats on the days and at the time that that year's clock showed, also
/// from a start in that year's second pass of its repeated hour, and a phone's exception in UTC
/// leaves out the occurrence of its day on that clock.
TEST_F(EngineWriteTest, ASeriesOfAPastYearKeepsItsDaysAndExceptionsByThatYearsClock)
{
    const struct
    {
        const char* zone;
        const char16_t* start;
        const char16_t* rule;
        const char16_t* exception;
        QStringList starts;
        const char16_t* answeredRule;
        const char16_t* answeredException;
    } cases[] = {
        {"America/New_York",
         u"20061029T063000Z",
         u"W1 SU #3",
         u"",
         {u"20061029T013000"_qs, u"20061105T013000"_qs, u"20061112T013000"_qs},
         u"W1 SU 20061112T013000",
         u""},
        {"America/New_York",
         u"20061105T063000Z",
         u"W1 SU #2",
         u"",
         {u"20061105T013000"_qs, u"20061112T013000"_qs},
         u"W1 SU 20061112T013000",
         u""},
        {"Australia/Sydney",
         u"20070324T163000Z",
         u"W1 SU #3",
         u"",
         {u"20070325T023000"_qs, u"20070401T023000"_qs, u"20070408T023000"_qs},
         u"W1 SU 20070408T023000",
         u""},
        {"America/New_York",
         u"20061024T233000",
         u"W1 TU #3",
         u"20061101T043000Z",
         {u"20061024T233000"_qs, u"20061107T233000"_qs},
         u"W1 TU 20061107T233000",
         u"20061031T233000"},
        {"Australia/Sydney",
         u"20070320T233000",
         u"W1 TU #3",
         u"20070327T133000Z",
         {u"20070320T233000"_qs, u"20070403T233000"_qs},
         u"W1 TU 20070403T233000",
         u"20070327T233000"},
    };
    for (const auto& row : cases) {
        const support::PcZone pcZone(row.zone);
        const QString start = QString::fromUtf16(row.start);
        const QString exception = QString::fromUtf16(row.exception);
        SCOPED_TRACE(std::string(row.zone) + " " + start.toStdString());
        ASSERT_NO_FATAL_FAILURE(openAnew());
        ASSERT_EQ(
            write(kApt, kAdd,
                  event(u"SUMMARY:Past\r\nDTSTART:%1\r\nDTEND:%1\r\nRRULE:%2\r\n"_qs.arg(
                            start, QString::fromUtf16(row.rule))
                        + (exception.isEmpty() ? QString() : u"EXDATE:%1\r\n"_qs.arg(exception)))),
            0);
        const QJsonObject instance = items(u"mail.nsf"_qs, replyUid());
        EXPECT_EQ(listedStarts(instance, u"RepeatInstanceDates"_qs).join(u' ').toStdString(),
                  row.starts.join(u' ').toStdString());
        EXPECT_EQ(propertyValue(reply, u"RRULE"_qs).toStdString(),
                  QString::fromUtf16(row.answeredRule).toStdString());
        EXPECT_EQ(propertyValue(reply, u"EXDATE"_qs).toStdString(),
                  QString::fromUtf16(row.answeredException).toStdString());
    }
}

/// A yearly series from a start in UTC repeats on the day that the start's year's clock showed,
/// where the series is taken as the rule's and its first occurrence is found: late on 31 October
/// 2006 in New York and on 27 March 2007 in Sydney, where today's rules would give the next day,
/// and in a year of today's rules.
TEST_F(EngineWriteTest, AYearlySeriesFromUtcRepeatsOnTheDayOfItsYearsClock)
{
    const struct
    {
        const char* zone;
        const char16_t* start;
        const char16_t* rule;
        QStringList starts;
    } cases[] = {
        {"America/New_York",
         u"20061101T043000Z",
         u"YM1 10 #3",
         {u"20061031T233000"_qs, u"20071031T233000"_qs, u"20081031T233000"_qs}},
        {"Australia/Sydney",
         u"20070327T133000Z",
         u"YM1 3 #3",
         {u"20070327T233000"_qs, u"20080327T233000"_qs, u"20090327T233000"_qs}},
        {"Australia/Sydney",
         u"20270327T133000Z",
         u"YM1 3 #3",
         {u"20270328T003000"_qs, u"20280328T003000"_qs, u"20290328T003000"_qs}},
    };
    for (const auto& row : cases) {
        const support::PcZone pcZone(row.zone);
        const QString start = QString::fromUtf16(row.start);
        SCOPED_TRACE(std::string(row.zone) + " " + start.toStdString());
        ASSERT_NO_FATAL_FAILURE(openAnew());
        ASSERT_EQ(write(kApt, kAdd,
                        event(u"SUMMARY:Yearly\r\nDTSTART:%1\r\nDTEND:%1\r\nRRULE:%2\r\n"_qs.arg(
                            start, QString::fromUtf16(row.rule)))),
                  0);
        const QJsonObject instance = items(u"mail.nsf"_qs, replyUid());
        EXPECT_EQ(listedStarts(instance, u"RepeatInstanceDates"_qs).join(u' ').toStdString(),
                  row.starts.join(u' ').toStdString());
        EXPECT_FALSE(propertyValue(reply, u"RRULE"_qs).isEmpty());
    }
}

/// A to-do due at a time in UTC of a past year whose zone's rules differ from today's is due on
/// the day that that year's clock showed then.
TEST_F(EngineWriteTest, AToDoDueInUtcOfAPastYearIsDueOnItsDayByThatYearsClock)
{
    const struct
    {
        const char* zone;
        const char16_t* due;
        const char16_t* day;
    } cases[] = {
        {"America/New_York", u"20061101T043000Z", u"20061031"},
        {"Australia/Sydney", u"20070327T133000Z", u"20070327"},
    };
    for (const auto& row : cases) {
        const support::PcZone pcZone(row.zone);
        SCOPED_TRACE(row.zone);
        ASSERT_NO_FATAL_FAILURE(openAnew());
        ASSERT_EQ(write(kTod, kAdd,
                        u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:Report\r\nDUE:%1\r\n"
                        u"END:VTODO\r\nEND:VCALENDAR\r\n"_qs.arg(QString::fromUtf16(row.due))),
                  0);
        EXPECT_EQ(propertyValue(reply, u"DUE"_qs).toStdString(),
                  (QString::fromUtf16(row.day) + u"T000000"_qs).toStdString());
    }
}

TEST_F(EngineWriteTest, ASeriesKeepsItsStartItsEndAndItsExceptionsBothWays)
{
    // A Thursday, so that the first Sunday of its month lies before it.
    QDate thursday = QDate::currentDate().addDays(7);
    while (thursday.dayOfWeek() != Qt::Thursday || thursday.day() < 5)
        thursday = thursday.addDays(1);
    const QString start = thursday.toString(u"yyyyMMdd"_qs);
    const auto day = [&](int offset) { return thursday.addDays(offset).toString(u"yyyyMMdd"_qs); };
    const struct
    {
        const char* name;
        QString rule;
        QString exceptions;
        QList<QDate> instances;
        QString end;
    } cases[] = {
        {"a daily series with two exceptions",
         u"D1 #5"_qs,
         u"%1T093000;%2T093000"_qs.arg(day(1), day(3)),
         {thursday, thursday.addDays(2), thursday.addDays(4)},
         day(4) + u"T093000"_qs},
        {"an end in the afternoon keeps its last instance",
         u"D1 %1T173000"_qs.arg(day(2)),
         QString(),
         {thursday, thursday.addDays(1), thursday.addDays(2)},
         day(2) + u"T093000"_qs},
        {"a first Sunday after a Thursday start", u"MP1 1+ SU #2"_qs, QString(), {}, QString()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString exdate =
            row.exceptions.isEmpty() ? QString() : u"EXDATE:%1\r\n"_qs.arg(row.exceptions);
        ASSERT_EQ(write(kApt, kAdd,
                        event(u"SUMMARY:%1\r\nDTSTART:%2T093000\r\nDTEND:%2T100000\r\n"
                              u"RRULE:%3\r\n"_qs.arg(QLatin1StringView(row.name), start, row.rule)
                              + exdate)),
                  0);
        const QJsonObject instance = items(u"mail.nsf"_qs, replyUid());
        const QList<QDate> days = listedDays(instance, u"RepeatInstanceDates"_qs);
        ASSERT_FALSE(days.isEmpty());
        EXPECT_EQ(propertyValue(reply, u"DTSTART"_qs), start + u"T093000"_qs);
        EXPECT_GE(days.front(), thursday) << "no instance comes before the start";
        if (!row.instances.isEmpty()) {
            EXPECT_EQ(days, row.instances);
        }
        if (!row.end.isEmpty()) {
            EXPECT_TRUE(propertyValue(reply, u"RRULE"_qs).endsWith(row.end)) << reply.toStdString();
        }
        EXPECT_EQ(propertyValue(reply, u"EXDATE"_qs), row.exceptions) << reply.toStdString();
    }
}

/// A birthday is a day, whatever the PC's clock does: written and read again west and east of GM,
/// on a day of summer and of winter time and on each day on which the clock changes, it is the day
/// that it was.
TEST_F(EngineWriteTest, ABirthdayIsItsDayOnEitherSideOfAChangeOfTheClock)
{
    const char* const zones[] = {"America/Los_Angeles", "Europe/Berlin", "Australia/Sydney"};
    const char* const days[] = {"19800115", "19800715", "20210314", "20211107",
                                "20210328", "20211031", "20210404", "20211003"};
    for (const char* zone : zones) {
        const support::PcZone pcZone(zone);
        for (const char* day : days) {
            SCOPED_TRACE(std::string(zone) + " " + day);
            ASSERT_EQ(write(kCon, kAdd,
                            card(u"N:Day;Dora\r\nBDAY:%1\r\n"_qs.arg(QString::fromLatin1(day)))),
                      0);
            EXPECT_EQ(propertyValue(reply, u"BDAY"_qs), QString::fromLatin1(day))
                << reply.toStdString();
        }
    }
}

/// An appointment in the hour that the PC's clock passes twice as its summer time ends, or that
/// spans it, is held at its moments and answered so.
TEST_F(EngineWriteTest, ATimeInTheHourThatThePcsClockRepeatsKeepsItsMoment)
{
    for (const support::TimesInTheRepeatedHour& times : support::kTimesInTheRepeatedHour) {
        const support::PcZone pcZone(times.zone);
        const QString start = QString::fromUtf16(times.pcStart);
        const QString end = QString::fromUtf16(times.pcEnd);
        SCOPED_TRACE(std::string(times.zone) + " " + start.toStdString());
        ASSERT_NO_FATAL_FAILURE(openAnew());
        ASSERT_EQ(write(kApt, kAdd,
                        event(u"SUMMARY:Meeting\r\nDTSTART:%1\r\nDTEND:%2\r\n"_qs.arg(start, end))),
                  0);
        EXPECT_EQ(propertyValue(reply, u"DTSTART"_qs), start) << reply.toStdString();
        EXPECT_EQ(propertyValue(reply, u"DTEND"_qs), end) << reply.toStdString();
    }
}

/// An appointment of a past year whose rules differ from today's is the first pass of its time
/// only where the clock showed that time twice in that year, and one at the second pass keeps it.
TEST_F(EngineWriteTest, ATimeOfAPastYearIsShownTwiceOnlyWhereItsYearsClockShowedIt)
{
    for (const support::PastPass& pass : support::kPassesOfPastYears) {
        const support::PcZone pcZone(pass.zone);
        ASSERT_NO_FATAL_FAILURE(openAnew());
        const QString firstPass =
            QString::fromUtf16(*pass.firstPass ? pass.firstPass : pass.lastPass);
        const QString lastPass = QString::fromUtf16(pass.lastPass);
        const std::pair<QString, QString> written[] = {{QString::fromUtf16(pass.local), firstPass},
                                                       {lastPass, lastPass}};
        for (const auto& [start, moment] : written) {
            SCOPED_TRACE(std::string(pass.zone) + " " + start.toStdString());
            ASSERT_EQ(write(kApt, kAdd,
                            event(u"SUMMARY:Meeting\r\nDTSTART:%1\r\nDTEND:%1\r\n"_qs.arg(start))),
                      0);
            const QString answered = propertyValue(reply, u"DTSTART"_qs);
            syncmodel::CDateTime read;
            syncmodel::ParseIsoDateTimeAsUtc(&answered, read);
            EXPECT_EQ(read.Format() + u'Z', moment) << answered.toStdString();
        }
    }
}

TEST_F(EngineWriteTest, ALastWeekdaySeriesEastOfGmHasAnInstanceInEveryMonth)
{
    // Saturday 26 December 2026 at 21:00 in Sydney: its instances step from 01:00 local, the
    // day before in GM, and a month stepped there from 30 January left February out.
    const support::PcZone sydney("Australia/Sydney");
    ASSERT_EQ(write(kApt, kAdd,
                    event(u"SUMMARY:Last Saturday\r\nDTSTART:20261226T100000Z\r\n"
                          u"DTEND:20261226T110000Z\r\nRRULE:MP1 1- SA #4\r\n"_qs)),
              0);
    const QJsonObject instance = items(u"mail.nsf"_qs, replyUid());
    EXPECT_EQ(listedDays(instance, u"RepeatInstanceDates"_qs),
              (QList<QDate>{{2026, 12, 26}, {2027, 1, 30}, {2027, 2, 27}, {2027, 3, 27}}));
}

TEST_F(EngineWriteTest, AnAllDaySeriesIsASeriesAndIsReadOnce)
{
    constexpr std::int16_t kEve = 1;
    const QDate first = QDate::currentDate().addDays(2);
    const auto day = [&](int offset) { return first.addDays(offset).toString(u"yyyyMMdd"_qs); };
    ASSERT_EQ(write(kEve, kAdd,
                    event(u"SUMMARY:Holidays\r\nDTSTART:%1T000000\r\nDTEND:%1T000000\r\n"
                          u"RRULE:D1 #3\r\nEXDATE:%2T000000\r\n"_qs.arg(day(0), day(1)))),
              0);
    const QString uid = replyUid();
    EXPECT_EQ(listedDays(items(u"mail.nsf"_qs, uid), u"RepeatInstanceDates"_qs),
              (QList<QDate>{first, first.addDays(2)}));
    EXPECT_TRUE(propertyValue(reply, u"RRULE"_qs).startsWith(u"D1 "_qs)) << reply.toStdString();
    EXPECT_EQ(propertyValue(reply, u"EXDATE"_qs), day(1) + u"T000000"_qs);

    ASSERT_EQ(readPass(kEve, 0), 0);
    EXPECT_EQ(readUids(), QStringList{uid}) << "the series' parent is no entry of its own";
}

TEST_F(EngineWriteTest, AChangeOfAnAllDaySeriesKeepsEveryInstance)
{
    constexpr std::int16_t kEve = 1;
    const QDate first = QDate::currentDate().addDays(2);
    const QString day = first.toString(u"yyyyMMdd"_qs);
    ASSERT_EQ(write(kEve, kAdd,
                    event(u"SUMMARY:Holidays\r\nDTSTART:%1T000000\r\nDTEND:%1T000000\r\n"
                          u"RRULE:D1 #4\r\n"_qs.arg(day))),
              0);
    const QString uid = replyUid();
    const QList<QDate> instances{first, first.addDays(1), first.addDays(2), first.addDays(3)};

    // A phone that sends only what its user changed, and one that sends the whole entry again.
    const QString changes[] = {
        u"DESCRIPTION:Bring the map\r\n"_qs,
        u"SUMMARY:Holidays\r\nDESCRIPTION:Bring the map\r\nDTSTART:%1T000000\r\n"
        u"DTEND:%1T000000\r\nRRULE:D1 #4\r\n"_qs.arg(day),
    };
    for (const QString& change : changes) {
        ASSERT_EQ(write(kEve, kReplace, event(change, uid)), 0);
        const QJsonObject instance = items(u"mail.nsf"_qs, uid);
        for (const QString& item : {u"CalendarDateTime"_qs, u"RepeatInstanceDates"_qs})
            EXPECT_EQ(listedDays(instance, item), instances) << item.toStdString() << "\n"
                                                             << change.toStdString();
        EXPECT_TRUE(propertyValue(reply, u"RRULE"_qs).startsWith(u"D1 "_qs)) << reply.toStdString();
        EXPECT_EQ(propertyValue(reply, u"DESCRIPTION"_qs), u"Bring the map"_qs);
    }
    ASSERT_EQ(readPass(kEve, 0), 0);
    EXPECT_EQ(readUids(), QStringList{uid}) << "the series is read once";
}

TEST_F(EngineWriteTest, ARepeatDeliveredAsInstancesAndBackAsOneEntry)
{
    const QDate first = QDate::currentDate().addDays(1);
    ASSERT_EQ(write(kApt, kAdd, weeklySeries(first)), 0);
    const QString uid = replyUid();
    endRun();

    // With every repeat class to be expanded, the document goes out as its three instances.
    ASSERT_TRUE(
        platform::Registry::machine().setString(u"SOFTWARE\\Kavrel\\Quenlo\\Settings\\Admin"_qs,
                                                u"Harvane_ExpandComplexRepeats"_qs, u"3"_qs));
    ASSERT_NO_FATAL_FAILURE(startNextRun());
    ASSERT_EQ(readPass(kApt, 0), 0);
    QStringList instances;
    for (int week = 0; week < 3; ++week)
        instances << uid + u' ' + first.addDays(7 * week).toString(u"yyyyMMdd"_qs);
    EXPECT_EQ(readUids(), instances) << read.constData();
    // The DEL pass also names the repeat parent, a changed document that the selection leaves
    // out, as it does every such document.
    ASSERT_EQ(readPass(kApt, 3), 0);
    EXPECT_TRUE(readUids().contains(uid)) << read.constData();
    m_engine->Term(m_sink.get());

    // Without the preset it goes out as one entry, and the instances the phone knows are deleted;
    // those of another document whose id begins alike stay.
    ASSERT_TRUE(
        platform::Registry::machine().setString(u"SOFTWARE\\Kavrel\\Quenlo\\Settings\\Admin"_qs,
                                                u"Harvane_ExpandComplexRepeats"_qs, u"0"_qs));
    ASSERT_NO_FATAL_FAILURE(startNextRun());
    QByteArray known = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
    for (const QString& instance : instances + QStringList{uid + u"0 20260105"_qs})
        known += "BEGIN:VEVENT\r\nUID:" + instance.toUtf8() + "\r\nEND:VEVENT\r\n";
    known += "END:VCALENDAR\r\n";
    ASSERT_EQ(readPass(kApt, 0, {}, known), 0);
    EXPECT_EQ(readUids(), QStringList{uid});
    EXPECT_TRUE(read.contains("RRULE:W1"));
    ASSERT_EQ(readPass(kApt, 3), 0);
    const QStringList deleted = readUids();
    for (const QString& instance : instances)
        EXPECT_TRUE(deleted.contains(instance)) << instance.toStdString();
    EXPECT_FALSE(deleted.contains(uid + u"0 20260105"_qs));
    EXPECT_FALSE(deleted.contains(uid));
}

TEST_F(EngineWriteTest, AParentWithoutAnIntervalLeavesTheInstanceDatesAlone)
{
    const QDate first = QDate::currentDate().addDays(2);
    ASSERT_EQ(write(kApt, kAdd, weeklySeries(first)), 0);
    const QString uid = replyUid();
    const QJsonArray before = items(u"mail.nsf"_qs, uid)[u"RepeatInstanceDates"_qs].toArray();
    ASSERT_EQ(before.size(), 3);
    endRun();

    // The parent loses its interval, as a hand-made repeat might have it.
    int parents = 0;
    ASSERT_NO_FATAL_FAILURE(changeMailDatabase([&](notes::DBHANDLE database) {
        changeEachParent(database, [&](notes::NOTEHANDLE parent) {
            api().NSFItemDelete(parent, "RepeatInterval", 14);
            api().NSFItemAppend(parent, notes::ITEM_SUMMARY, "RepeatInterval", 14, notes::TYPE_TEXT,
                                "0", 1);
            ++parents;
        });
    }));
    ASSERT_EQ(parents, 1);

    ASSERT_NO_FATAL_FAILURE(startNextRun());
    ASSERT_EQ(write(kApt, kReplace,
                    event(u"DTSTART:%1T100000\r\n"_qs.arg(first.toString(u"yyyyMMdd"_qs)), uid)),
              0);
    EXPECT_EQ(items(u"mail.nsf"_qs, uid)[u"RepeatInstanceDates"_qs].toArray(), before);
}

TEST_F(EngineWriteTest, NewDatesWithoutARuleRebuildEveryInstanceFromTheParent)
{
    const QDate first = QDate::currentDate().addDays(2);
    const QString day = first.toString(u"yyyyMMdd"_qs);
    ASSERT_EQ(write(kApt, kAdd, weeklySeries(first)), 0);
    const QString uid = replyUid();
    ASSERT_EQ(
        write(kApt, kReplace, event(u"DTSTART:%1T140000\r\nDTEND:%1T150000\r\n"_qs.arg(day), uid)),
        0);
    const QJsonArray dates = items(u"mail.nsf"_qs, uid)[u"RepeatInstanceDates"_qs].toArray();
    ASSERT_EQ(dates.size(), 3);
    for (int week = 0; week < 3; ++week) {
        QDateTime utc = QDateTime::fromString(dates[week].toString().left(19), Qt::ISODate);
        utc.setTimeSpec(Qt::UTC);
        EXPECT_EQ(utc.toLocalTime(), QDateTime(first.addDays(7 * week), QTime(14, 0))) << week;
    }
}

TEST_F(EngineWriteTest, ADocumentWithAMalformedParentReferenceLeavesTheParentAlone)
{
    const QDate first = QDate::currentDate().addDays(2);
    ASSERT_EQ(write(kApt, kAdd, weeklySeries(first)), 0);
    const QString uid = replyUid();
    const QByteArray parentUnid = items(u"mail.nsf"_qs, uid)[u"ApptUNID"_qs].toString().toLatin1();
    ASSERT_EQ(parentUnid.size(), 32);
    endRun();

    // Documents that name the parent with more than its universal id, or with a formula's
    // quote in it, as another program may have written them.
    const QByteArray references[] = {
        parentUnid + "00",
        parentUnid + "\") | (ApptUNID = \"",
    };
    QStringList strays;
    ASSERT_NO_FATAL_FAILURE(changeMailDatabase([&](notes::DBHANDLE database) {
        for (const QByteArray& reference : references) {
            const notes::NOTEID id = addDocument(database, {{"Form", "Appointment"},
                                                            {"ApptUNID", reference.constData()},
                                                            {"$REF", parentUnid.constData()},
                                                            {"$CSFlags", "i"}});
            strays << QString::number(id, 16).toUpper();
        }
    }));

    ASSERT_NO_FATAL_FAILURE(startNextRun());
    for (const QString& stray : strays) {
        ASSERT_EQ(write(kApt, kDelete, event(QString(), stray)), 0) << stray.toStdString();
        // The instance document still names the parent: it stays.
        EXPECT_EQ(documentsWith(u"$CSFlags"_qs, u"c"_qs).size(), 1) << stray.toStdString();
    }
    EXPECT_EQ(items(u"mail.nsf"_qs, uid)[u"ApptUNID"_qs].toString().toLatin1(), parentUnid);
}

TEST_F(EngineWriteTest, ADeletedRepeatingToDoTakesItsParentWithIt)
{
    ASSERT_EQ(write(kTod, kAdd,
                    u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Water\r\n"
                    u"DUE:%1\r\nRRULE:W1 #4\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"_qs.arg(
                        dayText(2, "T170000"))),
              0);
    const QString uid = replyUid();
    ASSERT_EQ(documentsWith(u"$CSFlags"_qs, u"c"_qs).size(), 1);
    ASSERT_EQ(write(kTod, kDelete,
                    u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:%1\r\nEND:VTODO\r\n"
                    u"END:VCALENDAR\r\n"_qs.arg(uid)),
              0);
    EXPECT_TRUE(documentsWith(u"$CSFlags"_qs, u"c"_qs).isEmpty());
}

/// The next run finishes what a run cut short left of its own writes only: a parent that the
/// user's Lotus Notes holds without an entry, and an entry whose alarm went off and left the
/// alarm view, stay as they are.
TEST_F(EngineWriteTest, TheNextRunLeavesTheUsersParentsAndAlarmsAsTheyAre)
{
    endRun();
    notes::NOTEID alarmed = 0;
    ASSERT_NO_FATAL_FAILURE(changeMailDatabase([&](notes::DBHANDLE database) {
        addDocument(database, {{"Form", "Appointment"},
                               {"$CSFlags", "c"},
                               {"ApptUNID", "0123456789ABCDEF0123456789ABCDEF"}});
        alarmed = addDocument(database, {{"Form", "Appointment"}, {"Subject", "Gone off"}});
        notes::NOTEHANDLE note = notes::NULLHANDLE;
        ASSERT_EQ(api().NSFNoteOpen(database, alarmed, 0, &note), notes::NOERROR);
        const notes::NUMBER on = 1;
        api().NSFItemSetNumber(note, "$Alarm", &on);
        ASSERT_EQ(api().NSFNoteUpdate(note, 0), notes::NOERROR);
        api().NSFNoteClose(note);
    }));

    ASSERT_NO_FATAL_FAILURE(startNextRun());
    EXPECT_EQ(documentsWith(u"$CSFlags"_qs, u"c"_qs).size(), 1);
    endRun();
    auto opened = notesstore::Database::open(dataFolder() + u"/mail.nsf"_qs);
    const auto* database = std::get_if<std::shared_ptr<notesstore::Database>>(&opened);
    ASSERT_TRUE(database);
    const notesstore::Note* view = (*database)->findDesign("($Alarms)", notes::NOTE_CLASS_VIEW);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->entries.contains(alarmed));
}

TEST_F(EngineWriteTest, AParentRepeatingForEverGivesAsManyInstancesAsATimeListHolds)
{
    const QDate first = QDate::currentDate().addDays(2);
    ASSERT_EQ(write(kApt, kAdd, weeklySeries(first)), 0);
    const QString uid = replyUid();
    endRun();

    // The parent's count of weeks is beyond any whole number, as a hand-made repeat might have it.
    ASSERT_NO_FATAL_FAILURE(changeMailDatabase([&](notes::DBHANDLE database) {
        changeEachParent(database, [&](notes::NOTEHANDLE parent) {
            const notes::NUMBER weeks = 1e30;
            api().NSFItemSetNumber(parent, "RepeatFor", &weeks);
        });
    }));

    ASSERT_NO_FATAL_FAILURE(startNextRun());
    ASSERT_EQ(write(kApt, kReplace,
                    event(u"DTSTART:%1T100000\r\n"_qs.arg(first.toString(u"yyyyMMdd"_qs)), uid)),
              0);
    EXPECT_EQ(items(u"mail.nsf"_qs, uid)[u"RepeatInstanceDates"_qs].toArray().size(), 0xFFFF);
}

TEST_F(EngineWriteTest, ARepeatCountBeyondWhatATimeListHoldsGivesARepeatForThatFits)
{
    // Every second day, as many times as a whole number counts: more days than a whole number.
    const QDate first = QDate::currentDate().addDays(2);
    ASSERT_EQ(write(kApt, kAdd,
                    event(u"SUMMARY:Often\r\nDTSTART:%1T090000\r\nDTEND:%1T093000\r\n"
                          u"RRULE:D2 #2147483647\r\n"_qs.arg(first.toString(u"yyyyMMdd"_qs)))),
              0);
    const QList<QJsonObject> parents = documentsWith(u"$CSFlags"_qs, u"c"_qs);
    ASSERT_EQ(parents.size(), 1);
    EXPECT_EQ(parents.front()[u"RepeatFor"_qs].toDouble(), 0xFFFF * 2);
    EXPECT_EQ(items(u"mail.nsf"_qs, replyUid())[u"RepeatInstanceDates"_qs].toArray().size(),
              0xFFFF);
}

TEST_F(EngineWriteTest, EveryWeekdayAsOftenAsAWholeNumberCountsSharesOutTheMostInstances)
{
    const QDate first = QDate::currentDate().addDays(2);
    ASSERT_EQ(write(kApt, kAdd,
                    event(u"SUMMARY:Daily\r\nDTSTART:%1T090000\r\nDTEND:%1T093000\r\n"
                          u"RRULE:W1 SU MO TU WE TH FR SA #2147483647\r\n"_qs.arg(
                              first.toString(u"yyyyMMdd"_qs)))),
              0);
    // Seven weekdays together have the 250 instances that a series writes at most.
    EXPECT_EQ(items(u"mail.nsf"_qs, replyUid())[u"RepeatInstanceDates"_qs].toArray().size(), 250);
}

TEST_F(EngineWriteTest, ARepeatingToDoThatNoRuleSaysIsNamedAsNotRepeated)
{
    const QString due = QDate::currentDate().addDays(2).toString(u"yyyyMMdd"_qs);
    ASSERT_EQ(write(kTod, kAdd,
                    u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Pay rent\r\n"
                    u"DUE:%1T000000\r\nRRULE:W1 #3\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"_qs.arg(due)),
              0);
    endRun();

    // The user gives the to-do dates of their own, which no rule says.
    ASSERT_NO_FATAL_FAILURE(changeMailDatabase([&](notes::DBHANDLE database) {
        changeEachParent(database, [&](notes::NOTEHANDLE parent) {
            api().NSFItemSetText(parent, "RepeatUnit", "C", 1);
        });
    }));
    ASSERT_NO_FATAL_FAILURE(startNextRun());
    ASSERT_EQ(readPass(kTod, 0), 0);
    const QString text = QString::fromUtf8(read);
    EXPECT_FALSE(text.contains(u"RRULE"_qs)) << text.toStdString();
    // Its last day is the last that Notes lists.
    const QString last = QDate::currentDate().addDays(16).toString(u"yyyyMMdd"_qs);
    EXPECT_TRUE(text.contains(u"X-VOSSA-NOT-REPEATED;X-LAST=%1T000000:\"Pay rent\" repeats on days "
                              u"that the phone "_qs.arg(last)))
        << text.toStdString();
    EXPECT_EQ(propertyValue(text, u"DUE"_qs).left(8), due);
}

TEST_F(EngineWriteTest, AToDoWhoseDueDaysItsRuleDoesNotGiveGoesAsItsFirstNamed)
{
    const QString due = QDate::currentDate().addDays(2).toString(u"yyyyMMdd"_qs);
    ASSERT_EQ(write(kTod, kAdd,
                    u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Water the plants\r\n"
                    u"DUE:%1T000000\r\nRRULE:W1 #3\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"_qs.arg(due)),
              0);
    const QString uid = replyUid();
    endRun();
    const auto readToDo = [&] {
        EXPECT_EQ(readPass(kTod, 0), 0);
        return QString::fromUtf8(read);
    };

    // As written, the to-do's due days are those of its rule.
    ASSERT_NO_FATAL_FAILURE(startNextRun());
    const QString written = readToDo();
    EXPECT_TRUE(written.contains(u"RRULE:W1"_qs)) << written.toStdString();
    EXPECT_FALSE(written.contains(u"X-VOSSA-NOT-REPEATED"_qs)) << written.toStdString();
    endRun();

    // The user moves the second one a day later, which the rule does not say.
    const QString path =
        u"%1/mail.nsf/notes/%2.json"_qs.arg(dataFolder(), uid.rightJustified(8, u'0'));
    QJsonObject note = QJsonDocument::fromJson(support::readFile(path)).object();
    QJsonArray items = note[u"items"_qs].toArray();
    for (QJsonValueRef item : items) {
        QJsonObject changed = item.toObject();
        if (changed[u"name"_qs].toString() != u"DueDateTime"_qs)
            continue;
        QJsonArray days = changed[u"value"_qs].toArray();
        ASSERT_EQ(days.size(), 3);
        const QDateTime second = QDateTime::fromString(days[1].toString(), Qt::ISODateWithMs);
        days[1] = second.addDays(1).toString(u"yyyy-MM-dd'T'HH:mm:ss'.00Z'"_qs);
        changed[u"value"_qs] = days;
        item = changed;
    }
    note[u"items"_qs] = items;
    support::writeFile(path, QJsonDocument(note).toJson());

    ASSERT_NO_FATAL_FAILURE(startNextRun());
    const QString moved = readToDo();
    EXPECT_FALSE(moved.contains(u"RRULE"_qs)) << moved.toStdString();
    const QString last = QDate::currentDate().addDays(16).toString(u"yyyyMMdd"_qs);
    EXPECT_TRUE(moved.contains(u"X-VOSSA-NOT-REPEATED;X-LAST=%1T000000:\"Water the plants\" "
                               u"repeats on days that the phone "_qs.arg(last)))
        << moved.toStdString();
    EXPECT_EQ(propertyValue(moved, u"DUE"_qs).left(8), due);
}

TEST_F(EngineWriteTest, ASeriesOnSeveralDaysOfTheMonthReachesThePhoneAsItsFirstAndTakesItsChange)
{
    // Lotus Notes repeats on the 1st, 3rd and 5th of each month.
    const QDate first = QDate::currentDate().addMonths(1).addDays(1 - QDate::currentDate().day());
    const QString start = first.toString(u"yyyyMMdd"_qs);
    ASSERT_EQ(write(kApt, kAdd,
                    event(u"SUMMARY:Three days\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                          u"RRULE:MD1 1 3 5 #6\r\n"_qs.arg(start))),
              0);
    const QString uid = replyUid();
    const QJsonArray instances = items(u"mail.nsf"_qs, uid)[u"RepeatInstanceDates"_qs].toArray();
    ASSERT_EQ(instances.size(), 6);
    endRun();

    // A phone synchronised without SyncML keeps the rule on its calendar item server.
    ASSERT_NO_FATAL_FAILURE(startNextRun());
    ASSERT_EQ(readPass(kApt, 0), 0);
    EXPECT_TRUE(read.contains("RRULE:MD1 1+ 3+ 5+")) << read.constData();
    endRun();

    // A SyncML phone repeats on one day of the month alone.
    m_partnerKey = u"SYNCML"_qs;
    enable(0x1F);
    ASSERT_NO_FATAL_FAILURE(startNextRun());
    ASSERT_EQ(readPass(kApt, 0), 0);
    const QString text = QString::fromUtf8(read);
    EXPECT_FALSE(text.contains(u"RRULE"_qs)) << text.toStdString();
    // The sixth, last, is the 5th of the month after.
    const QString last = first.addMonths(1).addDays(4).toString(u"yyyyMMdd"_qs);
    EXPECT_TRUE(text.contains(u"X-VOSSA-NOT-REPEATED;X-LAST=%1T000000:\"Three days\" repeats on "
                              u"days that the phone "_qs.arg(last)))
        << text.toStdString();
    EXPECT_EQ(propertyValue(text, u"DTSTART"_qs).left(8), start);

    // The phone's user describes the occurrence that the phone holds: the series takes it whole.
    ASSERT_EQ(write(kApt, kReplace,
                    event(u"SUMMARY:Three days\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                          u"DESCRIPTION:Bring the minutes\r\n"_qs.arg(start),
                          uid)),
              0);
    EXPECT_TRUE(reply.contains(u"DESCRIPTION:Bring the minutes"_qs)) << reply.toStdString();
    EXPECT_EQ(items(u"mail.nsf"_qs, uid)[u"RepeatInstanceDates"_qs].toArray(), instances);
    EXPECT_EQ(documentsWith(u"$CSFlags"_qs, u"c"_qs).size(), 1);
}

TEST_F(EngineWriteTest, AChangeWithoutItsRuleKeepsEveryInstanceOfASeriesOnSeveralDays)
{
    // The parent counts such a series in weeks or months: its last one may hold fewer instances
    // than its days.
    const struct
    {
        const char* rule;
        int instances;
    } series[] = {
        {"W1 MO WE #4", 4},
        {"W1 MO WE #3", 3},
        {"W2 MO WE FR #7", 7},
        {"MD1 1 3 5 #5", 5},
    };
    // A Monday, the first of its month.
    const QString start = u"20270301"_qs;
    for (const auto& each : series) {
        SCOPED_TRACE(each.rule);
        ASSERT_EQ(write(kApt, kAdd,
                        event(u"SUMMARY:Several days\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                              u"RRULE:%2\r\n"_qs.arg(start, QString::fromLatin1(each.rule)))),
                  0);
        const QString uid = replyUid();
        const QJsonArray instances =
            items(u"mail.nsf"_qs, uid)[u"RepeatInstanceDates"_qs].toArray();
        ASSERT_EQ(instances.size(), each.instances);

        ASSERT_EQ(write(kApt, kReplace,
                        event(u"SUMMARY:Several days\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                              u"DESCRIPTION:Bring the minutes\r\n"_qs.arg(start),
                              uid)),
                  0);
        EXPECT_EQ(items(u"mail.nsf"_qs, uid)[u"RepeatInstanceDates"_qs].toArray(), instances);
    }
}

TEST_F(EngineWriteTest, ARuleThatDoesNotStepForwardIsNotStoredAndIsLogged)
{
    // A zero or negative interval, or an unknown frequency, would put every instance on the
    // start or before it.
    const QString start = QDate::currentDate().addDays(2).toString(u"yyyyMMdd"_qs);
    for (const QString& rule : {u"D0 #5"_qs, u"W-1 MO #3"_qs, u"MD-2 #4"_qs, u"X1 #2"_qs}) {
        for (const std::int16_t type : {kApt, kTod}) {
            const QString record =
                type == kApt
                    ? event(u"SUMMARY:%1\r\nDTSTART:%2T090000\r\nDTEND:%2T093000\r\nRRULE:%1\r\n"_qs
                                .arg(rule, start))
                    : u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:%1\r\n"
                      u"DUE:%2T090000\r\nRRULE:%1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"_qs.arg(rule,
                                                                                            start);
            m_sink->log.clear();
            ASSERT_EQ(write(type, kAdd, record), 0) << rule.toStdString();
            EXPECT_FALSE(reply.contains(u"RRULE"_qs)) << reply.toStdString();
            const QJsonObject stored = items(u"mail.nsf"_qs, replyUid());
            EXPECT_EQ(stored[u"Subject"_qs].toString(), rule);
            EXPECT_FALSE(stored.contains(u"Repeats"_qs)) << rule.toStdString();
            ASSERT_EQ(m_sink->log.size(), 1u) << rule.toStdString();
            EXPECT_EQ(m_sink->log.front().type, kLogWrnUpd);
        }
    }
    EXPECT_TRUE(documentsWith(u"$CSFlags"_qs, u"c"_qs).isEmpty());
}

namespace {

using syncmodel::CvRepeat;

/// The years of each series that are compared.
constexpr int kYearsCompared = 3;

/// The engine over a window of years, on Berlin's clock, whose daylight changes the series
/// cross.
class RepeatTableTest : public EngineWriteTest
{
protected:
    void SetUp() override
    {
        EngineWriteTest::SetUp();
        endRun();
        enable(0x1F, false, u"20230101T000000"_qs, u"20300101T000000"_qs);
        initialise();
        ASSERT_EQ(open(), 0);
    }

    const support::PcZone m_zone{"Europe/Berlin"};
};

QString windowEnd(const QString& start)
{
    return QString::number(start.left(4).toInt() + kYearsCompared) + u"0101T000000"_qs;
}

/// The starts of an iCalendar rule as python3-dateutil counts them, less the cancelled ones
/// (joined by ",").
QStringList dateutilStarts(const QString& start, const QString& rule, const QString& cancelled)
{
    const QString script = QString::fromUtf8(support::readFile(QStringLiteral(REPEAT_READER)));
    return support::readWithPython(script,
                                   {u"rule"_qs, start, rule, cancelled, {}, windowEnd(start)})
        .split(u'\n', Qt::SkipEmptyParts);
}

/// The starts of a phone's rule as the phone repeats it, before `end`.
QStringList phoneStarts(const QString& start, const QString& rule, const QString& exceptions,
                        const QString& end)
{
    CvRepeat repeat;
    repeat.Parse(rule);
    repeat.SetExceptionDates(exceptions);
    return repeat.Occurrences(start, start, end);
}

/// Where the phone's starts are compared with a document's instances: the compared years, or
/// past the last instance when Notes lists more, as it does for a series without an end.
QString comparedEnd(const QString& start, const QStringList& instances)
{
    const QString afterLast = instances.isEmpty()
                                  ? QString()
                                  : QDateTime::fromString(instances.back(), u"yyyyMMddTHHmmss"_qs)
                                        .addSecs(1)
                                        .toString(u"yyyyMMddTHHmmss"_qs);
    return std::max(windowEnd(start), afterLast);
}

QString phoneEvent(const support::PhoneSeries& series)
{
    const QString start = QString::fromUtf16(series.start);
    const QDateTime end = QDateTime::fromString(start, u"yyyyMMddTHHmmss"_qs).addSecs(1800);
    QString body = u"SUMMARY:%1\r\nDTSTART:%2\r\nDTEND:%3\r\nRRULE:%4\r\n"_qs.arg(
        QLatin1StringView(series.name), start, end.toString(u"yyyyMMddTHHmmss"_qs),
        QString::fromUtf16(series.rule));
    if (*series.exceptions)
        body += u"EXDATE:%1\r\n"_qs.arg(QString::fromUtf16(series.exceptions));
    return event(body);
}

} // namespace

TEST_F(RepeatTableTest, APhoneSeriesHasItsOccurrencesInNotesOrItsFirstAlone)
{
    for (const support::PhoneSeries& series : support::kPhoneSeries) {
        SCOPED_TRACE(series.name);
        const QString start = QString::fromUtf16(series.start);
        const QString exceptions = QString::fromUtf16(series.exceptions);
        const QString rule = QString::fromUtf16(series.rule);
        const QStringList onPhone = phoneStarts(start, rule, exceptions, windowEnd(start));
        ASSERT_EQ(onPhone.join(u' ').toStdString(),
                  dateutilStarts(start, QString::fromUtf16(series.icalendarRule),
                                 QString(exceptions).replace(u';', u','))
                      .join(u' ')
                      .toStdString())
            << "the phone repeats as dateutil does";

        m_sink->log.clear();
        ASSERT_EQ(write(kApt, kAdd, phoneEvent(series)), 0);
        const QJsonObject instance = items(u"mail.nsf"_qs, replyUid());
        const auto warnedWith = [&](QLatin1StringView words) {
            return std::any_of(m_sink->log.begin(), m_sink->log.end(), [&](const auto& record) {
                return record.text.contains(QLatin1StringView(series.name))
                       && record.text.contains(words);
            });
        };
        EXPECT_EQ(warnedWith(QLatin1StringView("cannot repeat on")), !series.repeatsInNotes);
        // Lotus Notes lists the instances of a series, a number of them: one without an end is
        // named as ending there.
        EXPECT_EQ(warnedWith(QLatin1StringView("repeats without an end")),
                  series.repeatsInNotes && rule.endsWith(u"#0"_qs));
        EXPECT_EQ(instance[u"Repeats"_qs].toString() == u"1", series.repeatsInNotes);
        if (series.repeatsInNotes) {
            const QStringList inNotes = listedStarts(instance, u"RepeatInstanceDates"_qs);
            EXPECT_EQ(inNotes.join(u' ').toStdString(),
                      phoneStarts(start, rule, exceptions, comparedEnd(start, inNotes))
                          .join(u' ')
                          .toStdString());
        } else {
            EXPECT_EQ(listedStarts(instance, u"StartDateTime"_qs).join(u' ').toStdString(),
                      onPhone.front().toStdString());
        }
    }
}

namespace {

/// A series as Lotus Notes holds it: its parent's unit, interval and adjust entries, and the
/// iCalendar rule of its planned instances, some cancelled or moved ("start>new start").
struct StoredSeries
{
    const char* name;
    const char16_t* start;
    const char16_t* unit;
    int interval;
    QStringList adjust;
    const char16_t* plannedRule;
    const char16_t* cancelled;
    const char16_t* moved;
    bool repeatsOnPhone;
};

const StoredSeries kStoredSeries[] = {
    {"the last Monday",
     u"20240129T090000",
     u"MP",
     1,
     {u"5.1"_qs},
     u"FREQ=MONTHLY;BYDAY=-1MO;COUNT=6",
     u"",
     u"",
     true},
    {"every second day",
     u"20240220T090000",
     u"D",
     2,
     {},
     u"FREQ=DAILY;INTERVAL=2;COUNT=8",
     u"",
     u"",
     true},
    {"Monday and Wednesday",
     u"20240219T090000",
     u"W",
     1,
     {u"1"_qs, u"3"_qs},
     u"FREQ=WEEKLY;BYDAY=MO,WE;COUNT=8",
     u"",
     u"",
     true},
    {"the 1st and the 15th",
     u"20240201T090000",
     u"MD",
     1,
     {u"1"_qs, u"15"_qs},
     u"FREQ=MONTHLY;BYMONTHDAY=1,15;COUNT=8",
     u"",
     u"",
     true},
    {"a cancelled instance",
     u"20240320T090000",
     u"D",
     1,
     {},
     u"FREQ=DAILY;COUNT=12",
     u"20240323T090000,20240331T090000",
     u"",
     true},
    {"every April", u"20240410T090000", u"YD", 1, {}, u"FREQ=YEARLY;COUNT=3", u"", u"", true},
    // What the phone's rule cannot say.
    {"dates of its own",
     u"20240103T090000",
     u"C",
     1,
     {},
     u"FREQ=YEARLY;BYMONTH=1,2;BYMONTHDAY=3,17;COUNT=3",
     u"",
     u"",
     false},
    {"a moved instance",
     u"20240219T090000",
     u"W",
     1,
     {u"1"_qs},
     u"FREQ=WEEKLY;BYDAY=MO;COUNT=6",
     u"",
     u"20240304T090000>20240305T090000",
     false},
};

QString gmText(const QString& local)
{
    return QDateTime::fromString(local, u"yyyyMMddTHHmmss"_qs)
        .toUTC()
        .toString(u"yyyy-MM-ddTHH:mm:ss.00Z"_qs);
}

QJsonArray timeList(const QStringList& starts, int minutes = 0)
{
    QJsonArray list;
    for (const QString& start : starts)
        list.append(gmText(QDateTime::fromString(start, u"yyyyMMddTHHmmss"_qs)
                               .addSecs(minutes * 60)
                               .toString(u"yyyyMMddTHHmmss"_qs)));
    return list;
}

/// Replaces the values of the note file's items by name; a new name is added with its type.
void setItems(const QString& path, const QList<std::tuple<QString, QString, QJsonValue>>& values)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QJsonObject note = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonArray items = note[u"items"_qs].toArray();
    for (const auto& [name, type, value] : values) {
        for (qsizetype index = items.size() - 1; index >= 0; --index) {
            if (items[index][u"name"_qs].toString().compare(name, Qt::CaseInsensitive) == 0)
                items.removeAt(index);
        }
        items.append(QJsonObject{{u"name"_qs, name}, {u"type"_qs, type}, {u"value"_qs, value}});
    }
    note[u"items"_qs] = items;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(note).toJson());
}

} // namespace

TEST_F(RepeatTableTest, ANotesSeriesHasItsInstancesOnThePhoneOrItsFirstAlone)
{
    struct Written
    {
        const StoredSeries* series;
        QStringList instances;
    };
    QList<Written> written;
    QStringList uids;
    for (const StoredSeries& series : kStoredSeries) {
        // A series that the engine writes, whose items become the ones that Notes gave it.
        const QString start = QString::fromUtf16(series.start);
        const QDateTime end = QDateTime::fromString(start, u"yyyyMMddTHHmmss"_qs).addSecs(1800);
        ASSERT_EQ(
            write(kApt, kAdd,
                  event(u"SUMMARY:%1\r\nDTSTART:%2\r\nDTEND:%3\r\nRRULE:D1 #2\r\n"_qs.arg(
                      QLatin1StringView(series.name), start, end.toString(u"yyyyMMddTHHmmss"_qs)))),
            0);
        uids << replyUid();
    }
    // The databases are changed while the engine has them closed, as Notes changes them.
    endRun();
    for (qsizetype row = 0; row < uids.size(); ++row) {
        const StoredSeries& series = kStoredSeries[row];
        const QString start = QString::fromUtf16(series.start);
        const QString uid = uids[row];
        const QJsonObject instance = items(u"mail.nsf"_qs, uid);
        QString parentFile;
        for (const QString& name :
             QDir(dataFolder() + u"/mail.nsf/notes"_qs).entryList({u"*.json"_qs})) {
            const QJsonObject note = items(u"mail.nsf"_qs, name.chopped(5));
            if (note[u"$CSFlags"_qs].toString() == u"c"
                && note[u"ApptUNID"_qs] == instance[u"ApptUNID"_qs])
                parentFile = dataFolder() + u"/mail.nsf/notes/"_qs + name;
        }
        ASSERT_FALSE(parentFile.isEmpty());

        const QStringList planned =
            dateutilStarts(start, QString::fromUtf16(series.plannedRule), {});
        QStringList instances = dateutilStarts(start, QString::fromUtf16(series.plannedRule),
                                               QString::fromUtf16(series.cancelled));
        for (const QString& pair :
             QString::fromUtf16(series.moved).split(u',', Qt::SkipEmptyParts)) {
            instances.removeAll(pair.section(u'>', 0, 0));
            instances << pair.section(u'>', 1, 1);
        }
        instances.sort();
        QJsonArray adjust;
        for (const QString& entry : series.adjust)
            adjust.append(entry);
        setItems(parentFile, {{u"RepeatUnit"_qs, u"text"_qs, QString::fromUtf16(series.unit)},
                              {u"RepeatInterval"_qs, u"text"_qs, QString::number(series.interval)},
                              {u"RepeatAdjust"_qs, u"textlist"_qs, adjust},
                              {u"RepeatDates"_qs, u"timelist"_qs, timeList(planned)}});
        const QString instanceFile =
            u"%1/mail.nsf/notes/%2.json"_qs.arg(dataFolder(), uid.rightJustified(8, u'0'));
        setItems(instanceFile, {{u"StartDateTime"_qs, u"timelist"_qs, timeList(instances)},
                                {u"EndDateTime"_qs, u"timelist"_qs, timeList(instances, 30)},
                                {u"RepeatInstanceDates"_qs, u"timelist"_qs, timeList(instances)},
                                {u"CalendarDateTime"_qs, u"timelist"_qs, timeList(instances)}});
        written.append({&series, instances});
    }
    initialise();
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(readPass(kApt, 0), 0);
    const QString text = QString::fromUtf8(read);
    for (const Written& each : written) {
        SCOPED_TRACE(each.series->name);
        const qsizetype at =
            text.indexOf(u"SUMMARY:%1\r\n"_qs.arg(QLatin1StringView(each.series->name)));
        ASSERT_GE(at, 0) << text.toStdString();
        const qsizetype begin = text.lastIndexOf(u"BEGIN:VEVENT"_qs, at);
        const QString entry = text.mid(begin, text.indexOf(u"END:VEVENT"_qs, at) - begin);
        const QString start = propertyValue(entry, u"DTSTART"_qs);
        const QString rule = propertyValue(entry, u"RRULE"_qs);
        EXPECT_EQ(!rule.isEmpty(), each.series->repeatsOnPhone) << entry.toStdString();
        EXPECT_EQ(entry.contains(u"X-VOSSA-NOT-REPEATED"_qs), !each.series->repeatsOnPhone);
        if (each.series->repeatsOnPhone) {
            EXPECT_EQ(phoneStarts(start, rule, propertyValue(entry, u"EXDATE"_qs), windowEnd(start))
                          .join(u' ')
                          .toStdString(),
                      each.instances.join(u' ').toStdString());
        } else {
            EXPECT_EQ(start.toStdString(), each.instances.front().toStdString());
        }
    }
}
