// Records through the engine: what each property becomes in the Organizer file and how it
// reads back.

#include "orgfixture.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/registry.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orgtest;
using namespace syncmodel;

namespace {

/// A file with every usual section, one record in one of them, and its reminder records.
QByteArray fileWith(const QString& section, int type, const QString& record,
                    const QString& reminders = {})
{
    // One row of the table below: a section's name with the type number that the file gives it.
    struct Section
    {
        const char16_t* name;
        int type;
    };
    // A record lands in one of these rows only when both its name and its type match the caller's.
    // Any other pair leaves all six sections empty, and a test then sees it as a missing record.
    static constexpr Section kSections[] = {{u"Calendar", 256},     {u"Planner", 512},
                                            {u"Anniversary", 1536}, {u"To Do", 768},
                                            {u"Address", 1024},     {u"Notepad", 1296}};
    QStringList sections;
    for (const Section& usual : kSections) {
        const QString name = QString::fromUtf16(usual.name);
        // The record is filled in last because chained arg() calls scan their own result again: a
        // percent marker inside a record that was put in earlier would take the next value. For
        // Calendar and 256 the first row becomes "records": [record], and the other five become
        // "records": [].
        sections << u"{\"name\": \"%1\", \"type\": %2, \"records\": [%3]}"_qs.arg(name)
                        .arg(usual.type)
                        .arg(name == section && usual.type == type ? record : QString());
    }
    // The reminders go into a section of their own, after the six, and it is written even when
    // there are none. A record refers to its reminder by id: "alarm": [2, 7] in the entry and
    // "id": [2, 7] here.
    sections << u"{\"name\": \"__REMINDER\", \"type\": 1792, \"records\": [%1]}"_qs.arg(reminders);
    return (u"{\"format\": \"Organizer file\", \"file\": 7, \"sections\": ["_qs
            + sections.join(u',') + u"]}"_qs)
        .toUtf8();
}

// Holds one engine at a time, over a file in the scratch directory. The references that fresh()
// and over() return stay good until the next call of either, which replaces the engine.
class Conversion : public ::testing::Test
{
protected:
    /// An engine over a new file, opened.
    OrgEngine& fresh()
    {
        // The new engine is built before the assignment destroys the one held so far. A test that
        // uses the same file twice therefore has to close the first engine itself.
        m_engine = std::make_unique<OrgEngine>(createFile(u"fresh.or6"_qs));
        // EXPECT and not ASSERT, since ASSERT returns without a value and so compiles only in
        // functions that return void. The same holds for the other helpers here that return
        // something.
        EXPECT_EQ(m_engine->open(), 0);
        return *m_engine;
    }

    // Opens an engine over a file whose content the test spells out, usually built by fileWith().
    // The adjust function is handed to the engine's constructor, and an empty one is the default.
    OrgEngine& over(const QByteArray& json, const std::function<void(OrgTestSetup&)>& adjust = {})
    {
        m_path = writeFile(u"given.or6"_qs, json);
        m_engine = std::make_unique<OrgEngine>(m_path, QString(), adjust);
        EXPECT_EQ(m_engine->open(), 0);
        return *m_engine;
    }

    /// The one record of the section after the engine closed the file.
    QJsonObject storedRecord(const QString& section)
    {
        // The file is dumped only after the close, and the engine stays closed afterwards. A test
        // that wants to go on writing has to open it again, as storedTask() does.
        m_engine->close();
        const QList<QJsonObject> records = recordsOf(
            dumpFile(m_path.isEmpty() ? support::scratchPath(u"fresh.or6"_qs) : m_path), section);
        EXPECT_EQ(records.size(), 1);
        // value(0) gives an empty object when the list is empty, so a missing record fails the
        // count above and then yields no fields, instead of reading past the end.
        return records.value(0).value(u"fields"_qs).toObject();
    }

    std::unique_ptr<OrgEngine> m_engine;
    // Set by over() alone. While it is empty, storedRecord() takes the file to be fresh.or6.
    QString m_path;
};

// Adds one record and returns the engine's reply, from which the tests take the UID and the record
// as it was stored. The properties need a line end after each, the last one too, because the END
// line follows them directly.
QString added(OrgEngine& engine, std::int16_t type, const QString& properties)
{
    QByteArray reply;
    // Anything that is neither a task nor a card goes out as a VEVENT, which covers appointments
    // and anniversaries. A note needs a VNOTE, so the test for notes writes its own text.
    const QString kind = type == kToDos      ? u"VTODO"_qs
                         : type == kContacts ? u"VCARD"_qs
                                             : u"VEVENT"_qs;
    // Both values go into one arg() call, which fills the markers in a single pass, so a percent
    // sign in the properties is left as it is. The kind fills both places marked %1.
    EXPECT_EQ(engine.write(type, kSynchAppAdd, u"BEGIN:%1\r\n%2END:%1\r\n"_qs.arg(kind, properties),
                           &reply),
              0);
    return QString::fromUtf8(reply);
}

} // namespace

// A priority of 5 comes back as 3, the nearest thing the file can hold for it, while a task that
// was sent without a priority reads back with no such property, not with a default one.
TEST_F(Conversion, ATaskKeepsOnlyThePrioritiesOrganizerHas)
{
    OrgEngine& engine = fresh();
    added(engine, kToDos, u"SUMMARY:Urgent\r\nPRIORITY:5\r\n"_qs);
    added(engine, kToDos, u"SUMMARY:Whenever\r\n"_qs);
    const auto tasks = engine.read(kToDos);
    // ASSERT, because the lines after it index the list. They also count on the tasks coming back
    // in the order in which they were added.
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(valueOf(*tasks[0], u"PRIORITY"_qs), u"3"_qs);
    EXPECT_TRUE(valueOf(*tasks[1], u"PRIORITY"_qs).isNull());
}

