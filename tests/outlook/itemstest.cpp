// Items of a folder: listing by change and read state, hand edits, large values, damage.

#include "mapifixture.h"

#include "mapi/helper/guarded.h"
#include "mapi/helper/proptags.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

namespace outlooktest {
namespace {

using namespace mapi;

using ItemsTest = MapiFixture;

// Exercises the MAPI helper on the items of a vmapi profile: listing, property access, streams,
// moves, repair and the errors of a damaged or blocked store. A test seeds the profile with the
// `vmapi` tool, opens a folder, acts through `m_helper`, and then checks either the helper's
// answers or the profile as `dump` shows it. Some tests change the message files directly, so the
// store has to notice edits made behind the open session. Times come from the system clock in
// whole UTC seconds, which is why tests that compare them wait between steps.
syncmodel::CDateTime utcNow()
{
    return syncmodel::CDateTime::FromUnixSeconds(QDateTime::currentSecsSinceEpoch());
}

QString subjectOf(CMapiHelper& helper, IMessage* message)
{
    // The array is laid out like an SPropTagArray, a count followed by that many tags, which
    // allows the cast below. The tag's type follows the helper's Unicode mode.
    ULONG tags[] = {1, StringPropTag(helper.IsUnicode(), PR_SUBJECT)};
    ULONG count = 0;
    SPropValue* values = nullptr;
    helper.GetEntryProperties(message, reinterpret_cast<SPropTagArray*>(tags), count, values);
    QString subject;
    helper.GetStringValue(values, subject);
    // The helper allocates the values, and the caller gives them back with FreeBuffer once the
    // text has been copied out.
    helper.FreeBuffer(values);
    return subject;
}

TEST_F(ItemsTest, ListsChangedUnchangedReadAndUnread)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--mail"_qs, u"3"_qs}));
    openFolder(FolderKind::Inbox);
    const std::vector<syncmodel::CByteStream> seeded = listFolder();
    ASSERT_EQ(seeded.size(), 3u);

    // The pauses put the seeded mail clearly before `since` and the new message clearly after it,
    // although the clock is cut to whole seconds. If seeding ends at 10.4, `since` is taken at
    // 11.4 as 11 + 1 = 12, and the new message is added at about 13.4.
    QThread::sleep(1);
    const syncmodel::CDateTime since = utcNow().AddSeconds(1);
    QThread::sleep(2);
    const syncmodel::CByteStream added = addMessage(u"IPM.Note"_qs, u"New"_qs);
    platform::ComponentPtr<IMessage> message;
    ASSERT_EQ(m_helper->OpenEntry(seeded[0], message), S_OK);
    // A flag of 0 marks the message as read. This happens after `since`, yet the message must
    // still be listed as unchanged.
    ASSERT_EQ(message->SetReadFlag(0), S_OK);

