// E-mail through the address book engine and the mail engine it creates, over the Simple MAPI
// stand-in.

#include "wabfixture.h"

#include "support/files.h"
#include "support/permissions.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/wadrbsetup.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/storage/memorystream.h"
#include "platform/storage/storageerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>

#include <gtest/gtest.h>

using namespace syncmodel;
using namespace wabtest;

namespace {

// Local time as yyyyMMddTHHmmss in the year 4500, so a message delivered during a test falls
// before the end of the default window.
constexpr const char16_t* kFarFuture = u"45001231T235959";

/// Contacts and e-mail of the address book engine on node 0, with an e-mail window from 1900 to
/// `end`.
QByteArray mailSettings(const QString& end = QString::fromUtf16(kFarFuture))
{
    // Both data types name the same application key, WADRB: the tests load one engine and reach
    // mail by passing kEmail to its calls. The window is set for kEmail alone; contacts get none
    // here.
    CSynchSetup setup;
    setup.Reset();
    for (const int type : {int(kContacts), int(kEmail)}) {
        setup.SetDataTypeEnabled(type, 1);
        setup.SetApplicationKey(0, type, u"WADRB"_qs);
    }
    setup.SetStartTimeText(kEmail, u"19000101T000000"_qs);
    setup.SetEndTimeText(kEmail, end);
    setup.SetSizeLimits(100000, 1000000, 10000000);
    return support::setupBytes(setup);
}

// Gives every test an engine that is already open, reading and writing through the same interface
// a sync run uses. What the engine did is then checked from the other side, with the vmail tool's
// dump, so a wrong answer from the engine cannot confirm itself.
class Mail : public ::testing::Test
{
protected:
    void SetUp() override { start(QString::fromUtf16(kFarFuture)); }

    /// A new engine over the test's stores, its e-mail window ending at `end`, opened.
    void start(const QString& end)
    {
        // Null on the first call, from SetUp. A test that calls start again for another window
        // must end the running engine before its pointer is replaced.
        if (m_engine)
            m_engine->Term(nullptr);
        m_engine = support::createEngine(wadrbEngine());
        // An ASSERT leaves this function alone. Called from SetUp, a failure still keeps the test
        // body from running, but a test that calls start itself goes on after one.
        ASSERT_TRUE(m_engine);
        const auto main = support::streamOf(mailSettings(end));
        const auto own = support::streamOf(engineSettings());
        ASSERT_EQ(m_engine->Init(m_sink.get(), main.get(), own.get()), 0);
        ASSERT_EQ(m_engine->Open(nullptr), 0);
        EXPECT_EQ(m_engine->CheckSource(nullptr), 0);
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp failed, so the engine may never have been created.
        if (m_engine)
            m_engine->Term(nullptr);
    }

    // With a result pointer the caller judges the answer, which is how the failure tests use it;
    // without one anything but 0 fails the test. The stream is parsed either way, so a failed read
    // still returns whatever entries were written to it.
    std::vector<std::unique_ptr<CEntry>> readMail(std::int32_t* result = nullptr)
    {
        const auto stream = support::streamOf({});
        const std::int32_t answer = m_engine->ReadSource(nullptr, stream.get(), kEmail, 0, {});
        if (result)
            *result = answer;
        else
            EXPECT_EQ(answer, 0);
        return support::entriesOf(stream.get());
    }

    // Wraps the properties in one VMEMO inside a VMAIL. Each property has to bring its own CRLF,
    // the last one too, because END:VMEMO is joined straight on.
    std::int32_t writeMail(std::int16_t action, const QString& properties, QByteArray* reply)
    {
        const auto stream = support::streamOf((u"BEGIN:VMAIL\r\nVERSION:1.0\r\nBEGIN:VMEMO\r\n"_qs
                                               + properties + u"END:VMEMO\r\nEND:VMAIL\r\n"_qs)
                                                  .toUtf8());
        // The engine answers into the stream it read the record from, so the reply is taken after
        // the call. It is filled on failure as well, and the result code is left to the caller.
        const std::int32_t result =
            m_engine->WriteSource(nullptr, stream.get(), kEmail, action, {});
        *reply = support::bytesOf(stream.get());
        return result;
    }

