// The main window's task helper with a virtual phone: the phone connects through the
// selected-device service, its partnership is made by the wizard, and runs that the PC and the
// phone start move the contacts, checked with the phone's own dump and python3-vobject.

#include "recorder.h"
#include "scriptedsheet.h"

#include "quenlo2/run/runmessages.h"
#include "quenlo2/run/synchhelper.h"
#include "quenlo2/transport/messages.h"

#include "support/engines/recordingsink.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"
#include "syncapi/logtypes.h"
#include "synch/synchfixture.h"
#include "syncmodel/results.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "quenlo2/environment/environment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace quenlo2;

namespace {

// Passed as the second argument of every StartSync call in this file, so all the runs that the
// tests start from the PC share one origin.
constexpr std::int16_t kFromMainWindow = 0x800;

/// The family names of the cards of a vCard text, one a line, as python3-vobject reads them.
constexpr const char* kFamilyNames = R"(
import sys, vobject
for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):
    print(card.n.value.family)
)";

// Searches the fields of each contact and stops at the first whose whole value equals the one
// asked for. Part of a value is no match: "Pcside" is found where a field holds exactly that, not
// where it holds "Anna Pcside". An empty dump answers false.
bool phoneHasValue(const QJsonArray& contacts, const QString& value)
{
    // A contact without a "fields" array gives an empty one here, so it is passed over and not
    // treated as an error.
    for (const QJsonValue& contact : contacts) {
        for (const QJsonValue& field : contact.toObject().value(u"fields"_qs).toArray()) {
            if (field.toObject().value(u"value"_qs).toString() == value)
                return true;
        }
    }
    return false;
}

// Ties a virtual phone, a scripted wizard, a recording main window and the helper together. The
// tests start runs through m_helper or m_phone, then wait for the messages that m_mainWindow
// records; what a run did is read from the PC's store, the phone's dump, the recorded lParam or a
// sink.
class Helper : public synchtest::SynchTest
{
protected:
    // The pages, the message box hook and the window's reaction must all be in place before Start,
    // because the phone may connect as soon as the helper runs. A failed ASSERT here keeps the
    // test's body from running, while TearDown still runs.
    void SetUp() override
    {
        SynchTest::SetUp();
        SetPartnershipPages(&m_pages);
        m_pages.pcKey = u"MEMB"_qs;
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget*, const QString& text, const QString&, int) {
                // Keeps the box's text for the tests to check and answers 1 at once, so no dialog
                // waits for a user.
                m_shown.append(text);
                return 1;
            });
        // The main window's part: a new run support for every phone that connects.
        m_mainWindow.onMessage = [this](const MessageRecorder::Message& message) {
            // The recorder stores a message before it calls this, so a test that sees the new
            // support can also find the connection message. Each further connection makes the
            // support anew.
            if (message.message == WM_DEVICE_CONNECTED)
                m_helper.RecreateSupport();
        };
        m_helper.Start(m_mainWindow.handle(), &m_window, true);
        ASSERT_TRUE(support::waitUntil([&] { return m_helper.IsConnected(); }));
        // Being connected is not enough to start a test: the support comes from the reaction to
        // WM_DEVICE_CONNECTED, which arrives as an event of its own. Tests that call GetSupport
        // rely on this wait.
        ASSERT_TRUE(support::waitUntil([&] { return m_helper.GetSupport() != nullptr; }));
    }

    // Takes back the pointer to m_pages and the hook that captured this fixture while both still
    // exist. Left in place, they would lead into a destroyed fixture once the test is over.
    void TearDown() override
    {
        SetPartnershipPages(nullptr);
        GetEnvironmentControl().SetMessageBoxHook({});
        SynchTest::TearDown();
    }

    // Sends the phone through the wizard once, so m_pages.shown is 1 afterwards and a test can
    // tell by that number whether a second wizard appeared. Needs the connected phone that SetUp
    // waited for.
    void makePartnership()
    {
        // Starts at -1, a value that the check below does not accept, so the 0 proves that
        // Configure wrote its answer.
        int synchroniseNow = -1;
        ASSERT_EQ(m_helper.Configure(nullptr, false, false, &synchroniseNow), 0);
        EXPECT_EQ(synchroniseNow, 0);
        ASSERT_TRUE(QFileInfo::exists(m_helper.GetConfiguration()->SettingsFilePath()));
    }

    /// The family names of the PC store's cards, read by python3-vobject.
    QStringList pcFamilyNames()
    {
        // The store keeps only the inner lines of each card, so the frame and version are added
        // here to give the Python reader whole cards. An empty store makes an empty file and thus
        // an empty list.
        QByteArray cards;
        for (const auto& [uid, lines] : engine(u"MEMB"_qs).store)
            cards += "BEGIN:VCARD\r\nVERSION:2.1\r\n" + lines.join(u"\r\n"_qs).toUtf8()
                     + "\r\nEND:VCARD\r\n";
        const QString path = support::scratchPath(u"pc-cards.vcf"_qs);
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a list. The size check also catches a short write.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(cards) == cards.size());
        file.close();
        // The file is closed before Python opens it, since buffered bytes might not be on the disk
        // yet.
        const support::Finished read =
            support::runPython(QString::fromLatin1(kFamilyNames), {path});
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        // The script ends each name with a line break, so splitting leaves an empty last part,
        // which is dropped. A card with an empty family name is dropped too and does not count.
        return QString::fromUtf8(read.output).split(u'\n', Qt::SkipEmptyParts);
    }

    // Counts from the start of the test, as no test here clears the recorder. Tests therefore wait
    // for a total, or take the count before a run and wait for one more.
    qsizetype finishedRuns() const { return m_mainWindow.messagesOf(WM_SYNCH_FINISHED).size(); }

    /// Stores a direction of the contacts in the partnership, as an administrator's preset can.
    void setContactsDirection(std::uint16_t direction)
    {
        // The configuration may hold the settings file open through its synchroniser, so that is
        // released before the file is written. m_profile is set first because writeProfile is
        // given no path.
        m_helper.GetConfiguration()->ReleaseSynchroniser();
        m_profile = m_helper.GetConfiguration()->SettingsFilePath();
        writeProfile([direction](syncmodel::CSynchSetup& setup) {
            setup.SetDataSynchMode(syncmodel::kContacts, direction);
        });
    }

    /// Turns every kind of data of the partnership off, as an administrator may after it was
    /// made; answers what puts them back.
    std::function<void()> turnEveryDataTypeOff()
    {
        m_helper.GetConfiguration()->ReleaseSynchroniser();
        m_profile = m_helper.GetConfiguration()->SettingsFilePath();
        // Shared pointers, because the masks are filled in one callback and read in another after
        // this method has returned; the answered function keeps them alive.
        auto types = std::make_shared<std::uint32_t>(0);
        auto extended = std::make_shared<std::uint32_t>(0);
        writeProfile([types, extended](syncmodel::CSynchSetup& setup) {
            // The masks must be read before the next call clears them, or there would be nothing
            // to put back.
            setup.GetDataTypeMasks(*types, *extended);
            setup.ModifyDataTypes(0, 0xFFFFFFFFu);
        });
        // Both masks are joined for the way back: 0x3 and 0x100, say, would be turned on again as
        // 0x103. The synchroniser is released again, since a run may have opened the file in
        // between. It writes to the m_profile set above and must be called while the fixture
        // lives.
        return [this, types, extended] {
            m_helper.GetConfiguration()->ReleaseSynchroniser();
            writeProfile([types, extended](syncmodel::CSynchSetup& setup) {
                setup.ModifyDataTypes(*types | *extended, 0);
            });
        };
    }

    // Members are built in this order and destroyed in reverse, so the phone exists before the
    // helper and outlives it, as do the pages and both windows that the helper is given. m_shown
    // goes before the helper, which is why TearDown removes the hook that writes to it.
    support::VirtualPhone m_phone{{QStringLiteral("--model"), QStringLiteral("KV-500")}};
    ScriptedPages m_pages;
    QWidget m_window;
    MessageRecorder m_mainWindow;
    CSynchHelper m_helper;
    QStringList m_shown;
};

} // namespace