    // The helper creates the changed and unchanged arrays and hands them over, while the arrays
    // for read and unread belong to the caller and may be passed as null.
    std::unique_ptr<CByteStreamPtrArray> changed;
    std::unique_ptr<CByteStreamPtrArray> unchanged;
    CByteStreamPtrArray read;
    CByteStreamPtrArray unread;
    ASSERT_EQ(m_helper->GetAllEntryIDsFromFolder(changed, unchanged, nullptr, &since, nullptr,
                                                 &read, &unread),
              S_OK);
    ASSERT_TRUE(changed && unchanged);
    ASSERT_EQ(changed->GetSize(), 1);
    EXPECT_EQ(*changed->GetAt(0), added);
    // All three seeded messages are unchanged, including the one just marked as read.
    EXPECT_EQ(unchanged->GetSize(), 3);
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(*read.GetAt(0), seeded[0]);
    // One read and two unread make three, though the folder holds four messages: the read state is
    // not reported for every message listed.
    EXPECT_EQ(unread.GetSize(), 2);
}

TEST_F(ItemsTest, ClassPrefixAndDeliveryFilter)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--mail"_qs, u"2"_qs}));
    openFolder(FolderKind::Inbox);
    // The class is in lower case while the prefix asked for is `IPM.Task`, so the match has to
    // ignore case and accept the longer class name.
    addMessage(u"ipm.task.request"_qs, u"Request"_qs);
    std::unique_ptr<CByteStreamPtrArray> changed;
    std::unique_ptr<CByteStreamPtrArray> unchanged;
    const QString prefix = u"IPM.Task"_qs;
    ASSERT_EQ(m_helper->GetAllEntryIDsFromFolder(changed, unchanged, &prefix, nullptr, nullptr,
                                                 nullptr, nullptr),
              S_OK);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->GetSize(), 1);
    // Without a `since` time there is nothing to compare with: each match counts as changed and
    // the unchanged array is not created.
    EXPECT_FALSE(unchanged);

    // The seeded mail was delivered one and two hours ago; the new item has no delivery time.
    changed.reset();
    // The limit of 90 minutes falls between the two seeded messages. The one delivered an hour ago
    // is kept, the one from two hours ago is left out, and the item without a delivery time is
    // kept, which makes two.
    const syncmodel::CDateTime notBefore = utcNow().AddMinutes(-90);
    ASSERT_EQ(m_helper->GetAllEntryIDsFromFolder(changed, unchanged, nullptr, nullptr, &notBefore,
                                                 nullptr, nullptr),
              S_OK);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->GetSize(), 2);
}

TEST_F(ItemsTest, AFileEditedByHandCountsAsChangedAndAReadFlagDoesNot)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--contacts"_qs, u"2"_qs}));
    openFolder(FolderKind::Contacts);
    const std::vector<syncmodel::CByteStream> ids = listFolder();
    ASSERT_EQ(ids.size(), 2u);
    // The same spacing as for the mail listing: the seeded contacts fall before `since`, the edit
    // of the file after it.
    QThread::sleep(1);
    const syncmodel::CDateTime since = utcNow().AddSeconds(1);
    QThread::sleep(2);

    QFile file(messageFile(u"Contacts"_qs, ids[1]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The text must be there before it is replaced, since a replacement that finds nothing would
    // leave the file as it was and the test would fail further down for an unclear reason.
    ASSERT_TRUE(text.contains("\"0037001F\": \"Given"));
    text.replace("\"0037001F\": \"Given", "\"0037001F\": \"Edited Given");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    platform::ComponentPtr<IMessage> first;
    ASSERT_EQ(m_helper->OpenEntry(ids[0], first), S_OK);
    // CLEAR_READ_FLAG makes the first contact unread. That change also comes after `since`, but
    // only the edited file may count as changed.
    ASSERT_EQ(first->SetReadFlag(CLEAR_READ_FLAG), S_OK);

    std::unique_ptr<CByteStreamPtrArray> changed;
    std::unique_ptr<CByteStreamPtrArray> unchanged;
    CByteStreamPtrArray unread;
    ASSERT_EQ(m_helper->GetAllEntryIDsFromFolder(changed, unchanged, nullptr, &since, nullptr,
                                                 nullptr, &unread),
              S_OK);
    ASSERT_TRUE(changed && unchanged);
    ASSERT_EQ(changed->GetSize(), 1);
    EXPECT_EQ(*changed->GetAt(0), ids[1]);
    // Only the contact whose flag was cleared is listed here; the edited one appears among the
    // changed items alone.
    ASSERT_EQ(unread.GetSize(), 1);
    EXPECT_EQ(*unread.GetAt(0), ids[0]);

    platform::ComponentPtr<IMessage> edited;
    ASSERT_EQ(m_helper->OpenEntry(ids[1], edited), S_OK);
    // Reading the subject through the helper shows that the new content of the file is served, and
    // not just its new time.
    EXPECT_TRUE(subjectOf(*m_helper, edited.get()).startsWith(u"Edited Given"));
}

TEST_F(ItemsTest, ValueOperationsAnswerByType)
{
    SPropValue value{};
    // A tag of text type does not accept a number. The call fails, but the tag has been set by
    // then, so a caller must go by the result and not by the tag.
    EXPECT_EQ(m_helper->SetLongValue(&value, PR_SUBJECT, 5), E_FAIL);
    EXPECT_EQ(value.ulPropTag, PR_SUBJECT);
    // MAPI reports a property that it cannot deliver as a value of type PT_ERROR with the same
    // property id and the reason in `err`. The helper turns that reason into its own answer.
    value.ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(PR_SUBJECT));
    value.Value.err = MAPI_E_NOT_FOUND;
    QString text = u"old"_qs;
    // An absent property is no error: the answer is S_FALSE and the text is emptied, so the
    // caller's old content does not pass for the property's value.
    EXPECT_EQ(m_helper->GetStringValue(&value, text), S_FALSE);
    EXPECT_TRUE(text.isEmpty());
    value.Value.err = MAPI_E_NOT_ENOUGH_MEMORY;
    // This reason is kept apart from an absent property because it says that the value exists but
    // is too large to come inline and has to be read as a stream.
    EXPECT_EQ(m_helper->GetStringValue(&value, text), E_OUTOFMEMORY);
    syncmodel::CByteStream bytes;
    std::int32_t number = 7;
    SPropValue longValue{};
    m_helper->SetLongValue(&longValue, PR_ICON_INDEX, 3);
    EXPECT_EQ(m_helper->GetBinaryValue(&longValue, bytes), E_FAIL);
    // A null value and an empty list of texts are both refused with E_INVALIDARG, unlike a value
    // of the wrong type, which gives E_FAIL.
    EXPECT_EQ(m_helper->GetLongValue(nullptr, number), E_INVALIDARG);
    EXPECT_EQ(m_helper->SetMultiStringValue(&value, PR_CHILDRENS_NAMES, {}), E_INVALIDARG);
}

