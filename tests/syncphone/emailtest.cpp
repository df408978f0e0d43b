// E-mail between the phone's three message forms and the synchronizer's records: where a message
// lies, whether it was read, and the commands that take the PC's messages to the phone.

#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/itemcommands.h"
#include "syncml/objects/itemobject.h"
#include "syncml/objects/metaobject.h"

#include "syncmodel/setup/devinfrecords.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"

#include "support/engines/recordingsink.h"

#include <gtest/gtest.h>

using namespace duzezudaruzi;
using syncmodel::CEntry;

namespace {

// Record type given both to the phone application's calls and to ReadEntry; a reader given another
// type than the call would parse the stream as a different kind of record.
constexpr std::int16_t kEmail = 6;
// The answer WriteSource2 gives even for a message that is not sent because the phone lacks its
// folder, so a test has to look at the outgoing lists to learn whether a command was made.
constexpr std::int32_t kTaken = 3;
// start() puts one of these three values into m_wDataType, and that choice decides which form of
// message is parsed and written.
constexpr std::uint16_t kPlainMessages = 0x4;
constexpr std::uint16_t kOmaDocuments = 0x400;
constexpr std::uint16_t kSyncHeaderMessages = 0x800;

// The documents test cuts the Date line out by its exact text. If that header changes here without
// changing there, the replace finds nothing and the document keeps a second source for its date.
const QByteArray kMessage = "From: ana@example.org\r\nTo: ben@example.org\r\nSubject: Lunch\r\n"
                            "Date: Tue, 29 Dec 2026 12:00:00 +0000\r\n\r\nAt one?\r\n";

// Builds the array from pointer and length, so the copy doesn't depend on a terminating zero and
// stays valid after the stream is gone.
QByteArray bytesOf(const syncmodel::CByteStream& data)
{
    return {reinterpret_cast<const char*>(data.GetData()), data.GetLength()};
}

/// "UID|NAME:value|..." of a record, properties sorted, so that tests need not know the order in
/// which the conversion adds them.
QString lineOf(const CEntry& entry)
{
    QStringList properties;
    for (int i = 0; i < entry.GetData()->GetCount(); ++i) {
        const auto* p = entry.GetData()->GetAt(i);
        properties << p->GetName() + u':' + p->GetValue();
    }
    // DATE sorts before STATUS, so the record of e-2 reads "e-2|DATE:20261229T120000Z|STATUS:READ"
    // whichever property the conversion added first.
    properties.sort();
    // The UID is put in front after the sort, which is what lets the tests check it with
    // startsWith.
    return (QStringList{entry.GetUid()->GetValue()} + properties).join(u'|');
}

QString valueOf(const CEntry& entry, const QString& name)
{
    // A missing property gives "(none)" rather than an empty string, so it can be told from a
    // property that is present with an empty value.
    const auto* property = entry.GetData()->Find(name);
    return property ? property->GetValue() : u"(none)"_qs;
}

// Ownership is split: m_session owns the sync session that m_email points to, m_items owns the
// items that the incoming lists borrow, and m_store is lent to the sync session. m_application is
// declared last, so its pointer is dropped first, while the session and the sink it was bound to
// still exist.
class EmailTest : public ::testing::Test
{
protected:
    // Each test calls this before anything else: until then m_email is null and the application
    // has no session.
    void start(std::uint16_t storeType, bool hierarchical = false)
    {
        auto email = std::make_unique<CSMLSyncSession>();
        email->m_wDataType = storeType;
        email->m_nSyncMode = 1;
        // The expected targets of new messages, "Mail/Sent" and "Mail/Draft", begin with this
        // name.
        email->m_strClientURI = u"Mail"_qs;
        m_store.Hierarchical = hierarchical ? 1 : 0;
        email->m_pClientDataStore = &m_store;
        // Taken before the move below, which leaves the local pointer null.
        m_email = email.get();
        m_session.AddSyncSession(std::move(email));

        auto folders = std::make_unique<syncmodel::CSyncMLFolders>();
        folders->CreateList();
        // Only these three folders are known to the phone. Other tests rely on "f-new" and
        // "Outbox" being absent, so adding either here would change what they show.
        for (const auto& [uid, name] :
             {std::pair{u"f-in"_qs, u"Inbox"_qs}, std::pair{u"f-sent"_qs, u"Sent"_qs},
              std::pair{u"f-arch"_qs, u"Archive"_qs}}) {
            auto folder = std::make_unique<syncmodel::CSyncMLFolderInfo>();
            folder->FolderUID = uid;
            folder->FolderName = name;
            folder->FolderType = name;
            folders->Folders->Add(std::move(folder));
        }
        folders->Reindex();
        m_session.m_SyncMLSetup.SetFolders(std::move(folders));

        // A null transport is bound, so these tests run without any connection. Binding comes
        // before Init2, which gets the sink whose log the tests count.
        m_application->BindEngineSession(&m_session, 1, nullptr);
        m_application->Init2(m_sink.get(), nullptr, nullptr);
    }

