// Mail: the Inbox, drafts and sent mail read with their read marks and files, a mail from the
// phone's outbox sent through the mail box, and read marks from the phone kept.

#include "enginefixture.h"

#include "notes/store/database.h"
#include "notes/store/datafolder.h"
#include "notes/store/seed.h"

#include "support/engines/engineconformance.h"
#include "support/process.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/stream.h"
#include "syncmodel/vobject/valuetext.h"

#include "platform/storage/memorystream.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

using namespace notestest;

namespace {

// The data type number of mail. It also serves as a bit position: SetUp enables 1u << 6, which is
// 0x40.
constexpr std::int16_t kEml = 6;
// The pass that reads the mails themselves, with subject, addresses and files.
constexpr std::int16_t kSrc = 0;
// The pass that tells read marks: for a mail known to the phone it gives UID, FOLDER and STATUS.
constexpr std::int16_t kAmd = 2;

/// Whether a note of a dump has an item of that name, with that value when one is given.
bool hasItem(const QJsonValue& note, const QString& name, const QString& value = {})
{
    return std::ranges::any_of(note[u"items"_qs].toArray(), [&](const QJsonValue& item) {
        // An empty value matches whatever the item holds, so hasItem(note, "PostedDate") asks for
        // the name alone. With a value given, an item that holds a list does not match, because an
        // array never equals a string.
        return item[u"name"_qs] == name && (value.isEmpty() || item[u"value"_qs] == value);
    });
}

// Starts each test with an open engine over a mail database of three seeded mails, with mail as
// the one data type enabled. Tests that need other settings or a second run close the engine and
// open it again themselves.
class MailTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const auto ini = notesstore::NotesIni::read(iniPath());
        // The last count is the mails: three of them, and none of the other kinds. The counts of 3
        // in the tests below rest on it.
        ASSERT_TRUE(notesstore::seedDataFolder(*ini, {0, 0, 0, 3}, QDate::currentDate()));
        enable(1u << kEml);
        // The databases must be seeded before this point, since open() works on what the data
        // folder then holds.
        initialise();
        ASSERT_EQ(open(), 0);
    }

    // Wraps the body as a single mail record and hands it to the engine. Action 1 goes with a new
    // mail without a UID, action 2 with a UID line for a mail the database already has. The
    // engine's result is returned for the caller to check, and its answer is left in reply.
    std::int32_t write(std::int16_t action, const QString& body)
    {
        // END:VMEMO follows the body directly, so the body must end its last line with \r\n
        // itself.
        const QString record = u"BEGIN:VMAIL\r\nVERSION:1.0\r\nBEGIN:VMEMO\r\n"_qs + body
                               + u"END:VMEMO\r\nEND:VMAIL\r\n"_qs;
        const auto stream = platform::createMemoryStream(record.toUtf8());
        const std::int32_t result =
            m_engine->WriteSource(m_sink.get(), stream.get(), kEml, action, {});
        // The engine answers in the stream it was given, so the same stream is read again after
        // the call. The UID of a new mail is found here.
        reply = QString::fromUtf8(support::bytesOf(stream.get()));
        return result;
    }

    QString reply;
};

/// The mail of MailTest whose file is attached is sealed before the engine starts.
class SealedMailTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const auto ini = notesstore::NotesIni::read(iniPath());
        ASSERT_TRUE(notesstore::seedDataFolder(*ini, {0, 0, 0, 3}, QDate::currentDate()));
        // This comes before initialise() and open(), so the engine meets the mail already sealed.
        // The database opened for it is let go when the function returns.
        sealMailsWithFiles(ini->folder() + u"/mail.nsf"_qs);
        enable(1u << kEml);
        initialise();
        ASSERT_EQ(open(), 0);
    }

    static void sealMailsWithFiles(const QString& folder)
    {
        auto opened = notesstore::Database::open(folder);
        auto* database = std::get_if<std::shared_ptr<notesstore::Database>>(&opened);
        ASSERT_TRUE(database);
        // The binding copies the note, so the new item reaches the database only through save().
        for (auto [id, note] : (*database)->notes()) {
            // Only notes with a file are changed. Of the three seeded mails that is one, which is
            // why the test expects a single link and a single warning.
            if (!note.find("$FILE"))
                continue;
            // The item that makes the engine treat the mail as encrypted.
            note.items.push_back(notesstore::textItem("$Seal", u"1"_qs));
            ASSERT_TRUE((*database)->save(note));
        }
    }
};

} // namespace

