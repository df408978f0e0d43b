// Whole synchronisations of e-mail through Synch.Control with the virtual phone's SyncML client, in
// the phone's plain messages of SyncML 1.1 and its OMA DS documents of 1.2: messages go both ways
// in their folders with their read state, both stores are read back by their own dumps and the
// messages by an independent reader, the next run writes nothing, and a store that cannot be read
// fails the run.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "support/engines/recordingsink.h"
#include "synch/synchfixture.h"

#include "syncmodel/setup/synchsetup.h"

#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Runs three test scenarios over four pairings of SyncML version and encoding, each against a
// virtual phone and an in-memory PC engine. SetUp() gives the phone its dialect and writes a
// profile to match, then run() performs one synchronisation with a transport and sink of its own.
// The tests fill either store, call run() and compare the phone's JSON dump with the engine's
// store. Phone, profile and engine last for the whole test, so each run() continues from what the
// one before it left, and the order of calls matters.
struct Dialect
{
    std::int16_t version;
    bool wbxml;
    // Goes with the version, 0x4 in the 1.1 cases and 0x400 in the 1.2 cases, and is written to
    // both the server and the client entry of the profile.
    std::uint16_t storeType;
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
};

// Prints one line for each file, with only the first line of the plain text body. A message
// without a plain part, or with an empty one, raises an exception, so the script's exit code fails
// the check in readByPython().
constexpr auto kMessageCheck = R"(
import sys, email
from email import policy
for path in sys.argv[1:]:
    message = email.message_from_bytes(open(path, 'rb').read(), policy=policy.default)
    print(message['From'], '|', message['Subject'], '|',
          message.get_body(('plain',)).get_content().strip().splitlines()[0])
)";

class EmailRunTest : public synchtest::SynchTest, public ::testing::WithParamInterface<Dialect>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        // The phone gets the same version and encoding that run() hands to the transport, so both
        // ends speak one dialect. Any version but 0x12 is set as 1.1.
        m_phone.set(
            {u"syncml"_qs, u"version"_qs, GetParam().version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, GetParam().wbxml ? u"wbxml"_qs : u"xml"_qs});
        writeEmailProfile();
    }

    void writeEmailProfile()
    {
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kEmail, 1);
            // Side 0 is the phone and side 1 the in-memory engine, under the same key that the
            // tests pass to engine().
            setup.SetApplicationKey(0, syncmodel::kEmail, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kEmail, u"MEMB"_qs);
            setup.SetPrefChar(1, syncmodel::kEmail, 65001);
            setup.SetFolderMask(0xF);
        });
        const std::uint16_t storeType = GetParam().storeType;
        smlservertest::editSyncMLSettings(m_profile, [storeType](syncmodel::CSyncMLSetup& syncml) {
            syncml.SetServerLocURI(u"Harvane"_qs);
            // The index 3 here and in clientDataStore below must stay the same, as the two entries
            // describe the two ends of one store.
            syncml.GetServerStores()->SetServerDataStore(3, u"Email"_qs, storeType);
            auto& client = syncml.editBlock().clientDataStore[3];
            const QString database = u"./Email"_qs;
            // The array has a fixed size and the copy writes only the seven units of "./Email".
            // Clearing it first ends the name with a zero and leaves no tail of a longer earlier
            // name.
            std::fill(std::begin(client.clientDatabase), std::end(client.clientDatabase), u'\0');
            // Nothing checks the length here, so the name must be shorter than the array.
            std::copy(database.utf16(), database.utf16() + database.size(), client.clientDatabase);
            client.dataType = storeType;
        });
    }

    struct Exchange
    {
        QByteArrayList sent;     ///< By the PC.
        QByteArrayList received; ///< From the phone.
    };

    // Answers the task's results in order: two zeros for a run that went well, a negative first
    // value for one that could not read a store. The exchange, when asked for, holds the messages
    // of this run alone.
    std::vector<std::int64_t> run(Exchange* exchange = nullptr)
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                                GetParam().wbxml);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults results =
            smlservertest::runTask(m_profile, transport, sink.get());
        if (exchange)
            *exchange = {transport.sent(), transport.received()};
        m_notWritten += sink->logged(kNotWrittenLog);
        return results.inOrder;
    }

    /// "From | Subject | text" of each message, as Python's own reader of mail takes it.
    QStringList readByPython(const QByteArrayList& messages) const
    {
        QStringList paths;
        for (qsizetype index = 0; index < messages.size(); ++index) {
            const QString path =
                QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"message-%1.eml"_qs.arg(index));
            // The file closes at the end of each pass, which flushes it before Python opens it.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(messages[index]);
            paths << path;
        }
        const support::Finished check = support::runPython(QString::fromUtf8(kMessageCheck), paths);
        EXPECT_EQ(check.exitCode, 0) << check.errors.toStdString();
        // With no messages the output is empty and the split gives a list of one empty string, not
        // an empty list.
        QStringList seen = QString::fromUtf8(check.output).trimmed().split(u'\n');
        // Sorting makes the order on the wire irrelevant, so a caller with several messages must
        // sort its expected lines too.
        seen.sort();
        return seen;
    }

    /// The value of the first property `name` among a PC record's lines.
    static QString valueOf(const QStringList& lines, const QString& name)
    {
        for (const QString& line : lines) {
            // Parameters are cut off before the names are compared, so "BODY;ENCODING=X:milk"
            // answers to BODY. The value is all that follows the first colon: "SUBJECT:Re: Lunch"
            // gives "Re: Lunch". A missing property and an empty one both give an empty string.
            const QString head = line.section(u':', 0, 0);
            if (head.section(u';', 0, 0) == name)
                return line.section(u':', 1);
        }
        return {};
    }

    /// The PC's record of the phone's message with that subject.
    QStringList pcRecord(const QString& subject)
    {
        // The first match wins, so subjects must differ within a test. An empty list means that no
        // record has the subject.
        for (const auto& [uid, lines] : engine(u"MEMB"_qs).store) {
            if (valueOf(lines, u"SUBJECT"_qs) == subject)
                return lines;
        }
        return {};
    }

    static QString subjectsOf(const QJsonArray& mails)
    {
        QStringList subjects;
        for (const QJsonValue& mail : mails)
            subjects << mail.toObject().value(u"subject"_qs).toString();
        subjects.sort();
        return subjects.join(u", "_qs);
    }

    static constexpr std::int16_t kNotWrittenLog = 9;
    support::VirtualPhone m_phone;
    // Adds up over all runs of a test, so a check right after the first run speaks for that run
    // alone.
    int m_notWritten = 0;
};