    // Returns a reference to the new item. It stays valid when later calls make m_items grow,
    // because the vector then moves the owning pointers and not the items; one test holds such a
    // reference across further calls.
    syncml::CSMLItemObject& item(CBorrowedObjectArray& list, const QString& uid,
                                 const QByteArray& data, const QString& parent = {})
    {
        auto object = std::make_unique<syncml::CSMLItemObject>();
        object->SetSourceLocURI(uid);
        object->SetSourceParentLocURI(parent);
        object->SetData(syncmodel::CByteStream(data.constData(), int(data.size())));
        object->SetDataTypeTag(8);
        // The list takes the raw pointer, so the item must move into m_items, which keeps it alive
        // for the rest of the test.
        list.Add(object.get());
        m_items.push_back(std::move(object));
        return *m_items.back();
    }

    // The tests use selector 1 for the add list, 0 for the replace list and 2 for the field-level
    // replace list. The result is checked with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    QStringList read(std::int16_t selector)
    {
        // Signalled before the call, since ReadSource2 waits on this event for the phone's
        // package.
        m_ready.set();
        auto stream = platform::createMemoryStream();
        EXPECT_EQ(m_application->ReadSource2(nullptr, stream.get(), kEmail, selector, {}), 0);
        syncmodel::CvStream reader(stream.get());
        // The stream stands behind the records just written, so reading has to begin again at its
        // start.
        reader.Rewind();
        QStringList records;
        int status = 0;
        // ReadEntry gives null when there is no further record, which ends the loop; an empty
        // stream therefore gives an empty list.
        while (std::unique_ptr<CEntry> entry = reader.ReadEntry(kEmail, &status))
            records << lineOf(*entry);
        return records;
    }

    /// A record as the synchronizer hands it over, and the UID it is answered with.
    QString write(std::int16_t action, const QByteArray& properties, std::int32_t* result = nullptr)
    {
        // The properties are joined directly to "END:VMEMO", so the caller must close its last
        // line with CRLF or the two run together.
        const QByteArray record = "BEGIN:VMAIL\r\nVERSION:1.0\r\nBEGIN:VMEMO\r\n" + properties
                                  + "END:VMEMO\r\nEND:VMAIL\r\n";
        // One stream serves both ways: it carries the record in, and the record with the answered
        // UID is read back from it below.
        auto stream = platform::createMemoryStream(record);
        // With action 1 the tests look for the result in the add list, with 2 in the replace or
        // move list.
        const std::int32_t answer =
            m_application->WriteSource2(m_sink.get(), stream.get(), kEmail, action, {});
        if (result)
            *result = answer;
        syncmodel::CvStream reader(stream.get());
        reader.Rewind();
        int status = 0;
        const std::unique_ptr<CEntry> entry = reader.ReadEntry(kEmail, &status);
        // A stream without a record gives an empty UID, so a missing answer shows up as a failed
        // comparison and not as a null access.
        return entry ? entry->GetUid()->GetValue() : QString();
    }

    // Gives null both for an index past the end and for a command of another class, so the callers
    // check it with ASSERT before they use it.
    template<typename Command>
    Command* command(syncmodel::CXMLObjectArray& list, int index)
    {
        return index < list.GetSize() ? dynamic_cast<Command*>(list.GetAt(index)) : nullptr;
    }

