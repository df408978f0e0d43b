// ReadSource and WriteSource over a profile: the passes of each data type, the identifiers that
// the synchronizer remembers, and records written, answered and checked in the profile's dump and
// by python3-vobject.

#include "enginefixture.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"
#include "syncmodel/vobject/valuetext.h"

#include "platform/storage/memorystream.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace outlooktest {
namespace {

using namespace syncmodel;

// Drives the engine by data type and by pass or action, and compares what write() leaves in
// `written`, what readPass() leaves in `read` and what messages() finds in the profile's folders.
// The UID of a record is the entry id of its item in hexadecimal, which ties these views together;
// a changed occurrence adds a date to it. A later run is played by start(), after enable() where a
// new time limit is needed, with the UIDs of the earlier run handed to pass 0 as the remembered
// ones.
constexpr std::int16_t kApt = 0;
constexpr std::int16_t kTod = 3;
constexpr std::int16_t kEml = 6;
constexpr std::int16_t kNot = 7;
// The actions of write(). Replacing and deleting find their item by the record's UID, which an
// added record does not need.
constexpr std::int16_t kAdd = 1;
constexpr std::int16_t kReplace = 2;
constexpr std::int16_t kDelete = 3;

/// Later than every change of the test, also after the engine's shadow lag of 90 minutes.
QString later()
{
    CDateTime now;
    GetCurrentDateTime(now, true);
    QString text;
    // 180 minutes ahead less the lag of 90 still leaves the limit 90 minutes after anything the
    // test has just stored, so that counts as unchanged.
    FormatUtcDateTime(now.AddMinutes(180), text, true);
    return text;
}

QByteArray note(const QByteArray& subject, const QByteArray& body, const QString& uid = {})
{
    // Without a uid the whole line is left out, which is the form of a record to add and also of
    // one that names no item.
    const QByteArray uidLine = uid.isEmpty() ? QByteArray() : "UID:" + uid.toLatin1() + "\r\n";
    return "BEGIN:VNOTES\r\nVERSION:1.0\r\nBEGIN:VNOTE\r\n" + uidLine + "SUBJECT:" + subject
           + "\r\nBODY:" + body + "\r\nEND:VNOTE\r\nEND:VNOTES\r\n";
}

// The caller's line brings its own line break; an empty one gives a mail that names no folder.
QByteArray mail(const QByteArray& folderLine)
{
    return "BEGIN:VMAIL\r\nVERSION:1.0\r\nBEGIN:VMEMO\r\n" + folderLine
           + "SUBJECT:Report\r\nTO:a@example.org\r\nBODY:See you\r\nEND:VMEMO\r\nEND:VMAIL\r\n";
}

QString subjectOf(const QJsonValue& message)
{
    // The dump names properties by tag in hexadecimal: 0037 is PR_SUBJECT and 001F its type,
    // Unicode text.
    return message[u"properties"_qs][u"0037001F"_qs].toString();
}

using ReadWriteTest = EngineTest;

// Turns a UID back into the entry id it was written from. The UID of a changed occurrence, with
// its "-" and date, is no such plain number.
syncmodel::CByteStream idOf(const QString& uid)
{
    syncmodel::CByteStream id;
    id.SetHexString(uid);
    return id;
}

// The first run collects the UIDs to remember. Then one note is edited, one removed and the mails'
// read flags are set, and a second run shows in which pass each of these appears.
TEST_F(ReadWriteTest, AHandEditIsAChangeADeletionIsMissingAndMailTellsWhatWasRead)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--notes"_qs, u"4"_qs, u"--mail"_qs, u"2"_qs}));
    start();
    ASSERT_EQ(readPass(kNot, 0), 0);
    // readUids() looks at the latest pass, so the notes' UIDs are kept before the mail pass takes
    // its place.
    const QStringList notes = readUids();
    ASSERT_EQ(notes.size(), 4);
    ASSERT_EQ(readPass(kEml, 0), 0);
    const QStringList mails = readUids();
    ASSERT_EQ(mails.size(), 2);

