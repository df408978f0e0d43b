// Mail of the stand-in's folders as versit messages, read and written.

#include "mapifixture.h"

#include "sync/engines/outlook/email/emailmapping.h"

#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"

#include <QMap>

namespace outlooktest {
namespace {

using namespace mapi;
using namespace outlook;

using Properties = QMultiMap<QString, QString>;

// Tests pass mail through the two mapping functions by way of an in-memory entry. write() stores
// name and value pairs as a new message and hands back its entry ID; read() opens that ID again,
// so a round trip is checked against what the store returns.
class EmailMappingTest : public MapiFixture
{
protected:
    void SetUp() override
    {
        MapiFixture::SetUp();
        m_zones.Load();
        // Built after the base set-up, because it copies the raw pointer out of m_helper. The
        // values are positional and must follow the field order of EmailContext. GoogleTest makes
        // a new fixture for each test, so a test may change a limit without affecting the next.
        m_context = {m_helper.get(), &m_zones, 5, 10000, 0, 0};
    }

    /// The entry of the message; `failure` is the result expected when reading should fail.
    Properties read(const syncmodel::CByteStream& id, std::optional<HRESULT> failure = {})
    {
        platform::ComponentPtr<IMessage> message;
        // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros need a function that returns
        // void.
        EXPECT_EQ(m_helper->OpenEntry(id, message), S_OK);
        syncmodel::CEntry entry(0, syncmodel::kVMemo);
        const HRESULT result = LocalToVersitEmail(message.get(), &entry, m_context);
        // An expected failure must match exactly, while success is any non-negative HRESULT. The
        // properties are collected in both cases, so a test can see what the entry held when
        // reading failed.
        if (failure) {
            EXPECT_EQ(result, *failure);
        } else {
            EXPECT_GE(result, 0);
        }
        // A multimap keeps repeated names; value() gives the one inserted last.
        Properties properties;
        for (int index = 0; index < entry.GetData()->GetCount(); ++index)
            properties.insert(entry.GetData()->GetAt(index)->GetName(),
                              entry.GetData()->GetAt(index)->GetValue());
        // The entry holds its UID apart from the other properties, so it is added here by hand. A
        // missing one becomes an empty string, which means the key is present either way.
        properties.insert(u"UID"_qs, entry.GetUid() ? entry.GetUid()->GetValue() : QString());
        return properties;
    }

    syncmodel::CByteStream write(const QList<std::pair<QString, QString>>& properties)
    {
        platform::ComponentPtr<IMessage> message;
        EXPECT_EQ(m_helper->CreateMessage(message, u"IPM.Note"_qs), S_OK);
        syncmodel::CEntry entry(0, syncmodel::kVMemo);
        for (const auto& [name, value] : properties)
            entry.GetData()->AddProperty(
                std::make_unique<syncmodel::CvProperty>(name, QString(), value));
        // Both flags are true for a message just created; the update of a stored message further
        // down passes false for both.
        EXPECT_GE(VersitToLocalEmail(message.get(), &entry, m_context, true, true), 0);
        return entryIdOf(message.get());
    }

    syncmodel::CTimeZoneInfoHelper m_zones;
    EmailContext m_context;
};

TEST_F(EmailMappingTest, InboxMailReadsWithItsSenderAndRecipients)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--mail"_qs, u"1"_qs}));
    openFolder(FolderKind::Inbox);
    // The size is asserted before ids[0] is used, so an empty folder ends the test instead of
    // indexing past the end.
    const std::vector<syncmodel::CByteStream> ids = listFolder();
    ASSERT_EQ(ids.size(), 1u);
    const Properties mail = read(ids[0]);
    EXPECT_EQ(mail.value(u"UID"_qs), ids[0].GetHexString());
    EXPECT_EQ(mail.value(u"SUBJECT"_qs), u"Message 1"_qs);
    EXPECT_EQ(mail.value(u"STATUS"_qs), u"UNREAD"_qs);
    EXPECT_EQ(mail.value(u"FOLDER"_qs), u"<Inbox>"_qs);
    EXPECT_EQ(mail.value(u"PRIORITY"_qs), u"2"_qs);
    EXPECT_EQ(mail.value(u"FROM"_qs), u"Sender 1 <sender1@example.org>"_qs);
    EXPECT_EQ(mail.value(u"TO"_qs), u"Kavrel User <user@example.org>"_qs);
    EXPECT_EQ(mail.value(u"BODY"_qs), u"The text of message 1."_qs);
    // Only the form is checked: eight digits, a T and six digits make 15 characters, as in
    // 20300115T100000.
    EXPECT_EQ(mail.value(u"DATE"_qs).size(), 15);

