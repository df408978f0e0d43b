/*
 * Runs the calendar's query, write and delete paths against a VirtualPhone and compares the
 * outcome with the phone's own dump. A query goes from QellCalendarHandler::startQuery to a
 * QellCalendarHandlerThread, whose entries come back by signal and are kept in the handler's
 * results(); writes call MeetingEditorThread::writeToPhone directly on the test's thread. Several
 * tests disturb these paths with slow or failing calls, an unplugged phone, a cancel, or a handler
 * destroyed while its workers run. The wait before a first query is a static setting shared by the
 * tests, so those that start a query set it first.
 */
#include "harvane/base/util.h"
#include "harvane/calendar/calendarcontainer.h"
#include "harvane/calendar/calendarhandler.h"
#include "harvane/calendar/calendarhandlerthread.h"
#include "harvane/calendar/dayaction.h"
#include "harvane/calendar/meetingeditorthread.h"
#include "harvane/devices/device.h"
#include "phone/api/codes.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace harvane;
using namespace std::chrono_literals;

namespace {

// A vCalendar 1.0 text with one repeating and one single entry: "D2 #0" means every second day
// without an end. The format asks for CRLF at the end of each line.
const QByteArray kTwoEntries = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
                               "BEGIN:VEVENT\r\nDTSTART:20270104T090000Z\r\n"
                               "DTEND:20270104T100000Z\r\nSUMMARY:Standup\r\n"
                               "RRULE:D2 #0\r\nEND:VEVENT\r\n"
                               "BEGIN:VEVENT\r\nDTSTART:20270105T120000Z\r\n"
                               "DTEND:20270105T130000Z\r\nSUMMARY:Review\r\n"
                               "LOCATION:Room 1\r\nEND:VEVENT\r\n"
                               "END:VCALENDAR\r\n";

class PhoneCalendar : public testing::Test
{
protected:
    // The wait is static and outlives a test, so it is set anew here, before a worker can read it.
    // Without the serial the handler would not know which phone to query.
    void SetUp() override
    {
        QellCalendarHandlerThread::setFirstQueryWait(0ms);
        m_handler.serial = m_phone.serial();
    }

    /// The entries of one finished query, as the handler keeps them.
    QList<QellDayAction*> query()
    {
        // The spy is connected before the query starts, so that the signal cannot be missed. The
        // returned entries stay with the handler, and callers do not delete them.
        QSignalSpy results(&m_handler, &QellCalendarHandler::Sig_queryResults);
        m_handler.startQuery();
        EXPECT_TRUE(support::waitUntil([&] { return !results.isEmpty(); }));
        return m_handler.results();
    }

    // A new meeting from 12:00 to 13:00 UTC with its alarm at 11:45. The blanks around the subject
    // and the line breaks around the description are there to be trimmed on writing. Tests that
    // want a change set editMode and entryItemId on top.
    MeetingEditorSnapshot lunch() const
    {
        MeetingEditorSnapshot meeting;
        meeting.phoneSerial = m_phone.serial();
        meeting.alarmIndex = 2;
        meeting.start = QDateTime(QDate(2027, 3, 2), QTime(12, 0), Qt::UTC);
        meeting.end = meeting.start.addSecs(3600);
        meeting.alarm = meeting.start.addSecs(-900);
        meeting.subject = QStringLiteral(" Lunch ");
        meeting.description = QStringLiteral("\nFirst line\nsecond line\n\n");
        return meeting;
    }

    // Declared before the handler, so it is destroyed after it: the handler's workers can still
    // use the phone while the handler shuts down.
    support::VirtualPhone m_phone;
    QellCalendarHandler m_handler;
};

} // namespace

TEST_F(PhoneCalendar, AQueryReadsEveryEntryAndTheFieldLengths)
{
    m_phone.importData(QStringLiteral("vcs"), kTwoEntries);
    const QList<QellDayAction*> entries = query();
    ASSERT_EQ(entries.size(), 2);
    QStringList subjects;
    for (const QellDayAction* entry : entries)
        subjects.append(entry->field(QStringLiteral("Subject"), true));
    // Sorted so that the check does not depend on the order in which the phone hands out its
    // entries.
    subjects.sort();
    EXPECT_EQ(subjects, (QStringList{QStringLiteral("Review"), QStringLiteral("Standup")}));
    // Cleared by a query that succeeded; the unplug test below shows that a failed one leaves it
    // set.
    EXPECT_FALSE(m_handler.firstQuery);
    // The query stores the phone's field lengths under its serial. A serial for which none were
    // read gets 100.
    EXPECT_EQ(QellUtil::fieldLength(m_phone.serial(), 0x300), 160);
    EXPECT_EQ(QellUtil::fieldLength(QStringLiteral("000000000000000"), 0x300), 100);
    EXPECT_EQ(m_phone.openHandleCount(), 0);
}

