// The read of the desktop's feed list over folders and feeds of the test's own, so that a feed or
// folder can fail to come: a read that missed one must fail, or the phone would lose it.

#include "pindleengine.h"

#include "sync/engines/bookmarks/engine/feedliststore.h"

#include "syncmodel/results.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace pindletest;

namespace {

/// The test owns its feeds and folders, so references are not counted.
template<typename Interface>
class Owned : public Interface
{
public:
    void addRef() override {}
    void release() override {}
    void* queryInterface(const platform::Guid& interfaceId) override
    {
        // Only the interface's own id is answered, with the same object and no reference added;
        // any other id gives null.
        return interfaceId == Interface::kInterfaceId ? static_cast<Interface*>(this) : nullptr;
    }
};

// A feed that can be read but not changed: each call that would rename, move or redirect it
// answers E_FAIL, as does the one for its parent.
class FakeFeed final : public Owned<feeds::IFeed>
{
public:
    FakeFeed(QString name, QString path)
        : m_name(std::move(name))
        , m_path(std::move(path))
    {}

    QString Name() override { return m_name; }
    QString Title() override { return m_name; }
    QString Url() override { return u"https://feeds.example/"_qs + m_name; }
    QString DownloadUrl() override { return Url(); }
    QString Path() override { return m_path; }
    syncmodel::HRESULT Rename(const QString&) override { return syncmodel::E_FAIL; }
    syncmodel::HRESULT SetUrl(const QString&) override { return syncmodel::E_FAIL; }
    syncmodel::HRESULT Move(const QString&) override { return syncmodel::E_FAIL; }
    syncmodel::HRESULT Parent(feeds::IFeedFolder**) override { return syncmodel::E_FAIL; }

private:
    QString m_name;
    QString m_path;
};

/// A folder whose feed or sub-folder at one index cannot be had.
class FakeFolder final : public Owned<feeds::IFeedFolder>
{
public:
    FakeFolder(QString name, QString path)
        : m_name(std::move(name))
        , m_path(std::move(path))
    {}

    void addFeed(const QString& name)
    {
        // The root has an empty path, so what lies in it gets its bare name. Deeper entries are
        // joined with a backslash: inner in News becomes News\inner.
        const QString path = m_path.isEmpty() ? name : m_path + u'\\' + name;
        m_feeds.push_back(std::make_unique<FakeFeed>(name, path));
    }
    // The pointer returned is only lent, as the folder stays owned by m_folders. It remains valid
    // when more folders are added, since the vector then moves the owning pointers and not the
    // folders themselves.
    FakeFolder* addFolder(const QString& name)
    {
        const QString path = m_path.isEmpty() ? name : m_path + u'\\' + name;
        m_folders.push_back(std::make_unique<FakeFolder>(name, path));
        return m_folders.back().get();
    }
    // The index at which FeedAt, or SubfolderAt for the next field, fails. No index equals -1, so
    // by default nothing fails.
    int failingFeed = -1;
    int failingFolder = -1;

