// Bookmarks between the virtual phone and the favourites folder, run as the sync application runs
// them, through the SyncML server with the phone's own client: the phone's folders and what they
// hold reach the PC parents first, a bookmark at the top of the PC lands at the top of the phone,
// one that the phone's user moves out of a folder before deleting the folder stays where it went,
// a folder deleted and made again keeps its name, a folder that either side's user moves or
// renames keeps what it holds on the phone, two folders moved into each other lose nothing on
// either side, and both sides end equal as their own readers show.

#include "wholerunfixture.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace bookmarkstest;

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
    const QStringList written = addedTitles();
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

    editThePhone();
    shortcut(u"Work/Fresh/Fresh page.url"_qs, "http://fresh.example/");
    ASSERT_TRUE(
        QFile::rename(favorites() + u"/Start.url"_qs, favorites() + u"/Start renamed.url"_qs));
    ASSERT_TRUE(
        QFile::rename(favorites() + u"/Work/Old.url"_qs, favorites() + u"/News/Old.url"_qs));
    ASSERT_TRUE(QFile::remove(favorites() + u"/Work/Wiki.url"_qs));

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(phoneAlerts(), QStringList{u"200"_qs});
    const Tree expected = editedTree();
    EXPECT_EQ(describe(favoritesTree()), describe(expected));
    EXPECT_EQ(describe(phoneTree()), describe(expected));
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), qsizetype(expected.size()));
    EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
    EXPECT_EQ(urlsByConfigparser().size(), 10u);

    // The phone's new folder reached the PC before what it holds.
    const QStringList written = addedTitles();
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
void bookmarkstest::BookmarksWholeRun::expectTheWholeNestingInOneRun()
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

namespace {

/// The favourites folder after a first run with Start in it, as the twin runs begin.
class TwinFavoritesRun : public BookmarksWholeRun
{
protected:
    void SetUp() override
    {
        BookmarksWholeRun::SetUp();
        prepare(bookmarks::kInternetExplorer);
        shortcut(u"Start.url"_qs, "http://start.example/");
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    }

    /// The phone keeps its two folders Twin with a bookmark in each, as its user made them; the
    /// favourites, whose folder holds no two of one name, keep the second as Twin(1), with the
    /// second bookmark in it.
    void expectEachInATwinOfItsOwn(const std::map<QString, qint64>& onThePhone) const
    {
        EXPECT_EQ(phoneParents(m_phone), onThePhone);
        const std::vector<qint64> twins = phoneFolders(m_phone, u"Twin"_qs);
        ASSERT_EQ(twins.size(), 2u);
        for (const QString& title : {u"In the first"_qs, u"In the second"_qs})
            EXPECT_EQ(std::ranges::count(twins, onThePhone.at(title)), 1) << title.toStdString();
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), 5);

        EXPECT_EQ(foldersByPython(), (QStringList{u"Twin"_qs, u"Twin(1)"_qs}));
        const Tree favorites = {{u"Start"_qs, {}},
                                {u"Twin"_qs, {}},
                                {u"Twin(1)"_qs, {}},
                                {u"In the first"_qs, u"Twin"_qs},
                                {u"In the second"_qs, u"Twin(1)"_qs}};
        EXPECT_EQ(describe(favoritesTree()), describe(favorites));
        EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
    }
};

} // namespace

TEST_F(TwinFavoritesRun, TwoNewFoldersOfOneNameOnThePhoneStayTwoOnBothSidesThroughASlowRun)
{
    const std::map<QString, qint64> onThePhone = addTwinsOnThePhone();

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectEachInATwinOfItsOwn(onThePhone);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    expectEachInATwinOfItsOwn(onThePhone);

    // A slow run pairs each folder with its own and makes none again.
    forgetAnchors();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(serverAlerts(), QStringList{u"201"_qs});
    expectEachInATwinOfItsOwn(onThePhone);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    expectEachInATwinOfItsOwn(onThePhone);
}

TEST_F(TwinFavoritesRun, TwoNewFoldersOfOneNameStayTwoAfterARunKilledOnceTheFavoritesHadThem)
{
    const std::map<QString, qint64> onThePhone = addTwinsOnThePhone();

    // The run dies once the favourites hold the first folder Twin, before the partnership has
    // kept all that it wrote; a slow phone leaves time enough to see it there.
    m_phone.fault({u"slow"_qs, u"200"_qs});
    ASSERT_TRUE(killARunWhen([] { return QFileInfo(favorites() + u"/Twin"_qs).isDir(); }));
    m_phone.fault({u"clear"_qs});

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectEachInATwinOfItsOwn(onThePhone);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    expectEachInATwinOfItsOwn(onThePhone);
}

namespace {

QStringList sorted(QStringList titles)
{
    titles.sort();
    return titles;
}

} // namespace