TEST_F(Helper, TheConnectedPhonesPartnershipIsOpenedAndTheMainWindowTold)
{
    // Already recorded during SetUp, which waited for the support that this message brings about.
    EXPECT_FALSE(m_mainWindow.messagesOf(WM_DEVICE_CONNECTED).empty());
    // The phone's serial number is part of the settings path, which ties the partnership to this
    // one phone.
    EXPECT_TRUE(m_helper.GetConfiguration()->SettingsFilePath().contains(m_phone.serial()));
    EXPECT_EQ(m_helper.Configure(nullptr, false, false, nullptr), 0);
    EXPECT_EQ(m_pages.shown, 1) << "a phone without a partnership goes through the wizard";
    EXPECT_EQ(m_helper.Configure(nullptr, false, false, nullptr), 0);
    EXPECT_EQ(m_pages.shown, 1) << "an existing partnership opens without a dialog";
}

// Runs twice on one support: the first run fills an empty PC store, the second carries a change in
// each direction.
TEST_F(Helper, ARunOfThePcMovesThePhonesContactsAndTheNextRunGetsANewDriver)
{
    makePartnership();
    m_phone.seed(3);
    // The 0 only tells that the run was started. Its outcome comes later as the lParam of
    // WM_SYNCH_FINISHED: 0 for success, below 0 for failure.
    EXPECT_EQ(m_helper.StartSync(1, kFromMainWindow), 0);
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 1; }));
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).front().lParam, 0);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 3u);
    EXPECT_EQ(m_helper.GetProgressDriver(), nullptr) << "dropped when the run finished";

    // A contact added on each side arrives on the other.
    engine(u"MEMB"_qs).store[u"pc-added"_qs] = {u"N:Pcside;Anna"_qs, u"FN:Anna Pcside"_qs,
                                                u"TEL;CELL:+4930123456"_qs};
    // Comes in on the phone's side while no run is active, so only the next run can bring it to
    // the PC.
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phoneside;Bert\r\n"
                                  "FN:Bert Phoneside\r\nTEL;CELL:+4930654321\r\nEND:VCARD\r\n");
    EXPECT_EQ(m_helper.StartSync(1, kFromMainWindow), 0);
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 2; }));
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).back().lParam, 0);
    // Three seeded contacts, one added on the PC and one on the phone make 5. A larger number
    // would mean that a card was doubled on its way.
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 5u);
    EXPECT_TRUE(pcFamilyNames().contains(u"Phoneside"_qs));
    const QJsonArray phoneContacts = m_phone.dump(u"contacts"_qs);
    EXPECT_EQ(phoneContacts.size(), 5);
    EXPECT_TRUE(phoneHasValue(phoneContacts, u"Pcside"_qs));
}