TEST_F(MailTest, InboxMailIsReadWithItsMarkAndItsFile)
{
    ASSERT_EQ(readPass(kEml, kSrc), 0) << m_sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(readUids().size(), 3) << read.constData();
    const QString text = QString::fromUtf8(read);
    EXPECT_EQ(text.count(u"FOLDER:<Inbox>"_qs), 3);
    EXPECT_EQ(text.count(u"STATUS:UNREAD"_qs), 3);
    EXPECT_TRUE(text.contains(u"SUBJECT:Message 2"_qs));
    EXPECT_TRUE(text.contains(u"FROM:Sender 1/Example"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"TO:Ada Lovelace/Kavrel"_qs));
    // Only one of the three seeded mails carries a file.
    EXPECT_EQ(text.count(u"ATTACH;"_qs), 1);
    EXPECT_TRUE(text.contains(u"NAME="));
    // The status pass must also succeed straight after a full read, with nothing changed in
    // between.
    EXPECT_EQ(readPass(kEml, kAmd), 0);
}

TEST_F(MailTest, AMailOverTheSizeLimitIsNamedSoThatItIsKeptAsItWas)
{
    // The engine is closed first, as the changed limits are to be taken up by the initialise() and
    // open() below.
    close();
    syncmodel::CSynchSetup setup;
    // The settings stream has been read before, so it is rewound or Load would start where the
    // last reader stopped.
    m_mainSettings->seek(0, platform::SeekOrigin::Start);
    setup.Load(m_mainSettings.get());
    // The third limit is the one that governs mail. At 1 even the shortest mail is over it, while
    // the two large limits before it play no part.
    setup.SetSizeLimits(100000, 100000, 1);
    setup.SetModified();
    // A fresh stream takes the saved settings, so no bytes of the earlier ones can remain behind
    // them.
    m_mainSettings = platform::createMemoryStream();
    setup.Save(m_mainSettings.get());
    m_mainSettings->seek(0, platform::SeekOrigin::Start);
    initialise();
    ASSERT_EQ(open(), 0);

    // Each of the three mails is larger than the limit: none is sent, and none reads as deleted.
    ASSERT_EQ(readPass(kEml, kSrc), 0);
    const QString text = QString::fromUtf8(read);
    // The UIDs must still come for all three, because a mail missing from the pass would look
    // deleted to the phone.
    EXPECT_EQ(readUids().size(), 3) << text.toStdString();
    EXPECT_EQ(text.count(u"X-VOSSA-UNREADABLE"_qs), 3) << text.toStdString();
    EXPECT_FALSE(text.contains(u"SUBJECT:"_qs));
}