TEST_F(BookmarksWholeRun, AFolderDeletedOnEitherSideGoesWithWhatItHoldsFromBoth)
{
    prepare(bookmarks::kInternetExplorer);
    shortcut(u"Start.url"_qs, "http://start.example/");
    shortcut(u"Trips/Trains.url"_qs, "http://trains.example/");
    shortcut(u"Trips/Maps/City.url"_qs, "http://city.example/");
    shortcut(u"Work/Wiki.url"_qs, "http://wiki.example/");
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    ASSERT_EQ(m_phone.dump(u"bookmarks"_qs).size(), 7);

    // The phone's user deletes Trips, which holds a bookmark and a folder with one more; the
    // phone deletes them with it, and the run carries each deletion to the favourites.
    onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
        return bool(
            editor.remove(items.at(u"Trips"_qs).place.number, virtualphone::Kind::Bookmark));
    });
    const Tree withoutTrips = {{u"Start"_qs, {}}, {u"Work"_qs, {}}, {u"Wiki"_qs, u"Work"_qs}};
    EXPECT_EQ(describe(phoneTree()), describe(withoutTrips));
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(sorted(loggedTitles(kLogDel)),
              (QStringList{u"City"_qs, u"Maps"_qs, u"Trains"_qs, u"Trips"_qs}));
    EXPECT_EQ(foldersByPython(), QStringList{u"Work"_qs});
    EXPECT_EQ(describe(favoritesTree()), describe(withoutTrips));
    EXPECT_EQ(describe(phoneTree()), describe(withoutTrips));

    // The favourites' user deletes Work with its shortcut; the phone loses both, and the next
    // run writes nothing.
    ASSERT_TRUE(QDir(favorites() + u"/Work"_qs).removeRecursively());
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(sorted(loggedTitles(kLogDel)), (QStringList{u"Wiki"_qs, u"Work"_qs}));
    const Tree startAlone = {{u"Start"_qs, {}}};
    EXPECT_EQ(describe(phoneTree()), describe(startAlone));
    EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    expectNothingWritten();
    EXPECT_EQ(describe(phoneTree()), describe(startAlone));
    EXPECT_EQ(describe(favoritesTree()), describe(startAlone));
}

TEST_F(BookmarksWholeRun, AFolderThatAServerPutInsideOneItHoldsGoesWithWhatItHoldsEachOnce)
{
    // No browser puts a folder inside itself or inside one that it holds; a server may, as its
    // Replace names any folder for the parent.
    using virtualphone::Bookmark;
    prepare(bookmarks::kInternetExplorer);
    onPhone([](std::map<QString, virtualphone::Item>&, virtualphone::Editor& editor) {
        const auto trips = editor.add(Bookmark{u"Trips"_qs, {}, true, 0});
        const auto maps = trips ? editor.add(Bookmark{u"Maps"_qs, {}, true, trips->number}) : trips;
        return maps
               && editor.add(Bookmark{u"City"_qs, u"http://city.example/"_qs, false, maps->number})
               && editor.add(Bookmark{u"Start"_qs, u"http://start.example/"_qs, false, 0})
               && editor.replace(trips->number, Bookmark{u"Trips"_qs, {}, true, maps->number},
                                 phone::kFolderRoot);
    });

    onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
        return bool(
            editor.remove(items.at(u"Trips"_qs).place.number, virtualphone::Kind::Bookmark));
    });
    EXPECT_EQ(describe(phoneTree()), describe(Tree{{u"Start"_qs, {}}}));
}

namespace {

/// The favourites with Start, and the seeded phone, after a first run.
class SeededFavoritesRun : public BookmarksWholeRun
{
protected:
    void syncOnce(std::int16_t writeMode = 0)
    {
        prepare(bookmarks::kInternetExplorer);
        writeProfile([writeMode](syncmodel::CSynchSetup& setup) { setup.SetWriteMode(writeMode); });
        m_phone.run(u"seed"_qs, {u"--bookmarks"_qs, u"8"_qs});
        shortcut(u"Start.url"_qs, "http://start.example/");
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    }

    /// The favourites hold the tree, as the phone does, with the phone's URLs.
    void expectBothSidesToHold(const Tree& expected) const
    {
        EXPECT_EQ(describe(favoritesTree()), describe(expected));
        EXPECT_EQ(describe(phoneTree()), describe(expected));
        EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
    }

    void expectTheNextRunToWriteNothing()
    {
        const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
        const Tree favoritesBefore = favoritesTree();
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        expectNothingWritten();
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
        EXPECT_EQ(describe(favoritesTree()), describe(favoritesBefore));
    }

    /// The favourites take the move of the phone's user before the folder goes with the rest of
    /// what it holds, whatever the order of the writes otherwise.
    void expectTheMoveBeforeTheDeletion(std::int16_t writeMode)
    {
        syncOnce(writeMode);
        moveOutAndDeleteOnThePhone();
        const Tree expected = movedOutTree({{u"Start"_qs, {}}});
        ASSERT_EQ(describe(phoneTree()), describe(expected));
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(sorted(loggedTitles(kLogDel)), (QStringList{u"Travel"_qs, u"music 7"_qs}));
        EXPECT_EQ(foldersByPython(), QStringList{u"News"_qs});
        expectBothSidesToHold(expected);
        expectTheNextRunToWriteNothing();
    }
};

} // namespace