    QString Name() override { return m_name; }
    QString Path() override { return m_path; }
    // The failing entry is still counted, so a reader that goes by the count asks for it and meets
    // the failure instead of seeing a shorter list.
    int FeedCount() override { return int(m_feeds.size()); }
    // At the failing index the caller gets null together with E_FAIL. At any other it gets a
    // pointer that this folder keeps owning; an index outside the list throws from at().
    syncmodel::HRESULT FeedAt(int index, feeds::IFeed** feed) override
    {
        *feed = index == failingFeed ? nullptr : m_feeds.at(std::size_t(index)).get();
        return *feed ? syncmodel::S_OK : syncmodel::E_FAIL;
    }
    int SubfolderCount() override { return int(m_folders.size()); }
    syncmodel::HRESULT SubfolderAt(int index, feeds::IFeedFolder** folder) override
    {
        *folder = index == failingFolder ? nullptr : m_folders.at(std::size_t(index)).get();
        return *folder ? syncmodel::S_OK : syncmodel::E_FAIL;
    }
    syncmodel::HRESULT Subfolder(const QString&, feeds::IFeedFolder**) override
    {
        return syncmodel::E_FAIL;
    }
    syncmodel::HRESULT CreateSubfolder(const QString&, feeds::IFeedFolder**) override
    {
        return syncmodel::E_FAIL;
    }
    bool HasFeed(const QString&) override { return false; }
    syncmodel::HRESULT CreateFeed(const QString&, const QString&, feeds::IFeed**) override
    {
        return syncmodel::E_FAIL;
    }
    syncmodel::HRESULT Rename(const QString&) override { return syncmodel::E_FAIL; }
    syncmodel::HRESULT Move(const QString&) override { return syncmodel::E_FAIL; }

private:
    QString m_name;
    QString m_path;
    std::vector<std::unique_ptr<FakeFeed>> m_feeds;
    std::vector<std::unique_ptr<FakeFolder>> m_folders;
};

/// The root holds the feeds first, lost and last, and the folders Lost and News; News holds
/// the feed inner.
struct FeedTree
{
    // The tests choose what fails by index, so the order here matters: the feed lost is feed 1,
    // between two others, and the folder Lost is folder 0, ahead of News.
    FeedTree()
        : root(QString(), QString())
    {
        root.addFeed(u"first"_qs);
        root.addFeed(u"lost"_qs);
        root.addFeed(u"last"_qs);
        root.addFolder(u"Lost"_qs);
        root.addFolder(u"News"_qs)->addFeed(u"inner"_qs);
    }

    // Gives back the store's own result and fills the records even when that result is a failure,
    // so that a test can see what was still read.
    std::int32_t read(std::vector<Record>& records)
    {
        const auto memory = platform::createMemoryStream();
        std::int32_t result = 0;
        {
            // The stream and the store end with this block, before the memory is looked at, so
            // anything they write on their way out is in the content too.
            syncmodel::CvStream stream(memory.get());
            pindle::CFeedListStore store;
            result = store.Read(root, stream);
        }
        // What the store wrote is set between the begin and end lines of one VBKM object, so that
        // recordsOf can parse it as a whole.
        const QByteArray text = "BEGIN:VBKM\r\nVERSION:1.0\r\n"
                                + platform::streamContent(memory.get()) + "END:VBKM\r\n";
        records = recordsOf(platform::createMemoryStream(text).get());
        return result;
    }

    FakeFolder root;
};

TEST(FeedListRead, AWholeReadGivesEveryFeedAndFolder)
{
    FeedTree tree;
    std::vector<Record> records;
    EXPECT_EQ(tree.read(records), syncmodel::S_OK);
    // Four feeds (first, lost, last, inner) and two folders (Lost, News) make six; the root gives
    // no record of its own.
    EXPECT_EQ(records.size(), 6u);
    // A record's parent path starts with a backslash, unlike the folder's Path(), which is plain
    // News.
    EXPECT_EQ(titled(records, u"inner"_qs).parentPath, u"\\News"_qs);
}

TEST(FeedListRead, AFeedOrFolderThatCannotBeHadFailsTheReadAfterTheRestIsRead)
{
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a feed");
        FeedTree tree;
        if (folder)
            tree.root.failingFolder = 0;
        else
            tree.root.failingFeed = 1;
        std::vector<Record> records;
        EXPECT_TRUE(syncmodel::failed(tree.read(records)));
        // One of the six is missing and no more: Lost is empty, so its failure takes no other
        // record along.
        EXPECT_EQ(records.size(), 5u);
        // Both checks look behind the gap: last follows the lost feed, and inner lies in News,
        // which follows Lost. A read that stopped at the first failure would miss one of them.
        EXPECT_EQ(titled(records, u"last"_qs).title, u"last"_qs);
        EXPECT_EQ(titled(records, u"inner"_qs).title, u"inner"_qs);
    }
}

} // namespace
