// Contacts through the engine: what goes into the store's files and what comes back.

#include "changeonopen.h"
#include "enginesfixture.h"

#include "support/disk/flushes.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/filesizelimit.h"
#include "support/permissions.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/smalldisk.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include "syncapi/synchappu.h"

#include "sync/engines/windowspim/engine/synchapp.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "wincontacts/contacts.h"

#include "platform/componentfactory.h"
#include "platform/disksync.h"
#include "platform/settings.h"
#include "platform/storage/memorystream.h"
#include "platform/storage/storageerror.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace platform;
using namespace support;
using namespace syncmodel;
using namespace windowspimtest;

namespace {

/// The engine with contacts enabled, over the test's Contacts folder.
class ContactsEngine
{
public:
    // Init() must come before any read or write, and the folder must be there before it. mkpath()
    // is content with a path that is a folder already, also through a link, which lets
    // writeOnAFullDisk() put a link to its disk there before it constructs this class.
    ContactsEngine()
        : m_engine(createEngine(contactsEngine(kVistaPim)))
        , m_sink(new RecordingSink)
    {
        QDir().mkpath(contactsFolder());
        const auto main = mainSettingsStream(contactsEngine(kVistaPim), u"VISTAPIM"_qs);
        const auto own = streamOf(engineSettings(kVistaPim, {}));
        EXPECT_EQ(m_engine->Init(m_sink.get(), main.get(), own.get()), 0);
    }
    // Term() runs while both members still live, since members are destroyed after the
    // destructor's body.
    ~ContactsEngine() { m_engine->Term(nullptr); }

    /// The stored contact as the reply gives it, or null.
    std::unique_ptr<CEntry> write(std::int16_t action, const QByteArray& card,
                                  std::int32_t expected = 0)
    {
        // The card that a test gives has its own BEGIN and END lines; this adds the outer card
        // with the version around it. The engine puts its reply into the same stream, so what
        // first() reads is the engine's answer and not the card that was sent, unless the engine
        // wrote nothing over it.
        const auto stream = streamOf("BEGIN:VCARD\r\nVERSION:2.1\r\n" + card + "END:VCARD\r\n");
        EXPECT_EQ(m_engine->WriteSource(nullptr, stream.get(), kContacts, action, {}), expected);
        return first(stream.get());
    }

    // Reads all contacts as a sync run would. ReadEntry() is called until its result is no longer
    // 0, which marks the end of the stream; an entry is kept only if it came with a result of 0.
    std::vector<std::unique_ptr<CEntry>> read()
    {
        const auto stream = streamOf({});
        EXPECT_EQ(m_engine->ReadSource(nullptr, stream.get(), kContacts, 0, {}), 0);
        stream->seek(0, SeekOrigin::Start);
        CvStream reader(stream.get());
        std::vector<std::unique_ptr<CEntry>> entries;
        for (int result = 0; result == 0;) {
            auto entry = reader.ReadEntry(0, &result);
            if (result == 0 && entry)
                entries.push_back(std::move(entry));
        }
        return entries;
    }

    std::int32_t check() { return m_engine->CheckSource(nullptr); }
    // Gives the bare result of a read, for tests in which the read has to fail; read() would
    // report that failure as an error of the test.
    std::int32_t readResult()
    {
        const auto stream = streamOf({});
        return m_engine->ReadSource(nullptr, stream.get(), kContacts, 0, {});
    }
    RecordingSink& sink() { return *m_sink.get(); }

private:
    static std::unique_ptr<CEntry> first(IStream* stream)
    {
        // The engine has moved the stream's position, so the reply is read from the start. The
        // result code is dropped: a caller sees a null entry when there was nothing to read.
        stream->seek(0, SeekOrigin::Start);
        CvStream reader(stream);
        int result = 0;
        return reader.ReadEntry(0, &result);
    }