TEST_F(SeededFavoritesRun, ABookmarkMovedOutOfAFolderThatThePhonesUserThenDeletesEndsWhereItWent)
{
    expectTheMoveBeforeTheDeletion(0);
}

TEST_F(SeededFavoritesRun,
       ABookmarkMovedOutOfAFolderThatIsThenDeletedEndsWhereItWentWhenDeletionsGoFirst)
{
    expectTheMoveBeforeTheDeletion(1);
}

TEST_F(SeededFavoritesRun,
       ABookmarkMovedOutOfAFolderInsideOneThatThePhonesUserThenDeletesEndsWhereItWent)
{
    syncOnce();
    // bank 6 leaves Travel for the top, then News goes with Travel and all the rest.
    using virtualphone::Bookmark;
    onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
        Bookmark moved = std::get<Bookmark>(items.at(u"bank 6"_qs).content);
        moved.parent = 0;
        return editor.replace(items.at(u"bank 6"_qs).place.number, moved, phone::kFolderRoot)
               && editor.remove(items.at(u"News"_qs).place.number, virtualphone::Kind::Bookmark);
    });
    const Tree expected = {{u"Start"_qs, {}}, {u"bank 6"_qs, {}}};
    ASSERT_EQ(describe(phoneTree()), describe(expected));
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_TRUE(foldersByPython().isEmpty()) << foldersByPython().join(u", "_qs).toStdString();
    expectBothSidesToHold(expected);
    expectTheNextRunToWriteNothing();
}

TEST_F(SeededFavoritesRun, AFolderThatThePhonesUserDeletesAndMakesAgainKeepsItsName)
{
    syncOnce();
    // The folder that went stands for no item any more: the new one takes its name, where it
    // took a number beside a folder that was no longer there.
    deleteAndRemakeOnThePhone();
    const Tree expected = remadeTree({{u"Start"_qs, {}}});
    ASSERT_EQ(describe(phoneTree()), describe(expected));
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(foldersByPython(), (QStringList{u"News"_qs, u"News/Travel"_qs}));
    expectBothSidesToHold(expected);
    expectTheNextRunToWriteNothing();
}

TEST_F(SeededFavoritesRun,
       ABookmarkMovedIntoANewFolderOutOfOneThatThePhonesUserThenDeletesEndsThere)
{
    syncOnce();
    // bank 6 leaves Travel for a folder new on the phone, then News goes with the rest: the move
    // is written ahead of the deletion, before the new folder's own turn.
    using virtualphone::Bookmark;
    onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
        const auto trips = editor.add(Bookmark{u"Trips"_qs, {}, true, 0});
        Bookmark moved = std::get<Bookmark>(items.at(u"bank 6"_qs).content);
        moved.parent = trips ? trips->number : 0;
        return trips
               && editor.replace(items.at(u"bank 6"_qs).place.number, moved, phone::kFolderRoot)
               && editor.remove(items.at(u"News"_qs).place.number, virtualphone::Kind::Bookmark);
    });
    const Tree expected = {{u"Start"_qs, {}}, {u"Trips"_qs, {}}, {u"bank 6"_qs, u"Trips"_qs}};
    ASSERT_EQ(describe(phoneTree()), describe(expected));
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(foldersByPython(), QStringList{u"Trips"_qs});
    expectBothSidesToHold(expected);
    expectTheNextRunToWriteNothing();
}

TEST_F(SeededFavoritesRun, AFolderThatThePhonesUserNamesAsAnotherInOtherLetterCaseTakesANumber)
{
    syncOnce();
    shortcut(u"Work/Wiki.url"_qs, "http://wiki.example/");
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    // The favourites' folder names collide in any letter case, as the numbering of a new folder
    // has them: the renamed folder takes a number beside Work, and the phone keeps its name.
    using virtualphone::Bookmark;
    onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
        Bookmark news = std::get<Bookmark>(items.at(u"News"_qs).content);
        news.title = u"work"_qs;
        return bool(editor.replace(items.at(u"News"_qs).place.number, news, phone::kFolderRoot));
    });

    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(foldersByPython(), (QStringList{u"Work"_qs, u"work(1)"_qs, u"work(1)/Travel"_qs}));
    const Tree phone = phoneTree();
    EXPECT_EQ(phone.at(u"work"_qs), QString());
    EXPECT_EQ(phone.at(u"Travel"_qs), u"work"_qs);
    EXPECT_EQ(phone.at(u"Wiki"_qs), u"Work"_qs);
    EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());

    const Tree favoritesBefore = favoritesTree();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(foldersByPython(), (QStringList{u"Work"_qs, u"work(1)"_qs, u"work(1)/Travel"_qs}));
    EXPECT_EQ(describe(phoneTree()), describe(phone));
    EXPECT_EQ(describe(favoritesTree()), describe(favoritesBefore));
    EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
}

