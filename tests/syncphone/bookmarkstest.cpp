// Bookmarks and their folders for the phone: folder commands, the parents that the commands
// name, those found only at the end of the writes, and the feed root that is never touched.

#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/controller/controller.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/commands/mapobject.h"
#include "syncml/objects/itemobject.h"
#include "syncml/objects/metaobject.h"

#include "syncmodel/setup/devinfrecords.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "platform/event.h"

#include "platform/storage/memorystream.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace duzezudaruzi;

namespace {

// The data type that WriteSource2, UpdateSource2 and the reader are given for bookmarks.
constexpr std::int16_t kBookmarks = 5;
// What WriteSource2 returns for a record it has taken. The call that ends the writes returns 0
// instead.
constexpr std::int32_t kTaken = 3;
const QString kFolderType = u"application/vnd.omads-folder+xml"_qs;

// Plays both sides of a session without a connection: write() hands in records as the synchronizer
// does, and the helpers below fill in what the phone would answer. The tests then read the
// commands and folder trees of the bookmarks' session.
class BookmarksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto bookmarks = std::make_unique<CSMLSyncSession>();
        bookmarks->m_wDataType = 0x20;
        bookmarks->m_nSyncMode = 1;
        // The pointer is taken before the move, since the session owns the object afterwards and
        // the local unique_ptr is empty.
        m_bookmarks = bookmarks.get();
        m_session.AddSyncSession(std::move(bookmarks));
        m_application->BindEngineSession(&m_session, 1, nullptr);
        m_application->Init2(nullptr, nullptr, nullptr);
    }

    // Queues one record. Action 1 adds and 3 deletes. The lines are placed directly before
    // END:VBKM, so the last of them needs its own line end. For a delete the uid is the phone's
    // identifier of the record.
    void write(std::int16_t action, const QByteArray& lines, const QByteArray& uid = "pc-1")
    {
        // The synchronizer's bookmarks come in a container of the same name.
        auto stream =
            platform::createMemoryStream("BEGIN:VBKM\r\nVERSION:1.0\r\nBEGIN:VBKM\r\nUID:" + uid
                                         + "\r\n" + lines + "END:VBKM\r\nEND:VBKM\r\n");
        EXPECT_EQ(m_application->WriteSource2(nullptr, stream.get(), kBookmarks, action, {}),
                  kTaken);
    }

    // Gives null if the entry is of another class, and item() uses the result without a check, so
    // a test asserts the size of the list before it asks for an entry.
    static syncml::CSMLARDBaseObject* command(CNamedObjectArray& list, int index)
    {
        return dynamic_cast<syncml::CSMLARDBaseObject*>(list.GetAt(index));
    }

    static const syncml::CSMLItemObject& item(CNamedObjectArray& list, int index)
    {
        return *command(list, index)->GetItems()->GetAt(0);
    }

    // The data is taken with its length and not as a C string, so zero bytes would not cut it
    // short.
    static QByteArray dataOf(const syncml::CSMLItemObject& item)
    {
        return QByteArray(reinterpret_cast<const char*>(item.GetData().GetData()),
                          item.GetData().GetLength());
    }

    /// The phone maps the local names of the folders it added to its own identifiers, and the
    /// synchronizer asks for the pairs once the phone has answered.
    void takeThePhonesIdentifiers(const std::vector<std::pair<QString, QString>>& localToPhone)
    {
        // The Map items and the event have to be there before UpdateSource2 is called, since that
        // call is what takes the pairs over into the folder trees.
        mapOnly(localToPhone);
        auto pairs = platform::createMemoryStream();
        EXPECT_EQ(m_application->UpdateSource2(nullptr, pairs.get(), kBookmarks, 0, {}), 0);
    }

    /// The phone accepted the record sent under `local` and gave it `phone`: the record as the
    /// synchronizer is told of it, its UID first and then its lines.
    QStringList answer(const QString& local, const QString& phone)
    {
        // The change is found by the local name it was sent under, such as ./b, not by the
        // synchronizer's UID.
        CEntryStatusObject* change = m_bookmarks->m_EntryStatuses.FindByEntryKey(local);
        EXPECT_NE(change, nullptr);
        // EXPECT_NE records the failure but does not stop, so the null pointer has to be caught
        // here.
        if (!change)
            return {};
        change->m_hrStatus = 0;
        change->m_strEntryID = phone;
        // The question holds nothing but the UID. UpdateSource2 writes its answer into the same
        // stream, so the stream has to be rewound before it is read.
        auto asked =
            platform::createMemoryStream("BEGIN:VBKM\r\nVERSION:1.0\r\nBEGIN:VBKM\r\nUID:"
                                         + local.toUtf8() + "\r\nEND:VBKM\r\nEND:VBKM\r\n");
        EXPECT_EQ(m_application->UpdateSource2(nullptr, asked.get(), kBookmarks, 1, {}), 0);
        syncmodel::CvStream reader(asked.get());
        reader.Rewind();
        int read = 0;
        const auto entry = reader.ReadEntry(kBookmarks, &read);
        QStringList lines;
        // An answer that cannot be read gives an empty list; a caller that picks a line by its
        // index has to check for that first.
        if (!entry)
            return lines;
        lines << entry->GetUid()->GetValue();
        for (int i = 0; i < entry->GetData()->GetCount(); ++i)
            lines << entry->GetData()->GetAt(i)->GetName() + u':'
                         + entry->GetData()->GetAt(i)->GetValue();
        return lines;
    }

    /// The phone's Map items, given without asking for the pairs.
    void mapOnly(const std::vector<std::pair<QString, QString>>& localToPhone)
    {
        // The session's array gets plain pointers. They stay valid while m_maps grows, because the
        // vector moves its unique_ptrs and not the items they point to.
        for (const auto& [local, phone] : localToPhone) {
            auto& map = m_maps.emplace_back(std::make_unique<syncml::CSMLMapItemObject>());
            // The target is the local name and the source the phone's identifier, seen from the
            // phone, which sends the Map.
            map->SetTargetLocURI(local);
            map->SetSourceLocURI(phone);
            m_bookmarks->m_IncomingMapItemArray.Add(map.get());
        }
        m_answered.set();
    }

    // The folder tree and its list may not exist until a folder is known, and both cases count as
    // zero.
    int folderCount() const
    {
        const auto& folders = m_bookmarks->m_pFolders;
        return folders && folders->Folders ? folders->Folders->GetSize() : 0;
    }

    /// The phone's Map items, which the session's list only borrows.
    std::vector<std::unique_ptr<syncml::CSMLMapItemObject>> m_maps;
    platform::NamedEvent m_answered{u"Kavrel.Quenlo.SyncML.UpdateSource2.Event"_qs};
    // Members are destroyed from the last to the first: the application goes before the session it
    // is bound to, and the session before the Map items that its list borrows.
    CSMLEngineSession m_session;
    CSMLSyncSession* m_bookmarks = nullptr;
    platform::ComponentPtr<CSynchApp2> m_application{new CSynchApp2};
};