    // Holding the event for the life of the fixture keeps its name in existence, so that
    // ReadSource2 can find it by that name.
    platform::NamedEvent m_ready{u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs};
    syncmodel::CDataStore m_store;
    CSMLEngineSession m_session;
    CSMLSyncSession* m_email = nullptr;
    std::vector<std::unique_ptr<syncml::CSMLItemObject>> m_items;
    platform::ComponentPtr<support::RecordingSink> m_sink{new support::RecordingSink};
    platform::ComponentPtr<CSynchApp2> m_application{new CSynchApp2};
};

// The folder is the middle part of the LocURI, matched without regard to case: "Mail/INBOX/17"
// gives <Inbox>. The UID keeps the LocURI as the phone spelled it.
TEST_F(EmailTest, PlainMessagesTakeTheirFolderFromTheLocUriAndTheirStateFromTheMeta)
{
    start(kPlainMessages);
    item(m_email->m_IncomingAddArray, u"Mail/INBOX/17"_qs, kMessage).CreateMeta();
    // item() appends, so back() is the message 17 made on the line above; the other three have no
    // meta.
    m_items.back()->GetMeta()->SetMark(u"read"_qs);
    item(m_email->m_IncomingAddArray, u"Mail/Sent/18"_qs, kMessage);
    item(m_email->m_IncomingAddArray, u"Inbox/19"_qs, kMessage);
    item(m_email->m_IncomingAddArray, u"20"_qs, kMessage);

    const QStringList records = read(1);
    // An ASSERT, because the lines below index the records and would run past the end of a shorter
    // list.
    ASSERT_EQ(records.size(), 4);
    EXPECT_TRUE(records[0].startsWith(u"Mail/INBOX/17|"_qs)) << records[0].toStdString();
    // The closing bar needs another property behind the folder; STATUS and SUBJECT both sort after
    // FOLDER.
    EXPECT_TRUE(records[0].contains(u"|FOLDER:<Inbox>|"_qs)) << records[0].toStdString();
    EXPECT_TRUE(records[0].contains(u"|SUBJECT:Lunch"_qs)) << records[0].toStdString();
    EXPECT_TRUE(records[0].contains(u"|STATUS:READ"_qs)) << records[0].toStdString();
    EXPECT_TRUE(records[1].contains(u"|FOLDER:<Sent>|"_qs)) << records[1].toStdString();
    // One "/" names no folder; none at all still gives the phone's identifier.
    EXPECT_FALSE(records[2].contains(u"FOLDER"_qs)) << records[2].toStdString();
    EXPECT_TRUE(records[2].startsWith(u"Inbox/19|"_qs));
    EXPECT_TRUE(records[3].startsWith(u"20|"_qs)) << records[3].toStdString();
}

// "m-1" has no folder part, so folder and state can only come from the X-Sync lines before the
// message: "draft" is read as <Draft> and a read value of "false" as UNREAD.
TEST_F(EmailTest, SyncHeaderMessagesKeepTheirOwnFolderAndState)
{
    start(kSyncHeaderMessages);
    item(m_email->m_IncomingAddArray, u"m-1"_qs,
         "X-Sync-Message-Read: false\r\nX-Sync-Parent-Folder: draft\r\n" + kMessage);
    const QStringList records = read(1);
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].startsWith(u"m-1|"_qs));
    EXPECT_TRUE(records[0].contains(u"|FOLDER:<Draft>|"_qs)) << records[0].toStdString();
    EXPECT_TRUE(records[0].contains(u"|STATUS:UNREAD"_qs)) << records[0].toStdString();
}