namespace {

std::string joined(const QStringList& texts)
{
    return texts.join(u", "_qs).toStdString();
}

/// The seeded phone, and the favourites with Start and Work, which holds Wiki, after a first run;
/// then each side's user moves folders, as the favourites' user moves their directories.
class MovedFavoritesRun : public SeededFavoritesRun
{
protected:
    void SetUp() override
    {
        SeededFavoritesRun::SetUp();
        shortcut(u"Work/Wiki.url"_qs, "http://wiki.example/");
        syncOnce();
        ASSERT_EQ(describe(phoneTree()), describe(favoritesTree()));
        m_idsBefore = phoneIds();
    }

    /// The phone's items by title, each with its id.
    std::map<QString, QString> phoneIds() const
    {
        std::map<QString, QString> ids;
        for (const QJsonValue& value : m_phone.dump(u"bookmarks"_qs))
            ids[value.toObject().value(u"title").toString()] =
                value.toObject().value(u"uid").toString();
        return ids;
    }

    /// The favourites' user moves the folder at `from` to `to`, both relative to the favourites.
    static void moveOnThePc(const QString& from, const QString& to)
    {
        ASSERT_TRUE(QDir().rename(favorites() + u'/' + from, favorites() + u'/' + to));
    }

    /// The phone's user gives the item `title` the folder `into`, or a new title.
    void changeOnThePhone(const QString& title, const QString& into, const QString& renamed = {})
    {
        using virtualphone::Bookmark;
        onPhone([&](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
            Bookmark changed = std::get<Bookmark>(items.at(title).content);
            if (!into.isEmpty())
                changed.parent = items.at(into).place.number;
            if (!renamed.isEmpty())
                changed.title = renamed;
            return bool(editor.replace(items.at(title).place.number, changed, phone::kFolderRoot));
        });
    }

    /// The phone's user adds the bookmark `title` into the folder `into`.
    void addOnThePhone(const QString& title, const QString& into)
    {
        using virtualphone::Bookmark;
        onPhone([&](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
            const qint64 folder = items.at(into).place.number;
            return bool(editor.add(Bookmark{title, u"http://phone.example/"_qs, false, folder}));
        });
    }

    /// The phone's item that was `from` before the run is now `to`, under the same id.
    void renamedOnBothSides(const QString& from, const QString& to)
    {
        m_idsBefore[to] = m_idsBefore.at(from);
        m_idsBefore.erase(from);
    }

    /// Every bookmark on both sides, and each of the phone's items under the id that it had
    /// before the moves: nothing was deleted and made again.
    void expectEverythingKeptOnBothSides(std::size_t bookmarks = 8) const
    {
        EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
        EXPECT_EQ(urlsByConfigparser().size(), bookmarks);
        for (const auto& [title, id] : m_idsBefore)
            EXPECT_EQ(phoneIds()[title].toStdString(), id.toStdString()) << title.toStdString();
    }

    /// A run after the PC's user renamed folders, `renamed` from and to, and the phone's user
    /// added Phone only: nothing is deleted, Phone only is the one add, the favourites hold the
    /// `folders`, both sides are alike and the phone keeps every item under its id; the next run
    /// writes nothing.
    void expectRenamesCarried(const std::string& folders,
                              const std::vector<std::pair<QString, QString>>& renamed)
    {
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_TRUE(loggedTitles(kLogDel).isEmpty()) << joined(loggedTitles(kLogDel));
        EXPECT_EQ(joined(addedTitles()), "Phone only");
        EXPECT_EQ(joined(foldersByPython()), folders);
        EXPECT_EQ(describe(phoneTree()), describe(favoritesTree()));
        for (const auto& [from, to] : renamed)
            renamedOnBothSides(from, to);
        expectEverythingKeptOnBothSides(9);
        expectTheNextRunToWriteNothing();
    }

    /// Each title once on each side, the two sides alike.
    void expectEachItemOnceOnBothSides() const
    {
        QStringList titles;
        for (const QJsonValue& value : m_phone.dump(u"bookmarks"_qs))
            titles.append(value.toObject().value(u"title").toString());
        EXPECT_EQ(titles.size(), qsizetype(phoneTree().size()))
            << titles.join(u", "_qs).toStdString();
        EXPECT_EQ(describe(phoneTree()), describe(favoritesTree()));
    }

    std::map<QString, QString> m_idsBefore;
};

QStringList sortedWarnings(const std::vector<support::LogRecord>& log)
{
    return sorted(warningsByTitle(log));
}

} // namespace