TEST_F(ItemsTest, LargeTextsTravelThroughStreams)
{
    openFolder(FolderKind::Notes);
    platform::ComponentPtr<IMessage> note;
    ASSERT_EQ(m_helper->CreateMessage(note, u"IPM.StickyNote"_qs), S_OK);
    // Fifteen characters repeated 400 times make 6000 characters, or 12000 bytes in UTF-16, too
    // much for the store to take or return inline.
    const QString body = QString(u"Большой текст. "_qs).repeated(400);
    SPropValue value{};
    m_helper->SetStringValue(&value, PR_BODY, body);
    SPropProblemArray* problems = nullptr;
    // The call succeeds as a whole even though the body was not stored. The refusal shows only in
    // the problem array, so a caller that passes null for it would not learn of the loss.
    ASSERT_EQ(m_helper->SetEntryProperties(note.get(), &value, 1, &problems), S_OK);
    ASSERT_TRUE(problems);
    EXPECT_EQ(problems->cProblem, 1u);
    EXPECT_EQ(PROP_ID(problems->aProblem[0].ulPropTag), PROP_ID(PR_BODY));
    m_helper->FreeBuffer(problems);
    // SetStringProperty takes the same text that the inline call refused. The message is saved
    // afterwards, before the body is read back.
    ASSERT_EQ(m_helper->SetStringProperty(note.get(), PR_BODY, body), S_OK);
    ASSERT_EQ(m_helper->SaveChanges(note.get(), true), S_OK);

    ULONG tags[] = {1, PR_BODY};
    ULONG count = 0;
    SPropValue* values = nullptr;
    m_helper->GetEntryProperties(note.get(), reinterpret_cast<SPropTagArray*>(tags), count, values);
    QString read;
    EXPECT_EQ(m_helper->GetStringValue(values, read), E_OUTOFMEMORY);
    // Takes the same values as the call before, finds the error in them and fetches the text from
    // the message itself. The buffer can therefore be freed only after this call.
    EXPECT_EQ(m_helper->GetStringProperty(values, note.get(), PR_BODY, read), S_OK);
    m_helper->FreeBuffer(values);
    EXPECT_EQ(read, body);

    // Both texts null empties the property.
    ASSERT_EQ(m_helper->WriteStreamProperty(note.get(), PR_BODY, nullptr, nullptr), S_OK);
    // An emptied property still reads with S_OK. `read` held the long body until now, so the empty
    // text proves that the call overwrote it.
    EXPECT_EQ(m_helper->ReadStreamString(note.get(), PR_BODY, read), S_OK);
    EXPECT_TRUE(read.isEmpty());
}