// Goes through three runs: one by the phone, one by the PC with a request of the phone in the
// middle of it, and one by the phone again. The counts of started and finished messages add up
// over all three.
TEST_F(Helper, ASessionThatThePhoneStartsRunsOnceAndEndsWithoutError)
{
    makePartnership();
    m_phone.seed(4);
    m_phone.run(u"sync"_qs);
    // A minute is allowed, here and in other waits on slower sessions; waitUntil ends as soon as
    // the run has finished.
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_STARTED).size(), 1u)
        << "the later packages of the session start no run";
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_STARTED).front().lParam, 0)
        << "started by the phone";
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).front().lParam, 0);
    EXPECT_EQ(m_helper.GetSupport()->GetResult(), 0);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 4u);
    EXPECT_FALSE(m_helper.IsRunning());

    // A session that the phone asks for during a run of the PC is refused: no second run.
    m_phone.fault({u"slow"_qs, u"20"_qs});
    // Set before StartSync so that the phone's request falls 50 ms later, into the PC's run. The
    // slow fault stretches that run; without it the run might be over before the phone asks, and
    // nothing would be refused.
    QTimer::singleShot(50, [&] { m_phone.run(u"sync"_qs); });
    EXPECT_EQ(m_helper.StartSync(1, kFromMainWindow), 0);
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 2; }, std::chrono::seconds(60)));
    m_phone.clearFaults();
    // Here the wait is meant to run out: two seconds without a third finished run show that the
    // refused request was not kept for later. The faults are cleared first, so a wrongly started
    // run would not be slowed past this limit.
    EXPECT_FALSE(support::waitUntil([&] { return finishedRuns() > 2; }, std::chrono::seconds(2)))
        << "the phone's session during the PC's run started a run";
    // One start by the phone and one by the PC. The lParam tells them apart: 0 for the phone, 1
    // for the PC.
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_STARTED).size(), 2u);
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_STARTED).back().lParam, 1);
    EXPECT_EQ(m_phone.dump(u"syncml"_qs)[0][u"sessionRefusal"].toString(), u"0x80100020"_qs)
        << "the phone was told that the PC is busy";

    // The next session of the phone starts a run again.
    m_phone.run(u"sync"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 3; }, std::chrono::seconds(60)));
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).back().lParam, 0);
    // An empty refusal shows that the earlier one does not stick to the next session. A missing
    // entry would also read as an empty string and pass.
    EXPECT_EQ(m_phone.dump(u"syncml"_qs)[0][u"sessionRefusal"].toString(), QString());
}

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// contents that are not empty fails in either case.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. The file object closes at the end of the function, so the bytes are
// written out before the caller starts a run or another reader. A failed ASSERT marks the test as
// failed but leaves only this function.
void writeContents(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(contents), contents.size());
}

// Writes the bytes of the value in the machine's order. A value that would not fit is left out: 4
// bytes at 8 in an array of 10 need 12, so nothing changes and the array does not grow. Writing
// detaches the array, so other copies of it keep their bytes.
template<typename Value>
void put(QByteArray& contents, qsizetype at, Value value)
{
    if (at + qsizetype(sizeof(value)) <= contents.size())
        std::memcpy(contents.data() + at, &value, sizeof(value));
}

// Copies byte by byte because the offset need not be aligned for the type. Past the end the answer
// is zero, so a shortened file cannot cause a read outside the array.
template<typename Value>
Value get(const QByteArray& contents, qsizetype at)
{
    Value value{};
    if (at + qsizetype(sizeof(value)) <= contents.size())
        std::memcpy(&value, contents.constData() + at, sizeof(value));
    return value;
}

// Offsets count in bytes. The header fields count from the start of the file, while kChildField
// and kStreamSizeField count from the start of a directory entry; that is why 0x4C can stand for
// two different fields.
constexpr qsizetype kSectorSize = 512;
constexpr qsizetype kDirectoryEntrySize = 128;
constexpr qsizetype kSectorShiftField = 0x1E;
constexpr qsizetype kFatSectorCountField = 0x2C;
constexpr qsizetype kFirstDirectorySectorField = 0x30;
constexpr qsizetype kFirstFatSectorField = 0x4C;
constexpr qsizetype kChildField = 0x4C;
constexpr qsizetype kStreamSizeField = 0x78;

