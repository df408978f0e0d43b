// The engine session's list of sync sessions, a sync session's queues and the look-ups of sent
// commands and entries.

#include "sync/duzezudaruzi/server/controller/controller.h"
#include "sync/duzezudaruzi/server/processing/processing.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"
#include "sync/duzezudaruzi/server/session/messageids.h"

#include "syncmodel/names/vobjectnames.h"
#include "syncmodel/setup/devinfrecords.h"

#include "syncml/commands/ardbaseobject.h"

#include "syncmodel/devinf/ctcap12object.h"
#include "syncmodel/devinf/datastoreobject.h"

#include <gtest/gtest.h>

using namespace duzezudaruzi;

namespace {

// Only the two URIs are set; a test that needs a data type or a flag sets it before the session is
// handed to a list, which then owns it.
std::unique_ptr<CSMLSyncSession> makeSession(const QString& client, const QString& server)
{
    auto session = std::make_unique<CSMLSyncSession>();
    session->m_strClientURI = client;
    session->m_strServerURI = server;
    return session;
}

// A URI matches whatever its case and with or without one leading "./", on the stored side as well
// as in the argument. When several sessions match, the one added first is expected.
TEST(EngineSession, FindsSessionsByEitherURIFirstAddedFirst)
{
    CSMLEngineSession engine;
    ASSERT_EQ(engine.AddSyncSession(makeSession(u"Contacts"_qs, u"./card"_qs)), 0);
    ASSERT_EQ(engine.AddSyncSession(makeSession(u"./contacts"_qs, u"cal"_qs)), 0);
    // A null session is refused and leaves no empty place in the list: the size of 1 after the one
    // removal below counts only the two real sessions.
    EXPECT_EQ(engine.AddSyncSession(nullptr), syncmodel::E_FAIL);

    CSMLSyncSession* first = engine.GetSyncSessions()->GetAt(0);
    // Both client URIs, "Contacts" and "./contacts", equal the key once case and "./" are set
    // aside, so only the order of adding decides.
    EXPECT_EQ(engine.FindSyncSession(u"./CONTACTS"_qs), first);
    EXPECT_EQ(engine.FindSyncSessionByFirstURI(u"Card"_qs), first);
    EXPECT_EQ(engine.FindSyncSessionByFirstURI(u"./Cal"_qs), engine.GetSyncSessions()->GetAt(1));
    // Just one "./" is dropped: ".//cal" becomes "/cal", which is not "cal".
    EXPECT_EQ(engine.FindSyncSessionByFirstURI(u".//cal"_qs), nullptr);

    CSMLSyncSession stranger;
    // Removal gives 1 when nothing was removed, null included, and 0 on success. The stranger
    // lives on the stack, so the engine must leave it alone. After the successful removal `first`
    // is not used again, as the engine owned that session.
    EXPECT_EQ(engine.RemoveSyncSession(&stranger), 1);
    EXPECT_EQ(engine.RemoveSyncSession(nullptr), 1);
    EXPECT_EQ(engine.RemoveSyncSession(first), 0);
    EXPECT_EQ(engine.GetSyncSessions()->GetSize(), 1);

    // Reset leaves an engine that can go on: a look-up finds nothing instead of failing on a
    // missing list, and a session can be added without any further preparation.
    engine.Reset();
    EXPECT_EQ(engine.FindSyncSession(u"contacts"_qs), nullptr);
    EXPECT_EQ(engine.AddSyncSession(makeSession(u"a"_qs, u"b"_qs)), 0);
}

// A question about all sessions is true of an empty list, so a caller that needs at least one
// failed or stopped session has to check the size as well.
TEST(EngineSession, EmptyListCountsAsAllDoneAndMasksFindByBit)
{
    CSMLSyncSessionArray sessions;
    EXPECT_TRUE(sessions.AllFailed());
    EXPECT_TRUE(sessions.AllStopped());
    EXPECT_TRUE(sessions.AllInClientDevInf());

    auto contacts = makeSession(u"c"_qs, u"C"_qs);
    contacts->m_wDataType = _CONTACT_DT_;
    auto calendar = makeSession(u"e"_qs, u"E"_qs);
    calendar->m_wDataType = kAgendaAndTodo;
    calendar->m_bFailed = 1;
    sessions.Add(std::move(contacts));
    sessions.Add(std::move(calendar));
    // The mask of one index finds the first session whose type has that bit: index 3 gives the
    // calendar, 4 the contacts, and 6 neither of them.
    EXPECT_EQ(sessions.FindByDataType(std::int16_t(DataTypeMaskOfIndex(3))), sessions.GetAt(1));
    EXPECT_EQ(sessions.FindByDataType(std::int16_t(DataTypeMaskOfIndex(4))), sessions.GetAt(0));
    EXPECT_EQ(sessions.FindByDataType(std::int16_t(DataTypeMaskOfIndex(6))), nullptr);
    // Only the calendar session has failed; one that has not is enough to make the answer false.
    EXPECT_FALSE(sessions.AllFailed());
}

// The item's source is the element's own ID and its target parent is the folder it goes into;
// these two link the queued commands into a tree. CreateItems has to come first, since a new Add
// has no item list for GetItems to return.
std::unique_ptr<syncml::CSMLAddObject> makeAdd(const QString& source, const QString& parent)
{
    auto add = std::make_unique<syncml::CSMLAddObject>();
    add->CreateItems();
    auto item = std::make_unique<syncml::CSMLItemObject>();
    item->SetSourceLocURI(source);
    item->SetTargetParentLocURI(parent);
    add->GetItems()->Add(std::move(item));
    return add;
}

// Lists the queued commands by the source of their first item, in queue order, with "-" for an Add
// that has no item list.
QStringList sources(const syncmodel::CXMLObjectArray& adds)
{
    QStringList result;
    for (const auto& command : adds) {
        auto* add = dynamic_cast<syncml::CSMLAddObject*>(command.get());
        result.append(add->GetItems() ? add->GetItems()->GetAt(0)->GetSourceLocURI() : u"-"_qs);
    }
    return result;
}

// The queue holds F1 below F, F2 below F1, and G below another parent. The refused folder F is not
// queued itself: the walk looks for commands that name it as parent, then for those that name the
// folders it has just withdrawn.
TEST(SyncSession, WithdrawingARefusedFolderTakesWhatLiesBelowIt)
{
    CSMLSyncSession session;
    session.m_OutgoingHierarchyAddArray.Add(makeAdd(u"F1"_qs, u"F"_qs));
    session.m_OutgoingHierarchyAddArray.Add(makeAdd(u"G"_qs, u"root"_qs));
    // F2 names F1 and not F, so it goes only if the walk carries on from each folder it removes.
    session.m_OutgoingHierarchyAddArray.Add(makeAdd(u"F2"_qs, u"F1"_qs));
    // An Add without items has no parent to compare; the walk has to pass over it and leave it
    // queued.
    session.m_OutgoingHierarchyAddArray.Add(std::make_unique<syncml::CSMLAddObject>());
    session.m_OutgoingHierarchyAddArray.Add(makeAdd(u"loop"_qs, u"loop"_qs));
    session.m_OutgoingAddArray.Add(makeAdd(u"e1"_qs, u"F"_qs));
    session.m_OutgoingAddArray.Add(makeAdd(u"e2"_qs, u"G"_qs));
    session.m_OutgoingAddArray.Add(makeAdd(u"e3"_qs, u"F"_qs));

    // F takes F1, and F1 takes F2. Among the entries, e1 and e3 name F and go, while e2 lies in G
    // and stays. What is left keeps its order.
    EXPECT_EQ(session.RemoveOutgoingHierarchy(u"F"_qs), 1);
    EXPECT_EQ(sources(session.m_OutgoingHierarchyAddArray),
              QStringList({u"G"_qs, u"-"_qs, u"loop"_qs}));
    EXPECT_EQ(sources(session.m_OutgoingAddArray), QStringList({u"e2"_qs}));

    // A folder that names itself as its parent ends the walk.
    session.RemoveOutgoingHierarchy(u"loop"_qs);
    // The folder "loop" counts as lying below itself, so it is withdrawn although only what is
    // below the named folder is looked for.
    EXPECT_EQ(sources(session.m_OutgoingHierarchyAddArray), QStringList({u"G"_qs, u"-"_qs}));
}

// The incoming array only borrows its commands, while the outgoing one owns them. If Reset deleted
// a borrowed command, `received` would delete it a second time at the end of the test.
TEST(SyncSession, ResetForgetsReceivedElementsAndDeletesQueuedOnes)
{
    // Declared before the session, so that it is destroyed after it and the borrowed pointer stays
    // valid for the session's whole life.
    syncmodel::CXMLObjectArray received;
    received.Add(std::make_unique<syncml::CSMLAddObject>());
    CSMLSyncSession session;
    session.m_IncomingAddArray.Add(received.GetAt(0));
    session.m_OutgoingAddArray.Add(std::make_unique<syncml::CSMLAddObject>());
    session.m_pKnownIDs = std::make_unique<CIdentifierList>();
    session.m_pKnownIDs->Add(u"00000001"_qs);
    session.m_nFreeIDs = 3;
    EXPECT_TRUE(session.IsKnownID(u"00000001"_qs));
    EXPECT_FALSE(session.IsKnownID(u"00000002"_qs));

    session.Reset();
    EXPECT_EQ(session.m_IncomingAddArray.GetSize(), 0);
    EXPECT_EQ(session.m_OutgoingAddArray.GetSize(), 0);
    EXPECT_FALSE(session.IsKnownID(u"00000001"_qs));
    // The count goes back to -1, not to 0, so that "not known" differs from "no free IDs left".
    EXPECT_EQ(session.m_nFreeIDs, -1);
    EXPECT_EQ(received.GetSize(), 1);
}

// A null UID gives an entry without a UID property, whereas an empty string that is not null would
// still give it one. The status takes over the entry and starts as pending.
std::unique_ptr<syncml::CEntryStatusObject> makeStatus(const QString& uid)
{
    auto entry = std::make_unique<syncmodel::CEntry>(0, 2);
    entry->SetUid(uid.isNull()
                      ? nullptr
                      : std::make_unique<syncmodel::CvProperty>(u"UID"_qs, QString(), uid));
    return std::make_unique<syncml::CEntryStatusObject>(QString(), uid, nullptr, std::move(entry),
                                                        syncml::kEntryPending);
}

// CmdID 3 occurs in messages 2 and 3, so a command is identified only by message number and CmdID
// together. The records point at statuses that the array `statuses` owns, which therefore has to
// outlive them.
TEST(StatusBookkeeping, StatusesFindTheirCommandByMessageAndCommand)
{
    CEntryStatusObjectArray statuses;
    statuses.Add(makeStatus(u"A"_qs));
    statuses.Add(makeStatus(u"B"_qs));
    CMessageIDArrayObjectArray messages;
    RecordSentCommand(messages, 2, u"3"_qs, statuses.GetAt(0));
    RecordSentCommand(messages, 3, u"3"_qs, statuses.GetAt(1));
    // A command may be recorded without a status. Its look-up gives null, just as for a message
    // that was never recorded, so null does not tell the two apart.
    RecordSentCommand(messages, 3, u"4"_qs, nullptr);

    // Recording also writes the CmdID into the status itself.
    EXPECT_EQ(statuses.GetAt(0)->m_strCmdID, u"3"_qs);
    EXPECT_EQ(LookupEntryStatus(messages, 2, u"3"_qs), statuses.GetAt(0));
    EXPECT_EQ(LookupEntryStatus(messages, 3, u"3"_qs), statuses.GetAt(1));
    EXPECT_EQ(LookupEntryStatus(messages, 3, u"4"_qs), nullptr);
    EXPECT_EQ(LookupEntryStatus(messages, 4, u"3"_qs), nullptr);
    // CmdIDs are compared as text, not as numbers: "03" does not find "3".
    EXPECT_EQ(LookupEntryStatus(messages, 2, u"03"_qs), nullptr);

    // A second recording of one CmdID in one message updates its record.
    RecordSentCommand(messages, 2, u"3"_qs, statuses.GetAt(1));
    EXPECT_EQ(messages.Find(2)->m_CmdIDs.GetSize(), 1);
    EXPECT_EQ(LookupEntryStatus(messages, 2, u"3"_qs), statuses.GetAt(1));
}

// Of two records with the same key the earlier one is found. The record in the middle has an entry
// but no UID and must not stop the search.
TEST(StatusBookkeeping, EntryKeySkipsRecordsWithoutEntryOrUid)
{
    CEntryStatusObjectArray statuses;
    statuses.Add(makeStatus(u"K"_qs));
    statuses.Add(makeStatus(QString()));
    statuses.Add(makeStatus(u"K"_qs));
    EXPECT_EQ(FindEntryStatusByEntryKey(statuses, u"K"_qs), statuses.GetAt(0));

    // The status was itself built with "K", yet without its entry it is no longer found: the key
    // is read from the entry's UID property, and the search moves on to the third record.
    statuses.GetAt(0)->m_pEntry.reset();
    EXPECT_EQ(FindEntryStatusByEntryKey(statuses, u"K"_qs), statuses.GetAt(2));
    // Unlike the URIs of the sessions, entry keys are compared with case.
    EXPECT_EQ(FindEntryStatusByEntryKey(statuses, u"k"_qs), nullptr);
    // A null key finds nothing, not even the record that has no UID.
    EXPECT_EQ(FindEntryStatusByEntryKey(statuses, QString()), nullptr);
}

struct ContentTypeCase
{
    const char16_t* contentType;
    std::uint16_t dataType;
};

// The whole string has to match, apart from case. "text/x-vcard; charset=UTF-8" therefore gives 0,
// the result for no data type, and a caller has to cut off parameters first.
TEST(DataTypes, ContentTypesReadWholeAndCaseBlind)
{
    const ContentTypeCase cases[] = {
        {u"TEXT/X-VCARD", _CONTACT_DT_},
        {u"text/vcard", _CONTACT_DT_},
        {u"text/vNote", _VNOTE_JOTTER_DT_},
        {u"TEXT/VNOTE", _VNOTE_JOTTER_DT_},
        {u"text/calendar", kAgendaAndTodo},
        {u"text/x-vcard; charset=UTF-8", 0},
        {u"message/rfc822", _ALT_RFC822_EMAIL_DT_},
        {u"application/vnd.omads-email+xml", _OMA_EMAIL_DT_},
        {u"", 0},
    };
    for (const ContentTypeCase& c : cases)
        EXPECT_EQ(ContentTypeToDataType(QString::fromUtf16(c.contentType)), c.dataType)
            << QString::fromUtf16(c.contentType).toStdString();
}

// One call and what it must give. `logged` is separate from `allowed`: direction 273 with 0x3 is
// refused silently, while 5 with 0x2 is refused with a log entry.
struct AlertCase
{
    std::int16_t direction;
    std::int16_t permitted;
    bool allowed;
    std::uint16_t code;
    std::uint8_t sanType;
    bool logged;
};

// A permitted value of 0 restricts nothing in these rows. The code and the type are filled in for
// refused calls too, with 206 and 0x60, which allowed calls can also give, so only the return
// value tells a refusal. The type follows the code in each row as (code - 200) * 16: 208 gives 8 *
// 16 = 0x80.
TEST(DataTypes, ServerAlertedSyncTypeFollowsDirectionAndPhone)
{
    const AlertCase cases[] = {
        {273, 0x3, false, 206, 0x60, false}, {273, 0, true, 208, 0x80, true},
        {5, 0x2, false, 206, 0x60, true},    {5, 0x1, true, 206, 0x60, true},
        {18, 0x10, true, 209, 0x90, true},   {17, 0x1, false, 206, 0x60, false},
        {1, 0, true, 206, 0x60, true},
    };
    for (const AlertCase& c : cases) {
        // The outputs and the log are fresh for each row, so nothing left by an earlier row can
        // make a later one pass.
        std::uint16_t code = 0;
        std::uint8_t sanType = 0;
        syncmodel::CByteStream log;
        EXPECT_EQ(GetServerAlertedSyncType(c.direction, c.permitted, &code, &sanType, &log),
                  c.allowed)
            << c.direction;
        EXPECT_EQ(code, c.code) << c.direction;
        EXPECT_EQ(sanType, c.sanType) << c.direction;
        EXPECT_EQ(!log.IsEmpty(), c.logged) << c.direction;
    }
}

// The last argument is the protocol version: 2 describes the store without content capabilities, 4
// with them. Data type 0 and a null list are accepted and add nothing, so four calls leave two
// stores.
TEST(DataTypes, EmailStoreDescriptionHasCapabilitiesOnlyInVersion12)
{
    syncmodel::CXMLObjectArray stores;
    AddDataStoreDescription(&stores, std::int16_t(_OMA_EMAIL_DT_), u"./Email"_qs, 2);
    AddDataStoreDescription(&stores, std::int16_t(_OMA_EMAIL_DT_), u"./Email"_qs, 4);
    AddDataStoreDescription(&stores, 0, u"./none"_qs, 4);
    AddDataStoreDescription(nullptr, std::int16_t(_CONTACT_DT_), u"./c"_qs, 4);
    ASSERT_EQ(stores.GetSize(), 2);

    auto* v11 = dynamic_cast<syncmodel::CDataStoreObject*>(stores.GetAt(0));
    EXPECT_EQ(v11->GetRxPrefCTType(), u"application/vnd.omads-email+xml"_qs);
    EXPECT_EQ(v11->GetRxList()->GetSize(), 1);
    EXPECT_EQ(v11->GetTxList()->GetSize(), 1);
    EXPECT_TRUE(v11->GetSupportHierarchicalSync());
    EXPECT_EQ(v11->SyncTypes(), QStringList({u"1"_qs, u"2"_qs, u"6"_qs, u"7"_qs}));
    // The list is absent, not empty, in the older version, so a reader has to check for null.
    EXPECT_EQ(v11->GetCTCapList(), nullptr);

    auto* v12 = dynamic_cast<syncmodel::CDataStoreObject*>(stores.GetAt(1));
    ASSERT_NE(v12->GetCTCapList(), nullptr);
    ASSERT_EQ(v12->GetCTCapList()->GetSize(), 2);
    // The order is fixed: mail first, then folders. Only mail is marked as field level.
    auto* mail = dynamic_cast<syncmodel::CCTCap12Object*>(v12->GetCTCapList()->GetAt(0));
    EXPECT_TRUE(mail->GetFieldLevel());
    EXPECT_EQ(mail->GetProperties()->GetSize(), 4);
    auto* folder = dynamic_cast<syncmodel::CCTCap12Object*>(v12->GetCTCapList()->GetAt(1));
    EXPECT_FALSE(folder->GetFieldLevel());
    EXPECT_EQ(folder->GetCTType(), u"application/vnd.omads-folder+xml"_qs);
}

// A combined type such as kICalAgendaAndTodo still leads to one store. A type without a store
// gives kNoStore, which a caller has to tell from a real index.
TEST(DataTypes, StoreIndexesOfTheDataTypes)
{
    EXPECT_EQ(StoreIndexOfDataType(_CONTACT_DT_), kContactsStore);
    EXPECT_EQ(StoreIndexOfDataType(kICalAgendaAndTodo), kCalendarStore);
    EXPECT_EQ(StoreIndexOfDataType(_VNOTE_JOTTER_DT_), kNotesStore);
    EXPECT_EQ(StoreIndexOfDataType(_ALT_RFC822_EMAIL_DT_), kEmailStore);
    EXPECT_EQ(StoreIndexOfDataType(_BKM_DT_), kBookmarksStore);
    EXPECT_EQ(StoreIndexOfDataType(_VMEMO_DT_), kNoStore);
}

} // namespace