TEST_F(ItemsTest, EightBitTextsUseTheSystemCodePage)
{
    openFolder(FolderKind::Contacts);
    platform::ComponentPtr<IMessage> contact;
    ASSERT_EQ(m_helper->CreateMessage(contact, u"IPM.Contact"_qs), S_OK);
    SPropValue value{};
    // The surname's id is combined with the 8-bit text type, so the helper has to convert the
    // text. The euro sign is not part of Latin-1, and a plain Latin-1 conversion would lose it.
    m_helper->SetStringValue(&value, PROP_TAG(PT_STRING8, PROP_ID(PR_SURNAME)), u"Müller €"_qs);
    ASSERT_EQ(m_helper->SetEntryProperties(contact.get(), &value, 1, nullptr), S_OK);
    // The value is read back from the open message without a save in between.
    ULONG tags[] = {1, PR_SURNAME};
    ULONG count = 0;
    SPropValue* values = nullptr;
    m_helper->GetEntryProperties(contact.get(), reinterpret_cast<SPropTagArray*>(tags), count,
                                 values);
    QString read;
    EXPECT_EQ(m_helper->GetStringValue(values, read), S_OK);
    m_helper->FreeBuffer(values);
    EXPECT_EQ(read, u"Müller €"_qs);
}

TEST_F(ItemsTest, MovesDeletesAndComparesEntries)
{
    openFolder(FolderKind::Drafts);
    const syncmodel::CByteStream first = addMessage(u"IPM.Note"_qs, u"First"_qs);
    const syncmodel::CByteStream second = addMessage(u"IPM.Note"_qs, u"Second"_qs);
    syncmodel::CByteStream parent;
    ASSERT_EQ(m_helper->GetParentFolderEntryID(first, parent), S_OK);
    // S_OK means the same entry and S_FALSE a different one. Both are success codes, so a check
    // with SUCCEEDED could not tell them apart.
    EXPECT_EQ(m_helper->CompareEntryIDs(parent, folderId(FolderKind::Drafts)), S_OK);
    EXPECT_EQ(m_helper->CompareEntryIDs(first, second), S_FALSE);

    ASSERT_EQ(
        m_helper->MoveMessage(first, folderId(FolderKind::Drafts), folderId(FolderKind::Outbox)),
        S_OK);
    // The message keeps its entry identifier when it moves: the old one now leads to the Outbox as
    // its parent.
    ASSERT_EQ(m_helper->GetParentFolderEntryID(first, parent), S_OK);
    EXPECT_EQ(parent, folderId(FolderKind::Outbox));
    // The open folder is still Drafts, where only the second message is left.
    EXPECT_EQ(listFolder().size(), 1u);

    ASSERT_EQ(m_helper->DeleteFolderMessage(second), S_OK);
    EXPECT_TRUE(listFolder().empty());
    // Deleting the same message again through the folder gives a warning and not an error, whereas
    // DeleteMessage below answers MAPI_E_NOT_FOUND the second time.
    EXPECT_EQ(m_helper->DeleteFolderMessage(second), MAPI_W_PARTIAL_COMPLETION);
    // The message lies in the Outbox while Drafts is open, so this call does not depend on the
    // open folder.
    ASSERT_EQ(m_helper->DeleteMessage(first), S_OK);
    EXPECT_EQ(m_helper->DeleteMessage(first), MAPI_E_NOT_FOUND);
    EXPECT_EQ(m_helper->GetParentFolderEntryID(first, parent), MAPI_E_NOT_FOUND);
    EXPECT_EQ(dump(u"outbox"_qs).value(u"messages").toArray().size(), 0);
}

