// Bookmark runs that go wrong: a favourites folder that cannot be read fails the run and the
// phone keeps all it has; a run killed at a random moment, in a process of its own or in the
// browser that holds the PC's side, leaves both sides so that the next run ends them equal, each
// bookmark once and none lost.

#include "wholerunfixture.h"

#include "support/files.h"
#include "support/permissions.h"
#include "support/process.h"
#include "support/wait.h"

#include "bookmarks/browser/firefoxinstallation.h"

#include "platform/folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <set>
#include <thread>

#include <signal.h>

using namespace bookmarkstest;

namespace {

/// The titles and URLs that both sides started from: the phone's seeded tree and the PC's.
const std::set<QString> kAllTitles = {
    u"News"_qs,   u"trains 1"_qs, u"weather 2"_qs, u"library 3"_qs, u"recipes 4"_qs, u"Travel"_qs,
    u"bank 6"_qs, u"music 7"_qs,  u"Start"_qs,     u"Work"_qs,      u"Wiki"_qs,      u"Old"_qs};

class FaultRun : public BookmarksWholeRun
{
protected:
    void SetUp() override
    {
        BookmarksWholeRun::SetUp();
        m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"8"_qs});
    }

    void makeFavorites() const
    {
        shortcut(u"Start.url"_qs, "http://start.example/");
        shortcut(u"Work/Wiki.url"_qs, "http://wiki.example/");
        shortcut(u"Work/Old.url"_qs, "http://old.example/");
    }

    /// Each of the titles both sides began with is on the phone once, and the phone's tree is
    /// the favourites'.
    void expectEveryBookmarkOnceOnBothSides() const
    {
        std::map<QString, int> counts;
        for (const QJsonValue& value : m_phone.dump(u"bookmarks"_qs))
            ++counts[value.toObject().value(u"title").toString()];
        for (const QString& title : kAllTitles)
            EXPECT_EQ(counts[title], 1) << title.toStdString();
        EXPECT_EQ(counts.size(), kAllTitles.size());
        EXPECT_EQ(describe(phoneTree()), describe(favoritesTree()));
        EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
    }
};

} // namespace

TEST_F(FaultRun, AFavouritesFolderThatCannotBeReadFailsTheRunAndThePhoneLosesNothing)
{
    prepare(bookmarks::kInternetExplorer);
    makeFavorites();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
    const std::map<QString, QString> urlsBefore = urlsByConfigparser();

    // A file where the folder should be cannot be listed: it reads as no folder, never as an
    // empty one.
    const QString folder = favorites();
    const QString kept = folder + u".kept"_qs;
    ASSERT_TRUE(QDir().rename(folder, kept));
    support::writeFile(folder, "not a folder");
    const std::vector<std::int64_t> failed = run();
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_TRUE(failed[0] != 0 && failed[1] != 0) << failed[0] << ", " << failed[1];
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    EXPECT_EQ(support::readFile(folder), "not a folder");

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(kept, folder));
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    EXPECT_EQ(urlsByConfigparser(), urlsBefore);
}

TEST_F(FaultRun, AFavouriteThatCannotBeOpenedIsKeptOnBothSidesAndNamedAsAWarning)
{
    if (support::ranWherePermissionsHoldBack())
        return;
    prepare(bookmarks::kInternetExplorer);
    makeFavorites();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);

    // Left out of the read, the favourite would be taken for deleted and deleted on the phone.
    const QString wiki = favorites() + u"/Work/Wiki.url"_qs;
    const QFileDevice::Permissions readable = QFile::permissions(wiki);
    ASSERT_TRUE(QFile::setPermissions(wiki, QFileDevice::WriteOwner));
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    const auto namesWiki = [](const support::LogRecord& entry) {
        return entry.type == kLogWrnUpd && entry.text.contains(u"\"Wiki\""_qs);
    };
    EXPECT_EQ(std::ranges::count_if(m_log, namesWiki), 1);

    ASSERT_TRUE(QFile::setPermissions(wiki, readable));
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    expectEveryBookmarkOnceOnBothSides();
}