TEST_F(BookmarksTest, ABookmarkInAFolderAddedBeforeItNamesItsLocalNameAsParent)
{
    // Local names are handed out in the order of the writes, over folders and bookmarks alike:
    // this folder becomes ./b, the next record ./c, and so on. A path of a single backslash means
    // the top.
    write(1, "X-VOSSA-TYPE:FOLDER\r\nTITLE:News\r\nX-VOSSA-PARENTPATH:\\\r\n");
    write(1,
          "X-VOSSA-TYPE:BOOKMARK\r\nTITLE:Daily\r\nURL:http://example.org/\r\n"
          "X-VOSSA-PARENTPATH:\\News\r\n",
          "pc-2");

    // Folders are queued in a list of their own, apart from the bookmarks.
    ASSERT_EQ(m_bookmarks->m_OutgoingHierarchyAddArray.GetSize(), 1);
    EXPECT_EQ(m_bookmarks->m_bHierarchyAddPending, 1);
    const syncml::CSMLItemObject& folder = item(m_bookmarks->m_OutgoingHierarchyAddArray, 0);
    EXPECT_EQ(command(m_bookmarks->m_OutgoingHierarchyAddArray, 0)->GetMeta()->GetType(),
              kFolderType);
    EXPECT_EQ(folder.GetSourceLocURI(), u"./b"_qs);
    EXPECT_EQ(folder.GetTargetParentLocURI(), u"/"_qs);
    EXPECT_TRUE(dataOf(folder).startsWith("<Folder>")) << dataOf(folder).toStdString();
    EXPECT_TRUE(dataOf(folder).contains("News")) << dataOf(folder).toStdString();

    ASSERT_EQ(m_bookmarks->m_OutgoingAddArray.GetSize(), 1);
    const syncml::CSMLItemObject& bookmark = item(m_bookmarks->m_OutgoingAddArray, 0);
    EXPECT_EQ(command(m_bookmarks->m_OutgoingAddArray, 0)->GetMeta()->GetType(),
              u"text/x-vbookmark"_qs);
    // The phone has given the folder no identifier yet, so the bookmark names it by its local name
    // and carries the mark that says the parent is still pending.
    EXPECT_EQ(bookmark.GetTargetParentLocURI(), u"./b"_qs);
    EXPECT_TRUE(bookmark.GetParentPendingMark());
    EXPECT_TRUE(dataOf(bookmark).startsWith("BEGIN:VBKM\r\nVERSION:1.0\r\n"))
        << dataOf(bookmark).toStdString();
    // The type and the parent travel in the item and its meta data, so the synchronizer's own
    // X-VOSSA lines must not reach the phone.
    EXPECT_FALSE(dataOf(bookmark).contains("X-VOSSA")) << dataOf(bookmark).toStdString();
}