    static QJsonArray dump(const QString& folder)
    {
        // Output that is not JSON parses to an empty array, which would pass for an empty folder.
        // The exit code is therefore checked here, and the tests that expect an empty folder rely
        // on it.
        const support::Finished dumped = support::run(u"vmail"_qs, {u"dump"_qs, folder});
        EXPECT_EQ(dumped.exitCode, 0) << dumped.errors.constData();
        return QJsonDocument::fromJson(dumped.output).array();
    }

    platform::ComponentPtr<ISynchAppU> m_engine;
    // Collects the log records of every engine the test opens. A test that looks for a record
    // clears the log just before the call it judges.
    platform::ComponentPtr<support::RecordingSink> m_sink{new support::RecordingSink};
};

} // namespace

TEST_F(Mail, AnUnreadMessageWithABinaryAttachmentReadsWholeAndStaysUnread)
{
    // 70000 bytes do not fit a 16-bit length (65535 at most), and random content brings in zeros,
    // line ends and bytes above 127, which a text path would cut or change.
    QByteArray bytes(70000, '\0');
    for (char& byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    const QString attachment = support::writeFile(support::scratchPath(u"photo.jpg"_qs), bytes);
    ASSERT_EQ(support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                         u"--subject"_qs, u"Holiday"_qs, u"--to"_qs,
                                         u"me@example.org"_qs, u"--attach"_qs, attachment})
                  .exitCode,
              0);
    const auto read = readMail();
    ASSERT_EQ(read.size(), 1u);
    const CEntry& entry = *read.front();
    EXPECT_EQ(valueOf(entry, u"SUBJECT"_qs), u"Holiday"_qs);
    EXPECT_EQ(valueOf(entry, u"STATUS"_qs), u"UNREAD"_qs);
    EXPECT_EQ(valueOf(entry, u"FROM"_qs), u"ann@example.org"_qs);
    EXPECT_EQ(valueOf(entry, u"TO"_qs), u"me@example.org"_qs);
    const CvProperty* attached = entry.GetData()->Find(u"ATTACH"_qs);
    ASSERT_TRUE(attached);
    // The first equals sign ends the parameter name and the second begins the first escaped byte:
    // 70 is p, 68 is h, 6F is o, and so on to photo.jpg.
    EXPECT_TRUE(attached->GetParameters().startsWith(u"NAME==70=68=6F=74=6F=2E=6A=70=67;"_qs))
        << attached->GetParameters().toStdString();
    // The value holds the file name and the bytes together, so each is taken out and compared
    // separately.
    EXPECT_EQ(BinaryValueBytes(attached->GetValue()), bytes);
    EXPECT_EQ(SplitBinaryValue(attached->GetValue()).text, u"photo.jpg"_qs);
    // Dumped after the read, so a read that marked the message as seen would show here.
    EXPECT_EQ(dump(u"inbox"_qs).at(0).toObject()[u"flags"_qs].toInt(), 1);
    EXPECT_TRUE(support::temporaryFiles().isEmpty())
        << support::temporaryFiles().join(u' ').toStdString();
}