TEST_F(FaultRun, AFavouriteEmptiedBehindTheBrowsersBackIsKeptOnBothSidesAndNamedAsAWarning)
{
    prepare(bookmarks::kInternetExplorer);
    makeFavorites();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);

    // The browser writes no shortcut without its section: an empty one lost its address.
    const QString wiki = favorites() + u"/Work/Wiki.url"_qs;
    const QByteArray whole = support::readFile(wiki);
    support::writeFile(wiki, {});
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    EXPECT_TRUE(support::readFile(wiki).isEmpty());
    const auto namesWiki = [](const support::LogRecord& entry) {
        return entry.type == kLogWrnUpd && entry.text.contains(u"\"Wiki\""_qs);
    };
    EXPECT_EQ(std::ranges::count_if(m_log, namesWiki), 1);

    support::writeFile(wiki, whole);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectEveryBookmarkOnceOnBothSides();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
}

TEST_F(FaultRun, AFavouritesFolderThatHasGoneFailsTheRunOnceAndIsNotMadeAgain)
{
    prepare(bookmarks::kInternetExplorer);
    makeFavorites();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
    const std::map<QString, QString> urlsBefore = urlsByConfigparser();

    const QString folder = favorites();
    const QString kept = folder + u".kept"_qs;
    ASSERT_TRUE(QDir().rename(folder, kept));
    const std::vector<std::int64_t> failed = run();
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_TRUE(failed[0] != 0 && failed[1] != 0) << failed[0] << ", " << failed[1];
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The failure says what failed in words that fit the window; the log keeps the folder.
    const auto namesTheFolder = [&folder](const support::LogRecord& entry) {
        return entry.text2.split(u'\n').contains(folder);
    };
    ASSERT_EQ(std::ranges::count_if(m_log, namesTheFolder), 1);
    EXPECT_EQ(std::ranges::find_if(m_log, namesTheFolder)->text,
              u"The bookmarks of Internet Explorer cannot be found."_qs);

    ASSERT_TRUE(QDir().rename(kept, folder));
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
    EXPECT_EQ(urlsByConfigparser(), urlsBefore);
}

TEST_F(FaultRun, AFeedListWhoseFolderOrFileHasGoneFailsTheRunNamingItAndThePhoneKeepsItsFeeds)
{
    prepare(bookmarks::kInternetExplorer);
    writeProfile(
        [](syncmodel::CSynchSetup& setup) { setup.SetBookmarkOptions(bookmarks::kFeedsEnabled); });
    makeFavorites();
    const QJsonObject feeds{
        {u"children"_qs,
         QJsonArray{QJsonObject{{u"name"_qs, u"Sport"_qs},
                                {u"folder"_qs, true},
                                {u"children"_qs, QJsonArray{QJsonObject{
                                                     {u"name"_qs, u"Scores"_qs},
                                                     {u"folder"_qs, false},
                                                     {u"url"_qs, u"http://scores.example/rss"_qs},
                                                 }}}}}}};
    const QString seed = support::writeFile(u"feeds.json"_qs, QJsonDocument(feeds).toJson());
    ASSERT_EQ(support::run(u"vfeeds"_qs, {u"seed"_qs, seed}).exitCode, 0);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
    ASSERT_TRUE(phoneUrls(m_phone).contains(u"Scores"_qs));
    const QString folder = platform::knownFolder(platform::Folder::LocalAppData) + u"/Feeds"_qs;
    const QByteArray listBefore = support::readFile(folder + u"/feedlist.json"_qs);

    const struct
    {
        const char* name;
        QString moved;
        QString words;
    } gone[] = {
        {"the whole folder", folder, u"The feed list's folder \"Feeds\" is not there"_qs},
        {"the file", folder + u"/feedlist.json"_qs,
         u"The feed list \"feedlist.json\" is not there"_qs},
    };
    for (const auto& what : gone) {
        SCOPED_TRACE(what.name);
        const QString kept = what.moved + u".kept"_qs;
        ASSERT_TRUE(QDir().rename(what.moved, kept));
        const std::vector<std::int64_t> failed = run();
        ASSERT_EQ(failed.size(), 2u);
        EXPECT_TRUE(failed[0] != 0 && failed[1] != 0) << failed[0] << ", " << failed[1];
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
        EXPECT_FALSE(QFileInfo::exists(what.moved)) << "the run made it anew";
        // The window names it in words that fit; the log keeps its place too.
        const auto namesIt = [&what](const support::LogRecord& entry) {
            return entry.text2.split(u'\n').contains(what.moved);
        };
        ASSERT_EQ(std::ranges::count_if(m_log, namesIt), 1);
        EXPECT_TRUE(std::ranges::find_if(m_log, namesIt)->text.startsWith(what.words))
            << std::ranges::find_if(m_log, namesIt)->text.toStdString();

        ASSERT_TRUE(QDir().rename(kept, what.moved));
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        expectNothingWritten();
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
        EXPECT_EQ(support::readFile(folder + u"/feedlist.json"_qs), listBefore);
    }
}

