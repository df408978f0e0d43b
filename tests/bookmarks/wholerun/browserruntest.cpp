// Bookmarks between the virtual phone and the browser stand-in, whose bookmarks the engine
// reaches through the browser's extension: a slow run after the first pairs the folders, and a
// fast run carries what each side changed, a bookmark that the phone's user moves out of a folder
// before deleting the folder among it, and two folders that the two sides move into each other stay
// as each side moved them. The browser's side is read by its own dump and its store file by
// Python's json.

#include "wholerunfixture.h"

#include "support/files.h"
#include "support/process.h"
#include "support/wait.h"

#include "bookmarks/browser/firefoxinstallation.h"
#include "bookmarks/file/profile.h"
#include "bookmarks/text/initext.h"

#include <QDir>
#include <QFile>

#include <set>

using namespace bookmarkstest;

namespace {

/// The browser's store file in its first profile.
QString browserStoreFile()
{
    const QString folder = bookmarks::FirefoxFolder();
    const std::optional<QString> profile =
        bookmarks::IniFileValue(folder + u"/profiles.ini"_qs, u"Profile0"_qs, u"Path"_qs);
    return profile ? QDir(QDir(folder).filePath(*profile)).filePath(u"places.json"_qs) : QString();
}

/// The browser's store file changed as the browser keeps its user's edits while it is not
/// running; items are named by their titles.
class BrowserStoreEdit
{
public:
    BrowserStoreEdit()
    {
        const QJsonObject top =
            QJsonDocument::fromJson(support::readFile(browserStoreFile())).object();
        m_nextId = top.value(u"nextId").toInteger();
        for (const QJsonValue& value : top.value(u"items").toArray()) {
            const QJsonObject item = value.toObject();
            m_items[item.value(u"id").toInteger()] = item;
        }
    }

    void rename(const QString& title, const QString& newTitle)
    {
        m_items[idOf(title)][u"title"] = newTitle;
    }

    void move(const QString& title, const QString& folder)
    {
        const qint64 id = idOf(title);
        detach(id);
        attach(id, idOf(folder));
    }

    void remove(const QString& title)
    {
        const qint64 id = idOf(title);
        detach(id);
        m_items.erase(id);
    }

    void addFolder(const QString& title, const QString& folder) { add(title, {}, folder); }

    void add(const QString& title, const QString& url, const QString& folder)
    {
        const qint64 id = m_nextId++;
        QJsonObject item{{u"id"_qs, id},
                         {u"guid"_qs, u"edit%1"_qs.arg(id)},
                         {u"type"_qs, url.isEmpty() ? u"folder"_qs : u"bookmark"_qs},
                         {u"title"_qs, title},
                         {u"url"_qs, url},
                         {u"children"_qs, QJsonArray()}};
        m_items[id] = item;
        attach(id, idOf(folder));
    }

    bool save() const
    {
        QJsonArray items;
        for (const auto& [id, item] : m_items)
            items.append(item);
        const QJsonObject top{{u"nextId"_qs, m_nextId}, {u"items"_qs, items}};
        return !support::writeFile(browserStoreFile(), QJsonDocument(top).toJson()).isEmpty();
    }

private:
    qint64 idOf(const QString& title) const
    {
        for (const auto& [id, item] : m_items) {
            if (item.value(u"title").toString() == title)
                return id;
        }
        ADD_FAILURE() << "no item " << title.toStdString();
        return 0;
    }

    void detach(qint64 id)
    {
        QJsonObject& parent = m_items[m_items[id].value(u"parent").toInteger()];
        QJsonArray children = parent.value(u"children").toArray();
        for (qsizetype i = 0; i < children.size(); ++i) {
            if (children[i].toInteger() == id)
                children.removeAt(i--);
        }
        parent[u"children"] = children;
    }

    void attach(qint64 id, qint64 folder)
    {
        m_items[id][u"parent"] = folder;
        QJsonArray children = m_items[folder].value(u"children").toArray();
        children.append(id);
        m_items[folder][u"children"] = children;
    }