TEST_F(BookmarksTest, TheRootPathIsTheFeedRootForFeedsAndTheTreesRootForBookmarks)
{
    write(1, "X-VOSSA-TYPE:RSS_FEED\r\nTITLE:Feed\r\nX-VOSSA-PARENTPATH:\\\r\n");
    write(1, "X-VOSSA-TYPE:BOOKMARK\r\nTITLE:Link\r\nX-VOSSA-PARENTPATH:\\\r\n");
    // A parent given by its UID is used as it is, although no folder with that identifier was
    // known before.
    write(1, "X-VOSSA-TYPE:BOOKMARK\r\nTITLE:Known\r\nX-VOSSA-PARENT-UID:4711\r\n"
             "X-VOSSA-PARENTPATH:\\Work\r\n");
    ASSERT_EQ(m_bookmarks->m_OutgoingAddArray.GetSize(), 3);
    EXPECT_EQ(item(m_bookmarks->m_OutgoingAddArray, 0).GetTargetParentLocURI(), u"50000"_qs);
    EXPECT_EQ(item(m_bookmarks->m_OutgoingAddArray, 1).GetTargetParentLocURI(), u"/"_qs);
    EXPECT_EQ(item(m_bookmarks->m_OutgoingAddArray, 2).GetTargetParentLocURI(), u"4711"_qs);
    // The phone's folder that a bookmark named is a folder of the tree now.
    ASSERT_EQ(folderCount(), 1);
    EXPECT_EQ(m_bookmarks->m_pFolders->FindByUID(u"4711"_qs)->FolderName, u"Work"_qs);
}

