/*
 * Tests that read, write and delete calendar entries on a virtual phone. The fixture's helpers
 * build an operation for the phone's serial, connect its signals, queue it on the CAsyncManager
 * and wait for the final report. Lambdas run in the test's thread through the context object, and
 * the connections are made before the start so that no signal is missed. Tests prepare the phone
 * first, with imported data or an injected fault, and often read it again afterwards to see what
 * was really stored. A last test covers the search by uid in plain lists.
 */
#include "almery/fixtures.h"

#include "almery/model/calendarmodel.h"
#include "almery/model/operations/aodeleteevents.h"
#include "almery/model/operations/aoreadevents.h"
#include "almery/model/operations/aowriteevent.h"
#include "corbane/async/asyncmanager.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace almerytest;
using support::waitUntil;

// Builds a bare event whose end equals its start. The caller has to put the calendar lines around
// it.
QByteArray event(const char* type, const char* subject, const char* start)
{
    return QByteArray("BEGIN:VEVENT\r\nX-VELOAGENDAENTRYTYPE:") + type + "\r\nSUMMARY:" + subject
           + "\r\nDTSTART:" + start + "\r\nDTEND:" + start + "\r\nEND:VEVENT\r\n";
}

const QByteArray kFiveTypes = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
                              + event("APPOINTMENT", "Meeting", "20100503T100000Z")
                              + event("EVENT", "Memo", "20100504T000000")
                              + event("ANNIVERSARY", "Birthday", "20100505T000000")
                              + event("REMINDER", "Reminder", "20100506T080000Z")
                              + event("TODO", "To do", "20100507T080000Z") + "END:VCALENDAR\r\n";

/// What a read reported.
struct ReadReport
{
    // Stays empty until the operation reports its end, so a test can tell a lost connection from a
    // read that finished with status 0.
    std::optional<std::uint32_t> status;
    QList<CCalendarItem> entries;
    QList<int> progress;
    // Has three states: empty if no signal came, a null string if the phone could not give the
    // document, and otherwise its text.
    std::optional<QString> capability;
    bool connectionLost = false;
};

class PhoneOperations : public testing::Test
{
protected:
    /// Starts a read, whose report fills in as its signals arrive.
    std::shared_ptr<ReadReport> startRead(bool readCapability = true)
    {
        // The lambdas share ownership of the report, so a signal that comes after this function
        // has returned still has somewhere to write.
        auto report = std::make_shared<ReadReport>();
        auto* read = new CAOReadEvents(&manager, 0, phone.serial());
        read->setParameters(readCapability, false);
        QObject::connect(
            read, &CAOReadEvents::EntriesRead, &context,
            [report](const QList<CCalendarItem>& entries) { report->entries = entries; });
        QObject::connect(read, &CAOReadEvents::EventsEnumerated, &context,
                         [report](bool, std::uint32_t status) { report->status = status; });
        QObject::connect(read, &CAsyncOperation::progress, &context,
                         [report](int, int percent) { report->progress.append(percent); });
        QObject::connect(
            read, &CAOReadEvents::PhoneContentUpdate, &context,
            [report](bool ok, const QString& text) { report->capability = ok ? text : QString(); });
        QObject::connect(read, &CAOReadEvents::ConnectionLost, &context,
                         [report] { report->connectionLost = true; });
        start(read);
        return report;
    }

    // Waits for the status alone and returns a copy of the report. Tests use the entries right
    // away, so these have to arrive no later than the status.
    ReadReport read(bool readCapability = true)
    {
        const auto report = startRead(readCapability);
        EXPECT_TRUE(waitUntil([&] { return report->status.has_value(); }));
        return *report;
    }

    struct WriteReport
    {
        std::uint32_t status = 0;
        int count = 0;
        QList<CCalendarItem> failed;
        // False after writing a single new entry; true after a changed entry or several new ones.
        bool updates = false;
    };

