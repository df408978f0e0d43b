// The names that the favourites' writes look up in a folder: found in any letter case, kept
// up to date by the writes that tell of themselves, and looked at again once another program
// changed the folder.

#include "bookmarks/favorites/foldernames.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>

#include <gtest/gtest.h>

using bookmarks::FolderNames;

TEST(FolderNames, NamesInAnyCaseFollowTheWritesToldAndWhatAnotherProgramChanged)
{
    const QString folder = support::scratchPath(u"names"_qs);
    ASSERT_TRUE(QDir().mkpath(folder + u"/News"_qs));
    support::writeFile(folder + u"/news.url"_qs, "[InternetShortcut]\r\n");
    FolderNames names;
    EXPECT_EQ(names.like(folder, u"NEWS"_qs), QStringList{u"News"_qs});
    EXPECT_TRUE(names.holdsOther(folder, u"NEWS.URL"_qs));
    // A name is no other entry's where it is the caller's own in some letter case.
    EXPECT_FALSE(names.holdsOther(folder, u"NEWS"_qs, u"news"_qs));

    // The caller's own writes, told.
    ASSERT_TRUE(QDir().mkpath(folder + u"/Trips"_qs));
    names.added(folder, u"Trips"_qs);
    ASSERT_TRUE(QDir(folder).rmdir(u"News"_qs));
    names.removed(folder, u"News"_qs);
    EXPECT_EQ(names.like(folder, u"trips"_qs), QStringList{u"Trips"_qs});
    EXPECT_TRUE(names.like(folder, u"news"_qs).isEmpty());

    // Another program's, between two looks.
    ASSERT_TRUE(QDir(folder).rename(u"Trips"_qs, u"TRIPS (old)"_qs));
    ASSERT_TRUE(QDir().mkpath(folder + u"/trips"_qs));
    ASSERT_TRUE(QDir().mkpath(folder + u"/TRIPS"_qs));
    EXPECT_EQ(names.like(folder, u"Trips"_qs), (QStringList{u"TRIPS"_qs, u"trips"_qs}));
    EXPECT_TRUE(names.holdsOther(folder, u"trips (OLD)"_qs));

    // A folder that is gone holds nothing.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_TRUE(names.like(folder, u"trips"_qs).isEmpty());
    EXPECT_FALSE(names.holdsOther(folder, u"trips"_qs));
}