TEST_F(PhoneCalendar, AMeetingIsWrittenOnceInUtcAndAChangeLeavesOneEntry)
{
    ASSERT_EQ(MeetingEditorThread::writeToPhone(lunch()), 0u);
    QJsonArray calendar = m_phone.dump(QStringLiteral("calendar"));
    ASSERT_EQ(calendar.size(), 1);
    QJsonObject written = calendar[0].toObject();
    // Writing trims the outer white space and line breaks, and the line break inside the
    // description goes to the phone as a carriage return. Alarm index 2 is stored as state 3.
    EXPECT_EQ(written[u"subject"].toString(), u"Lunch");
    EXPECT_EQ(written[u"description"].toString(), u"First line\rsecond line");
    EXPECT_EQ(written[u"start"].toString(), u"2027-03-02T12:00:00Z");
    EXPECT_EQ(written[u"alarmState"].toInteger(), 3);

    // A change takes the old entry off the phone and writes the new one, so it needs the id that
    // the phone gave. The dump must then still hold one entry.
    MeetingEditorSnapshot change = lunch();
    change.editMode = 1;
    change.entryItemId = std::uint32_t(written[u"id"].toInteger());
    change.subject = QStringLiteral("Long lunch");
    change.alarmIndex = 0;
    ASSERT_EQ(MeetingEditorThread::writeToPhone(change), 0u);
    calendar = m_phone.dump(QStringLiteral("calendar"));
    ASSERT_EQ(calendar.size(), 1);
    written = calendar[0].toObject();
    EXPECT_EQ(written[u"subject"].toString(), u"Long lunch");
    EXPECT_EQ(written[u"alarmState"].toInteger(), 1);
    EXPECT_EQ(m_phone.openHandleCount(), 0);
}

TEST_F(PhoneCalendar, AChangeThatCannotRemoveTheOldEntryWritesNothing)
{
    ASSERT_EQ(MeetingEditorThread::writeToPhone(lunch()), 0u);
    const QJsonArray before = m_phone.dump(QStringLiteral("calendar"));
    MeetingEditorSnapshot change = lunch();
    change.editMode = 1;
    change.entryItemId = std::uint32_t(before[0].toObject()[u"id"].toInteger());
    change.subject = QStringLiteral("Dinner");

    // The removal fails in two ways, one at a time: first the call that lists the ids, then an
    // item. Both must give a nonzero result.
    m_phone.failCall(QStringLiteral("CAGetIDList"), std::int32_t(0x80100010));
    EXPECT_NE(MeetingEditorThread::writeToPhone(change), 0u);
    m_phone.clearFaults();
    m_phone.failItem(std::int32_t(0x80300001));
    EXPECT_NE(MeetingEditorThread::writeToPhone(change), 0u);
    m_phone.clearFaults();
    // An unchanged dump shows both halves of the rule: the old entry is still there and no
    // "Dinner" stands beside it. That holds only if writing waits for the removal to succeed.
    EXPECT_EQ(m_phone.dump(QStringLiteral("calendar")), before);

    // An entry that is already gone is no failure: the change is written.
    change.entryItemId = 999999;
    EXPECT_EQ(MeetingEditorThread::writeToPhone(change), 0u);
    // The lunch, which this change did not name, and the dinner.
    EXPECT_EQ(m_phone.dump(QStringLiteral("calendar")).size(), 2);
    EXPECT_EQ(m_phone.openHandleCount(), 0);
}

