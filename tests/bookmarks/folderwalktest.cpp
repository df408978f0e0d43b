// The extension's walk of a browser folder over nodes of the test's own, so that the browser's
// calls can fail one at a time: a walk that could not see everything must never pass for a whole
// one, or the items it missed would count as deleted on the phone.

#include "pindleengine.h"

#include "sync/engines/bookmarks/extension/export/browserstrings.h"
#include "sync/engines/bookmarks/extension/export/folderwalk.h"

#include "syncmodel/results.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using namespace browserhost;
using namespace pindletest;

namespace {

// Names the one browser call that a test makes fail. Most values are given to a node through
// `FakeNode::fail`; `IsLivemark` and `TextId` are no calls on a node, so the test sets them on
// `FakeLiveBookmarks::failing` and `Tree::itemWithoutTextId` instead.
enum class Failing {
    Nothing,
    HasChildren,
    ChildCount,
    Child,
    Type,
    ItemId,
    IsLivemark,
    Title,
    Uri,
    TextId
};

// Fills the browser's string through the bound function table, so `bind` must have succeeded
// first, as `SetUpTestSuite` demands. The length passed is that of the UTF-8 bytes, not of the
// QString: "ü" counts as 2.
void setText(nsACString& container, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    pindleext::BrowserFunctions::instance().cstringSetData(container, bytes.constData(),
                                                           std::uint32_t(bytes.size()));
}

/// A node of a query result; the test owns it, so references are only counted.
class FakeNode final : public IContainerNode
{
public:
    FakeNode(std::uint32_t type, std::int64_t id, QString title, QString address = {})
        : m_type(type)
        , m_id(id)
        , m_title(std::move(title))
        , m_address(std::move(address))
    {}

    // Takes ownership and hands back a plain pointer for later use. The pointer stays good when
    // further children are added, since the vector moves only the owning pointers and not the
    // nodes.
    FakeNode* add(std::unique_ptr<FakeNode> child)
    {
        m_children.push_back(std::move(child));
        return m_children.back().get();
    }
    void fail(Failing call) { m_failing = call; }

    nsresult QueryInterface(const nsID& iid, void** result) override
    {
        // Only a folder node answers as a container. A bookmark refuses, although this class
        // implements the container calls for both.
        if (m_type != kResultFolder || !(iid == kContainerNodeId)) {
            *result = nullptr;
            return NS_ERROR_NO_INTERFACE;
        }
        // The pointer handed out carries a reference that the walk has to release; the whole-walk
        // test checks that the count is back at 0.
        AddRef();
        *result = static_cast<IContainerNode*>(this);
        return NS_OK;
    }
    std::uint32_t AddRef() override { return ++m_references; }
    // Deletes nothing at 0, as the parent's vector or the `Tree` holds the node. The count is
    // unsigned, so one release too many shows as 4294967295 and fails the check for 0 as well.
    std::uint32_t Release() override { return --m_references; }

    nsresult GetType(std::uint32_t* type) override
    {
        *type = m_type;
        // The value is filled in even when the call fails, here and in the other getters that end
        // in `answer`, except `GetHasChildren`. A walk that overlooked the result would therefore
        // carry on with a right value, and the test would notice.
        return answer(Failing::Type);
    }
    nsresult GetItemId(std::int64_t* id) override
    {
        *id = m_id;
        return answer(Failing::ItemId);
    }
    nsresult GetTitle(nsACString& title) override
    {
        setText(title, m_title);
        return answer(Failing::Title);
    }
    nsresult GetUri(nsACString& address) override
    {
        setText(address, m_address);
        return answer(Failing::Uri);
    }
    nsresult SetContainerOpen(bool) override { return NS_OK; }
    nsresult GetHasChildren(bool* has) override
    {
        // A failing host leaves the answer as it found it.
        if (m_failing != Failing::HasChildren)
            *has = !m_children.empty();
        return answer(Failing::HasChildren);
    }
    nsresult GetChildCount(std::uint32_t* count) override
    {
        *count = std::uint32_t(m_children.size());
        return answer(Failing::ChildCount);
    }
    nsresult GetChild(std::uint32_t index, IResultNode** child) override
    {
        // Fails for every index, so none of this node's children can be reached.
        if (m_failing == Failing::Child) {
            *child = nullptr;
            return NS_ERROR_FAILURE;
        }
        // The reference is taken for the caller. `at` throws for an index past the children, so a
        // walk that asks for too many does not go unnoticed.
        m_children.at(index)->AddRef();
        *child = m_children.at(index).get();
        return NS_OK;
    }