TEST_F(Conversion, AConfidentialEntryOrCardIsKeptPrivate)
{
    // The class that a sync brings, and the one that the record gives back.
    const std::pair<QString, QString> classes[] = {{u"PRIVATE"_qs, u"PRIVATE"_qs},
                                                   {u"CONFIDENTIAL"_qs, u"PRIVATE"_qs},
                                                   {u"PUBLIC"_qs, u"PUBLIC"_qs}};
    OrgEngine& engine = fresh();
    for (const auto& [written, kept] : classes) {
        added(engine, kToDos, u"SUMMARY:Report\r\nCLASS:"_qs + written + u"\r\n"_qs);
        // A card carries its class as X-CLASS, where a task uses CLASS. The class serves as the
        // given name too, which makes the three cards differ from each other.
        added(engine, kContacts,
              u"N:Doe;"_qs + written + u"\r\nX-CLASS:"_qs + written + u"\r\n"_qs);
    }
    const auto tasks = engine.read(kToDos);
    const auto cards = engine.read(kContacts);
    // The check below pairs the i-th class with the i-th task and card, so the counts have to
    // match before anything is indexed.
    ASSERT_EQ(tasks.size(), std::size(classes));
    ASSERT_EQ(cards.size(), std::size(classes));
    for (std::size_t i = 0; i < std::size(classes); ++i) {
        const auto& [written, kept] = classes[i];
        EXPECT_EQ(valueOf(*tasks[i], u"CLASS"_qs), kept) << written.toStdString();
        EXPECT_EQ(valueOf(*cards[i], u"X-CLASS"_qs), kept) << written.toStdString();
    }
}

// Both times must survive to the minute, 09:30 and 17:00, and not shrink to their days.
TEST_F(Conversion, ATaskKeepsTheTimeOfDayOfItsStartAndDue)
{
    OrgEngine& engine = fresh();
    added(engine, kToDos,
          u"SUMMARY:Report\r\nDTSTART:20270303T093000\r\nDUE:20270305T170000\r\n"_qs);
    const auto tasks = engine.read(kToDos);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(valueOf(*tasks[0], u"DTSTART"_qs), u"20270303T093000"_qs);
    EXPECT_EQ(valueOf(*tasks[0], u"DUE"_qs), u"20270305T170000"_qs);
}

TEST_F(Conversion, AStartThatAPhoneGivesAtTheDueTimeStaysOffATaskWithoutOne)
{
    OrgEngine& engine = fresh();
    // New, as a phone sends a to-do that is only due.
    const QString reply = added(
        engine, kToDos, u"SUMMARY:Report\r\nDTSTART:20270305T170000\r\nDUE:20270305T170000\r\n"_qs);
    // The UID is the 20 characters behind "UID:", hence the 4 that skips the name. It is made of
    // two numbers of ten digits each: a record with the id [1, 7] has the UID
    // 00000000010000000007.
    const QString uid = reply.mid(reply.indexOf(u"UID:"_qs) + 4, 20);
    // Reads the tasks anew at each call, so every check sees what the last write left.
    const auto startNow = [&] { return valueOf(*engine.read(kToDos).front(), u"DTSTART"_qs); };
    EXPECT_TRUE(startNow().isNull());
    // The lambda returns nothing, which lets it use ASSERT. A change names only the properties
    // that it brings; the due time is in none of them here, so a start is compared with the due
    // time that the task already has.
    const auto replace = [&](const QString& properties) {
        ASSERT_EQ(engine.write(kToDos, kSynchAppReplace,
                               u"BEGIN:VTODO\r\nUID:%1\r\n%2END:VTODO\r\n"_qs.arg(uid, properties)),
                  0);
    };
    // Changed on the phone, which sends the due time that it got as its start, and no due.
    replace(u"DTSTART:20270305T170000\r\nDESCRIPTION:Changed\r\n"_qs);
    EXPECT_TRUE(startNow().isNull());
    // A start of another time is the user's own, and once the task has one, the phone's start at
    // the due time moves it.
    replace(u"DTSTART:20270304T090000\r\n"_qs);
    EXPECT_EQ(startNow(), u"20270304T090000"_qs);
    replace(u"DTSTART:20270305T170000\r\n"_qs);
    EXPECT_EQ(startNow(), u"20270305T170000"_qs);
}

// Three changes in a row, each resting on the state that the one before left. The task is done on
// 1 March and due on 5 March, so the day that comes back tells which of the two dates the engine
// kept.
TEST_F(Conversion, ADoneTaskKeepsTheDayItWasDoneAndOpensWhenItsCompletionIsTakenAway)
{
    OrgEngine& engine = fresh();
    const QString reply =
        added(engine, kToDos,
              u"SUMMARY:Report\r\nDUE:20270305T000000\r\nCOMPLETED:20270301T000000\r\n"_qs);
    const QString uid = reply.mid(reply.indexOf(u"UID:"_qs) + 4, 20);
    const auto replace = [&](const QString& completed) {
        ASSERT_EQ(engine.write(kToDos, kSynchAppReplace,
                               u"BEGIN:VTODO\r\nUID:%1\r\nSUMMARY:Report\r\nDUE:20270305T000000\r\n"
                               u"COMPLETED:%2\r\nEND:VTODO\r\n"_qs.arg(uid, completed)),
                  0);
    };
    // As a phone that keeps no completion time sends a done task: with its due time.
    replace(u"20270305T000000"_qs);
    // The task was already done, so a completion at the due time does not move its day: 1 March
    // stays. Only the first eight characters, the date, are compared.
    EXPECT_EQ(valueOf(*engine.read(kToDos).front(), u"COMPLETED"_qs).left(8), u"20270301"_qs);
    // A null string leaves a bare "COMPLETED:" line in the text. The property is there but empty,
    // and that opens the task again; leaving the line out would be a different message.
    replace(QString());
    EXPECT_TRUE(valueOf(*engine.read(kToDos).front(), u"COMPLETED"_qs).isNull());
    replace(u"20270305T000000"_qs);
    // The open task has no day of its own left to keep, so the same completion that changed
    // nothing before now sets 5 March.
    EXPECT_EQ(valueOf(*engine.read(kToDos).front(), u"COMPLETED"_qs).left(8), u"20270305"_qs);
}

// The two values that the tests expect in field 17 of a stored task, which statusOf() reads.
constexpr int kTaskDone = 4;
constexpr int kTaskCurrent = 1;

/// The fields of the one task of the fresh file, as the file holds them once the engine closed it;
/// the engine is open again after.
QJsonObject storedTask(OrgEngine& engine)
{
    // The order matters: the close comes before the dump, so that the dump holds the last write,
    // and the engine is opened again before returning, so that the caller can go on with the next
    // change.
    engine.close();
    const QList<QJsonObject> tasks =
        recordsOf(dumpFile(support::scratchPath(u"fresh.or6"_qs)), u"To Do"_qs);
    EXPECT_EQ(engine.open(), 0);
    EXPECT_EQ(tasks.size(), 1);
    return tasks.value(0).value(u"fields"_qs).toObject();
}

/// The task's status field, -1 where it has none.
int statusOf(const QJsonObject& task)
{
    return task.value(u"17"_qs).toObject().value(u"number"_qs).toInt(-1);
}