    // A note's file edited by hand, after the last run: the store takes the file's time.
    const QString since = later();
    const QString edited = messageFile(u"Notes"_qs, idOf(notes[1]));
    QByteArray text = support::readFile(edited);
    text.replace("The text of", "The edited text of");
    support::writeFile(edited, text);
    QFile file(edited);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The edit itself would leave the present time on the file, which is earlier than `since` by
    // three hours. Two days ahead puts it past that limit. Qt sets the time of an open file only,
    // hence the open before it.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(2),
                                 QFileDevice::FileModificationTime));
    file.close();
    // Another note's file removed by hand.
    ASSERT_TRUE(QFile::remove(messageFile(u"Notes"_qs, idOf(notes[3]))));

    // One mail marked read, one unread, which changes neither's modification time.
    openFolder(mapi::FolderKind::Inbox);
    for (int index = 0; index < 2; ++index) {
        platform::ComponentPtr<mapi::IMessage> message;
        ASSERT_EQ(m_helper->OpenEntry(idOf(mails[index]), message), mapi::S_OK);
        // SetReadFlag(0) marks the first mail read, and CLEAR_READ_FLAG marks the second unread.
        ASSERT_GE(message->SetReadFlag(index == 0 ? 0 : mapi::CLEAR_READ_FLAG), 0);
    }

    // The limit is given before start(), so that the engine of the second run works with it.
    enable(0xDF, since);
    start();
    ASSERT_EQ(readPass(kNot, 0, since, remembered(kNot, notes)), 0);
    // Pass 0 gives a note that is new or changed since the limit. The two untouched notes are
    // remembered and wait for pass 7.
    EXPECT_EQ(readUids(), QStringList{notes[1]});
    EXPECT_TRUE(read.contains("The edited text of"));
    ASSERT_EQ(readPass(kNot, 7, since), 0);
    // The removed note, notes[3], is in neither pass. Its absence is the sign of the deletion, as
    // no record says so.
    EXPECT_EQ(readUids(), (QStringList{notes[0], notes[2]}));

    // Pass 2 gives the read state of every unchanged mail.
    ASSERT_EQ(readPass(kEml, 0, since, remembered(kEml, mails)), 0);
    // A read flag leaves the modification time alone, so by time neither mail has changed; pass 2
    // is what carries the flags.
    EXPECT_TRUE(readUids().isEmpty());
    ASSERT_EQ(readPass(kEml, 2, since), 0);
    const QJsonArray states = parsedByVobject(read);
    ASSERT_EQ(states.size(), 2);
    const QJsonArray inbox = messages(u"Inbox"_qs);
    for (const QJsonValue& state : states) {
        const QString uid = state[u"UID"_qs][0].toString();
        const auto stored = std::find_if(inbox.begin(), inbox.end(), [&](const QJsonValue& m) {
            return m[u"entryid"_qs].toString() == uid;
        });
        ASSERT_NE(stored, inbox.end()) << uid.toStdString();
        // 0E07 is PR_MESSAGE_FLAGS and 0003 its type, a long; its lowest bit is set for a read
        // message.
        const bool isRead = (*stored)[u"properties"_qs][u"0E070003"_qs].toInt() & 1;
        // The loop above marked index 0 as read, so the state must belong to that mail and not
        // just to one of the two.
        EXPECT_EQ(isRead, uid == mails[0]);
        EXPECT_EQ(state[u"STATUS"_qs][0].toString(), isRead ? u"READ"_qs : u"UNREAD"_qs);
    }
}