TEST_F(MailTest, AMemoLimitOfNoughtIsNoLimit)
{
    // Each row holds a body limit, a memo limit and the number of mails expected to be too large.
    // The middle row shows that the memo limit does work when it is not nought, so the noughts
    // around it prove something.
    const struct
    {
        std::int32_t body;
        std::int32_t memo;
        qsizetype tooLarge;
    } limits[] = {
        {20480, 0, 0},
        {20480, 1, 3},
        {0, 0, 0},
    };
    for (const auto& limit : limits) {
        // The engine is open here, from SetUp in the first round and from the end of the round
        // before in the others.
        close();
        syncmodel::CSynchSetup setup;
        m_mainSettings->seek(0, platform::SeekOrigin::Start);
        setup.Load(m_mainSettings.get());
        setup.SetSizeLimits(limit.body, 0, limit.memo);
        setup.SetModified();
        m_mainSettings = platform::createMemoryStream();
        setup.Save(m_mainSettings.get());
        m_mainSettings->seek(0, platform::SeekOrigin::Start);
        initialise();
        ASSERT_EQ(open(), 0);

        ASSERT_EQ(readPass(kEml, kSrc), 0);
        const QString text = QString::fromUtf8(read);
        EXPECT_EQ(readUids().size(), 3) << text.toStdString();
        // In the row {20480, 1, 3} all three mails are marked unreadable, and 3 - 3 leaves no
        // subject. In the two rows with a memo limit of 0 there is no mark and 3 - 0 subjects are
        // read.
        EXPECT_EQ(text.count(u"X-VOSSA-UNREADABLE"_qs), limit.tooLarge)
            << limit.body << " " << limit.memo << "\n"
            << text.toStdString();
        EXPECT_EQ(text.count(u"SUBJECT:Message"_qs), 3 - limit.tooLarge) << text.toStdString();
    }
}

TEST_F(MailTest, AMailFromThePhonesOutboxLeavesThroughTheMailBox)
{
    ASSERT_EQ(write(1,
                    u"SUBJECT:Hello\r\nFOLDER:<Outbox>\r\nTO:bob@example.org;carol@example.org\r\n"
                    u"CC:Dan Brown/Kavrel\r\nBODY:Text\r\n"_qs),
              0)
        << m_sink->reports.join(u'\n').toStdString();
    // The mail box is looked at only after the close, because closing is the step that passes
    // outbox mails on.
    ASSERT_EQ(close(), 0);
    const QJsonArray box = notesOf(u"mail.box"_qs);
    ASSERT_EQ(box.size(), 1);
    QStringList recipients;
    QString subject;
    for (const QJsonValue& item : box[0][u"items"_qs].toArray()) {
        // Recipients holds a list, so its value is walked as an array, while Subject is a single
        // text.
        if (item[u"name"_qs] == u"Recipients"_qs)
            for (const QJsonValue& entry : item[u"value"_qs].toArray())
                recipients << entry.toString();
        if (item[u"name"_qs] == u"Subject"_qs)
            subject = item[u"value"_qs].toString();
    }
    EXPECT_EQ(subject, u"Hello"_qs);
    // The TO names come first and the CC name after them. Internet addresses stay as they are,
    // while the short form Dan Brown/Kavrel is written out with its CN= and O= parts.
    EXPECT_EQ(recipients, (QStringList{u"bob@example.org"_qs, u"carol@example.org"_qs,
                                       u"CN=Dan Brown/O=Kavrel"_qs}));
    EXPECT_FALSE(m_sink->log.empty());
}