TEST_F(ItemsTest, RepairsCalendarItemsWithoutTheRecurringMark)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--appointments"_qs, u"2"_qs}));
    openFolder(FolderKind::Calendar);
    const syncmodel::CByteStream bare = addMessage(u"IPM.Appointment"_qs, u"Bare"_qs);
    // Accepts any success code, since only failures are negative.
    ASSERT_GE(m_helper->RepairMessages(nullptr), 0);

    platform::ComponentPtr<IMessage> repaired;
    ASSERT_EQ(m_helper->OpenEntry(bare, repaired), S_OK);
    // The recurring mark is a named property, so its tag has to be asked from the store by
    // property set and number before it can be read.
    MAPINAMEID name{&PSETID_Appointment, MNID_ID, {0x8223}};
    MAPINAMEID* names[] = {&name};
    SPropTagArray* tags = nullptr;
    ASSERT_EQ(m_helper->GetIDsFromNames(repaired.get(), 1, names, tags), S_OK);
    // Only the id of the returned tag is used and the Boolean type is put in its place. The id is
    // copied here because the tag array is freed on the next line.
    ULONG wanted[] = {1, PROP_TAG(PT_BOOLEAN, PROP_ID(tags->aulPropTag[0]))};
    m_helper->FreeBuffer(tags);
    ULONG count = 0;
    SPropValue* values = nullptr;
    m_helper->GetEntryProperties(repaired.get(), reinterpret_cast<SPropTagArray*>(wanted), count,
                                 values);
    // Starts as true, so the false below can only come from the value that the repair wrote. S_OK
    // shows that the property is now present, as an absent one would give S_FALSE.
    bool recurring = true;
    EXPECT_EQ(m_helper->GetBooleanValue(values, recurring), S_OK);
    EXPECT_FALSE(recurring);
    m_helper->FreeBuffer(values);
}

TEST_F(ItemsTest, AFolderThatCannotBeReadFailsAndNeverListsEmpty)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--contacts"_qs, u"3"_qs}));
    openFolder(FolderKind::Contacts);
    const std::vector<syncmodel::CByteStream> ids = listFolder();
    ASSERT_EQ(ids.size(), 3u);

    QFile damaged(messageFile(u"Contacts"_qs, ids[1]));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text breaks off after the key, so the file is no longer valid JSON.
    damaged.write("{ \"format\": \"message 1\", \"properties\": ");
    damaged.close();
    HRESULT result = S_OK;
    // One damaged file out of three fails the whole listing. Returning the other two would make
    // the damaged contact look deleted.
    EXPECT_TRUE(listFolder(&result).empty());
    EXPECT_EQ(result, MAPI_E_CORRUPT_DATA);
    EXPECT_TRUE(dump(u"contacts"_qs).isEmpty());

    ASSERT_TRUE(QDir(profileFolder() + u"/Contacts"_qs).removeRecursively());
    // A removed folder has its own answer, MAPI_E_NOT_FOUND, and is neither an empty list nor
    // corrupt data.
    listFolder(&result);
    EXPECT_EQ(result, MAPI_E_NOT_FOUND);
}