TEST_P(EmailRunTest, ThePcsMessageReachesThePhoneInItsFolderAndTheNextRunWritesNothing)
{
    // Two messages are on the phone beforehand, so the PC's one makes three and is looked up at
    // index 2 of the dump.
    m_phone.run(u"seed"_qs, {u"--mails"_qs, u"2"_qs});
    engine(u"MEMB"_qs).store = {
        {u"m1"_qs,
         {u"FROM:ana@example.org"_qs, u"TO:ben@example.org"_qs, u"SUBJECT:Lunch"_qs,
          u"DATE:20261229T120000"_qs, u"FOLDER:<Sent>"_qs, u"STATUS:READ"_qs, u"BODY:At one?"_qs}}};
    Exchange exchange;
    EXPECT_EQ(run(&exchange), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_notWritten, 0);

    const QJsonArray phone = m_phone.dump(u"email"_qs);
    ASSERT_EQ(phone.size(), 3);
    const QJsonObject lunch = phone.at(2).toObject();
    EXPECT_EQ(lunch.value(u"subject"_qs).toString(), u"Lunch"_qs);
    EXPECT_EQ(lunch.value(u"from"_qs).toString(), u"ana@example.org"_qs);
    EXPECT_EQ(lunch.value(u"body"_qs).toString(), u"At one?"_qs);
    // The PC's record writes the folder in angle brackets, "<Sent>", and the phone's dump shows it
    // bare.
    EXPECT_EQ(lunch.value(u"folder"_qs).toString(), u"Sent"_qs);
    EXPECT_EQ(lunch.value(u"status"_qs).toString(), u"READ"_qs);

    // An independent reader takes the message as the phone got it.
    EXPECT_EQ(readByPython(smlservertest::mailItems(exchange.sent)),
              QStringList{u"ana@example.org | Lunch | At one?"_qs});

    // The engine's count runs on through the test, so the next run is judged by whether the number
    // grows, not by zero.
    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_phone.dump(u"email"_qs), phone);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
}