TEST_F(EmailTest, DocumentsGiveTheFolderByTheirParentAndAStateChangeIsReadAsOne)
{
    start(kOmaDocuments, true);
    // The copy is needed because replace() changes its array in place and kMessage is const. With
    // the Date header gone, the date in the record has to come from the modified element.
    const QByteArray whole =
        "<Email><read>false</read><modified>20261229T110000Z</modified>"
        "<emailitem><![CDATA["
        + QByteArray(kMessage).replace("Date: Tue, 29 Dec 2026 12:00:00 +0000\r\n", "")
        + "]]></emailitem></Email>";
    item(m_email->m_IncomingReplaceArray, u"e-1"_qs, whole, u"f-sent"_qs);
    // No emailitem element: this is what marks the document as a change of state.
    item(m_email->m_IncomingReplaceArray, u"e-2"_qs,
         "<Email><read>true</read><modified>20261229T120000Z</modified></Email>", u"f-in"_qs);
    // Cut off inside its first element. It gives a record neither in the full read nor in the
    // later read of changed fields.
    item(m_email->m_IncomingReplaceArray, u"e-3"_qs, "<Email><emailitem>", u"f-in"_qs);

    const QStringList all = read(0);
    ASSERT_EQ(all.size(), 1) << all.join(u"\n"_qs).toStdString();
    EXPECT_TRUE(all[0].startsWith(u"e-1|"_qs));
    EXPECT_TRUE(all[0].contains(u"|FOLDER:<Sent>|"_qs)) << all[0].toStdString();
    EXPECT_TRUE(all[0].contains(u"|STATUS:UNREAD"_qs)) << all[0].toStdString();
    // The prefix stops after the tens of the day, so the exact day and the hour are left open.
    EXPECT_TRUE(all[0].contains(u"|DATE:2026122"_qs)) << all[0].toStdString();
    // The state-only document left the full read for the read of changed fields.
    EXPECT_EQ(m_email->m_IncomingReplaceArray.GetAt(1), nullptr);
    ASSERT_EQ(m_email->m_IncomingFieldLevelReplaceArray.GetSize(), 1);

    // This works only after read(0), which put e-2 into the field-level list. The record has no
    // FOLDER, although the item names f-in as its parent.
    EXPECT_EQ(read(2), (QStringList{u"e-2|DATE:20261229T120000Z|STATUS:READ"_qs}));
}

TEST_F(EmailTest, MessagesWithoutDataReportTheirNewFolderAndState)
{
    start(kOmaDocuments, true);
    syncml::CSMLItemObject& moved =
        item(m_email->m_IncomingFieldLevelReplaceArray, u"e-4"_qs, {}, u"f-sent"_qs);
    moved.CreateMeta();
    moved.GetMeta()->SetMark(u"unread"_qs);
    // With no data, parent or mark there is nothing to report, so e-5 is missing from the expected
    // records.
    item(m_email->m_IncomingFieldLevelReplaceArray, u"e-5"_qs, {});
    // A folder that the phone never announced keeps its identifier.
    item(m_email->m_IncomingFieldLevelReplaceArray, u"e-6"_qs, {}, u"f-new"_qs);
    // The folder by the name a whole message of it is read with.
    EXPECT_EQ(read(2),
              (QStringList{u"e-4|FOLDER:<Sent>|STATUS:UNREAD"_qs, u"e-6|FOLDER:f-new"_qs}));
}

// A new message is addressed to its folder alone, while a changed one keeps its identifier and has
// just the folder part of its LocURI exchanged.
TEST_F(EmailTest, PlainMessagesGoToTheirFolderOfTheStore)
{
    start(kPlainMessages);
    // The answered UID is also the source LocURI of the item sent, as checked below, so both sides
    // name the new message alike.
    EXPECT_EQ(write(1, "UID:pc-1\r\nFROM:ana@example.org\r\nSUBJECT:Lunch\r\nSTATUS:UNREAD\r\n"
                       "FOLDER:<Sent>\r\nBODY:At one?\r\n"),
              u"./b"_qs);
    auto* add = command<syncml::CSMLAddObject>(m_email->m_OutgoingAddArray, 0);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetMeta()->GetType(), u"message/x-rfc822"_qs);
    const syncml::CSMLItemObject& sent = *add->GetItems()->GetAt(0);
    EXPECT_EQ(sent.GetTargetLocURI(), u"Mail/Sent"_qs);
    EXPECT_EQ(sent.GetSourceLocURI(), u"./b"_qs);
    ASSERT_NE(sent.GetMeta(), nullptr);
    EXPECT_EQ(sent.GetMeta()->GetMark(), u"unread"_qs);
    EXPECT_TRUE(bytesOf(sent.GetData()).contains("Subject: Lunch\r\n"))
        << bytesOf(sent.GetData()).toStdString();

    struct Case
    {
        QByteArray uid;
        QString target;
    };
    // For "Mail/Inbox/17" the middle part becomes Sent and the number stays. Message 18 is there
    // already, and "Inbox/19" and "20" have no folder part to exchange, so they go out unchanged
    // in spite of FOLDER:<Sent>.
    const Case cases[] = {{"Mail/Inbox/17", u"Mail/Sent/17"_qs},
                          {"Mail/Sent/18", u"Mail/Sent/18"_qs},
                          {"Inbox/19", u"Inbox/19"_qs},
                          {"20", u"20"_qs}};
    for (int i = 0; i < 4; ++i) {
        write(2, "UID:" + cases[i].uid + "\r\nSUBJECT:Lunch\r\nFOLDER:<Sent>\r\n");
        // Each write appends one command, so write i is found at index i and the change of state
        // after the loop at index 4.
        auto* replace = command<syncml::CSMLReplaceObject>(m_email->m_OutgoingReplaceArray, i);
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->GetItems()->GetAt(0)->GetTargetLocURI(), cases[i].target);
    }
    // A change of the read state alone sends no message text.
    write(2 | 0x800, "UID:Mail/Inbox/21\r\nSTATUS:READ\r\nFOLDER:<Inbox>\r\n");
    auto* state = command<syncml::CSMLReplaceObject>(m_email->m_OutgoingReplaceArray, 4);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->GetItems()->GetAt(0)->GetData().IsEmpty());
    EXPECT_EQ(state->GetItems()->GetAt(0)->GetMeta()->GetMark(), u"read"_qs);
}