    qint64 m_nextId = 0;
    std::map<qint64, QJsonObject> m_items;
};

/// A bookmark of the browser's store file: its URL and the id and the title of its folder.
struct StoredBookmark
{
    QString url;
    qint64 folder = 0;
    QString folderTitle;
};

/// Every bookmark below the sync root "Phone" by title, as Python's json reads the browser's
/// store file.
std::map<QString, StoredBookmark> bookmarksByPythonJson()
{
    const support::Finished read = support::runPython(uR"(
import json, sys
items = {item['id']: item for item in json.load(open(sys.argv[1], encoding='utf-8'))['items']}
root = next(i for i in items.values() if i['title'] == 'Phone' and i['type'] == 'folder')
places = {}
def walk(folder):
    for child in folder['children']:
        item = items[child]
        if item['type'] == 'bookmark':
            places[item['title']] = [item['url'], folder['id'], folder['title']]
        elif item['type'] == 'folder':
            walk(item)
walk(root)
print(json.dumps(places))
)"_qs,
                                                      {browserStoreFile()});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    std::map<QString, StoredBookmark> bookmarks;
    const QJsonObject object = QJsonDocument::fromJson(read.output).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonArray stored = it.value().toArray();
        bookmarks[it.key()] = {stored.at(0).toString(), stored.at(1).toInteger(),
                               stored.at(2).toString()};
    }
    return bookmarks;
}

/// Every bookmark below the sync root "Phone" by title, with its URL, as Python's json reads the
/// browser's store file.
std::map<QString, QString> urlsByPythonJson()
{
    std::map<QString, QString> urls;
    for (const auto& [title, bookmark] : bookmarksByPythonJson())
        urls[title] = bookmark.url;
    return urls;
}