TEST_F(MovedFavoritesRun, AFolderThatThePcsUserMovesReachesThePhoneAsAMoveWithAllItHolds)
{
    moveOnThePc(u"News/Travel"_qs, u"Travel"_qs);
    moveOnThePc(u"Work/Wiki.url"_qs, u"News/Wiki.url"_qs);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_TRUE(loggedTitles(kLogDel).isEmpty())
        << loggedTitles(kLogDel).join(u", "_qs).toStdString();
    EXPECT_TRUE(addedTitles().isEmpty()) << addedTitles().join(u", "_qs).toStdString();
    Tree expected = favoritesTree();
    EXPECT_EQ(expected.at(u"Travel"_qs), QString());
    EXPECT_EQ(expected.at(u"Wiki"_qs), u"News"_qs);
    EXPECT_EQ(describe(phoneTree()), describe(expected));
    expectEverythingKeptOnBothSides();
    expectTheNextRunToWriteNothing();
}

TEST_F(MovedFavoritesRun, AFolderThatThePhonesUserRenamesKeepsWhatItHoldsOnThePhone)
{
    changeOnThePhone(u"News"_qs, {}, u"Headlines"_qs);
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(foldersByPython(),
              (QStringList{u"Headlines"_qs, u"Headlines/Travel"_qs, u"Work"_qs}));
    m_idsBefore[u"Headlines"_qs] = m_idsBefore.at(u"News"_qs);
    m_idsBefore.erase(u"News"_qs);
    expectEverythingKeptOnBothSides();

    // The favourites give what the folder holds under new keys: the run finds each again, and
    // the phone keeps it, where it was deleted there and made anew.
    expectTheNextRunToWriteNothing();
    EXPECT_EQ(describe(phoneTree()), describe(favoritesTree()));
    expectEverythingKeptOnBothSides();
}

TEST_F(MovedFavoritesRun, FoldersThatThePcsUserRenamesReachThePhoneAsRenamesWithAllTheyHold)
{
    // Two folders renamed side by side are told apart by what they hold; what the phone's user
    // put into one since the last run stays in it on both sides.
    moveOnThePc(u"News"_qs, u"Headlines"_qs);
    moveOnThePc(u"Work"_qs, u"Office"_qs);
    addOnThePhone(u"Phone only"_qs, u"Travel"_qs);
    expectRenamesCarried("Headlines, Headlines/Travel, Office",
                         {{u"News"_qs, u"Headlines"_qs}, {u"Work"_qs, u"Office"_qs}});
    EXPECT_EQ(favoritesTree().at(u"Phone only"_qs), u"Travel"_qs);
    EXPECT_EQ(favoritesTree().at(u"Wiki"_qs), u"Office"_qs);
}

TEST_F(MovedFavoritesRun, AFolderThatThePcsUserMovesAndRenamesAtOnceIsFoundByWhatItHolds)
{
    moveOnThePc(u"News/Travel"_qs, u"Work/Trips"_qs);
    addOnThePhone(u"Phone only"_qs, u"Travel"_qs);
    expectRenamesCarried("News, Work, Work/Trips", {{u"Travel"_qs, u"Trips"_qs}});
    EXPECT_EQ(favoritesTree().at(u"Trips"_qs), u"Work"_qs);
    EXPECT_EQ(favoritesTree().at(u"Phone only"_qs), u"Trips"_qs);
}

TEST_F(MovedFavoritesRun, AFolderThatThePcsUserRenamesOrMovesBeforeASlowRunIsThereOnceOnBothSides)
{
    moveOnThePc(u"News"_qs, u"Headlines"_qs);
    moveOnThePc(u"Work"_qs, u"Headlines/Travel/Work"_qs);
    forgetAnchors();
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    ASSERT_EQ(joined(serverAlerts()), "201") << joined(phoneAlerts());
    EXPECT_EQ(joined(foldersByPython()), "Headlines, Headlines/Travel, Headlines/Travel/Work");
    expectEachItemOnceOnBothSides();
    EXPECT_EQ(phoneTree().at(u"Work"_qs), u"Travel"_qs);
    renamedOnBothSides(u"News"_qs, u"Headlines"_qs);
    expectEverythingKeptOnBothSides();
    expectTheNextRunToWriteNothing();
    expectEachItemOnceOnBothSides();
}

namespace {

/// The PC's user moves or renames a folder, and the phone's user deletes it with what it holds.
class RenamedAndDeletedFolderRun : public MovedFavoritesRun
{
protected:
    /// After the phone's user deleted the folder `deleted`, each of `held` stands in `folder` on
    /// both sides, or is "(gone)" from both.
    void expectHeldAfterThePhonesDeletion(const QString& deleted, const QString& folder,
                                          const QStringList& held)
    {
        onPhone([&](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
            return bool(
                editor.remove(items.at(deleted).place.number, virtualphone::Kind::Bookmark));
        });
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        const Tree favorites = favoritesTree();
        for (const QString& title : held)
            EXPECT_EQ(
                (favorites.contains(title) ? favorites.at(title) : u"(gone)"_qs).toStdString(),
                folder.toStdString())
                << title.toStdString();
        EXPECT_EQ(describe(phoneTree()), describe(favorites));
        expectTheNextRunToWriteNothing();
    }
};

} // namespace