    ComponentPtr<ISynchAppU> m_engine;
    ComponentPtr<RecordingSink> m_sink;
};

QStringList linesOf(const CEntry& entry)
{
    // Both separators are written even when a property has no parameters, so a plain title appears
    // as "TITLE;:Editor". The expected lines in the tests below carry the same empty place.
    QStringList lines;
    for (const auto& property : entry.GetData()->Properties())
        lines << property->GetName() + u';' + property->GetParameters() + u':'
                     + property->GetValue();
    return lines;
}

QStringList contactFiles()
{
    // The pattern leaves out anything else in the folder, and the order is by name. A space sorts
    // before a full stop, so "John Smith (1).contact" comes before "John Smith.contact".
    return QDir(contactsFolder()).entryList({u"*.contact"_qs}, QDir::Files, QDir::Name);
}

QByteArray photoBytes()
{
    // Random bytes include values that are no text, such as zero and those above 127, so a photo
    // comes back equal only if it was handled as binary throughout.
    QByteArray bytes(200, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Written as unsigned and cast, since the value does not fit a positive 32-bit signed number; the
// engine's result is that same negative number.
constexpr std::int32_t kFailure = std::int32_t(0x80004005u);

} // namespace

// The store must write a new contact file whole or not at all. The two refusals differ: a contact
// that could not be added is answered as not served, a change that could not be written as a
// failure.
TEST(Contacts, AContactThatTheDiskCannotHoldIsNotStoredAndTheOldFileStaysWhole)
{
    ContactsEngine engine;
    const auto stored = engine.write(
        kSynchAppAdd, "BEGIN:VCARD\r\nN:Smith;John\r\nTEL;CELL:+4930123\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored);
    const QString file = contactsFolder() + u"/John Smith.contact"_qs;
    const QByteArray before = support::readFile(file);
    {
        // A limit of 64 bytes lets a file be made and begun but not finished, which is the state
        // that could leave half a contact behind. The inner block ends the limit before the folder
        // is examined.
        const FileSizeLimit full(64);
        EXPECT_FALSE(engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jane\r\nEND:VCARD\r\n",
                                  kSynchAppNotServed));
        engine.write(kSynchAppReplace,
                     "BEGIN:VCARD\r\nUID:" + stored->GetUid()->GetValue().toUtf8()
                         + "\r\nN:Smith;John\r\nTEL;CELL:+4930999\r\nEND:VCARD\r\n",
                     kFailure);
    }
    // Neither a piece of Jane's file nor a temporary one under the contact ending may remain.
    EXPECT_EQ(contactFiles(), QStringList{u"John Smith.contact"_qs});
    EXPECT_EQ(support::readFile(file), before);
}

namespace {

/// Set in the copy of this program that runs on a small disk of its own: that disk's folder.
constexpr char kSmallDiskVariable[] = "WINDOWSPIM_TEST_SMALL_DISK";

// The shell gets the small disk's folder as $1 and this program's path as $2, and sets the
// variable for that one command. The filter must spell the name of the test below exactly: the
// child is to run that test alone, and finds the disk through the variable.
constexpr auto kOnASmallDisk = R"(
WINDOWSPIM_TEST_SMALL_DISK="$1" "$2" --gtest_filter=Contacts.AFullDiskEndsTheWritesOnceAsAFullDisk
)";

/// Fills the disk that holds `folder` to its last byte.
void fillDisk(const QString& folder)
{
    QFile filler(folder + u"/filler"_qs);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // The blocks shrink from 4096 bytes to 64 to 1. Each size is written until a write falls
    // short, and the next smaller one takes up what room is left. The file is unbuffered, so the
    // count that write() returns is what the disk really took.
    for (const qsizetype block : {4096, 64, 1}) {
        const QByteArray bytes(block, '\0');
        while (filler.write(bytes) == block) {
        }
    }
}

/// The engine's writes on a disk that is full: a new contact and a change to a stored one.
void writeOnAFullDisk(const QString& disk)
{
    // Asking for the folder makes it: it is removed after, to become a link to the disk.
    const QString folder = contactsFolder();
    // removeRecursively() takes the folder away along with its content, since a link cannot be
    // made at a path that is in use.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QFile::link(disk, folder));
    ContactsEngine engine;
    const auto stored = engine.write(
        kSynchAppAdd, "BEGIN:VCARD\r\nN:Smith;John\r\nTEL;CELL:+4930123\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored);
    const QString file = contactsFolder() + u"/John Smith.contact"_qs;
    const QByteArray before = support::readFile(file);
    // The disk is filled only after John's contact and its old bytes are secured. The filler lies
    // in the same folder as the contacts, but contactFiles() does not list it, as its name lacks
    // the contact ending.
    fillDisk(disk);

    // A full disk has a result of its own for a new contact and for a change alike, unlike the
    // size limit in the test above, where the one is answered as not served and the other as a
    // plain failure.
    engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jane\r\nEND:VCARD\r\n",
                 platform::STG_E_MEDIUMFULL);
    engine.write(kSynchAppReplace,
                 "BEGIN:VCARD\r\nUID:" + stored->GetUid()->GetValue().toUtf8()
                     + "\r\nN:Smith;John\r\nTEL;CELL:+4930999\r\nEND:VCARD\r\n",
                 platform::STG_E_MEDIUMFULL);

    // One warning for each refused write, which names the disk, and none for the contacts.
    EXPECT_EQ(engine.sink().logged(kLogWrnUpd), 0);
    // Checked with ASSERT because the loop below would pass with an empty log. Two refused writes
    // make two warnings, and each text has to tell of a full disk.
    ASSERT_EQ(engine.sink().logged(kLogWrn), 2);
    for (const LogRecord& record : engine.sink().log) {
        if (record.type != kLogWrn)
            continue;
        EXPECT_TRUE(record.text.contains(u"disk"_qs) && record.text.contains(u"full"_qs))
            << record.text.toStdString();
    }
    EXPECT_EQ(contactFiles(), QStringList{u"John Smith.contact"_qs});
    EXPECT_EQ(support::readFile(file), before);
}

} // namespace

// This test runs twice. Without the variable it starts a copy of the program on a small disk of
// its own; that copy finds the variable set, does the real work and returns. Filling a disk
// therefore never touches the one that holds the tests.
TEST(Contacts, AFullDiskEndsTheWritesOnceAsAFullDisk)
{
    const QString disk = qEnvironmentVariable(kSmallDiskVariable);
    if (!disk.isEmpty()) {
        writeOnAFullDisk(disk);
        return;
    }
    const support::Finished run = support::runOnSmallDisk(
        support::scratchPath(u"small disk"_qs), u"256k"_qs, QString::fromUtf8(kOnASmallDisk),
        {QCoreApplication::applicationFilePath()});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
    // The exit code alone would not do: a copy whose filter matched no test has nothing that
    // fails. The text shows that one test ran and passed.
    EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test.")) << run.output.toStdString();
}

// An unreadable folder must be told apart from an empty one, because an empty answer means that
// all contacts were deleted. The result has to be other than 0, with one warning for the user.
TEST(Contacts, AFolderThatCannotBeReadIsToldAsContactsThatCannotBeRead)
{
    ContactsEngine engine;
    const QString folder = contactsFolder();
    // A plain file at the folder's path makes listing fail whatever rights the tests run with,
    // where permission bits would not hold back the superuser.
    QDir(folder).removeRecursively();
    support::writeFile(folder, "not a folder");

    EXPECT_NE(engine.readResult(), 0);
    ASSERT_EQ(engine.sink().logged(kLogWrn), 1);
    // Safe to dereference below, as the count above made sure that such a record is there.
    const auto warning = std::ranges::find(engine.sink().log, kLogWrn, &LogRecord::type);
    EXPECT_TRUE(warning->text.startsWith(u"The contacts of "_qs)
                && warning->text.endsWith(u" cannot be read."_qs))
        << warning->text.toStdString();
    QFile::remove(folder);
}

/// The one contact of the store, through the store's own interfaces.
ComponentPtr<wincontacts::IContact> theOneContact()
{
    // Bypasses the engine, so that a test can hold a contact and decide itself when it is
    // committed. An empty pointer comes back if any step fails.
    auto manager =
        createComponent(wincontacts::kContactManagerClass).as<wincontacts::IContactManager>();
    EXPECT_TRUE(manager);
    if (!manager || manager->Initialize(u"tests", u"1") != 0)
        return {};
    wincontacts::IContactCollection* contacts = nullptr;
    EXPECT_EQ(manager->GetContacts(&contacts), 0);
    // The smart pointer takes a reference of its own, so the one that GetContacts() handed out is
    // released right after; without that the collection would never be freed. The contact below is
    // treated the same way.
    const ComponentPtr<wincontacts::IContactCollection> held(contacts);
    if (contacts)
        contacts->release();
    wincontacts::IContact* contact = nullptr;
    // The collection stands before its first contact, so Next() has to come before GetCurrent().
    if (!held || held->Next() != 0 || held->GetCurrent(&contact) != 0)
        return {};
    const ComponentPtr<wincontacts::IContact> one(contact);
    contact->release();
    return one;
}

/// A slow Contacts folder holds a call that writes to it as long again once the write is done, so
/// that a test that kills a run after the run's last write still finds the run alive.
TEST(Contacts, ASlowFolderHoldsTheCallThatCommitsAContactOnceItsFileIsWritten)
{
    ContactsEngine engine;
    ASSERT_TRUE(engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jane\r\nEND:VCARD\r\n"));
    const ComponentPtr<wincontacts::IContact> contact = theOneContact();
    ASSERT_TRUE(contact);
    const auto properties = contact.as<wincontacts::IContactProperties>();
    // The value is set in the contact held here and is not in the file yet; CommitChanges() below
    // writes it. The text serves as the mark by which the test sees that the file was written.
    ASSERT_EQ(properties->SetString(u"Notes", 0, u"Held after its write"), 0);
    const QString file = contactsFolder() + u"/Jane Doe.contact"_qs;
    // The folder is made slow, with 2000 as its delay, after the contact has been added, so that
    // the hold falls on the commit that is being tested.
    ASSERT_EQ(run(u"vcontacts"_qs, {u"slow"_qs, contactsFolder(), u"2000"_qs}).exitCode, 0);

    std::atomic<bool> returned = false;
    // The call blocks while the folder holds it, so it needs a thread of its own for the test to
    // look at the file meanwhile. The flag is atomic because both threads use it.
    std::thread committer([&] {
        contact->CommitChanges(0);
        returned = true;
    });
    // Waiting ends as well when the call returns, so a folder that holds nothing fails at once
    // instead of running into the time limit.
    const bool written = waitUntil(
        [&] { return support::readFile(file).contains("Held after its write") || returned; });
    // Both halves are needed: the text is in the file, and the call that wrote it is still inside
    // the store.
    EXPECT_TRUE(written && !returned) << "the call returned as soon as its contact was written";
    // The thread uses the contact and the flag by reference, so it must end before they go out of
    // scope, and before the folder's setting is cleared.
    committer.join();
    ASSERT_EQ(run(u"vcontacts"_qs, {u"clear"_qs, contactsFolder()}).exitCode, 0);
}

// The engine reads each contact back before it answers. If that fails, the phone's contact must
// count as not written, so that it is sent again, and the file has to go, or the next try would
// make a second one.
TEST(Contacts, AContactWhoseFileDoesNotReadBackIsNotAnsweredAsWrittenAndLeavesNoFile)
{
    ContactsEngine engine;
    ASSERT_TRUE(engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jane\r\nEND:VCARD\r\n"));
    ASSERT_EQ(contactFiles(), QStringList{u"Jane Doe.contact"_qs});

    // The store takes the file but cannot read it back, as a disk that fails its reads does.
    ASSERT_EQ(run(u"vcontacts"_qs, {u"damage"_qs, contactsFolder()}).exitCode, 0);
    // Jane's contact is in the folder already and must survive the failure of the new one.
    EXPECT_FALSE(engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Roe;Rick\r\nEND:VCARD\r\n",
                              kSynchAppNotServed));
    // The damage is lifted before the final read, which would otherwise fail for Jane's file too.
    ASSERT_EQ(run(u"vcontacts"_qs, {u"clear"_qs, contactsFolder()}).exitCode, 0);
    EXPECT_EQ(contactFiles(), QStringList{u"Jane Doe.contact"_qs});
    // The user learns which contact failed: the warning has to hold the name from the card.
    const auto named = std::ranges::find_if(engine.sink().log, [](const LogRecord& record) {
        return record.type == kLogWrnUpd && record.text.contains(u"Roe"_qs);
    });
    EXPECT_NE(named, engine.sink().log.end());
    EXPECT_EQ(engine.read().size(), 1u);
}

/// A contact whose file reads back otherwise than it was stored, as when another program changes
/// the file as soon as it is written, is not answered as written and is named: a new one leaves
/// no file, a changed one gets its old file back.
TEST(Contacts, AContactWhoseFileReadsBackDifferentIsNotAnsweredAsWrittenAndIsNamed)
{
    ContactsEngine engine;
    const auto stored = engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jane\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored);
    const QString janesFile = contactsFolder() + u"/Jane Doe.contact"_qs;
    const QByteArray janeBefore = support::readFile(janesFile);
    // In each case `from` and `to` have the same length, as ChangeOnOpen makes no change
    // otherwise: "Rick" becomes "Rock" and "Editor" becomes "Editer". Both results are still
    // well-formed files, so the engine notices them only by comparing what it reads with what it
    // stored.
    const struct
    {
        const char* name;
        std::int16_t action;
        QByteArray card;
        QString file;
        QByteArray from;
        QByteArray to;
        QString named;
    } cases[] = {
        {"a new contact", kSynchAppAdd, "BEGIN:VCARD\r\nN:Roe;Rick\r\nEND:VCARD\r\n",
         contactsFolder() + u"/Rick Roe.contact"_qs, "Rick", "Rock", u"Rick"_qs},
        {"a changed contact", kSynchAppReplace,
         "BEGIN:VCARD\r\nUID:" + stored->GetUid()->GetValue().toUtf8()
             + "\r\nN:Doe;Jane\r\nTITLE:Editor\r\nEND:VCARD\r\n",
         janesFile, "Editor", "Editer", u"Jane"_qs},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Emptied for each case, so that the count of 1 below speaks of this write alone.
        engine.sink().log.clear();
        {
            // The inner block ends the watch before the test itself opens files. For the changed
            // contact a file is at the path already and ChangeOnOpen passes over its inode, so the
            // change takes hold only when the store puts a new file in its place.
            const ChangeOnOpen change(test.file, test.from, test.to);
            ASSERT_TRUE(change.watching()) << "the file system cannot be watched: " << errno;
            EXPECT_FALSE(engine.write(test.action, test.card, kSynchAppNotServed));
            // Shows that the file really was changed under the engine; without it, a write refused
            // for some other reason would pass as well.
            EXPECT_TRUE(change.changed());
        }
        // The same folder is expected after both cases: the new contact's file is gone, and Jane's
        // has its bytes from before the change.
        EXPECT_EQ(contactFiles(), QStringList{u"Jane Doe.contact"_qs});
        EXPECT_EQ(support::readFile(janesFile), janeBefore);
        const auto named = std::ranges::count_if(engine.sink().log, [&](const LogRecord& record) {
            return record.type == kLogWrnUpd && record.text.contains(test.named);
        });
        EXPECT_EQ(named, 1);
    }
    // Beyond the bytes, the engine itself must read the contact as it was first stored.
    const auto held = engine.read();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(linesOf(*held[0]), linesOf(*stored));
}

TEST(Contacts, ACardWithPhotoAndForeignNamesIsStoredAndReadBackEqual)
{
    ContactsEngine engine;
    const QByteArray photo = photoBytes();
    // Covers what most easily breaks on the way: Greek and Japanese text, several addresses with
    // an index, an escaped line break, a list with an empty item and a photo in base64, which ends
    // with an empty line.
    const QByteArray card = "BEGIN:VCARD\r\n"
                            "N;CHARSET=UTF-8:Παπαδοπούλου;Ελένη;;;\r\n"
                            "ORG;CHARSET=UTF-8:山田商事;営業部\r\n"
                            "TITLE;CHARSET=UTF-8:部長\r\n"
                            "X-NICKNAME;CHARSET=UTF-8:やまだ\r\n"
                            "TEL;WORK:+30 21 0000\r\nTEL;CELL:+81 90 0000\r\n"
                            "EMAIL:eleni@example.gr\r\nEMAIL;2:eleni@example.jp\r\n"
                            "EMAIL;3:e.p@example.org\r\n"
                            "ADR;HOME;CHARSET=UTF-8:;;Οδός 1;Αθήνα;;10558;Ελλάδα\r\n"
                            "BDAY:19800517\r\nNOTE:Line one\\nline two\r\n"
                            "X-CHILDREN:Ann, Ben,, Cy\r\n"
                            "PHOTO;ENCODING=BASE64:"
                            + photo.toBase64() + "\r\n\r\nEND:VCARD\r\n";
    const auto stored = engine.write(kSynchAppAdd, card);
    ASSERT_TRUE(stored);
    ASSERT_EQ(contactFiles().size(), 1);
    const QString file = contactsFolder() + u'/' + contactFiles().first();
    // The card gives the family name first, while the file's name starts with the given name and
    // keeps its Greek letters.
    EXPECT_EQ(contactFiles().first(), u"Ελένη Παπαδοπούλου.contact"_qs);
    // An independent parser confirms that the file is well-formed XML.
    EXPECT_EQ(run(u"xmllint"_qs, {u"--noout"_qs, file}).exitCode, 0);

    const QStringList lines = linesOf(*stored);
    // Some values come back in the store's own form rather than as they were sent: the birthday
    // gains a time of midnight, and the children's list has a space after each comma. Its empty
    // item stays in place, so "Ann, Ben,, Cy" becomes "Ann, Ben, , Cy".
    for (const QString& expected :
         {u"N;:Παπαδοπούλου;Ελένη;;;"_qs, u"ORG;:山田商事;営業部"_qs, u"TITLE;:部長"_qs,
          u"TEL;WORK:+30 21 0000"_qs, u"TEL;CELL:+81 90 0000"_qs, u"EMAIL;:eleni@example.gr"_qs,
          u"EMAIL;2:eleni@example.jp"_qs, u"EMAIL;3:e.p@example.org"_qs,
          u"ADR;HOME:;;Οδός 1;Αθήνα;;10558;Ελλάδα"_qs, u"BDAY;:19800517T000000"_qs,
          u"X-CHILDREN;:Ann, Ben, , Cy"_qs, u"X-NICKNAME;:やまだ"_qs}) {
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n"
                                              << lines.join(u'\n').toStdString();
    }
    const CvProperty* storedPhoto = stored->GetData()->Find(u"PHOTO"_qs);
    ASSERT_TRUE(storedPhoto);
    // Compared after decoding, since the base64 text may be broken into lines differently.
    EXPECT_EQ(QByteArray::fromBase64(storedPhoto->GetValue().toLatin1()), photo);

    // What the store reads afterwards is what the write answered.
    const auto read = engine.read();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front()->GetUid()->GetValue(), stored->GetUid()->GetValue());
    // The synchronizer remembers the write's reply; a later read that differed from it would look
    // like a change made on the PC.
    EXPECT_EQ(linesOf(*read.front()), lines);
}