    WriteReport write(QList<CCalendarItem> entries)
    {
        std::optional<WriteReport> report;
        auto* operation = new CAOWriteEvent(&manager, 0, phone.serial());
        operation->setItems(entries);
        QObject::connect(
            operation, &CAOWriteEvent::eventsCreated, &context,
            [&](std::uint32_t status, int count, const QList<CCalendarItem>& failed, bool updates) {
                report = WriteReport{status, count, failed, updates};
            });
        start(operation);
        // After a timeout the default report is returned. Its status 0 looks like success, so it
        // is this EXPECT that fails the test.
        EXPECT_TRUE(waitUntil([&] { return report.has_value(); }));
        return report.value_or(WriteReport{});
    }

    // Returns the status and, if asked, how many times it was reported, which lets a test catch an
    // error that is announced twice.
    std::uint32_t remove(const QList<CCalendarItem>& entries, int* reports = nullptr)
    {
        std::optional<std::uint32_t> status;
        int count = 0;
        auto* operation = new CAODeleteEvents(&manager, 0, phone.serial());
        // setItems gets a list allocated for it, and this function does not delete it.
        operation->setItems(new QList<CCalendarItem>(entries));
        QObject::connect(operation, &CAODeleteEvents::EventsDeleted, &context,
                         [&](std::uint32_t code) {
                             status = code;
                             ++count;
                         });
        start(operation);
        // Also waits until the operation has left the manager, so the count covers its whole run
        // and not just the time up to the first report.
        EXPECT_TRUE(
            waitUntil([&] { return status.has_value() && manager.getOperationCount() == 0; }));
        if (reports)
            *reports = count;
        return status.value_or(0);
    }

    void start(CAsyncOperation* operation)
    {
        manager.addOperation(operation);
        manager.scheduleThreads();
    }

    CCalendarItem meeting(const QString& subject, int day)
    {
        return entry(CCalendarItem::Meeting, at(2010, 5, day, 10), at(2010, 5, day, 11), subject);
    }

    // Declared first, so the phone is there before the libraries and the manager and is destroyed
    // after them.
    support::VirtualPhone phone;
    PhoneLibraries libraries;
    CAsyncManager manager;
    QObject context;
};

// Sorts the subjects, so that a comparison does not depend on the order in which the phone gives
// its entries.
QStringList subjectsOf(const QList<CCalendarItem>& entries)
{
    QStringList subjects;
    for (const CCalendarItem& item : entries)
        subjects.append(item.subject());
    subjects.sort();
    return subjects;
}