    // With a limit of 0 the property is left out altogether, not returned empty.
    m_context.bodyLimit = 0;
    EXPECT_FALSE(read(ids[0]).contains(u"BODY"_qs));
}

TEST_F(EmailMappingTest, WrittenMailReadsBackWithItsAttachment)
{
    openFolder(FolderKind::Drafts);
    // 4 + 100 = 104 bytes. The zero byte would end a C string and FF is not valid UTF-8, so
    // handling the attachment as text would show up in the comparison.
    const QByteArray bytes = QByteArray::fromHex("00FF7F80") + QByteArray(100, 'x');
    const syncmodel::CByteStream id =
        write({{u"SUBJECT"_qs, u"Plans"_qs},
               {u"DATE"_qs, u"20300115T100000"_qs},
               {u"STATUS"_qs, u"READ"_qs},
               {u"PRIORITY"_qs, u"1"_qs},
               {u"FROM"_qs, u"Jane"_qs},
               {u"TO"_qs, u"a@example.org; B <b@example.org>"_qs},
               {u"BODY"_qs, u"See the plan."_qs},
               {u"ATTACH"_qs, syncmodel::MakeBinaryValue(u"plan.bin"_qs, bytes)}});
    const Properties mail = read(id);
    EXPECT_EQ(mail.value(u"SUBJECT"_qs), u"Plans"_qs);
    EXPECT_EQ(mail.value(u"DATE"_qs), u"20300115T100000"_qs);
    EXPECT_EQ(mail.value(u"STATUS"_qs), u"READ"_qs);
    EXPECT_EQ(mail.value(u"PRIORITY"_qs), u"1"_qs);
    // No FOLDER was written, so this value comes from where the message is stored.
    EXPECT_EQ(mail.value(u"FOLDER"_qs), u"<Draft>"_qs);
    EXPECT_EQ(mail.value(u"TO"_qs), u"a@example.org; B <b@example.org>"_qs);
    EXPECT_EQ(mail.value(u"BODY"_qs), u"See the plan."_qs);
    // A bare name without "@" is an address of the mail system's own: the name alone.
    EXPECT_EQ(mail.value(u"FROM"_qs), u"Jane"_qs);
    EXPECT_EQ(syncmodel::BinaryValueBytes(mail.value(u"ATTACH"_qs)), bytes);

    // The attachment alone has 104 bytes, over the new limit of 50. Reading must then return its
    // own result code and leave ATTACH out of the entry.
    m_context.memoLimit = 50;
    const Properties over = read(id, kMessageOverMemoLimit);
    EXPECT_FALSE(over.contains(u"ATTACH"_qs));
}

TEST_F(EmailMappingTest, AnEmptyToRemovesTheRecipientsOfAStoredMessage)
{
    openFolder(FolderKind::Drafts);
    const syncmodel::CByteStream id = write({{u"SUBJECT"_qs, u"Draft"_qs},
                                             {u"TO"_qs, u"a@example.org"_qs},
                                             {u"CC"_qs, u"c@example.org"_qs}});
    platform::ComponentPtr<IMessage> message;
    ASSERT_EQ(m_helper->OpenEntry(id, message), S_OK);
    syncmodel::CEntry entry(0, syncmodel::kVMemo);
    // A property present with an empty value differs from one that is absent: the empty TO clears
    // those recipients, while CC, not named in this entry, must keep its own.
    entry.GetData()->AddProperty(
        std::make_unique<syncmodel::CvProperty>(u"TO"_qs, QString(), QString()));
    entry.GetData()->AddProperty(
        std::make_unique<syncmodel::CvProperty>(u"STATUS"_qs, QString(), u"UNREAD"_qs));
    // Nothing saves the message between this call and the read, so the change must already be in
    // what OpenEntry returns.
    ASSERT_GE(VersitToLocalEmail(message.get(), &entry, m_context, false, false), 0);
    const Properties mail = read(id);
    EXPECT_FALSE(mail.contains(u"TO"_qs));
    EXPECT_EQ(mail.value(u"CC"_qs), u"c@example.org"_qs);
    EXPECT_EQ(mail.value(u"STATUS"_qs), u"UNREAD"_qs);
}

} // namespace
} // namespace outlooktest