// Walks two contacts of one name through additions, renames and a deletion in turn. Each step
// starts from the files that the step before it left, so the order matters.
TEST(Contacts, NamesOfFilesFollowTheContactsName)
{
    ContactsEngine engine;
    const auto first = engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Smith;John\r\nEND:VCARD\r\n");
    const auto second = engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Smith;John\r\nEND:VCARD\r\n");
    ASSERT_TRUE(first && second);
    // The first contact takes the plain name and the second gets a number.
    EXPECT_EQ(contactFiles(),
              (QStringList{u"John Smith (1).contact"_qs, u"John Smith.contact"_qs}));

    const QByteArray rename = "BEGIN:VCARD\r\nUID:" + first->GetUid()->GetValue().toUtf8()
                              + "\r\nN:Smith;Jack\r\nEND:VCARD\r\n";
    ASSERT_TRUE(engine.write(kSynchAppReplace, rename));
    // The rename frees "John Smith", but the second contact keeps its number: a file changes its
    // name only when its own contact is written.
    EXPECT_EQ(contactFiles(),
              (QStringList{u"Jack Smith.contact"_qs, u"John Smith (1).contact"_qs}));

    // A name that a file has already is never taken from it: the renamed file gets a number.
    const QString jack = contactsFolder() + u"/Jack Smith.contact"_qs;
    const QByteArray jackBytes = support::readFile(jack);
    const QByteArray renameSecond = "BEGIN:VCARD\r\nUID:" + second->GetUid()->GetValue().toUtf8()
                                    + "\r\nN:Smith;Jack\r\nEND:VCARD\r\n";
    ASSERT_TRUE(engine.write(kSynchAppReplace, renameSecond));
    EXPECT_EQ(contactFiles(),
              (QStringList{u"Jack Smith (1).contact"_qs, u"Jack Smith.contact"_qs}));
    // The file that had the name first must not be touched, neither by a rename nor by an
    // overwrite.
    EXPECT_EQ(support::readFile(jack), jackBytes);

    // A card without a name to file it under is not stored, and is logged as such.
    EXPECT_FALSE(engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nNOTE:nothing else\r\nEND:VCARD\r\n",
                              kSynchAppNotServed));
    EXPECT_EQ(contactFiles().size(), 2);
    // This is the first warning in the log of this engine, so every write before it went through
    // without one.
    ASSERT_EQ(engine.sink().logged(kLogWrnUpd), 1);
    const LogRecord& failure = engine.sink().log.back();
    EXPECT_TRUE(failure.title.contains(u"Windows Vista Contacts and Calendar"_qs))
        << failure.title.toStdString();
    EXPECT_TRUE(failure.text.contains(u"NOTE:nothing else"_qs));
    EXPECT_FALSE(failure.text2.isEmpty());

    // A deletion needs no more than the id. The remaining file keeps its "(1)" although the plain
    // name is free again.
    const QByteArray removal =
        "BEGIN:VCARD\r\nUID:" + first->GetUid()->GetValue().toUtf8() + "\r\nEND:VCARD\r\n";
    engine.write(kSynchAppDelete, removal);
    EXPECT_EQ(contactFiles(), QStringList{u"Jack Smith (1).contact"_qs});
    // A contact that is gone is not replaced: the change stays to be sent again.
    EXPECT_FALSE(engine.write(kSynchAppReplace, rename, kSynchAppNotServed));
}

/// The synchronizer counts a contact as deleted at its next commit, which first flushes what the
/// engines left for it: the removal of the file must be among that, or a power cut would bring
/// the contact back as one that the PC added.
TEST(Contacts, ADeletedContactsFileIsGoneOnTheDiskOnceTheNextCommitFlushes)
{
    ContactsEngine engine;
    const auto stored = engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jane\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored && stored->GetUid());
    const QString path = contactsFolder() + u"/Jane Doe.contact"_qs;
    // Taken while the file is still there: after the deletion its path can no longer tell the file
    // or the device it was on.
    const auto file = support::DiskFlushes::fileAt(path);
    ASSERT_TRUE(file);
    // Flushes what the addition left behind, so that a flush seen later is owed to the removal.
    ASSERT_TRUE(platform::flushUnflushedFiles());

    support::DiskFlushes flushes;
    ASSERT_FALSE(
        engine.write(kSynchAppDelete, "BEGIN:VCARD\r\nUID:" + stored->GetUid()->GetValue().toUtf8()
                                          + "\r\nEND:VCARD\r\n"));
    EXPECT_TRUE(contactFiles().isEmpty());
    const auto removed = flushes.firstCall(support::DiskFlushes::Kind::Removal, *file);
    ASSERT_TRUE(removed);
    ASSERT_TRUE(platform::flushUnflushedFiles());
    const std::vector<support::DiskFlushes::Call> calls = flushes.calls();
    // The search begins one past the removal. A flush of the whole file system on the same device
    // counts only from there on, as an earlier one could not have carried the removal to the disk.
    EXPECT_TRUE(std::any_of(calls.begin() + std::ptrdiff_t(*removed) + 1, calls.end(),
                            [&](const support::DiskFlushes::Call& call) {
                                return call.device == file->device
                                       && call.kind == support::DiskFlushes::Kind::FileSystem;
                            }));
}