// The header takes the first 512 bytes, so sector 0 starts at 512 and sector 3 at (3 + 1) * 512 =
// 2048.
qsizetype sectorOffset(quint32 sector)
{
    return qsizetype(sector + 1) * kSectorSize;
}

/// Every entry of the file's first sector allocation table points at sector 0: each chain runs
/// into the others.
QByteArray withTangledChains(QByteArray contents)
{
    // The header names the sector where the table lies. Its 512 bytes hold 128 entries of 4 bytes,
    // and the loop also stops at the end of the contents.
    const qsizetype offset = sectorOffset(get<quint32>(contents, kFirstFatSectorField));
    for (qsizetype at = offset; at < offset + kSectorSize && at + 4 <= contents.size(); at += 4)
        std::memset(contents.data() + at, 0, 4);
    return contents;
}

// Index 0 is the root. Only the directory's first sector is reached, which holds 512 / 128 = 4
// entries, so the index must stay within 0 to 3. With the directory in sector 1, entry 1 lies at
// 1024 + 128 = 1152.
qsizetype directoryEntry(const QByteArray& contents, int index)
{
    return sectorOffset(get<quint32>(contents, kFirstDirectorySectorField))
           + index * kDirectoryEntrySize;
}

/// The eight ways a settings file was found damaged: cut short, chains that run into each other
/// or into themselves, a directory that leads back to itself, and sizes beyond any file.
struct Damage
{
    const char* name;
    // Takes the contents by value and answers the changed copy, so each damage starts from the
    // good file. As a plain function pointer it takes only lambdas that capture nothing.
    QByteArray (*apply)(QByteArray contents);
};

const Damage kDamages[] = {
    {"cut after its header", [](QByteArray c) { return c.left(kSectorSize); }},
    {"cut in the middle", [](QByteArray c) { return c.left(c.size() / 2); }},
    {"chains that run into each other", withTangledChains},
    {"a directory chain that runs into itself",
     [](QByteArray c) {
         // Each table entry holds the number of the next sector in its chain. With the directory
         // in sector 1 and the table in sector 0, the entry at 512 + 4 * 1 = 516 becomes 1, so a
         // reader that follows the chain stays on sector 1. Holds for a directory within the
         // table's first 128 entries.
         const quint32 directory = get<quint32>(c, kFirstDirectorySectorField);
         put(c, sectorOffset(get<quint32>(c, kFirstFatSectorField)) + 4 * directory, directory);
         return c;
     }},
    {"a directory that leads back to its root",
     [](QByteArray c) {
         // A child field holds the index of another entry. With 0 in both, the root and the first
         // entry below it name the root as their child, so a plain descent would not end.
         put(c, directoryEntry(c, 1) + kChildField, quint32(0));
         put(c, directoryEntry(c, 0) + kChildField, quint32(0));
         return c;
     }},
    {"small streams' container larger than any file",
     [](QByteArray c) {
         // The size field is the last 8 bytes of the 128-byte entry. 2 to the power of 62 still
         // fits a signed 64-bit number, so it does not show itself by turning negative.
         put(c, directoryEntry(c, 0) + kStreamSizeField, quint64(1) << 62);
         return c;
     }},
    {"a sector count larger than the file",
     [](QByteArray c) {
         // Announces over two thousand million sectors of table; a reader that made room for them
         // before looking at the file's length would ask for far too much.
         put(c, kFatSectorCountField, quint32(0x7FFFFFF0));
         return c;
     }},
    {"a sector size beyond any",
     [](QByteArray c) {
         // The field is a power of two: 9 gives the usual 512 bytes, while 40 would give sectors
         // of 2 to the power of 40 bytes.
         put(c, kSectorShiftField, quint16(40));
         return c;
     }},
};

} // namespace