TEST_F(ReadWriteTest, ReadsEveryNoteOnTheFirstRunAndOnlyChangesAfterwards)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--notes"_qs, u"3"_qs}));
    start();
    ASSERT_EQ(readPass(kNot, 0), 0);
    const QStringList uids = readUids();
    ASSERT_EQ(uids.size(), 3);
    const QJsonArray parsed = parsedByVobject(read);
    ASSERT_EQ(parsed.size(), 3);
    const QJsonArray stored = messages(u"Notes"_qs);
    for (const QJsonValue& entry : parsed) {
        const QString uid = entry[u"UID"_qs][0].toString();
        EXPECT_TRUE(uids.contains(uid));
        const auto found = std::find_if(stored.begin(), stored.end(), [&](const QJsonValue& m) {
            return subjectOf(m) == entry[u"SUBJECT"_qs][0].toString();
        });
        EXPECT_NE(found, stored.end()) << uid.toStdString();
    }
    // On a first run each note went out in full in pass 0, which leaves none to be named as
    // unchanged.
    EXPECT_EQ(readPass(kNot, 7), 0);
    EXPECT_TRUE(readUids().isEmpty());
    // Passes the engine does not serve give the container alone.
    EXPECT_EQ(readPass(kNot, 1), 0);
    EXPECT_EQ(read.toStdString(), "BEGIN:VNOTES\r\nVERSION:1.0\r\nEND:VNOTES");

    // A later run: nothing changed since, and the synchronizer remembers two of the three, so
    // the third goes out in full and the two by identifier.
    const QString since = later();
    enable(0xDF, since);
    start();
    ASSERT_EQ(readPass(kNot, 0, since, remembered(kNot, uids.mid(0, 2))), 0);
    EXPECT_EQ(readUids(), QStringList{uids[2]});
    EXPECT_TRUE(read.contains("SUBJECT:"));
    ASSERT_EQ(readPass(kNot, 7, since), 0);
    EXPECT_EQ(readUids(), uids.mid(0, 2));
    // The remembered notes are named by UID alone; a SUBJECT here would mean that their contents
    // went out again.
    EXPECT_FALSE(read.contains("SUBJECT:"));
}

TEST_F(ReadWriteTest, NotesAreAddedReplacedAndDeletedAndAnsweredAsStored)
{
    start();
    ASSERT_EQ(write(kNot, kAdd, note("Shopping", "Milk")), 0);
    const QStringList added = uidsOf(written);
    ASSERT_EQ(added.size(), 1);
    // UIDs are compared as text, where "ab" and "AB" differ, so the engine keeps to upper case.
    EXPECT_EQ(added[0], added[0].toUpper());
    QJsonArray stored = messages(u"Notes"_qs);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(subjectOf(stored[0]), u"Shopping"_qs);
    EXPECT_EQ(parsedByVobject(written)[0][u"SUBJECT"_qs][0].toString(), u"Shopping"_qs);

    ASSERT_EQ(write(kNot, kReplace, note("Shopping", "Bread", added[0])), 0);
    // A replace changes the item in place: the same UID, and one message in the folder, not a
    // deleted note and a new one.
    EXPECT_EQ(uidsOf(written), added);
    EXPECT_TRUE(written.contains("Bread"));
    EXPECT_EQ(messages(u"Notes"_qs).size(), 1);

    ASSERT_EQ(write(kNot, kDelete, note("Shopping", "Bread", added[0])), 0);
    // A deletion answers with no bytes, not even the empty container that a record without UID
    // gets below.
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(messages(u"Notes"_qs).isEmpty());

    // A record without UID changes nothing; one that names no item gives the store's answer.
    EXPECT_EQ(write(kNot, kReplace, note("Lost", "Text")), 0);
    EXPECT_EQ(written.toStdString(), "BEGIN:VNOTES\r\nVERSION:1.0\r\nEND:VNOTES");
    // The UID is well formed but its note was deleted above. The store's failure is negative, and
    // the replace must not create the note again.
    EXPECT_LT(write(kNot, kReplace, note("Lost", "Text", added[0])), 0);
    EXPECT_TRUE(messages(u"Notes"_qs).isEmpty());
}

TEST_F(ReadWriteTest, MailIsStoredOnlyInAFolderItNames)
{
    start();
    // Two ways to miss a folder: no FOLDER line at all, and one whose name matches none.
    const struct
    {
        QByteArray folderLine;
    } refused[] = {{{}}, {"FOLDER:<Elsewhere>\r\n"}};
    for (const auto& record : refused) {
        // The answer is 1, distinct both from the 0 of a stored mail and from the negative codes
        // of a failing store.
        EXPECT_EQ(write(kEml, kAdd, mail(record.folderLine)), 1) << record.folderLine.constData();
        EXPECT_TRUE(uidsOf(written).isEmpty());
    }
    // Each mail folder is looked into, since a refused mail might have been put into a default
    // one.
    for (const QString& folder : {u"Inbox"_qs, u"Outbox"_qs, u"Drafts"_qs, u"Sent"_qs})
        EXPECT_TRUE(messages(folder).isEmpty()) << folder.toStdString();

    // The record's word and the profile's folder differ: <Draft> ends up in "Drafts".
    ASSERT_EQ(write(kEml, kAdd, mail("FOLDER:<Draft>\r\n")), 0);
    ASSERT_EQ(uidsOf(written).size(), 1);
    EXPECT_EQ(messages(u"Drafts"_qs).size(), 1);

    // Mail put into the Outbox is sent and lands in Sent Items.
    ASSERT_EQ(write(kEml, kAdd, mail("FOLDER:<Outbox>\r\n")), 0);
    ASSERT_EQ(uidsOf(written).size(), 1);
    EXPECT_TRUE(messages(u"Outbox"_qs).isEmpty());
    const QJsonArray sent = messages(u"Sent"_qs);
    // One mail, as the draft stored before stays where it is and is not sent along.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(subjectOf(sent[0]), u"Report"_qs);
}

