// Recipients, attachments, sending and contact pictures.

#include "mapifixture.h"

#include "mapi/helper/guarded.h"
#include "mapi/helper/proptags.h"

#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/property.h"

#include "platform/atomicfile.h"

#include <QJsonDocument>

namespace outlooktest {
namespace {

using namespace mapi;

// Most checks here go through m_helper, the access layer that the fixture logs on, and read back
// what an earlier call wrote. Attachments travel both ways as properties that pack a name and its
// bytes into one value, so the helpers below pack and unpack that form and the tests compare plain
// pairs.
class MailTest : public MapiFixture
{
protected:
    // CreateMessage is given no folder and works in the current one, so the folder is opened
    // first. Each call therefore changes the current folder for whatever follows, and the message
    // stays unsaved until the test calls SaveChanges.
    platform::ComponentPtr<IMessage> newMessage(std::uint16_t kind)
    {
        openFolder(kind);
        platform::ComponentPtr<IMessage> message;
        EXPECT_EQ(m_helper->CreateMessage(message, u"IPM.Note"_qs), S_OK);
        return message;
    }

    // Empty bytes have a meaning of their own to WriteAttachments: they ask for the attachment of
    // that name to be removed.
    static std::unique_ptr<syncmodel::CvProperty> attach(const QString& name,
                                                         const QByteArray& bytes)
    {
        return std::make_unique<syncmodel::CvProperty>(u"ATTACH"_qs, u"VALUE=BINARY2"_qs,
                                                       syncmodel::MakeBinaryValue(name, bytes));
    }

    // Keeps the order in which ReadAttachments returns them, so a comparison with a vector checks
    // the order as well as names and bytes.
    std::vector<std::pair<QString, QByteArray>> attachmentsOf(IMessage* message)
    {
        syncmodel::CvPropertyArray read;
        EXPECT_EQ(m_helper->ReadAttachments(message, &read), S_OK);
        std::vector<std::pair<QString, QByteArray>> found;
        for (int index = 0; index < read.GetSize(); ++index)
            found.emplace_back(syncmodel::SplitBinaryValue(read.GetAt(index)->GetValue()).text,
                               syncmodel::BinaryValueBytes(read.GetAt(index)->GetValue()));
        return found;
    }

    static void writeDirectory()
    {
        const QByteArray directory = R"([
            {"name": "Jane Doe", "type": "EX", "address": "/o=Kavrel/cn=jane",
             "proxies": ["smtp:jd@example.org", "SMTP:jane.doe@example.org"]}
        ])";
        ASSERT_TRUE(platform::replaceFile(profileFolder() + u"/addressbook.json"_qs, directory));
    }
};

// The zero bytes would cut the data short if it were handled as a C string. It is 309 bytes long,
// which makes 412 characters of base64.
const QByteArray kBinary = QByteArray::fromHex("00FF10E2809D0D0A00") + QByteArray(300, '\x7F');

TEST_F(MailTest, RecipientsBecomeTextOfTheirKind)
{
    writeDirectory();
    platform::ComponentPtr<IMessage> message = newMessage(FolderKind::Drafts);
    // The empty parts at both ends are skipped. An address without a name comes back bare and in
    // its own case, and a name without an address is looked up in the directory written above.
    ASSERT_EQ(
        m_helper->SetSpecificRecipients(
            message.get(), MAPI_TO, u";O'Brien <ob@example.org>; jane@EXAMPLE.org;Jane Doe;"_qs),
        S_OK);
    ASSERT_EQ(m_helper->SetSpecificRecipients(message.get(), MAPI_CC, u"cc@example.org"_qs), S_OK);
    // Only separators leave nobody to add, which is answered with S_FALSE rather than an error.
    EXPECT_EQ(m_helper->SetSpecificRecipients(message.get(), MAPI_BCC, u";;"_qs), S_FALSE);
    QString text;
    ASSERT_EQ(m_helper->GetRecipients(message.get(), MAPI_TO, text), S_OK);
    EXPECT_EQ(text,
              u"O\"Brien <ob@example.org>; jane@EXAMPLE.org; Jane Doe <jane.doe@example.org>"_qs);
    ASSERT_EQ(m_helper->GetRecipients(message.get(), MAPI_CC, text), S_OK);
    EXPECT_EQ(text, u"cc@example.org"_qs);

    // Recipients are set and removed by kind: clearing the To line must leave the Cc line as it
    // was.
    ASSERT_EQ(m_helper->RemoveRecipients(message.get(), MAPI_TO), S_OK);
    ASSERT_EQ(m_helper->GetRecipients(message.get(), MAPI_TO, text), S_OK);
    EXPECT_TRUE(text.isEmpty());
    ASSERT_EQ(m_helper->GetRecipients(message.get(), MAPI_CC, text), S_OK);
    EXPECT_EQ(text, u"cc@example.org"_qs);

    QString smtp;
    const QString jane = u"Jane Doe"_qs;
    EXPECT_EQ(m_helper->ResolveSMTPAddress(&jane, smtp), S_OK);
    EXPECT_EQ(smtp, u"jane.doe@example.org"_qs);
}