TEST(Contacts, ACardWithControlCharactersStillGivesAFileThatReads)
{
    ContactsEngine engine;
    // The literal is split after \x02 because the b would otherwise be read as a further digit of
    // the escape. \x01 needs no split, as h is not a hexadecimal digit.
    ASSERT_TRUE(engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jo\x01hn\r\nNOTE:a\x02"
                                           "b\x1f\r\nEND:VCARD\r\n"));
    ASSERT_EQ(contactFiles().size(), 1);
    // XML 1.0 allows none of these three characters, not even as references, so a file that kept
    // one could not be parsed.
    EXPECT_EQ(run(u"xmllint"_qs, {u"--noout"_qs, contactsFolder() + u'/' + contactFiles().first()})
                  .exitCode,
              0);
    const auto read = engine.read();
    ASSERT_EQ(read.size(), 1u);
    const QStringList lines = linesOf(*read.front());
    // The characters are dropped and nothing is put in their place: the given name reads "John"
    // and the note "ab".
    EXPECT_TRUE(lines.contains(u"N;:Doe;John;;;"_qs)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"NOTE;:ab"_qs)) << lines.join(u'\n').toStdString();
}

TEST(Contacts, ACopiedFileGetsANewIdAndTheOriginalKeepsItsOwn)
{
    ContactsEngine engine;
    const auto original = engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jane\r\nEND:VCARD\r\n");
    ASSERT_TRUE(original);
    const QString path = contactsFolder() + u"/Jane Doe.contact"_qs;
    const QString copy = contactsFolder() + u"/Jane Doe - Copy.contact"_qs;
    // The copy holds the same id as the original, and two contacts with one id could not be told
    // apart in a sync.
    ASSERT_TRUE(QFile::copy(path, copy));
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::ReadWrite));
    // Dates the original two days back, so that the copy is plainly the newer of the two files.
    older.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
    older.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileBirthTime);
    older.close();

    // The check of the store is what gives the copy its new id, before anything is read.
    ASSERT_EQ(engine.check(), 0);
    const auto contacts = engine.read();
    ASSERT_EQ(contacts.size(), 2u);
    const QString originalId = original->GetUid()->GetValue();
    // Takes the text between the first two quotation marks of the id: /GUID:"{1}" gives {1}. The
    // contact file holds the id in this bare form, so the bytes can be searched for it.
    const QString copiedGuid = originalId.section(u'"', 1, 1);
    EXPECT_TRUE(support::readFile(path).contains(copiedGuid.toUtf8()));
    EXPECT_FALSE(support::readFile(copy).contains(copiedGuid.toUtf8()));
    EXPECT_NE(contacts[0]->GetUid()->GetValue(), contacts[1]->GetUid()->GetValue());
    // Renumbering rewrites the copy, which has to stay well-formed.
    EXPECT_EQ(run(u"xmllint"_qs, {u"--noout"_qs, copy}).exitCode, 0);
}

// The two files are milliseconds apart, so times compared in whole seconds would be equal and
// leave the choice to the order of the listing. The original must keep its id all the same, as the
// phone's contact is matched to it.
TEST(Contacts, ACopyMadeWithinTheSameSecondIsStillTheOneRenumbered)
{
    ContactsEngine engine;
    const auto original = engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jane\r\nEND:VCARD\r\n");
    ASSERT_TRUE(original);
    // The copy's name sorts after the original's, so the folder lists the original first.
    const QString path = contactsFolder() + u"/Jane Doe.contact"_qs;
    // "~" sorts after the full stop, whereas the space in " - Copy" of the test above sorts before
    // it, so the two tests cover both orders.
    const QString copy = contactsFolder() + u"/Jane Doe~.contact"_qs;
    // A file's time comes from the kernel's coarse clock, which moves in ticks of a few
    // milliseconds, so a copy made at once can bear the original's very time: copy again until
    // the copy is the later one, as it is on a user's disk.
    for (int tries = 0; tries < 100; ++tries) {
        QFile::remove(copy);
        QThread::msleep(2);
        ASSERT_TRUE(QFile::copy(path, copy));
        if (QFileInfo(copy).birthTime() > QFileInfo(path).birthTime())
            break;
    }
    // Ends the test if no try gave a later copy, as the outcome below would then mean nothing.
    ASSERT_GT(QFileInfo(copy).birthTime(), QFileInfo(path).birthTime());

    ASSERT_EQ(engine.check(), 0);
    const QString guid = original->GetUid()->GetValue().section(u'"', 1, 1);
    EXPECT_TRUE(support::readFile(path).contains(guid.toUtf8()));
    EXPECT_FALSE(support::readFile(copy).contains(guid.toUtf8()));
}

TEST(Contacts, ChildrenListsPackAndUnpack)
{
    using windowspim::CSynchApp;
    const QStringList children{u"Ann"_qs, u"Ben"_qs, QString(), u"Cy"_qs};
    QByteArray packed;
    ASSERT_EQ(CSynchApp::PackStringList(&children, packed), 0);
    // A count, then each text's byte length and its UTF-16 with a closing zero.
    EXPECT_EQ(packed.toHex(), "04000000"
                              "08000000"
                              "41006e006e000000"
                              "08000000"
                              "420065006e000000"
                              "02000000"
                              "0000"
                              "06000000"
                              "430079000000");
    QStringList unpacked;
    EXPECT_EQ(CSynchApp::UnpackStringList(packed, unpacked), 0);
    EXPECT_EQ(unpacked, children);
    // A value that ends early gives what it holds, the last text cut short.
    QStringList cut;
    // Cutting two bytes takes the closing zero of "Cy". The text still promises 6 bytes but has 4,
    // and the last unit of what is there is dropped as if it were the zero, which leaves "C".
    EXPECT_EQ(CSynchApp::UnpackStringList(packed.left(packed.size() - 2), cut), 0);
    EXPECT_EQ(cut, (QStringList{u"Ann"_qs, u"Ben"_qs, QString(), u"C"_qs}));
    QStringList promised;
    // The count claims 2147483647 texts and the first text claims 8 bytes, but 4 follow. Unpacking
    // has to stop at the end of the data and trust neither number; "AB" loses its last unit and
    // gives "A".
    EXPECT_EQ(
        CSynchApp::UnpackStringList(QByteArray::fromHex("ffffff7f0800000041004200"), promised), 0);
    EXPECT_EQ(promised, QStringList{u"A"_qs});
    QStringList none;
    // No data is answered with 1, which tells it apart from a list that was read. An empty list is
    // refused by packing, although its pointer is not null.
    EXPECT_EQ(CSynchApp::UnpackStringList({}, none), 1);
    EXPECT_EQ(CSynchApp::PackStringList(&none, packed), syncmodel::E_POINTER);
}

// A phone's card may lack fields that it does not know, so a replace must change what the card
// gives and keep the rest of the contact.
TEST(Contacts, AChangeTouchesOnlyWhatTheCardGives)
{
    ContactsEngine engine;
    const auto stored = engine.write(
        kSynchAppAdd,
        "BEGIN:VCARD\r\nN:Smith;John;;;\r\nADR;WORK:PO 7;;Old street;Town;;1000;Land\r\n"
        "TEL;WORK:111\r\nNOTE:kept\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored);
    // The store's own name for the contact, family first with a comma.
    const QString path = contactsFolder() + u"/John Smith.contact"_qs;
    QByteArray file = support::readFile(path);
    ASSERT_TRUE(file.contains("<c:FormattedName>John Smith</c:FormattedName>"));
    // Edits the file as the contact's own window would, so that the engine meets a formatted name
    // that it did not make.
    file.replace("<c:FormattedName>John Smith</c:FormattedName>",
                 "<c:FormattedName>Smith, John</c:FormattedName>");
    support::writeFile(path, file);

    const QByteArray uid = stored->GetUid()->GetValue().toUtf8();
    // The card gives a new given name and a new street, and has neither the number nor the note.
    const auto changed =
        engine.write(kSynchAppReplace, "BEGIN:VCARD\r\nUID:" + uid
                                           + "\r\nN:Smith;Jack;;;\r\nADR;WORK:;;New street;;;;\r\n"
                                             "END:VCARD\r\n");
    ASSERT_TRUE(changed);
    const QStringList lines = linesOf(*changed);
    // Empty fields of a compound value leave their parts alone; absent properties stay.
    EXPECT_TRUE(lines.contains(u"ADR;WORK:PO 7;;New street;Town;;1000;Land"_qs))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"TEL;WORK:111"_qs));
    EXPECT_TRUE(lines.contains(u"NOTE;:kept"_qs));
    // The name was family first: it is built so again, and the file follows it.
    EXPECT_EQ(contactFiles(), QStringList{u"Smith Jack.contact"_qs});
}