TEST_F(Mail, MessagesLeftOutOfTheWindowAndEmptyAttachmentsLeaveNoTemporaryFile)
{
    const QString attachment = support::writeFile(support::scratchPath(u"plan.pdf"_qs), "%PDF-1");
    ASSERT_EQ(support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                         u"--subject"_qs, u"Plan"_qs, u"--attach"_qs, attachment})
                  .exitCode,
              0);
    // The message was received today: a window that ended in 2000 leaves it out.
    start(u"20001231T235959"_qs);
    EXPECT_TRUE(readMail().empty());
    EXPECT_TRUE(support::temporaryFiles().isEmpty())
        << support::temporaryFiles().join(u' ').toStdString();

    // A new message whose one attachment has no bytes is saved without it.
    CEntry entry(kSynchAppAdd, kVMemo);
    // This message has an attachment property that names a.txt but carries zero bytes, a case
    // apart from having no attachment at all.
    entry.GetData()->AddProperty(
        std::make_unique<CvProperty>(u"SUBJECT"_qs, QString(), u"Empty"_qs));
    entry.GetData()->AddProperty(
        std::make_unique<CvProperty>(u"ATTACH"_qs, u"NAME==61;VALUE=BINARY2;CHARSET=UTF-8"_qs,
                                     MakeBinaryValue(u"a.txt"_qs, QByteArrayView())));
    const auto stream = platform::createMemoryStream();
    // The writer works on the stream's raw pointer; the stream is declared first and so outlives
    // it.
    CvStream writer(stream.get());
    writer.WriteBegin(kVMailContainer);
    writer.WriteEntry(entry, false);
    writer.WriteEnd(kVMailContainer);
    // Writing left the position at the end. Without the seek the engine would start reading behind
    // the record.
    stream->seek(0, platform::SeekOrigin::Start);
    ASSERT_EQ(m_engine->WriteSource(nullptr, stream.get(), kEmail, kSynchAppAdd, {}), 0);
    EXPECT_TRUE(support::temporaryFiles().isEmpty())
        << support::temporaryFiles().join(u' ').toStdString();
}

TEST_F(Mail, AnOutboxRecordIsSentAndASentOneIsAcknowledgedWithoutBeingStored)
{
    QByteArray reply;
    // The double semicolon parts two addresses. The dump below must count exactly 2 recipients, so
    // no empty one may arise between them.
    ASSERT_EQ(
        writeMail(kSynchAppAdd,
                  u"SUBJECT:Lunch?\r\nFOLDER:<Outbox>\r\nTO:bob@example.org;;carl@example.org\r\n"
                  u"BODY:At noon\r\n"_qs,
                  &reply),
        0);
    EXPECT_TRUE(reply.contains("UID:[Sent]")) << reply.constData();
    const QJsonArray outbox = dump(u"outbox"_qs);
    ASSERT_EQ(outbox.size(), 1);
    const QJsonObject sent = outbox.at(0).toObject();
    EXPECT_EQ(sent[u"subject"_qs].toString(), u"Lunch?"_qs);
    EXPECT_EQ(sent[u"recipients"_qs].toArray().size(), 2);

    // A message the phone has already sent gets the same [Sent] reply, but must not go out again:
    // the outbox stays at the 1 message from before, and the inbox stays empty.
    ASSERT_EQ(writeMail(kSynchAppAdd, u"SUBJECT:Old\r\nFOLDER:<Sent>\r\n"_qs, &reply), 0);
    EXPECT_TRUE(reply.contains("UID:[Sent]")) << reply.constData();
    EXPECT_EQ(dump(u"outbox"_qs).size(), 1);
    EXPECT_TRUE(dump(u"inbox"_qs).isEmpty());
    // A folder that is neither outbox nor sent is answered with its own code, not with success.
    EXPECT_EQ(writeMail(kSynchAppAdd, u"SUBJECT:Draft\r\nFOLDER:<Draft>\r\n"_qs, &reply),
              kSynchAppNotServed);
}

