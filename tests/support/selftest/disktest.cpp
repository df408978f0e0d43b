/*
 * Checks the disk helpers that other tests build on: the choice of a temporary folder that lies on
 * a disk, and the recorder of flushes and removals. The recorder tests share one pattern: write
 * files, create the recorder, make real flushes through the platform functions, then compare the
 * recorded calls by their index. Indexes count from 0 in the order of the calls, and
 * putOnTheDisk() takes a half-open range of them.
 */
#include "platform/disksync.h"
#include "support/disk/diskfolder.h"
#include "support/disk/flushes.h"
#include "support/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace {

using Kind = support::DiskFlushes::Kind;

TEST(TemporaryFolderOnADisk, LiesOnADiskWhenTheTemporaryFolderOrTheBuildTreeDoes)
{
    // The temporary folder of many machines is in memory.
    const std::optional<QByteArray> usual =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    // A folder in memory on Linux, which forces the helper to look beyond TMPDIR.
    qputenv("TMPDIR", "/dev/shm");
    const QTemporaryDir folder = support::temporaryFolderOnADisk();
    // Put back before the first ASSERT, which would leave the test early and hand the changed
    // variable to later tests.
    if (usual)
        qputenv("TMPDIR", *usual);
    else
        qunsetenv("TMPDIR");
    ASSERT_TRUE(folder.isValid());
    // Where neither place is on a disk, the folder cannot be either, so the expectation follows
    // the machine instead of demanding true.
    EXPECT_EQ(support::isOnADisk(folder.path()),
              support::isOnADisk(u"/dev/shm"_qs)
                  || support::isOnADisk(QCoreApplication::applicationDirPath()));
}

TEST(DiskFlushes, SeesEachFlushThatALibraryHasTheSystemMakeInItsOrder)
{
    const QTemporaryDir folder = support::temporaryFolderOnADisk();
    const QString first = folder.filePath(u"first"_qs);
    const QString second = folder.filePath(u"second"_qs);
    support::writeFile(first, "one");
    support::writeFile(second, "two");
    // Created once both files are written, so that index 0 is the startWritingOut() below.
    const support::DiskFlushes flushes;
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    platform::startWritingOut(written.handle());
    ASSERT_TRUE(platform::syncFile(written.handle()));
    ASSERT_TRUE(platform::syncFileSystem(written.handle()));

    ASSERT_EQ(flushes.calls().size(), 3);
    EXPECT_EQ(flushes.firstCall(Kind::StartWriting, first), 0u);
    EXPECT_EQ(flushes.firstCall(Kind::File, first), 1u);
    EXPECT_EQ(flushes.firstCall(Kind::File, second), std::nullopt);
    // Starting to write puts nothing on the disk; the file's flush puts only that file there.
    EXPECT_FALSE(flushes.putOnTheDisk(first, 0, 1));
    // The range from 1 to 2 holds call 1 alone, the flush of this very file.
    EXPECT_TRUE(flushes.putOnTheDisk(first, 1, 2));
    EXPECT_FALSE(flushes.putOnTheDisk(second, 0, 2));
    // Call 2 flushes the whole file system, so it covers the second file although no call was made
    // on that file itself.
    EXPECT_TRUE(flushes.putOnTheDisk(second, 2, 3));
    // A path without a file counts as not on the disk, even over a range that holds the file
    // system's flush.
    EXPECT_FALSE(flushes.putOnTheDisk(folder.filePath(u"none"_qs), 0, 3));
}

TEST(DiskFlushes, SeesAFilesRemovalAmongTheFlushesByTheFileThatItWasAndActsJustBeforeOne)
{
    const QTemporaryDir folder = support::temporaryFolderOnADisk();
    const QString kept = folder.filePath(u"kept"_qs);
    const QString removed = folder.filePath(u"removed"_qs);
    support::writeFile(kept, "kept");
    support::writeFile(removed, "removed");
    // Taken while the file still exists: after the removal its path leads to no file that the
    // recorded call could be matched with.
    const std::optional<support::DiskFlushes::File> removedFile =
        support::DiskFlushes::fileAt(removed);
    ASSERT_TRUE(removedFile);
    ASSERT_TRUE(QDir().mkdir(folder.filePath(u"empty"_qs)));

    support::DiskFlushes flushes;
    QFile written(kept);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(platform::syncFileSystem(written.handle()));
    // What waits for the next change of a name runs once, just before it, and may change names.
    int ran = 0;
    flushes.beforeNextNameChange([&] {
        ++ran;
        EXPECT_TRUE(QFileInfo::exists(removed));
        EXPECT_TRUE(QDir().mkdir(folder.filePath(u"made"_qs)));
    });
    ASSERT_TRUE(QFile::remove(removed));
    // Still 1 although the callback itself made a folder: it does not set itself off again.
    EXPECT_EQ(ran, 1);
    ASSERT_TRUE(QDir().rmdir(folder.filePath(u"empty"_qs)));
    EXPECT_FALSE(QFile::remove(removed)); // nothing of that name is left to remove

    // The file system's flush is call 0 and the successful removal call 1. The folders made and
    // removed and the failed second removal add nothing.
    ASSERT_EQ(flushes.calls().size(), 2);
    EXPECT_EQ(flushes.firstCall(Kind::Removal, *removedFile), 1u);
    EXPECT_EQ(flushes.firstCall(Kind::Removal, kept), std::nullopt);
    EXPECT_TRUE(flushes.putOnTheDisk(kept, 0, 1));
}

TEST(DiskFlushes, FailsTheNextFlushOfTheKindAskedForOnceAndRecordsNothingOfIt)
{
    const QTemporaryDir folder = support::temporaryFolderOnADisk();
    const QString path = folder.filePath(u"file"_qs);
    support::writeFile(path, "content");
    support::DiskFlushes flushes;
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));

    // Armed for the file system's flush only; the file's flush that comes first neither fails nor
    // uses the failure up.
    flushes.failNextFlush(Kind::FileSystem, ENOSPC);
    EXPECT_TRUE(platform::syncFile(written.handle())) << "a flush of another kind failed";
    // Cleared so that the ENOSPC checked below can only come from the failed flush.
    errno = 0;
    EXPECT_FALSE(platform::syncFileSystem(written.handle()));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(platform::syncFileSystem(written.handle()));

    // Three flushes were asked for and one failed, so the file system's second try takes index 1,
    // right after the file's flush.
    ASSERT_EQ(flushes.calls().size(), 2);
    EXPECT_EQ(flushes.firstCall(Kind::File, path), 0u);
    EXPECT_EQ(flushes.firstCall(Kind::FileSystem, path), 1u);
}

} // namespace
