// The mail engine by its ProgID over the Simple MAPI stand-in: remembered identifiers, the
// e-mail window, the body limit, amends and deletions, and its date texts.

#include "sync/engines/mail/engine/themessage.h"

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/wadrbsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"
#include "syncmodel/vobject/unreadable.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resolver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace syncmodel;

namespace {

// Returned by value, so a test can change its copy, as the registration test does, without
// touching what the other tests create.
support::EngineUnderTest outlookX()
{
    support::EngineUnderTest engine;
    engine.library = u"Vossa_OutlookX"_qs;
    engine.engineKey = u"OUTLOOKX"_qs;
    engine.progIdTemplate = u"%COMPANY%.%PRODUCT%.OutlookX.ISynchAppU"_qs;
    engine.dataType = kEmail;
    return engine;
}

// Each test gets a fresh engine and sink. A test that expects the logon to fail calls initialise
// and then Open itself; one that logs on several times calls Term before the next start, since
// TearDown ends just the engine held last.
class MailEngine : public ::testing::Test
{
protected:
    /// The engine with the e-mail window and limits that `adjust` sets, logged on.
    void start(const std::function<void(CSynchSetup&)>& adjust = {})
    {
        // An ASSERT inside initialise leaves that function alone, so without this wrapper a failed
        // creation would go on to call Open on a null engine.
        ASSERT_NO_FATAL_FAILURE(initialise(adjust));
        ASSERT_EQ(m_engine->Open(nullptr), 0);
    }

    // Runs everything up to Init but not Open. Callers wrap it in ASSERT_NO_FATAL_FAILURE, because
    // its own assertions cannot end the test.
    void initialise(const std::function<void(CSynchSetup&)>& adjust)
    {
        CSynchSetup setup;
        setup.Reset();
        setup.SetDataTypeEnabled(kEmail, 1);
        setup.SetApplicationKey(0, kEmail, u"WADRB"_qs);
        // The default window reaches from 1900 to 4500, so a message delivered during the test
        // falls inside it unless adjust narrows it.
        setup.SetStartTimeText(kEmail, u"19000101T000000"_qs);
        setup.SetEndTimeText(kEmail, u"45001231T235959"_qs);
        setup.SetSizeLimits(100000, 1000000, 10000000);
        // Comes after the defaults, so what adjust sets wins, and before the setup is turned into
        // bytes below, after which a change would not reach the engine. An empty function is
        // skipped because calling it would throw.
        if (adjust)
            adjust(setup);
        CWadrbSetup own;
        m_engine = support::createEngine(outlookX());
        ASSERT_TRUE(m_engine);
        const auto main = support::streamOf(support::setupBytes(setup));
        const auto engine = support::streamOf(support::setupBytes(own));
        ASSERT_EQ(m_engine->Init(m_sink.get(), main.get(), engine.get()), 0);
    }

    void TearDown() override
    {
        // The pointer is null when creation failed or when the test dropped its engine itself.
        if (m_engine)
            m_engine->Term(nullptr);
    }

    // Sends `given` in and reads the engine's entries back out of the same stream. The mode is
    // passed straight on: the tests use 0 for the messages of the inbox and 2 for the remembered
    // identifiers.
    QList<std::shared_ptr<CEntry>> read(std::int16_t mode, const QByteArray& given = {},
                                        std::int32_t* result = nullptr)
    {
        const auto stream = support::streamOf(given);
        const std::int32_t answer = m_engine->ReadSource(nullptr, stream.get(), kEmail, mode, {});
        // A caller that passes result judges the answer itself, which lets a test expect a failing
        // read; otherwise a nonzero answer is reported here and the entries are still collected.
        if (result)
            *result = answer;
        else
            EXPECT_EQ(answer, 0);
        // The call leaves the stream at a position of its own, so the reader has to be set back to
        // the start to see the first entry.
        stream->seek(0, platform::SeekOrigin::Start);
        CvStream reader(stream.get());
        QList<std::shared_ptr<CEntry>> entries;
        for (;;) {
            int got = 0;
            std::unique_ptr<CEntry> entry = reader.ReadEntry(0, &got);
            // Either a nonzero code or a missing entry ends the list without a report, so the
            // tests compare the list's size before they index into it.
            if (got != 0 || !entry)
                break;
            entries << std::shared_ptr<CEntry>(std::move(entry));
        }
        return entries;
    }