TEST_F(Mail, AttachmentNamesFromThePhoneStayInsideAPrivateFolder)
{
    const QString home = platform::knownFolder(platform::Folder::Home);
    // A climb with slashes, an absolute path and a climb with backslashes. The name travels inside
    // the binary value, while the NAME parameter stays the same for all three.
    for (const QString& name : {u"../../.profile"_qs, u"/etc/x"_qs, u"..\\..\\boot.ini"_qs}) {
        const QString value = MakeBinaryValue(name, QByteArrayView("owned"));
        CEntry entry(kSynchAppAdd, kVMemo);
        entry.GetData()->AddProperty(std::make_unique<CvProperty>(u"SUBJECT"_qs, QString(), name));
        entry.GetData()->AddProperty(std::make_unique<CvProperty>(
            u"ATTACH"_qs, u"NAME==61;VALUE=BINARY2;CHARSET=UTF-8"_qs, value));
        const auto stream = platform::createMemoryStream();
        CvStream writer(stream.get());
        writer.WriteBegin(kVMailContainer);
        writer.WriteEntry(entry, false);
        writer.WriteEnd(kVMailContainer);
        stream->seek(0, platform::SeekOrigin::Start);
        ASSERT_EQ(m_engine->WriteSource(nullptr, stream.get(), kEmail, kSynchAppAdd, {}), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(home + u"/.profile"_qs));
    EXPECT_FALSE(QFileInfo::exists(u"/etc/x"_qs));
    EXPECT_TRUE(support::temporaryFiles().isEmpty())
        << support::temporaryFiles().join(u' ').toStdString();
    // The records name no folder and are expected in the inbox. All three must be stored with
    // their attachment whole: a hostile name does not cost the user the message.
    const QJsonArray inbox = dump(u"inbox"_qs);
    ASSERT_EQ(inbox.size(), 3);
    for (const QJsonValue message : inbox) {
        const QJsonArray files = message[u"attachments"_qs].toArray();
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(QByteArray::fromBase64(files.at(0)[u"bytes"_qs].toString().toLatin1()), "owned");
    }
}

TEST_F(Mail, AMailStoreThatAnotherProgramHoldsFailsTheReadAndAFullOneTheWrite)
{
    ASSERT_EQ(support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                         u"--subject"_qs, u"Holiday"_qs})
                  .exitCode,
              0);
    // Held by another program while the engine is logged on: the walk through the inbox fails,
    // and the read with it, rather than reading as an empty inbox.
    ASSERT_EQ(support::run(u"vmail"_qs, {u"lock"_qs}).exitCode, 0);
    // The delivered message makes the failure matter: an empty list with result 0 would tell the
    // sync that the inbox holds nothing.
    std::int32_t result = 0;
    readMail(&result);
    EXPECT_NE(result, 0);

    // Full: a message to send is refused and nothing is stored; once cleared it is sent.
    ASSERT_EQ(support::run(u"vmail"_qs, {u"clear"_qs}).exitCode, 0);
    // The clear before this lifts the lock, so the refusal that follows can come from the full
    // store alone.
    ASSERT_EQ(support::run(u"vmail"_qs, {u"full"_qs}).exitCode, 0);
    const QString lunch = u"SUBJECT:Lunch?\r\nFOLDER:<Outbox>\r\nTO:bob@example.org\r\n"_qs;
    QByteArray reply;
    // Drops what the failed read logged, since the search below stops at the first warning it
    // meets.
    m_sink->log.clear();
    // The run's writes end as a full disk, told so, where the message was left out unsaid.
    EXPECT_EQ(writeMail(kSynchAppAdd, lunch, &reply), platform::STG_E_MEDIUMFULL);
    EXPECT_TRUE(dump(u"outbox"_qs).isEmpty());
    const auto told = std::ranges::find(m_sink->log, kLogWrn, &support::LogRecord::type);
    ASSERT_NE(told, m_sink->log.end());
    EXPECT_EQ(told->text.toStdString(), "The disk that holds the mail of Windows Mail is full: no "
                                        "more messages can be stored in it.");
    ASSERT_EQ(support::run(u"vmail"_qs, {u"clear"_qs}).exitCode, 0);
    EXPECT_EQ(writeMail(kSynchAppAdd, lunch, &reply), 0);
    EXPECT_EQ(dump(u"outbox"_qs).size(), 1);
    // The same engine recovers without a new logon, and the count is the delivered message alone:
    // the one in the outbox is not read.
    EXPECT_EQ(readMail().size(), 1u);
}