// Takes the reply of an add and cuts out the 20 characters behind "UID:". The reply has to contain
// a UID, since nothing here checks for it.
QString uidOf(const QString& reply)
{
    return reply.mid(reply.indexOf(u"UID:"_qs) + 4, 20);
}

/// Midnight of the day that many days from today: an open task is current only until it is due.
QString daysFromToday(int days)
{
    // The part in single quotes is copied as it stands, so the time is midnight whatever the hour
    // of the run. With today at 25 February 2027, seven days give 20270304T000000.
    return QDate::currentDate().addDays(days).toString(u"yyyyMMdd'T000000'"_qs);
}

TEST_F(Conversion, ATaskDoneOrOpenedAgainSaysSoInItsOwnStatus)
{
    OrgEngine& engine = fresh();
    // Counted from today and not a fixed date, which would pass one day and make the expected
    // status of the opened task wrong.
    const QString due = daysFromToday(7);
    // The one argument fills both markers, so the task begins as done on the very day it is due.
    const QString uid =
        uidOf(added(engine, kToDos, u"SUMMARY:Report\r\nDUE:%1\r\nCOMPLETED:%1\r\n"_qs.arg(due)));
    // Writes one completion and returns the status from the closed file, not from what the engine
    // reads back. The due date is left out of the change and stays as it was added.
    const auto statusAfter = [&](const QString& completed) {
        EXPECT_EQ(engine.write(kToDos, kSynchAppReplace,
                               u"BEGIN:VTODO\r\nUID:%1\r\nSUMMARY:Report\r\n"
                               u"COMPLETED:%2\r\nEND:VTODO\r\n"_qs.arg(uid, completed)),
                  0);
        return statusOf(storedTask(engine));
    };
    EXPECT_EQ(statusAfter(due), kTaskDone);
    EXPECT_EQ(statusAfter(QString()), kTaskCurrent);
    // The completion is a day after the due date here, so this one is done by a time that differs
    // from the due time, unlike the first.
    EXPECT_EQ(statusAfter(daysFromToday(8)), kTaskDone);
}

/// A phone's to-do done with no date says so by its status alone: the task is done in its status
/// with no time of completion, which a phone would take for its due date, and reads back done by
/// its status; the entry's word opens it again or does it, and one that says neither leaves it.
TEST_F(Conversion, ATaskDoneByItsStatusAloneKeepsNoTimeOfCompletion)
{
    OrgEngine& engine = fresh();
    const QString uid =
        uidOf(added(engine, kToDos, u"SUMMARY:Mend the gate\r\nSTATUS:COMPLETED\r\n"_qs));
    // Each step is a text to write and whether the task is done after it. The steps build on each
    // other: done by the add, opened by the status, done again by the status, opened by an empty
    // completion.
    const struct
    {
        const char* written;
        bool done;
    } steps[] = {
        {"", true}, {"STATUS:NEEDS ACTION\r\n", false}, {"STATUS:COMPLETED\r\n", true},
        {"", true}, {"COMPLETED:\r\n", false},          {"", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.written);
        // A step with no text writes nothing. It reads the task once more after storedTask() has
        // closed and opened the file in the step before, which shows that the state was in the
        // file and not only in memory.
        if (*step.written) {
            ASSERT_EQ(engine.write(kToDos, kSynchAppReplace,
                                   u"BEGIN:VTODO\r\nUID:%1\r\nSUMMARY:Mend the gate\r\n%2"
                                   u"END:VTODO\r\n"_qs.arg(uid, QString::fromLatin1(step.written))),
                      0);
        }
        const auto task = engine.read(kToDos);
        ASSERT_EQ(task.size(), 1u);
        // A null string equals an empty one in this comparison, so for an open task the check
        // passes whether STATUS is absent or empty.
        EXPECT_EQ(valueOf(*task[0], u"STATUS"_qs), step.done ? u"COMPLETED"_qs : QString());
        EXPECT_TRUE(valueOf(*task[0], u"COMPLETED"_qs).isNull());
        EXPECT_TRUE(valueOf(*task[0], u"DUE"_qs).isNull());
        const QJsonObject stored = storedTask(engine);
        EXPECT_EQ(statusOf(stored), step.done ? kTaskDone : kTaskCurrent);
        // Field 16 must hold no date in any step, done or not. A record without the field gives an
        // empty text here as well.
        EXPECT_EQ(stored.value(u"16"_qs).toObject().value(u"date"_qs).toString(), QString());
    }
}

/// Done by its status alone, as a phone sends a to-do once its user changed the text, a task keeps
/// the due date that its user gave it, and one done on a day of its own keeps that day.
TEST_F(Conversion, ATaskDoneByItsStatusAloneKeepsItsDueDateAndOneDoneAlreadyKeepsItsDay)
{
    OrgEngine& engine = fresh();
    // Two tasks, for the two outcomes: this one is open with a due time, the next is done four
    // days before its due date.
    const QString due = uidOf(added(engine, kToDos, u"SUMMARY:Due\r\nDUE:20270305T170000\r\n"_qs));
    const QString done =
        uidOf(added(engine, kToDos,
                    u"SUMMARY:Report\r\nDUE:20270305T000000\r\nCOMPLETED:20270301T000000\r\n"_qs));
    // Changes the summary and sets the status, naming neither a due date nor a completion. The
    // reply still carries what the task had before, so it alone is enough for the checks.
    const auto doneByStatus = [&](const QString& uid) {
        QByteArray written;
        EXPECT_EQ(engine.write(kToDos, kSynchAppReplace,
                               u"BEGIN:VTODO\r\nUID:%1\r\nSUMMARY:Changed\r\nSTATUS:COMPLETED\r\n"
                               u"END:VTODO\r\n"_qs.arg(uid),
                               &written),
                  0);
        return QString::fromUtf8(written);
    };
    const QString dueDone = doneByStatus(due);
    EXPECT_TRUE(dueDone.contains(u"DUE:20270305T170000"_qs)) << dueDone.toStdString();
    EXPECT_TRUE(dueDone.contains(u"STATUS:COMPLETED"_qs)) << dueDone.toStdString();
    // The colon matters in the search: "STATUS:COMPLETED" is followed by a line end, so only a
    // completion property can match.
    EXPECT_FALSE(dueDone.contains(u"COMPLETED:"_qs)) << dueDone.toStdString();
    // section() from 1 gives all that follows the first "COMPLETED:", and its first eight
    // characters are the day. It is 1 March, neither the due date nor the day of the run.
    EXPECT_EQ(doneByStatus(done).section(u"COMPLETED:"_qs, 1).left(8), u"20270301"_qs);
}