class BrowserWholeRun : public BookmarksWholeRun
{
protected:
    /// The browser installed, not running, with its sync root Phone holding Start and a folder
    /// Work with Wiki and Old; the phone seeded; one slow run.
    void syncOnce()
    {
        ASSERT_EQ(support::run(u"vbrowser"_qs, {u"install"_qs}).exitCode, 0);
        const auto bookmark = [](const QString& title, const QString& url) {
            return QJsonObject{
                {u"type"_qs, u"bookmark"_qs}, {u"title"_qs, title}, {u"url"_qs, url}};
        };
        const QJsonArray work{bookmark(u"Wiki"_qs, u"http://wiki.example/"_qs),
                              bookmark(u"Old"_qs, u"http://old.example/"_qs)};
        const QJsonArray phone{bookmark(u"Start"_qs, u"http://start.example/"_qs),
                               QJsonObject{{u"type"_qs, u"folder"_qs},
                                           {u"title"_qs, u"Work"_qs},
                                           {u"children"_qs, work}}};
        const QJsonObject seed{{u"menu"_qs, QJsonArray{QJsonObject{{u"type"_qs, u"folder"_qs},
                                                                   {u"title"_qs, u"Phone"_qs},
                                                                   {u"children"_qs, phone}}}}};
        const QString path = support::writeFile(u"seed.json"_qs, QJsonDocument(seed).toJson());
        ASSERT_EQ(support::run(u"vbrowser"_qs, {u"seed"_qs, path}).exitCode, 0);
        prepare(bookmarks::kFirefox3);
        m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"8"_qs});
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        std::map<QString, int> counts;
        ASSERT_EQ(describe(browserTree(counts)), describe(phoneTree()));
        ASSERT_EQ(phoneUrls(m_phone).size(), 9u);
        waitForTheBrowserToQuit();
    }

    /// The engine that started the browser asks it to quit at its end; its store is the user's
    /// again once it has.
    static void waitForTheBrowserToQuit()
    {
        ASSERT_TRUE(support::waitUntil([] { return !bookmarks::FindRunningFirefox(); }));
    }

    /// One run that succeeds, to the browser's quitting.
    void runToTheEnd()
    {
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        waitForTheBrowserToQuit();
    }

    /// Each bookmark of `addTwinsOnThePhone` in a folder Twin of its own in the browser, which
    /// holds two of them, and the phone's items where they were.
    void expectEachInATwinOfItsOwn(const std::map<QString, qint64>& onThePhone) const
    {
        const std::map<QString, StoredBookmark> stored = bookmarksByPythonJson();
        ASSERT_EQ(stored.count(u"In the first"_qs), 1u);
        ASSERT_EQ(stored.count(u"In the second"_qs), 1u);
        const StoredBookmark& first = stored.at(u"In the first"_qs);
        const StoredBookmark& second = stored.at(u"In the second"_qs);
        EXPECT_EQ(first.folderTitle, u"Twin"_qs);
        EXPECT_EQ(second.folderTitle, u"Twin"_qs);
        EXPECT_NE(first.folder, second.folder);
        std::map<QString, int> counts;
        browserTree(counts);
        EXPECT_EQ(counts[u"Twin"_qs], 2);
        EXPECT_EQ(phoneParents(m_phone), onThePhone);
        EXPECT_EQ(phoneUrls(m_phone), urlsByPythonJson());
        EXPECT_EQ(phoneFolders(m_phone, u"Twin"_qs).size(), 2u);
    }

    /// The browser holds the phone's bookmarks, two of them in one folder exactly where the
    /// phone holds them in one.
    void expectFoldersAsOnThePhone() const
    {
        const std::map<QString, StoredBookmark> stored = bookmarksByPythonJson();
        const std::map<QString, QString> urls = phoneUrls(m_phone);
        const std::map<QString, qint64> parents = phoneParents(m_phone);
        ASSERT_EQ(stored.size(), urls.size());
        for (const auto& [title, url] : urls) {
            ASSERT_TRUE(stored.contains(title)) << title.toStdString();
            for (const auto& [other, otherUrl] : urls) {
                EXPECT_EQ(parents.at(title) == parents.at(other),
                          stored.at(title).folder == stored.at(other).folder)
                    << title.toStdString() << ", " << other.toStdString();
            }
        }
    }

    /// Each title below the sync root is there once, and the tree is the phone's.
    Tree expectBrowserEqualToPhone() const
    {
        std::map<QString, int> counts;
        const Tree browser = browserTree(counts);
        for (const auto& [title, count] : counts)
            EXPECT_EQ(count, 1) << title.toStdString();
        EXPECT_EQ(describe(phoneTree()), describe(browser));
        EXPECT_EQ(phoneUrls(m_phone), urlsByPythonJson());
        return browser;
    }
};

} // namespace

TEST_F(BrowserWholeRun, ASlowRunAfterTheFirstPairsTheBrowsersFoldersWithThePhones)
{
    syncOnce();
    std::map<QString, int> counts;
    const Tree before = browserTree(counts);

    forgetAnchors();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(describe(expectBrowserEqualToPhone()), describe(before));
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), qsizetype(before.size()));
}

TEST_F(BrowserWholeRun, AFastRunCarriesAnAddARenameAMoveAndADeleteOfEachSide)
{
    syncOnce();
    editThePhone();
    BrowserStoreEdit browser;
    browser.addFolder(u"Fresh"_qs, u"Work"_qs);
    browser.add(u"Fresh page"_qs, u"http://fresh.example/"_qs, u"Fresh"_qs);
    browser.rename(u"Start"_qs, u"Start renamed"_qs);
    browser.move(u"Old"_qs, u"News"_qs);
    browser.remove(u"Wiki"_qs);
    ASSERT_TRUE(browser.save());

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    waitForTheBrowserToQuit();
    EXPECT_EQ(phoneAlerts(), QStringList{u"200"_qs});
    EXPECT_EQ(describe(expectBrowserEqualToPhone()), describe(editedTree()));
    EXPECT_EQ(urlsByPythonJson().size(), 10u);

    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    waitForTheBrowserToQuit();
    expectNothingWritten();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    EXPECT_EQ(describe(expectBrowserEqualToPhone()), describe(editedTree()));
}