TEST_F(MailTest, AMailThatTheMailBoxDoesNotTakeFailsTheCloseNamingTheMailBoxAndStaysInTheDatabase)
{
    // A fault that vnotes puts on the mail box, and how the warning about it must begin. With
    // "lock" the box does not open at all, with "full" it opens but refuses the mail.
    struct Trouble
    {
        const char* fault;
        QString told;
    };
    const Trouble troubles[] = {
        {"lock", u"The phone's e-mails were not sent: MAIL.BOX cannot be opened: "_qs},
        {"full", u"The phone's e-mails were not all sent: MAIL.BOX did not take 1 of them: "_qs},
    };
    for (const Trouble& trouble : troubles) {
        SCOPED_TRACE(trouble.fault);
        // The subject differs by fault, so the search in the second round cannot find the mail
        // that the first round left in the database.
        const QString subject = u"Unsent %1"_qs.arg(QString::fromLatin1(trouble.fault));
        ASSERT_EQ(
            write(1, u"SUBJECT:%1\r\nFOLDER:<Outbox>\r\nTO:bob@example.org\r\n"_qs.arg(subject)),
            0);
        // The fault is set between the write and the close: the write must succeed, and only the
        // sending at the close may fail.
        ASSERT_EQ(support::run(u"vnotes"_qs, {QString::fromLatin1(trouble.fault),
                                              u"--ini="_qs + iniPath(), u"mail.box"_qs})
                      .exitCode,
                  0);
        // Emptied so that the warning found below can only come from the close.
        m_sink->log.clear();

        EXPECT_LT(close(), 0);
        // Warnings have type 8 in the log, and the first one found is the one checked.
        const auto warning = std::ranges::find(m_sink->log, 8, &support::LogRecord::type);
        ASSERT_NE(warning, m_sink->log.end());
        EXPECT_TRUE(warning->text.startsWith(trouble.told)) << warning->text.toStdString();
        EXPECT_TRUE(warning->text2.contains(u"send them from Lotus Notes"_qs))
            << warning->text2.toStdString();
        EXPECT_TRUE(notesOf(u"mail.box"_qs).isEmpty());
        const bool kept = std::ranges::any_of(notesOf(u"mail.nsf"_qs), [&](const QJsonValue& note) {
            return std::ranges::any_of(note[u"items"_qs].toArray(), [&](const QJsonValue& item) {
                return item[u"name"_qs] == u"Subject"_qs && item[u"value"_qs] == subject;
            });
        });
        EXPECT_TRUE(kept) << "the mail is not in the mail database";

        // The fault is taken off again before the next round, and after the last round so that the
        // final close meets a mail box that works.
        ASSERT_EQ(
            support::run(u"vnotes"_qs, {u"clear"_qs, u"--ini="_qs + iniPath(), u"mail.box"_qs})
                .exitCode,
            0);
        ASSERT_EQ(open(), 0);
    }
    // The mail waits for the user to send it, as the log says: no later run sends it.
    ASSERT_EQ(close(), 0);
    EXPECT_TRUE(notesOf(u"mail.box"_qs).isEmpty());
}

TEST_F(MailTest, AMailThatWentAndComesFromThePhonesOutboxAgainDoesNotGoTwice)
{
    const QString mail = u"SUBJECT:Once\r\nFOLDER:<Outbox>\r\nTO:bob@example.org\r\n"_qs;
    ASSERT_EQ(write(1, mail), 0);
    // The UID in the answer is the note id in upper-case hex. It is needed to give the same mail
    // again as a change and not as a new one.
    const QRegularExpressionMatch uid = QRegularExpression(u"UID:([0-9A-F]+)"_qs).match(reply);
    ASSERT_TRUE(uid.hasMatch()) << reply.toStdString();
    ASSERT_EQ(close(), 0);

    // A run cut short before the phone heard that its mail went gives it again, still in the
    // phone's outbox.
    ASSERT_EQ(open(), 0);
    // The same text with the UID in front and the folder still <Outbox>, which is just what would
    // send a new mail.
    ASSERT_EQ(write(2, u"UID:%1\r\n"_qs.arg(uid.captured(1)) + mail), 0);
    ASSERT_EQ(close(), 0);
    // The one note is from the first close; a second sending would make it two.
    EXPECT_EQ(notesOf(u"mail.box"_qs).size(), 1);
    // And it reads as sent again.
    const QJsonArray memos = notesOf(u"mail.nsf"_qs);
    // One match tells two things: the second write made no further copy of the mail, and the mail
    // still has its PostedDate.
    EXPECT_EQ(std::ranges::count_if(memos,
                                    [](const QJsonValue& note) {
                                        return hasItem(note, u"Subject"_qs, u"Once"_qs)
                                               && hasItem(note, u"PostedDate"_qs);
                                    }),
              1);
}

