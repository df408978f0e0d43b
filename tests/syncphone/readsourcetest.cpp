// The phone's records as the synchronizer reads them: what the phone added, replaced and deleted,
// measured against the identifiers that the synchronizer knows, and the phone's folders.

#include "synccontrol/task/fakeconnection.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/phoneapp/timewindow.h"
#include "sync/duzezudaruzi/server/controller/controller.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncml/objects/itemobject.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"

#include "support/engines/recordingsink.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <tuple>

using namespace duzezudaruzi;
using synccontroltest::FakeConnection;
using syncmodel::CEntry;

namespace {

// Appointments and events are two record types fed from the same vCalendar store, which is why one
// changed entry can pass from one to the other.
constexpr std::int16_t kAppointments = 0;
constexpr std::int16_t kEvents = 1;
constexpr std::int16_t kContacts = 4;
constexpr std::int16_t kBookmarks = 5;
/// The store of a phone's vCalendar entries.
constexpr std::uint16_t kVCalendarStore = 0x1;

// The fixture creates the event but leaves it unsignalled: a test that expects a read to go
// through calls m_ready.set() first. Items are owned by m_items and borrowed by the lists.
class ReadSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto contacts = std::make_unique<CSMLSyncSession>();
        contacts->m_wDataType = 0x2;
        m_contacts = contacts.get();
        m_session.AddSyncSession(std::move(contacts));
        auto bookmarks = std::make_unique<CSMLSyncSession>();
        bookmarks->m_wDataType = 0x20;
        m_bookmarks = bookmarks.get();
        m_session.AddSyncSession(std::move(bookmarks));
        // Neither transport nor sink is given. Tests that need the phone's options build a second
        // application with a transport of their own.
        m_application->BindEngineSession(&m_session, 1, nullptr);
        m_application->Init2(nullptr, nullptr, nullptr);
    }

    syncml::CSMLItemObject* item(CBorrowedObjectArray& list, const QString& uid,
                                 const QByteArray& data, const QString& parent = {})
    {
        auto object = std::make_unique<syncml::CSMLItemObject>();
        object->SetSourceLocURI(uid);
        object->SetSourceParentLocURI(parent);
        object->SetData(syncmodel::CByteStream(data.constData(), int(data.size())));
        object->SetDataTypeTag(8);
        list.Add(object.get());
        m_items.push_back(std::move(object));
        return m_items.back().get();
    }

    /// The records that a read gives, one "UID|property…" line a record.
    QStringList read(std::int16_t dataType, std::int16_t selector, std::int32_t* result = nullptr)
    {
        // The stream starts with a foreign record. If ReadSource2 wrote behind it or left it in
        // place, "shadow" would turn up among the records that the tests compare.
        auto stream = platform::createMemoryStream("BEGIN:VCARD\r\nUID:shadow\r\nEND:VCARD\r\n");
        const std::int32_t answer =
            m_application->ReadSource2(nullptr, stream.get(), dataType, selector, {});
        if (result)
            *result = answer;
        syncmodel::CvStream reader(stream.get());
        reader.Rewind();
        QStringList records;
        for (;;) {
            int status = 0;
            std::unique_ptr<CEntry> entry = reader.ReadEntry(dataType, &status);
            if (!entry)
                break;
            // Properties stay in the order of the record, so the expected lines fix that order
            // too.
            QStringList line{entry->GetUid()->GetValue()};
            for (int i = 0; i < entry->GetData()->GetCount(); ++i) {
                const auto* p = entry->GetData()->GetAt(i);
                line << p->GetName() + u':' + p->GetValue();
            }
            records << line.join(u'|');
        }
        return records;
    }

    /// The identifiers as the synchronizer hands them over: records in their container.
    void know(std::int16_t dataType, const QByteArray& records)
    {
        auto stream = platform::createMemoryStream();
        syncmodel::CvStream writer(stream.get());
        // The container depends on the record type, so one helper can hand over contacts, calendar
        // entries and bookmarks.
        const std::int32_t container = syncmodel::GetContainerKind(dataType);
        writer.WriteBegin(container);
        syncmodel::CvWriteRequest body;
        // The records are passed as ready text in the prefix, so a test writes them exactly as the
        // synchronizer would.
        body.prefix = QString::fromUtf8(records);
        writer.WriteValue(body);
        writer.WriteEnd(container);
        writer.Rewind();
        // Selector 4 runs the other way: the stream is input here and tells the application which
        // identifiers count as known. Later reads are measured against them, so know() has to come
        // first.
        EXPECT_EQ(m_application->ReadSource2(nullptr, stream.get(), dataType, 4, {}), 0);
    }

    /// A folder of the phone as the server engine keeps it: its record and its item.
    void receiveFolder(const QString& uid, const QString& name, const QString& parent)
    {
        // The list is made with the first folder and reused after that, so calls add up within a
        // test.
        if (!m_bookmarks->m_pReceivedFolders) {
            m_bookmarks->m_pReceivedFolders =
                std::make_unique<syncmodel::CSyncMLHierarchyFolders>();
            m_bookmarks->m_pReceivedFolders->CreateList();
        }
        auto record = std::make_unique<syncmodel::CSyncMLFolderInfo>();
        record->FolderUID = uid;
        record->FolderName = name;
        record->FolderType = u"FOLDER"_qs;
        record->ParentUID = parent;
        m_bookmarks->m_pReceivedFolders->Folders->Add(std::move(record));
        // The folder is needed twice: the record above describes it for the hierarchy, and this
        // item puts it among the phone's incoming changes.
        item(m_bookmarks->m_IncomingHierarchyArray, uid,
             "<Folder><name>" + name.toUtf8() + "</name></Folder>", parent);
    }

    /// The records of a read by their UIDs.
    QMap<QString, QString> readByUid(std::int16_t dataType, std::int16_t selector)
    {
        // The map sorts by UID and would keep just the last of two records with the same one.
        // Tests about order or duplicates therefore use read() directly.
        QMap<QString, QString> records;
        for (const QString& record : read(dataType, selector))
            records.insert(record.section(u'|', 0, 0), record);
        return records;
    }

    platform::NamedEvent m_ready{u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs};
    CSMLEngineSession m_session;
    CSMLSyncSession* m_contacts = nullptr;
    CSMLSyncSession* m_bookmarks = nullptr;
    std::vector<std::unique_ptr<syncml::CSMLItemObject>> m_items;
    platform::ComponentPtr<CSynchApp2> m_application{new CSynchApp2};
};

