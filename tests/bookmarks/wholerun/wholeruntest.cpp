// Bookmarks between the virtual phone and the favourites folder, run as the sync application runs
// them, through the SyncML server with the phone's own client: the phone's folders and what they
// hold reach the PC parents first, a bookmark at the top of the PC lands at the top of the phone,
// and both sides end equal as their own readers show.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/process.h"
#include "synch/synchfixture.h"

#include "syncapi/logtypes.h"

#include "bookmarks/browser/bookmarkshelper.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"

#include "support/phone/virtualphone.h"

#include "virtualphone/content/editor.h"
#include "virtualphone/core/phonestore.h"

#include "platform/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

constexpr std::uint16_t kBookmarkDataType = 0x20;
constexpr std::int16_t kVersion = 0x12;

/// A title and the title of the folder that holds it ("" at the top), as each side shows them.
using Tree = std::map<QString, QString>;

class BookmarksWholeRun : public synchtest::SynchTest
{
protected:
    void prepare(std::uint16_t browser)
    {
        m_phone.set({u"syncml"_qs, u"version"_qs, u"1.2"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, u"wbxml"_qs});
        m_phone.set({u"feature"_qs, u"bookmarks"_qs, u"on"_qs});
        ASSERT_TRUE(smlservertest::writeContactsProfile(m_profile));
        writeProfile([browser](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kContacts, 0);
            setup.SetDataTypeEnabled(syncmodel::kBookmarks, 1);
            // The phone's side is found by the first key of node 0 among the other types,
            // never by the bookmarks' own, so a partnership keys its contacts as well.
            setup.SetApplicationKey(0, syncmodel::kContacts, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
            setup.SetApplicationKey(0, syncmodel::kBookmarks, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kBookmarks, u"PINDLE"_qs);
            setup.SetBookmarkBrowser(browser);
            setup.SetBookmarkMaxNestLevel(5);
            // Deletions go ahead without the question that the sync application would ask.
            setup.SetDeleteThreshold(30000);
            setup.SetBookmarkRoot(browser == bookmarks::kFirefox3 ? u"Phone"_qs : QString());
        });
        // Each store keeps its records, anchors among them, in the slot of its data type. The
        // contacts profile's records in the first slot are the contacts'.
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
                syncml.SetServerLocURI(u"Harvane"_qs);
                syncml.GetServerStores()->SetServerDataStore(syncmodel::kBookmarkStore,
                                                             u"Bookmarks"_qs, kBookmarkDataType);
                auto& client = syncml.editBlock().clientDataStore[syncmodel::kBookmarkStore];
                for (std::size_t i = 0; i < std::size(u"./Bookmarks"); ++i)
                    client.clientDatabase[i] = u"./Bookmarks"[i];
                client.dataType = kBookmarkDataType;
            }));
    }

    std::vector<std::int64_t> run()
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), kVersion, true);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, sink.get());
        m_log = sink->log;
        m_phoneMessages = transport.received();
        std::vector<std::int64_t> results = task.finished;
        results.insert(results.end(), task.closedDown.begin(), task.closedDown.end());
        return results;
    }

    /// Forgets the anchors of the bookmark store, so that the server asks for a slow run and
    /// the synchronizer starts from an empty shadow, pairing the two sides by content.
    void forgetAnchors()
    {
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
                auto& client = syncml.editBlock().clientDataStore[syncmodel::kBookmarkStore];
                std::fill(std::begin(client.clientAnchor), std::end(client.clientAnchor), u'\0');
                std::fill(std::begin(client.serverAnchor), std::end(client.serverAnchor), u'\0');
            }));
    }

    /// The phone's bookmarks by title, each with the title of its folder, as its dump shows them;
    /// a parent is the number that the item's uid ends in.
    Tree phoneTree() const
    {
        const QJsonArray items = m_phone.dump(u"bookmarks"_qs);
        const virtualphone::ItemStore store(m_phone.serial());
        std::map<qint64, QString> folders;
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            if (item.value(u"isFolder").toBool())
                folders[store.numberOf(item.value(u"uid").toString().toLatin1())] =
                    item.value(u"title").toString();
        }
        Tree tree;
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            const qint64 parent = item.value(u"parent").toInteger();
            const auto folder = folders.find(parent);
            tree[item.value(u"title").toString()] = parent == 0               ? QString()
                                                    : folder == folders.end() ? u"?"_qs
                                                                              : folder->second;
        }
        return tree;
    }

    /// No add, change or delete in the last run's log.
    void expectNothingWritten() const
    {
        for (const support::LogRecord& entry : m_log) {
            EXPECT_TRUE(entry.type != kLogAdd && entry.type != kLogMod && entry.type != kLogDel)
                << entry.type << ": " << entry.title.toStdString() << "\n"
                << entry.text.toStdString() << "\n"
                << entry.text2.toStdString();
        }
    }

    void expectTheWholeNestingInOneRun();

    /// Changes the phone's bookmarks as its own browser would: `change` is given them by title
    /// and an editor, and the change is kept when it answers true.
    using BookmarkChange =
        std::function<bool(std::map<QString, virtualphone::Item>&, virtualphone::Editor&)>;
    void onPhone(const BookmarkChange& change)
    {
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(state);
        virtualphone::ItemStore store(m_phone.serial());
        const phone::Code code = store.transact([&] {
            std::map<QString, virtualphone::Item> byTitle;
            for (virtualphone::Item& item : store.all(virtualphone::Kind::Bookmark))
                byTitle.emplace(std::get<virtualphone::Bookmark>(item.content).title, item);
            virtualphone::Editor editor(store, *state);
            return change(byTitle, editor) ? phone::SARV_OK : phone::ESARV_UNKNOWN_ERROR;
        });
        ASSERT_EQ(code, phone::SARV_OK);
    }

    /// The codes of the phone's Alerts in the last run: 200 for a two-way run, 201 for a slow one.
    QStringList phoneAlerts() const
    {
        static const QRegularExpression alert(uR"(<Alert><CmdID>\d+</CmdID><Data>(\d+)</Data>)"_qs);
        QStringList codes;
        const QString xml = QString::fromUtf8(smlservertest::messagesAsXml(m_phoneMessages));
        for (const QRegularExpressionMatch& match : alert.globalMatch(xml))
            codes << match.captured(1);
        return codes;
    }

    support::VirtualPhone m_phone;
    std::vector<support::LogRecord> m_log;
    QByteArrayList m_phoneMessages;
};