TEST_F(RenamedAndDeletedFolderRun, AFolderThatThePcsUserRenamesKeepsWhatItHolds)
{
    // The PC's user still holds what the folder held: it comes back to the phone with the
    // folder, in the folder's new name and place.
    moveOnThePc(u"Work"_qs, u"Office"_qs);
    expectHeldAfterThePhonesDeletion(u"Work"_qs, u"Office"_qs, {u"Wiki"_qs});
}

TEST_F(RenamedAndDeletedFolderRun, AFolderThatThePcsUserMovesAndRenamesKeepsWhatItHolds)
{
    moveOnThePc(u"News/Travel"_qs, u"Work/Trips"_qs);
    expectHeldAfterThePhonesDeletion(u"Travel"_qs, u"Trips"_qs, {u"bank 6"_qs, u"music 7"_qs});
}

TEST_F(RenamedAndDeletedFolderRun, AFolderThatThePcsUserRenamesKeepsTheFoldersThatItHoldsWhole)
{
    moveOnThePc(u"News"_qs, u"Headlines"_qs);
    expectHeldAfterThePhonesDeletion(u"News"_qs, u"Headlines"_qs,
                                     {u"Travel"_qs, u"trains 1"_qs, u"weather 2"_qs});
    EXPECT_EQ(favoritesTree().at(u"bank 6"_qs), u"Travel"_qs);
    EXPECT_EQ(favoritesTree().at(u"music 7"_qs), u"Travel"_qs);
}

TEST_F(RenamedAndDeletedFolderRun, AFolderInsideOneThatThePcsUserRenamesGoesWithWhatItHolds)
{
    // The PC's user renamed only the folder around it, and changed nothing that the phone's user
    // deleted.
    moveOnThePc(u"News"_qs, u"Headlines"_qs);
    expectHeldAfterThePhonesDeletion(u"Travel"_qs, u"(gone)"_qs,
                                     {u"Travel"_qs, u"bank 6"_qs, u"music 7"_qs});
}

TEST_F(RenamedAndDeletedFolderRun, WhatEitherUserTookOutOfTheFolderStaysOut)
{
    // Only what the renamed folder still holds on the PC comes back: what the PC's user deleted
    // from it stays deleted on both sides, and what the phone's user moved out of it before
    // deleting it stays where that user put it.
    moveOnThePc(u"News"_qs, u"Headlines"_qs);
    ASSERT_TRUE(QFile::remove(favorites() + u"/Headlines/trains 1.url"_qs));
    ASSERT_TRUE(QDir(favorites() + u"/Headlines/Travel"_qs).removeRecursively());
    changeOnThePhone(u"weather 2"_qs, u"Work"_qs);
    expectHeldAfterThePhonesDeletion(u"News"_qs, u"Headlines"_qs, {u"library 3"_qs});
    const Tree favorites = favoritesTree();
    EXPECT_EQ(favorites.at(u"weather 2"_qs), u"Work"_qs);
    for (const QString& deleted : {u"trains 1"_qs, u"Travel"_qs, u"bank 6"_qs, u"music 7"_qs})
        EXPECT_FALSE(favorites.contains(deleted)) << deleted.toStdString();
}

namespace {

/// The phone's user renames or moves a folder, and the PC's user deletes it with what it holds.
class ChangedOnThePhoneAndDeletedOnThePcRun : public MovedFavoritesRun
{
protected:
    /// After the PC's user deleted the folder at `deleted`, relative to the favourites, the
    /// favourites hold what the phone holds, each of `placed` in its folder, every bookmark is on
    /// both sides, and the phone keeps each of its items under its id; the next run writes
    /// nothing.
    void expectAllKeptAfterThePcsDeletion(const QString& deleted, const Tree& placed)
    {
        ASSERT_TRUE(QDir(favorites() + u'/' + deleted).removeRecursively());
        const Tree phoneBefore = phoneTree();
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(describe(favoritesTree()), describe(phoneBefore));
        EXPECT_EQ(describe(phoneTree()), describe(phoneBefore));
        for (const auto& [title, folder] : placed)
            EXPECT_EQ(favoritesTree().at(title).toStdString(), folder.toStdString());
        expectEverythingKeptOnBothSides();
        expectTheNextRunToWriteNothing();
        expectEachItemOnceOnBothSides();
    }
};

} // namespace

TEST_F(ChangedOnThePhoneAndDeletedOnThePcRun, AFolderThatThePhonesUserRenamesKeepsWhatItHolds)
{
    changeOnThePhone(u"Travel"_qs, {}, u"Trips"_qs);
    renamedOnBothSides(u"Travel"_qs, u"Trips"_qs);
    expectAllKeptAfterThePcsDeletion(u"News/Travel"_qs,
                                     {{u"Trips"_qs, u"News"_qs}, {u"bank 6"_qs, u"Trips"_qs}});
}

