// Files made ahead for a writer of many new files: made again as they are taken, named only by a
// staged file's commit, so that those never taken leave nothing; and a folder that takes no file
// leaves the writer to make its own and learn why.

#include "platform/unnamedfiles.h"
#include "platform/stagedfile.h"

#include "support/files.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace {

constexpr std::size_t kAhead = 4;

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(UnnamedFiles, AreMadeAgainAsTheyAreTakenAndOnlyACommitGivesOneAName)
{
    const QTemporaryDir folder;
    struct stat held = {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.path()).constData(), &held), 0);
    {
        platform::UnnamedFiles made(folder.path(), kAhead);
        // More files than are kept ahead: the thread makes more as they are taken.
        for (std::size_t taken = 0; taken < 3 * kAhead; ++taken) {
            platform::FileDescriptor file;
            ASSERT_TRUE(support::waitUntil([&] { return bool(file = made.take()); }));
            struct stat status = {};
            ASSERT_EQ(::fstat(file.get(), &status), 0);
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(status.st_nlink, 0u);
            EXPECT_EQ(status.st_dev, held.st_dev);
        }
        EXPECT_TRUE(namesIn(folder.path()).isEmpty());

        platform::StagedFile file(folder.filePath(u"Jane Doe.contact"_qs));
        ASSERT_TRUE(file.create(std::nullopt, made));
        ASSERT_TRUE(file.write("card", 4));
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(namesIn(folder.path()), QStringList{u"Jane Doe.contact"_qs});
    EXPECT_EQ(support::readFile(folder.filePath(u"Jane Doe.contact"_qs)), "card");
}

TEST(UnnamedFiles, AFolderThatIsNotThereGivesNoneAndTheWriterLearnsWhy)
{
    const QTemporaryDir parent;
    const QString missing = parent.filePath(u"Contacts"_qs);
    platform::UnnamedFiles made(missing, kAhead);
    EXPECT_FALSE(made.take());
    platform::StagedFile file(missing + u"/Jane Doe.contact"_qs);
    EXPECT_FALSE(file.create(std::nullopt, made));
    EXPECT_EQ(errno, ENOENT);
    ASSERT_TRUE(QDir().mkpath(missing));
    // Made by the writer itself once the folder is there.
    platform::StagedFile again(missing + u"/Jane Doe.contact"_qs);
    ASSERT_TRUE(again.create(std::nullopt, made));
    ASSERT_TRUE(again.write("card", 4));
    EXPECT_TRUE(again.commit());
    EXPECT_EQ(namesIn(missing), QStringList{u"Jane Doe.contact"_qs});
}