/// The formatted names of the contact files, sorted, a line each, and whether each holds `text`.
std::string formattedNamesHolding(const QByteArray& text)
{
    // Captures up to the next "<", which is the whole text of the element.
    static const QRegularExpression kFormatted(u"<c:FormattedName>([^<]*)</c:FormattedName>"_qs);
    QStringList names;
    for (const QString& file : contactFiles()) {
        const QByteArray bytes = support::readFile(contactsFolder() + u'/' + file);
        // A file that lacks the text gets a remark behind its name, so one comparison checks both
        // the names and the text and shows in its message which contact is wrong.
        names << kFormatted.match(QString::fromUtf8(bytes)).captured(1)
                     + (bytes.contains(text) ? QString() : u" (without "_qs + text + u')');
    }
    // Sorted by the formatted names, since the order of the files follows their file names
    // instead.
    names.sort();
    return names.join(u'\n').toStdString();
}

TEST(Contacts, AFormattedNameThatTheUserTypedStaysUntilTheCardChangesAPartOfTheName)
{
    const struct
    {
        // `name` and `changedName` are values of the card's N property, `made` is the formatted
        // name that the engine builds from the first, and `typed` is what the user puts in its
        // place. The prefix "Mr." is in the card but not in the made name.
        const char* name;
        const char* made;
        const char* typed;
        const char* changedName;
    } contacts[] = {
        {"Doe;John;;Mr.;", "John Doe", "Mr. John Doe", "Doe;Johnny;;Mr.;"},
        {"Roe;Jane", "Jane Roe", "Roe, Jane", "Roe;Janet"},
    };
    ContactsEngine engine;
    std::vector<QByteArray> uids;
    for (const auto& contact : contacts) {
        const auto stored =
            engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:" + QByteArray(contact.name)
                                           + "\r\nTEL;HOME:555 0100\r\nEND:VCARD\r\n");
        ASSERT_TRUE(stored);
        // Keeps the beginning of a card up to the id, to which the replaces below add their lines.
        uids.push_back("BEGIN:VCARD\r\nUID:" + stored->GetUid()->GetValue().toUtf8());
        // The contact's user types a name of their own in the contact's window.
        const QString path =
            contactsFolder() + u'/' + QString::fromLatin1(contact.made) + u".contact"_qs;
        const QByteArray file = support::readFile(path);
        // With the "<" at its end this matches the element's whole text, so "John Doe" would not
        // be found inside a longer name.
        const QByteArray made = "<c:FormattedName>" + QByteArray(contact.made) + '<';
        ASSERT_TRUE(file.contains(made)) << file.constData();
        support::writeFile(path, QByteArray(file).replace(
                                     made, "<c:FormattedName>" + QByteArray(contact.typed) + '<'));
    }

    // The phone's user gives each a new number: the card names it as it stands.
    for (std::size_t at = 0; at < uids.size(); ++at)
        ASSERT_TRUE(engine.write(kSynchAppReplace, uids[at] + "\r\nN:" + contacts[at].name
                                                       + "\r\nTEL;HOME:555 0101\r\nEND:VCARD\r\n"));
    // The new number has arrived in both contacts and the typed names stand, because the N of the
    // card equals the stored one.
    EXPECT_EQ(formattedNamesHolding("555 0101"), "Mr. John Doe\nRoe, Jane");

    // A new given name makes the formatted name again, as it was made.
    for (std::size_t at = 0; at < uids.size(); ++at)
        ASSERT_TRUE(engine.write(kSynchAppReplace, uids[at] + "\r\nN:" + contacts[at].changedName
                                                       + "\r\nEND:VCARD\r\n"));
    // "Mr. John Doe" becomes "Johnny Doe", without the prefix, and "Roe, Jane" becomes "Roe
    // Janet", still with the family name first. These cards have no number, so the one from the
    // replace before stays.
    EXPECT_EQ(formattedNamesHolding("555 0101"), "Johnny Doe\nRoe Janet");
}

TEST(Contacts, ABirthdayThatIsNotEightDateDigitsLeavesTheStoredOneAlone)
{
    ContactsEngine engine;
    const auto stored =
        engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jo\r\nBDAY:19800517\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored);
    const QByteArray uid = stored->GetUid()->GetValue().toUtf8();
    // The refused values come first, while 19800517 is stored; the last two are taken and replace
    // it. "1970-5-17" has seven digits and "1980051" too, "19801317" has a thirteenth month and
    // "19900230" a February 30. "1970-05-17" has eight digits apart from its hyphens, and the last
    // value has eight before its time.
    const struct
    {
        const char* value;
        const char* stored;
    } cases[] = {
        {"1970-5-17", "19800517T000000"},  {"19A00517", "19800517T000000"},
        {"1980 517", "19800517T000000"},   {"19801317", "19800517T000000"},
        {"1980051", "19800517T000000"},    {"19900230", "19800517T000000"},
        {"1970-05-17", "19700517T000000"}, {"19900615T000000Z", "19900615T000000"},
    };
    for (const auto& step : cases) {
        const auto reply =
            engine.write(kSynchAppReplace, "BEGIN:VCARD\r\nUID:" + uid + "\r\nBDAY:"
                                               + QByteArray(step.value) + "\r\nEND:VCARD\r\n");
        // A bad birthday does not fail the write: the contact is answered as stored, with its old
        // date.
        ASSERT_TRUE(reply) << step.value;
        EXPECT_TRUE(linesOf(*reply).contains(u"BDAY;:"_qs + QString::fromLatin1(step.stored)))
            << step.value << ": " << linesOf(*reply).join(u'\n').toStdString();
    }
}

// The index on a card is a place among the values of a kind, and not a name that the store keeps.
// The test follows how places are given out at first and found again later.
TEST(Contacts, AddressesAndNumbersFindTheirPlaceByIndex)
{
    ContactsEngine engine;
    // E-mail addresses are taken in the order of their index, the preferred one first.
    const auto stored = engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jo\r\nEMAIL;3:c@x.org\r\n"
                                                   "EMAIL:a@x.org\r\nEMAIL;2:b@x.org\r\n"
                                                   "TEL;WORK;2:222\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored);
    QStringList lines = linesOf(*stored);
    const QStringList emails = lines.filter(QRegularExpression(u"^EMAIL"_qs));
    // Sent in the order 3, 1, 2, the addresses come back in the order of their index.
    EXPECT_EQ(emails,
              (QStringList{u"EMAIL;:a@x.org"_qs, u"EMAIL;2:b@x.org"_qs, u"EMAIL;3:c@x.org"_qs}));
    // A second business number without a first becomes the first.
    EXPECT_TRUE(lines.contains(u"TEL;WORK:222"_qs)) << lines.join(u'\n').toStdString();

    // The second address replaces the first of the others; a second number is added beside the
    // first and from then on is the one replaced.
    const QByteArray uid = stored->GetUid()->GetValue().toUtf8();
    // The first round finds one business number, 222, and adds 333 as the second. The next round
    // finds a second number and replaces 333 by 444.
    for (const char* number : {"333", "444"}) {
        const auto changed =
            engine.write(kSynchAppReplace, "BEGIN:VCARD\r\nUID:" + uid
                                               + "\r\nEMAIL;2:d@x.org\r\n"
                                                 "TEL;WORK;2:"
                                               + QByteArray(number) + "\r\nEND:VCARD\r\n");
        ASSERT_TRUE(changed);
        lines = linesOf(*changed);
    }
    // The second address is d in both rounds: it replaced b, and sending it again added nothing.
    EXPECT_EQ(lines.filter(QRegularExpression(u"^EMAIL"_qs)),
              (QStringList{u"EMAIL;:a@x.org"_qs, u"EMAIL;2:d@x.org"_qs, u"EMAIL;3:c@x.org"_qs}));
    ASSERT_EQ(contactFiles().size(), 1);
    const QByteArray file = support::readFile(contactsFolder() + u'/' + contactFiles().first());
    EXPECT_TRUE(file.contains("<c:Number>222</c:Number>"));
    EXPECT_TRUE(file.contains("<c:Number>444</c:Number>"));
    // A 333 left in the file would show that the second round added a number instead of replacing
    // one.
    EXPECT_FALSE(file.contains("<c:Number>333</c:Number>"));
}