TEST_F(EmailTest, PlainMessagesAreWrittenUnderTheFolderNamesThePhoneReadsIn)
{
    start(kPlainMessages);
    item(m_email->m_IncomingAddArray, u"Mail/DRAFT/30"_qs, kMessage);
    const QStringList records = read(1);
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].contains(u"|FOLDER:<Draft>|"_qs)) << records[0].toStdString();

    write(1, "UID:pc-2\r\nSUBJECT:Plan\r\nFOLDER:<Draft>\r\nBODY:Later\r\n");
    auto* add = command<syncml::CSMLAddObject>(m_email->m_OutgoingAddArray, 0);
    ASSERT_NE(add, nullptr);
    // A new message gets the folder as "Draft", although the phone's own LocURI had it as "DRAFT".
    EXPECT_EQ(add->GetItems()->GetAt(0)->GetTargetLocURI(), u"Mail/Draft"_qs);

    // A message that stays in its folder keeps the LocURI the phone gave it, in its own case.
    struct Case
    {
        QByteArray uid;
        QByteArray folder;
        QString target;
    };
    // DRAFT and <Draft> count as the same folder, so the first LocURI is left alone; a comparison
    // by case would turn it into "Mail/Draft/30" and address a message the phone doesn't know.
    // Only message 32 really changes folder.
    const Case cases[] = {{"Mail/DRAFT/30", "<Draft>", u"Mail/DRAFT/30"_qs},
                          {"Mail/INBOX/31", "<Inbox>", u"Mail/INBOX/31"_qs},
                          {"Mail/DRAFT/32", "<Sent>", u"Mail/Sent/32"_qs}};
    for (int i = 0; i < 3; ++i) {
        write(2, "UID:" + cases[i].uid + "\r\nSUBJECT:Plan\r\nFOLDER:" + cases[i].folder + "\r\n");
        auto* replace = command<syncml::CSMLReplaceObject>(m_email->m_OutgoingReplaceArray, i);
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->GetItems()->GetAt(0)->GetTargetLocURI(), cases[i].target);
    }
}