// The text in square brackets after a stored summary belongs to the field and is kept when the
// summary changes: "Meeting [room 2]" with the new summary "Lunch" becomes "Lunch [room 2]".
TEST_F(Conversion, ASummaryKeepsTheDescriptionOfItsField)
{
    OrgEngine& engine =
        over(fileWith(u"Calendar"_qs, 256,
                      u"{\"id\": [1, 7], \"fields\": {\"8\": {\"text\": \"Meeting "
                      u"[room 2]\"}, \"6\": {\"date\": \"2027-03-01 09:00:00\"}}}"_qs));
    // The UID is the record's id [1, 7] written as two numbers of ten digits. The file is given
    // and not written by the engine, so there is no reply to take it from.
    ASSERT_EQ(engine.write(kAppointments, kSynchAppReplace,
                           u"BEGIN:VEVENT\r\nUID:00000000010000000007\r\nSUMMARY:Lunch\r\n"
                           u"DTSTART:2027\r\nEND:VEVENT\r\n"_qs),
              0);
    const QJsonObject fields = storedRecord(u"Calendar"_qs);
    EXPECT_EQ(fields.value(u"8"_qs).toObject().value(u"text"_qs).toString(), u"Lunch [room 2]"_qs);
    // A start of four digits is no date: the stored one stays.
    EXPECT_EQ(fields.value(u"6"_qs).toObject().value(u"date"_qs).toString(),
              u"2027-03-01 09:00:00"_qs);
}

TEST_F(Conversion, AnAppointmentWithoutAStartStillReadsItsEmptyStart)
{
    OrgEngine& engine = fresh();
    const QString reply = added(engine, kAppointments, u"SUMMARY:Someday\r\n"_qs);
    // The line end right behind the colon is part of the check: the property must be present and
    // its value empty.
    EXPECT_TRUE(reply.contains(u"DTSTART:\r\n"_qs)) << reply.toStdString();
}