// One good run sets the state to keep: 3 contacts on the PC and a whole settings file. Each damage
// is then applied to that file, run once and undone, so the damages do not add up.
TEST_F(Helper, ADamagedPartnershipFailsTheRunNamingTheFileAndWhatToDoAndKeepsItByteForByte)
{
    makePartnership();
    m_phone.seed(3);
    EXPECT_EQ(m_helper.StartSync(1, kFromMainWindow), 0);
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 1; }));
    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 3u);
    const QString path = m_helper.GetConfiguration()->SettingsFilePath();
    const QByteArray good = contentsOf(path);

    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const QByteArray damaged = damage.apply(good);
        // Shows that the damage took hold, since put leaves the contents as they are when its
        // offset lies outside them.
        ASSERT_NE(damaged, good);
        writeContents(path, damaged);
        auto sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
        m_helper.SetExternalSink(sink.get());
        // Taken before the run starts, so that the wait below is for this run and not for an
        // earlier one.
        const qsizetype before = finishedRuns();
        m_helper.StartSync(1, kFromMainWindow);
        ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == before + 1; }));
        // The sink is taken from the helper before it is read, so no later entry can join the log
        // and the helper does not keep it past this round.
        m_helper.SetExternalSink(nullptr);

        EXPECT_LT(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).back().lParam, 0);
        // The failed run must neither repair nor rewrite the file, as the user may still want to
        // rescue something from it.
        EXPECT_EQ(contentsOf(path), damaged);
        EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 3u);
        // The full path may stand in either text of the warning. The wording checked below holds
        // just the file's name, so in practice the path has to be in text2.
        const auto named = std::ranges::find_if(sink->log, [&](const support::LogRecord& entry) {
            return entry.type == kLogWrn && (entry.text.contains(path) || entry.text2 == path)
                   && entry.text.contains(u"damaged"_qs);
        });
        ASSERT_NE(named, sink->log.end());
        // In words, with what to do: a code would tell the user nothing.
        EXPECT_EQ(
            named->text.toStdString(),
            u"The partnership's settings in %1 are damaged; nothing was synchronised. Put "
            u"back a copy from a backup, or delete the file and set up the partnership again."_qs
                .arg(QFileInfo(path).fileName())
                .toStdString());
        writeContents(path, good);
    }
}

namespace {

/// Damages a phone's item store for its lifetime and puts back what lay there.
class UnreadablePhoneStore
{
public:
    // Moves the store into memory and lays junk in its place. Needs the serial of a phone whose
    // store has this path; the destructor puts the kept files back, so the object's scope is the
    // time of the damage.
    explicit UnreadablePhoneStore(const QString& serial)
        : m_items(platform::knownFolder(platform::Folder::CommonAppData) + u"/VirtualPhones/"_qs
                  + serial + u"/items.db"_qs)
    {
        // The database's side files go too, as SQLite could otherwise find earlier pages in them.
        // Only files that exist are kept, so the destructor does not create one that was not
        // there.
        for (const QString& part : {m_items, m_items + u"-wal"_qs, m_items + u"-shm"_qs}) {
            if (QFileInfo::exists(part))
                m_kept[part] = contentsOf(part);
            QFile::remove(part);
        }
        // 8192 bytes of the letter x, which no SQLite database starts with, so opening it as one
        // fails.
        writeContents(m_items, QByteArray(8192, 'x'));
    }

    ~UnreadablePhoneStore()
    {
        // The junk goes first: if there was no store before, nothing in m_kept would overwrite it.
        QFile::remove(m_items);
        for (const auto& [part, contents] : m_kept)
            writeContents(part, contents);
    }
    // A copy would restore the files a second time, possibly over changes made since.
    Q_DISABLE_COPY_MOVE(UnreadablePhoneStore)

private:
    QString m_items;
    std::map<QString, QByteArray> m_kept;
};

// Exactly one such warning is accepted: none would leave the user without a reason, and two would
// tell it twice.
bool namesTheFailedSession(const support::RecordingSink& sink)
{
    return std::ranges::count_if(
               sink.log,
               [](const support::LogRecord& entry) {
                   return entry.type == kLogWrn
                          && entry.text
                                 == u"The phone reported a fault of its own, as when it cannot "
                                    u"read its contacts or calendar, and did not synchronise."_qs;
               })
           == 1;
}

} // namespace

// A contact is left waiting on the PC before the phone's store is damaged. The failed run must
// leave all 4 cards on the PC, and the next run, after the store is back, must still deliver the
// waiting one.
TEST_F(Helper, APhoneWhoseStoreCannotBeReadFailsTheRunWithTheReasonAndLosesNothing)
{
    makePartnership();
    m_phone.seed(3);
    EXPECT_EQ(m_helper.StartSync(1, kFromMainWindow), 0);
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 1; }));
    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 3u);
    engine(u"MEMB"_qs).store[u"pc-added"_qs] = {u"N:Pcside;Anna"_qs, u"FN:Anna Pcside"_qs};

    {
        const UnreadablePhoneStore damaged(m_phone.serial());
        auto sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
        m_helper.SetExternalSink(sink.get());
        m_helper.StartSync(1, kFromMainWindow);
        ASSERT_TRUE(
            support::waitUntil([&] { return finishedRuns() == 2; }, std::chrono::seconds(60)));
        m_helper.SetExternalSink(nullptr);
        EXPECT_LT(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).back().lParam, 0);
        // Three from the first run and the one added since: an unreadable phone must not be taken
        // for a phone whose contacts were deleted.
        EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 4u);
        // The phone was there, but its session could not begin.
        EXPECT_TRUE(namesTheFailedSession(*sink.get()));
    }

    // The scope above has closed, so the phone's own store lies in its place again.
    EXPECT_EQ(m_helper.StartSync(1, kFromMainWindow), 0);
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 3; }));
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).back().lParam, 0);
    EXPECT_TRUE(phoneHasValue(m_phone.dump(u"contacts"_qs), u"Pcside"_qs));
}