    // Wraps the properties as the one memo of a mail object. Each property line must bring its own
    // CRLF, the last one too, because END:VMEMO is appended directly behind it.
    std::int32_t write(std::int16_t action, const QString& properties, QByteArray* reply = nullptr)
    {
        const auto stream = support::streamOf((u"BEGIN:VMAIL\r\nVERSION:1.0\r\nBEGIN:VMEMO\r\n"_qs
                                               + properties + u"END:VMEMO\r\nEND:VMAIL\r\n"_qs)
                                                  .toUtf8());
        const std::int32_t result =
            m_engine->WriteSource(nullptr, stream.get(), kEmail, action, {});
        // The reply is whatever the stream holds after the call, and it is filled in whatever the
        // result, so a test can inspect it for a write that was not served as well.
        if (reply)
            *reply = support::bytesOf(stream.get());
        return result;
    }

    // Puts a message into the store from outside the engine, with a fixed sender and body. ASSERT
    // needs a function returning void; a failure ends this helper and marks the test as failed,
    // but the test body runs on.
    static void deliver(const QString& subject)
    {
        ASSERT_EQ(
            support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                       u"--subject"_qs, subject, u"--body"_qs, u"Hello there"_qs})
                .exitCode,
            0);
    }

    // Looks at the store itself rather than at the engine's answers. Output that does not parse as
    // a JSON array comes back as an empty array.
    static QJsonArray inbox()
    {
        const support::Finished dumped = support::run(u"vmail"_qs, {u"dump"_qs, u"inbox"_qs});
        return QJsonDocument::fromJson(dumped.output).array();
    }

    // A missing property gives a null string, which the test without a body limit relies on when
    // it checks isNull.
    static QString valueOf(const CEntry& entry, const QString& name)
    {
        const CvProperty* property = entry.GetData()->Find(name);
        return property ? property->GetValue() : QString();
    }

    platform::ComponentPtr<ISynchAppU> m_engine;
    // Tests that want an empty log replace the sink before they call initialise, because Init is
    // where the engine is given the pointer.
    platform::ComponentPtr<support::RecordingSink> m_sink{new support::RecordingSink};
};

} // namespace

TEST(MailDates, TurnBetweenTheVObjectAndTheMailClientsForms)
{
    EXPECT_EQ(outlookx::VObjectDateToMapi(u"20100503T140700"_qs), u"2010/05/03 14:07"_qs);
    // The Z is dropped without a change of time zone: 14:07 stays 14:07, and the seconds are cut
    // off in both cases.
    EXPECT_EQ(outlookx::VObjectDateToMapi(u"20100503T140700Z"_qs), u"2010/05/03 14:07"_qs);
    EXPECT_EQ(outlookx::MapiDateToVObject(u"2010/05/03 14:07"_qs), u"20100503T140700"_qs);
    // Short and malformed texts give what fits, without a crash.
    for (const QString& bad : {QString(), u"2010"_qs, u"201005"_qs, u"T"_qs, u"//::"_qs})
        outlookx::VObjectDateToMapi(bad);
    // The separator after the year is written even though no month follows it.
    EXPECT_EQ(outlookx::VObjectDateToMapi(u"2010"_qs), u"2010/"_qs);
}