namespace {

// Version 2 decides by a bit mask of properties kept in the setup. A mask of 0 means that nothing
// was narrowed down; once one bit is set, only properties whose bits are set are supported.
// Without an engine the answer is no.
TEST(Capabilities, SyncML11MasksDecideForCardProperties)
{
    using duzezudaruzi::ClientSupportsProperty;
    CSMLEngineSession engine;
    EXPECT_TRUE(ClientSupportsProperty(u"PHOTO"_qs, {}, 0x2, 4, 2, &engine, nullptr))
        << "a mask of 0 supports everything";
    const std::uint32_t photo = syncmodel::GetPropertyIdByName(u"PHOTO"_qs, 0x2);
    const std::uint32_t tel = syncmodel::GetPropertyIdByName(u"TEL"_qs, 0x2);
    // With only the bit of TEL set, PHOTO changes from supported to not supported.
    engine.m_SyncMLSetup.GetSetup().editBlock().vCardProperties = tel;
    EXPECT_FALSE(ClientSupportsProperty(u"PHOTO"_qs, {}, 0x2, 4, 2, &engine, nullptr));
    EXPECT_TRUE(ClientSupportsProperty(u"TEL"_qs, {}, 0x2, 4, 2, &engine, nullptr));
    EXPECT_NE(photo, tel);
    EXPECT_FALSE(ClientSupportsProperty(u"TEL"_qs, {}, 0x2, 4, 2, nullptr, nullptr));
    // An extension property is not decided by the mask but by extension records, and this engine
    // has none.
    EXPECT_FALSE(ClientSupportsProperty(u"X-NICKNAME"_qs, {}, 0x2, 4, 2, &engine, nullptr))
        << "no extension records";
}

// Version 4 asks the record of the store instead of the masks. Without a record the answer is no,
// but a record that lists no properties supports everything, extensions and parameters such as
// CELL included.
TEST(Capabilities, SyncML12StoreWithoutPropertiesSupportsAll)
{
    using duzezudaruzi::ClientSupportsProperty;
    CSMLEngineSession engine;
    EXPECT_FALSE(ClientSupportsProperty(u"X-NICKNAME"_qs, {}, 0x2, 4, 4, &engine, nullptr))
        << "no record of the store";
    engine.m_SyncMLSetup.CreateDataStoreList();
    auto record = std::make_unique<syncmodel::CDataStore>();
    record->DataType = 0x2;
    record->Name = u"./Contacts"_qs;
    engine.m_SyncMLSetup.GetDataStores()->Add(std::move(record));
    EXPECT_TRUE(ClientSupportsProperty(u"X-NICKNAME"_qs, {}, 0x2, 4, 4, &engine, nullptr));
    EXPECT_TRUE(ClientSupportsProperty(u"TEL"_qs, u"CELL"_qs, 0x2, 4, 4, &engine, nullptr));
    // Records are looked up by data type, so the one for contacts (0x2) does not answer for 0x10.
    EXPECT_FALSE(ClientSupportsProperty(u"TEL"_qs, {}, 0x10, 3, 4, &engine, nullptr))
        << "no record of the to-dos";
}

} // namespace
