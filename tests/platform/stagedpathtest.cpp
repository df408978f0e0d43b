// A stage for a writer that is given a path: the target keeps its content until commit(), which
// replaces it whole; a link at the target keeps leading where it led.

#include "platform/stagedpath.h"

#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(StagedPath, TheTargetChangesOnlyWhenCommittedAndNothingStaysBeside)
{
    const QTemporaryDir folder;
    const QString target = support::writeFile(folder.filePath("clip.3gp"), "the user's");
    for (const bool commits : {false, true}) {
        SCOPED_TRACE(commits);
        {
            platform::StagedPath stage(target);
            ASSERT_TRUE(stage.isValid());
            EXPECT_TRUE(stage.path().endsWith(".3gp"));
            EXPECT_TRUE(QFileInfo(stage.path()).fileName().startsWith(".clip-"));
            support::writeFile(stage.path(), "converted");
            EXPECT_EQ(support::readFile(target), "the user's");
            if (commits) {
                EXPECT_TRUE(stage.commit());
            }
        }
        EXPECT_EQ(support::readFile(target), commits ? "converted" : "the user's");
        EXPECT_EQ(everythingIn(folder.path()), QStringList{"clip.3gp"});
    }
}

TEST(StagedPath, ALinkKeepsLeadingToTheFileThatGetsTheContent)
{
    const QTemporaryDir folder;
    QDir(folder.path()).mkdir("real");
    const QString real = support::writeFile(folder.filePath("real/clip.mp4"), "old");
    const QString link = folder.filePath("clip.mp4");
    ASSERT_TRUE(QFile::link(real, link));

    platform::StagedPath stage(link);
    support::writeFile(stage.path(), "new");
    ASSERT_TRUE(stage.commit());

    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(support::readFile(real), "new");
    EXPECT_EQ(everythingIn(folder.filePath("real")), QStringList{"clip.mp4"});
}

TEST(StagedPath, AFolderThatIsMissingGivesNoStage)
{
    const QTemporaryDir folder;
    platform::StagedPath stage(folder.filePath("missing/clip.mp4"));
    EXPECT_FALSE(stage.isValid());
    EXPECT_FALSE(stage.commit());
    EXPECT_FALSE(platform::StagedPath(QString()).isValid());
    EXPECT_EQ(everythingIn(folder.path()), QStringList());
}