TEST_F(MailEngine, RemembersTheSentIdentifiersOfTheStreamAndReportsThemAsTheirFolders)
{
    start();
    deliver(u"Stored"_qs);
    // Two identifiers start with a folder in brackets and one is an inbox identifier. Just the
    // first two are to be remembered, so the later read with mode 2 gives two entries and not
    // three.
    const QByteArray given =
        "BEGIN:VMAIL\r\nVERSION:1.0\r\nBEGIN:VMEMO\r\nUID:[Sent]20100101\r\nEND:VMEMO\r\n"
        "BEGIN:VMEMO\r\nUID:[Out]7\r\nEND:VMEMO\r\nBEGIN:VMEMO\r\nUID:Inbox/1\r\nEND:VMEMO\r\n"
        "END:VMAIL\r\n";
    // The entries sent in are not echoed: the single entry that comes back is the delivered
    // message.
    const auto messages = read(0, given);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(valueOf(*messages[0], u"SUBJECT"_qs), u"Stored"_qs);
    EXPECT_EQ(valueOf(*messages[0], u"BODY"_qs), u"Hello there"_qs);
    // Has to follow the read above on the same engine, since that read is what handed over the
    // identifiers.
    const auto remembered = read(2);
    ASSERT_EQ(remembered.size(), 2);
    EXPECT_EQ(remembered[0]->GetUid()->GetValue(), u"[Sent]20100101"_qs);
    EXPECT_EQ(valueOf(*remembered[0], u"FOLDER"_qs), u"<Sent>"_qs);
    EXPECT_EQ(remembered[1]->GetUid()->GetValue(), u"[Out]7"_qs);
    EXPECT_EQ(valueOf(*remembered[1], u"FOLDER"_qs), u"<Outbox>"_qs);
    // An amend of a remembered identifier answers it unchanged and is not served.
    QByteArray reply;
    EXPECT_EQ(write(kSynchAppReplace, u"UID:[Sent]20100101\r\nSUBJECT:x\r\n"_qs, &reply),
              kSynchAppNotServed);
    EXPECT_TRUE(reply.contains("UID:[Sent]20100101")) << reply.constData();
}

TEST_F(MailEngine, TheWindowTakesBothEndsAndAnEmptyEndLetsNothingThrough)
{
    deliver(u"Now"_qs);
    // The bounds are taken from the date that the store recorded, not from the test's own clock,
    // so a minute that turns during the delivery cannot upset the comparison.
    const QString received = outlookx::MapiDateToVObject(inbox().at(0)[u"date"_qs].toString());
    // The store's date has no seconds, so the converted text ends in 00 and one second less falls
    // into the minute before: 20100503T140700 becomes 20100503T140659.
    const QString secondBefore = QDateTime::fromString(received, u"yyyyMMdd'T'HHmmss"_qs)
                                     .addSecs(-1)
                                     .toString(u"yyyyMMdd'T'HHmmss"_qs);
    // With both bounds equal to the message's own time, the first row passes only if start and end
    // are both inclusive. The last two rows show that the ends differ when empty: an empty start
    // sets no lower bound, while an empty end shuts out the message.
    const struct
    {
        QString start;
        QString end;
        qsizetype read;
    } windows[] = {
        {received, received, 1},
        {received, secondBefore, 0},
        {QString(), received, 1},
        {received, QString(), 0},
    };
    for (const auto& window : windows) {
        start([&](CSynchSetup& setup) {
            setup.SetStartTimeText(kEmail, window.start);
            setup.SetEndTimeText(kEmail, window.end);
        });
        EXPECT_EQ(read(0).size(), window.read)
            << window.start.toStdString() << " " << window.end.toStdString();
        // The window is handed over at Init, so each row needs an engine of its own. Dropping the
        // pointer as well keeps TearDown from ending the last one twice.
        m_engine->Term(nullptr);
        m_engine = {};
    }
}

