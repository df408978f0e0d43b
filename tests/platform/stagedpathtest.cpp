// A stage for a writer that is given a path: the target keeps its content until commit(), which
// replaces it whole; a link at the target keeps leading where it led.

#include "platform/stagedpath.h"

#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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

/// What a writer that was killed as it wrote `target` leaves: its stage, with what it had written,
/// and the scratch file that a media engine wrote beside it.
QStringList leftByAKilledWriter(const QString& target)
{
    const QString folder = QFileInfo(target).path();
    const QStringList before = everythingIn(folder);
    const pid_t writer = ::fork();
    if (writer == 0) {
        platform::StagedPath stage(target);
        support::writeFile(stage.path(), "half of it");
        support::writeFile(stage.path() + ".tmp", "scratch");
        ::_exit(0); // as a kill ends it: nothing is taken away
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    QStringList left;
    for (const QString& name : everythingIn(folder)) {
        if (!before.contains(name))
            left << name;
    }
    return left;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

TEST(StagedPath, TheNextStageTakesAwayWhatAKilledWriterLeftAndNothingElse)
{
    const QTemporaryDir folder;
    const QString target = support::writeFile(folder.filePath("clip.3gp"), "the user's");
    // The user's own files, some of them named as a stage would be.
    const QStringList users{".clip-backup.3gp", ".clip-backup.3gp.tmp", "clip-Ab3dE9.3gp",
                            ".clip-Ab3dE.3gp",  ".clip-Ab3dE9.mp4",     ".clap-Ab3dE9.3gp",
                            ".clip-Ab_dE9.3gp", ".clip.3gp-Ab3dE9"};
    for (const QString& name : users)
        support::writeFile(folder.filePath(name), "the user's");
    ASSERT_EQ(leftByAKilledWriter(target).size(), 2);
    // And a writer of another file of the folder that was killed.
    ASSERT_EQ(leftByAKilledWriter(folder.filePath("other clip.mp4")).size(), 2);

    // A writer that is still at work beside the same target keeps its stage and its scratch.
    platform::StagedPath working(target);
    ASSERT_TRUE(working.isValid());
    support::writeFile(working.path() + ".tmp", "scratch");

    platform::StagedPath next(target);
    ASSERT_TRUE(next.isValid());

    QStringList expected = users;
    expected << "clip.3gp" << QFileInfo(working.path()).fileName()
             << QFileInfo(working.path()).fileName() + ".tmp" << QFileInfo(next.path()).fileName();
    EXPECT_EQ(sorted(everythingIn(folder.path())), sorted(expected));
    EXPECT_EQ(support::readFile(target), "the user's");
}

TEST(StagedPath, ACommittedFileIsNoStageAnyMore)
{
    const QTemporaryDir folder;
    const QString target = folder.filePath("clip.3gp");
    {
        platform::StagedPath stage(target);
        support::writeFile(stage.path(), "converted");
        ASSERT_TRUE(stage.commit());
    }
    // The file hidden by its user under a stage's name stays.
    const QString hidden = folder.filePath(".clip-copy01.3gp");
    ASSERT_TRUE(QFile::rename(target, hidden));
    platform::StagedPath next(target);
    EXPECT_TRUE(QFileInfo::exists(hidden));
}