TEST_F(BookmarksTest, AParentThatARecordNamesIsAFolderAndSoAreTheFoldersAddedInIt)
{
    write(1, "X-VOSSA-TYPE:BOOKMARK\r\nTITLE:Wiki\r\nX-VOSSA-PARENT-UID:4711\r\n"
             "X-VOSSA-PARENTPATH:\\Work\r\n");
    write(1,
          "X-VOSSA-TYPE:FOLDER\r\nTITLE:Deep\r\nX-VOSSA-PARENT-UID:4711\r\n"
          "X-VOSSA-PARENTPATH:\\Work\r\n",
          "pc-2");
    // The parent of a feed belongs to a second tree, m_pRssFolders, and its type there is
    // RSS_FOLDER instead of FOLDER.
    write(1,
          "X-VOSSA-TYPE:RSS_FEED\r\nTITLE:Feed\r\nX-VOSSA-PARENT-UID:4712\r\n"
          "X-VOSSA-PARENTPATH:\\Daily\r\n",
          "pc-3");

    const syncmodel::CSyncMLFolderInfo* work = m_bookmarks->m_pFolders->FindByUID(u"4711"_qs);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->FolderType, u"FOLDER"_qs);
    const syncmodel::CSyncMLFolderInfo* deep = m_bookmarks->m_pFolders->FindByName(u"Deep"_qs);
    ASSERT_NE(deep, nullptr);
    // The folder's parent is the one that the bookmark before it introduced, so the new folder is
    // hung below 4711 and not at the top.
    EXPECT_EQ(deep->ParentUID, u"4711"_qs);
    EXPECT_EQ(deep->FolderType, u"FOLDER"_qs);
    ASSERT_NE(m_bookmarks->m_pRssFolders, nullptr);
    const syncmodel::CSyncMLFolderInfo* daily = m_bookmarks->m_pRssFolders->FindByUID(u"4712"_qs);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->FolderType, u"RSS_FOLDER"_qs);
}

TEST_F(BookmarksTest, AParentFoundOnlyLaterIsLinkedByTheEndCall)
{
    write(1, "X-VOSSA-TYPE:BOOKMARK\r\nTITLE:Early\r\nX-VOSSA-PARENTPATH:\\Later\r\n");
    ASSERT_EQ(m_bookmarks->m_OutgoingAddArray.GetSize(), 1);
    // The path leads to no known folder yet. The bookmark is queued under the root for now, and
    // m_bParentResolved at 0 marks it for the second look at the end of the writes.
    EXPECT_EQ(item(m_bookmarks->m_OutgoingAddArray, 0).GetTargetParentLocURI(), u"/"_qs);
    EXPECT_EQ(command(m_bookmarks->m_OutgoingAddArray, 0)->GetEntryStatus()->m_bParentResolved, 0);

    write(1, "X-VOSSA-TYPE:FOLDER\r\nTITLE:Later\r\nX-VOSSA-PARENTPATH:\\\r\n", "pc-2");
    EXPECT_EQ(folderCount(), 1);
    EXPECT_EQ(m_bookmarks->m_OutgoingHierarchyAddArray.GetSize(), 1);

    // The controller is local to the test while the application belongs to the fixture and lives
    // longer, so it is detached again after the call.
    CSMLController controller(platform::WindowHandle(), nullptr, nullptr, nullptr);
    m_application->AttachController(&controller);
    m_application->BindEngineSession(&m_session, 1, nullptr);
    // The end of the writes is a call without a stream, with 16 as the type and 0 as the action.
    EXPECT_EQ(m_application->WriteSource2(nullptr, nullptr, 16, 0, {}), 0);
    m_application->AttachController(nullptr);
    // The command already queued is changed in place. The bookmark was written first and took ./b,
    // so the folder is ./c.
    EXPECT_EQ(item(m_bookmarks->m_OutgoingAddArray, 0).GetTargetParentLocURI(), u"./c"_qs);
    EXPECT_TRUE(item(m_bookmarks->m_OutgoingAddArray, 0).GetParentPendingMark());
    EXPECT_EQ(command(m_bookmarks->m_OutgoingAddArray, 0)->GetEntryStatus()->m_bParentResolved, 1);
    // The answer for the synchronizer names the folder that the bookmark went to.
    EXPECT_EQ(command(m_bookmarks->m_OutgoingAddArray, 0)->GetEntryStatus()->m_strPhoneParentID,
              u"./c"_qs);
}