TEST_F(ReadSourceTest, AddsReplacesAndDeletesAgainstTheKnownIdentifiers)
{
    m_ready.set();
    // 10 and 11 are now known, while 20 and 99 are not; the outcome of each item below follows
    // from that.
    know(kContacts, "BEGIN:VCARD\r\nUID:10\r\nN:Known;Kim\r\nEND:VCARD\r\n"
                    "BEGIN:VCARD\r\nUID:11\r\nN:Gone;Gil\r\nEND:VCARD\r\n");
    // The LocURI 20 becomes the record's UID, and the UID within the card is kept as
    // X-VOSSA-ORIGUID. VERSION and REV don't reach the record.
    item(m_contacts->m_IncomingAddArray, u"20"_qs,
         "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:phone-20\r\nN:New;Nia\r\nTEL;CELL;VOICE:111\r\n"
         "REV:20261229T100000Z\r\nEND:VCARD\r\n");
    // Sent as new although 10 is known, so it is missing from the added records.
    item(m_contacts->m_IncomingAddArray, u"10"_qs, "BEGIN:VCARD\r\nN:Known;Kim\r\nEND:VCARD\r\n");
    item(m_contacts->m_IncomingFieldLevelReplaceArray, u"10"_qs,
         "BEGIN:VCARD\r\nN:Known;Kim\r\nTEL:222\r\nEND:VCARD\r\n");
    item(m_contacts->m_IncomingDeleteArray, u"11"_qs, {});
    // The synchronizer never had 99, so its deletion is not reported.
    item(m_contacts->m_IncomingDeleteArray, u"99"_qs, {});

    // What the stream held before is not read back as the phone's.
    EXPECT_EQ(read(kContacts, 1),
              (QStringList{u"20|N:New;Nia|TEL:111|X-VOSSA-ORIGUID:phone-20"_qs}));
    EXPECT_EQ(read(kContacts, 2), (QStringList{u"10|N:Known;Kim|TEL:222"_qs}));
    EXPECT_EQ(read(kContacts, 3), (QStringList{u"11"_qs}));

    // The deletions were already handed over once. Asking for the same list again fails with the
    // general COM error and stops the sync session.
    std::int32_t again = 0;
    read(kContacts, 3, &again);
    EXPECT_EQ(again, std::int32_t(0x80004005u));
    EXPECT_TRUE(m_contacts->m_bStopped);
}

