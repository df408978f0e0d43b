// A file given new content on a disk that cannot hold it keeps what it held, and what a killed
// writer left beside a file is taken away while nothing else near it is.

#include "platform/atomicfile.h"

#include "support/files.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>

TEST(AtomicFile, ContentThatTheDiskCannotHoldLeavesTheFileAsItWas)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"settings.json"_qs);
    ASSERT_TRUE(platform::replaceFile(path, "{\"kept\": true}"));

    // Small contents wait in a buffer until the commit, large ones are written on the way.
    for (const qsizetype size : {100, 100'000}) {
        SCOPED_TRACE(size);
        QFileDevice::FileError error = QFileDevice::NoError;
        {
            // Both sizes exceed this limit of 20. The scope ends it before the file is read back
            // and before the next round.
            const support::FileSizeLimit full(20);
            EXPECT_FALSE(platform::replaceFile(path, QByteArray(size, 'x'), &error));
        }
        EXPECT_NE(error, QFileDevice::NoError);
        EXPECT_EQ(support::readFile(path), "{\"kept\": true}");
    }
}

namespace {

// Extended attribute that ties a copy to its file. Its value is the bare file name, without the
// folder.
constexpr char kReplacementMark[] = "user.kavrel.replacement";

/// A file at `path`, marked as the new content of the file named `of`.
void writeMarked(const QString& path, const QByteArray& of)
{
    support::writeFile(path, "content");
    const QByteArray name = QFile::encodeName(path);
    // The size leaves out the terminating zero, so the attribute holds just the bytes of the name.
    ASSERT_EQ(
        ::setxattr(name.constData(), kReplacementMark, of.constData(), std::size_t(of.size()), 0),
        0);
}

} // namespace

TEST(AtomicFile, OnlyAnUnheldMarkedCopyOfTheFilesOwnPassingNameIsTakenAway)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"profile"_qs);
    support::writeFile(path, "the profile");
    // The one copy to go at the first call: marked for "profile", locked by nobody, and named
    // after the file with a dot and six characters. The copies below each miss one of these
    // conditions.
    writeMarked(folder.filePath(u"profile.Ab12Cd"_qs), "profile");
    support::writeFile(folder.filePath(u"profile.Xy34Zw"_qs), "the user's, unmarked");
    // The name fits, but the mark names another file, "profiles".
    writeMarked(folder.filePath(u"profile.Other1"_qs), "profiles");
    writeMarked(folder.filePath(u"profile.Ab12Cd.bak"_qs), "profile");
    writeMarked(folder.filePath(u"profile.Ab12C"_qs), "profile");
    writeMarked(folder.filePath(u"elsewhere"_qs), "profile");
    // The link's name fits and its target carries the right mark, yet both have to stay.
    ASSERT_TRUE(
        QFile::link(folder.filePath(u"elsewhere"_qs), folder.filePath(u"profile.Link99"_qs)));
    writeMarked(folder.filePath(u"profile.Held01"_qs), "profile");
    QFile held(folder.filePath(u"profile.Held01"_qs));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    // A flock lock belongs to the open file, not to the process, so another open of the same file
    // meets it even within this test.
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0) << "a writer that lives holds its copy locked";

    platform::removeAbandonedReplacements(path);

    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::System, QDir::Name);
    EXPECT_EQ(left.join(' ').toStdString(),
              "elsewhere profile profile.Ab12C profile.Ab12Cd.bak profile.Held01 profile.Link99 "
              "profile.Other1 profile.Xy34Zw");

    // Closing drops the lock, so the copy that had to stay a moment ago now counts as left behind.
    held.close();
    platform::removeAbandonedReplacements(path);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"profile.Held01"_qs))) << "its writer is gone";
    EXPECT_EQ(support::readFile(path), "the profile");
}

TEST(AtomicFile, NoDescriptorOfTheNewContentPassesToAProgramStartedWhileItIsWritten)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"settings.json"_qs);
    int inherited = 0;
    // Runs while the file for the new content is open, which is when a program started by another
    // thread would inherit its descriptor.
    const auto write = [&](QIODevice& device) {
        struct stat content = {};
        if (::fstat(dynamic_cast<QFileDevice&>(device).handle(), &content) != 0)
            return false;
        for (int descriptor = 0; descriptor < 1024; ++descriptor) {
            struct stat opened = {};
            // Device and inode identify the file, so a second descriptor of it is found as well as
            // the device's own. Numbers that are not open fail in fstat and are passed over.
            if (::fstat(descriptor, &opened) == 0 && opened.st_ino == content.st_ino
                && opened.st_dev == content.st_dev
                && (::fcntl(descriptor, F_GETFD) & FD_CLOEXEC) == 0)
                ++inherited;
        }
        return device.write("{}") == 2;
    };

    ASSERT_TRUE(platform::replaceFile(path, write));
    EXPECT_EQ(inherited, 0);
}