TEST_F(BookmarksTest, DeletedFoldersGoApartAndTheFeedRootStays)
{
    // A folder without a title has no name to be found by: it does not join the tree, but its add
    // command goes out all the same, with no data.
    write(1, "X-VOSSA-TYPE:FOLDER\r\nX-VOSSA-PARENTPATH:\\\r\n");
    EXPECT_EQ(folderCount(), 0);
    ASSERT_EQ(m_bookmarks->m_OutgoingHierarchyAddArray.GetSize(), 1);
    EXPECT_EQ(item(m_bookmarks->m_OutgoingHierarchyAddArray, 0).GetData().GetLength(), 0);

    // The UID is that of the feed root, so no delete command may come of it. The two deletes after
    // it show that other folders and bookmarks do go out, each in its own list.
    write(3, "X-VOSSA-TYPE:RSS_FOLDER\r\n", "50000");
    write(3, "X-VOSSA-TYPE:FOLDER\r\n", "17");
    write(3, "X-VOSSA-TYPE:BOOKMARK\r\n", "18");
    ASSERT_EQ(m_bookmarks->m_OutgoingHierarchyDeleteArray.GetSize(), 1);
    EXPECT_EQ(item(m_bookmarks->m_OutgoingHierarchyDeleteArray, 0).GetTargetLocURI(), u"17"_qs);
    EXPECT_EQ(command(m_bookmarks->m_OutgoingHierarchyDeleteArray, 0)->GetMeta()->GetType(),
              kFolderType);
    ASSERT_EQ(m_bookmarks->m_OutgoingDeleteArray.GetSize(), 1);
    EXPECT_EQ(item(m_bookmarks->m_OutgoingDeleteArray, 0).GetTargetLocURI(), u"18"_qs);
    // One for the add and three for the deletes: the delete of the feed root still gets its status
    // entry although nothing is sent for it.
    EXPECT_EQ(m_bookmarks->m_EntryStatuses.GetSize(), 4);
}

TEST_F(BookmarksTest, AFolderThePhoneTookIsAnsweredWithItsPlaceEvenOnACycle)
{
    write(1, "X-VOSSA-TYPE:FOLDER\r\nTITLE:Europe\r\nX-VOSSA-PARENTPATH:\\\r\n", "pc-1");
    write(1, "X-VOSSA-TYPE:FOLDER\r\nTITLE:Trips\r\nX-VOSSA-PARENTPATH:\\Europe\r\n", "pc-2");
    ASSERT_EQ(m_bookmarks->m_OutgoingHierarchyAddArray.GetSize(), 2);
    EXPECT_EQ(item(m_bookmarks->m_OutgoingHierarchyAddArray, 1).GetTargetParentLocURI(), u"./b"_qs);

    // The phone maps both and accepts them.
    takeThePhonesIdentifiers({{u"./b"_qs, u"1001"_qs}, {u"./c"_qs, u"1002"_qs}});
    ASSERT_NE(m_bookmarks->m_pFolders->FindByUID(u"1002"_qs), nullptr);
    // Taking the pairs replaces the local name in the children as well: the parent of Trips was
    // ./b and is now 1001.
    EXPECT_EQ(m_bookmarks->m_pFolders->FindByUID(u"1002"_qs)->ParentUID, u"1001"_qs);

    // The change record still names the parent by its local name, as for a phone that maps
    // only after the final: the answer names it as the phone does.
    EXPECT_EQ(answer(u"./c"_qs, u"1002"_qs),
              (QStringList{u"1002"_qs, u"X-VOSSA-TYPE:FOLDER"_qs, u"X-VOSSA-PARENT-UID:1001"_qs,
                           u"X-VOSSA-PARENTPATH:\\Europe"_qs, u"TITLE:Trips"_qs}));

    // Parents that run in a circle end the path.
    m_bookmarks->m_pFolders->FindByUID(u"1001"_qs)->ParentUID = u"1002"_qs;
    m_bookmarks->m_pFolders->Reindex();
    const QStringList circle = answer(u"./b"_qs, u"1001"_qs);
    ASSERT_FALSE(circle.isEmpty());
    // From Europe the way up goes to Trips and then back to Europe, where it stops, so Trips is
    // the whole path. The line is at 2 and not at 3 as above, because Europe was sent to the top
    // and no parent UID comes before it.
    EXPECT_EQ(circle.at(2), u"X-VOSSA-PARENTPATH:\\Trips"_qs);
}