TEST_F(Mail, AnInboxThatCannotBeListedFailsTheReadRatherThanReadAsEmpty)
{
    // Root reads every folder: it runs the test again without that power.
    if (support::ranWherePermissionsHoldBack())
        return;
    ASSERT_EQ(support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                         u"--subject"_qs, u"Holiday"_qs})
                  .exitCode,
              0);
    const QString inbox =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail/Main Identity/Inbox"_qs;
    const QString aside = inbox + u".aside"_qs;
    // Moved rather than deleted, so the message is still there for the last read.
    ASSERT_TRUE(QDir().rename(inbox, aside));
    // The path still exists but is no folder, so a check for existence alone would not notice.
    support::writeFile(inbox, "not a folder");
    std::int32_t result = 0;
    readMail(&result);
    EXPECT_NE(result, 0) << "a file where the inbox was";
    // The file has to go first, as the rename does not replace an existing target.
    ASSERT_TRUE(QFile::remove(inbox));
    ASSERT_TRUE(QDir().rename(aside, inbox));
    // Now the folder is real but gives its owner no rights, so listing it fails where finding it
    // succeeds.
    ASSERT_TRUE(QFile::setPermissions(inbox, QFile::Permissions{}));
    result = 0;
    readMail(&result);
    EXPECT_NE(result, 0) << "an inbox that its owner may not read";
    ASSERT_TRUE(
        QFile::setPermissions(inbox, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(readMail().size(), 1u);
}

TEST_F(Mail, AnInboxOrAWholeStoreThatWentAfterTheLogonFailsTheReadRatherThanReadAsEmpty)
{
    ASSERT_EQ(support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                         u"--subject"_qs, u"Holiday"_qs})
                  .exitCode,
              0);
    const QString store =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail/Main Identity"_qs;
    // First the inbox alone, then the folder above it. The second path contains the first, so each
    // round must put its folder back before the next begins.
    for (const QString& gone : {store + u"/Inbox"_qs, store}) {
        SCOPED_TRACE(gone.toStdString());
        const QString aside = gone + u".aside"_qs;
        ASSERT_TRUE(QDir().rename(gone, aside));
        std::int32_t result = 0;
        readMail(&result);
        EXPECT_NE(result, 0);
        // A folder created anew would turn the loss into a valid empty inbox, and would also block
        // the rename back.
        EXPECT_FALSE(QFileInfo::exists(gone)) << "the read made it anew";
        EXPECT_NE(support::run(u"vmail"_qs, {u"dump"_qs, u"inbox"_qs}).exitCode, 0)
            << "the mail client's own tool read it as empty";
        ASSERT_TRUE(QDir().rename(aside, gone));
        EXPECT_EQ(readMail().size(), 1u);
    }
}

/// The engine calls of the run are traced, as the logging level's bit 0x1000 asks.
class TracedMail : public Mail
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so the level is in place when the first engine is created.
        platform::Registry::user().setNumber(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs,
                                             u"LoggingLevel"_qs, 0x1000);
        Mail::SetUp();
    }
};