namespace {

/// The moment, in UTC, at which a zone's clock goes back an hour in one year.
struct ClockGoesBack
{
    const char* zone;
    // Kept in UTC, where the moment is unique; on the zone's own clock the time it names comes
    // twice.
    QDateTime change;
};

QString utcText(const QDateTime& moment)
{
    return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

/// The time that the zone's clock shows minutes after it shows the time of the change again.
QString shownAfterTheChange(const ClockGoesBack& night, int minutes)
{
    // The shown time is then treated as if it were UTC, so that adding minutes is plain arithmetic
    // which no clock change disturbs. For New York in 2027 the change at 06:00 UTC shows as 01:00:
    // 30 minutes give 01:30, 60 give 02:00 and -60 give 00:00.
    const QDateTime shown = night.change.toTimeZone(QTimeZone(night.zone));
    return QDateTime(shown.date(), shown.time(), Qt::UTC)
        .addSecs(minutes * 60)
        .toString(u"yyyyMMdd'T'HHmmss"_qs);
}

QString appointmentFrom(const QDateTime& start, const QDateTime& end)
{
    // The times go out in UTC, which leaves no doubt about the pass that is meant. What the test
    // looks at is the form in which they come back.
    return u"SUMMARY:Night\r\nDTSTART:%1\r\nDTEND:%2\r\n"_qs.arg(utcText(start), utcText(end));
}

} // namespace

TEST_F(Conversion, AnAppointmentAtATimeThatTheClockShowsTwiceLastsAsLongAsItsTimesSay)
{
    // New York's and London's clocks go back from 02:00 to 01:00, Sydney's from 03:00 to 02:00,
    // on a Sunday that differs between the years.
    const ClockGoesBack nights[] = {
        {"America/New_York", QDateTime({2006, 10, 29}, {6, 0}, Qt::UTC)},
        {"America/New_York", QDateTime({2027, 11, 7}, {6, 0}, Qt::UTC)},
        {"Europe/London", QDateTime({2006, 10, 29}, {1, 0}, Qt::UTC)},
        {"Europe/London", QDateTime({2027, 10, 31}, {1, 0}, Qt::UTC)},
        {"Australia/Sydney", QDateTime({2006, 4, 1}, {16, 0}, Qt::UTC)},
        {"Australia/Sydney", QDateTime({2027, 4, 3}, {16, 0}, Qt::UTC)},
    };
    OrgEngine& engine = fresh();
    for (const ClockGoesBack& night : nights) {
        SCOPED_TRACE(night.zone + (u" "_qs + night.change.toString(Qt::ISODate)).toStdString());
        // A named object, so that it lasts until the end of the turn. The same engine serves all
        // the nights, so its times have to follow the zone of the turn in which they are written.
        const support::PcZone zone(night.zone);
        const QDateTime change = night.change;
        const auto shown = [&](int minutes) { return shownAfterTheChange(night, minutes); };
        // Half an hour from the middle of the second pass: its start is that pass, since the
        // first would make it an hour and a half, and its end is the hour after.
        const QString second = added(engine, kAppointments,
                                     appointmentFrom(change.addSecs(1800), change.addSecs(3600)));
        // In New York in 2027 this is 06:30 to 07:00 UTC, shown as 01:30 to 02:00. The start comes
        // back as 20271107T063000Z, in UTC, because 01:30 alone would name the first pass; the end
        // comes back as 20271107T020000.
        EXPECT_TRUE(second.contains(u"DTSTART:"_qs + utcText(change.addSecs(1800)) + u"\r\n"_qs))
            << second.toStdString();
        EXPECT_TRUE(second.contains(u"DTEND:"_qs + shown(60) + u"\r\n"_qs)) << second.toStdString();
        // From the first pass to the change, which the clock shows as the time it goes back to:
        // its end is the second pass, since the first would come before its start.
        const QString toTheChange =
            added(engine, kAppointments, appointmentFrom(change.addSecs(-1800), change));
        // The other way round: 05:30 to 06:00 UTC shows as 01:30 to 01:00, an end before its
        // start. Here the start keeps its time on the clock and the end, 20271107T060000Z, is the
        // one given in UTC.
        EXPECT_TRUE(toTheChange.contains(u"DTSTART:"_qs + shown(30) + u"\r\nDTEND:"_qs
                                         + utcText(change) + u"\r\n"_qs))
            << toTheChange.toStdString();
        // In the first pass, half an hour and an appointment of no length keep their first
        // moments, which their times on the clock name.
        const QString first = added(engine, kAppointments,
                                    appointmentFrom(change.addSecs(-3600), change.addSecs(-1800)));
        // From 05:00 to 05:30 UTC in the same example, shown as 01:00 to 01:30. Neither side needs
        // the UTC form, since reading both as the first pass gives the right length.
        EXPECT_TRUE(first.contains(u"DTSTART:"_qs + shown(0) + u"\r\n"_qs)) << first.toStdString();
        EXPECT_TRUE(first.contains(u"DTEND:"_qs + shown(30) + u"\r\n"_qs)) << first.toStdString();
        const QString none = added(engine, kAppointments,
                                   appointmentFrom(change.addSecs(-1800), change.addSecs(-1800)));
        EXPECT_TRUE(none.contains(u"DTSTART:"_qs + shown(30) + u"\r\nDTEND:"_qs + shown(30)))
            << none.toStdString();
        // A time before the night and one after it are their times on the clock.
        const QString across = added(engine, kAppointments,
                                     appointmentFrom(change.addSecs(-7200), change.addSecs(3600)));
        // The clock shows 00:00 to 02:00, two hours, although three pass. Neither time comes
        // twice, so both stay unmarked.
        EXPECT_TRUE(across.contains(u"DTSTART:"_qs + shown(-60) + u"\r\nDTEND:"_qs + shown(60)))
            << across.toStdString();
    }
}

TEST_F(Conversion, AYearlyAnniversaryPacksItsDateAndANonRepeatingOneIsNotRead)
{
    OrgEngine& engine = fresh();
    added(engine, kAnniversaries,
          u"SUMMARY:Leap\r\nDTSTART:19900229T000000\r\nRRULE:YM1 2 #0\r\n"_qs);
    added(engine, kAnniversaries, u"SUMMARY:Once\r\nDTSTART:19900301T000000\r\n"_qs);
    const auto read = engine.read(kAnniversaries);
    // Both were added, but only the one with the yearly rule comes back. The dump further down
    // finds two records, so the other is stored all the same and is left out by the reading.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(valueOf(*read.front(), u"SUMMARY"_qs), u"Leap"_qs);
    EXPECT_EQ(valueOf(*read.front(), u"RRULE"_qs).left(5), u"YM1 2"_qs);
    engine.close();
    const QList<QJsonObject> records =
        recordsOf(dumpFile(support::scratchPath(u"fresh.or6"_qs)), u"Anniversary"_qs);
    ASSERT_EQ(records.size(), 2);
    const QJsonObject leap = records[0].value(u"fields"_qs).toObject();
    // The month starts at bit 28, the day at bit 20, and the year fills the low bits: 2, 29 and
    // 1990 give 567281606. The year 1990 had no 29 February, so the three parts are packed as they
    // came and not by way of a calendar date, which could not hold them.
    EXPECT_EQ(leap.value(u"15"_qs).toObject().value(u"number"_qs).toInteger(),
              (2 << 28) | (29 << 20) | 1990);
    EXPECT_EQ(leap.value(u"17"_qs).toObject().value(u"short"_qs).toInt(), 11);
    EXPECT_EQ(leap.value(u"16"_qs).toObject().value(u"number"_qs).toInt(), 1);
}

TEST_F(Conversion, AlarmsBeforeTheirReferenceMoveBackByMonths)
{
    struct Case
    {
        const char16_t* reference;
        int months;
        const char16_t* runTime;
    };
    // The first alarm crosses into the year before: two months back from January 2027 is November
    // 2026. The other two start on the 31st, which February lacks, so they fall on its last day:
    // the 29th in 2028 and the 28th in 2027.
    const Case cases[] = {
        {u"2027-01-15 09:00:00", 2, u"20261115T090000"},
        {u"2028-03-31 09:00:00", 1, u"20280229T090000"},
        {u"2027-03-31 09:00:00", 1, u"20270228T090000"},
    };
    for (const Case& c : cases) {
        // In the reminder, field 2 is the reference, field 4 the count, and fields 5 and 12 make
        // it months before that reference. The entry itself has no start, so the reference is the
        // only date to reckon from.
        OrgEngine& engine = over(fileWith(
            u"Calendar"_qs, 256,
            u"{\"id\": [1, 7], \"alarm\": [2, 7], \"fields\": {\"3\": {\"number\": 1}, "
            u"\"8\": {\"text\": \"Trip\"}}}"_qs,
            u"{\"id\": [2, 7], \"fields\": {\"2\": {\"date\": \"%1\"}, \"4\": {\"short\": %2}, "
            u"\"5\": {\"short\": 1}, \"12\": {\"short\": 3}}}"_qs
                .arg(QString::fromUtf16(c.reference))
                .arg(c.months)));
        const auto read = engine.read(kAppointments);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(valueOf(*read.front(), u"AALARM"_qs), QString::fromUtf16(c.runTime) + u";;;"_qs);
        // over() writes the same file again in the next turn while this engine still exists, so it
        // has to let go of the file first.
        engine.close();
    }
}

TEST_F(Conversion, AnAlarmIsReplacedAndAnEmptyOneRemovesIt)
{
    OrgEngine& engine = fresh();
    const QString reply =
        added(engine, kAppointments,
              u"SUMMARY:Dentist\r\nDTSTART:20270301T090000\r\nAALARM:20270301T083000;;;\r\n"_qs);
    EXPECT_TRUE(reply.contains(u"AALARM:20270301T083000;;;"_qs)) << reply.toStdString();
    const QString uid = reply.mid(reply.indexOf(u"UID:"_qs) + 4, 20);
    // The change names only the UID and the alarm, which comes back as 08:00 in place of 08:30.
    ASSERT_EQ(
        engine.write(
            kAppointments, kSynchAppReplace,
            u"BEGIN:VEVENT\r\nUID:%1\r\nAALARM:20270301T080000;;;\r\nEND:VEVENT\r\n"_qs.arg(uid)),
        0);
    EXPECT_EQ(valueOf(*engine.read(kAppointments).front(), u"AALARM"_qs), u"20270301T080000;;;"_qs);
    ASSERT_EQ(engine.write(kAppointments, kSynchAppReplace,
                           u"BEGIN:VEVENT\r\nUID:%1\r\nAALARM:\r\nEND:VEVENT\r\n"_qs.arg(uid)),
              0);
    EXPECT_TRUE(valueOf(*engine.read(kAppointments).front(), u"AALARM"_qs).isNull());
    engine.close();
    // Taking the alarm away must also remove its reminder record; an entry that merely stopped
    // pointing to it would leave one behind.
    EXPECT_TRUE(
        recordsOf(dumpFile(support::scratchPath(u"fresh.or6"_qs)), u"__REMINDER"_qs).isEmpty());
}

TEST_F(Conversion, AnAlarmThatRingsAsStoredKeepsItsRecord)
{
    // A task that is only due, whose alarm rings two hours before it, as its user set it.
    OrgEngine& engine = over(
        fileWith(u"To Do"_qs, 768,
                 u"{\"id\": [1, 7], \"alarm\": [2, 7], \"fields\": {\"3\": {\"number\": 1}, "
                 u"\"7\": {\"date\": \"2027-01-14 00:00:00\"}, \"8\": {\"text\": \"Lens\"}}}"_qs,
                 u"{\"id\": [2, 7], \"fields\": {\"2\": {\"date\": \"2027-01-14 00:00:00\"}, "
                 u"\"4\": {\"short\": 2}, \"5\": {\"short\": 1}, \"12\": {\"short\": 1}}}"_qs));
    const auto read = engine.read(kToDos);
    ASSERT_EQ(read.size(), 1u);
    const QString alarm = valueOf(*read.front(), u"AALARM"_qs);
    // Two hours before midnight of 14 January is 22:00 on the 13th. The count and its unit are in
    // the reminder, but what a sync gets to see is only the moment.
    ASSERT_EQ(alarm, u"20270113T220000;;;"_qs);
    const QString uid = read.front()->GetUid()->GetValue();
    // Sends back the very alarm that was read, together with a new description, as happens when
    // only the text of the task changed.
    ASSERT_EQ(engine.write(kToDos, kSynchAppReplace,
                           u"BEGIN:VTODO\r\nUID:%1\r\nDESCRIPTION:Polish it too\r\n"
                           u"AALARM:%2\r\nEND:VTODO\r\n"_qs.arg(uid, alarm)),
              0);
    engine.close();
    const QList<QJsonObject> reminders = recordsOf(dumpFile(m_path), u"__REMINDER"_qs);
    ASSERT_EQ(reminders.size(), 1);
    // The same id shows that the record was kept and not replaced by a new one. The two fields
    // below show that it still says two hours before, which an alarm rebuilt from the moment alone
    // would have lost.
    EXPECT_EQ(reminders[0].value(u"id"_qs).toArray(), (QJsonArray{2, 7}));
    const QJsonObject fields = reminders[0].value(u"fields"_qs).toObject();
    EXPECT_EQ(fields.value(u"4"_qs).toObject().value(u"short"_qs).toInt(), 2);
    EXPECT_EQ(fields.value(u"12"_qs).toObject().value(u"short"_qs).toInt(), 1);
}

TEST_F(Conversion, AnEmptyAlarmRemovesTheStoredOneWhateverDayItRingsOn)
{
    // An alarm on the last day of 1999 at midnight, the day that a text naming none reads as.
    OrgEngine& engine = over(
        fileWith(u"To Do"_qs, 768,
                 u"{\"id\": [1, 7], \"alarm\": [2, 7], \"fields\": {\"3\": {\"number\": 1}, "
                 u"\"7\": {\"date\": \"2000-01-14 00:00:00\"}, \"8\": {\"text\": \"Lens\"}}}"_qs,
                 u"{\"id\": [2, 7], \"fields\": {\"2\": {\"date\": \"1999-12-31 00:00:00\"}, "
                 u"\"4\": {\"short\": 0}, \"5\": {\"short\": 0}, \"12\": {\"short\": 0}}}"_qs));
    const auto read = engine.read(kToDos);
    ASSERT_EQ(read.size(), 1u);
    // Makes sure that the alarm really reads as that midnight, since the rest of the test means
    // something only then.
    ASSERT_EQ(valueOf(*read.front(), u"AALARM"_qs), u"19991231T000000;;;"_qs);
    const QString uid = read.front()->GetUid()->GetValue();
    // An engine that compared only the moments would take this empty alarm for the stored one and
    // keep the record, as in the test above. The emptiness of the text has to count by itself.
    ASSERT_EQ(engine.write(kToDos, kSynchAppReplace,
                           u"BEGIN:VTODO\r\nUID:%1\r\nAALARM:\r\nEND:VTODO\r\n"_qs.arg(uid)),
              0);
    engine.close();
    EXPECT_TRUE(recordsOf(dumpFile(m_path), u"__REMINDER"_qs).isEmpty());
}

TEST_F(Conversion, AnAppointmentWithARepeatRuleIsStoredOnceAndLogged)
{
    OrgEngine& engine = fresh();
    added(engine, kAppointments,
          u"SUMMARY:Standup\r\nDTSTART:20270301T090000\r\nRRULE:D1 #10\r\n"_qs);
    EXPECT_EQ(engine.read(kAppointments).size(), 1u);
    // ASSERT guards the call of back() below, which needs a log that is not empty.
    ASSERT_EQ(engine.sink().logged(9), 1);
    const support::LogRecord& logged = engine.sink().log.back();
    EXPECT_EQ(logged.title, engineString(1073));
    // The title is the general text and text2 the particular reason, which is how the tests that
    // follow tell a repeat rule, a priority and a sounding alarm apart.
    EXPECT_TRUE(logged.text2.contains(engineString(1074))) << logged.text2.toStdString();
}

TEST_F(Conversion, AnAppointmentsPriorityIsNamedAsNotKept)
{
    OrgEngine& engine = fresh();
    added(engine, kAppointments, u"SUMMARY:Review\r\nDTSTART:20270301T090000\r\nPRIORITY:2\r\n"_qs);
    // The priority is dropped from the stored entry and the rest of it is kept, so the write
    // succeeds and the loss shows only in the log.
    EXPECT_TRUE(valueOf(*engine.read(kAppointments).front(), u"PRIORITY"_qs).isNull());
    ASSERT_EQ(engine.sink().logged(9), 1);
    const support::LogRecord& logged = engine.sink().log.back();
    EXPECT_EQ(logged.title, engineString(1073));
    EXPECT_TRUE(logged.text2.contains(engineString(1095))) << logged.text2.toStdString();
}

/// An alarm of the Organizer shows the entry: one that sounds is stored so, with a warning that
/// names it, and every alarm comes back as one that shows the entry.
TEST_F(Conversion, AnAlarmShowsTheEntryAndOneThatSoundsIsNamed)
{
    OrgEngine& engine = fresh();
    const QString start = u"DTSTART:20270301T090000\r\nDTEND:20270301T100000\r\n"_qs;
    added(engine, kAppointments,
          u"SUMMARY:Sounds\r\n"_qs + start + u"AALARM:20270301T084500;;;\r\n"_qs);
    ASSERT_EQ(engine.sink().logged(9), 1);
    EXPECT_TRUE(engine.sink().log.back().text2.contains(engineString(1096)))
        << engine.sink().log.back().text2.toStdString();
    // Cleared so that the count below speaks for the second entry alone.
    engine.sink().log.clear();
    // With a DALARM at the same time the entry asks to be shown already, so nothing is lost and no
    // warning comes.
    added(engine, kAppointments,
          u"SUMMARY:Shows\r\n"_qs + start
              + u"AALARM:20270301T084500;;;\r\nDALARM:20270301T084500;;;\r\n"_qs);
    EXPECT_EQ(engine.sink().logged(9), 0);
    // The first entry came without a DALARM and must have one now as well.
    for (const auto& entry : engine.read(kAppointments))
        EXPECT_EQ(valueOf(*entry, u"DALARM"_qs), u"20270301T084500;;;"_qs);
}

TEST_F(Conversion, AnEntryWhoseLettersTheFileLacksIsStoredWithAWarningNamingIt)
{
    struct Case
    {
        std::int16_t type;
        QString properties;
        bool replaced;
    };
    // The accented Latin letters and the euro sign are kept, while the Cyrillic and Chinese
    // letters and the emoji are not. All three kinds of record appear among those that bring a
    // warning.
    const Case cases[] = {
        {kContacts, u"N;CHARSET=UTF-8:M\u00fcller;J\u00f6rg\r\n"_qs, false},
        {kAppointments,
         u"SUMMARY;CHARSET=UTF-8:Caf\u00e9 \u20ac5\r\nDTSTART:20270301T090000\r\n"_qs, false},
        {kContacts,
         u"N;CHARSET=UTF-8:\u0418\u0432\u0430\u043d\u043e\u0432;\u0418\u0432\u0430\u043d\r\n"_qs,
         true},
        {kAppointments, u"SUMMARY;CHARSET=UTF-8:\u4f1a\u8bae\r\nDTSTART:20270301T090000\r\n"_qs,
         true},
        {kToDos, u"SUMMARY;CHARSET=UTF-8:Party \U0001F389\r\n"_qs, true},
    };
    OrgEngine& engine = fresh();
    for (const Case& given : cases) {
        SCOPED_TRACE(given.properties.toStdString());
        engine.sink().log.clear();
        const QString reply = added(engine, given.type, given.properties);
        ASSERT_EQ(engine.sink().logged(kLogWrnUpd), given.replaced ? 1 : 0);
        if (!given.replaced)
            continue;
        const support::LogRecord& logged = engine.sink().log.back();
        EXPECT_TRUE(logged.title.contains(u"\"?\" in place of letters"_qs))
            << logged.title.toStdString();
        // Rebuilds the name as the warning gives it: what follows the first colon, up to the line
        // end, with the semicolon between the name's parts turned into a space. The original
        // letters are expected, not the question marks that took their place.
        QString name = given.properties.section(u':', 1).section(u'\r', 0, 0);
        EXPECT_TRUE(logged.title.startsWith(u'"' + name.replace(u';', u' ') + u'"'))
            << logged.title.toStdString();
        EXPECT_EQ(logged.numbers[1], given.type);
        // The record is named as it came, and the reply is what the file now holds.
        EXPECT_TRUE(logged.text.contains(u"CHARSET=UTF-8"_qs)) << logged.text.toStdString();
        EXPECT_TRUE(reply.contains(u'?')) << reply.toStdString();
    }
    // A change brings the same warning.
    const QString uid = uidOf(*engine.read(kContacts).back());
    engine.sink().log.clear();
    // The last card read is the Cyrillic one. Its new name is Cyrillic as well, so a replace has
    // letters to lose just as the add did.
    ASSERT_EQ(
        engine.write(
            kContacts, kSynchAppReplace,
            u"BEGIN:VCARD\r\nUID:%1\r\nN;CHARSET=UTF-8:\u041f\u0435\u0442\u0440\u043e\u0432\r\nEND:VCARD\r\n"_qs
                .arg(uid)),
        0);
    EXPECT_EQ(engine.sink().logged(kLogWrnUpd), 1);
}

TEST_F(Conversion, CardPropertiesFindTheirFieldsByKindLocationAndInstance)
{
    OrgEngine& engine = fresh();
    added(engine, kContacts,
          u"N;ENCODING=QUOTED-PRINTABLE:Doe;Jane=0D=0AMarie;;;\r\nTEL;WORK;FAX;2:+4930222\r\nTEL;"
          u"CELL;WORK:+4930333\r\n"
          u"TEL;ISDN:+4930444\r\nTEL:+4930555\r\nEMAIL;INTERNET;HOME:jane@example.org\r\n"
          u"ADR:;;Nowhere 1;;;;\r\nADR;WORK;2:;;Elsewhere 2;;;;\r\nBDAY:18991231\r\n"
          u"X-ANNIVERSARY:20010506\r\n"_qs);
    const QJsonObject fields = storedRecord(u"Address"_qs);
    // A field that is not there gives a null string, so a value stored in the wrong field shows up
    // below as a difference in text.
    const auto text = [&](const char16_t* field) {
        return fields.value(QString::fromUtf16(field)).toObject().value(u"text"_qs).toString();
    };
    // The given name holds an encoded line break, =0D=0A, which is stored as a space.
    EXPECT_EQ(text(u"7"), u"Jane Marie"_qs);
    EXPECT_EQ(text(u"62"), u"+4930222"_qs);
    EXPECT_EQ(text(u"111"), u"+4930555"_qs);
    EXPECT_EQ(text(u"34"), u"jane@example.org"_qs);
    EXPECT_FALSE(fields.contains(u"99"_qs));
    EXPECT_FALSE(fields.contains(u"12"_qs));
    // The birthday of 31 December 1899 is left out, while the anniversary of 2001 in the line
    // below is stored.
    EXPECT_FALSE(fields.contains(u"124"_qs));
    EXPECT_EQ(fields.value(u"125"_qs).toObject().value(u"date"_qs).toString(),
              u"2001-05-06 00:00:00"_qs);
    // No field fits the ISDN number. Looking through all the fields that were kept makes sure that
    // it did not end up in one meant for another kind of number.
    const QStringList kept = fields.keys();
    for (const QString& field : kept) {
        const QString value = fields.value(field).toObject().value(u"text"_qs).toString();
        EXPECT_FALSE(value.contains(u"+4930444"_qs)) << field.toStdString();
    }
}

TEST_F(Conversion, ABirthdayOrAnniversaryBefore1900IsLeftOutAndNamed)
{
    OrgEngine& engine = fresh();
    added(
        engine, kContacts,
        u"N:Doe;Jane;;;\r\nBDAY:16040412\r\nX-ANNIVERSARY:18991231\r\nX-ANNIVERSARY:20010506\r\n"_qs);
    const QJsonObject fields = storedRecord(u"Address"_qs);
    EXPECT_FALSE(fields.contains(u"124"_qs));
    // The first X-ANNIVERSARY is left out for its year, and it must not stop the second from being
    // stored.
    EXPECT_EQ(fields.value(u"125"_qs).toObject().value(u"date"_qs).toString(),
              u"2001-05-06 00:00:00"_qs);
    ASSERT_EQ(engine.sink().logged(9), 1);
    const QString named = engine.sink().log.back().text2;
    // The full stop at the end closes the list: each property left out is named once, in the order
    // of the card, and nothing else is named.
    EXPECT_TRUE(named.endsWith(u"keeps: BDAY, X-ANNIVERSARY."_qs)) << named.toStdString();
}

TEST_F(Conversion, AnAddressWithoutAFieldOfItsOwnTakesAFreeOneAndOnlyWhenThereIsOne)
{
    OrgEngine& engine = fresh();
    // Four e-mail addresses and two web addresses, two of each of no kind: the second of no kind
    // takes the first business field that the card leaves free.
    added(engine, kContacts,
          u"N:Doe;Jane;;;\r\nEMAIL:one@example.org\r\nEMAIL;WORK:work@example.org\r\n"
          u"EMAIL;HOME:home@example.org\r\nEMAIL;2:two@example.org\r\n"
          u"EMAIL;WORK;2:work2@example.org\r\nURL:https://one.example/\r\n"
          u"URL;2:https://two.example/\r\n"_qs);
    const QJsonObject fields = storedRecord(u"Address"_qs);
    const auto text = [&](const char16_t* field) {
        return fields.value(QString::fromUtf16(field)).toObject().value(u"text"_qs).toString();
    };
    // Fields 20 and 64 go to the two work addresses, so the second e-mail address of no kind lands
    // in 78, while the second web address gets 65. Only the first pair spells out its type; the
    // braces after it take the same one.
    for (const auto& [field, value] : {std::pair{u"120", u"one@example.org"},
                                       {u"20", u"work@example.org"},
                                       {u"34", u"home@example.org"},
                                       {u"64", u"work2@example.org"},
                                       {u"78", u"two@example.org"},
                                       {u"121", u"https://one.example/"},
                                       {u"65", u"https://two.example/"}})
        EXPECT_EQ(text(field), QString::fromUtf16(value))
            << QString::fromUtf16(field).toStdString();
}

TEST_F(Conversion, ADeleteAnswersTheOldRecordAndAChangeOfAMissingOneIsNotServed)
{
    OrgEngine& engine = fresh();
    QByteArray answer;
    // Written out here because added() would wrap a note as a VEVENT.
    ASSERT_EQ(engine.write(kNotes, kSynchAppAdd,
                           u"BEGIN:VNOTE\r\nSUBJECT:Shopping\r\nBODY:Milk\r\nEND:VNOTE\r\n"_qs,
                           &answer),
              0);
    const QString text = QString::fromUtf8(answer);
    const QString uid = text.mid(text.indexOf(u"UID:"_qs) + 4, 20);
    ASSERT_EQ(engine.write(kNotes, kSynchAppDelete,
                           u"BEGIN:VNOTE\r\nUID:%1\r\nEND:VNOTE\r\n"_qs.arg(uid), &answer),
              0);
    // The delete sent only a UID, so the subject in the answer can come only from the stored note.
    EXPECT_TRUE(answer.contains("SUBJECT:Shopping")) << answer.constData();
    // The UID was valid until the delete. Now it leads to no record, and the engine reports that
    // instead of adding the note anew.
    EXPECT_EQ(engine.write(kNotes, kSynchAppReplace,
                           u"BEGIN:VNOTE\r\nUID:%1\r\nBODY:Eggs\r\nEND:VNOTE\r\n"_qs.arg(uid),
                           &answer),
              kSynchAppNotServed);
}

TEST_F(Conversion, APhoneticNameIsWrittenAndReadOnlyInJapanese)
{
    const QString card = u"N:Yamada;Taro;;;\r\nSOUND;X-IRMC-N:Yamada;Taro;;;\r\n"
                         u"SOUND;X-IRMC-ORG:Kabushiki\r\n"_qs;
    {
        OrgEngine& engine = fresh();
        const QString reply = added(engine, kContacts, card);
        EXPECT_FALSE(reply.contains(u"SOUND"_qs)) << reply.toStdString();
        // This also closes the engine, which the second half needs: the object itself lives beyond
        // this block, until fresh() replaces it.
        EXPECT_FALSE(storedRecord(u"Address"_qs).contains(u"43"_qs));
    }
    // The language has to be set before the second engine is made, so that the whole of its work
    // runs under it.
    platform::Registry::machine().setString(u"SOFTWARE\\Kavrel\\Harvane"_qs, u"Current Language"_qs,
                                            u"jpn"_qs);
    // The card of the first half goes with the file; storedRecord() expects exactly one record in
    // the section.
    QFile::remove(support::scratchPath(u"fresh.or6"_qs));
    OrgEngine& engine = fresh();
    const QString reply = added(engine, kContacts, card);
    // The family and given names come back joined by a space in the first part, as the single
    // field 43 holds them: "Yamada;Taro" becomes "Yamada Taro".
    EXPECT_TRUE(reply.contains(u"SOUND;X-IRMC-N:Yamada Taro;"_qs)) << reply.toStdString();
    EXPECT_TRUE(reply.contains(u"SOUND;X-IRMC-ORG:Kabushiki"_qs)) << reply.toStdString();
    const QJsonObject fields = storedRecord(u"Address"_qs);
    EXPECT_EQ(fields.value(u"43"_qs).toObject().value(u"text"_qs).toString(), u"Yamada Taro"_qs);
    EXPECT_EQ(fields.value(u"44"_qs).toObject().value(u"text"_qs).toString(), u"Kabushiki"_qs);
}