TEST_F(MailTest, AMailMarkedReadOnThePhoneLeavesTheUnreadTable)
{
    ASSERT_EQ(readPass(kEml, kSrc), 0);
    const QString uid = readUids().first();
    // Only the UID and the status are sent, as a phone does that changed nothing but the mark.
    ASSERT_EQ(write(2, u"UID:%1\r\nSTATUS:READ\r\n"_qs.arg(uid)), 0);
    EXPECT_TRUE(reply.contains(u"STATUS:READ"_qs)) << reply.toStdString();
    ASSERT_EQ(close(), 0);
    // The table is read from the file itself, keyed by the user's full name, so the check does not
    // depend on the engine's own view of it.
    QFile header(dataFolder() + u"/mail.nsf/database.json"_qs);
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QJsonArray unread =
        QJsonDocument::fromJson(header.readAll())[u"unread"_qs][u"CN=Ada Lovelace/O=Kavrel"_qs]
            .toArray();
    // Three seeded mails were unread, and one has been read since.
    EXPECT_EQ(unread.size(), 2);
    EXPECT_FALSE(unread.contains(uid));

    // The next run's status pass tells the mail's read mark.
    m_engine->Term(m_sink.get());
    m_mainSettings->seek(0, platform::SeekOrigin::Start);
    initialise();
    ASSERT_EQ(open(), 0);
    // 7200 seconds put the time two hours ahead, later than any change this test makes. The marks
    // must be told even so.
    const QString later =
        QDateTime::currentDateTime().addSecs(7200).toString(u"yyyyMMddTHHmmss"_qs);
    ASSERT_EQ(readPass(kEml, kSrc, later), 0);
    ASSERT_EQ(readPass(kEml, kAmd, later), 0);
    const QString statuses = QString::fromUtf8(read);
    // The three lines must follow each other directly, which ties the READ mark to this mail and
    // not to another.
    EXPECT_TRUE(statuses.contains(u"UID:%1\r\nFOLDER:<Inbox>\r\nSTATUS:READ"_qs.arg(uid)))
        << statuses.toStdString();
    EXPECT_EQ(statuses.count(u"STATUS:UNREAD"_qs), 2);
}

/// The note ids in the unread table of the mail database's file, as a cut run would leave it.
QStringList storedUnread(const QString& dataFolder)
{
    QFile header(dataFolder + u"/mail.nsf/database.json"_qs);
    // A file that does not open gives an empty list, the same as a user without unread mails.
    if (!header.open(QIODevice::ReadOnly))
        return {};
    QStringList ids;
    const QJsonArray unread =
        QJsonDocument::fromJson(header.readAll())[u"unread"_qs][u"CN=Ada Lovelace/O=Kavrel"_qs]
            .toArray();
    for (const QJsonValue id : unread)
        ids << id.toString();
    return ids;
}

TEST_F(MailTest, ANewMailUnreadOnThePhoneIsInTheStoredUnreadTableAsSoonAsItIsSaved)
{
    ASSERT_EQ(readPass(kEml, kSrc), 0);
    ASSERT_EQ(write(1, u"SUBJECT:Fresh\r\nFOLDER:<Inbox>\r\nSTATUS:UNREAD\r\n"_qs), 0);
    const QRegularExpressionMatch uid = QRegularExpression(u"UID:([0-9A-F]+)"_qs).match(reply);
    ASSERT_TRUE(uid.hasMatch()) << reply.toStdString();
    // Checked before the close: the mark must already be in the file if the run were cut here.
    EXPECT_TRUE(storedUnread(dataFolder()).contains(uid.captured(1)));
    for (const QJsonValue note : notesOf(u"mail.nsf"_qs)) {
        if (hasItem(note, u"Subject"_qs, u"Fresh"_qs)) {
            // $MarkUnread is the note of work still to do. Once the mail is in the table it must
            // be gone, or the next open would do the work again.
            EXPECT_FALSE(hasItem(note, u"$MarkUnread"_qs));
        }
    }
    ASSERT_EQ(close(), 0);
    EXPECT_TRUE(storedUnread(dataFolder()).contains(uid.captured(1)));
}

