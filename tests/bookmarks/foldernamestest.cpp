// The names that the favourites' writes look up in a folder: found in any letter case, and
// following every change of the folder, whoever makes it and however close to the last look,
// as on a disk whose clock for the times of change moves in coarse ticks.

#include "bookmarks/favorites/foldernames.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using bookmarks::FolderNames;

namespace {

/// The time of the folder's last change, to be given back.
struct timespec changedAt(const QString& folder)
{
    struct stat status = {};
    EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    return status.st_mtim;
}

/// Gives the folder back the time of change that it had, as a change within the same tick of a
/// coarse clock leaves it: the folder stands on the disk as it stood, but for its entries.
void withinTheSameTick(const QString& folder, const struct timespec& changed)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, changed};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}

class FolderNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_folder + u"/News"_qs));
        support::writeFile(m_folder + u"/news.url"_qs, "[InternetShortcut]\r\n");
    }

    const QString m_folder = support::scratchPath(u"names"_qs);
    FolderNames m_names;
};

} // namespace

TEST_F(FolderNamesTest, NamesAreFoundInAnyLetterCase)
{
    EXPECT_EQ(m_names.like(m_folder, u"NEWS"_qs), QStringList{u"News"_qs});
    EXPECT_TRUE(m_names.holdsOther(m_folder, u"NEWS.URL"_qs));
    // A name is no other entry's where it is the caller's own in some letter case.
    EXPECT_FALSE(m_names.holdsOther(m_folder, u"NEWS"_qs, u"news"_qs));
    EXPECT_FALSE(m_names.holdsOther(m_folder, u"Trips"_qs));
}

TEST_F(FolderNamesTest, ChangesBetweenTwoLooksAreSeen)
{
    ASSERT_EQ(m_names.like(m_folder, u"news"_qs), QStringList{u"News"_qs});
    ASSERT_TRUE(QDir(m_folder).rename(u"News"_qs, u"TRIPS (old)"_qs));
    ASSERT_TRUE(QDir().mkpath(m_folder + u"/trips"_qs));
    ASSERT_TRUE(QDir().mkpath(m_folder + u"/TRIPS"_qs));
    EXPECT_EQ(m_names.like(m_folder, u"Trips"_qs), (QStringList{u"TRIPS"_qs, u"trips"_qs}));
    EXPECT_TRUE(m_names.holdsOther(m_folder, u"trips (OLD)"_qs));
    EXPECT_TRUE(m_names.like(m_folder, u"news"_qs).isEmpty());

    // A folder that is gone holds nothing; one made again in its place holds what it holds.
    ASSERT_TRUE(QDir(m_folder).removeRecursively());
    EXPECT_TRUE(m_names.like(m_folder, u"trips"_qs).isEmpty());
    EXPECT_FALSE(m_names.holdsOther(m_folder, u"trips"_qs));
    ASSERT_TRUE(QDir().mkpath(m_folder + u"/Travel"_qs));
    EXPECT_EQ(m_names.like(m_folder, u"travel"_qs), QStringList{u"Travel"_qs});
}

TEST_F(FolderNamesTest, ARenameWithinTheTickOfTheLastLookIsSeen)
{
    const struct timespec changed = changedAt(m_folder);
    ASSERT_EQ(m_names.like(m_folder, u"news"_qs), QStringList{u"News"_qs});
    ASSERT_TRUE(QDir(m_folder).rename(u"News"_qs, u"Travel"_qs));
    withinTheSameTick(m_folder, changed);
    EXPECT_TRUE(m_names.like(m_folder, u"news"_qs).isEmpty());
    EXPECT_EQ(m_names.like(m_folder, u"TRAVEL"_qs), QStringList{u"Travel"_qs});
}

TEST_F(FolderNamesTest, AChangeMadeInTheFolderBeforeAWriteOfTheCallersIsSeenAfterIt)
{
    ASSERT_FALSE(m_names.holdsOther(m_folder, u"Travel"_qs));
    // Another program makes travel; then the caller makes Work there.
    ASSERT_TRUE(QDir().mkpath(m_folder + u"/travel"_qs));
    ASSERT_TRUE(QDir().mkpath(m_folder + u"/Work"_qs));
    EXPECT_TRUE(m_names.holdsOther(m_folder, u"Travel"_qs));
    EXPECT_EQ(m_names.like(m_folder, u"work"_qs), QStringList{u"Work"_qs});
}

TEST_F(FolderNamesTest, AFolderMovedAwayIsNotTakenForTheOneMadeAtItsPath)
{
    ASSERT_EQ(m_names.like(m_folder, u"news"_qs), QStringList{u"News"_qs});
    const QString away = m_folder + u" away"_qs;
    ASSERT_TRUE(QDir().rename(m_folder, away));
    ASSERT_TRUE(QDir().mkpath(m_folder + u"/Travel"_qs));
    EXPECT_TRUE(m_names.like(m_folder, u"news"_qs).isEmpty());
    // What becomes of the moved folder is none of the new one's.
    ASSERT_TRUE(QDir().mkpath(away + u"/Work"_qs));
    EXPECT_FALSE(m_names.holdsOther(m_folder, u"work"_qs));
    EXPECT_EQ(m_names.like(m_folder, u"travel"_qs), QStringList{u"Travel"_qs});
    ASSERT_TRUE(QDir(away).removeRecursively());
}