TEST(Contacts, NumbersAddressesAndUrlsGoByTheirKindAndPlace)
{
    struct Case
    {
        const char* card;
        const char* stored; // the line of the reply, or null when the property is ignored
    };
    // WORK wins over HOME when a number has both, and the reply has an order of its own, so
    // "TEL;FAX;HOME" returns as "TEL;HOME;FAX". Kinds are matched by case, which is why "work"
    // finds no place. The rows with null are kinds that the store has no place for.
    const Case cases[] = {
        {"TEL;WORK:1", "TEL;WORK:1"},
        {"TEL;HOME:2", "TEL;HOME:2"},
        {"TEL;WORK;HOME:3", "TEL;WORK:3"},
        {"TEL;CELL:4", "TEL;CELL:4"},
        {"TEL;WORK;FAX:5", "TEL;WORK;FAX:5"},
        {"TEL;FAX;HOME:6", "TEL;HOME;FAX:6"},
        {"TEL;PAGER:7", "TEL;PAGER:7"},
        {"TEL;CELL;WORK:8", "TEL;CELL;WORK:8"},
        {"TEL:9", "TEL;:9"},
        {"TEL;PREF:13", "TEL;PREF:13"},
        {"TEL;X-ASSISTANT:14", nullptr},
        {"TEL;CAR:15", "TEL;CAR:15"},
        {"TEL;VIDEO:16", "TEL;VIDEO:16"},
        {"TEL;MODEM:17", "TEL;MODEM:17"},
        {"TEL;WORK;ISDN:10", nullptr},
        {"TEL;HOME;MODEM:11", nullptr},
        {"TEL;work:12", nullptr},
        {"URL;HOME:http://h.example/", "URL;HOME:http://h.example/"},
        {"URL:http://none.example/", "URL;:http://none.example/"},
        {"ADR;WORK:;;Street 1;Town;;;", "ADR;WORK:;;Street 1;Town;;;"},
        {"ADR:;;Elsewhere;;;;", "ADR;:;;Elsewhere;;;;"},
    };
    ContactsEngine engine;
    // Each row adds a further contact of the same name. That does no harm, as the reply holds just
    // the contact that was written.
    for (const Case& step : cases) {
        const auto stored =
            engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jo\r\n" + QByteArray(step.card)
                                           + "\r\nEND:VCARD\r\n");
        // A property without a place is left out, but the contact itself must still be stored.
        ASSERT_TRUE(stored) << step.card;
        const QStringList lines = linesOf(*stored);
        if (step.stored) {
            EXPECT_TRUE(lines.contains(QString::fromLatin1(step.stored)))
                << step.card << ": " << lines.join(u'\n').toStdString();
        } else {
            // No line of these three kinds may appear, so the number did not slip in under another
            // kind either.
            EXPECT_EQ(lines.filter(QRegularExpression(u"^(TEL|URL|ADR)"_qs)), QStringList())
                << step.card;
        }
    }
}

// A card numbers its repeated values by their spelling: two of one kind spelled differently both
// come as the first of the kind. Each keeps a place of its own, and the run names neither.
TEST(Contacts, TwoValuesOfAKindSpelledDifferentlyAreBothKeptAndNeitherIsNamed)
{
    // `kept` is the kind in the store's own spelling, under which both values come back. INTERNET
    // and VOICE add nothing to a kind: "TEL;WORK;VOICE" is a second "TEL;WORK".
    const struct
    {
        const char* first;
        const char* second;
        const char* kept;
    } cases[] = {
        {"TEL;CELL;WORK:+1 555 0101", "TEL;WORK;CELL:+1 555 0102", "TEL;CELL;WORK"},
        {"TEL;CELL;HOME:+1 555 0201", "TEL;HOME;CELL:+1 555 0202", "TEL;CELL;HOME"},
        {"TEL;FAX;HOME:+1 555 0301", "TEL;HOME;FAX:+1 555 0302", "TEL;HOME;FAX"},
        {"TEL;FAX;WORK:+1 555 0401", "TEL;WORK;FAX:+1 555 0402", "TEL;WORK;FAX"},
        {"TEL;WORK:+1 555 0501", "TEL;WORK;VOICE:+1 555 0502", "TEL;WORK"},
        {"EMAIL;INTERNET;WORK:a@work.example", "EMAIL;WORK;INTERNET:b@work.example", "EMAIL;WORK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // A new engine for each case starts with an empty log, on which the last check relies.
        ContactsEngine engine;
        const QString first = QString::fromLatin1(c.first), second = QString::fromLatin1(c.second);
        const auto stored =
            engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jo\r\n" + first.toLatin1() + "\r\n"
                                           + second.toLatin1() + "\r\nEND:VCARD\r\n");
        ASSERT_TRUE(stored);
        const QString kind = QString::fromLatin1(c.kept);
        // The first value keeps the bare kind and the second gets index 2, for example
        // "TEL;CELL;WORK:+1 555 0101" and "TEL;CELL;WORK;2:+1 555 0102".
        EXPECT_EQ(linesOf(*stored).filter(first.section(u';', 0, 0) + u';'),
                  (QStringList{kind + u':' + first.section(u':', 1),
                               kind + u";2:"_qs + second.section(u':', 1)}));
        // Neither value may be reported as left out, since both were kept.
        EXPECT_EQ(std::ranges::count_if(engine.sink().log,
                                        [](const LogRecord& record) {
                                            return record.text2.contains(u"has no place"_qs);
                                        }),
                  0);
    }
}

TEST(Contacts, AContactKeepsEveryAddressNumberAndWebAddressOfAKindInItsPlace)
{
    // A contact holds any number of values of a kind; given out of order, each keeps its place.
    const QStringList card = {
        u"TEL;3:+44 700 003"_qs,
        u"TEL:+44 700 001"_qs,
        u"TEL;2:+44 700 002"_qs,
        u"TEL;HOME:+44 700 011"_qs,
        u"TEL;HOME;2:+44 700 012"_qs,
        u"TEL;HOME;3:+44 700 013"_qs,
        u"URL:http://one.example/"_qs,
        u"URL;2:http://two.example/"_qs,
        u"URL;3:http://three.example/"_qs,
        u"URL;WORK:http://work.example/"_qs,
        u"URL;WORK;2:http://branch.example/"_qs,
        u"ADR;HOME:;;1 Home St;London;;N1;UK"_qs,
        u"ADR;HOME;2:;;2 Home St;Leeds;;L1;UK"_qs,
        u"ADR:;;3 Other St;York;;Y1;UK"_qs,
        u"ADR;2:;;4 Other St;Hull;;H1;UK"_qs,
    };
    ContactsEngine engine;
    // One card carries all fifteen values, so that a place taken by the wrong kind would show as a
    // missing or renumbered line.
    const auto stored = engine.write(
        kSynchAppAdd,
        ("BEGIN:VCARD\r\nN:Doe;Jo\r\n" + card.join(u"\r\n"_qs) + u"\r\nEND:VCARD\r\n"_qs).toUtf8());
    ASSERT_TRUE(stored);
    QStringList back = linesOf(*stored).filter(QRegularExpression(u"^(TEL|URL|ADR)"_qs));
    // Written back without the parameter list's empty place.
    back.replaceInStrings(u";:"_qs, u":"_qs);
    // Both lists are sorted because the reply goes by the store's order while the card is jumbled
    // on purpose. The index in each line still proves its place.
    QStringList expected = card;
    expected.sort();
    back.sort();
    EXPECT_EQ(back, expected);
}

TEST(Contacts, EachKindOfAddressMobileAndTheNicknameIsKeptUnderItsLabelsAndReadsBackTheSame)
{
    // Each row is checked in both directions: how the contact file keeps the value, and how the
    // engine gives it back to the synchronizer.
    struct Row
    {
        const char* line;   // the property as the synchronizer gives it
        // Labels, a colon and the value; with no labels the text starts at the colon. For an
        // address the street stands for the whole, as in "Business: 2 Office Rd".
        const char* stored; // its value in the contact file under its labels
    };
    // All rows go into one contact, so values of different kinds stand side by side and must not
    // be taken for one another.
    const Row rows[] = {
        {"X-NICKNAME:Addie", ": Addie"},
        {"EMAIL:ada@example.org", ": ada@example.org"},
        {"EMAIL;2:ada@other.example", ": ada@other.example"},
        {"EMAIL;WORK:ada@work.example", "Business: ada@work.example"},
        {"EMAIL;WORK;2:ada@branch.example", "Business: ada@branch.example"},
        {"EMAIL;HOME:ada@home.example", "Personal: ada@home.example"},
        {"URL:https://general.example/", ": https://general.example/"},
        {"URL;WORK:https://work.example/", "Business: https://work.example/"},
        {"URL;HOME:https://home.example/", "Personal: https://home.example/"},
        {"ADR:;;1 Other St;York;;;", ": 1 Other St"},
        {"IMPP:xmpp:ada@chat.example", ": xmpp:ada@chat.example"},
        {"IMPP;2:aim:AdaL", ": aim:AdaL"},
        {"ADR;WORK:;;2 Office Rd;Leeds;;;", "Business: 2 Office Rd"},
        // A personal mobile before the one of no kind, which must not take its place.
        {"TEL;CELL;HOME:+44 700 200", "Cellular,Personal: +44 700 200"},
        {"TEL;CELL:+44 700 100", "Cellular: +44 700 100"},
        {"TEL;CELL;WORK:+44 700 300", "Business,Cellular: +44 700 300"},
    };
    QByteArray card = "BEGIN:VCARD\r\nN:Lindqvist;Ada\r\n";
    for (const Row& row : rows)
        card += QByteArray(row.line) + "\r\n";
    ContactsEngine engine;
    const auto stored = engine.write(kSynchAppAdd, card + "END:VCARD\r\n");
    ASSERT_TRUE(stored);

    // Read from the files, independently of the engine's own reading that follows.
    const QStringList fields = storedFields();
    const auto read = engine.read();
    ASSERT_EQ(read.size(), 1u);
    QStringList readBack;
    // The separator before the parameters is left out when there are none, so that the lines have
    // the same form as those in the rows; linesOf() would write "EMAIL;:" where a row has
    // "EMAIL:".
    for (const auto& property : read.front()->GetData()->Properties())
        readBack << property->GetName()
                        + (property->GetParameters().isEmpty() ? QString()
                                                               : u';' + property->GetParameters())
                        + u':' + property->GetValue();
    for (const Row& row : rows) {
        EXPECT_TRUE(fields.contains(QString::fromUtf8(row.stored)))
            << row.stored << " is not among " << fields.join(u", "_qs).toStdString();
        EXPECT_TRUE(readBack.contains(QString::fromUtf8(row.line)))
            << row.line << " is not among " << readBack.join(u", "_qs).toStdString();
    }
}