/// A phone's calendar entry with the phone's mark of its kind.
QByteArray calendarEntry(const QByteArray& kind, const QByteArray& summary, const QByteArray& start)
{
    // Start and end are the same moment, so the entries of these tests have no length; the mark is
    // what tells meeting from day entry.
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nX-VELOAGENDAENTRYTYPE:" + kind
           + "\r\nSUMMARY:" + summary + "\r\nDTSTART:" + start + "\r\nDTEND:" + start
           + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST_F(ReadSourceTest, AnEntryChangedIntoAnotherKindIsGoneFromTheKindThatKnewIt)
{
    auto session = std::make_unique<CSMLSyncSession>();
    session->m_wDataType = kVCalendarStore;
    // Kept because the session takes ownership on the next line and the lists are filled
    // afterwards.
    CSMLSyncSession* calendar = session.get();
    m_session.AddSyncSession(std::move(session));
    m_ready.set();
    know(kAppointments, "BEGIN:VEVENT\r\nUID:40\r\nSUMMARY:Review\r\nEND:VEVENT\r\n"
                        "BEGIN:VEVENT\r\nUID:41\r\nSUMMARY:Launch\r\nEND:VEVENT\r\n");
    // Occurrences of a series are known by UID, a space and the day, so series 53 stands here
    // twice while the phone sends it under plain "53".
    know(kEvents, "BEGIN:VEVENT\r\nUID:50\r\nSUMMARY:Fair\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:51\r\nSUMMARY:Holiday\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:52\r\nSUMMARY:Trip\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:53 20270108\r\nSUMMARY:Course\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:53 20270109\r\nSUMMARY:Course\r\nEND:VEVENT\r\n");
    // The day entry 50 became a meeting, and the meeting 41 a day entry; the meeting 40 and the
    // day entry 51 only changed their summaries; 52 came in a form that no kind of entry takes.
    // The series of day entries 53, known by its occurrences, became one meeting. A phone that
    // sends whole records sends them in the list of a full read.
    item(calendar->m_IncomingReplaceArray, u"50"_qs,
         calendarEntry("APPOINTMENT", "Fair talk", "20270104T090000Z"));
    item(calendar->m_IncomingReplaceArray, u"53"_qs,
         calendarEntry("APPOINTMENT", "Course talk", "20270108T090000Z"));
    // There is no VEVENT inside, so the kind of the entry can't be told. It is then neither read
    // nor reported as deleted, and 52 appears in none of the results below.
    item(calendar->m_IncomingReplaceArray, u"52"_qs,
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nEND:VCALENDAR\r\n");
    item(calendar->m_IncomingFieldLevelReplaceArray, u"40"_qs,
         calendarEntry("APPOINTMENT", "Review again", "20270105T090000Z"));
    item(calendar->m_IncomingFieldLevelReplaceArray, u"41"_qs,
         calendarEntry("EVENT", "Launch day", "20270107T000000"));
    item(calendar->m_IncomingFieldLevelReplaceArray, u"51"_qs,
         calendarEntry("EVENT", "Holiday again", "20270106T000000"));

    // The local list hides the fixture's method of the same name, hence this->read.
    const auto uids = [&](std::int16_t dataType, std::int16_t selector) {
        QStringList read;
        for (const QString& record : this->read(dataType, selector))
            read << record.section(u'|', 0, 0);
        return read;
    };
    // Each entry is read as one of the kind that it now is, and as one of its old kind no more.
    EXPECT_EQ(uids(kAppointments, 0), (QStringList{u"50"_qs, u"53"_qs}));
    EXPECT_EQ(uids(kAppointments, 2), QStringList{u"40"_qs});
    // 41 is known here and came back as a day entry, so this kind reports it deleted; 40 kept its
    // kind and is not listed.
    EXPECT_EQ(uids(kAppointments, 3), QStringList{u"41"_qs});
    // The full list holds two entries that are meetings now and one without a kind, so nothing is
    // left for the day entries.
    EXPECT_EQ(uids(kEvents, 0), QStringList());
    EXPECT_EQ(uids(kEvents, 2), (QStringList{u"41"_qs, u"51"_qs}));
    // The single meeting 53 removes both occurrences that were known; reporting "53" itself would
    // match no known identifier. 51 is still a day entry and stays.
    EXPECT_EQ(uids(kEvents, 3), (QStringList{u"50"_qs, u"53 20270108"_qs, u"53 20270109"_qs}));
}

TEST_F(ReadSourceTest, ARecordListAskedForTwiceMarksEveryTypeForResynchronisation)
{
    CSMLController controller(platform::WindowHandle(), nullptr, nullptr, nullptr);
    // Attached before the session is bound again, so the application knows the controller during
    // the reads.
    m_application->AttachController(&controller);
    m_application->BindEngineSession(&m_session, 1, nullptr);
    m_ready.set();
    read(kContacts, 1);
    // A first read leaves the mark alone; the repeated one below sets it.
    EXPECT_EQ(controller.m_bUpdateSetup, 0);
    std::int32_t again = 0;
    read(kContacts, 1, &again);
    // The controller is local to this test while the application belongs to the fixture and
    // outlives it, so the pointer has to be taken back.
    m_application->AttachController(nullptr);
    EXPECT_EQ(again, std::int32_t(0x80004005u));
    // Kept by the engine until it saves the setup at the session's end.
    EXPECT_EQ(controller.m_bUpdateSetup, 1);
}

TEST_F(ReadSourceTest, BackslashesAreUnescapedOnlyForAPhoneThatEscapesThem)
{
    m_ready.set();
    // In the card this is C:\new\tasks with single backslashes. Unescaping it would turn \n into a
    // line break and spoil the path.
    item(m_contacts->m_IncomingReplaceArray, u"30"_qs,
         "BEGIN:VCARD\r\nN:Path;Pia\r\nNOTE:C:\\new\\tasks\r\nEND:VCARD\r\n");
    EXPECT_EQ(read(kContacts, 0), (QStringList{u"30|N:Path;Pia|NOTE:C:\\new\\tasks"_qs}));

    platform::ComponentPtr<FakeConnection> connection{new FakeConnection};
    // With this bit in the phone's options, doubled backslashes are read as single ones.
    connection->clientOptions = 0x1000;
    CSynchTransportDriver transport;
    transport.AttachDispatch(connection.get());
    // The first application has already given out this list, and a repeated read is refused. The
    // new one can read it again from the same session, and it is bound to the transport from the
    // start.
    m_application = platform::ComponentPtr<CSynchApp2>(new CSynchApp2);
    m_application->BindEngineSession(&m_session, 1, &transport);
    m_application->Init2(nullptr, nullptr, nullptr);
    m_items.back()->SetData(syncmodel::CByteStream(
        QByteArray("BEGIN:VCARD\r\nN:Path;Pia\r\nNOTE:C:\\\\new\\\\tasks\r\nEND:VCARD\r\n")));
    // The tag is set again after the data, in the same order as in item().
    m_items.back()->SetDataTypeTag(8);
    EXPECT_EQ(read(kContacts, 0), (QStringList{u"30|N:Path;Pia|NOTE:C:\\new\\tasks"_qs}));
    // Released before the transport is detached, as it was bound to that transport, which is a
    // local of this test.
    m_application = {};
    transport.DetachDispatch();
}

// Each card looks at the phone's options, which the transport's thread answers: a read asks for
// them once, however many cards it reads.
TEST_F(ReadSourceTest, AReadAsksForThePhonesOptionsOnceForAllItsCards)
{
    constexpr int kCards = 20;
    m_ready.set();
    QStringList expected;
    for (int card = 0; card < kCards; ++card) {
        const QByteArray name = "Person" + QByteArray::number(card);
        item(m_contacts->m_IncomingReplaceArray, QString::number(100 + card),
             "BEGIN:VCARD\r\nN:" + name + ";Pia\r\nEND:VCARD\r\n");
        expected << u"%1|N:%2;Pia"_qs.arg(100 + card).arg(QString::fromLatin1(name));
    }
    platform::ComponentPtr<FakeConnection> connection{new FakeConnection};
    CSynchTransportDriver transport;
    transport.AttachDispatch(connection.get());
    m_application = platform::ComponentPtr<CSynchApp2>(new CSynchApp2);
    m_application->BindEngineSession(&m_session, 1, &transport);
    m_application->Init2(nullptr, nullptr, nullptr);
    // Binding and Init2 may ask for the options too, so only the questions after this point are
    // counted.
    const int before = connection->optionsAsked;

    EXPECT_EQ(read(kContacts, 0), expected);
    // With one question per card the difference would be 20.
    EXPECT_EQ(connection->optionsAsked - before, 1);
    m_application = {};
    transport.DetachDispatch();
}

TEST_F(ReadSourceTest, WithoutThePhonesPackageNothingIsRead)
{
    std::int32_t result = -1;
    // The event is never signalled in this test, so the read has to end because of the stop mark
    // and not because the package arrived.
    m_contacts->m_bStopped = 1;
    EXPECT_TRUE(read(kContacts, 1, &result).isEmpty());
    EXPECT_EQ(result, 1);
    // Without a stream to write to, the call fails before it could give any record.
    EXPECT_EQ(m_application->ReadSource2(nullptr, nullptr, 0, 1, {}), std::int32_t(0x80004005u));
}

/// A read of the phone's added contacts, with the phone's package not yet in, that the server
/// engine's event may or may not be there for.
std::int32_t readWithoutThePackage(bool eventThere, bool stoppedWhileWaiting)
{
    // The event exists only on request. This is a free function, used by a test outside the
    // fixture, because the fixture's m_ready would bring the name into existence and the case
    // without an event could not occur.
    std::optional<platform::NamedEvent> ready;
    if (eventThere)
        ready.emplace(u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs);
    CSMLEngineSession session;
    auto contacts = std::make_unique<CSMLSyncSession>();
    contacts->m_wDataType = 0x2;
    CSMLSyncSession* held = contacts.get();
    session.AddSyncSession(std::move(contacts));
    platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
    application->BindEngineSession(&session, 1, nullptr);
    application->Init2(nullptr, nullptr, nullptr);
    // A single-shot timer fires only while its thread handles events, so this also needs
    // ReadSource2 to keep handling them while it waits. A wait that blocks the thread would never
    // see the stop.
    if (stoppedWhileWaiting)
        QTimer::singleShot(50, [&] { held->m_bStopped = 1; });
    auto stream = platform::createMemoryStream();
    const std::int32_t result = application->ReadSource2(nullptr, stream.get(), kContacts, 1, {});
    // Ends the application before the local session it was bound to is destroyed.
    application->Term2(nullptr);
    return result;
}

TEST(ReadSourceWaitTest, AReadThatCannotWaitForThePhonesPackageFailsAndOneStoppedReadsNothing)
{
    // Read as empty, the phone would have changed nothing.
    EXPECT_EQ(readWithoutThePackage(false, false), std::int32_t(0x80004005u));
    // A session stopped while it waits ends the read with nothing in it.
    EXPECT_EQ(readWithoutThePackage(true, true), 0);
}

TEST_F(ReadSourceTest, ThePhonesFoldersComeParentsFirstEvenInACycle)
{
    m_ready.set();
    know(kBookmarks, "BEGIN:VBKM\r\nUID:pc-1\r\nX-VOSSA-TYPE:FOLDER\r\nTITLE:Work\r\nEND:VBKM\r\n");
    // A pattern for each folder's data; replace() works in place, so each use below starts from a
    // copy.
    const QByteArray folder = "<Folder><name>%1</name></Folder>";
    // The child comes first: c lies in b and b in a, and both parents follow later in the list.
    item(m_bookmarks->m_IncomingHierarchyArray, u"c"_qs, QByteArray(folder).replace("%1", "C"),
         u"b"_qs);
    item(m_bookmarks->m_IncomingHierarchyArray, u"b"_qs, QByteArray(folder).replace("%1", "B"),
         u"a"_qs);
    item(m_bookmarks->m_IncomingHierarchyArray, u"a"_qs, QByteArray(folder).replace("%1", "A\\1"),
         u"50000"_qs);
    // p and q name each other as parent, so neither can come after its parent and a plain walk
    // upwards would never end.
    item(m_bookmarks->m_IncomingHierarchyArray, u"p"_qs, QByteArray(folder).replace("%1", "P"),
         u"q"_qs);
    item(m_bookmarks->m_IncomingHierarchyArray, u"q"_qs, QByteArray(folder).replace("%1", "Q"),
         u"p"_qs);

    QStringList uids;
    for (const QString& record : read(kBookmarks, 0))
        uids << record.section(u'|', 0, 0);
    // The chain is turned round to a, b, c. For the cycle, going from p to its parent q leads back
    // to p, which is already being visited; so q is given first and p after it, each once.
    EXPECT_EQ(uids, (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"q"_qs, u"p"_qs}));
    ASSERT_NE(m_bookmarks->m_pFolders, nullptr);
    // This folder comes from the records handed over by know(), so the hierarchy holds the PC's
    // folders as well.
    EXPECT_EQ(m_bookmarks->m_pFolders->GetPath(u"pc-1"_qs), u"\\Work"_qs);
}

TEST_F(ReadSourceTest, TheFoldersThePhoneSentJoinTheHierarchiesBeforeTheyAreRead)
{
    m_ready.set();
    know(kBookmarks, "BEGIN:VBKM\r\nUID:pc-1\r\nX-VOSSA-TYPE:FOLDER\r\nTITLE:Work\r\nEND:VBKM\r\n");
    // As the server engine keeps them: a folder may come before its parent.
    receiveFolder(u"k"_qs, u"Kids"_qs, u"t"_qs);
    receiveFolder(u"t"_qs, u"Trips"_qs, u"pc-1"_qs);
    // pc-1 is the folder that know() introduced as "Work". The phone sends it under a new name,
    // and the paths below must use that one.
    receiveFolder(u"pc-1"_qs, u"Office"_qs, u"/"_qs);
    receiveFolder(u"n"_qs, u"News"_qs, u"50000"_qs);
    receiveFolder(u"p"_qs, u"P"_qs, u"q"_qs);
    receiveFolder(u"q"_qs, u"Q"_qs, u"p"_qs);

    // Six folders were received and five are read. The map gives its keys sorted, so this checks
    // which folders come, not their order.
    QMap<QString, QString> records = readByUid(kBookmarks, 0);
    EXPECT_EQ(records.keys(), (QStringList{u"k"_qs, u"p"_qs, u"pc-1"_qs, u"q"_qs, u"t"_qs}))
        << "the feed folder waits for feeds to be synchronised";
    EXPECT_TRUE(records[u"t"_qs].contains(u"|X-VOSSA-PARENTPATH:\\Office|"_qs))
        << records[u"t"_qs].toStdString();
    // The path needs both ancestors, Office and Trips, although k was received before either of
    // them.
    EXPECT_TRUE(records[u"k"_qs].contains(u"|X-VOSSA-PARENTPATH:\\Office\\Trips|"_qs))
        << records[u"k"_qs].toStdString();
    EXPECT_EQ(m_bookmarks->m_pFolders->GetPath(u"pc-1"_qs), u"\\Office"_qs);
    ASSERT_NE(m_bookmarks->m_pRssFolders, nullptr);
    ASSERT_NE(m_bookmarks->m_pRssFolders->FindByUID(u"n"_qs), nullptr);
    // receiveFolder() stored the type as "FOLDER"; the folder gets its new type when it joins the
    // feed hierarchy below 50000.
    EXPECT_EQ(m_bookmarks->m_pRssFolders->FindByUID(u"n"_qs)->FolderType, u"RSS_FOLDER"_qs);
    // p and q are still read as records, as the keys above show, but they get no place in the
    // hierarchy.
    EXPECT_EQ(m_bookmarks->m_pFolders->FindByUID(u"p"_qs), nullptr)
        << "folders whose parents name each other have no place";
}

TEST_F(ReadSourceTest, NestedFeedFoldersComeParentsFirstWhileFeedsAreSynchronised)
{
    constexpr std::uint32_t kFeedsEnabled = 0x10000;
    // Without this option the feed folder is left out of the read, as in the test before.
    m_session.m_SynchSetup.SetBookmarkOptions(kFeedsEnabled);
    m_ready.set();
    // Received from the innermost outwards: Sports in World, World in News. The read has to turn
    // this round.
    receiveFolder(u"s"_qs, u"Sports"_qs, u"w"_qs);
    receiveFolder(u"w"_qs, u"World"_qs, u"n"_qs);
    receiveFolder(u"n"_qs, u"News"_qs, u"50000"_qs);

    // Each path is built from the parents alone: News at the top has "\", World has "\News" and
    // Sports "\News\World". The folder's own name goes into TITLE.
    EXPECT_EQ(read(kBookmarks, 0),
              (QStringList{u"n|X-VOSSA-TYPE:RSS_FOLDER|X-VOSSA-PARENT-UID:50000|"
                           u"X-VOSSA-PARENTPATH:\\|TITLE:News"_qs,
                           u"w|X-VOSSA-TYPE:RSS_FOLDER|X-VOSSA-PARENT-UID:n|"
                           u"X-VOSSA-PARENTPATH:\\News|TITLE:World"_qs,
                           u"s|X-VOSSA-TYPE:RSS_FOLDER|X-VOSSA-PARENT-UID:w|"
                           u"X-VOSSA-PARENTPATH:\\News\\World|TITLE:Sports"_qs}));
}

/// A day counted from today, at nine in the morning, as a record's local date-time.
QString day(int fromToday)
{
    // Counted from the current date because the window moves with it; fixed dates would drift out
    // of the window over time. Without a trailing Z the time counts as local.
    return QDate::currentDate().addDays(fromToday).toString(u"yyyyMMdd'T'090000"_qs);
}

TEST(ReadSourceWindowTest, CalendarRecordsArePlacedByTheirStartEndDueAndLastRepeat)
{
    constexpr std::int16_t kAppointments = 0;
    constexpr std::int16_t kToDos = 3;
    constexpr std::int16_t kMonths = 30;
    syncmodel::CSynchSetup setup;
    // The cases show how far this window reaches: an entry 700 days away lies outside on either
    // side, and so does a series that ended 400 days ago.
    for (const std::int16_t type : {kAppointments, kToDos}) {
        setup.SetStartTime(type, 1, kMonths);
        setup.SetEndTime(type, 1, kMonths);
    }
    // The first eight characters are the date, so this gives a weekly rule whose last day lies 400
    // days back.
    const QString ended = u"W1 SU "_qs + day(-400).left(8) + u"T000000"_qs;
    struct Case
    {
        std::int16_t type;
        QStringList lines;
        WindowPlace place;
    };
    // An entry is before the window only if its last moment is. One that began 700 days ago is
    // inside when it ends in three days or repeats without end, but before it when the repeats
    // stopped 400 days ago. For to-dos DUE is the end, the start stands in when DUE is missing,
    // and one without dates is inside.
    const Case cases[] = {
        {kAppointments, {u"DTSTART:"_qs + day(-700), u"DTEND:"_qs + day(-700)}, kBeforeWindow},
        {kAppointments, {u"DTSTART:"_qs + day(700), u"DTEND:"_qs + day(700)}, kAfterWindow},
        {kAppointments, {u"DTSTART:"_qs + day(0), u"DTEND:"_qs + day(0)}, kInsideWindow},
        // A long entry that reaches into the window, and repeats that do or no longer do.
        {kAppointments, {u"DTSTART:"_qs + day(-700), u"DTEND:"_qs + day(3)}, kInsideWindow},
        {kAppointments, {u"DTSTART:"_qs + day(-700), u"RRULE:W1 SU #0"_qs}, kInsideWindow},
        {kAppointments, {u"DTSTART:"_qs + day(-700), u"RRULE:"_qs + ended}, kBeforeWindow},
        {kAppointments, {u"DTSTART:"_qs + day(700), u"RRULE:W1 SU #0"_qs}, kAfterWindow},
        {kToDos, {u"DUE:"_qs + day(700)}, kAfterWindow},
        {kToDos, {u"DTSTART:"_qs + day(-700), u"DUE:"_qs + day(700)}, kInsideWindow},
        {kToDos, {u"DTSTART:"_qs + day(-700)}, kBeforeWindow},
        {kToDos, {u"SUMMARY:Someday"_qs}, kInsideWindow},
    };
    for (const Case& each : cases) {
        CEntry entry(each.type, each.type == kToDos ? syncmodel::kVTodo : syncmodel::kVEvent);
        for (const QString& line : each.lines)
            entry.GetData()->AddProperty(std::make_unique<syncmodel::CvProperty>(
                line.section(u':', 0, 0), QString(), line.section(u':', 1)));
        EXPECT_EQ(CheckTimeWindow(entry, each.type, setup), each.place)
            << each.lines.join(u' ').toStdString();
    }

    // Without an end unit the window has no end.
    setup.SetEndTime(kAppointments, 0, 0);
    // The same start 700 days ahead was after the window in the table above; now it is inside.
    CEntry later(kAppointments, syncmodel::kVEvent);
    later.GetData()->AddProperty(
        std::make_unique<syncmodel::CvProperty>(u"DTSTART"_qs, QString(), day(700)));
    EXPECT_EQ(CheckTimeWindow(later, kAppointments, setup), kInsideWindow);
}

TEST(ReadSourceWindowTest, ARecordOutsideTheWindowIsWrittenWithAWarning)
{
    platform::NamedEvent ready(u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs);
    ready.set();
    CSMLEngineSession session;
    // Only a start is set. The note dated 4500 is therefore not outside, and a single warning is
    // expected.
    session.m_SynchSetup.SetStartTime(7, 1, 30);
    auto notes = std::make_unique<CSMLSyncSession>();
    notes->m_wDataType = 0x40;
    // The items live on the stack and the sync session's list borrows them, so they have to last
    // until the read is done.
    syncml::CSMLItemObject old, recent;
    // The tuple carries pointers, so the loop fills the two local items and not copies of them.
    for (auto [item, uid, date] : {std::tuple{&old, u"1"_qs, QByteArray("19990101T000000")},
                                   std::tuple{&recent, u"2"_qs, QByteArray("45000101T000000")}}) {
        const QByteArray note =
            "BEGIN:VNOTE\r\nSUMMARY:Plan\r\nLAST-MODIFIED:" + date + "\r\nEND:VNOTE\r\n";
        item->SetSourceLocURI(uid);
        item->SetData(syncmodel::CByteStream(note.constData(), int(note.size())));
        item->SetDataTypeTag(8);
        notes->m_IncomingAddArray.Add(item);
    }
    session.AddSyncSession(std::move(notes));
    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
    application->BindEngineSession(&session, 1, nullptr);
    application->Init2(sink.get(), nullptr, nullptr);

    auto stream = platform::createMemoryStream();
    EXPECT_EQ(application->ReadSource2(sink.get(), stream.get(), 7, 1, {}), 0);
    // An ASSERT, since the search below relies on there being such a record when it uses the
    // iterator.
    ASSERT_EQ(sink->logged(9), 1);
    const auto warning = std::find_if(sink->log.begin(), sink->log.end(),
                                      [](const auto& record) { return record.type == 9; });
    EXPECT_TRUE(warning->text.contains(u"19990101T000000"_qs)) << warning->text.toStdString();
    syncmodel::CvStream reader(stream.get());
    reader.Rewind();
    int read = 0;
    int records = 0;
    while (reader.ReadEntry(7, &read))
        ++records;
    // The old note is written like the other one; the window leads to a warning here, not to an
    // omission.
    EXPECT_EQ(records, 2);
    application->Term2(nullptr);
}

/// The UIDs of the records in the stream, in order.
QStringList uidsIn(platform::IComponent* stream, std::int16_t dataType)
{
    syncmodel::CvStream reader(stream);
    reader.Rewind();
    QStringList uids;
    int status = 0;
    while (std::unique_ptr<CEntry> entry = reader.ReadEntry(dataType, &status))
        uids << entry->GetUid()->GetValue();
    return uids;
}

TEST(ReadSourceHazardsTest, CutRecordsAndHugeCountsFromThePhoneEndTheRead)
{
    constexpr std::int16_t kAppointments = 0;
    constexpr std::int16_t kMonths = 30;
    platform::NamedEvent ready(u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs);
    ready.set();
    CSMLEngineSession session;
    // With a window the last date of every repeat is looked for.
    session.m_SynchSetup.SetStartTime(kAppointments, 1, kMonths);
    session.m_SynchSetup.SetEndTime(kAppointments, 1, kMonths);

    // The lines passed in stand directly before END:VEVENT, so each has to end with CRLF.
    const auto event = [](const QByteArray& lines) {
        return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20270104T090000\r\n"
               "DTEND:20270104T100000\r\n"
               + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    // The counts come close to the largest 32-bit number. 2000000000 daily repeats span about 5.5
    // million years, so walking through them one by one, or working out the last date without a
    // limit, would not end in useful time or would overflow. The alarm has such a count of its
    // own, and the last record breaks off within its start time.
    const std::pair<QString, QByteArray> calendar[] = {
        {u"daily"_qs, event("RRULE:D1 #2000000000\r\nSUMMARY:Daily\r\n")},
        {u"weekly"_qs, event("RRULE:W1 MO TU WE TH FR SA SU #2000000000\r\n")},
        {u"monthly"_qs, event("RRULE:MD1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 #2000000000\r\n")},
        {u"yearly"_qs, event("RRULE:YM1 1 2 3 4 5 6 7 8 9 10 11 12 #2000000000\r\n")},
        {u"alarm"_qs, event("AALARM:20270104T084500;PT5M;2000000000;\r\n")},
        {u"cut"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20270105T0900"},
    };
    // The cut card stands first, so the test also shows that it doesn't swallow the whole one
    // behind it.
    const std::pair<QString, QByteArray> contacts[] = {
        {u"cut-card"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Cut;Carl\r\nTEL;CELL:+1555"},
        {u"whole-card"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Whole;Wim\r\nEND:VCARD\r\n"},
    };
    // Keeps the items of both stores alive, since the lists filled below only borrow them.
    std::vector<std::unique_ptr<syncml::CSMLItemObject>> items;
    // Makes one sync session for each store type; its items get the same data tag as in the
    // fixture's item().
    const auto store = [&](std::uint16_t type, const auto& records) {
        auto made = std::make_unique<CSMLSyncSession>();
        made->m_wDataType = type;
        for (const auto& [uid, data] : records) {
            auto item = std::make_unique<syncml::CSMLItemObject>();
            item->SetSourceLocURI(uid);
            item->SetData(syncmodel::CByteStream(data));
            item->SetDataTypeTag(8);
            made->m_IncomingAddArray.Add(item.get());
            items.push_back(std::move(item));
        }
        session.AddSyncSession(std::move(made));
    };
    store(0x1, calendar);
    store(0x2, contacts);

    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
    application->BindEngineSession(&session, 1, nullptr);
    application->Init2(sink.get(), nullptr, nullptr);
    auto events = platform::createMemoryStream();
    EXPECT_EQ(application->ReadSource2(sink.get(), events.get(), kAppointments, 1, {}), 0);
    // Entries with huge counts are kept, in the order in which the phone sent them, and the read
    // still succeeds.
    EXPECT_EQ(uidsIn(events.get(), kAppointments),
              (QStringList{u"daily"_qs, u"weekly"_qs, u"monthly"_qs, u"yearly"_qs, u"alarm"_qs}))
        << "a record cut before its end is left out";
    auto cards = platform::createMemoryStream();
    EXPECT_EQ(application->ReadSource2(sink.get(), cards.get(), kContacts, 1, {}), 0);
    EXPECT_EQ(uidsIn(cards.get(), kContacts), (QStringList{u"whole-card"_qs}));
    application->Term2(nullptr);
}

} // namespace