TEST_F(ChangedOnThePhoneAndDeletedOnThePcRun, AFolderThatThePhonesUserMovesKeepsWhatItHolds)
{
    changeOnThePhone(u"Travel"_qs, u"Work"_qs);
    expectAllKeptAfterThePcsDeletion(u"News/Travel"_qs,
                                     {{u"Travel"_qs, u"Work"_qs}, {u"music 7"_qs, u"Travel"_qs}});
}

TEST_F(ChangedOnThePhoneAndDeletedOnThePcRun, AFolderThatThePhonesUserRenamesKeepsItsFoldersWhole)
{
    changeOnThePhone(u"News"_qs, {}, u"Headlines"_qs);
    renamedOnBothSides(u"News"_qs, u"Headlines"_qs);
    expectAllKeptAfterThePcsDeletion(
        u"News"_qs, {{u"Travel"_qs, u"Headlines"_qs}, {u"bank 6"_qs, u"Travel"_qs}});
    EXPECT_EQ(joined(foldersByPython()), "Headlines, Headlines/Travel, Work");
}

namespace {

/// The PC's user deletes Travel with what it holds, and makes a folder Trips in its place with a
/// bookmark of its own: no rename, whatever the phone's user did meanwhile.
class RemadeFolderRun : public MovedFavoritesRun
{
protected:
    /// After the PC's user's deletion and new folder, the run ends with the folders `folders` and
    /// each of `held` in its folder on both sides; the next run writes nothing.
    void expectAfterTheRemake(const std::string& folders, const Tree& held)
    {
        ASSERT_TRUE(QDir(favorites() + u"/News/Travel"_qs).removeRecursively());
        shortcut(u"News/Trips/new.url"_qs, "http://new.example/");
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(joined(foldersByPython()), folders);
        const Tree favorites = favoritesTree();
        for (const auto& [title, folder] : held) {
            EXPECT_EQ(
                (favorites.contains(title) ? favorites.at(title) : u"(gone)"_qs).toStdString(),
                folder.toStdString())
                << title.toStdString();
        }
        expectEachItemOnceOnBothSides();
        EXPECT_EQ(phoneUrls(m_phone), urlsByConfigparser());
        expectTheNextRunToWriteNothing();
    }
};

} // namespace

TEST_F(RemadeFolderRun, IsADeletionAndANewFolderOnThePhone)
{
    expectAfterTheRemake("News, News/Trips, Work",
                         {{u"new"_qs, u"Trips"_qs}, {u"bank 6"_qs, u"(gone)"_qs}});
    EXPECT_NE(phoneIds()[u"Trips"_qs], m_idsBefore.at(u"Travel"_qs));
}

TEST_F(RemadeFolderRun, LeavesTheFolderThatThePhonesUserRenamedWithWhatItHolds)
{
    changeOnThePhone(u"Travel"_qs, {}, u"Holidays"_qs);
    renamedOnBothSides(u"Travel"_qs, u"Holidays"_qs);
    expectAfterTheRemake("News, News/Holidays, News/Trips, Work",
                         {{u"new"_qs, u"Trips"_qs},
                          {u"bank 6"_qs, u"Holidays"_qs},
                          {u"music 7"_qs, u"Holidays"_qs}});
    m_idsBefore.emplace(u"new"_qs, phoneIds()[u"new"_qs]);
    m_idsBefore.emplace(u"Trips"_qs, phoneIds()[u"Trips"_qs]);
    expectEverythingKeptOnBothSides(9);
}

TEST_F(RemadeFolderRun, LeavesTheFolderThatThePhonesUserAddedABookmarkTo)
{
    addOnThePhone(u"Phone only"_qs, u"Travel"_qs);
    expectAfterTheRemake("News, News/Travel, News/Trips, Work",
                         {{u"new"_qs, u"Trips"_qs}, {u"Phone only"_qs, u"Travel"_qs}});
}

namespace {

class CrossedFavoritesRun : public MovedFavoritesRun
{
protected:
    /// The favourites' user puts Work into the folder at `into` (News, or Travel inside it) and
    /// the phone's user News into Work: each side's move would take the other's folder inside
    /// itself. Each side keeps its own move and names the other's, and neither loses a folder or
    /// a bookmark.
    void expectEachSideToKeepItsOwnMove(const QString& into)
    {
        Tree favoritesExpected = favoritesTree();
        Tree phoneExpected = favoritesExpected;
        moveOnThePc(u"Work"_qs, into + u"/Work"_qs);
        favoritesExpected[u"Work"_qs] = QFileInfo(into).fileName();
        changeOnThePhone(u"News"_qs, u"Work"_qs);
        phoneExpected[u"News"_qs] = u"Work"_qs;
        const QStringList folders = {u"News"_qs, u"News/Travel"_qs, into + u"/Work"_qs};

        const auto expectEachSideToKeepItsOwn = [&] {
            EXPECT_EQ(describe(favoritesTree()), describe(favoritesExpected));
            EXPECT_EQ(sorted(foldersByPython()), sorted(folders));
            EXPECT_EQ(describe(phoneTree()), describe(phoneExpected));
            expectEverythingKeptOnBothSides();
        };
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        expectEachSideToKeepItsOwn();
        EXPECT_TRUE(loggedTitles(kLogDel).isEmpty())
            << loggedTitles(kLogDel).join(u", "_qs).toStdString();
        const QString refused = u"A bookmark folder could not be moved. News"_qs;
        EXPECT_EQ(sortedWarnings(m_log),
                  (QStringList{refused, u"This folder was not moved on the phone. Work"_qs}));

        // The two sides have settled: the next run writes nothing and names nothing.
        const QJsonArray phoneBefore = m_phone.dump(u"bookmarks"_qs);
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        expectNothingWritten();
        EXPECT_TRUE(sortedWarnings(m_log).isEmpty())
            << sortedWarnings(m_log).join(u", "_qs).toStdString();
        EXPECT_EQ(m_phone.dump(u"bookmarks"_qs), phoneBefore);
        expectEachSideToKeepItsOwn();
    }
};

} // namespace