TEST_F(EmailTest, DocumentsGoToAFolderOfThePhoneOrAreNotSent)
{
    start(kOmaDocuments, true);
    EXPECT_EQ(write(1, "UID:pc-1\r\nSUBJECT:Lunch\r\nSTATUS:READ\r\nFOLDER:<Sent>\r\n"
                       "DATE:20261229T120000Z\r\nBODY:At one?\r\n"),
              u"./b"_qs);
    auto* add = command<syncml::CSMLAddObject>(m_email->m_OutgoingAddArray, 0);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetMeta()->GetType(), u"application/vnd.omads-email+xml"_qs);
    EXPECT_EQ(add->GetMeta()->GetVersion(), u"1.2"_qs);
    const syncml::CSMLItemObject& sent = *add->GetItems()->GetAt(0);
    // The PC's name <Sent> is looked up in the folders from start() and sent as the phone's
    // identifier.
    EXPECT_EQ(sent.GetTargetParentLocURI(), u"f-sent"_qs);
    const QByteArray document = bytesOf(sent.GetData());
    EXPECT_TRUE(document.startsWith("<Email><read>true</read>")) << document.toStdString();
    EXPECT_TRUE(document.contains("<created>20261229T120000Z</created>")) << document.toStdString();
    EXPECT_TRUE(document.contains("Subject: Lunch")) << document.toStdString();

    // A folder the phone does not have: answered, logged, never sent.
    std::int32_t result = 0;
    EXPECT_EQ(write(1, "UID:pc-2\r\nSUBJECT:Lost\r\nFOLDER:<Outbox>\r\n", &result), u"./c"_qs);
    EXPECT_EQ(result, kTaken);
    // Still the one command of pc-1. The status list below grows to two all the same, because the
    // unsent message gets its entry as well.
    EXPECT_EQ(m_email->m_OutgoingAddArray.GetSize(), 1);
    EXPECT_EQ(m_email->m_EntryStatuses.GetSize(), 2);
    EXPECT_EQ(m_sink->logged(9), 1);
}

TEST_F(EmailTest, AMessageThatOnlyChangedFolderMovesAndTheAnswerKeepsItsFolder)
{
    start(kOmaDocuments, true);
    // FOLDER and X-VOSSA-ORIG-FOLDER differ, which makes this a Move in place of a Replace.
    write(2, "UID:e-7\r\nSUBJECT:Lunch\r\nFOLDER:<Sent>\r\nX-VOSSA-ORIG-FOLDER:<Inbox>\r\n");
    EXPECT_EQ(m_email->m_OutgoingReplaceArray.GetSize(), 0);
    auto* move = command<syncml::CSMLMoveObject>(m_email->m_OutgoingMoveArray, 0);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetItems()->GetAt(0)->GetTargetLocURI(), u"e-7"_qs);
    // Into the folder by the phone's own identifier, as for an Add.
    EXPECT_EQ(move->GetItems()->GetAt(0)->GetTargetParentLocURI(), u"f-sent"_qs);
    ASSERT_NE(move->GetEntryStatus(), nullptr);

    // Once the phone took it, the synchronizer learns the folder as the phone now keeps it.
    move->GetEntryStatus()->m_hrStatus = 0;
    // UpdateSource2 has an event of its own, separate from the one for reading, so m_ready would
    // not serve here.
    platform::NamedEvent answered(u"Kavrel.Quenlo.SyncML.UpdateSource2.Event"_qs);
    answered.set();
    // Just the UID goes in. The folder and subject found in the answer must therefore come from
    // what was kept of the earlier write.
    auto stream = platform::createMemoryStream(
        "BEGIN:VMAIL\r\nVERSION:1.0\r\nBEGIN:VMEMO\r\nUID:e-7\r\nEND:VMEMO\r\nEND:VMAIL\r\n");
    EXPECT_EQ(m_application->UpdateSource2(nullptr, stream.get(), kEmail, 2, {}), 0);
    syncmodel::CvStream reader(stream.get());
    reader.Rewind();
    int status = 0;
    const std::unique_ptr<CEntry> kept = reader.ReadEntry(kEmail, &status);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetUid()->GetValue(), u"e-7"_qs);
    // The answer carries the bracketed folder name, not the identifier f-sent that went to the
    // phone.
    EXPECT_EQ(valueOf(*kept, u"FOLDER"_qs), u"<Sent>"_qs);
    EXPECT_EQ(valueOf(*kept, u"SUBJECT"_qs), u"Lunch"_qs);

    // A folder that the phone named itself, when the message moved there on the phone, is
    // its identifier already.
    write(2, "UID:e-8\r\nSUBJECT:Old\r\nFOLDER:f-arch\r\nX-VOSSA-ORIG-FOLDER:<Inbox>\r\n");
    // Index 1, since the Move of e-7 is still in the list.
    auto* back = command<syncml::CSMLMoveObject>(m_email->m_OutgoingMoveArray, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetItems()->GetAt(0)->GetTargetParentLocURI(), u"f-arch"_qs);
}

} // namespace