TEST_P(EmailRunTest, ThePhonesMessagesReachThePcInTheirFoldersWithTheirReadState)
{
    m_phone.run(u"seed"_qs, {u"--mails"_qs, u"5"_qs});
    const QJsonArray phone = m_phone.dump(u"email"_qs);
    ASSERT_EQ(phone.size(), 5);
    Exchange exchange;
    EXPECT_EQ(run(&exchange), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_phone.dump(u"email"_qs), phone);

    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 5u);
    QStringList folders;
    for (const QJsonValue& value : phone) {
        const QJsonObject mail = value.toObject();
        const QStringList record = pcRecord(mail.value(u"subject"_qs).toString());
        ASSERT_FALSE(record.isEmpty()) << mail.value(u"subject"_qs).toString().toStdString();
        EXPECT_EQ(valueOf(record, u"STATUS"_qs), mail.value(u"status"_qs).toString());
        EXPECT_EQ(valueOf(record, u"FOLDER"_qs),
                  u"<%1>"_qs.arg(mail.value(u"folder"_qs).toString()));
        EXPECT_EQ(valueOf(record, u"FROM"_qs), mail.value(u"from"_qs).toString());
        folders << mail.value(u"folder"_qs).toString();
    }
    folders.removeDuplicates();
    // Five messages lie in four folders, so one folder name occurs twice before the duplicates go.
    EXPECT_EQ(folders.size(), 4) << "every folder of the phone took part";

    // The messages as the phone sent them, read by an independent reader.
    QStringList expected;
    for (const QJsonValue& value : phone) {
        const QJsonObject mail = value.toObject();
        // The script prints the first body line only, which is "Hello," in each seeded message.
        expected << u"%1 | %2 | Hello,"_qs.arg(mail.value(u"from"_qs).toString(),
                                               mail.value(u"subject"_qs).toString());
    }
    expected.sort();
    EXPECT_EQ(readByPython(smlservertest::mailItems(exchange.received)), expected);

    // Read on the PC: the phone's message is read too, and the run after writes nothing.
    const auto unread = std::ranges::find_if(engine(u"MEMB"_qs).store, [](const auto& record) {
        return valueOf(record.second, u"STATUS"_qs) == u"UNREAD";
    });
    ASSERT_NE(unread, engine(u"MEMB"_qs).store.end());
    const QString subject = valueOf(unread->second, u"SUBJECT"_qs);
    // Changes the engine's own record in place, as a user reading the message on the PC would.
    unread->second.replaceInStrings(u"STATUS:UNREAD"_qs, u"STATUS:READ"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const QJsonArray after = m_phone.dump(u"email"_qs);
    // Still five: the new read state must change the phone's message, not add a second copy.
    ASSERT_EQ(after.size(), 5);
    for (const QJsonValue& value : after) {
        if (value.toObject().value(u"subject"_qs).toString() == subject) {
            EXPECT_EQ(value.toObject().value(u"status"_qs).toString(), u"READ"_qs);
        }
    }
    // Counted after the run that carried the read state, so only writes of the following run can
    // make a difference.
    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_phone.dump(u"email"_qs), after);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
}

TEST_P(EmailRunTest, AStoreThatCannotBeReadFailsTheRunAndNeverReadsAsEmpty)
{
    m_phone.run(u"seed"_qs, {u"--mails"_qs, u"3"_qs});
    // Both sides must first hold the same three messages. Only then would a store wrongly read as
    // empty look like three deletions to carry to the other side.
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const QJsonArray phone = m_phone.dump(u"email"_qs);
    // A copy, which later changes to the engine's store do not reach.
    const auto pc = engine(u"MEMB"_qs).store;
    ASSERT_EQ(pc.size(), 3u);

    // This is the HRESULT E_FAIL, negative as a signed 32-bit value, given as the engine's answer
    // to ReadSource.
    engine(u"MEMB"_qs).answers[u"ReadSource"_qs] = std::int32_t(0x80004005);
    const std::vector<std::int64_t> pcUnreadable = run();
    ASSERT_FALSE(pcUnreadable.empty());
    EXPECT_LT(pcUnreadable[0], 0);
    EXPECT_EQ(m_phone.dump(u"email"_qs), phone) << "the phone lost nothing to a PC read as empty";
    // The PC must be readable again before the phone's turn, or the next failure would prove
    // nothing about the phone.
    engine(u"MEMB"_qs).answers.clear();

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    m_phone.fault({u"busy"_qs});
    const std::vector<std::int64_t> phoneUnreadable = run();
    // Lifted before the assertions, so that the dump and the last run meet a phone that answers
    // normally.
    m_phone.clearFaults();
    ASSERT_FALSE(phoneUnreadable.empty());
    EXPECT_LT(phoneUnreadable[0], 0);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(engine(u"MEMB"_qs).store, pc) << "the PC lost nothing to a phone read as empty";

    // After both failures a normal run succeeds and finds nothing to carry, with both stores as
    // they were after the first run.
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_phone.dump(u"email"_qs), phone);
    EXPECT_EQ(engine(u"MEMB"_qs).store, pc);
}

// Each version runs with both encodings, and the last argument names the cases, as in
// "Dialects/EmailRunTest.<test>/SyncML11Xml".
INSTANTIATE_TEST_SUITE_P(Dialects, EmailRunTest,
                         ::testing::Values(Dialect{0x11, false, 0x4, "SyncML11Xml"},
                                           Dialect{0x11, true, 0x4, "SyncML11Wbxml"},
                                           Dialect{0x12, true, 0x400, "SyncML12Wbxml"},
                                           Dialect{0x12, false, 0x400, "SyncML12Xml"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