TEST_F(TracedMail, AMailStoreThatCannotBeReadFailsTheOpenAndTheTraceSaysSoInWords)
{
    ASSERT_EQ(support::run(u"vmail"_qs, {u"damage"_qs}).exitCode, 0);
    // SetUp opened its engine on an intact store. A new one has to meet the damage at its Open,
    // and start cannot be used for it because it asserts that Open succeeds.
    m_engine->Term(nullptr);
    m_engine = support::createEngine(wadrbEngine());
    ASSERT_TRUE(m_engine);
    const auto main = support::streamOf(mailSettings());
    const auto own = support::streamOf(engineSettings());
    // The first engine's Open may have left a record with the same title, and the search takes the
    // first match.
    m_sink->log.clear();
    ASSERT_EQ(m_engine->Init(m_sink.get(), main.get(), own.get()), 0);
    const std::int32_t opened = m_engine->Open(nullptr);
    EXPECT_LT(opened, 0);
    // The window shows a failure's text: what failed in words; the code stays with the entry.
    const auto traced =
        std::ranges::find(m_sink->log, u"OutlookX->Open()"_qs, &support::LogRecord::title);
    ASSERT_NE(traced, m_sink->log.end());
    EXPECT_EQ(traced->type, kLogWrn);
    EXPECT_TRUE(
        traced->text.startsWith(u"The mail of Windows Address Book failed while opening: "_qs))
        << traced->text.toStdString();
    EXPECT_FALSE(traced->text.contains(u"0x"_qs)) << traced->text.toStdString();
    // The code missing from the text is kept in the record's numbers and must equal what Open
    // returned.
    EXPECT_EQ(traced->numbers[2], opened);
}

TEST_F(Mail, AMessageToSendOnARealFullDiskEndsTheWritesAsAFullDiskSayingSo)
{
    // A small memory disk over the mail client's folders, filled: the client answered a general
    // failure, and the message was left out without a word.
    const QString folder =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail/Main Identity"_qs;
    // Makes sure there is a folder to move aside; a fresh empty one then takes its place as the
    // mount point.
    QDir().mkpath(folder);
    const QString aside = folder + u".aside"_qs;
    ASSERT_TRUE(QDir().rename(folder, aside));
    QDir().mkpath(folder);
    const bool mounted = support::run(u"mount"_qs, {u"-t"_qs, u"tmpfs"_qs, u"-o"_qs, u"size=1m"_qs,
                                                    u"tmpfs"_qs, folder})
                             .exitCode
                         == 0;
    EXPECT_TRUE(mounted);
    // The trailing dot copies the contents, hidden files included, so the open engine finds its
    // store on the small disk.
    support::run(u"cp"_qs, {u"-a"_qs, aside + u"/."_qs, folder});
    {
        // The inner block closes the file before the engine writes. Each 4096-byte piece is
        // flushed because a buffered write succeeds even on a full disk; 1 MiB holds at most 256
        // of them.
        QFile filler(folder + u"/filler"_qs);
        if (filler.open(QIODevice::WriteOnly)) {
            while (filler.write(QByteArray(4096, 'f')) > 0 && filler.flush()) {
            }
        }
    }
    const QString lunch = u"SUBJECT:Lunch?\r\nFOLDER:<Outbox>\r\nTO:bob@example.org\r\n"_qs;
    QByteArray reply;
    m_sink->log.clear();
    const std::int32_t result = writeMail(kSynchAppAdd, lunch, &reply);
    // Everything is put back before the first check on the result, since a failing ASSERT would
    // leave with the disk still mounted. The order counts: a mounted folder cannot be removed, and
    // the rename needs its name free.
    if (mounted)
        support::run(u"umount"_qs, {folder});
    QDir(folder).removeRecursively();
    QDir().rename(aside, folder);
    EXPECT_EQ(result, platform::STG_E_MEDIUMFULL);
    const auto told = std::ranges::find(m_sink->log, kLogWrn, &support::LogRecord::type);
    ASSERT_NE(told, m_sink->log.end());
    EXPECT_EQ(told->text.toStdString(), "The disk that holds the mail of Windows Mail is full: no "
                                        "more messages can be stored in it.");
    // The engine was never reopened, so it must send from the restored folder. The refused attempt
    // went with the small disk, which leaves exactly this 1 message.
    EXPECT_EQ(writeMail(kSynchAppAdd, lunch, &reply), 0);
    EXPECT_EQ(dump(u"outbox"_qs).size(), 1);
}