QString favorites()
{
    return platform::knownFolder(platform::Folder::Favorites);
}

/// The favourites folder's shortcuts and folders, by title, with the folder that holds each.
Tree favoritesTree()
{
    Tree tree;
    for (QDirIterator it(favorites(), QDir::AllEntries | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo entry(it.next());
        const QString parent = entry.path() == favorites() ? QString() : entry.dir().dirName();
        tree[entry.isDir() ? entry.fileName() : entry.completeBaseName()] = parent;
    }
    return tree;
}

void shortcut(const QString& relative, const QByteArray& url)
{
    support::writeFile(favorites() + u'/' + relative, "[InternetShortcut]\r\nURL=" + url + "\r\n");
}

/// Every shortcut below the favourites folder by title, with its URL as configparser reads it.
std::map<QString, QString> urlsByConfigparser()
{
    const support::Finished read = support::runPython(uR"(
import configparser, json, os, sys
urls = {}
for folder, _, files in os.walk(sys.argv[1]):
    for name in files:
        if name.endswith('.url'):
            parser = configparser.ConfigParser(interpolation=None)
            parser.read(os.path.join(folder, name), encoding='utf-8')
            urls[name[:-4]] = parser.get('InternetShortcut', 'URL', fallback=None)
print(json.dumps(urls))
)"_qs,
                                                      {favorites()});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    std::map<QString, QString> urls;
    const QJsonObject object = QJsonDocument::fromJson(read.output).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        urls[it.key()] = it.value().toString();
    return urls;
}

/// Every folder below the favourites folder, as a path relative to it, as os.walk finds them.
QStringList foldersByPython()
{
    const support::Finished read = support::runPython(uR"(
import os, sys
for folder, names, _ in os.walk(sys.argv[1]):
    for name in names:
        print(os.path.relpath(os.path.join(folder, name), sys.argv[1]))
)"_qs,
                                                      {favorites()});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    QStringList folders = QString::fromUtf8(read.output).split(u'\n', Qt::SkipEmptyParts);
    folders.sort();
    return folders;
}