// The result is S_OK although one part is dropped, so a caller learns of the loss only by reading
// the recipients back.
TEST_F(MailTest, RecipientsThatCanBeMadeAreAddedWhenTheLastCannot)
{
    platform::ComponentPtr<IMessage> message = newMessage(FolderKind::Drafts);
    // "Nobody <>" has no address to make an entry of: the parts before it still become
    // recipients.
    EXPECT_EQ(m_helper->SetSpecificRecipients(message.get(), MAPI_TO,
                                              u"a@example.org; B <b@example.org>; Nobody <>"_qs),
              S_OK);
    QString text;
    ASSERT_EQ(m_helper->GetRecipients(message.get(), MAPI_TO, text), S_OK);
    EXPECT_EQ(text, u"a@example.org; B <b@example.org>"_qs);
}

// WriteAttachments merges by name: a new name is added, a known one gets new bytes, and one with
// empty bytes is removed. Attachments that the array doesn't name stay.
TEST_F(MailTest, AttachmentsComeBackByteForByteAndAreReplacedByName)
{
    platform::ComponentPtr<IMessage> message = newMessage(FolderKind::Drafts);
    syncmodel::CvPropertyArray first;
    first.Add(attach(u"one.bin"_qs, kBinary));
    first.Add(attach(u"zwei änderung.txt"_qs, "second"));
    ASSERT_EQ(m_helper->WriteAttachments(message.get(), &first), S_OK);
    ASSERT_EQ(m_helper->SaveChanges(message.get(), true), S_OK);
    EXPECT_EQ(attachmentsOf(message.get()),
              (std::vector<std::pair<QString, QByteArray>>{{u"one.bin"_qs, kBinary},
                                                           {u"zwei änderung.txt"_qs, "second"}}));

    // In reverse order: each is found again, wherever it lies in the table.
    syncmodel::CvPropertyArray reversed;
    reversed.Add(attach(u"zwei änderung.txt"_qs, "changed"));
    // Three bytes in place of 309, so any tail left over from the old content would show in the
    // comparison. The expected order below is still that of the first write, not that of this
    // array.
    reversed.Add(attach(u"one.bin"_qs, kBinary.left(3)));
    ASSERT_EQ(m_helper->WriteAttachments(message.get(), &reversed), S_OK);
    EXPECT_EQ(attachmentsOf(message.get()),
              (std::vector<std::pair<QString, QByteArray>>{{u"one.bin"_qs, kBinary.left(3)},
                                                           {u"zwei änderung.txt"_qs, "changed"}}));

    syncmodel::CvPropertyArray removal;
    removal.Add(attach(u"one.bin"_qs, {}));
    // Removing a name that the message doesn't have is no error, and the call still returns S_OK.
    removal.Add(attach(u"never there"_qs, {}));
    ASSERT_EQ(m_helper->WriteAttachments(message.get(), &removal), S_OK);
    EXPECT_EQ(attachmentsOf(message.get()),
              (std::vector<std::pair<QString, QByteArray>>{{u"zwei änderung.txt"_qs, "changed"}}));
    ULONG size = 0;
    EXPECT_EQ(m_helper->GetAttachmentsSize(message.get(), size), S_OK);
    // The seven bytes of "changed", the one attachment left; the removed one no longer counts.
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(m_helper->WriteAttachments(message.get(), nullptr), S_FALSE);
}

