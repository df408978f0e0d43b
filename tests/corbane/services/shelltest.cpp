/*
 * Runs the shell helpers on real files in the scratch folder: names, item id lists, subfolders,
 * links, icons and thumbnails. Each test writes the files it needs and compares the answers; an
 * empty string, an empty list or a null icon means there is none.
 */
#include "corbane/shell/shellhelpers.h"
#include "corbane/shell/shellicons.h"
#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using support::scratchPath;
using support::writeFile;

TEST(Shell, NamesFilesFoldersAndPlaces)
{
    const QString note = writeFile("letters/note.txt", "text");
    EXPECT_EQ(displayNameOfPath(scratchPath("letters") + '/'), "letters");
    EXPECT_EQ(displayNameOfPath("/"), "/");
    EXPECT_EQ(displayNameOfPath(scratchPath("missing")), "");
    EXPECT_NE(typeNameOfPath(note), typeNameOfPath(scratchPath("letters")));

    const ItemIdList item = itemOfPath(note);
    EXPECT_EQ(pathOfItem(item), note);
    EXPECT_EQ(displayNameOfItem(item), "note.txt");
    EXPECT_EQ(typeNameOfItem(item), typeNameOfPath(note));
    // The first id stands for the root, so the rest holds one id for each slash:
    // /tmp/letters/note.txt would leave three, and "/" leaves none.
    EXPECT_EQ(itemIdCount(nextItemId(item)), note.count('/'));
    EXPECT_TRUE(nextItemId(itemOfPath("/")).empty());

    const ItemIdList network = specialFolderItem(SpecialFolder::Network);
    EXPECT_EQ(displayNameOfItem(network), "Network");
    EXPECT_EQ(pathOfItem(network), "");
    EXPECT_FALSE(itemIcon(network).isNull());
    EXPECT_TRUE(itemIcon({}).isNull());
}

TEST(Shell, OnlyVisibleFoldersCountAsSubfolders)
{
    writeFile("top/.hidden/file", {});
    writeFile("top/file", {});
    EXPECT_FALSE(hasSubfolders(scratchPath("top")));
    EXPECT_FALSE(hasSubfolders({}));
    writeFile("top/visible/file", {});
    EXPECT_TRUE(hasSubfolders(scratchPath("top")));
    EXPECT_TRUE(isWritable(scratchPath("missing")));
}

TEST(Shell, ALinkResolvesAndIsMarked)
{
    const QString target = writeFile("folder/target.txt", {});
    const QString link = scratchPath("link.txt");
    // The target is given relative to the folder of the link, so the helper has to resolve it from
    // there to return the full path.
    ASSERT_TRUE(QFile::link("folder/target.txt", link));

    EXPECT_EQ(shortcutTargetPath(link), target);
    EXPECT_EQ(shortcutTargetPath(target), "");
    EXPECT_NE(fileIcon(link, false).pixmap(32).toImage(),
              fileIcon(target, false).pixmap(32).toImage());
}

TEST(Shell, OnlyAPictureFileGetsAThumbnail)
{
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(scratchPath("PHOTO.JPG"), "JPEG"));
    ASSERT_TRUE(picture.save(scratchPath("photo.txt"), "JPEG"));

    // The long side shrinks from 400 to 100 and the short one in proportion; asking for 200 by 200
    // does not enlarge it.
    EXPECT_EQ(fileIcon(scratchPath("PHOTO.JPG"), true).actualSize({200, 200}), QSize(100, 50));
    // This is the same JPEG data, so the name decides, not the content.
    EXPECT_TRUE(fileThumbnail(scratchPath("photo.txt")).isNull());
    EXPECT_FALSE(fileIcon(writeFile("broken.png", "junk"), true).isNull());
}

} // namespace
