#include "glimmet/files/foldertree.h"
#include "glimmet/files/mediakinds.h"
#include "glimmet/files/phonefolders.h"
#include "glimmet/transfer/transferworker.h"
#include "glimmet/viewers/viewer.h"
#include "support/files.h"
#include "support/pczone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace glimmet;

namespace {

TEST(FileRules, KindsAreWholeExtensionsInAnyLetterCase)
{
    struct Case
    {
        const char16_t* name;
        bool video;
        bool listed;
    };
    const Case cases[] = {
        {u"movie.3gp", true, true}, {u"clip.MP4", true, true},  {u"IMG_0003.JPG", false, true},
        {u"a.b.jpeg", false, true}, {u"clip.mp", false, false}, {u"pic.pg", false, false},
        {u"doc.txt", false, false}, {u"rm", true, true},        {u"", false, false},
        {u"ends.", false, false},   {u"3gp:mp4", false, false}, {u"x.RV", true, true},
    };
    for (const Case& item : cases) {
        const QString name = QString::fromUtf16(item.name);
        EXPECT_EQ(isVideoName(name), item.video) << name.toStdString();
        EXPECT_EQ(CViewer::IsListedFile(name), item.listed) << name.toStdString();
    }
}

TEST(FileRules, APhonePathLiesInsideAFolderWithOrWithoutTheListingsLeadingSlashes)
{
    EXPECT_TRUE(liesInside(u"\\\\E:\\Briefcase\\a.jpg"_qs, u"E:\\Briefcase\\"_qs));
    EXPECT_TRUE(liesInside(u"e:\\briefcase\\x\\a.jpg"_qs, u"E:\\Briefcase"_qs));
    EXPECT_TRUE(liesInside(u"\\\\C:\\Data\\RichNotes\\n.jpg"_qs, u"C:\\Data\\RichNotes"_qs));
    EXPECT_FALSE(liesInside(u"\\\\E:\\BriefcaseOld\\a.jpg"_qs, u"E:\\Briefcase"_qs));
    EXPECT_FALSE(liesInside(u"\\\\E:\\DCIM\\a.jpg"_qs, QString()));
    EXPECT_FALSE(liesInside(QString(), u"E:\\DCIM"_qs));
    EXPECT_EQ(shownFileName(u"/home/u/Pictures/a b.jpg"_qs), u"a b.jpg");
    EXPECT_EQ(shownFileName(u"E:\\DCIM\\c.3gp"_qs), u"c.3gp");
    EXPECT_EQ(shownFileName(u"plain"_qs), u"plain");
}

TEST(FileRules, ASerialNamesAFolderOnlyWhenItCannotLeaveItsParent)
{
    for (const QString& serial : {u"351234567890123"_qs, u"IMEI-1.2"_qs, u"...x"_qs})
        EXPECT_TRUE(isSafeFolderName(serial)) << serial.toStdString();
    for (const QString& serial : {QString(), u"."_qs, u".."_qs, u"../x"_qs, u"a\\b"_qs, u"a/b"_qs})
        EXPECT_FALSE(isSafeFolderName(serial)) << serial.toStdString();
    EXPECT_TRUE(phoneDataFolder(u"/base/"_qs, u".."_qs).isEmpty());
    EXPECT_EQ(phoneDataFolder(u"/base/"_qs, u"123"_qs), u"/base/123/");
}

TEST(FileRules, DatedFoldersFollowTheSchemeInLocalTime)
{
    const support::PcZone berlin("Europe/Berlin");
    const QDateTime shot(QDate(2009, 6, 30), QTime(23, 30), Qt::UTC);
    const QDate today(2026, 12, 29);
    EXPECT_EQ(datedFolder(1, shot, today), u"/20261229");
    EXPECT_EQ(datedFolder(2, shot, today), u"/20090701");
    EXPECT_EQ(datedFolder(3, shot, today), u"/200907");
    EXPECT_EQ(datedFolder(0, shot, today), u"");
    EXPECT_EQ(datedFolder(7, shot, today), u"");
}

TEST(FileRules, AFolderTreeIsMadeWholeOrItsFailureIsTold)
{
    QTemporaryDir scratch;
    const QString deep = scratch.filePath(u"a/b/c"_qs);
    EXPECT_EQ(makeFolderTree(deep), FolderTreeResult::Made);
    EXPECT_TRUE(QDir(deep).exists());
    EXPECT_EQ(makeFolderTree(deep), FolderTreeResult::Made);

    support::writeFile(scratch.filePath(u"file"_qs), "a plain file");
    EXPECT_EQ(makeFolderTree(scratch.filePath(u"file/sub"_qs)), FolderTreeResult::Failed);
    EXPECT_EQ(makeFolderTree(scratch.filePath(u"file"_qs)), FolderTreeResult::Failed);
    EXPECT_EQ(makeFolderTree(QString()), FolderTreeResult::Failed);

    // The kernel's own file system refuses every new folder, to every user.
    EXPECT_EQ(makeFolderTree(u"/sys/glimmet/x"_qs), FolderTreeResult::Denied);
}

} // namespace
