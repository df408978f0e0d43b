/*
 * Sets up a phone, a PC folder and a profile under scratch paths, and drives FF.Control against
 * them. The constructor makes the folders and starts the phone; a test then writes files and a
 * profile, starts a task through runTask or runResult, and asks for the log entries it left. The
 * sink is the shared state: runTask replaces it, so the entry queries speak of the latest run. The
 * free functions compare or digest folder trees, so that a test can tell whether a run changed
 * them.
 */
#include "fenlowfixture.h"

#include "syncmodel/setup/filefoldersetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "syncapi/synchu.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include "platform/componentfactory.h"
#include "platform/registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

using namespace platform;

namespace fenlowtest {
namespace {

// The setup stream with the files-and-folders block; the main block is read with -1 instead.
constexpr std::int16_t kFileFolderStream = -10;
const QString kSettingsKey = u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs;

ComponentPtr<ISynchU> createSynchronizer()
{
    return createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
}

} // namespace

FenlowTest::FenlowTest()
    : m_card(support::scratchPath(u"card"_qs))
    , m_pc(support::scratchPath(u"pc"_qs))
    , m_profile(support::scratchPath(u"profile.qsf"_qs))
{
    // The card folder is made before the phone starts, since the phone is handed it as memory E:.
    QDir().mkpath(m_card);
    QDir().mkpath(m_pc);
    m_phone =
        std::make_unique<support::VirtualPhone>(QStringList{u"--memory"_qs, u"E="_qs + m_card});
    setLoggingLevel(3);
}

void FenlowTest::setLoggingLevel(std::uint32_t level)
{
    Registry::user().setNumber(kSettingsKey, u"LoggingLevel"_qs, level);
}

// Both blocks are loaded, changed and saved back to their streams before WriteSetup, and Term
// comes last. A failing ASSERT leaves this function alone; the calling test goes on.
void FenlowTest::writeProfile(const FolderProfile& profile)
{
    auto synch = createSynchronizer();
    ASSERT_TRUE(synch);
    ASSERT_EQ(synch->Init(m_profile, 0), 0);
    syncmodel::CSynchSetup setup;
    setup.Load(synch->ReadSetup(-1));
    setup.SetVersion(syncmodel::kCurrentSetupVersion);
    setup.SetDataTypeEnabled(syncmodel::kFiles, 1);
    setup.SetDataSynchMode(syncmodel::kFiles, profile.direction);
    setup.SetDataConflictMode(syncmodel::kFiles, profile.conflict);
    ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);

    syncmodel::CFileFolderSetup folders;
    folders.Load(synch->ReadSetup(kFileFolderStream));
    folders.SetPCLocation(m_pc);
    folders.SetPhoneLocation(profile.phoneLocation);
    folders.SetSerialNumber(m_phone->serial());
    folders.SetFilterEnabled(profile.filter ? 1 : 0);
    // In kilobytes of 1024 bytes: with 100, a file of 102400 bytes still crosses and one of 102401
    // does not. The size is stored even when the filter is off.
    folders.SetFilterSize(profile.filterKilobytes);
    ASSERT_GE(folders.Save(synch->ReadSetup(kFileFolderStream)), 0);
    ASSERT_EQ(synch->WriteSetup(), 0);
    synch->Term();
}

void FenlowTest::writeProfileWithoutMainBlock()
{
    auto synch = createSynchronizer();
    ASSERT_TRUE(synch);
    ASSERT_EQ(synch->Init(m_profile, 0), 0);
    syncmodel::CFileFolderSetup folders;
    folders.Load(synch->ReadSetup(kFileFolderStream));
    folders.SetPCLocation(m_pc);
    folders.SetPhoneLocation(u"E:\\Briefcase"_qs);
    folders.SetSerialNumber(m_phone->serial());
    ASSERT_GE(folders.Save(synch->ReadSetup(kFileFolderStream)), 0);
    ASSERT_EQ(synch->WriteSetup(), 0);
    synch->Term();
}

QString FenlowTest::lastSynchronised()
{
    auto synch = createSynchronizer();
    EXPECT_EQ(synch->Init(m_profile, 0), 0);
    syncmodel::CSynchSetup setup;
    setup.Load(synch->ReadSetup(-1));
    synch->Term();
    return setup.GetLastSynchronisedDate();
}

std::vector<support::TaskParentWindow::Message>
FenlowTest::runTask(bool withSink, const std::function<void()>& whileRunning)
{
    // Whatever a test set on the old sink is lost here. That is why the parent window is kept in
    // the fixture and copied over, and why a test that needs another sink setting calls BeginTask
    // itself.
    m_sink = ComponentPtr<support::RecordingSink>(new support::RecordingSink);
    m_sink->parentWindow = m_sinkParentWindow;
    support::TaskParentWindow parent;
    auto control = createComponent(u"Kavrel.Quenlo.FF.Control"_qs).as<ITaskControl>();
    EXPECT_TRUE(control);
    if (!control)
        return {};
    EXPECT_EQ(control->BeginTask(parent.handle(), m_profile, 7, 0,
                                 withSink ? m_sink.get() : nullptr, nullptr),
              0);
    // whileRunning is called before the look at closedDown, so it may act on the task between two
    // checks. The wait gives up after two minutes.
    EXPECT_TRUE(support::waitUntil(
        [&] {
            if (whileRunning)
                whileRunning();
            return parent.closedDown();
        },
        std::chrono::minutes(2)));
    // The stamp follows the close-down message on the task's thread.
    support::processPendingEvents();
    return parent.messages;
}

std::int64_t FenlowTest::runResult(bool withSink)
{
    const auto messages = runTask(withSink);
    EXPECT_EQ(messages.size(), 2u);
    // Leaves before the indexing below, with a value that a test expecting 0 also rejects.
    if (messages.size() != 2)
        return -1;
    EXPECT_EQ(messages[0].number, kTaskFinishedMessage);
    EXPECT_EQ(messages[1].number, kTaskCloseDownMessage);
    EXPECT_EQ(messages[0].lParam, messages[1].lParam);
    return messages[0].lParam;
}

std::vector<support::LogRecord> FenlowTest::entries(std::int16_t type) const
{
    std::vector<support::LogRecord> found;
    for (const support::LogRecord& record : m_sink->log) {
        if (record.type == type)
            found.push_back(record);
    }
    return found;
}

std::vector<support::LogRecord> FenlowTest::changeEntries() const
{
    std::vector<support::LogRecord> found;
    for (const support::LogRecord& record : m_sink->log) {
        if (record.type >= 2 && record.type <= 4 && record.numbers[0] == 16)
            found.push_back(record);
    }
    return found;
}

QByteArray treeDifference(const QString& first, const QString& second)
{
    const support::Finished diff = support::run(u"diff"_qs, {u"-r"_qs, first, second});
    if (diff.exitCode == 0)
        return {};
    // A failure that printed nothing still gets a text, so an empty answer means equal folders.
    return diff.output.isEmpty() ? QByteArray("diff failed") : diff.output;
}

QByteArray treeDigest(const QString& folder)
{
    QStringList names;
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        names << QDir(folder).relativeFilePath(entries.next());
    // The iterator promises no order, so the names are sorted to give equal trees equal digests.
    names.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : names) {
        hash.addData(name.toUtf8());
        // The zero byte parts name from content: without it, a file "a" holding "bc" and a file
        // "ab" holding "c" would both feed "abc".
        hash.addData(QByteArray(1, '\0'));
        hash.addData(support::readFile(QDir(folder).filePath(name)));
    }
    return hash.result().toHex();
}

void writeTestFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    support::writeFile(path, content);
}

} // namespace fenlowtest
