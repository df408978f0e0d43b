// A staged file, by its path or in a folder held open: the old content or the whole new one, never
// a part; nothing left of one that was not committed; and a held folder is written where it was
// opened, whatever stands at its path by then.

#include "platform/stagedfile.h"

#include "support/files.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// One of the two ways to name a target. The tests run over both, with `what` shown in the trace of
// a failure.
struct Form
{
    const char* what;
    bool held;
};

constexpr Form kForms[] = {{"by its path", false}, {"in a held folder", true}};

std::shared_ptr<const platform::FileDescriptor> holdFolder(const QString& folder)
{
    // O_DIRECTORY refuses anything but a folder, and O_CLOEXEC keeps the descriptor out of
    // programs started later. The shared pointer lets the staged file keep the folder open after
    // the caller's own copy is gone.
    return std::make_shared<const platform::FileDescriptor>(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

std::unique_ptr<platform::StagedFile> stagedFile(const Form& form, const QString& folder,
                                                 const QString& name)
{
    // A held folder takes the bare name, since the descriptor already says where; otherwise the
    // name is joined to the folder's path.
    if (form.held)
        return std::make_unique<platform::StagedFile>(holdFolder(folder), name);
    return std::make_unique<platform::StagedFile>(folder + u'/' + name);
}

mode_t permissionsOf(const QString& path)
{
    struct stat status = {};
    // A file that cannot be looked at gives 0, which fails a comparison with 0600.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QStringList namesIn(const QString& folder)
{
    // Hidden entries are listed too, so a leftover stage with a leading dot would show up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(StagedFile, ReplacesAFileWholeKeepingItsPermissionsAndLeavesNothingUncommitted)
{
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.what);
        const QTemporaryDir folder;
        const QString path = folder.filePath(u"notes.txt"_qs);
        support::writeFile(path, "old");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

        {
            // Leaving this block without a commit destroys the stage, which must take its
            // temporary file along.
            const auto dropped = stagedFile(form, folder.path(), u"notes.txt"_qs);
            ASSERT_TRUE(dropped->create());
            ASSERT_TRUE(dropped->write("never committed", 15));
        }
        EXPECT_EQ(namesIn(folder.path()), QStringList{u"notes.txt"_qs});
        EXPECT_EQ(support::readFile(path), "old");

        const auto replacing = stagedFile(form, folder.path(), u"notes.txt"_qs);
        ASSERT_TRUE(replacing->create());
        ASSERT_TRUE(replacing->write("new ", 4));
        ASSERT_TRUE(replacing->write("content", 7));
        EXPECT_EQ(support::readFile(path), "old");
        ASSERT_TRUE(replacing->commit());
        EXPECT_EQ(support::readFile(path), "new content");
        // The new content must not arrive with permissions of its own: 0600 was set on the old
        // file and has to be carried over.
        EXPECT_EQ(permissionsOf(path), mode_t(0600));
        EXPECT_EQ(namesIn(folder.path()), QStringList{u"notes.txt"_qs});

        const auto made = stagedFile(form, folder.path(), u"new.txt"_qs);
        ASSERT_TRUE(made->create(std::nullopt));
        ASSERT_TRUE(made->write("made", 4));
        ASSERT_TRUE(made->commit());
        EXPECT_EQ(support::readFile(folder.filePath(u"new.txt"_qs)), "made");
    }
}

TEST(StagedFile, ACommitAsANewFileReplacesNoneAndTakesTheNextFreeName)
{
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.what);
        const QTemporaryDir folder;
        const QString taken = folder.filePath(u"Jane Doe.contact"_qs);
        support::writeFile(taken, "another program's");
        // Gives the new name in the form that the stage was made with: bare for a held folder, a
        // full path otherwise.
        const auto name = [&](const QString& file) {
            return form.held ? file : folder.filePath(file);
        };

        const auto made = stagedFile(form, folder.path(), u"Jane Doe.contact"_qs);
        ASSERT_TRUE(made->create(std::nullopt));
        ASSERT_TRUE(made->write("card", 4));
        // A refused name leaves the stage usable, so the same content can be committed under the
        // next name without being written again.
        EXPECT_FALSE(made->commitAsNew(name(u"Jane Doe.contact"_qs)));
        EXPECT_EQ(errno, EEXIST);
        ASSERT_TRUE(made->commitAsNew(name(u"Jane Doe (1).contact"_qs)));
        EXPECT_EQ(support::readFile(taken), "another program's");
        EXPECT_EQ(support::readFile(folder.filePath(u"Jane Doe (1).contact"_qs)), "card");
        // The numbered name comes first because a space sorts before a dot.
        EXPECT_EQ(namesIn(folder.path()),
                  (QStringList{u"Jane Doe (1).contact"_qs, u"Jane Doe.contact"_qs}));
    }
}

TEST(StagedFile, AWriteThatTheDiskCannotTakeFailsTheCommitAndKeepsTheOldFile)
{
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.what);
        const QTemporaryDir folder;
        const QString path = folder.filePath(u"photo.jpg"_qs);
        support::writeFile(path, "kept");
        const auto file = stagedFile(form, folder.path(), u"photo.jpg"_qs);
        ASSERT_TRUE(file->create());
        {
            // The limit of 20 bytes is lifted again at the end of the block. The commit below
            // therefore fails because the stage remembers its failed write of 100 bytes, not
            // because the disk is still full.
            const support::FileSizeLimit full(20);
            EXPECT_FALSE(file->write(QByteArray(100, 'x').constData(), 100));
        }
        EXPECT_FALSE(file->commit());
        EXPECT_EQ(support::readFile(path), "kept");
    }
}

TEST(StagedFile, AHeldFolderIsWrittenWhereItWasOpenedNotThroughWhatWasPutInItsPlace)
{
    const QTemporaryDir top;
    const QTemporaryDir outside;
    const QString folder = top.filePath(u"Sync"_qs);
    const QString moved = top.filePath(u"Moved"_qs);
    QDir().mkdir(folder);
    const auto file = std::make_unique<platform::StagedFile>(holdFolder(folder), u"a.txt"_qs);
    ASSERT_TRUE(file->create());
    ASSERT_TRUE(file->write("copy", 4));

    ASSERT_TRUE(QDir().rename(folder, moved));
    // The old path now leads to `outside`. The descriptor still refers to the folder that was
    // renamed, so the commit has to land in `moved`; resolving the path afresh would write through
    // the link.
    ASSERT_TRUE(QFile::link(outside.path(), folder));
    ASSERT_TRUE(file->commit());
    EXPECT_EQ(support::readFile(moved + u"/a.txt"_qs), "copy");
    EXPECT_EQ(namesIn(outside.path()), QStringList());
}