TEST_F(BookmarksTest, TwoNewFoldersOfOneNameAtTheTopAreEachKnownByThePhonesIdentifier)
{
    // Known to the session, each folder's answer names it to the synchronizer.
    write(1, "X-VOSSA-TYPE:FOLDER\r\nTITLE:Twin\r\nX-VOSSA-PARENTPATH:\\\r\n", "pc-1");
    write(1, "X-VOSSA-TYPE:FOLDER\r\nTITLE:Twin\r\nX-VOSSA-PARENTPATH:\\\r\n", "pc-2");
    ASSERT_EQ(m_bookmarks->m_OutgoingHierarchyAddArray.GetSize(), 2);
    // Name and parent are the same for both, so a tree that told folders apart by those two would
    // hold just one.
    EXPECT_EQ(folderCount(), 2);

    takeThePhonesIdentifiers({{u"./b"_qs, u"1001"_qs}, {u"./c"_qs, u"1002"_qs}});
    for (const QString& phone : {u"1001"_qs, u"1002"_qs}) {
        SCOPED_TRACE(phone.toStdString());
        const syncmodel::CSyncMLFolderInfo* taken = m_bookmarks->m_pFolders->FindByUID(phone);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->FolderName, u"Twin"_qs);
        EXPECT_EQ(taken->ParentUID, u"/"_qs);
    }
}

TEST_F(BookmarksTest, ABookmarkInAFolderAddedInThisRunNamedByItsLocalNameWaitsForThatFolder)
{
    // Two folders of one name: only the local name tells the bookmark's folder apart.
    write(1, "X-VOSSA-TYPE:FOLDER\r\nTITLE:Twin\r\nX-VOSSA-PARENTPATH:\\\r\n", "pc-1");
    write(1, "X-VOSSA-TYPE:FOLDER\r\nTITLE:Twin\r\nX-VOSSA-PARENTPATH:\\\r\n", "pc-2");
    // The first two parents are local names of this run and have to wait for the phone's
    // identifier. 4711 is no such name, so it is sent without the mark, even though the path \Twin
    // would also fit the new folders.
    const struct
    {
        const char* parent;
        const char* uid;
        bool waits;
    } bookmarks[] = {
        {"./b", "pc-3", true},
        {"./c", "pc-4", true},
        {"4711", "pc-5", false},
    };
    for (const auto& bookmark : bookmarks) {
        write(1,
              "X-VOSSA-TYPE:BOOKMARK\r\nTITLE:Page\r\nURL:http://page.example/\r\n"
              "X-VOSSA-PARENT-UID:"
                  + QByteArray(bookmark.parent) + "\r\nX-VOSSA-PARENTPATH:\\Twin\r\n",
              bookmark.uid);
    }
    ASSERT_EQ(m_bookmarks->m_OutgoingAddArray.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(bookmarks[i].parent);
        const syncml::CSMLItemObject& sent = item(m_bookmarks->m_OutgoingAddArray, i);
        EXPECT_EQ(sent.GetTargetParentLocURI(), QString::fromLatin1(bookmarks[i].parent));
        EXPECT_EQ(sent.GetParentPendingMark(), bookmarks[i].waits);
    }

    // The phone maps the folders only after the records went out; each bookmark's answer names
    // its own folder by the phone's identifier, with the folder's path.
    mapOnly({{u"./b"_qs, u"1001"_qs}, {u"./c"_qs, u"1002"_qs}});
    // The folders took ./b and ./c, so the bookmarks are ./d and ./e. The second is asked for
    // first, so the right parent cannot come from the order of the answers. The pairs were not
    // asked for, and the answer has to find them in the Map items.
    EXPECT_TRUE(answer(u"./e"_qs, u"1004"_qs).contains(u"X-VOSSA-PARENT-UID:1002"_qs));
    const QStringList first = answer(u"./d"_qs, u"1003"_qs);
    EXPECT_TRUE(first.contains(u"X-VOSSA-PARENT-UID:1001"_qs)) << first.join(u' ').toStdString();
    EXPECT_TRUE(first.contains(u"X-VOSSA-PARENTPATH:\\Twin"_qs)) << first.join(u' ').toStdString();
}