TEST_F(FaultRun, ARunKilledAtARandomMomentIsEndedByTheNextWithEachBookmarkOnce)
{
    prepare(bookmarks::kInternetExplorer);
    makeFavorites();
    // A first run is slow, a second fast: each kill meets one or the other.
    for (int kill = 0; kill < 3; ++kill)
        killARunAfter(randomMoment(2500));

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectEveryBookmarkOnceOnBothSides();
    const QJsonArray phoneAfter = m_phone.dump(u"bookmarks"_qs);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneAfter);
}

TEST_F(FaultRun, ABrowserKilledAtARandomMomentOfARunLosesNothingAndTheNextRunEndsEqual)
{
    ASSERT_EQ(support::run(u"vbrowser"_qs, {u"install"_qs}).exitCode, 0);
    const QJsonObject seed{{u"menu"_qs, QJsonArray{QJsonObject{{u"type"_qs, u"folder"_qs},
                                                               {u"title"_qs, u"Phone"_qs}}}}};
    const QString path = support::writeFile(u"seed.json"_qs, QJsonDocument(seed).toJson());
    ASSERT_EQ(support::run(u"vbrowser"_qs, {u"seed"_qs, path}).exitCode, 0);
    prepare(bookmarks::kFirefox3);

    // The browser that the engine starts is killed once it runs, at a random moment after.
    std::thread killer([moment = randomMoment(2000)] {
        if (!support::waitUntil([] { return bookmarks::FindRunningFirefox().has_value(); }))
            return;
        QThread::msleep(std::uint32_t(moment));
        if (const auto browser = bookmarks::FindRunningFirefox())
            ::kill(pid_t(browser->processId), SIGKILL);
    });
    // Where the browser dies without a word, the engine learns it by its silence limits of one
    // and two minutes.
    const std::vector<std::int64_t> killed = run(std::chrono::minutes(3));
    killer.join();
    ASSERT_EQ(killed.size(), 2u);
    std::printf("the killed run ended with %llx, %llx\n",
                static_cast<unsigned long long>(killed.at(0)),
                static_cast<unsigned long long>(killed.at(1)));

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    ASSERT_TRUE(support::waitUntil([] { return !bookmarks::FindRunningFirefox(); }));
    std::map<QString, int> counts;
    const Tree browser = browserTree(counts);
    for (const auto& [title, count] : counts)
        EXPECT_EQ(count, 1) << title.toStdString();
    EXPECT_EQ(describe(phoneTree()), describe(browser));
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), 8);
    EXPECT_EQ(browser.size(), 8u);
}