TEST_F(PhoneOperations, AReadGivesTheFourKnownTypesWithProgress)
{
    phone.importData(u"vcs"_qs, kFiveTypes);
    const ReadReport report = read();
    EXPECT_EQ(report.status, 0u);
    EXPECT_EQ(subjectsOf(report.entries),
              (QStringList{u"Birthday"_qs, u"Meeting"_qs, u"Memo"_qs, u"Reminder"_qs}));
    // Progress is reported as each of the five stored items begins, so the fourth is at 3 * 100 /
    // 5 = 60. The to-do counts here although it is not delivered, and 100 is not reported.
    EXPECT_EQ(report.progress, (QList<int>{0, 20, 40, 60, 80}));
    ASSERT_TRUE(report.capability.has_value());
    EXPECT_TRUE(report.capability->contains(u"calendar_item_types"));
    // A later change or deletion finds the stored entry by its uid, so a read has to supply one.
    for (const CCalendarItem& item : report.entries) {
        EXPECT_TRUE(item.uid().isValid());
        EXPECT_NE(item.itemNumber(), 0);
    }
    const auto memo = std::ranges::find(report.entries, u"Memo"_qs, &CCalendarItem::subject);
    // The memo was imported without Z and has to start at local midnight, whatever the zone of the
    // PC.
    EXPECT_EQ(memo->startDateTime(), at(2010, 5, 4, 0));

    CCalendarModel model;
    model.takeReadEntries(report.entries);
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(PhoneOperations, AReadOfAnEmptyPhoneReportsNoProgress)
{
    // No capability was asked for, so its signal must stay away. With no items there is no step to
    // report either.
    const ReadReport report = read(false);
    EXPECT_EQ(report.status, 0u);
    EXPECT_TRUE(report.entries.isEmpty());
    EXPECT_TRUE(report.progress.isEmpty());
    EXPECT_FALSE(report.capability.has_value());
}

TEST_F(PhoneOperations, AReadGivesThePhonesOwnCapabilityDocument)
{
    const QByteArray document = "<content_capability><calendar_item_types>"
                                "<item_type value=\"1\"/><item_type value=\"4\"/>"
                                "</calendar_item_types></content_capability>";
    phone.set(
        {u"capability"_qs, u"calendar"_qs, support::writeFile(u"capability.xml"_qs, document)});
    // The document has to come through byte for byte, not rebuilt from what the program understood
    // of it.
    EXPECT_EQ(read().capability, QString::fromUtf8(document));
}

TEST_F(PhoneOperations, UnpluggingDuringAReadReportsOnlyTheLostConnection)
{
    for (int day = 1; day <= 20; ++day)
        phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
                                        + event("APPOINTMENT", "Entry", "20100503T100000Z")
                                        + "END:VCALENDAR\r\n");
    // Slows down the reading of items. Otherwise the twenty entries might be read before the phone
    // is unplugged.
    phone.fault({u"slow"_qs, u"100"_qs, u"--function"_qs, u"CAReadItem"_qs});
    const auto report = startRead();
    // Two reports prove that the read is in the middle of the items and not still connecting.
    ASSERT_TRUE(waitUntil([&] { return report->progress.size() >= 2; }));
    phone.unplug();
    ASSERT_TRUE(
        waitUntil([&] { return report->connectionLost && manager.getOperationCount() == 0; }));
    // Delivers signals that are still queued, so a status sent after the loss would be seen by the
    // checks below.
    support::processPendingEvents();
    EXPECT_FALSE(report->status.has_value());
    EXPECT_TRUE(report->entries.isEmpty());
}

TEST_F(PhoneOperations, AWriteThatThePhoneRefusesInPartReturnsOnlyTheRefusedEntry)
{
    // The code has its top bit set and does not fit a positive 32-bit int, hence the cast here and
    // the unsigned comparison below.
    phone.failItem(std::int32_t(0x80100015), 2);
    const WriteReport report =
        write({meeting(u"one"_qs, 1), meeting(u"two"_qs, 2), meeting(u"three"_qs, 3)});
    // The operation as a whole succeeds and counts three entries, the refused one included. The
    // refusal shows in the failed list, where the entry carries its own code.
    EXPECT_EQ(report.status, 0u);
    EXPECT_EQ(report.count, 3);
    EXPECT_TRUE(report.updates);
    ASSERT_EQ(report.failed.size(), 1);
    EXPECT_EQ(report.failed[0].subject(), u"two");
    EXPECT_EQ(report.failed[0].writeError(), 0x80100015u);

    const ReadReport stored = read();
    EXPECT_EQ(subjectsOf(stored.entries), (QStringList{u"one"_qs, u"three"_qs}));
    EXPECT_TRUE(stored.entries[0].uid().isValid());
}

TEST_F(PhoneOperations, AnEntryThatThePhoneCannotTakeComesBackWithTheCode)
{
    // Here the first CAWriteItem call itself fails. The second entry must be written all the same.
    phone.failCall(u"CAWriteItem"_qs, std::int32_t(0x80100015), 1);
    const WriteReport report = write({meeting(u"one"_qs, 1), meeting(u"two"_qs, 2)});
    EXPECT_EQ(report.status, 0u);
    ASSERT_EQ(report.failed.size(), 1);
    EXPECT_EQ(report.failed[0].subject(), u"one");
    EXPECT_EQ(report.failed[0].writeError(), 0x80100015u);
    EXPECT_EQ(subjectsOf(read().entries), QStringList{u"two"_qs});
}