TEST_F(ItemsTest, AHeldFullOrDamagedProfileAnswersBusyNoRoomOrCorrupt)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--mail"_qs, u"1"_qs}));
    openFolder(FolderKind::Inbox);
    const std::vector<syncmodel::CByteStream> seeded = listFolder();
    ASSERT_EQ(seeded.size(), 1u);
    platform::ComponentPtr<IMessage> message;
    // Opened before the profile is locked, so the same message object can be tried in each of the
    // states that follow.
    ASSERT_EQ(m_helper->OpenEntry(seeded[0], message), S_OK);

    ASSERT_TRUE(vmapi({u"lock"_qs, kProfile}));
    HRESULT result = S_OK;
    listFolder(&result);
    EXPECT_EQ(result, MAPI_E_BUSY);
    EXPECT_EQ(message->SaveChanges(0), MAPI_E_BUSY);
    // A second helper tests the logon itself, because the first one already has its session.
    CMapiHelper second;
    ASSERT_EQ(second.Initialise(), S_OK);
    EXPECT_EQ(second.Logon(u"Work", nullptr, true, false), MAPI_E_BUSY);

    // No room: reading goes on, writing changes nothing.
    ASSERT_TRUE(vmapi({u"clear"_qs, kProfile}));
    ASSERT_TRUE(vmapi({u"full"_qs, kProfile}));
    EXPECT_EQ(listFolder().size(), 1u);
    EXPECT_EQ(message->SaveChanges(0), MAPI_E_NOT_ENOUGH_DISK);
    EXPECT_EQ(message->SetReadFlag(0), MAPI_E_NOT_ENOUGH_DISK);
    EXPECT_EQ(dump(u"Inbox"_qs)[u"messages"_qs].toArray().size(), 1);

    ASSERT_TRUE(vmapi({u"clear"_qs, kProfile}));
    ASSERT_TRUE(vmapi({u"damage"_qs, kProfile}));
    // Damage is reported as corrupt data, not as busy or full, so a caller can tell waiting from
    // repairing.
    listFolder(&result);
    EXPECT_EQ(result, MAPI_E_CORRUPT_DATA);

    // Once the fault is cleared, the same session and the same open message work again without a
    // new logon.
    ASSERT_TRUE(vmapi({u"clear"_qs, kProfile}));
    EXPECT_EQ(listFolder().size(), 1u);
    EXPECT_EQ(message->SaveChanges(0), S_OK);
}

/// A slow profile holds a call that writes to it as long again once the write is done, so that a
/// test that kills a run after the run's last write still finds the run alive.
TEST_F(ItemsTest, ASlowProfileHoldsTheCallThatSavesAMessageOnceItsFileIsWritten)
{
    openFolder(FolderKind::Contacts);
    platform::ComponentPtr<IMessage> message;
    ASSERT_EQ(m_helper->CreateMessage(message, u"IPM.Contact"_qs), S_OK);
    const QDir folder(profileFolder() + u"/Contacts"_qs);
    // The count is taken before the save: CreateMessage alone is not expected to add a file, and
    // one more file later marks the moment of writing.
    const qsizetype before = folder.entryList({u"*.msg"_qs}, QDir::Files).size();
    ASSERT_TRUE(vmapi({u"slow"_qs, kProfile, u"2000"_qs}));

    // Set by the saving thread and read by the waiting one, hence atomic.
    std::atomic<bool> returned = false;
    std::thread saver([&] {
        message->SaveChanges(0);
        returned = true;
    });
    // The wait also ends when the call returns, so a save that comes back early does not use up
    // the whole waiting time.
    const bool written = support::waitUntil(
        [&] { return folder.entryList({u"*.msg"_qs}, QDir::Files).size() > before || returned; });
    // The file must be there while the call is still running. This is an EXPECT because an ASSERT
    // would leave the function before the join, and destroying a thread that can still be joined
    // ends the process.
    EXPECT_TRUE(written && !returned) << "the call returned as soon as its message was written";
    // The thread uses the message and the flag by reference, so it must end before they go out of
    // scope and before the profile is cleared.
    saver.join();
    ASSERT_TRUE(vmapi({u"clear"_qs, kProfile}));
}