TEST_F(MailTest, AMailThatACutRunLeftUnfiledEntersItsFolderAndTheUnreadTableAtTheNextOpen)
{
    // The test opens the database itself next, so the engine lets go of it first.
    ASSERT_EQ(close(), 0);
    auto opened = notesstore::Database::open(dataFolder() + u"/mail.nsf"_qs);
    auto* database = std::get_if<std::shared_ptr<notesstore::Database>>(&opened);
    ASSERT_TRUE(database);
    const auto isMemo = [](const auto& held) { return held.second.text("Form") == "Memo"; };
    const auto found = std::ranges::find_if((*database)->notes(), isMemo);
    ASSERT_NE(found, (*database)->notes().end());
    // A seeded mail is copied to get a complete memo. With id 0 and an oid of its own it is saved
    // as a new note beside the one it came from.
    notesstore::Note memo = found->second;
    memo.id = 0;
    memo.oid = (*database)->newOid();
    // The old subject is removed first, so that the note has a single Subject item.
    memo.remove("Subject");
    memo.items.push_back(notesstore::textItem("Subject", u"Left"_qs));
    // These two items are what a run leaves when it is cut after saving a mail but before filing
    // it: the folder to enter and the mark to set.
    memo.items.push_back(notesstore::textItem("$FileInto", u"<Inbox>"_qs));
    memo.items.push_back(notesstore::textItem("$MarkUnread", u"1"_qs));
    ASSERT_TRUE((*database)->save(memo));
    // Read after save(), which gives the note its id. The stored tables name notes in upper-case
    // hex, so an id of 2303 would be looked up as 8FF.
    const QString id = QString::number(memo.id, 16).toUpper();
    // Saving alone must not enter the mail in the table, or the check after open() would prove
    // nothing.
    ASSERT_FALSE(storedUnread(dataFolder()).contains(id));
    // The test's hold on the database ends before the engine opens it.
    database->reset();

    ASSERT_EQ(open(), 0);
    EXPECT_TRUE(storedUnread(dataFolder()).contains(id));
    const QJsonArray notes = notesOf(u"mail.nsf"_qs);
    // A folder is a note too: it is found by its title, and its entries list the ids of the mails
    // in it.
    const auto inbox = std::ranges::find_if(
        notes, [](const QJsonValue& note) { return hasItem(note, u"$TITLE"_qs, u"($Inbox)"_qs); });
    ASSERT_NE(inbox, notes.end());
    EXPECT_TRUE((*inbox)[u"entries"_qs].toArray().contains(id));
    for (const QJsonValue note : notes) {
        if (hasItem(note, u"Subject"_qs, u"Left"_qs)) {
            // Both items must be gone once their work is done, so that a later open does not file
            // the mail again.
            EXPECT_FALSE(hasItem(note, u"$MarkUnread"_qs));
            EXPECT_FALSE(hasItem(note, u"$FileInto"_qs));
        }
    }
}