/// The titles below the browser's sync root "Phone", each with its folder's title, as the
/// browser's own dump shows them; a title held twice is counted in `counts`.
Tree browserTree(std::map<QString, int>& counts)
{
    const support::Finished dumped = support::run(u"vbrowser"_qs, {u"dump"_qs});
    EXPECT_EQ(dumped.exitCode, 0) << dumped.errors.constData();
    Tree tree;
    std::function<void(const QJsonObject&, const QString&)> walk = [&](const QJsonObject& folder,
                                                                       const QString& title) {
        for (const QJsonValue& value : folder.value(u"children").toArray()) {
            const QJsonObject child = value.toObject();
            const QString name = child.value(u"title").toString();
            tree[name] = title;
            ++counts[name];
            walk(child, name);
        }
    };
    const QJsonObject menu =
        QJsonDocument::fromJson(dumped.output).object().value(u"menu").toObject();
    for (const QJsonValue& value : menu.value(u"children").toArray()) {
        if (value.toObject().value(u"title").toString() == u"Phone")
            walk(value.toObject(), QString());
    }
    return tree;
}

/// The phone's bookmarks (not its folders) by title, with their URLs.
std::map<QString, QString> phoneUrls(const support::VirtualPhone& phone)
{
    std::map<QString, QString> urls;
    for (const QJsonValue& value : phone.dump(u"bookmarks"_qs)) {
        const QJsonObject item = value.toObject();
        if (!item.value(u"isFolder").toBool())
            urls[item.value(u"title").toString()] = item.value(u"url").toString();
    }
    return urls;
}

/// Titles as a flat text, so that a failure shows them.
std::string describe(const Tree& tree)
{
    std::string text;
    for (const auto& [title, parent] : tree)
        text += (parent.isEmpty() ? QString() : parent + u'/').toStdString() + title.toStdString()
                + "; ";
    return text;
}

} // namespace

TEST_F(BookmarksWholeRun, ASlowRunBringsThePhonesFoldersAndWhatTheyHoldParentsFirst)
{
    prepare(bookmarks::kInternetExplorer);
    // News holds four bookmarks and Travel, which holds two more.
    m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"8"_qs});
    shortcut(u"Start.url"_qs, "http://start.example/");

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const Tree phone = phoneTree();
    EXPECT_EQ(describe(phone), describe(favoritesTree()));
    EXPECT_EQ(phone.at(u"bank 6"_qs), u"Travel"_qs);
    EXPECT_EQ(phone.at(u"Travel"_qs), u"News"_qs);
    EXPECT_EQ(phone.at(u"Start"_qs), QString());
    EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
    EXPECT_EQ(urlsByConfigparser().size(), 7u);

    // The PC took each folder before what it holds.
    QStringList written;
    for (const support::LogRecord& entry : m_log) {
        if (entry.type == kLogAdd)
            written.append(entry.title);
    }
    EXPECT_LT(written.indexOf(u"News"_qs), written.indexOf(u"Travel"_qs));
    EXPECT_LT(written.indexOf(u"News"_qs), written.indexOf(u"trains 1"_qs));
    EXPECT_LT(written.indexOf(u"Travel"_qs), written.indexOf(u"bank 6"_qs));

    // The phone sends the PC's bookmark back from its top folder, which is no feed folder: the
    // PC knows it and sends it no second time.
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    QStringList titles;
    for (const QJsonValue& value : m_phone.dump(u"bookmarks"_qs))
        titles.append(value.toObject().value(u"title").toString());
    EXPECT_EQ(titles.count(u"Start"_qs), 1) << titles.join(u", "_qs).toStdString();
}

TEST_F(BookmarksWholeRun, TheRunAfterASlowRunWritesNothing)
{
    prepare(bookmarks::kInternetExplorer);
    m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"8"_qs});
    shortcut(u"Start.url"_qs, "http://start.example/");
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
    const Tree favoritesBefore = favoritesTree();
    const std::map<QString, QString> urlsBefore = urlsByConfigparser();
    ASSERT_EQ(urlsBefore.size(), 7u);

    // The second run knows every pair from the first: nothing is added, changed or deleted on
    // either side, so the phone keeps its items and their ids and the favourites keep theirs.
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    EXPECT_EQ(describe(favoritesTree()), describe(favoritesBefore));
    EXPECT_EQ(urlsByConfigparser(), urlsBefore);
    EXPECT_EQ(describe(phoneTree()), describe(favoritesTree()));
}