TEST_F(ReadWriteTest, AppointmentsAndTasksAreWrittenAndReadBack)
{
    const struct
    {
        std::int16_t dataType;
        QByteArray record;
        // The new summary line. Its text up to the first space has to be the old line, so the old
        // summary must be a single word.
        QByteArray changed;
        QString folder;
    } cases[] = {
        {kApt,
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Planning\r\n"
         "DTSTART:20300115T100000\r\nDTEND:20300115T110000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         "SUMMARY:Planning again", u"Calendar"_qs},
        {kTod,
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Report\r\n"
         "DUE:20300115T000000\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
         "SUMMARY:Report again", u"Tasks"_qs},
    };
    start();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.folder.toStdString());
        ASSERT_EQ(write(test.dataType, kAdd, test.record), 0);
        const QStringList uids = uidsOf(written);
        ASSERT_EQ(uids.size(), 1) << written.constData();
        EXPECT_EQ(messages(test.folder).size(), 1);

        ASSERT_EQ(readPass(test.dataType, 0), 0);
        EXPECT_EQ(readUids(), uids);
        EXPECT_EQ(parsedByVobject(read).size(), 1);

        QByteArray replaced = test.record;
        // The UID goes in front of SUMMARY, which puts it inside the VEVENT or VTODO and not into
        // the calendar around it.
        replaced.replace("SUMMARY:", "UID:" + uids[0].toLatin1() + "\r\nSUMMARY:");
        // For the appointment the part before the space is "SUMMARY:Planning", and it is replaced
        // by "SUMMARY:Planning again".
        replaced.replace(test.changed.left(test.changed.indexOf(" ")), test.changed);
        ASSERT_EQ(write(test.dataType, kReplace, replaced), 0);
        EXPECT_TRUE(written.contains(test.changed)) << written.constData();
        // The delete reuses the changed record, whose UID names the item.
        ASSERT_EQ(write(test.dataType, kDelete, replaced), 0);
        EXPECT_TRUE(messages(test.folder).isEmpty());
    }
}

TEST_F(ReadWriteTest, ARecurringTaskWhoseCompletionIsNotWrittenIsLoggedAsStored)
{
    start();
    // W1 MO #0 is the vCalendar 1.0 rule for each Monday without end, and 7 January 2030 is a
    // Monday. The write succeeds although COMPLETED is not kept.
    ASSERT_EQ(write(kTod, kAdd,
                    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Weekly report\r\n"
                    "DTSTART:20300107T000000\r\nDUE:20300107T000000\r\nRRULE:W1 MO #0\r\n"
                    "COMPLETED:20300110T000000\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"),
              0);
    ASSERT_EQ(uidsOf(written).size(), 1);
    // Searched and not taken by position, as the write may log other records too; the second
    // number has to be the data type of tasks.
    const auto logged =
        std::find_if(m_sink->log.begin(), m_sink->log.end(), [](const support::LogRecord& record) {
            return record.type == 9 && record.numbers[1] == kTod;
        });
    ASSERT_NE(logged, m_sink->log.end());
    // The task as Outlook keeps it: without the completion, and of no priority as it came.
    EXPECT_TRUE(logged->text.contains(u"SUMMARY:Weekly report"_qs)) << logged->text.toStdString();
    // The record gave no priority, so the logged task must not show one that was filled in.
    EXPECT_FALSE(logged->text.contains(u"PRIORITY:"_qs));
    EXPECT_FALSE(logged->text.contains(u"COMPLETED:"_qs));
}

