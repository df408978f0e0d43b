// The index of the bookmark file's entries answers as the tree's own walks do, after every kind
// of change that a record makes: adds, moves, renames and removals, with names and ids held
// twice.

#include "bookmarks/file/bookmarkindex.h"
#include "bookmarks/file/bookmarkfile.h"
#include "bookmarks/file/collectionobject.h"
#include "bookmarks/file/ffbkmobject.h"

#include <gtest/gtest.h>

using namespace bookmarks;
using syncmodel::S_OK;

namespace {

// News holds two folders named Sport, of which only the second holds Results. The id b1 is held
// by A in the first Sport and by C directly in News, which the search for an id finds first.
const QByteArray kFile = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                         "<DT><H3 ID=\"f-news\">News</H3>\n<DL><p>\n"
                         "<DT><H3 ID=\"f-sport1\">Sport</H3>\n<DL><p>\n"
                         "<DT><A HREF=\"http://a.example/\" ID=\"b1\">A</A>\n"
                         "</DL><p>\n"
                         "<DT><H3 ID=\"f-sport2\">Sport</H3>\n<DL><p>\n"
                         "<DT><H3 ID=\"f-results\">Results</H3>\n<DL><p>\n"
                         "<DT><A HREF=\"http://b.example/\" ID=\"b2\">B</A>\n"
                         "</DL><p>\n"
                         "</DL><p>\n"
                         "<DT><A HREF=\"http://c.example/\" ID=\"b1\">C</A>\n"
                         "</DL><p>\n"
                         "<DT><H3 ID=\"f-travel\">Travel</H3>\n<DL><p>\n"
                         "</DL><p>\n"
                         "</DL><p>\n";

const QStringList kIds = {u"f-news"_qs,   u"f-sport1"_qs, u"f-sport2"_qs, u"f-results"_qs,
                          u"f-travel"_qs, u"b1"_qs,       u"b2"_qs,       u"f-added"_qs,
                          u"nothing"_qs,  QString()};
const QStringList kPaths = {
    u"\\News"_qs,   u"\\News\\Sport"_qs,   u"News\\Sport\\Results"_qs, u"\\News\\Sport\\Results"_qs,
    u"\\Travel"_qs, u"\\Travel\\Sport"_qs, u"\\Travel\\Added"_qs,      u"\\"_qs,
    QString()};

class BookmarkIndex : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ParseBookmarkBytes(kFile, m_list).usable());
        m_top = FirstFolderList(m_list);
        ASSERT_TRUE(m_top);
        m_index.Build(m_top);
    }

    CCollectionObject* folder(const QString& id) const
    {
        return dynamic_cast<CCollectionObject*>(m_index.EntryOf(id));
    }

    /// Every id's holder and entry, and every path's folder, as the tree's walks find them.
    void expectAsTheTree() const
    {
        for (const QString& id : kIds) {
            SCOPED_TRACE(id.toStdString());
            CCollectionObject* holder = m_top->FindParentOfId(id);
            EXPECT_EQ(m_index.HolderOf(id, m_top), holder);
            EXPECT_EQ(m_index.EntryOf(id), holder ? holder->FindChildById(id) : nullptr);
        }
        for (const QString& path : kPaths) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(m_index.FolderOfPath(m_top, path), m_top->FindFolderByPath(path));
        }
    }

    syncmodel::CXMLObjectArray m_list;
    CCollectionObject* m_top = nullptr;
    CBookmarkIndex m_index;
};

} // namespace

TEST_F(BookmarkIndex, AnswersAsTheTreeAfterEachChange)
{
    expectAsTheTree();
    EXPECT_EQ(m_index.HolderOf(u"b2"_qs, folder(u"f-news"_qs)), folder(u"f-results"_qs));
    EXPECT_EQ(m_index.HolderOf(u"b2"_qs, folder(u"f-travel"_qs)), nullptr);

    CCollectionObject* travel = folder(u"f-travel"_qs);
    CCollectionObject* added =
        dynamic_cast<CCollectionObject*>(travel->GetChild(travel->FindOrAddFolder(u"Added"_qs)));
    added->SetId(u"f-added"_qs);
    m_index.Added(travel, added);
    m_index.Added(added, added->GetChild(added->AddBookmark(u"D"_qs, u"http://d.example/"_qs)));
    expectAsTheTree();

    // The second Sport moves out of News: the path \News\Sport\Results goes with it.
    CCollectionObject* news = folder(u"f-news"_qs);
    ASSERT_EQ(news->MoveChild(u"f-sport2"_qs, travel), S_OK);
    m_index.Moved(u"f-sport2"_qs, travel);
    expectAsTheTree();

    folder(u"f-sport1"_qs)->m_name = u"Football"_qs;
    m_index.Renamed(folder(u"f-sport1"_qs));
    expectAsTheTree();

    // Removing a folder forgets what it held; an id held twice is found in its other place
    // once the index is built again.
    for (const QString& id : {u"f-sport2"_qs, u"f-added"_qs, u"b1"_qs}) {
        CCollectionObject* holder = m_index.HolderOf(id, m_top);
        ASSERT_TRUE(holder) << id.toStdString();
        const bool heldTwice = m_index.HeldTwice(id);
        EXPECT_EQ(heldTwice, id == u"b1");
        m_index.Removing(id);
        ASSERT_EQ(holder->RemoveById(id), S_OK);
        if (heldTwice)
            m_index.Build(m_top);
        expectAsTheTree();
    }
    EXPECT_EQ(m_index.HolderOf(u"b1"_qs, m_top), folder(u"f-sport1"_qs));
}

TEST_F(BookmarkIndex, ASecondFolderOfTheSameNameIsFoundOnceTheFirstHasGone)
{
    CCollectionObject* news = folder(u"f-news"_qs);
    m_index.Removing(u"f-sport1"_qs);
    ASSERT_EQ(news->RemoveById(u"f-sport1"_qs), S_OK);
    EXPECT_EQ(m_index.FolderOfPath(m_top, u"\\News\\Sport"_qs), folder(u"f-sport2"_qs));
    expectAsTheTree();
}