TEST_F(PhoneCalendar, DeletingRemovesTheEntryOnceAndReportsAMissingOne)
{
    m_phone.importData(QStringLiteral("vcs"), kTwoEntries);
    const QList<QellDayAction*> entries = query();
    ASSERT_EQ(entries.size(), 2);
    const DWORD itemId = entries[0]->itemId();
    EXPECT_TRUE(m_handler.deleteItem(itemId));
    EXPECT_EQ(m_phone.dump(QStringLiteral("calendar")).size(), 1);
    // The id is no longer on the phone, so the second call has nothing to remove and says so, and
    // the other entry must stay.
    EXPECT_FALSE(m_handler.deleteItem(itemId));
    EXPECT_EQ(m_phone.dump(QStringLiteral("calendar")).size(), 1);
}

TEST_F(PhoneCalendar, AnUnplugDuringAQueryEndsItEmptyAndFreesEverything)
{
    m_phone.importData(QStringLiteral("vcs"), kTwoEntries);
    // Slows the reading of each item, so that the unplug falls into a running query.
    m_phone.fault({QStringLiteral("slow"), QStringLiteral("300"), QStringLiteral("--function"),
                   QStringLiteral("CAReadItem")});
    QSignalSpy results(&m_handler, &QellCalendarHandler::Sig_queryResults);
    m_handler.startQuery();
    // Switching away and back leaves the first worker running unheard.
    m_handler.startQuery();
    m_phone.unplug();
    ASSERT_TRUE(support::waitUntil([&] { return !results.isEmpty(); }));
    // Entries read before the unplug are not handed out as a partial result. firstQuery stays set,
    // so the next query counts as a first one again.
    EXPECT_TRUE(m_handler.results().isEmpty());
    EXPECT_TRUE(m_handler.firstQuery);
}

TEST(CalendarHandler, GoesOnlyAfterEveryWorkerItStartedHasEnded)
{
    QellCalendarHandlerThread::setFirstQueryWait(0ms);
    support::VirtualPhone phone;
    phone.importData(QStringLiteral("vcs"), kTwoEntries);
    phone.fault({QStringLiteral("slow"), QStringLiteral("200"), QStringLiteral("--function"),
                 QStringLiteral("CAReadItem")});
    auto handler = std::make_unique<QellCalendarHandler>();
    handler->serial = phone.serial();
    handler->startQuery();
    handler->startQuery();
    // Destroys the handler while both workers may still be reading. The destructor has to wait for
    // them, including the one whose result is no longer wanted; the count of open handles right
    // after it would otherwise not be zero.
    handler.reset();
    phone.clearFaults();
    EXPECT_EQ(phone.openHandleCount(), 0);
}

TEST(CalendarHandler, AResultStillQueuedWhenTheHandlerGoesIsFreed)
{
    // The phone answers slowly, so that the listener below is there before the worker reports.
    QellCalendarHandlerThread::setFirstQueryWait(0ms);
    support::VirtualPhone phone;
    phone.importData(QStringLiteral("vcs"), kTwoEntries);
    phone.fault({QStringLiteral("slow"), QStringLiteral("500"), QStringLiteral("--function"),
                 QStringLiteral("CAReadItem")});
    auto handler = std::make_unique<QellCalendarHandler>();
    handler->serial = phone.serial();
    handler->startQuery();
    // The worker is a child of its handler, which is how the test gets at it without an accessor.
    auto* worker = handler->findChild<QellCalendarHandlerThread*>();
    ASSERT_NE(worker, nullptr);
    // Heard on the worker's thread, without delivering the queued result: a signal spy would
    // set itself up after it is connected, while the worker runs.
    int reports = 0;
    QList<QellDayAction*> sent;
    // A direct connection runs the lambda on the worker's thread at the moment of the signal,
    // while the handler's own delivery stays queued for the main thread. The two variables are
    // read only after wait() has returned, so the threads do not touch them at the same time.
    QObject::connect(
        worker, &QellCalendarHandlerThread::Sig_queryFinished, worker,
        [&](const QList<QellDayAction*>& result) {
            ++reports;
            sent = result;
        },
        Qt::DirectConnection);
    // The worker ends and queues its two entries; the phone goes before they are delivered.
    ASSERT_TRUE(worker->wait(10000));
    ASSERT_EQ(reports, 1);
    // A QPointer turns null when its object is deleted, so these can be asked about the entries
    // after the handler has gone without touching freed memory.
    QList<QPointer<QellDayAction>> entries;
    for (QellDayAction* entry : std::as_const(sent))
        entries.append(entry);
    ASSERT_EQ(entries.size(), 2);
    // wait() ran no event loop, so the handler has not received the list. The entries have no
    // taker once it is gone and must be freed by the program itself, at the latest when the
    // pending events are processed.
    handler.reset();
    QCoreApplication::processEvents();
    for (const QPointer<QellDayAction>& entry : entries)
        EXPECT_TRUE(entry.isNull());
    phone.clearFaults();
}