TEST(Contacts, EveryEmailAddressOfEachKindIsKeptAndReadBackInItsPlace)
{
    // More of each kind than the four that a contact once kept: a contact file has a place for
    // any number, each under its labels.
    QByteArray card = "BEGIN:VCARD\r\nN:Doe;Jo\r\n";
    QStringList expected;
    // Three kinds of six addresses each make the 18 elements that are counted in the file below.
    for (const char* kind : {"", "WORK", "HOME"}) {
        for (int place = 1; place <= 6; ++place) {
            QStringList parameters;
            if (*kind)
                parameters << QString::fromLatin1(kind);
            // The first place has no number, just as the engine writes it.
            if (place > 1)
                parameters << QString::number(place);
            const QString line = u"EMAIL;%1:%2%3@example.org"_qs.arg(parameters.join(u';'))
                                     .arg(QString::fromLatin1(kind).toLower())
                                     .arg(place);
            card += line.toUtf8() + "\r\n";
            expected << line;
        }
    }
    ContactsEngine engine;
    const auto stored = engine.write(kSynchAppAdd, card + "END:VCARD\r\n");
    ASSERT_TRUE(stored);
    // The order is compared as well: no kind first, then WORK, then HOME, each by its place.
    EXPECT_EQ(linesOf(*stored).filter(u"EMAIL"_qs), expected);
    const QByteArray file = readFile(contactsFolder() + u'/' + contactFiles().value(0));
    EXPECT_EQ(file.count("<c:EmailAddress>"), 18) << file.constData();

    const auto read = engine.read();
    ASSERT_EQ(read.size(), 1u);
    // The write's reply could come from memory, so the same list has to come from a new read.
    EXPECT_EQ(linesOf(*read.front()).filter(u"EMAIL"_qs), expected);
}

// An empty value means that there is none. An element made for it would come back as an empty
// address and take up a place.
TEST(Contacts, AnEmptyAddressOfNoKindRemovesItsValueAndMakesNoElement)
{
    ContactsEngine engine;
    const auto stored =
        engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jo\r\nEMAIL:jo@example.org\r\nEMAIL;2:\r\n"
                                   "URL:\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored);
    const QByteArray file = readFile(contactsFolder() + u'/' + contactFiles().value(0));
    EXPECT_EQ(file.count("<c:EmailAddress>"), 1) << file.constData();
    // Not even the collection around web addresses may be made, since the card's single one is
    // empty.
    EXPECT_FALSE(file.contains("UrlCollection")) << file.constData();
}

// The preferred address is the first for the phone, whatever its position in the file.
TEST(Contacts, AnAddressThatAnotherProgramMadePreferredStaysSoAndComesFirst)
{
    ContactsEngine engine;
    const auto stored = engine.write(
        kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jo\r\nEMAIL:jo@example.org\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored);
    ASSERT_EQ(engine.read().size(), 1u);
    // Another program marks the address preferred and adds a second one before it.
    const QString file = contactsFolder() + u'/' + contactFiles().value(0);
    ASSERT_TRUE(readFile(file).contains("jo@example.org"));
    // The script labels the existing address as preferred and then puts a new one before it, so
    // that the order in the file and the preference disagree.
    const Finished edited =
        runPython(u"import sys, xml.etree.ElementTree as ET\n"
                  "ns = 'http://schemas.kavrel.com/2026/contact'\n"
                  "ET.register_namespace('c', ns)\n"
                  "tree = ET.parse(sys.argv[1])\n"
                  "collection = tree.getroot().find('{%s}EmailAddressCollection' % ns)\n"
                  "first = collection.find('{%s}EmailAddress' % ns)\n"
                  "labels = ET.Element('{%s}LabelCollection' % ns)\n"
                  "ET.SubElement(labels, '{%s}Label' % ns).text = 'Preferred'\n"
                  "first.insert(0, labels)\n"
                  "second = ET.Element('{%s}EmailAddress' % ns)\n"
                  "ET.SubElement(second, '{%s}Address' % ns).text = 'jo@second.example'\n"
                  "collection.insert(0, second)\n"
                  "tree.write(sys.argv[1], xml_declaration=True, encoding='utf-8')\n"_qs,
                  {file});
    ASSERT_EQ(edited.exitCode, 0) << edited.errors.constData();
    // Makes sure that the edit took effect before the engine's reading is judged by it.
    EXPECT_TRUE(storedFields().contains(u"Preferred: jo@example.org"_qs))
        << storedFields().join(u", "_qs).toStdString();

    const auto read = engine.read();
    ASSERT_EQ(read.size(), 1u);
    // The preferred address has the bare place although it is second in the file, and the other
    // one gets index 2.
    EXPECT_EQ(linesOf(*read.front()).filter(u"EMAIL"_qs),
              (QStringList{u"EMAIL;:jo@example.org"_qs, u"EMAIL;2:jo@second.example"_qs}));
}

// The phone's card carries the address alone, so the label and the service, which it cannot
// express, must outlast a change of the value.
TEST(Contacts, AnInstantMessagingAddressThatThePhoneChangesKeepsItsLabelsAndService)
{
    ContactsEngine engine;
    const auto stored = engine.write(
        kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jo\r\nIMPP:xmpp:jo@chat.example\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored);
    // The contact's own window labels the address a personal one of its service.
    const QString file = contactsFolder() + u'/' + contactFiles().value(0);
    // Adds the label and the service to the one address in the file, as neither came with the
    // card.
    const Finished edited = runPython(
        u"import sys, xml.etree.ElementTree as ET\n"
        "ns = 'http://schemas.kavrel.com/2026/contact'\n"
        "ET.register_namespace('c', ns)\n"
        "tree = ET.parse(sys.argv[1])\n"
        "address = tree.getroot().find('{%s}IMAddressCollection/{%s}IMAddress' % (ns, ns))\n"
        "labels = ET.Element('{%s}LabelCollection' % ns)\n"
        "ET.SubElement(labels, '{%s}Label' % ns).text = 'Personal'\n"
        "address.insert(0, labels)\n"
        "ET.SubElement(address, '{%s}Protocol' % ns).text = 'Jabber'\n"
        "tree.write(sys.argv[1], xml_declaration=True, encoding='utf-8')\n"_qs,
        {file});
    ASSERT_EQ(edited.exitCode, 0) << edited.errors.constData();

    const QByteArray uid = stored->GetUid()->GetValue().toUtf8();
    const auto changed = engine.write(kSynchAppReplace, "BEGIN:VCARD\r\nUID:" + uid
                                                            + "\r\nIMPP:xmpp:jo@new.example\r\n"
                                                              "END:VCARD\r\n");
    ASSERT_TRUE(changed);
    // The card's address has no kind, yet it is matched to the one labelled as personal, and comes
    // back without a kind too.
    EXPECT_EQ(linesOf(*changed).filter(u"IMPP"_qs), QStringList{u"IMPP;:xmpp:jo@new.example"_qs});
    const QStringList fields = storedFields();
    EXPECT_TRUE(fields.contains(u"Personal: xmpp:jo@new.example"_qs))
        << fields.join(u", "_qs).toStdString();
    // The service is listed under the same label as the address, which shows that both still
    // belong to one element.
    EXPECT_TRUE(fields.contains(u"Personal: Jabber"_qs)) << fields.join(u", "_qs).toStdString();
    // The address was changed in its element; a second one beside it would have left the old
    // address in the contact.
    EXPECT_EQ(readFile(file).count("<c:IMAddress>"), 1);
}

TEST(Contacts, WithoutTheContactsStoreReadsAndWritesFail)
{
    // The store's library cannot be found: the engine starts without contacts.
    Settings(u"HKLM\\Software\\Classes"_qs)
        .setValue(u"CLSID/{7165C8AB-AF88-42BD-86FD-5310B4285A02}/InprocServer32/."_qs,
                  u"NoSuchLibrary"_qs);
    // Set up by hand, because ContactsEngine expects Init() to succeed and would report the
    // failure that is wanted here.
    const auto engine = createEngine(contactsEngine(kVistaPim));
    const ComponentPtr<RecordingSink> sink(new RecordingSink);
    const auto main = mainSettingsStream(contactsEngine(kVistaPim), u"VISTAPIM"_qs);
    const auto own = streamOf(engineSettings(kVistaPim, {}));
    EXPECT_NE(engine->Init(sink.get(), main.get(), own.get()), 0);

    // An empty answer would delete the phone's contacts, and a write taken as done would never
    // be sent again.
    const auto read = streamOf({});
    // Failures are negative results, and a read must give one instead of an empty list.
    EXPECT_LT(engine->ReadSource(nullptr, read.get(), kContacts, 0, {}), 0);
    // All three kinds of write are tried, each with a new stream, as the engine may have read or
    // written the one before.
    for (const std::int16_t action : {kSynchAppAdd, kSynchAppReplace, kSynchAppDelete}) {
        const auto card =
            streamOf("BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nUID:/GUID:\"{1}\"\r\n"
                     "N:Doe;Jo\r\nEND:VCARD\r\nEND:VCARD\r\n");
        EXPECT_LT(engine->WriteSource(nullptr, card.get(), kContacts, action, {}), 0) << action;
    }
    // The engine still answers a check and can be ended after the failed start, so the caller
    // needs no special path for it.
    EXPECT_EQ(engine->CheckSource(nullptr), 0);
    EXPECT_EQ(engine->Term(nullptr), 0);
    EXPECT_TRUE(contactFiles().isEmpty());
}