TEST_F(MailTest, AFileFromThePhoneIsAttachedAndReadBackWholeAndGoesWithASentMail)
{
    QByteArray bytes;
    // The bytes wrap at 256, so index 20 gives 260 - 256 = 4. As 13 is odd, 700 steps pass through
    // all 256 byte values, among them zero, CR and LF, which a text path would damage.
    for (int index = 0; index < 700; ++index)
        bytes.append(char(index * 13));
    QString parameters;
    syncmodel::BuildAttachmentNameParameter(parameters, u"Bericht ü.bin"_qs, u"VALUE=BINARY2"_qs);
    // Gives the first file of the first note with that subject, or no bytes when no note has it.
    const auto fileOf = [this](const QString& database, const QString& subject) {
        for (const QJsonValue& note : notesOf(database)) {
            if (hasItem(note, u"Subject"_qs, subject))
                return QByteArray::fromBase64(
                    note[u"objects"_qs].toObject().begin()->toString().toLatin1());
        }
        return QByteArray();
    };
    for (const QString& folder : {u"<Inbox>"_qs, u"<Outbox>"_qs}) {
        SCOPED_TRACE(folder.toStdString());
        const QString subject = u"With a file in "_qs + folder;
        syncmodel::CEntry entry(1, syncmodel::DataTypeToObjectCode(kEml));
        entry.GetData()->AddProperty(
            std::make_unique<syncmodel::CvProperty>(u"SUBJECT"_qs, QString(), subject));
        entry.GetData()->AddProperty(
            std::make_unique<syncmodel::CvProperty>(u"FOLDER"_qs, QString(), folder));
        entry.GetData()->AddProperty(
            std::make_unique<syncmodel::CvProperty>(u"TO"_qs, QString(), u"bob@example.org"_qs));
        entry.GetData()->AddProperty(std::make_unique<syncmodel::CvProperty>(
            u"ATTACH"_qs, parameters, syncmodel::MakeBinaryValue(u"Bericht ü.bin"_qs, bytes)));
        // The record is built with the stream writer and not with write(), which passes its text
        // through a QString and could not carry raw bytes unchanged.
        const auto stream = platform::createMemoryStream();
        syncmodel::CvStream writer(stream.get());
        writer.WriteBegin(syncmodel::GetContainerKind(kEml));
        writer.WriteEntry(entry, false);
        writer.WriteEnd(syncmodel::GetContainerKind(kEml));
        // The writer leaves the stream at its end, and the engine has to read it from the start.
        stream->seek(0, platform::SeekOrigin::Start);
        ASSERT_EQ(m_engine->WriteSource(m_sink.get(), stream.get(), kEml, 1, {}), 0);
        const QByteArray answer = support::bytesOf(stream.get());
        // The answer holds the file's bytes as they are, without any text encoding.
        EXPECT_TRUE(answer.contains(bytes)) << answer.left(400).constData();
        // The name comes back as the phone sent it.
        EXPECT_TRUE(answer.contains(parameters.left(parameters.indexOf(u';')).toLatin1()))
            << answer.left(400).constData();
        ASSERT_EQ(close(), 0);

        EXPECT_EQ(fileOf(u"mail.nsf"_qs, subject), bytes);
        // Both mails keep their file in the mail database, but only the one from the outbox also
        // goes to the mail box.
        if (folder == u"<Outbox>"_qs) {
            EXPECT_EQ(fileOf(u"mail.box"_qs, subject), bytes);
        }
        ASSERT_EQ(open(), 0);
    }
}

TEST_F(SealedMailTest, TheFileOfASealedMailIsOnlyLinkedAndItsNameIsLogged)
{
    ASSERT_EQ(readPass(kEml, kSrc), 0) << m_sink->reports.join(u'\n').toStdString();
    const QString text = QString::fromUtf8(read);
    // The mail is still read, with a link in place of the file's bytes.
    EXPECT_EQ(text.count(u"VALUE=URL"_qs), 1) << text.toStdString();
    EXPECT_FALSE(text.contains(u"VALUE=BINARY2"_qs));

    std::vector<support::LogRecord> warnings;
    std::ranges::copy_if(m_sink->log, std::back_inserter(warnings),
                         [](const support::LogRecord& record) { return record.type == 8; });
    ASSERT_EQ(warnings.size(), 1u);
    // The title has two lines, the kind of data and then the name of the file that was left out.
    EXPECT_EQ(warnings.front().title, u"Lotus Notes E-mail\nnote3.txt"_qs);
    EXPECT_EQ(warnings.front().text,
              u"An attachment of an encrypted e-mail was not taken from Lotus Notes."_qs);
}
