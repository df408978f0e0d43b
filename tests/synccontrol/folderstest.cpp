// The SyncML folder lists: paths and identifiers both ways, the phone's folders that name each
// other as parents, and an index that follows the list.

#include "syncmodel/setup/devinfrecords.h"

#include <gtest/gtest.h>

using namespace syncmodel;

namespace {

void addFolder(CSyncMLFolders& folders, const QString& uid, const QString& name,
               const QString& parent)
{
    folders.CreateList();
    auto folder = std::make_unique<CSyncMLFolderInfo>();
    folder->FolderUID = uid;
    folder->FolderName = name;
    folder->ParentUID = parent;
    folders.Folders->Add(std::move(folder));
}

/// A under the root, B and X\C under A.
class FoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addFolder(folders, u"a"_qs, u"A"_qs, u"/"_qs);
        addFolder(folders, u"b"_qs, u"B"_qs, u"a"_qs);
        addFolder(folders, u"x"_qs, u"X"_qs, u"a"_qs);
        addFolder(folders, u"c"_qs, u"C"_qs, u"x"_qs);
    }

    CSyncMLHierarchyFolders folders;
};

TEST_F(FoldersTest, PathsAndIdentifiersBothWays)
{
    for (const QString& uid : {u"a"_qs, u"b"_qs, u"c"_qs}) {
        const QString path = folders.GetPath(uid);
        EXPECT_EQ(folders.ResolvePath(path), uid) << path.toStdString();
    }
    EXPECT_EQ(folders.GetPath(u"c"_qs), u"\\A\\X\\C"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\\\A\\B"_qs), u"b"_qs);
    // A segment that is not found is passed over; the last one not found gives the root.
    EXPECT_EQ(folders.ResolvePath(u"\\A\\Q\\B"_qs), u"b"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\A\\Q"_qs), u"/"_qs);
    EXPECT_EQ(folders.ResolvePathFrom(u"\\C"_qs, u"x"_qs, false), u"c"_qs);
    for (const QString& uid : {u"/"_qs, QString(), u"nowhere"_qs})
        EXPECT_EQ(folders.GetPath(uid), u"\\"_qs);
}

TEST_F(FoldersTest, MarkedFoldersArePassedOverOnRequest)
{
    addFolder(folders, u"b2"_qs, u"B"_qs, u"a"_qs);
    folders.FindByUID(u"b"_qs)->Working[1] = 1;
    EXPECT_EQ(folders.ResolvePathFrom(u"\\A\\B"_qs, u"/"_qs, false), u"b"_qs);
    EXPECT_EQ(folders.ResolvePathFrom(u"\\A\\B"_qs, u"/"_qs, true), u"b2"_qs);
}

TEST_F(FoldersTest, ParentCyclesEndTheWalk)
{
    addFolder(folders, u"p"_qs, u"P"_qs, u"q"_qs);
    addFolder(folders, u"q"_qs, u"Q"_qs, u"p"_qs);
    addFolder(folders, u"self"_qs, u"S"_qs, u"self"_qs);
    EXPECT_EQ(folders.GetPath(u"p"_qs), u"\\Q\\P"_qs);
    EXPECT_EQ(folders.GetPath(u"self"_qs), u"\\S"_qs);
}

TEST_F(FoldersTest, ReplacingAnIdentifierRenamesItAsParentToo)
{
    folders.ReplaceUID(u"a"_qs, u"a-new"_qs);
    EXPECT_EQ(folders.FindByUID(u"a"_qs), nullptr);
    EXPECT_EQ(folders.FindByUID(u"b"_qs)->ParentUID, u"a-new"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\A\\X\\C"_qs), u"c"_qs);
}

TEST_F(FoldersTest, ReplacedIdentifiersAreFoundAtOnceAsFoldersAndParents)
{
    addFolder(folders, u"self"_qs, u"S"_qs, u"self"_qs);
    auto head = std::make_unique<CSyncMLFolderInfo>();
    head->FolderUID = u"h"_qs;
    head->FolderName = u"H"_qs;
    head->ParentUID = u"a"_qs;
    folders.AddAtHead(std::move(head));

    // Twice in a row, as a phone's Map renames a local name and a later one the phone's id.
    folders.ReplaceUID(u"a"_qs, u"a1"_qs);
    folders.ReplaceUID(u"a1"_qs, u"a2"_qs);
    EXPECT_EQ(folders.FindByUID(u"a1"_qs), nullptr);
    ASSERT_NE(folders.FindByUID(u"a2"_qs), nullptr);
    for (const QString& uid : {u"b"_qs, u"x"_qs, u"h"_qs})
        EXPECT_EQ(folders.FindByUID(uid)->ParentUID, u"a2"_qs) << uid.toStdString();
    EXPECT_EQ(folders.ResolvePath(u"\\A\\H"_qs), u"h"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\A\\X\\C"_qs), u"c"_qs);
    EXPECT_EQ(folders.GetPath(u"c"_qs), u"\\A\\X\\C"_qs);

    // A folder that names itself as its parent takes the new identifier only as its own.
    folders.ReplaceUID(u"self"_qs, u"self2"_qs);
    ASSERT_NE(folders.FindByUID(u"self2"_qs), nullptr);
    EXPECT_EQ(folders.FindByUID(u"self2"_qs)->ParentUID, u"self"_qs);

    // The list read again gives the same answers.
    folders.Reindex();
    EXPECT_EQ(folders.ResolvePath(u"\\A\\X\\C"_qs), u"c"_qs);
    EXPECT_EQ(folders.FindByUID(u"x"_qs)->ParentUID, u"a2"_qs);
}

TEST_F(FoldersTest, TheIndexFollowsAddedAndEditedFolders)
{
    EXPECT_EQ(folders.ResolvePath(u"\\A\\B"_qs), u"b"_qs);
    addFolder(folders, u"d"_qs, u"D"_qs, u"b"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\A\\B\\D"_qs), u"d"_qs);

    // A folder renamed in place is found again once the list is told.
    folders.FindByUID(u"d"_qs)->FolderName = u"E"_qs;
    EXPECT_EQ(folders.ResolvePath(u"\\A\\B\\D"_qs), u"/"_qs);
    folders.Reindex();
    EXPECT_EQ(folders.ResolvePath(u"\\A\\B\\E"_qs), u"d"_qs);

    folders.Reset();
    EXPECT_EQ(folders.ResolvePath(u"\\A"_qs), u"/"_qs);
    EXPECT_EQ(folders.FindByUID(u"a"_qs), nullptr);
}

TEST_F(FoldersTest, AFolderGivenAnotherPlaceIsFoundThereAtOnceAndNoLongerWhereItWas)
{
    addFolder(folders, u"d"_qs, u"D"_qs, u"b"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\A\\B\\D"_qs), u"d"_qs);
    folders.SetPlace(*folders.FindByUID(u"d"_qs), u"a"_qs, u"E"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\A\\E"_qs), u"d"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\A\\B\\D"_qs), u"/"_qs);
    // Back where it was, it is found there again, before a folder of that name put there later.
    addFolder(folders, u"x"_qs, u"D"_qs, u"b"_qs);
    folders.SetPlace(*folders.FindByUID(u"d"_qs), u"b"_qs, u"D"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\A\\B\\D"_qs), u"d"_qs);
    EXPECT_EQ(folders.GetPath(u"d"_qs), u"\\A\\B\\D"_qs);
}

TEST_F(FoldersTest, AFolderPutAtTheHeadIsFoundBeforeTheOthersAndMovesNoneOfThem)
{
    // Looked up before and after, so that the index is made first and then follows the list.
    EXPECT_EQ(folders.ResolvePath(u"\\A\\B"_qs), u"b"_qs);
    const auto atHead = [&](const QString& uid, const QString& name, const QString& parent) {
        auto folder = std::make_unique<CSyncMLFolderInfo>();
        folder->FolderUID = uid;
        folder->FolderName = name;
        folder->ParentUID = parent;
        folders.AddAtHead(std::move(folder));
    };
    atHead(u"b2"_qs, u"B"_qs, u"a"_qs);
    addFolder(folders, u"e"_qs, u"E"_qs, u"b2"_qs);
    atHead(u"b3"_qs, u"B"_qs, u"a"_qs);

    EXPECT_EQ(folders.Folders->GetAt<CSyncMLFolderInfo>(0)->FolderUID, u"b3"_qs);
    EXPECT_EQ(folders.Folders->GetAt<CSyncMLFolderInfo>(1)->FolderUID, u"b2"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\A\\B"_qs), u"b3"_qs);
    EXPECT_EQ(folders.ResolvePathFrom(u"\\A\\B"_qs, u"/"_qs, false), u"b3"_qs);
    folders.FindByUID(u"b3"_qs)->Working[1] = 1;
    EXPECT_EQ(folders.ResolvePathFrom(u"\\A\\B"_qs, u"/"_qs, true), u"b2"_qs);
    for (const QString& uid : {u"a"_qs, u"b"_qs, u"x"_qs, u"c"_qs, u"b2"_qs, u"e"_qs, u"b3"_qs}) {
        ASSERT_NE(folders.FindByUID(uid), nullptr) << uid.toStdString();
        EXPECT_EQ(folders.FindByUID(uid)->FolderUID, uid);
    }
    EXPECT_EQ(folders.GetPath(u"e"_qs), u"\\A\\B\\E"_qs);
    EXPECT_EQ(folders.ResolvePath(u"\\A\\X\\C"_qs), u"c"_qs);
}

TEST(FolderListTest, AddFolderKeepsTheFirstSegmentOnce)
{
    CSyncMLFolders folders;
    EXPECT_EQ(folders.AddFolder(u"7"_qs, u"\\Inbox\\Sub"_qs, u"inbox"_qs), 0);
    EXPECT_EQ(folders.AddFolder(u"7"_qs, u"\\Other"_qs, u"other"_qs), 0);
    ASSERT_EQ(folders.Folders->GetSize(), 1);
    const CSyncMLFolderInfo* folder = folders.FindByUID(u"7"_qs);
    EXPECT_EQ(folder->FolderName, u"Inbox"_qs);
    EXPECT_EQ(folder->ParentUID, u"/"_qs);
    EXPECT_EQ(folders.FindByType(u"INBOX"_qs), folder);
    EXPECT_EQ(folders.FindByName(u"inbox"_qs), folder);
    EXPECT_EQ(folders.CreateList(), 1);
}

TEST(SessionInfoTest, FoundByDataType)
{
    CSyncMLStateInfo state;
    EXPECT_EQ(state.FindSessionInfo(0x2), nullptr);
    EXPECT_EQ(state.CreateSessionInfoList(), 0);
    for (std::uint16_t type : {0x300, 0x2}) {
        auto info = std::make_unique<CSyncMLSetupSessionInfo>();
        info->DataType = type;
        state.Sessions->Add(std::move(info));
    }
    ASSERT_NE(state.FindSessionInfo(0x2), nullptr);
    EXPECT_EQ(state.FindSessionInfo(0x2)->DataType, 0x2);
    EXPECT_EQ(state.FindSessionInfo(0x11), nullptr);
}

} // namespace