TEST_F(BookmarksWholeRun, ASlowRunAfterTheFirstPairsEveryFolderWithTheOneAlreadyThere)
{
    prepare(bookmarks::kInternetExplorer);
    m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"8"_qs});
    shortcut(u"Start.url"_qs, "http://start.example/");
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const Tree favoritesBefore = favoritesTree();
    const std::map<QString, QString> urlsBefore = urlsByConfigparser();
    ASSERT_EQ(urlsBefore.size(), 7u);

    // Nothing is known of the pairs: the phone's nested folder Travel comes without a path,
    // as its parent News is not known to the phone's application yet, and is still paired with
    // the Travel that the first run made on the PC.
    forgetAnchors();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    QStringList titles;
    for (const QJsonValue& value : m_phone.dump(u"bookmarks"_qs))
        titles.append(value.toObject().value(u"title").toString());
    for (const QString& folder : {u"News"_qs, u"Travel"_qs})
        EXPECT_EQ(titles.count(folder), 1) << titles.join(u", "_qs).toStdString();
    EXPECT_EQ(titles.size(), 9) << titles.join(u", "_qs).toStdString();
    EXPECT_EQ(foldersByPython(), (QStringList{u"News"_qs, u"News/Travel"_qs}));
    EXPECT_EQ(describe(favoritesTree()), describe(favoritesBefore));
    EXPECT_EQ(describe(phoneTree()), describe(favoritesTree()));
    EXPECT_EQ(urlsByConfigparser(), urlsBefore);
    EXPECT_EQ(phoneUrls(m_phone), urlsBefore);
}

TEST_F(BookmarksWholeRun, AFastRunCarriesAnAddARenameAMoveAndADeleteOfEachSide)
{
    prepare(bookmarks::kInternetExplorer);
    // News holds trains 1, weather 2, library 3, recipes 4 and Travel, which holds bank 6 and
    // music 7.
    m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"8"_qs});
    shortcut(u"Start.url"_qs, "http://start.example/");
    shortcut(u"Work/Wiki.url"_qs, "http://wiki.example/");
    shortcut(u"Work/Old.url"_qs, "http://old.example/");
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    ASSERT_EQ(describe(phoneTree()), describe(favoritesTree()));

    using virtualphone::Bookmark;
    onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
        const auto number = [&](const QString& title) { return items.at(title).place.number; };
        const qint64 travel = number(u"Travel"_qs);
        const auto kitchen = editor.add(Bookmark{u"Kitchen"_qs, {}, true, travel});
        if (!kitchen)
            return false;
        Bookmark renamed = std::get<Bookmark>(items.at(u"trains 1"_qs).content);
        renamed.title = u"trains renamed"_qs;
        Bookmark moved = std::get<Bookmark>(items.at(u"weather 2"_qs).content);
        moved.parent = 0;
        return editor.add(Bookmark{u"Phone added"_qs, u"https://added.example/"_qs, false, travel})
               && editor.add(
                   Bookmark{u"cake"_qs, u"https://cake.example/"_qs, false, kitchen->number})
               && editor.replace(number(u"trains 1"_qs), renamed, phone::kFolderRoot)
               && editor.replace(number(u"weather 2"_qs), moved, phone::kFolderRoot)
               && editor.remove(number(u"library 3"_qs), virtualphone::Kind::Bookmark);
    });
    shortcut(u"Work/Fresh/Fresh page.url"_qs, "http://fresh.example/");
    ASSERT_TRUE(
        QFile::rename(favorites() + u"/Start.url"_qs, favorites() + u"/Start renamed.url"_qs));
    ASSERT_TRUE(
        QFile::rename(favorites() + u"/Work/Old.url"_qs, favorites() + u"/News/Old.url"_qs));
    ASSERT_TRUE(QFile::remove(favorites() + u"/Work/Wiki.url"_qs));

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(phoneAlerts(), QStringList{u"200"_qs});
    const Tree expected = {{u"News"_qs, {}},
                           {u"Work"_qs, {}},
                           {u"weather 2"_qs, {}},
                           {u"Start renamed"_qs, {}},
                           {u"trains renamed"_qs, u"News"_qs},
                           {u"recipes 4"_qs, u"News"_qs},
                           {u"Travel"_qs, u"News"_qs},
                           {u"Old"_qs, u"News"_qs},
                           {u"bank 6"_qs, u"Travel"_qs},
                           {u"music 7"_qs, u"Travel"_qs},
                           {u"Phone added"_qs, u"Travel"_qs},
                           {u"Kitchen"_qs, u"Travel"_qs},
                           {u"cake"_qs, u"Kitchen"_qs},
                           {u"Fresh"_qs, u"Work"_qs},
                           {u"Fresh page"_qs, u"Fresh"_qs}};
    EXPECT_EQ(describe(favoritesTree()), describe(expected));
    EXPECT_EQ(describe(phoneTree()), describe(expected));
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), qsizetype(expected.size()));
    EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
    EXPECT_EQ(urlsByConfigparser().size(), 10u);

    // The phone's new folder reached the PC before what it holds.
    QStringList written;
    for (const support::LogRecord& entry : m_log) {
        if (entry.type == kLogAdd)
            written.append(entry.title);
    }
    EXPECT_LT(written.indexOf(u"Kitchen"_qs), written.indexOf(u"cake"_qs));

    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
    const std::map<QString, QString> urlsBefore = urlsByConfigparser();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    EXPECT_EQ(urlsByConfigparser(), urlsBefore);
    EXPECT_EQ(describe(favoritesTree()), describe(expected));
}