    std::int64_t id() const { return m_id; }
    std::uint32_t references() const { return m_references; }

private:
    // `Nothing` is passed by no getter, so a node that was not told to fail succeeds in all of
    // them.
    nsresult answer(Failing call) const { return m_failing == call ? NS_ERROR_FAILURE : NS_OK; }

    std::uint32_t m_type;
    std::int64_t m_id;
    QString m_title;
    QString m_address;
    std::vector<std::unique_ptr<FakeNode>> m_children;
    Failing m_failing = Failing::Nothing;
    std::uint32_t m_references = 0;
};

class FakeLiveBookmarks final : public ILiveBookmarkService
{
public:
    // The ids for which `IsLivemark` fails; for any other id it succeeds and says that the item is
    // no live bookmark.
    std::set<std::int64_t> failing;

    nsresult QueryInterface(const nsID&, void** result) override
    {
        *result = nullptr;
        return NS_ERROR_NO_INTERFACE;
    }
    // The count is constant because the object is a member of `Tree` and lives as long as that
    // does.
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    nsresult IsLivemark(std::int64_t id, bool* live) override
    {
        *live = false;
        return failing.count(id) != 0 ? NS_ERROR_FAILURE : NS_OK;
    }
    nsresult GetFeedURI(std::int64_t, IAddress** feed) override
    {
        *feed = nullptr;
        return NS_ERROR_FAILURE;
    }
    nsresult CreateLivemark(std::int64_t, const nsAString&, IAddress*, IAddress*, std::int32_t,
                            std::int64_t*) override
    {
        return NS_ERROR_FAILURE;
    }
    nsresult SetSiteURI(std::int64_t, IAddress*) override { return NS_ERROR_FAILURE; }
    nsresult SetFeedURI(std::int64_t, IAddress*) override { return NS_ERROR_FAILURE; }
};

std::unique_ptr<FakeNode> bookmarkNode(std::int64_t id, const QString& title)
{
    return std::make_unique<FakeNode>(kResultBookmark, id, title,
                                      u"https://example.org/"_qs + title);
}

std::unique_ptr<FakeNode> folderNode(std::int64_t id, const QString& title)
{
    return std::make_unique<FakeNode>(kResultFolder, id, title);
}

/// The records in a container, as the engine hands them on.
platform::ComponentPtr<platform::IStream> wrapped(const QByteArray& records)
{
    return platform::createMemoryStream("BEGIN:VBKM\r\nVERSION:1.0\r\n" + records + "END:VBKM\r\n");
}

/// Root: First, Work (holding Inner), Last.
struct Tree
{
    // The order of the additions is the order of the children, and the tests rely on it: Last
    // stands after Work, so its record shows that the walk went on past Work.
    Tree()
        : root(kResultFolder, 1, u"Root"_qs)
    {
        root.add(bookmarkNode(2, u"First"_qs));
        work = root.add(folderNode(3, u"Work"_qs));
        work->add(bookmarkNode(4, u"Inner"_qs));
        root.add(bookmarkNode(5, u"Last"_qs));
    }