TEST_F(MailEngine, WithoutABodyLimitNoBodyIsWrittenAndNothingIsLeftOut)
{
    // All three limits are nought here. The message still has to be listed, with its body missing
    // rather than empty.
    start([](CSynchSetup& setup) { setup.SetSizeLimits(0, 0, 0); });
    deliver(u"Large"_qs);
    const auto messages = read(0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(valueOf(*messages[0], u"BODY"_qs).isNull());
}

TEST_F(MailEngine, AMessageOverTheSizeLimitIsNamedSoThatItIsKeptAsItWas)
{
    deliver(u"Greeting"_qs);
    start();
    // Shows that the message passes under the default limits, so the mark found later is due to
    // the smaller limit alone.
    ASSERT_EQ(read(0).size(), 1);
    m_engine->Term(nullptr);

    // Under a smaller limit the message is not sent, and not taken for deleted either.
    start([](CSynchSetup& setup) { setup.SetSizeLimits(100000, 1000000, 1); });
    // The new variable hides the method of the same name from its own initialiser onwards, hence
    // the explicit this.
    const auto read = this->read(0);
    ASSERT_EQ(read.size(), 1);
    QString description;
    // The entry still takes its place in the list, but carries a mark whose description is the
    // message's subject, so a person can tell which message was meant.
    EXPECT_TRUE(TakeUnreadableMark(*read[0], description));
    EXPECT_EQ(description, u"Greeting"_qs);
}

TEST_F(MailEngine, AMemoLimitOfNoughtIsNoLimitForAMessageWithAFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString attached = folder.filePath(u"report.bin"_qs);
    QFile file(attached);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 30 * 1024 gives 30720 bytes, more than either nonzero limit in the table below.
    file.write(QByteArray(30 * 1024, 'x'));
    // Closing writes out what is still buffered, so the separate vmail process finds the whole
    // file.
    file.close();
    ASSERT_EQ(support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                         u"--subject"_qs, u"Report"_qs, u"--body"_qs,
                                         u"Hello there"_qs, u"--attach"_qs, attached})
                  .exitCode,
              0);
    // The file alone exceeds the body limit of 20480, yet the first row must not be marked, as the
    // body limit does not count attachments and a memo limit of 0 sets no bound. A memo limit of
    // 1000 does mark it. In the last row no limit applies at all.
    const struct
    {
        std::int32_t body;
        std::int32_t memo;
        bool tooLarge;
    } limits[] = {
        {20480, 0, false},
        {20480, 1000, true},
        {0, 0, false},
    };
    for (const auto& limit : limits) {
        start([&](CSynchSetup& setup) { setup.SetSizeLimits(limit.body, 0, limit.memo); });
        const auto messages = read(0);
        ASSERT_EQ(messages.size(), 1) << limit.body << " " << limit.memo;
        QString description;
        // The result is compared with the row's expectation, so the rows without a mark also prove
        // that an ordinary message is not taken for an unreadable one.
        EXPECT_EQ(TakeUnreadableMark(*messages[0], description), limit.tooLarge)
            << limit.body << " " << limit.memo;
        if (!limit.tooLarge) {
            EXPECT_EQ(valueOf(*messages[0], u"SUBJECT"_qs), u"Report"_qs);
        }
        m_engine->Term(nullptr);
        m_engine = {};
    }
}

TEST_F(MailEngine, AnAmendKeepsWhatTheEntryLacksAndADeleteRemovesTheMessage)
{
    start();
    deliver(u"First"_qs);
    const auto messages = read(0);
    ASSERT_EQ(messages.size(), 1);
    const QString uid = messages[0]->GetUid()->GetValue();
    QByteArray reply;
    // The amend names just the status and a copy recipient. The reply must hold the old subject
    // beside the new values, which shows that the engine merges the entry into the stored message
    // and answers with the whole.
    ASSERT_EQ(write(kSynchAppReplace,
                    u"UID:%1\r\nSTATUS:READ\r\nCC:carl@example.org\r\n"_qs.arg(uid), &reply),
              0);
    EXPECT_TRUE(reply.contains("SUBJECT:First")) << reply.constData();
    EXPECT_TRUE(reply.contains("STATUS:READ")) << reply.constData();
    EXPECT_TRUE(reply.contains("CC:carl@example.org")) << reply.constData();
    EXPECT_EQ(inbox().at(0)[u"flags"_qs].toInt(), 0);
    ASSERT_EQ(write(kSynchAppDelete, u"UID:%1\r\n"_qs.arg(uid), &reply), 0);
    EXPECT_TRUE(inbox().isEmpty());
    // The identifier no longer names a message, so a second delete is answered as not served
    // instead of as a success.
    EXPECT_EQ(write(kSynchAppDelete, u"UID:%1\r\n"_qs.arg(uid), &reply), kSynchAppNotServed);
    // An identifier whose path climbs out of the inbox gets the same answer as an unknown one.
    EXPECT_EQ(write(kSynchAppReplace, u"UID:Inbox/../../x\r\nSUBJECT:y\r\n"_qs, &reply),
              kSynchAppNotServed);
}

TEST_F(MailEngine, ASeparatorsOnlyRecipientListGivesNoRecipient)
{
    start();
    QByteArray reply;
    ASSERT_EQ(
        write(kSynchAppAdd, u"SUBJECT:Nobody\r\nTO:;;;\r\nFROM:me@example.org\r\n"_qs, &reply), 0);
    // The stored recipients are checked as well as the reply: three separators hold no name
    // between them, so neither place may show an empty recipient.
    const QJsonArray stored = inbox();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.at(0)[u"recipients"_qs].toArray().isEmpty());
    EXPECT_FALSE(reply.contains("TO:")) << reply.constData();
}