TEST_F(PhoneOperations, WritingNothingOrToNoPhoneIsRefused)
{
    // An empty list is an error with a code of its own and not a success with nothing to do.
    EXPECT_EQ(write({}).status, 0x80100013u);
    const WriteReport single = write({meeting(u"new"_qs, 1)});
    EXPECT_EQ(single.status, 0u);
    EXPECT_FALSE(single.updates);
    EXPECT_TRUE(single.failed.isEmpty());

    std::optional<std::uint32_t> status;
    QList<CCalendarItem> entries{meeting(u"x"_qs, 1)};
    // The empty serial stands for no phone. The write() helper passes the serial of the virtual
    // phone, so the operation is built by hand.
    auto* operation = new CAOWriteEvent(&manager, 0, {});
    operation->setItems(entries);
    QObject::connect(operation, &CAOWriteEvent::eventsCreated, &context,
                     [&](std::uint32_t code) { status = code; });
    start(operation);
    ASSERT_TRUE(waitUntil([&] { return status.has_value(); }));
    EXPECT_EQ(status, 0x80200000u);
}

TEST_F(PhoneOperations, AChangedEntryReplacesTheStoredOne)
{
    write({meeting(u"before"_qs, 1)});
    // The entry has to come from the phone, because the uid it got there makes the next write a
    // replacement and not an addition.
    CCalendarItem stored = read().entries.value(0);
    stored.setSubject(u"after"_qs);
    EXPECT_TRUE(write({stored}).updates);
    const QList<CCalendarItem> entries = read().entries;
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].subject(), u"after");
    EXPECT_TRUE(entries[0].uid() == stored.uid());
}

TEST_F(PhoneOperations, DeletingRemovesEntriesWithAUid)
{
    write({meeting(u"one"_qs, 1), meeting(u"two"_qs, 2)});
    const QList<CCalendarItem> stored = read().entries;
    ASSERT_EQ(stored.size(), 2);
    // The second entry has no uid and so cannot be on the phone. It is passed over without
    // spoiling the status.
    EXPECT_EQ(remove({stored[0], meeting(u"never stored"_qs, 3)}), 0u);
    EXPECT_EQ(read().entries.size(), 1);
}

TEST_F(PhoneOperations, AFailedDeleteIsReportedOnceAndCommitsNothing)
{
    write({meeting(u"one"_qs, 1), meeting(u"two"_qs, 2)});
    const QList<CCalendarItem> stored = read().entries;
    // The first deletion succeeds and the second fails. Since nothing is committed after a
    // failure, both entries have to be there in the end.
    phone.failCall(u"CADeleteItem"_qs, std::int32_t(0x80100025), 2);
    int reports = 0;
    EXPECT_EQ(remove(stored, &reports), 0x80100025u);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(read().entries.size(), 2);
}

TEST(EntryLists, FindAndRemoveByUid)
{
    const uchar a[] = {1};
    const uchar b[] = {2};
    // The uids are a, b, a and none, which gives one repeated uid and one entry without.
    QList<CCalendarItem> list(4);
    list[0].setUid(1, a);
    list[1].setUid(1, b);
    list[2].setUid(1, a);
    const CItemUid uid(1, a);
    EXPECT_EQ(indexOfEntryWithUid(&list, uid), 0);
    // An invalid uid matches nothing, not even the last entry, which has none.
    EXPECT_EQ(indexOfEntryWithUid(&list, CItemUid()), -1);
    // The last argument is the index to start from. From 1 on, only the entry at 2 has the uid, so
    // the one at 0 stays and three are left.
    EXPECT_EQ(removeEntriesWithUid(&list, uid, 1), 1);
    EXPECT_EQ(list.size(), 3);
    // Index 3 is now just past the end, so nothing is removed although the first entry still has
    // this uid.
    EXPECT_EQ(removeEntriesWithUid(&list, uid, 3), 0);
}

} // namespace