TEST_F(CrossedFavoritesRun, FoldersMovedIntoEachOtherOnTheTwoSidesStayAsEachSideMovedThem)
{
    expectEachSideToKeepItsOwnMove(u"News"_qs);
}

TEST_F(CrossedFavoritesRun,
       AFolderMovedDeepIntoOneThatTheOtherSideMovedIntoItStaysAsEachSideMovedIt)
{
    expectEachSideToKeepItsOwnMove(u"News/Travel"_qs);
}

namespace {

/// One side's user deletes Work, which holds Wiki, and the other side's user moves News into
/// Work. Work stays on the side where News went, with all that News holds, and names it; the
/// next run takes Work back to the side that deleted it, and News into it there; the run after
/// that writes nothing.
class DeletedFolderRun : public MovedFavoritesRun
{
protected:
    void expectTheFolderKeptWithWhatWentIntoIt()
    {
        // News cannot go into the folder that its side no longer holds, and waits for it.
        run();
        EXPECT_TRUE(warningsByTitle(m_log).contains(u"This folder was not deleted. Work"_qs))
            << warningsByTitle(m_log).join(u", "_qs).toStdString();
        ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        Tree expected = phoneTree();
        expected.erase(u"Work"_qs);
        expected.erase(u"News"_qs);
        EXPECT_FALSE(expected.contains(u"Wiki"_qs));
        expected[u"Work"_qs] = QString();
        expected[u"News"_qs] = u"Work"_qs;
        expectBothSidesToHold(expected);
        EXPECT_EQ(urlsByConfigparser().size(), 7u);
        EXPECT_EQ(foldersByPython(),
                  (QStringList{u"Work"_qs, u"Work/News"_qs, u"Work/News/Travel"_qs}));
        expectTheNextRunToWriteNothing();
    }
};

} // namespace

TEST_F(DeletedFolderRun,
       AFolderThatThePcsUserDeletesStaysOnThePhoneWithWhatThePhonesUserMovedIntoIt)
{
    ASSERT_TRUE(QDir(favorites() + u"/Work"_qs).removeRecursively());
    changeOnThePhone(u"News"_qs, u"Work"_qs);
    expectTheFolderKeptWithWhatWentIntoIt();
}

TEST_F(DeletedFolderRun, AFolderThatThePhonesUserDeletesStaysOnThePcWithWhatThePcsUserMovedIntoIt)
{
    moveOnThePc(u"News"_qs, u"Work/News"_qs);
    onPhone([](std::map<QString, virtualphone::Item>& items, virtualphone::Editor& editor) {
        return bool(editor.remove(items.at(u"Work"_qs).place.number, virtualphone::Kind::Bookmark));
    });
    expectTheFolderKeptWithWhatWentIntoIt();
}

TEST_F(DeletedFolderRun, AFolderDeletedWithOneInsideItThatTheOtherSideMovedABookmarkIntoStaysWithIt)
{
    // The PC's user deletes News with all that it holds; the phone's user moves Start into
    // Travel, which News holds. The rest of News goes from both sides.
    ASSERT_TRUE(QDir(favorites() + u"/News"_qs).removeRecursively());
    changeOnThePhone(u"Start"_qs, u"Travel"_qs);
    run();
    EXPECT_EQ(sortedWarnings(m_log), (QStringList{u"This folder was not deleted. News"_qs,
                                                  u"This folder was not deleted. Travel"_qs}));
    ASSERT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    const Tree expected = {{u"News"_qs, {}},
                           {u"Travel"_qs, u"News"_qs},
                           {u"Start"_qs, u"Travel"_qs},
                           {u"Work"_qs, {}},
                           {u"Wiki"_qs, u"Work"_qs}};
    expectBothSidesToHold(expected);
    EXPECT_EQ(m_phone.dump(u"bookmarks"_qs).size(), qsizetype(expected.size()));
    expectTheNextRunToWriteNothing();
}