TEST_F(MailEngine, AMessageWhoseLettersTheStoreLacksIsStoredWithAWarningNamingIt)
{
    struct Case
    {
        QString subject;
        bool replaced;
    };
    // The first subject has accents, a euro sign, curly quotes and a question mark of its own. It
    // must pass without a warning, so a "?" that was already there may not be mistaken for a
    // replaced letter.
    const Case cases[] = {
        {u"Caf\u00e9 cr\u00e8me \u00e0 la fa\u00e7on \u20ac5 \u201cok\u201d?"_qs, false},
        {u"\u041f\u0440\u0438\u0432\u0435\u0442"_qs, true},
        {u"\u4f1a\u8bae\u7eaa\u8981"_qs, true},
        {u"Party \U0001F389"_qs, true},
    };
    start();
    for (const Case& given : cases) {
        SCOPED_TRACE(given.subject.toStdString());
        // The engine and its sink serve all the cases, so the log is emptied to make the count
        // below belong to this write alone.
        m_sink->log.clear();
        ASSERT_EQ(write(kSynchAppAdd, u"SUBJECT;CHARSET=UTF-8:%1\r\nFROM:me@example.org\r\n"_qs.arg(
                                          given.subject)),
                  0);
        const int warned = m_sink->logged(kLogWrnUpd);
        EXPECT_EQ(warned, given.replaced ? 1 : 0);
        // Guards the search: without a logged warning it would give the end of the log, which must
        // not be dereferenced. The expectation above has already reported a wrong count.
        if (warned == 1) {
            const auto warning =
                std::ranges::find(m_sink->log, kLogWrnUpd, &support::LogRecord::type);
            EXPECT_TRUE(warning->title.contains(u"\"%1\""_qs.arg(given.subject))
                        && warning->title.contains(u"\"?\" in place of letters"_qs))
                << warning->title.toStdString();
        }
    }
    // The stored message is what the store could hold, as before.
    const QJsonArray stored = inbox();
    // Messages that lost letters are stored too, so the number of messages equals the number of
    // cases.
    ASSERT_EQ(stored.size(), std::ssize(cases));
    // The second subject has six Cyrillic letters, and each one became a question mark.
    EXPECT_EQ(stored.at(1)[u"subject"_qs].toString(), u"??????"_qs);
}

TEST(MailEngineLibrary, RegistersItselfWithoutAMailClientValue)
{
    support::EngineUnderTest engine = outlookX();
    engine.writesMapiValue = false;
    support::checkRegistration(engine);
}

namespace {

const QString kWindowsMail = u"SOFTWARE\\Clients\\Mail\\Windows Mail"_qs;
const QString kOutlookExpress = u"SOFTWARE\\Clients\\Mail\\Outlook Express"_qs;

/// Init's answer for the system version, with only the client key named holding the library.
std::int32_t initAs(const QString& version, const QString& clientKey, const QString& libraryPath,
                    support::RecordingSink& sink)
{
    const platform::Registry machine = platform::Registry::machine();
    machine.setString(u"Software\\Kavrel"_qs, u"SystemVersion"_qs, version);
    // Both keys are written on each call, the unused one with an empty path, so a library set by
    // an earlier call cannot answer for this one.
    for (const QString& key : {kWindowsMail, kOutlookExpress})
        machine.setString(key, u"DLLPath"_qs, key == clientKey ? libraryPath : QString());
    auto engine = support::createEngine(outlookX());
    CSynchSetup setup;
    setup.Reset();
    setup.SetDataTypeEnabled(kEmail, 1);
    setup.SetApplicationKey(0, kEmail, u"WADRB"_qs);
    CWadrbSetup own;
    const auto main = support::streamOf(support::setupBytes(setup));
    const auto block = support::streamOf(support::setupBytes(own));
    const std::int32_t result = engine->Init(&sink, main.get(), block.get());
    // Called whatever Init answered, so that a refused engine is ended like an accepted one before
    // the next call rewrites the registry.
    engine->Term(nullptr);
    return result;
}

} // namespace