namespace {

/// One way for a run to fail, and the first failure that its log must name.
struct FailedRun
{
    const char* name;
    /// Makes the fault; what it answers undoes it.
    std::function<std::function<void()>()> make;
    // Title and text are compared in full with the first warning in the log, so a change of
    // wording in the program has to be made here too.
    QString title;
    QString text;
};

} // namespace

/// Every run that fails says first what failed and where, in words, and nothing in its log
/// claims that the run is complete or up to date.
TEST_F(Helper, EveryWayARunFailsNamesWhatFailedAndWhereFirst)
{
    makePartnership();
    m_phone.seed(3);
    EXPECT_EQ(m_helper.StartSync(1, kFromMainWindow), 0);
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 1; }));
    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 3u);

    // An administrator's direction from the phone over the user's choice to replace its data.
    constexpr std::uint16_t kRefreshFromThePhone = 0x111;
    // The order matters in one place: the disk-full case adds a contact to the phone that no later
    // failing run may bring over, and the check at the end counts on it.
    const std::vector<FailedRun> runs = {
        {"the phone's item store cannot be read",
         [this] {
             // std::function needs something that can be copied and the store guard cannot be, so
             // it is held by a shared pointer. The lambda is mutable because the reset, which
             // restores the store, changes its capture.
             auto damaged = std::make_shared<UnreadablePhoneStore>(m_phone.serial());
             return std::function<void()>([damaged]() mutable { damaged.reset(); });
         },
         u"Synchronisation error"_qs,
         u"The phone reported a fault of its own, as when it cannot read its contacts or "
         u"calendar, and did not synchronise."_qs},
        {"the sync control server is not registered",
         [] {
             // The user's registration goes before the machine's: it names no class.
             const QString key = u"Software\\Classes\\Kavrel.Quenlo.Synch.Control\\CLSID"_qs;
             platform::Registry::user().setString(key, {},
                                                  u"{00000000-0000-0000-0000-000000000000}"_qs);
             // Removing the user's key lets the machine's registration be found again.
             return std::function<void()>([key] { platform::Registry::user().removeKey(key); });
         },
         u"Quenlo2"_qs,
         u"The synchronisation could not start Kavrel.Quenlo.Synch.Control, a part of the suite "
         u"that it needs, so nothing was synchronised. Install the suite again."_qs},
        {"the phone is busy",
         [this] {
             m_phone.fault({u"busy"_qs});
             return std::function<void()>([this] { m_phone.clearFaults(); });
         },
         u"The connection to the phone could not be made"_qs,
         u"The phone could not be reached."_qs},
        {"the PC's store cannot be opened",
         [this] {
             // The code is above the largest positive 32-bit number; the cast makes it the
             // negative result that a failing call answers with.
             engine(u"MEMB"_qs).answers[u"Open"_qs] = std::int32_t(0x80004005);
             return std::function<void()>([this] { engine(u"MEMB"_qs).answers.clear(); });
         },
         u"Synchronisation error"_qs,
         u"MEMB failed while opening: it reported a fault of its own."_qs},
        {"the PC's disk is full",
         [this] {
             // Without a new contact on the phone there might be nothing to write, and the failing
             // answer for WriteSource would not be asked for. The undo leaves the contact there on
             // purpose.
             m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora\r\n"
                                           "END:VCARD\r\n");
             engine(u"MEMB"_qs).answers[u"WriteSource"_qs] = std::int32_t(0x80030070);
             return std::function<void()>([this] { engine(u"MEMB"_qs).answers.clear(); });
         },
         u"Synchronisation error\nNora Newcome"_qs,
         u"MEMB failed while writing: the disk is full."_qs},
        {"every kind of data is turned off", [this] { return turnEveryDataTypeOff(); },
         u"Quenlo2"_qs,
         u"Nothing was synchronised: every kind of data of this partnership is turned off. Turn "
         u"on what to synchronise in the partnership's settings; if it cannot be turned on "
         u"there, ask your administrator."_qs},
        {"the phone asks to replace the PC's contacts",
         [this] {
             // The direction is stored in the partnership itself, so the undo has to write the
             // file again, with 0.
             setContactsDirection(kRefreshFromThePhone);
             return std::function<void()>([this] { setContactsDirection(0); });
         },
         u"Synchronisation error"_qs,
         u"The phone asked to replace the PC's Contacts with its own, which this PC does not "
         u"take, so nothing was synchronised. The direction that the administrator set for "
         u"Contacts asks for it: ask the administrator for another direction."_qs},
    };
    for (const FailedRun& failed : runs) {
        SCOPED_TRACE(failed.name);
        // The fault is made just before its run and undone right after it, so each run meets one
        // fault alone.
        const std::function<void()> undo = failed.make();
        auto sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
        m_helper.SetExternalSink(sink.get());
        const qsizetype before = finishedRuns();
        m_helper.StartSync(1, kFromMainWindow);
        ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == before + 1; },
                                       std::chrono::seconds(60)));
        m_helper.SetExternalSink(nullptr);
        undo();

        EXPECT_LT(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).back().lParam, 0);
        QStringList told;
        // Collects the whole log for the failure messages. The three texts go into a single arg
        // call, so a percent sign with a number inside one of them is not taken for a placeholder.
        for (const support::LogRecord& entry : sink->log)
            told << u"%1 | %2 | %3 | %4"_qs.arg(entry.type)
                        .arg(entry.title, entry.text, entry.text2);
        // The first warning is the one that counts; later ones may follow with any wording.
        const auto first = std::ranges::find(sink->log, kLogWrn, &support::LogRecord::type);
        ASSERT_NE(first, sink->log.end()) << told.join(u"\n"_qs).toStdString();
        EXPECT_EQ(first->title.toStdString(), failed.title.toStdString())
            << told.join(u"\n"_qs).toStdString();
        EXPECT_EQ(first->text.toStdString(), failed.text.toStdString())
            << told.join(u"\n"_qs).toStdString();
        // Looks at every entry, not just warnings, and for parts of words: "completed" would fail
        // as well.
        for (const support::LogRecord& entry : sink->log)
            EXPECT_FALSE(entry.text.contains(u"up to date"_qs)
                         || entry.text.contains(u"complete"_qs))
                << entry.text.toStdString();
    }
    // Once every fault is gone, the next run carries what waited.
    EXPECT_EQ(m_helper.StartSync(1, kFromMainWindow), 0);
    // Seven failing runs, the good one before them and this last one make 9 finished runs.
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == qsizetype(runs.size()) + 2; },
                                   std::chrono::seconds(60)));
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).back().lParam, 0);
    // Exactly one: the contact came over at last, and the failed attempt to write it left no
    // second copy.
    EXPECT_EQ(pcFamilyNames().filter(u"Newcome"_qs).size(), 1);
}