TEST_F(BookmarksTest, ANewFolderGoesAheadOfAnOlderOneOfTheSameName)
{
    write(1, "X-VOSSA-TYPE:FOLDER\r\nTITLE:Twin\r\nX-VOSSA-PARENTPATH:\\\r\n", "pc-1");
    write(1, "X-VOSSA-TYPE:FOLDER\r\nTITLE:Twin\r\nX-VOSSA-PARENTPATH:\\\r\n", "pc-2");
    ASSERT_EQ(folderCount(), 2);
    // The folder written second is at the front of the list, and a search by path therefore meets
    // it before the older one.
    EXPECT_EQ(m_bookmarks->m_pFolders->Folders->GetAt<syncmodel::CSyncMLFolderInfo>(0)->FolderUID,
              u"./c"_qs);
    // A bookmark that names neither goes by its path to the newer.
    write(1, "X-VOSSA-TYPE:BOOKMARK\r\nTITLE:Page\r\nX-VOSSA-PARENTPATH:\\Twin\r\n", "pc-3");
    EXPECT_EQ(item(m_bookmarks->m_OutgoingAddArray, 0).GetTargetParentLocURI(), u"./c"_qs);
}

TEST_F(BookmarksTest, NestedFeedFoldersTakeThePhonesIdentifiers)
{
    write(1, "X-VOSSA-TYPE:RSS_FOLDER\r\nTITLE:News\r\nX-VOSSA-PARENTPATH:\\\r\n", "pc-1");
    write(1, "X-VOSSA-TYPE:RSS_FOLDER\r\nTITLE:World\r\nX-VOSSA-PARENTPATH:\\News\r\n", "pc-2");
    // The nested folder finds its new parent by the end of the writes.
    CSMLController controller(platform::WindowHandle(), nullptr, nullptr, nullptr);
    m_application->AttachController(&controller);
    m_application->BindEngineSession(&m_session, 1, nullptr);
    // Until this call the nested folder need not have its parent; the checks on the parents come
    // after it.
    EXPECT_EQ(m_application->WriteSource2(nullptr, nullptr, 16, 0, {}), 0);
    m_application->AttachController(nullptr);
    ASSERT_EQ(m_bookmarks->m_OutgoingHierarchyAddArray.GetSize(), 2);
    // A feed folder at the top goes below the feed root, not below the / that bookmark folders
    // get.
    EXPECT_EQ(item(m_bookmarks->m_OutgoingHierarchyAddArray, 0).GetTargetParentLocURI(),
              u"50000"_qs);
    EXPECT_EQ(item(m_bookmarks->m_OutgoingHierarchyAddArray, 1).GetTargetParentLocURI(), u"./b"_qs);
    EXPECT_TRUE(item(m_bookmarks->m_OutgoingHierarchyAddArray, 1).GetParentPendingMark());

    takeThePhonesIdentifiers({{u"./b"_qs, u"2001"_qs}, {u"./c"_qs, u"2002"_qs}});

    ASSERT_NE(m_bookmarks->m_pRssFolders, nullptr);
    const syncmodel::CSyncMLFolderInfo* taken = m_bookmarks->m_pRssFolders->FindByUID(u"2002"_qs);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->ParentUID, u"2001"_qs);
    // The phone's identifier replaces the local name, so the folder must no longer be found under
    // the old one.
    EXPECT_EQ(m_bookmarks->m_pRssFolders->FindByUID(u"./b"_qs), nullptr);
    // The path starts below the feed root and includes the folder itself; it can only be built if
    // the nested folder's parent was changed to 2001 together with the parent's own identifier.
    EXPECT_EQ(m_bookmarks->m_pRssFolders->GetPath(u"2002"_qs), u"\\News\\World"_qs);
    EXPECT_EQ(folderCount(), 0) << "no feed folder joins the bookmarks' tree";
}

} // namespace