// A caller that does not know the length of a path asks twice. The first call must report the size
// without making an element, or each new number would leave an empty one behind it.
TEST(Contacts, ANewElementAskedWithTooSmallABufferIsMadeOnceAtTheSecondCall)
{
    const auto contact = createComponent(wincontacts::kContactClass).as<wincontacts::IContact>();
    ASSERT_TRUE(contact);
    ASSERT_EQ(contact.as<wincontacts::IPersistStreamInit>()->InitNew(), 0);
    const auto properties = contact.as<wincontacts::IContactProperties>();
    ASSERT_TRUE(properties);
    char16_t small[4] = {};
    std::uint32_t required = 0;
    // Four characters cannot hold the path, which has 36; with its closing zero 37 are required.
    EXPECT_EQ(properties->CreateArrayNode(u"PhoneNumberCollection", 0, true, small, 4, &required),
              wincontacts::kContactInsufficientBuffer);
    const QString expected = u"PhoneNumberCollection/PhoneNumber[1]"_qs;
    EXPECT_EQ(required, std::uint32_t(expected.size() + 1));
    std::vector<char16_t> fitting(required);
    ASSERT_EQ(properties->CreateArrayNode(u"PhoneNumberCollection", 0, true, fitting.data(),
                                          required, &required),
              0);
    // The index is 1: had the first call made an element, this one would be the second.
    EXPECT_EQ(QString::fromUtf16(fitting.data()), expected);
}

// Paths come from outside the store, so one that is malformed or points to nothing must be refused
// and not make elements of its own.
TEST(Contacts, OnlyAPathOfAnElementThatIsThereOrOfAPlainTopLevelNameTakesAValue)
{
    const auto contact = createComponent(wincontacts::kContactClass).as<wincontacts::IContact>();
    ASSERT_TRUE(contact);
    ASSERT_EQ(contact.as<wincontacts::IPersistStreamInit>()->InitNew(), 0);
    const auto properties = contact.as<wincontacts::IContactProperties>();
    char16_t made[64] = {};
    std::uint32_t required = 0;
    // Makes the single element Name[1], the one that the accepted paths below refer to.
    ASSERT_EQ(properties->CreateArrayNode(u"NameCollection", 0, true, made, 64, &required), 0);
    // Indexes count from 1 and may have leading zeros, so [01] is taken while [0], [2], an empty
    // one and [1x] are not. The last part must start with a letter, may go on with digits and
    // ".-_", and is a single level. A line break at the very end is refused too.
    const struct
    {
        const char16_t* path;
        bool taken;
    } cases[] = {
        {u"NameCollection/Name[1]/GivenName", true},
        {u"NameCollection/Name[1]/Given.Name-2_", true},
        {u"Notes", true},
        {u"NameCollection/Name[01]/FamilyName", true},
        {u"NameCollection/Name[2]/GivenName", false},
        {u"NameCollection/Name[0]/GivenName", false},
        {u"NameCollection/Name[]/GivenName", false},
        {u"NameCollection/Name[1x]/GivenName", false},
        {u"NameCollection/Other[1]/GivenName", false},
        {u"NameCollection/Name[1]/", false},
        {u"NameCollection/Name[1]/Given/Name", false},
        {u"NameCollection/Name[1]/Given Name", false},
        {u"NameCollection/Name[1]/1Given", false},
        {u"NameCollection/Name[1]/GivenName\n", false},
        {u"NameCollection/Name[1]GivenName", false},
        {u"NameCollection/Name1]/GivenName", false},
        {u"/Name[1]/GivenName", false},
    };
    for (const auto& each : cases) {
        const QString path = QString::fromUtf16(each.path);
        const HRESULT set = properties->SetString(each.path, 0, u"Jane");
        EXPECT_EQ(set == 0, each.taken) << path.toStdString();
        // Cleared for each path, so that the text of the round before cannot pass for this one's.
        char16_t value[16] = {};
        const HRESULT got = properties->GetString(each.path, 0, value, 16, &required);
        // Reading must agree with writing: a refused path gives no value back either.
        EXPECT_EQ(got == 0 && QString::fromUtf16(value) == u"Jane", each.taken)
            << path.toStdString();
    }
}

// A folder that refuses a change would refuse the next one too, so the result is the store's
// denial of access and not the "not served" that concerns a single contact.
TEST(Contacts, AReadOnlyFolderTakesNoChangeAndEachFailsNamed)
{
    ContactsEngine engine;
    const auto stored = engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Doe;Jo\r\nEND:VCARD\r\n");
    ASSERT_TRUE(stored && stored->GetUid());
    const QByteArray uid = stored->GetUid()->GetValue().toUtf8();
    const QByteArray before = support::readFile(contactsFolder() + u"/Jo Doe.contact"_qs);
    // Uses an attribute of the folder instead of permission bits, since those do not hold back the
    // superuser.
    const support::Immutable readOnly(contactsFolder());
    ASSERT_TRUE(readOnly.made()) << "chattr cannot make the folder read-only";

    // A store that takes no change fails each write, as it would fail every one after it.
    EXPECT_FALSE(engine.write(kSynchAppAdd, "BEGIN:VCARD\r\nN:Roe;Al\r\nEND:VCARD\r\n",
                              wincontacts::kContactAccessDenied));
    EXPECT_FALSE(engine.write(kSynchAppReplace,
                              "BEGIN:VCARD\r\nUID:" + uid
                                  + "\r\nN:Doe;Jo\r\nTEL:+4930\r\n"
                                    "END:VCARD\r\n",
                              wincontacts::kContactAccessDenied));
    EXPECT_FALSE(engine.write(kSynchAppDelete, "BEGIN:VCARD\r\nUID:" + uid + "\r\nEND:VCARD\r\n",
                              wincontacts::kContactAccessDenied));
    // One warning for each of the three refused writes: the addition, the change and the deletion.
    EXPECT_EQ(engine.sink().logged(kLogWrnUpd), 3);
    EXPECT_EQ(contactFiles(), QStringList{u"Jo Doe.contact"_qs});
    EXPECT_EQ(support::readFile(contactsFolder() + u"/Jo Doe.contact"_qs), before);
}

/// A replace that says what the contact holds already, as a phone's card that came back the
/// same does, is answered as written and leaves the file as it was, bytes, stamps and name; one
/// that changes a field writes it.
TEST(Contacts, AReplaceThatChangesNothingLeavesTheFileUnwritten)
{
    // The same fields serve for the addition and the first replace, so the second card differs
    // from the first just by the id.
    ContactsEngine engine;
    const QByteArray fields = "N:Smith;John;;;\r\nTEL;WORK:111\r\nADR;HOME:;;Old street;Town;;1000;"
                              "Land\r\nNOTE:kept\r\n";
    const auto stored = engine.write(kSynchAppAdd, "BEGIN:VCARD\r\n" + fields + "END:VCARD\r\n");
    ASSERT_TRUE(stored);
    const QByteArray uid = stored->GetUid()->GetValue().toUtf8();
    const QString path = contactsFolder() + u"/John Smith.contact"_qs;
    const QByteArray written = support::readFile(path);
    // Taken before the replace. Equal bytes alone would not show a file that was written again
    // with the same content; the stamps do.
    const support::FileStamps stamps = support::fileStamps({contactsFolder()});

    const auto same = engine.write(kSynchAppReplace,
                                   "BEGIN:VCARD\r\nUID:" + uid + "\r\n" + fields + "END:VCARD\r\n");
    ASSERT_TRUE(same);
    // The unwritten contact is still answered in full, as the synchronizer waits for a reply to
    // each write.
    EXPECT_EQ(linesOf(*same), linesOf(*stored));
    EXPECT_EQ(support::readFile(path), written);
    EXPECT_EQ(support::fileStamps({contactsFolder()}), stamps);

    QByteArray changedFields = fields;
    changedFields.replace("TEL;WORK:111", "TEL;WORK:222");
    const auto changed = engine.write(kSynchAppReplace, "BEGIN:VCARD\r\nUID:" + uid + "\r\n"
                                                            + changedFields + "END:VCARD\r\n");
    ASSERT_TRUE(changed);
    EXPECT_TRUE(linesOf(*changed).contains(u"TEL;WORK:222"_qs))
        << linesOf(*changed).join(u'\n').toStdString();
    // Proves that the stamps do change when a file is written, without which their being equal
    // above would mean little.
    EXPECT_NE(support::fileStamps({contactsFolder()}), stamps);
    EXPECT_EQ(contactFiles(), QStringList{u"John Smith.contact"_qs});
}