TEST_F(ReadWriteTest, AMovedOccurrenceTravelsAsAnEntryOfItsOwnBesideItsSeries)
{
    start();
    ASSERT_EQ(write(kApt, kAdd,
                    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Weekly\r\n"
                    "DTSTART:20300107T090000\r\nDTEND:20300107T100000\r\nRRULE:W1 MO #10\r\n"
                    "EXDATE:20300114T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"),
              0);
    // value(0) gives an empty text when no UID came back, so the check below fails cleanly where
    // an index would be out of range.
    const QString series = uidsOf(written).value(0);
    ASSERT_FALSE(series.isEmpty());
    // The series' UID, a "-" and the day on which the rule places the occurrence, with the time at
    // zero. 21 January is the third Monday; the 14th is taken out by EXDATE.
    const QString occurrence = series + u"-20300121T000000"_qs;
    // The occurrence is replaced and not added, since the series already contains it. It moves
    // from 09:00 to 14:00, and its UID keeps the date alone, so the move does not alter it.
    ASSERT_EQ(write(kApt, kReplace,
                    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nUID:" + occurrence.toLatin1()
                        + "\r\nSUMMARY:Moved\r\nDTSTART:20300121T140000\r\n"
                          "DTEND:20300121T150000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"),
              0);
    EXPECT_EQ(uidsOf(written), QStringList{occurrence});
    EXPECT_TRUE(written.contains("SUMMARY:Moved"));

    // A new engine lists the series and its changed occurrence.
    start();
    ASSERT_EQ(readPass(kApt, 0), 0);
    // The series comes before its occurrence, which is why the moved entry is looked for at
    // parsed[1] below.
    EXPECT_EQ(readUids(), (QStringList{series, occurrence}));
    const QJsonArray parsed = parsedByVobject(read);
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(parsed[1][u"SUMMARY"_qs][0].toString(), u"Moved"_qs);
    EXPECT_TRUE(read.contains("EXDATE:")) << read.constData();

    // Deleting the occurrence forgets its changes; the series stays.
    ASSERT_EQ(write(kApt, kDelete,
                    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nUID:" + occurrence.toLatin1()
                        + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"),
              0);
    start();
    ASSERT_EQ(readPass(kApt, 0), 0);
    EXPECT_EQ(readUids(), QStringList{series});
    // Series and occurrence share one message, so deleting the occurrence must not remove it.
    EXPECT_EQ(messages(u"Calendar"_qs).size(), 1);
}

TEST_F(ReadWriteTest, BadRecordsAreRefusedWithoutTouchingWhatIsStored)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--notes"_qs, u"2"_qs}));
    start();
    // Four broken UIDs: text that is no hexadecimal number, a separator with nothing on either
    // side, a well-formed id that names no item, and an id with a separator but no date after it.
    const struct
    {
        std::int16_t dataType;
        std::int16_t action;
        QByteArray record;
    } refused[] = {
        {kNot, kReplace, note("Lost", "Text", u"not hexadecimal"_qs)},
        {kNot, kDelete, note("Lost", "Text", u"-"_qs)},
        {kNot, kDelete, note("Lost", "Text", u"00000000FFFFFFFFFFFFFFFF"_qs)},
        {kApt, kReplace,
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nUID:12-\r\nSUMMARY:x\r\n"
         "END:VEVENT\r\nEND:VCALENDAR\r\n"},
    };
    for (const auto& test : refused) {
        EXPECT_NE(write(test.dataType, test.action, test.record), 0) << test.record.constData();
        // Two notes were seeded, so a wrong delete or an added replacement would change the count.
        EXPECT_EQ(messages(u"Notes"_qs).size(), 2);
    }

    // A repeat rule without an interval does not make a recurring item.
    const std::int32_t added =
        write(kApt, kAdd,
              "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Odd\r\n"
              "DTSTART:20300107T090000\r\nDTEND:20300107T100000\r\nRRULE:D0\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    EXPECT_EQ(added, 0) << written.constData();
    EXPECT_EQ(uidsOf(written).size(), 1);
    // D0 means daily with an interval of 0. The record is still accepted, but as a single
    // appointment, and its answer shows it without the rule.
    EXPECT_FALSE(written.contains("RRULE")) << written.constData();
    ASSERT_EQ(readPass(kApt, 0), 0);
    // `written` still holds the answer of the add, as readPass() fills `read`; both must name the
    // same one item.
    EXPECT_EQ(readUids(), uidsOf(written));
    EXPECT_FALSE(read.contains("RRULE")) << read.constData();
    EXPECT_EQ(messages(u"Notes"_qs).size(), 2);
}

/// A file of an appointment for `vmapi add` as a person writes it by hand: its subject, its start
/// and, where given, its end, moments in UTC without a fraction of a second.
QString handMadeAppointment(const QString& subject, const QString& end)
{
    // The id of MAPI's property set for appointments. The keys below add "#", the property's
    // number and "/" with its type; 0040 is a time.
    const QString appointment = u"{00062002-0000-0000-C000-000000000046}"_qs;
    QJsonObject properties{{u"001A001F"_qs, u"IPM.Appointment"_qs},
                           {u"0037001F"_qs, subject},
                           {appointment + u"#33293/0040"_qs, u"2030-01-15T09:00:00Z"_qs}};
    // An empty end leaves the property out altogether, which makes the item unreadable for the
    // engine.
    if (!end.isEmpty())
        properties.insert(appointment + u"#33294/0040"_qs, end);
    // The file is named after the subject, so two appointments of one test do not overwrite each
    // other.
    return support::writeFile(support::scratchPath(subject + u".json"_qs),
                              QJsonDocument(QJsonObject{{u"properties"_qs, properties}}).toJson());
}

TEST_F(ReadWriteTest, AnAppointmentAddedByHandIsReadAndOneWithoutAnEndIsNamedByItsSubject)
{
    for (const QString& file : {handMadeAppointment(u"Dentist"_qs, u"2030-01-15T10:00:00Z"_qs),
                                handMadeAppointment(u"Haircut"_qs, {})})
        ASSERT_TRUE(vmapi({u"add"_qs, kProfile, u"Calendar"_qs, file}));
    start();
    ASSERT_EQ(readPass(kApt, 0), 0);
    const QJsonArray entries = parsedByVobject(read);
    ASSERT_EQ(entries.size(), 2) << read.constData();
    // Each entry as "SUMMARY|DTSTART|DTEND|X-VOSSA-UNREADABLE", in the order of their summaries.
    QStringList lines;
    // Missing fields turn into empty texts but keep their place between the bars, so a line shows
    // what is absent as well as what is given.
    for (const QJsonValue entry : entries) {
        QStringList fields;
        for (const QString& name :
             {u"SUMMARY"_qs, u"DTSTART"_qs, u"DTEND"_qs, u"X-VOSSA-UNREADABLE"_qs})
            fields << entry[name].toArray().at(0).toString();
        lines << fields.join(u'|');
    }
    // Sorting makes the comparison independent of the order in which the engine lists the items.
    // "|" comes after "D" in Unicode, so the Dentist line is first.
    lines.sort();
    // The engine gives times on the PC's clock.
    const auto local = [](int hour) {
        // The stored times are in UTC, so the expected ones are converted when the test runs and
        // hold in whatever zone the PC is set to.
        return QDateTime(QDate(2030, 1, 15), QTime(hour, 0), Qt::UTC)
            .toLocalTime()
            .toString(u"yyyy-MM-dd HH:mm:ss"_qs);
    };
    // The appointment without an end gives neither summary nor times, just its subject under
    // X-VOSSA-UNREADABLE.
    EXPECT_EQ(lines.join(u'\n').toStdString(),
              u"Dentist|%1|%2|\n|||Haircut"_qs.arg(local(9), local(10)).toStdString())
        << read.constData();
}

/// A mail record as the synchronizer writes it, with these binary attachments in order.
QByteArray mailWithAttachments(const QString& uid, const QByteArray& folderLine,
                               const QList<QPair<QString, QByteArray>>& attachments)
{
    syncmodel::CEntry entry(0, syncmodel::kVMemo);
    // An empty uid sets none, as for a mail to be added; an amend passes the UID that the engine
    // answered.
    if (!uid.isEmpty())
        entry.SetUid(std::make_unique<syncmodel::CvProperty>(u"UID"_qs, QString(), uid));
    const auto add = [&](const QString& name, const QString& parameters, const QString& value) {
        entry.GetData()->AddProperty(
            std::make_unique<syncmodel::CvProperty>(name, parameters, value));
    };
    add(u"FOLDER"_qs, {}, QString::fromLatin1(folderLine));
    add(u"SUBJECT"_qs, {}, u"Plans"_qs);
    // Two recipients in one property, one as a bare address and one with a name; the test counts
    // them as two in the stored mail.
    add(u"TO"_qs, {}, u"a@example.org; B <b@example.org>"_qs);
    add(u"BODY"_qs, {}, u"See the plans."_qs);
    for (const auto& [name, bytes] : attachments) {
        QString parameters;
        // The file's name goes into the parameters as well as into the binary value built below.
        syncmodel::BuildAttachmentNameParameter(parameters, name,
                                                u"VALUE=BINARY2;CHARSET=UTF-8"_qs);
        add(u"ATTACH"_qs, parameters, syncmodel::MakeBinaryValue(name, bytes));
    }
    const auto stream = platform::createMemoryStream();
    syncmodel::CvStream writer(stream.get());
    // The container is opened and closed around the entry, since the engine is given a whole VMAIL
    // object and not a bare VMEMO.
    writer.WriteBegin(syncmodel::kVMailContainer);
    writer.WriteEntry(entry, true);
    writer.WriteEnd(syncmodel::kVMailContainer);
    return support::bytesOf(stream.get());
}

TEST_F(ReadWriteTest, MailSentFromTheOutboxKeepsItsAttachmentsAndAnAmendAddsNoDuplicate)
{
    start();
    // The first file begins with a zero byte and holds 7F, 80 and FF, which handling as text would
    // cut short or change. The second is 3002 bytes long and ends in FF FE.
    const QByteArray plan = QByteArray::fromHex("00FF7F80") + QByteArray(100, 'x');
    const QByteArray sheet = QByteArray(3000, '\x01') + QByteArray::fromHex("FFFE");
    const QList<QPair<QString, QByteArray>> both{{u"plan.bin"_qs, plan}, {u"sheet.bin"_qs, sheet}};
    ASSERT_EQ(write(kEml, kAdd, mailWithAttachments({}, "<Outbox>", both)), 0);
    // The UID answered has to name the mail where it ended up, in Sent Items, or the amend below
    // would not find it.
    const QString uid = uidsOf(written).value(0);
    ASSERT_FALSE(uid.isEmpty()) << written.constData();

    const auto attachmentsInSent = [this] {
        QList<QByteArray> found;
        const QJsonArray sent = messages(u"Sent"_qs);
        // More or fewer than one mail gives an empty list, so a duplicate mail fails the
        // comparison too.
        if (sent.size() != 1)
            return found;
        // 3701 is PR_ATTACH_DATA_BIN and 0102 its type, binary; the dump holds the bytes in
        // Base64.
        for (const QJsonValue& attachment : sent[0][u"attachments"_qs].toArray())
            found << QByteArray::fromBase64(
                attachment[u"properties"_qs][u"37010102"_qs].toString().toLatin1());
        return found;
    };
    EXPECT_TRUE(messages(u"Outbox"_qs).isEmpty());
    ASSERT_EQ(messages(u"Sent"_qs).size(), 1);
    EXPECT_EQ(messages(u"Sent"_qs)[0][u"recipients"_qs].toArray().size(), 2);
    EXPECT_EQ(attachmentsInSent(), (QList<QByteArray>{plan, sheet}));

    // The same two files in the other order. Compared by position alone, neither would match its
    // stored counterpart, and adding them again would give four.
    const QList<QPair<QString, QByteArray>> reversed{both[1], both[0]};
    ASSERT_EQ(write(kEml, kReplace, mailWithAttachments(uid, "<Sent>", reversed)), 0);
    const QList<QByteArray> amended = attachmentsInSent();
    EXPECT_EQ(amended.size(), 2);
    // After the amend the contents count and not their order.
    EXPECT_TRUE(amended.contains(plan) && amended.contains(sheet));
}

/// The engine under a zone west of UTC with a daylight change.
class NewYorkTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The zone is set before the engine's fixture is built, so that nothing in it starts out
        // on the PC's real zone.
        m_zone.emplace("America/New_York");
        EngineTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the fixture is taken down while New York's zone is still in
        // force.
        EngineTest::TearDown();
        m_zone.reset();
    }

    /// The binary properties of the only calendar item, the recurrence blob among them.
    static QJsonObject binaryValues()
    {
        QJsonObject found;
        const QJsonArray stored = messages(u"Calendar"_qs);
        if (stored.size() != 1)
            return found;
        const QJsonObject properties = stored[0][u"properties"_qs].toObject();
        for (auto value = properties.begin(); value != properties.end(); ++value) {
            // Keys that end in 0102 are of MAPI's binary type. 0FFF0102 is PR_ENTRYID, which
            // identifies the item and says nothing of its contents.
            if (value.key().endsWith(u"0102") && value.key() != u"0FFF0102")
                found.insert(value.key(), value.value());
        }
        return found;
    }