TEST(MailClient, TheSystemVersionChoosesTheClientKeyAndTheProgramFilesFolderIsTheSuites)
{
    const QString library = platform::findLibrary(u"SimpleMapi.dll"_qs);
    ASSERT_FALSE(library.isEmpty());
    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    EXPECT_EQ(initAs(u"6.1.7601 Service Pack 1"_qs, kWindowsMail, library, *sink.get()), 0);
    EXPECT_EQ(initAs(u"6.0.6002 Service Pack 2"_qs, kWindowsMail, library, *sink.get()), 0);
    EXPECT_EQ(initAs(u"5.1.2600 Service Pack 3"_qs, kOutlookExpress, library, *sink.get()), 0);
    // Version 6.2 reads the Outlook Express key, as 5.1 does, while 6.0 and 6.1 read the Windows
    // Mail key. The path is given with its variable unexpanded, so the engine has to resolve
    // %ProgramFiles% to find the library.
    EXPECT_EQ(
        initAs(u"6.2.9200"_qs, kOutlookExpress, u"%ProgramFiles%\\SimpleMapi.dll"_qs, *sink.get()),
        0);
    // All calls share one sink, so this covers the four successes above, and the count of 1 at the
    // end belongs to the failing call.
    EXPECT_EQ(sink->logged(kLogWrn), 0);
    // Windows 7 with only the other client's key finds no library.
    EXPECT_LT(initAs(u"6.1.7601"_qs, kOutlookExpress, library, *sink.get()), 0);
    EXPECT_EQ(sink->logged(kLogWrn), 1);
}

TEST_F(MailEngine, AMailFolderThatWentSinceARunReadItFailsTheLogonNamingItAndTheStoreIsNotMadeAnew)
{
    // Setting a shadow time tells the engine that an earlier run has read this mail. The same
    // setup is used for each logon here, so the missing folder is the one thing that changes.
    const auto readBefore = [](CSynchSetup& setup) {
        setup.SetShadowTime(0, kEmail, u"20260101T000000Z"_qs);
    };
    deliver(u"Kept"_qs);
    start(readBefore);
    ASSERT_EQ(read(0).size(), 1);
    m_engine->Term(nullptr);

    const QString folder =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail/Main Identity"_qs;
    const QString away = folder + u".away"_qs;
    // The first way leaves nothing at the path. The second leaves a link whose target does not
    // exist, so a name is there but no folder can be reached through it.
    const std::pair<const char*, std::function<bool()>> ways[] = {
        {"moved away", [&] { return QDir().rename(folder, away); }},
        {"on a disk that is gone",
         [&] {
             return QDir().rename(folder, away)
                    && QFile::link(support::scratchPath(u"gone/Main Identity"_qs), folder);
         }},
    };
    for (const auto& [way, takeAway] : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(takeAway());
        m_sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
        // Init must still succeed with the folder gone; the refusal is expected from Open, which
        // is why start cannot be used.
        ASSERT_NO_FATAL_FAILURE(initialise(readBefore));
        EXPECT_LT(m_engine->Open(nullptr), 0);
        const auto warning = std::ranges::find(m_sink->log, kLogWrn, &support::LogRecord::type);
        ASSERT_NE(warning, m_sink->log.end());
        EXPECT_TRUE(warning->text.contains(u"\"Main Identity\""_qs)) << warning->text.toStdString();
        EXPECT_TRUE(warning->text2.contains(u"Put it back"_qs) && warning->text2.contains(folder))
            << warning->text2.toStdString();
        // exists follows links, so the dangling link of the second way counts as absent too, and
        // one check serves both ways.
        EXPECT_FALSE(QFileInfo::exists(folder)) << "the store was made anew";
        m_engine->Term(nullptr);
        // Clears away the link left by the second way, since the rename below cannot replace an
        // existing name. After the first way there is nothing to remove, and the result is
        // ignored.
        QFile::remove(folder);
        ASSERT_TRUE(QDir().rename(away, folder));
    }

    // With the folder back in place the same setup logs on again and the message is still there.
    start(readBefore);
    EXPECT_EQ(read(0).size(), 1);
}