/// The PC's three nested folders and a bookmark in each reach the phone in one run, and the
/// next run writes nothing.
void BookmarksWholeRun::expectTheWholeNestingInOneRun()
{
    prepare(bookmarks::kInternetExplorer);
    shortcut(u"Start.url"_qs, "http://start.example/");
    shortcut(u"Work/Wiki.url"_qs, "http://wiki.example/");
    shortcut(u"Work/Deep/Plan.url"_qs, "http://plan.example/");
    shortcut(u"Work/Deep/Deeper/Last.url"_qs, "http://last.example/");

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(describe(phoneTree()), describe(favoritesTree()));
    EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
    EXPECT_EQ(phoneUrls(m_phone).size(), 4u);
    const QStringList folders = {u"Work"_qs, u"Work/Deep"_qs, u"Work/Deep/Deeper"_qs};
    EXPECT_EQ(foldersByPython(), folders);

    // The folders that came back from the phone are folders still: the next run writes nothing.
    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    EXPECT_EQ(foldersByPython(), folders);
}

TEST_F(BookmarksWholeRun, OneRunCarriesThePcsWholeNestingToThePhone)
{
    // The phone takes each folder's id to the server before the folder's contents come.
    expectTheWholeNestingInOneRun();
}

TEST_F(BookmarksWholeRun, APhoneThatMapsOnlyAfterTheFinalGetsTheWholeNestingInOneRun)
{
    // The server's folders are named by the server's ids in what they hold.
    m_phone.set({u"syncml"_qs, u"map-after-final"_qs, u"on"_qs});
    expectTheWholeNestingInOneRun();
}

TEST_F(BookmarksWholeRun, ASlowRunAfterTheFirstPairsTheBrowsersFoldersToo)
{
    ASSERT_EQ(support::run(u"vbrowser"_qs, {u"install"_qs}).exitCode, 0);
    const QJsonObject seed{{u"menu"_qs, QJsonArray{QJsonObject{{u"type"_qs, u"folder"_qs},
                                                               {u"title"_qs, u"Phone"_qs}}}}};
    const QString path = support::writeFile(u"seed.json"_qs, QJsonDocument(seed).toJson());
    ASSERT_EQ(support::run(u"vbrowser"_qs, {u"seed"_qs, path}).exitCode, 0);
    prepare(bookmarks::kFirefox3);
    m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"8"_qs});
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    std::map<QString, int> counts;
    const Tree browserBefore = browserTree(counts);
    ASSERT_EQ(describe(browserBefore), describe(phoneTree()));

    forgetAnchors();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    counts.clear();
    const Tree browser = browserTree(counts);
    EXPECT_EQ(describe(browser), describe(browserBefore));
    EXPECT_EQ(describe(phoneTree()), describe(browser));
    for (const auto& [title, count] : counts)
        EXPECT_EQ(count, 1) << title.toStdString();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), 8);
}