/// An application that fails with a bare code is told in words: what happened to its data in
/// the entry's text, what to do in its second text; the code stays with the entry only.
TEST_F(Helper, AnApplicationsFailureCodeIsToldInWordsWithWhatToDo)
{
    makePartnership();
    m_phone.seed(1);
    // One scripted failure: the engine call that fails, the code it answers, and the two texts
    // that the user should read.
    struct Case
    {
        const char16_t* call;
        std::uint32_t code;
        const char16_t* text;
        const char16_t* remedy;
    };
    // The same trouble can come under different codes. A full disk is 0x80070070 here and
    // 0x80030070 in the test before, and both must give the same words.
    const Case cases[] = {
        {u"Open", 0x80070005, u"MEMB failed while opening: access to its data was denied.",
         u"Check that you may read and change the application's data, then synchronise again."},
        {u"Open", 0x80030002, u"MEMB failed while opening: its data could not be found.",
         u"Check that the application is set up and that its data are in their place, then "
         u"synchronise again."},
        {u"Open", 0x80070020, u"MEMB failed while opening: another program is using its data.",
         u"Close the programs that use the application's data, then synchronise again."},
        {u"Open", 0x8007000E, u"MEMB failed while opening: there was not enough memory.",
         u"Close some programs, then synchronise again."},
        {u"Open", 0x8007000D, u"MEMB failed while opening: its data are damaged.",
         u"Repair them with the application, or put back a copy from a backup, then synchronise "
         u"again."},
        {u"Open", 0x80040154, u"MEMB failed while opening: it is not installed.",
         u"Install the application, or choose another in the partnership's settings."},
        {u"ReadSource", 0x8003001E,
         u"MEMB failed while reading: the disk could not be read or written.",
         u"Check the disk, then synchronise again."},
        {u"WriteSource", 0x80070070, u"MEMB failed while writing: the disk is full.",
         u"Make room on the disk, then synchronise again."},
        {u"Open", 0x80004005, u"MEMB failed while opening: it reported a fault of its own.",
         u"Check that the application works on its own, then synchronise again."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(QString::fromUtf16(test.text).toStdString());
        // A card is brought in each round so that the reading and writing cases have work to do
        // and reach the failing call.
        m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora\r\n"
                                      "END:VCARD\r\n");
        // The answer is set for one call by its name, so the calls before it go through and the
        // failure falls in the step that the text names.
        engine(u"MEMB"_qs).answers[QString::fromUtf16(test.call)] = std::int32_t(test.code);
        auto sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
        m_helper.SetExternalSink(sink.get());
        const qsizetype before = finishedRuns();
        m_helper.StartSync(1, kFromMainWindow);
        ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == before + 1; },
                                       std::chrono::seconds(60)));
        m_helper.SetExternalSink(nullptr);
        // Cleared each round, or the failing Open of one case would hide the ReadSource or
        // WriteSource of a later one.
        engine(u"MEMB"_qs).answers.clear();

        EXPECT_LT(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).back().lParam, 0);
        const auto first = std::ranges::find(sink->log, kLogWrn, &support::LogRecord::type);
        ASSERT_NE(first, sink->log.end());
        EXPECT_EQ(first->text.toStdString(), QString::fromUtf16(test.text).toStdString());
        EXPECT_EQ(first->text2.toStdString(), QString::fromUtf16(test.remedy).toStdString());
        // Compared as unsigned, since the entry may hold the code as a negative number: 0x80070005
        // is -2147024891 as a signed 32-bit value.
        EXPECT_EQ(std::uint32_t(first->numbers[2]), test.code);
        for (const support::LogRecord& entry : sink->log) {
            // The code may stay among the entry's numbers, but no warning may show it in its text.
            if (entry.type == kLogWrn) {
                EXPECT_FALSE(entry.text.contains(u"0x"_qs)) << entry.text.toStdString();
            }
        }
    }
}