TEST_F(BrowserWholeRun, TwoNewFoldersOfOneNameOnThePhoneEachKeepTheirBookmarkInTheBrowser)
{
    syncOnce();
    const std::map<QString, qint64> onThePhone = addTwinsOnThePhone();

    runToTheEnd();
    expectEachInATwinOfItsOwn(onThePhone);

    runToTheEnd();
    expectNothingWritten();

    // A slow run pairs each folder with its own and moves nothing.
    forgetAnchors();
    runToTheEnd();
    EXPECT_EQ(serverAlerts(), QStringList{u"201"_qs});
    expectEachInATwinOfItsOwn(onThePhone);
}

TEST_F(BrowserWholeRun, TwoNewFoldersOfOneNameStayTwoAfterARunKilledOnceTheBrowserHadThem)
{
    syncOnce();
    const std::map<QString, qint64> onThePhone = addTwinsOnThePhone();

    // The run dies once the browser holds a folder Twin, before the partnership has kept all
    // that it wrote: the next run pairs what it finds in the browser as new with the phone's,
    // and sends the rest again. A slow phone leaves time enough to see it there.
    m_phone.fault({u"slow"_qs, u"200"_qs});
    ASSERT_TRUE(
        killARunWhen([] { return support::readFile(browserStoreFile()).contains("\"Twin\""); }));
    m_phone.fault({u"clear"_qs});

    // The browser that the killed run started stays open for the next run; its user closes it.
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    ASSERT_EQ(support::run(u"vbrowser"_qs, {u"quit"_qs}).exitCode, 0);
    waitForTheBrowserToQuit();
    expectEachInATwinOfItsOwn(onThePhone);

    runToTheEnd();
    expectNothingWritten();
    expectEachInATwinOfItsOwn(onThePhone);
}

TEST_F(BrowserWholeRun, ANewFolderOnThePhoneNamedAsOneThatBothSidesHoldIsAFolderOfItsOwn)
{
    syncOnce();
    using virtualphone::Bookmark;
    onPhone([](std::map<QString, virtualphone::Item>&, virtualphone::Editor& editor) {
        const auto news = editor.add(Bookmark{u"News"_qs, {}, true, 0});
        return news
               && editor.add(
                   Bookmark{u"In the new"_qs, u"http://new.example/"_qs, false, news->number});
    });
    const std::map<QString, qint64> onThePhone = phoneParents(m_phone);

    runToTheEnd();
    std::map<QString, int> counts;
    browserTree(counts);
    EXPECT_EQ(counts[u"News"_qs], 2);
    expectFoldersAsOnThePhone();

    runToTheEnd();
    expectNothingWritten();
    EXPECT_EQ(phoneParents(m_phone), onThePhone);
    EXPECT_EQ(phoneFolders(m_phone, u"News"_qs).size(), 2u);
    expectFoldersAsOnThePhone();
}

TEST_F(BrowserWholeRun, AStoreCutShortEmptiedOrGoneFailsTheRunAndNeitherSideLosesAnything)
{
    syncOnce();
    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
    const QByteArray store = support::readFile(browserStoreFile());
    const struct
    {
        const char* name;
        std::optional<QByteArray> damaged;
    } cases[] = {
        {"cut short", store.left(store.size() / 2)},
        {"emptied", QByteArray()},
        {"gone", std::nullopt},
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.name);
        if (damage.damaged)
            support::writeFile(browserStoreFile(), *damage.damaged);
        else
            ASSERT_TRUE(QFile::remove(browserStoreFile()));

        // The browser cannot start on it, so the engine cannot reach its bookmarks; a store that
        // went is not made anew, empty, for the run to take as the user's.
        const std::vector<std::int64_t> failed = run();
        ASSERT_EQ(failed.size(), 2u);
        EXPECT_TRUE(failed[0] != 0 && failed[1] != 0) << failed[0] << ", " << failed[1];
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
        if (damage.damaged)
            EXPECT_EQ(support::readFile(browserStoreFile()), *damage.damaged);
        else
            EXPECT_FALSE(QFile::exists(browserStoreFile()));

        support::writeFile(browserStoreFile(), store);
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        waitForTheBrowserToQuit();
        expectNothingWritten();
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
        expectBrowserEqualToPhone();
    }
}