private:
    // Optional, so that the zone begins in SetUp and ends in TearDown and not with the fixture
    // object's own life.
    std::optional<support::PcZone> m_zone;
};

TEST_F(NewYorkTest, AWeeklyMeetingAcrossTheDaylightChangeKeepsItsTimesAndItsRecurrence)
{
    start();
    // 4 March 2030 is a Monday, and New York changes its clock on Sunday the 10th. The first
    // meeting is at 14:00 UTC and the three after it at 13:00 UTC, while the local time has to
    // stay 09:00.
    ASSERT_EQ(write(kApt, kAdd,
                    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Weekly\r\n"
                    "DTSTART:20300304T090000\r\nDTEND:20300304T100000\r\nRRULE:W1 MO #4\r\n"
                    "END:VEVENT\r\nEND:VCALENDAR\r\n"),
              0);
    const QJsonObject blobs = binaryValues();
    // binaryValues() answers an empty object when there is not exactly one item, and two empty
    // objects would be equal at the end.
    ASSERT_FALSE(blobs.isEmpty());
    ASSERT_EQ(readPass(kApt, 0), 0);
    const QJsonArray parsed = parsedByVobject(read);
    ASSERT_EQ(parsed.size(), 1) << read.constData();
    const QString start = parsed[0][u"DTSTART"_qs][0].toString();
    // Written as a count, #4, the rule is expected back with an end date as its third part. The
    // script takes that day up to 23:59, so the last meeting counts whatever hour the rule ends
    // at.
    const QString rule = parsed[0][u"RRULE"_qs][0].toString();

    // The occurrences of what was read back, as python3-dateutil counts them.
    const support::Finished occurrences = support::runPython(
        u"import sys\n"
        "from datetime import datetime\n"
        "from dateutil.rrule import rrule, WEEKLY, MO\n"
        "text = sys.argv[1].replace('-', '').replace(':', '').replace(' ', 'T')\n"
        "start = datetime.strptime(text[:15], '%Y%m%dT%H%M%S')\n"
        "interval, day, end = sys.argv[2].split(' ')\n"
        "until = datetime.strptime(end[:8], '%Y%m%d').replace(hour=23, minute=59)\n"
        "for when in rrule(WEEKLY, interval=int(interval[1:]), byweekday=MO, dtstart=start,\n"
        "                  until=until):\n"
        "    print(when.strftime('%Y%m%dT%H%M%S'))\n"_qs,
        {start, rule});
    // A rule of another form makes the script fail at its parsing, and the message then shows its
    // error beside the record.
    ASSERT_EQ(occurrences.exitCode, 0) << occurrences.errors.constData() << read.constData();
    EXPECT_EQ(QString::fromLatin1(occurrences.output).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"20300304T090000"_qs, u"20300311T090000"_qs, u"20300318T090000"_qs,
                           u"20300325T090000"_qs}))
        << read.constData();

    // Written again as it was read, the recurrence is stored byte for byte as before.
    ASSERT_EQ(write(kApt, kReplace, read), 0);
    // The record read carries the item's UID, so the replace meets the same item. Equal blobs show
    // that going from count to end date and back loses nothing.
    EXPECT_EQ(binaryValues(), blobs);
}

} // namespace
} // namespace outlooktest
