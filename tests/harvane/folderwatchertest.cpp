/*
 * Drives a QellFolderWatcher on a real temporary folder and counts its two signals, one for
 * changes that concern programs and one for the other files. The fixture puts one executable into
 * the folder and shortens the settle time. The tests start the watcher, wait until its thread
 * runs, then change the folder and wait for the counts, or destroy the watcher while it waits.
 */
#include "harvane/grid/folderwatcher.h"
#include "platform/folders.h"
#include "support/files.h"
#include "support/threadspy.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace harvane;
using namespace std::chrono_literals;
using support::waitUntil;

namespace {

class FolderWatcher : public testing::Test
{
protected:
    FolderWatcher()
    {
        // The settle time is static, shared by all watchers, so it is set before a test makes one,
        // and the destructor sets ten seconds for whatever runs later in the process.
        QellFolderWatcher::setSettleTime(200ms);
        QDir().mkpath(m_folder);
        addProgram(u"First"_qs);
    }
    ~FolderWatcher() override { QellFolderWatcher::setSettleTime(10s); }

    void addProgram(const QString& name)
    {
        const QString path = m_folder + u'/' + name;
        support::writeFile(path, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const QString m_folder = platform::knownFolder(platform::Folder::Temporary) + u"/watched"_qs;
};

} // namespace

TEST_F(FolderWatcher, ANewProgramChangesTheFolderAndOtherFilesOnlyTheAddons)
{
    QellFolderWatcher watcher(m_folder);
    support::ThreadSpy changed(&watcher, &QellFolderWatcher::Sig_FolderChanged);
    support::ThreadSpy same(&watcher, &QellFolderWatcher::Sig_UpdateFakeAddons);
    watcher.start();
    ASSERT_TRUE(waitUntil([&] { return watcher.isRunning(); }));
    support::processPendingEvents();

    addProgram(u"Second"_qs);
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 1; }));
    EXPECT_EQ(changed.value(0).value(0).toString(), m_folder);

    support::writeFile(m_folder + u"/notes.txt"_qs, "not a program");
    ASSERT_TRUE(waitUntil([&] { return same.size() == 1; }));
    // The text file raised the other signal only; the count still stands at the one for Second.
    EXPECT_EQ(changed.size(), 1);
}

/// A copy comes under its name before it may run, as QFile::copy makes it: it becomes a program
/// when it is allowed to run.
TEST_F(FolderWatcher, AFileThatIsAllowedToRunChangesTheFolder)
{
    QellFolderWatcher watcher(m_folder);
    support::ThreadSpy changed(&watcher, &QellFolderWatcher::Sig_FolderChanged);
    support::ThreadSpy same(&watcher, &QellFolderWatcher::Sig_UpdateFakeAddons);
    watcher.start();
    ASSERT_TRUE(waitUntil([&] { return watcher.isRunning(); }));
    support::processPendingEvents();

    const QString copy = support::writeFile(m_folder + u"/Second"_qs, "#!/bin/sh\n");
    ASSERT_TRUE(waitUntil([&] { return same.size() == 1; }));
    // The copy is there but may not run yet. With no folder signal so far, the one awaited below
    // can come only from the changed permission.
    ASSERT_EQ(changed.size(), 0);
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner));
    EXPECT_TRUE(waitUntil([&] { return changed.size() == 1; })) << "the new program was missed";
}

/// A folder without programs is still watched, whether its last program went or it never had one.
TEST_F(FolderWatcher, TheLastProgramGoneChangesTheFolderAtOnceAndTheNextOneIsSeen)
{
    QellFolderWatcher watcher(m_folder);
    support::ThreadSpy changed(&watcher, &QellFolderWatcher::Sig_FolderChanged);
    // A removal that waited out this hour would never be seen here, so the signal shows that
    // losing the last program skips the settle time.
    QellFolderWatcher::setSettleTime(1h);
    watcher.start();
    ASSERT_TRUE(waitUntil([&] { return watcher.isRunning(); }));
    support::processPendingEvents();
    ASSERT_TRUE(QFile::remove(m_folder + u"/First"_qs));
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 1; })) << "not at once";

    // Set while the watcher runs: the same watcher has to take up the shorter time for the next
    // changes.
    QellFolderWatcher::setSettleTime(200ms);
    // A package's module folder comes before its program.
    ASSERT_TRUE(QDir().mkpath(m_folder + u"/Lang"_qs));
    // A mere folder counts as a change while no program is left: 1 for the removal, 2 for Lang, 3
    // for Second.
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 2; }));
    EXPECT_TRUE(watcher.isRunning());
    addProgram(u"Second"_qs);
    EXPECT_TRUE(waitUntil([&] { return changed.size() == 3; })) << "the new program was missed";
}

TEST_F(FolderWatcher, AWatcherThatWaitsEndsWhenDestroyed)
{
    auto watcher = std::make_unique<QellFolderWatcher>(m_folder);
    watcher->start();
    ASSERT_TRUE(waitUntil([&] { return watcher->isRunning(); }));
    // Coming back from here is the check: a destructor that did not wake the waiting thread would
    // hang the test.
    watcher.reset();
}