namespace {

/// The browser's own id of the item of that title in its store file.
qint64 storedIdOf(const QString& title)
{
    const QJsonObject top = QJsonDocument::fromJson(support::readFile(browserStoreFile())).object();
    for (const QJsonValue& value : top.value(u"items").toArray()) {
        if (value.toObject().value(u"title").toString() == title)
            return value.toObject().value(u"id").toInteger();
    }
    return 0;
}

} // namespace

TEST_F(BrowserWholeRun, ABookmarkMovedOutOfAFolderThatThePhonesUserThenDeletesEndsWhereItWent)
{
    syncOnce();
    const qint64 bank = storedIdOf(u"bank 6"_qs);
    ASSERT_NE(bank, 0);

    // The browser moves the bookmark before the folder goes with the rest of what it holds: it
    // is the same item, not one made again.
    moveOutAndDeleteOnThePhone();
    const Tree expected = movedOutTree(
        {{u"Start"_qs, {}}, {u"Work"_qs, {}}, {u"Wiki"_qs, u"Work"_qs}, {u"Old"_qs, u"Work"_qs}});
    ASSERT_EQ(describe(phoneTree()), describe(expected));
    runToTheEnd();
    EXPECT_EQ(describe(expectBrowserEqualToPhone()), describe(expected));
    EXPECT_EQ(storedIdOf(u"bank 6"_qs), bank);

    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
    runToTheEnd();
    expectNothingWritten();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    EXPECT_EQ(describe(expectBrowserEqualToPhone()), describe(expected));
}

namespace {

class CrossedFoldersRun : public BrowserWholeRun
{
protected:
    /// The browser's user puts Work into `into`, which News holds or is, and the phone's user
    /// News into Work: each side's move would take the other's folder inside itself. Each side
    /// keeps its own, and the run names the folder that the phone keeps where it was and the one
    /// that the browser keeps where it was.
    void expectEachSideToKeepItsOwnMove(const QString& into)
    {
        syncOnce();
        std::map<QString, int> counts;
        Tree browserExpected = browserTree(counts);
        Tree phoneExpected = browserExpected;
        BrowserStoreEdit browser;
        browser.move(u"Work"_qs, into);
        ASSERT_TRUE(browser.save());
        browserExpected[u"Work"_qs] = into;
        using virtualphone::Bookmark;
        onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
            Bookmark news = std::get<Bookmark>(items.at(u"News"_qs).content);
            news.parent = items.at(u"Work"_qs).place.number;
            return bool(
                editor.replace(items.at(u"News"_qs).place.number, news, phone::kFolderRoot));
        });
        phoneExpected[u"News"_qs] = u"Work"_qs;

        const auto expectEachSideToKeepItsOwn = [&] {
            counts.clear();
            EXPECT_EQ(describe(browserTree(counts)), describe(browserExpected));
            for (const auto& [title, count] : counts)
                EXPECT_EQ(count, 1) << title.toStdString();
            EXPECT_EQ(describe(phoneTree()), describe(phoneExpected));
            EXPECT_EQ(phoneUrls(m_phone), urlsByPythonJson());
        };
        runToTheEnd();
        expectEachSideToKeepItsOwn();
        QStringList warnings = warningsByTitle(m_log);
        warnings.sort();
        EXPECT_EQ(warnings, (QStringList{u"A bookmark folder could not be moved. News"_qs,
                                         u"This folder was not moved on the phone. Work"_qs}));

        const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
        runToTheEnd();
        expectNothingWritten();
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
        expectEachSideToKeepItsOwn();
    }
};

} // namespace

TEST_F(CrossedFoldersRun, FoldersMovedIntoEachOtherOnTheTwoSidesStayAsEachSideMovedThem)
{
    expectEachSideToKeepItsOwnMove(u"News"_qs);
}

TEST_F(CrossedFoldersRun, AFolderMovedDeepIntoOneThatTheOtherSideMovedIntoItStaysAsEachSideMovedIt)
{
    expectEachSideToKeepItsOwnMove(u"Travel"_qs);
}