TEST(CalendarReader, TheFirstQueryOfAPhoneThatAnswersReadsAtOnce)
{
    // Longer than the 10 seconds allowed below, so the test fails if the reader sits out the wait
    // although the phone answers.
    QellCalendarHandlerThread::setFirstQueryWait(15s);
    support::VirtualPhone phone;
    phone.importData(QStringLiteral("vcs"), kTwoEntries);
    QellCalendarHandlerThread reader(nullptr, phone.serial(), true);
    QSignalSpy finished(&reader, &QellCalendarHandlerThread::Sig_queryFinished);
    reader.start();
    // Well within the first query's wait, which only a phone that does not answer yet needs.
    ASSERT_TRUE(support::waitUntil([&] { return finished.size() == 1; }, 10s));
    const auto entries = finished[0][0].value<QList<QellDayAction*>>();
    EXPECT_EQ(entries.size(), 2);
    // Tells the reader that the entries now belong to the receiver. It comes before qDeleteAll,
    // because results that nobody takes are freed by the program.
    reader.resultsTaken();
    qDeleteAll(entries);
    // The thread hands its results over just before it ends: as the handler does, wait for
    // the end before the thread object goes.
    EXPECT_TRUE(reader.wait(5000));
    QellCalendarHandlerThread::setFirstQueryWait(0ms);
}

TEST(CalendarHandler, ChangeNotificationsOnlyForChangedItems)
{
    QellCalendarHandler handler;
    QSignalSpy changed(&handler, &QellCalendarHandler::Sig_phoneCalendarChanged);
    // Each of the eight reasons is answered with 0, but only five of them count as a change of the
    // calendar and raise the signal.
    for (std::uint32_t reason = 1; reason <= 8; ++reason)
        EXPECT_EQ(handler.OnCANotify(reason, 0, nullptr), 0u);
    EXPECT_EQ(changed.size(), 5);
}

TEST(CalendarReader, TheFirstQuerysWaitEndsWithinASecondOfACancel)
{
    QellCalendarHandlerThread::setFirstQueryWait(15s);
    // No phone with this serial is attached, so the reader stays in its wait for an answer.
    QellCalendarHandlerThread reader(nullptr, QStringLiteral("123456789012345"), true);
    QSignalSpy finished(&reader, &QellCalendarHandlerThread::Sig_queryFinished);
    QSignalSpy status(&reader, &QellCalendarHandlerThread::Sig_setStatusText);
    QElapsedTimer timer;
    timer.start();
    reader.start();
    // Gives the thread time to enter the wait, so that the cancel interrupts it and does not
    // merely precede it. The limit of 2000 ms covers these 100 ms, up to a second until the cancel
    // is noticed, and some slack.
    QThread::msleep(100);
    reader.setCanceled(true);
    ASSERT_TRUE(reader.wait(3000));
    EXPECT_LT(timer.elapsed(), 2000);
    // A canceled query still reports once, with an empty list, so a receiver is not left waiting
    // for an end.
    ASSERT_TRUE(support::waitUntil([&] { return finished.size() == 1; }));
    EXPECT_TRUE(finished[0][0].value<QList<QellDayAction*>>().isEmpty());
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last()[0].toString(), QString());
    QellCalendarHandlerThread::setFirstQueryWait(0ms);
}

TEST(CalendarPane, APhoneThatIsAlreadyGoneWhenItsRemovalArrivesChangesNothing)
{
    QellCalendarContainer pane;
    QSignalSpy refreshed(&pane, &QellCalendarContainer::Sig_refreshView);
    // A QPointer to a device that has been deleted is null, and this is what a late removal
    // message carries. The pane must accept it without looking up a handler or refreshing the
    // view.
    pane.doMobileRemoved(QPointer<QellDevice>());
    pane.doMobileConnectionRemoved(QPointer<QellDevice>());
    EXPECT_TRUE(refreshed.isEmpty());
    EXPECT_TRUE(pane.handlers().isEmpty());
}