TEST_F(ItemsTest, AnItemIsAddedWithItsRecipientsAttachmentsAndTheMessagesTheyHold)
{
    // A named property is written as its set, its number and its type: 33293 is 0x820D, and 0040
    // is the type for times.
    const QString start = u"{00062002-0000-0000-C000-000000000046}#33293/0040"_qs;
    const QJsonObject occurrence{
        {u"properties"_qs,
         QJsonObject{{u"001A001F"_qs, u"IPM.OLE.CLASS.{00061055-0000-0000-C000-000000000046}"_qs},
                     {u"0037001F"_qs, u"Moved"_qs},
                     {start, u"2027-01-18T14:00:00.0000000Z"_qs}}}};
    // The recipients carry no row numbers and the attachment no method, so whatever the dump shows
    // of these later was filled in by the store.
    const QJsonObject added{
        {u"properties"_qs, QJsonObject{{u"001A001F"_qs, u"IPM.Appointment"_qs}}},
        {u"recipients"_qs,
         QJsonArray{QJsonObject{{u"properties"_qs, QJsonObject{{u"3003001F"_qs, u"a@x.org"_qs}}}},
                    QJsonObject{{u"properties"_qs, QJsonObject{{u"3003001F"_qs, u"b@x.org"_qs},
                                                               {u"0C150003"_qs, 2}}}}}},
        {u"attachments"_qs,
         QJsonArray{QJsonObject{{u"properties"_qs, QJsonObject{{u"7FFE000B"_qs, true}}},
                                {u"message"_qs, occurrence}}}}};
    const QString file =
        support::writeFile(support::scratchPath(u"series.json"_qs), QJsonDocument(added).toJson());
    ASSERT_TRUE(vmapi({u"add"_qs, kProfile, u"Calendar"_qs, file}));

    const QJsonObject stored = dump(u"Calendar"_qs)[u"messages"_qs].toArray().at(0).toObject();
    // This value is not in the added file either; the store sets it because the item has an
    // attachment.
    EXPECT_EQ(stored[u"properties"_qs][u"0E1B000B"_qs].toBool(), true);
    const QJsonArray recipients = stored[u"recipients"_qs].toArray();
    ASSERT_EQ(recipients.size(), 2);
    // Rows are numbered from 1 in the order of the file, so the second recipient with its type 2
    // must be found in row 2.
    EXPECT_EQ(recipients[0][u"row"_qs].toInt(), 1);
    EXPECT_EQ(recipients[1][u"row"_qs].toInt(), 2);
    EXPECT_EQ(recipients[1][u"properties"_qs][u"3003001F"_qs].toString(), u"b@x.org"_qs);
    EXPECT_EQ(recipients[1][u"properties"_qs][u"0C150003"_qs].toInt(), 2);
    const QJsonObject attachment = stored[u"attachments"_qs].toArray().at(0).toObject();
    // 5 is MAPI's ATTACH_EMBEDDED_MSG, which follows from the attachment holding a message.
    EXPECT_EQ(attachment[u"properties"_qs][u"37050003"_qs].toInt(), 5);
    EXPECT_EQ(attachment[u"properties"_qs][u"7FFE000B"_qs].toBool(), true);
    const QJsonObject held = attachment[u"message"_qs][u"properties"_qs].toObject();
    EXPECT_EQ(held[u"0037001F"_qs].toString(), u"Moved"_qs);
    // Its named start is kept under the store's own tag.
    EXPECT_TRUE(std::any_of(held.begin(), held.end(), [](const QJsonValueConstRef& value) {
        return value.toString() == u"2027-01-18T14:00:00.0000000Z";
    }));

    // An attachment whose properties do not read adds nothing.
    QJsonObject damaged = added;
    // The key `7FFE` has only the id and lacks the four digits of the type, so it names no
    // complete property tag. The rest of the item stays valid.
    damaged[u"attachments"_qs] =
        QJsonArray{QJsonObject{{u"properties"_qs, QJsonObject{{u"7FFE"_qs, true}}}}};
    const QString damagedFile = support::writeFile(support::scratchPath(u"damaged.json"_qs),
                                                   QJsonDocument(damaged).toJson());
    EXPECT_NE(
        support::run(u"vmapi"_qs, {u"add"_qs, kProfile, u"Calendar"_qs, damagedFile}).exitCode, 0);
    // Still one item, the first one: the refused file left no partial message behind.
    EXPECT_EQ(dump(u"Calendar"_qs)[u"messages"_qs].toArray().size(), 1);
}