    std::int32_t walk(std::vector<Record>& records, IContainerNode* start)
    {
        pindleext::FolderWalkServices services;
        services.liveBookmarks = &liveBookmarks;
        // An empty text id stands for a failed lookup. The default of 0 for `itemWithoutTextId`
        // matches no node, as the tree's ids run from 1 to 5.
        services.textIdOf = [this](std::int64_t item) {
            return item == itemWithoutTextId ? QString() : u"id-"_qs + QString::number(item);
        };
        const auto memory = platform::createMemoryStream();
        std::int32_t result = 0;
        {
            // The scope ends the walk and its stream before the memory beneath them is read back.
            syncmodel::CvStream stream(memory.get());
            pindleext::CFolderWalk walk(services, false, stream);
            // The start has no parent uid and the path "\", from which the path of Work's contents
            // becomes "\Work".
            result = walk.Walk(start, QString(), u"\\"_qs, -1);
        }
        records = recordsOf(wrapped(platform::streamContent(memory.get())).get());
        return result;
    }
    std::int32_t walk(std::vector<Record>& records) { return walk(records, &root); }

    FakeNode root;
    FakeNode* work = nullptr;
    FakeLiveBookmarks liveBookmarks;
    std::int64_t itemWithoutTextId = 0;
};

class FolderWalk : public testing::Test
{
protected:
    // Runs once before the tests of the suite, whose nodes cannot hand out a title or an address
    // without the bound functions.
    static void SetUpTestSuite() { ASSERT_TRUE(pindleext::BrowserFunctions::instance().bind()); }
};

TEST_F(FolderWalk, AWholeWalkWritesEveryItemAndSucceeds)
{
    Tree tree;
    std::vector<Record> records;
    EXPECT_EQ(tree.walk(records), syncmodel::S_OK);
    // Four records, as the root itself is not written: First, Work, Inner, Last. A folder comes
    // before its contents, which puts Inner at index 2; the assertion also guards that index.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2].title, u"Inner"_qs);
    EXPECT_EQ(records[2].parentUid, u"id-3"_qs);
    EXPECT_EQ(records[2].parentPath, u"\\Work"_qs);
    // Every reference that `QueryInterface` and `GetChild` gave out has been released by the end
    // of the walk.
    EXPECT_EQ(tree.root.references(), 0u);
    EXPECT_EQ(tree.work->references(), 0u);
}

TEST_F(FolderWalk, AFailingCallOfTheBrowserFailsTheWalkYetTheRestIsStillWalked)
{
    struct Case
    {
        const char* name;
        Failing call;
        /// Whether the folder Work itself is still written.
        bool workWritten;
    };
    // The first three calls concern what Work holds and leave its own record in place; the others
    // concern Work itself, which is then left out. Inner is missing in each case, since it can be
    // reached only through Work.
    const Case cases[] = {
        {"whether Work has children", Failing::HasChildren, true},
        {"the number of Work's children", Failing::ChildCount, true},
        {"a child of Work", Failing::Child, true},
        {"the type of Work", Failing::Type, false},
        {"the item id of Work", Failing::ItemId, false},
        {"whether Work is a live bookmark", Failing::IsLivemark, false},
        {"the title of Work", Failing::Title, false},
        {"the address of Work", Failing::Uri, false},
        {"the text id of Work", Failing::TextId, false},
    };
    // Each case gets a tree of its own, so that no failure set for one carries over into the next.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Tree tree;
        if (test.call == Failing::IsLivemark)
            tree.liveBookmarks.failing.insert(tree.work->id());
        else if (test.call == Failing::TextId)
            tree.itemWithoutTextId = tree.work->id();
        else
            tree.work->fail(test.call);
        std::vector<Record> records;
        EXPECT_TRUE(syncmodel::failed(tree.walk(records)));
        // `titled` gives an empty record when nothing matches, so an empty title means that Inner
        // was not written.
        EXPECT_EQ(titled(records, u"Inner"_qs).title, QString());
        EXPECT_EQ(titled(records, u"Work"_qs).title.isEmpty(), !test.workWritten);
        EXPECT_EQ(titled(records, u"Last"_qs).title, u"Last"_qs);
    }
}

// A missing start is answered with an error of its own and no records, so it cannot be mistaken
// for an empty folder.
TEST_F(FolderWalk, NoContainerIsAPointerFailure)
{
    Tree tree;
    std::vector<Record> records;
    EXPECT_EQ(tree.walk(records, nullptr), syncmodel::E_POINTER);
    EXPECT_TRUE(records.empty());
}

} // namespace