TEST_F(Helper, APhoneWhoseStoreCannotBeReadTellsItsUserAndStartsNoSession)
{
    makePartnership();
    m_phone.seed(3);
    m_phone.run(u"sync"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 1; }, std::chrono::seconds(60)));

    {
        const UnreadablePhoneStore damaged(m_phone.serial());
        // Started as a program of its own, because the test needs the exit code and the error
        // output that the phone's user would see.
        const support::Finished asked = support::run(u"vphone"_qs, {u"sync"_qs, m_phone.serial()});
        EXPECT_NE(asked.exitCode, 0);
        EXPECT_TRUE(asked.errors.contains("cannot be read")) << asked.errors.toStdString();
        // Waits the full two seconds, since a run that was started wrongly would finish only some
        // time after the phone gave up.
        EXPECT_FALSE(
            support::waitUntil([&] { return finishedRuns() > 1; }, std::chrono::seconds(2)))
            << "a session that could not send the phone's items started a run";
    }

    m_phone.run(u"sync"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return finishedRuns() == 2; }, std::chrono::seconds(60)));
    EXPECT_EQ(m_mainWindow.messagesOf(WM_SYNCH_FINISHED).back().lParam, 0);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 3u);
}

// Checks two reasons for a file that cannot be read, one after the other: held open elsewhere,
// then damaged. In both, Configure must fail, show one box, open no wizard and leave the bytes
// alone.
TEST_F(Helper, ASettingsFileThatCannotBeReadIsShownAndKeptByteForByte)
{
    makePartnership();
    CKavrelConfig& configuration = *m_helper.GetConfiguration();
    const QString path = configuration.SettingsFilePath();
    const QByteArray good = contentsOf(path);

    // Held by a run's synchronizer.
    configuration.ReleaseSynchroniser();
    // The helper's own synchroniser was released first, so that this one can open the file and be
    // the one that holds it.
    auto holder = createSynch();
    ASSERT_EQ(holder->Init(path, 0), 0);
    EXPECT_LT(m_helper.Configure(nullptr, false, true, nullptr), 0);
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(m_shown[0].contains(u"another program has the file open"_qs)
                && !m_shown[0].contains(u"0x"_qs))
        << m_shown[0].toStdString();
    EXPECT_EQ(m_pages.shown, 1) << "no wizard";
    // The file is let go before it is read and damaged below; otherwise the second failure could
    // still come from the holder and not from the damage.
    holder->Term();
    holder = {};
    EXPECT_EQ(contentsOf(path), good);

    // Damaged inside.
    const QByteArray damaged = withTangledChains(good);
    writeContents(path, damaged);
    EXPECT_LT(m_helper.Configure(nullptr, false, true, nullptr), 0);
    // The boxes add up here: one for the held file, one for the damaged one.
    EXPECT_EQ(m_shown.size(), 2);
    EXPECT_EQ(m_pages.shown, 1);
    EXPECT_EQ(contentsOf(path), damaged);
}

TEST_F(Helper, ASettingsFileThatIsNoPartnershipIsShownAsSuchAndKeptWithoutAWizard)
{
    // A wizard would make a new partnership over it, whose first run takes back what was deleted.
    makePartnership();
    const QString path = m_helper.GetConfiguration()->SettingsFilePath();
    const QByteArray whole = contentsOf(path);
    // Each case gives the contents to write and the words that must follow the path in the box.
    const struct
    {
        const char* what;
        QByteArray content;
        QString shown;
    } damages[] = {
        {"its header spoiled", whole.left(100).replace(0, 8, QByteArray(8, 'x')),
         u"are damaged"_qs},
        {"empty", {}, u"is empty"_qs},
    };
    // Each round writes its contents over those of the last, so the cases do not depend on one
    // another or on a restored file.
    for (const auto& [what, content, shown] : damages) {
        SCOPED_TRACE(what);
        // Emptied each round, so the one box expected below belongs to this case.
        m_shown.clear();
        writeContents(path, content);
        EXPECT_LT(m_helper.Configure(nullptr, false, false, nullptr), 0);
        ASSERT_EQ(m_shown.size(), 1);
        // The path and the finding must stand side by side, parted by one space, so the user reads
        // which file is meant and what is wrong with it.
        EXPECT_TRUE(m_shown[0].contains(path + u' ' + shown)) << m_shown[0].toStdString();
        EXPECT_EQ(m_pages.shown, 1) << "no wizard";
        EXPECT_EQ(contentsOf(path), content);
    }
}