/// A file for `vmapi add` whose property does not read, in the message, a recipient or the message
/// that an attachment holds, is refused with that property named, and adds nothing: the store
/// keeps such a value only as a damaged item holds it, which the engine could not read.
TEST_F(ItemsTest, AnItemWhosePropertyDoesNotReadIsRefusedWithThatPropertyNamed)
{
    const QString start = u"{00062002-0000-0000-C000-000000000046}#33293/0040"_qs;
    // Adds a valid message class to the one property under test, so that nothing else in the row
    // gives a reason for a refusal.
    const auto withProperty = [](const QString& key, const QJsonValue& value) {
        return QJsonObject{{u"001A001F"_qs, u"IPM.Appointment"_qs}, {key, value}};
    };
    // Each row places its bad value at another depth or of another type, together with the words
    // that the error must contain. A flag given as 1 is refused because a number does not stand
    // for true, and a time with a blank and no closing Z is refused although its date and hour are
    // readable.
    const struct
    {
        const char* title;
        QJsonObject message;
        QString named;
    } refused[] = {
        {"a time in words",
         QJsonObject{{u"properties"_qs, withProperty(start, u"tomorrow at nine"_qs)}},
         u"the value of "_qs + start + u" does not fit its type"_qs},
        {"a number as text",
         QJsonObject{{u"properties"_qs, withProperty(u"00170003"_qs, u"high"_qs)}},
         u"the value of 00170003 does not fit its type"_qs},
        {"a recipient's flag as a number",
         QJsonObject{
             {u"properties"_qs, withProperty(u"0037001F"_qs, u"Review"_qs)},
             {u"recipients"_qs,
              QJsonArray{QJsonObject{{u"properties"_qs, QJsonObject{{u"0E69000B"_qs, 1}}}}}}},
         u"the value of 0E69000B does not fit its type"_qs},
        {"a held message's time of another form",
         QJsonObject{{u"properties"_qs, withProperty(u"0037001F"_qs, u"Series"_qs)},
                     {u"attachments"_qs,
                      QJsonArray{QJsonObject{
                          {u"properties"_qs, QJsonObject{}},
                          {u"message"_qs,
                           QJsonObject{{u"properties"_qs,
                                        withProperty(start, u"2027-01-18 14:00:00"_qs)}}}}}}},
         u"the value of "_qs + start + u" does not fit its type"_qs},
        {"a type that the store does not keep",
         QJsonObject{{u"properties"_qs, withProperty(u"00370048"_qs, u"Subject"_qs)}},
         u"00370048 names no property of a type that the store keeps"_qs},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.title);
        const QString file = support::writeFile(support::scratchPath(u"refused.json"_qs),
                                                QJsonDocument(row.message).toJson());
        const support::Finished added =
            support::run(u"vmapi"_qs, {u"add"_qs, kProfile, u"Calendar"_qs, file});
        EXPECT_EQ(added.exitCode, 1);
        // The exit code alone would not show which property was refused, so the error text must
        // name it.
        EXPECT_TRUE(QString::fromUtf8(added.errors).contains(row.named))
            << added.errors.constData();
    }
    // A file that is not JSON at all gets a different message, because there is no property to
    // name.
    const QString notJson =
        support::writeFile(support::scratchPath(u"words.json"_qs), "Dentist at nine");
    const support::Finished added =
        support::run(u"vmapi"_qs, {u"add"_qs, kProfile, u"Calendar"_qs, notJson});
    EXPECT_EQ(added.exitCode, 1);
    EXPECT_TRUE(added.errors.contains("holds no message")) << added.errors.constData();
    // Checked once after all six attempts, the five rows and the plain text: none of them may have
    // left an item in the calendar.
    EXPECT_TRUE(dump(u"Calendar"_qs)[u"messages"_qs].toArray().isEmpty());
}

} // namespace
} // namespace outlooktest