TEST_F(MailTest, SentMailLandsInSentItemsWithItsBytes)
{
    // Comes before newMessage, which opens the Outbox and leaves it current for SubmitMessage. In
    // the other order Sent Items would be current when the mail is sent.
    openFolder(FolderKind::SentItems);
    platform::ComponentPtr<IMessage> message = newMessage(FolderKind::Outbox);
    SPropValue subject{};
    m_helper->SetStringValue(&subject, PR_SUBJECT, u"Report"_qs);
    ASSERT_EQ(m_helper->SetEntryProperties(message.get(), &subject, 1, nullptr), S_OK);
    ASSERT_EQ(m_helper->SetSpecificRecipients(message.get(), MAPI_TO,
                                              u"a@example.org; B <b@example.org>"_qs),
              S_OK);
    syncmodel::CvPropertyArray attachments;
    attachments.Add(attach(u"data.bin"_qs, kBinary));
    ASSERT_EQ(m_helper->WriteAttachments(message.get(), &attachments), S_OK);
    ASSERT_EQ(m_helper->SetSentState(message.get(), false), S_OK);
    ASSERT_EQ(m_helper->SaveChanges(message.get(), true), S_OK);
    ASSERT_EQ(m_helper->SubmitMessage(message.get()), S_OK);

    // The dump comes from a separate vmapi process, so it shows what was stored and not what the
    // helper holds in memory. An empty Outbox and one mail in Sent together prove a move and not a
    // copy.
    EXPECT_EQ(dump(u"OUTBOX"_qs).value(u"messages").toArray().size(), 0);
    const QJsonArray sent = dump(u"Sent"_qs).value(u"messages").toArray();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject mail = sent[0].toObject();
    EXPECT_EQ(mail.value(u"recipients").toArray().size(), 2);
    const QJsonObject properties = mail.value(u"properties").toObject();
    // The keys are property tags in hexadecimal, four digits of identifier and then four of type.
    // Binary values are stored as base64, hence the decoding of the attachment's data below.
    EXPECT_EQ(properties.value(u"0037001F").toString(), u"Report"_qs);
    EXPECT_EQ(properties.value(u"0E070003").toInt() & int(MSGFLAG_UNSENT), 0);
    EXPECT_TRUE(properties.value(u"0E1B000B").toBool());
    const QJsonObject attached =
        mail.value(u"attachments").toArray()[0].toObject().value(u"properties").toObject();
    EXPECT_EQ(QByteArray::fromBase64(attached.value(u"37010102").toString().toLatin1()), kBinary);

    // Sending needs the Outbox.
    openFolder(FolderKind::Drafts);
    EXPECT_EQ(m_helper->SubmitMessage(message.get()), E_FAIL);
}

TEST_F(MailTest, ContactPictureIsReplacedAndRemoved)
{
    openFolder(FolderKind::Contacts);
    platform::ComponentPtr<IMessage> contact;
    ASSERT_EQ(m_helper->CreateMessage(contact, u"IPM.Contact"_qs), S_OK);
    // The caller chooses the flag property that SetPictureB64 keeps in step with the picture.
    // Identifiers from 0x8000 up are the range that MAPI leaves to named properties.
    const ULONG hasPicture = PROP_TAG(PT_BOOLEAN, 0x8015);
    QString picture;
    EXPECT_EQ(m_helper->GetPictureB64(contact.get(), picture), S_FALSE);
    const QString jpeg = QString::fromLatin1(kBinary.toBase64());
    ASSERT_EQ(m_helper->SetPictureB64(contact.get(), jpeg, hasPicture), S_OK);
    // Setting the picture twice must replace it: the size checked below is that of one copy, 309
    // bytes, where a second attachment would make it 618.
    ASSERT_EQ(m_helper->SetPictureB64(contact.get(), jpeg, hasPicture), S_OK);
    ASSERT_EQ(m_helper->GetPictureB64(contact.get(), picture), S_OK);
    // The text comes back folded, with a line break and four blanks in front. fromBase64 skips
    // characters outside its alphabet by default, so the folding doesn't disturb the decoding.
    EXPECT_TRUE(picture.startsWith(u"\r\n    "));
    EXPECT_EQ(QByteArray::fromBase64(picture.toLatin1()), kBinary);
    ULONG size = 0;
    m_helper->GetAttachmentsSize(contact.get(), size);
    EXPECT_EQ(size, ULONG(kBinary.size()));

    // Empty text removes the picture and sets the flag property to false.
    ASSERT_EQ(m_helper->SetPictureB64(contact.get(), {}, hasPicture), S_OK);
    EXPECT_EQ(m_helper->GetPictureB64(contact.get(), picture), S_FALSE);
    // An SPropTagArray is a count followed by that many tags, so a plain ULONG array with 1 in
    // front can stand in for it.
    ULONG tags[] = {1, hasPicture};
    ULONG count = 0;
    SPropValue* values = nullptr;
    m_helper->GetEntryProperties(contact.get(), reinterpret_cast<SPropTagArray*>(tags), count,
                                 values);
    // Starts as true so that the check passes only if the call really reads a stored false.
    bool flag = true;
    EXPECT_EQ(m_helper->GetBooleanValue(values, flag), S_OK);
    EXPECT_FALSE(flag);
    m_helper->FreeBuffer(values);
}

} // namespace
} // namespace outlooktest