TEST_F(MailEngine, ALogonThatAHeldOrDamagedStoreRefusesNamesTheMailAndWhatToDo)
{
    start();
    m_engine->Term(nullptr);
    const QString folder =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail/Main Identity"_qs;
    for (const QString& fault : {u"lock"_qs, u"damage"_qs}) {
        SCOPED_TRACE(fault.toStdString());
        // The fault's name is the vmail command itself, and its effect outlasts that process: the
        // logon below still meets it.
        ASSERT_EQ(support::run(u"vmail"_qs, {fault}).exitCode, 0);
        // A new sink for each fault, so the first warning found cannot be the one from the round
        // before.
        m_sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
        ASSERT_NO_FATAL_FAILURE(initialise({}));
        EXPECT_LT(m_engine->Open(nullptr), 0);
        const auto warning = std::ranges::find(m_sink->log, kLogWrn, &support::LogRecord::type);
        ASSERT_NE(warning, m_sink->log.end());
        EXPECT_EQ(warning->text.toStdString(),
                  "Windows Mail refused to log on to the mail in \"Main Identity\": another "
                  "program may be using it, or it may be damaged.");
        EXPECT_TRUE(warning->text2.startsWith(u"Close the programs that use the mail"_qs)
                    && warning->text2.contains(folder))
            << warning->text2.toStdString();
        m_engine->Term(nullptr);
        // Lifts the fault so that the next one is tested by itself and the store is usable again
        // afterwards.
        ASSERT_EQ(support::run(u"vmail"_qs, {u"clear"_qs}).exitCode, 0);
    }
}

TEST_F(MailEngine, AMessageThatCannotBeReadIsNamedAndAnInboxThatCannotBeWalkedFailsTheRead)
{
    for (const QString& subject : {u"One"_qs, u"Two"_qs, u"Three"_qs})
        deliver(subject);
    const QString inbox =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail/Main Identity/Inbox"_qs;
    // Sorted by name, which here is also the order of delivery: replacing files[1] is expected to
    // lose "Two" and keep "One" and "Three".
    const QStringList files = QDir(inbox).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3);
    support::writeFile(inbox + u'/' + files[1], "not a message");
    start();

    // The damaged message is named by its identifier, so that it is kept as it was.
    const auto read = this->read(0);
    // The damaged message counts as an entry too; the loop below separates it from the readable
    // ones by its mark.
    ASSERT_EQ(read.size(), 3u);
    QStringList subjects;
    QStringList unreadable;
    for (const auto& entry : read) {
        QString description;
        if (TakeUnreadableMark(*entry, description))
            unreadable << entry->GetUid()->GetValue();
        else
            subjects << valueOf(*entry, u"SUBJECT"_qs);
    }
    EXPECT_EQ(subjects, (QStringList{u"One"_qs, u"Three"_qs}));
    ASSERT_EQ(unreadable.size(), 1);
    // The identifier ends in the file's name without its extension, so the five characters of
    // ".mail" are chopped off before the comparison.
    EXPECT_TRUE(unreadable[0].endsWith(files[1].chopped(QStringView(u".mail").size())))
        << unreadable[0].toStdString();

    // Held by another program while the engine is logged on, the inbox cannot be walked: the
    // read fails, named, rather than reading as an inbox without the messages it missed.
    ASSERT_EQ(support::run(u"vmail"_qs, {u"lock"_qs}).exitCode, 0);
    std::int32_t result = 0;
    // Passing result keeps the helper from expecting 0; the entries themselves are of no interest
    // here.
    this->read(0, {}, &result);
    EXPECT_LT(result, 0);
    const auto warning = std::ranges::find(m_sink->log, kLogWrn, &support::LogRecord::type);
    ASSERT_NE(warning, m_sink->log.end());
    EXPECT_EQ(warning->text.toStdString(),
              "The inbox of Windows Mail cannot be read to its end: another program may be "
              "using it, or it may be damaged.");
    ASSERT_EQ(support::run(u"vmail"_qs, {u"clear"_qs}).exitCode, 0);
}

TEST_F(MailEngine, LogsNoSettingsSnapshotWhateverTheLoggingLevel)
{
    // Written before start, so that the level is in place when the engine is created and
    // initialised.
    platform::Registry::user().setNumber(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs,
                                         u"LoggingLevel"_qs, 0xF000);
    start();
    EXPECT_EQ(m_sink->logged(kLogCfg), 0);
    // This one record shows that the engine's log does reach the sink, so the nought above is not
    // merely the silence of an empty log.
    EXPECT_EQ(m_sink->logged(kLogCompVer), 1);
}
