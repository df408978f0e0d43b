// The favourites folder through the engine: what a read delivers, and the writes of a run,
// checked with Python's configparser as an independent reader of the shortcut files.

#include "pindleengine.h"

#include "bookmarks/browser/bookmarkshelper.h"
#include "bookmarks/favorites/shortcut.h"

#include "support/actions.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "platform/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace pindletest;

namespace {

// The engine's keys are full paths below this folder, so the tests build the keys they expect from
// it.
QString favorites()
{
    return platform::knownFolder(platform::Folder::Favorites);
}

// Returns the full path of the file, which is also the key that a read gives for the shortcut.
QString shortcut(const QString& relative, const QByteArray& url)
{
    return support::writeFile(favorites() + u'/' + relative,
                              "[InternetShortcut]\r\nURL=" + url + "\r\nIconIndex=0\r\n");
}

/// Every shortcut below the favourites folder with its URL as configparser reads it.
QJsonObject urlsByConfigparser()
{
    // Interpolation is turned off because a "%" in a URL would otherwise be taken as
    // configparser's own syntax. The result is keyed by the path relative to the favourites
    // folder, and a shortcut without a URL gives null.
    const support::Finished read = support::runPython(uR"(
import configparser, json, os, sys
urls = {}
for folder, _, files in os.walk(sys.argv[1]):
    for name in files:
        if name.endswith('.url'):
            parser = configparser.ConfigParser(interpolation=None)
            parser.read(os.path.join(folder, name), encoding='utf-8')
            path = os.path.relpath(os.path.join(folder, name), sys.argv[1])
            urls[path] = parser.get('InternetShortcut', 'URL', fallback=None)
print(json.dumps(urls))
)"_qs,
                                                      {favorites()});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    return QJsonDocument::fromJson(read.output).object();
}

// Returns a function that fills in the settings, in the form that an Engine takes. An empty root,
// the default, means the favourites folder itself.
std::function<void(syncmodel::CSynchSetup&)> internetExplorer(int nestLevel,
                                                              const QString& root = {})
{
    return [=](syncmodel::CSynchSetup& setup) {
        setup.SetBookmarkBrowser(bookmarks::kInternetExplorer);
        setup.SetBookmarkMaxNestLevel(std::int16_t(nestLevel));
        setup.SetBookmarkRoot(root);
    };
}

class Favorites : public ::testing::Test
{
protected:
    // May be called again within a test: the new engine replaces the one before and works on the
    // same files with another nest level.
    void start(int nestLevel)
    {
        m_engine = std::make_unique<Engine>(internetExplorer(nestLevel));
        ASSERT_EQ(m_engine->init(), 0);
        ASSERT_EQ(m_engine->open(), 0);
    }

    // Empty until start has run, or until a test has made its own engine.
    std::unique_ptr<Engine> m_engine;
};

} // namespace

// Level 1 delivers the entries at the top and the bookmarks of a top folder, but not the folder
// inside that one. Cyrillic names check that paths and keys keep their characters.
TEST_F(Favorites, AReadDeliversKeysParentsAndPathsDownToTheNestLevel)
{
    const QString top = shortcut(u"Top.url"_qs, "http://top.example/");
    const QString home = shortcut(u"Новости/Главная.url"_qs, "http://home.example/");
    shortcut(u"Новости/Спорт/Deep.url"_qs, "http://deep.example/");
    // Three files that must not be delivered: a shortcut without a URL, a hidden one, and a file
    // whose content is right but whose name does not end in .url.
    support::writeFile(favorites() + u"/NoUrl.url"_qs, "[InternetShortcut]\r\nIconIndex=1\r\n");
    shortcut(u".hidden.url"_qs, "http://hidden.example/");
    support::writeFile(favorites() + u"/notes.txt"_qs, "[InternetShortcut]\r\nURL=http://n/\r\n");
    start(1);

    std::int32_t result = -1;
    const std::vector<Record> records = m_engine->read(&result);
    ASSERT_EQ(result, 0);
    // Top, the folder Новости and the bookmark Главная in it. Спорт lies one level too deep, and
    // Deep.url with it.
    ASSERT_EQ(records.size(), 3u);
    const Record topRecord = titled(records, u"Top"_qs);
    EXPECT_EQ(topRecord.uid, top);
    EXPECT_EQ(topRecord.type, u"BOOKMARK"_qs);
    // An entry at the top has no parent key, only the path "\".
    EXPECT_EQ(topRecord.parentUid, QString());
    EXPECT_EQ(topRecord.parentPath, u"\\"_qs);
    EXPECT_EQ(topRecord.url, u"http://top.example/"_qs);
    const Record folder = titled(records, u"Новости"_qs);
    EXPECT_EQ(folder.type, u"FOLDER"_qs);
    EXPECT_EQ(folder.uid, favorites() + u"/Новости"_qs);
    EXPECT_EQ(folder.parentPath, u"\\"_qs);
    const Record inFolder = titled(records, u"Главная"_qs);
    EXPECT_EQ(inFolder.uid, home);
    EXPECT_EQ(inFolder.parentUid, folder.uid);
    // A parent path as read has a backslash in front but none at its end.
    EXPECT_EQ(inFolder.parentPath, u"\\Новости"_qs);

    // One level more gives the folder inside, its parent named as for a bookmark there.
    start(2);
    const Record inner = titled(m_engine->read(), u"Спорт"_qs);
    EXPECT_EQ(inner.parentPath, u"\\Новости"_qs);
    EXPECT_EQ(inner.parentUid, folder.uid);
}

// Follows one set of files through adds, a replace in place, a rename, a move and a delete, and
// compares the keys answered with what is on the disk at the end.
TEST_F(Favorites, ARunAddsRenamesMovesAndDeletesAsTheRecordsSay)
{
    shortcut(u"Old/Keep.url"_qs, "http://keep.example/");
    QDir().mkpath(favorites() + u"/Target"_qs);
    start(5);
    // Nothing can be replaced by key before a read has given the keys.
    const std::vector<Record> before = m_engine->read();
    const Record old = titled(before, u"Old"_qs);
    const Record keep = titled(before, u"Keep"_qs);
    const Record target = titled(before, u"Target"_qs);
    ASSERT_FALSE(old.uid.isEmpty());
    ASSERT_FALSE(keep.uid.isEmpty());

    std::vector<Record> first, second, renamed, moved;
    // The same lines are sent twice, to see how a second entry of the same name is handled. The
    // URL has no scheme on purpose.
    const QStringList news = {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\"_qs,
                              u"TITLE:News"_qs, u"URL:news.example/today"_qs};
    ASSERT_EQ(m_engine->write(kSynchAppAdd, requestOf({}, news), &first), 0);
    ASSERT_EQ(m_engine->write(kSynchAppAdd, requestOf({}, news), &second), 0);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].uid, favorites() + u"/News.url"_qs);
    // The name News.url is taken, so the second file gets a number. The title answered carries it
    // too, so that both sides name the entry alike.
    EXPECT_EQ(second[0].uid, favorites() + u"/News(1).url"_qs);
    EXPECT_EQ(second[0].title, u"News(1)"_qs);
    EXPECT_EQ(first[0].url, u"http://news.example/today"_qs);

    // A title that keeps its name writes over the file and keeps the key.
    std::vector<Record> same;
    ASSERT_EQ(
        m_engine->write(kSynchAppReplace,
                        requestOf(first[0].uid, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"TITLE:News"_qs,
                                                 u"URL:http://news.example/new"_qs}),
                        &same),
        0);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].uid, first[0].uid);

    // This record has no URL line. The file is renamed but keeps its address, which the check of
    // Weather.url at the end shows.
    ASSERT_EQ(m_engine->write(
                  kSynchAppReplace,
                  requestOf(second[0].uid, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"TITLE:Weather"_qs}),
                  &renamed),
              0);
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0].uid, favorites() + u"/Weather.url"_qs);
    // A rename moves the file; no copy stays under the old key.
    EXPECT_FALSE(QFileInfo::exists(second[0].uid));

    ASSERT_EQ(
        m_engine->write(
            kSynchAppReplace,
            requestOf(old.uid, {u"X-VOSSA-TYPE:FOLDER"_qs, u"X-VOSSA-PARENTPATH:\\Target\\"_qs,
                                u"X-VOSSA-PARENT-UID:"_qs + target.uid, u"TITLE:Old"_qs}),
            &moved),
        0);
    ASSERT_EQ(moved.size(), 1u);
    // The key of a folder is its path, so moving it changes its own key and those of the entries
    // in it.
    EXPECT_EQ(moved[0].uid, favorites() + u"/Target/Old"_qs);
    // The answer gives the parent path as it was sent, with the backslash at its end.
    EXPECT_EQ(moved[0].parentPath, u"\\Target\\"_qs);

    // A delete acts on what a read delivered: in the next run.
    EXPECT_EQ(m_engine->write(kSynchAppDelete, requestOf(first[0].uid, {})), 0);
    // The call answered 0, yet the file is still there: it was made after the last read, so the
    // delete passed it over.
    EXPECT_TRUE(QFileInfo::exists(first[0].uid));
    // This read delivers News.url, which lets the same delete take effect.
    m_engine->read();
    EXPECT_EQ(m_engine->write(kSynchAppDelete, requestOf(first[0].uid, {})), 0);
    EXPECT_FALSE(QFileInfo::exists(first[0].uid));
    // The file goes to the trash and is not simply unlinked, so the user can get it back.
    const QList<QJsonObject> trashed = support::recordedActions(u"trash"_qs);
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_EQ(trashed[0].value(u"target").toString(), first[0].uid);
    // The file kept in the trash holds the URL of the replace, so that write had reached the disk
    // in full.
    EXPECT_EQ(support::readFile(trashed[0].value(u"keptAs").toString()),
              bookmarks::ShortcutText(u"http://news.example/new"_qs));

    const QJsonObject urls = urlsByConfigparser();
    // Only Weather.url and Keep.url are left: News.url was deleted, and Keep.url went along with
    // its folder.
    EXPECT_EQ(urls.size(), 2);
    EXPECT_EQ(urls.value(u"Weather.url").toString(), u"http://news.example/today"_qs);
    EXPECT_EQ(urls.value(u"Target/Old/Keep.url").toString(), u"http://keep.example/"_qs);

    const std::vector<Record> after = m_engine->read();
    EXPECT_EQ(titled(after, u"Keep"_qs).parentPath, u"\\Target\\Old"_qs);
}

namespace {

/// The one record that an applied write answers with; an empty one when it answered otherwise.
Record written(Engine& engine, std::int16_t action, const QString& uid, const QStringList& lines)
{
    // The checks are EXPECTs, so a failed write is reported together with its lines and the test
    // goes on with an empty record.
    std::vector<Record> answer;
    const std::int32_t result = engine.write(action, requestOf(uid, lines), &answer);
    EXPECT_EQ(result, 0) << lines.join(u"; "_qs).toStdString();
    EXPECT_EQ(answer.size(), 1u) << lines.join(u"; "_qs).toStdString();
    return answer.empty() ? Record{} : answer[0];
}

// The folder is asked for directly below the root, without a parent key.
QStringList folderLines(const QString& title)
{
    return {u"X-VOSSA-TYPE:FOLDER"_qs, u"X-VOSSA-PARENTPATH:\\"_qs, u"TITLE:"_qs + title};
}

QStringList bookmarkLines(const QString& title, const QString& parentKey)
{
    return {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\Twin"_qs,
            u"X-VOSSA-PARENT-UID:"_qs + parentKey, u"TITLE:"_qs + title,
            u"URL:http://"_qs + title.toLower() + u".example/"_qs};
}

} // namespace

// A folder of the wanted name may stand for another entry, and then the new one gets a number, or
// for none yet, and then it is taken. The test goes through both, and then through bookmarks that
// must land in the right one of several Twins.
TEST_F(Favorites, ANewFolderOfANameThatAnotherFolderHoldsIsMadeBesideItAndItsBookmarksFollowIt)
{
    QDir().mkpath(favorites() + u"/Twin"_qs);
    QDir().mkpath(support::root() + u"/outside"_qs);
    start(5);
    // Through this read the existing Twin becomes the folder of a known entry, so the add that
    // follows may not take it.
    ASSERT_EQ(titled(m_engine->read(), u"Twin"_qs).uid, favorites() + u"/Twin"_qs);

    // The read's Twin is another entry's, and so is each folder that a write answered with.
    const Record second = written(*m_engine, kSynchAppAdd, {}, folderLines(u"Twin"_qs));
    EXPECT_EQ(second.uid, favorites() + u"/Twin(1)"_qs);
    EXPECT_EQ(second.title, u"Twin(1)"_qs);
    const Record third = written(*m_engine, kSynchAppAdd, {}, folderLines(u"twin"_qs));
    // "twin" collides with Twin and "twin(1)" with Twin(1), as letter case does not count, so the
    // first free number is 2. The letters stay as sent.
    EXPECT_EQ(third.uid, favorites() + u"/twin(2)"_qs);
    // A folder that a path made since the read stands for no entry yet, and is taken.
    QDir().mkpath(favorites() + u"/Made"_qs);
    const Record made = written(*m_engine, kSynchAppAdd, {}, folderLines(u"Made"_qs));
    EXPECT_EQ(made.uid, favorites() + u"/Made"_qs);
    // So is one whose name differs in letter case alone: no second folder of it is made.
    QDir().mkpath(favorites() + u"/travel"_qs);
    const Record travel = written(*m_engine, kSynchAppAdd, {}, folderLines(u"Travel"_qs));
    EXPECT_EQ(travel.uid, favorites() + u"/travel"_qs);
    // The folder on the disk keeps its own letters, and the answer reports them instead of those
    // sent.
    EXPECT_EQ(travel.title, u"travel"_qs);
    EXPECT_FALSE(QFileInfo::exists(favorites() + u"/Travel"_qs));

    // A bookmark's path names both Twins alike; its parent key tells them apart, unless it
    // names no folder of the favourites.
    const Record inSecond =
        written(*m_engine, kSynchAppAdd, {}, bookmarkLines(u"Second"_qs, second.uid));
    EXPECT_EQ(inSecond.uid, favorites() + u"/Twin(1)/Second.url"_qs);
    // The answer names the folder that the bookmark really went into, not the \Twin of the
    // request.
    EXPECT_EQ(inSecond.parentPath, u"\\Twin(1)"_qs);
    EXPECT_EQ(inSecond.parentUid, second.uid);
    const Record byPath = written(*m_engine, kSynchAppAdd, {},
                                  bookmarkLines(u"Path"_qs, support::root() + u"/outside"_qs));
    // The parent key names a folder that exists but lies outside the favourites. It is passed
    // over, and the path \Twin decides.
    EXPECT_EQ(byPath.uid, favorites() + u"/Twin/Path.url"_qs);
    const Record moved =
        written(*m_engine, kSynchAppReplace, inSecond.uid, bookmarkLines(u"Second"_qs, third.uid));
    // In a replace too the parent key wins over the path, so the file moves from Twin(1) to
    // twin(2).
    EXPECT_EQ(moved.uid, favorites() + u"/twin(2)/Second.url"_qs);

    // A folder moved back beside another of its name takes a number again.
    const Record away = written(*m_engine, kSynchAppReplace, second.uid,
                                {u"X-VOSSA-TYPE:FOLDER"_qs, u"X-VOSSA-PARENTPATH:\\Made"_qs,
                                 u"X-VOSSA-PARENT-UID:"_qs + made.uid, u"TITLE:Twin"_qs});
    // No other Twin lies in Made, so the folder gets its plain name there and the number goes.
    EXPECT_EQ(away.uid, favorites() + u"/Made/Twin"_qs);
    const Record back = written(*m_engine, kSynchAppReplace, away.uid, folderLines(u"Twin"_qs));
    // The move away had freed Twin(1), so 1 is again the first free number.
    EXPECT_EQ(back.uid, favorites() + u"/Twin(1)"_qs);
    EXPECT_EQ(back.title, u"Twin(1)"_qs);
    // Asking for Twin again leaves the folder where it is. Its own name must not count as taken,
    // or every repeat of the record would move it on to another number.
    EXPECT_EQ(written(*m_engine, kSynchAppReplace, back.uid, folderLines(u"Twin"_qs)).uid,
              back.uid);

    const QJsonObject urls = urlsByConfigparser();
    EXPECT_EQ(urls.size(), 2);
    EXPECT_EQ(urls.value(u"Twin/Path.url").toString(), u"http://path.example/"_qs);
    EXPECT_EQ(urls.value(u"twin(2)/Second.url").toString(), u"http://second.example/"_qs);
    // The folder named by the foreign parent key got nothing.
    EXPECT_TRUE(QDir(support::root() + u"/outside"_qs).isEmpty());
}

// If the engine judged by the folder's time of change alone whether its knowledge of the names
// still holds, it would miss a folder made within the same tick. The test sets up such a tick by
// hand.
TEST_F(Favorites, AFolderThatTheUserMakesWithinTheTickOfARunsWriteTakesThePhonesFolderOfItsName)
{
    start(5);
    m_engine->read();
    ASSERT_EQ(written(*m_engine, kSynchAppAdd, {}, folderLines(u"Work"_qs)).uid,
              favorites() + u"/Work"_qs);
    // The user makes travel while the run writes, in the same tick of the disk's clock: the
    // favourites folder shows the time of change that the run's write gave it.
    const QByteArray path = QFile::encodeName(favorites());
    struct stat status = {};
    // Taken after the run's own write, so this is the time that the engine could have noted.
    ASSERT_EQ(::stat(path.constData(), &status), 0);
    ASSERT_TRUE(QDir().mkpath(favorites() + u"/travel"_qs));
    // Only the time of change is put back to the nanosecond; UTIME_OMIT leaves the time of access
    // as it is.
    const struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);

    const Record travel = written(*m_engine, kSynchAppAdd, {}, folderLines(u"Travel"_qs));
    // The folder travel was found although the time had not moved; otherwise a second folder,
    // Travel, would stand beside it.
    EXPECT_EQ(travel.uid, favorites() + u"/travel"_qs);
    EXPECT_FALSE(QFileInfo::exists(favorites() + u"/Travel"_qs));
}

TEST_F(Favorites, AFolderDeletedFreesItsNameAndThoseOfTheFoldersInItInAnyCaseButNoOther)
{
    // Maps lies inside Trips: deleting the outer folder must free the inner name as well.
    QDir().mkpath(favorites() + u"/Trips/Maps"_qs);
    // Trips2 and Trips (old) begin with the deleted folder's name. They show that names are freed
    // by whole path parts, not by a common beginning.
    QDir().mkpath(favorites() + u"/Trips2"_qs);
    QDir().mkpath(favorites() + u"/Trips (old)"_qs);
    start(5);
    const std::vector<Record> read = m_engine->read();
    ASSERT_EQ(m_engine->write(kSynchAppDelete, requestOf(titled(read, u"Trips"_qs).uid, {})), 0);

    const Record trips = written(*m_engine, kSynchAppAdd, {}, folderLines(u"trips"_qs));
    // No number is added, though the read had known Trips in other letters: the delete freed the
    // name for every spelling.
    EXPECT_EQ(trips.uid, favorites() + u"/trips"_qs);
    const Record maps = written(*m_engine, kSynchAppAdd, {},
                                {u"X-VOSSA-TYPE:FOLDER"_qs, u"X-VOSSA-PARENTPATH:\\trips"_qs,
                                 u"X-VOSSA-PARENT-UID:"_qs + trips.uid, u"TITLE:MAPS"_qs});
    // The same holds one level down, where MAPS takes the name that Maps had.
    EXPECT_EQ(maps.uid, favorites() + u"/trips/MAPS"_qs);
    // The folders beside the deleted one stand for their entries still, and so does the folder
    // that a write answered with since.
    const struct
    {
        QString title;
        QString made;
    } cases[] = {
        {u"TRIPS2"_qs, u"/TRIPS2(1)"_qs},
        {u"trips (OLD)"_qs, u"/trips (OLD)(1)"_qs},
        {u"Trips"_qs, u"/Trips(1)"_qs},
    };
    for (const auto& [title, made] : cases)
        EXPECT_EQ(written(*m_engine, kSynchAppAdd, {}, folderLines(title)).uid, favorites() + made);
}

// The numbering ignores letter case even where the file system would keep both names apart, so
// that no two folders differ in case alone.
TEST_F(Favorites, AFolderMovedOrRenamedOntoAnotherNameInOtherLetterCaseTakesANumber)
{
    QDir().mkpath(favorites() + u"/Travel"_qs);
    QDir().mkpath(favorites() + u"/Old/Trips"_qs);
    QDir().mkpath(favorites() + u"/Plans"_qs);
    start(5);
    const std::vector<Record> read = m_engine->read();

    // Names collide in any letter case there, as the numbering has them; a folder's own name
    // in other letters is no other's.
    const struct
    {
        // The name sent for the folder found by title. The record also names the root as parent,
        // so Trips is moved out of Old and renamed in one step.
        QString title;
        QString renamed;
        QString made;
    } cases[] = {
        {u"Trips"_qs, u"travel"_qs, u"/travel(1)"_qs},
        {u"Plans"_qs, u"PLANS"_qs, u"/PLANS"_qs},
    };
    for (const auto& [title, renamed, made] : cases) {
        const Record moved =
            written(*m_engine, kSynchAppReplace, titled(read, title).uid, folderLines(renamed));
        // travel meets Travel and takes a number, while PLANS meets only the folder's own old name
        // and takes none.
        EXPECT_EQ(moved.uid, favorites() + made) << title.toStdString();
    }
    // The listing shows the names in the letters they have on the disk: Plans has become PLANS,
    // not gained a second folder, and Old stays after Trips has left it.
    EXPECT_EQ(QDir(favorites()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{u"Old"_qs, u"PLANS"_qs, u"Travel"_qs, u"travel(1)"_qs}));
}

// Keys, parent paths and titles come from the other side of the synchronization, so each is tried
// as a way out of the favourites folder.
TEST_F(Favorites, RecordsNeverReachOutsideTheRoot)
{
    const QString outside = support::writeFile(support::root() + u"/outside/Secret.url"_qs,
                                               "[InternetShortcut]\r\nURL=http://secret/\r\n");
    QDir().mkpath(favorites() + u"/Inner"_qs);
    // The link lies inside the favourites but leads outside, so a key through it looks right as
    // text. Only the resolved path tells.
    QFile::link(support::root() + u"/outside"_qs, favorites() + u"/Inner/link"_qs);
    start(3);
    m_engine->read();

    struct Case
    {
        const char* what;
        std::int16_t action;
        QString uid;
        QStringList lines;
    };
    // This key begins with the favourites' own path and then leaves it through "..", so comparing
    // the beginning is not enough.
    const QString climbing = favorites() + u"/../outside/Secret.url"_qs;
    // The first four cases aim at an entry by its key, and the last three at a place: by parent
    // path, by title, and by moving a folder that is itself inside.
    const Case cases[] = {
        {"a relative key", kSynchAppReplace, u"..\\..\\x"_qs, {u"TITLE:x"_qs}},
        {"a key outside", kSynchAppReplace, outside, {u"TITLE:Moved"_qs}},
        {"a key that climbs", kSynchAppReplace, climbing, {u"TITLE:Moved"_qs}},
        {"a key through a link",
         kSynchAppReplace,
         favorites() + u"/Inner/link/Secret.url"_qs,
         {u"TITLE:Moved"_qs}},
        {"a climbing parent path",
         kSynchAppAdd,
         {},
         {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\..\\.."_qs, u"TITLE:Up"_qs,
          u"URL:http://up/"_qs}},
        {"a dot folder",
         kSynchAppAdd,
         {},
         {u"X-VOSSA-TYPE:FOLDER"_qs, u"X-VOSSA-PARENTPATH:\\"_qs, u"TITLE:.."_qs}},
        {"a folder moved outside",
         kSynchAppReplace,
         favorites() + u"/Inner"_qs,
         {u"X-VOSSA-TYPE:FOLDER"_qs, u"X-VOSSA-PARENTPATH:\\..\\"_qs, u"TITLE:Inner"_qs}},
    };
    for (const Case& c : cases) {
        std::vector<Record> answer;
        // The refusal must be an answer of its own and not a success, and no record may come back
        // that would give the other side a new key.
        EXPECT_EQ(m_engine->write(c.action, requestOf(c.uid, c.lines), &answer), kSynchAppNotServed)
            << c.what;
        EXPECT_TRUE(answer.empty()) << c.what;
    }
    // A delete of a key that no read delivered touches nothing.
    EXPECT_EQ(m_engine->write(kSynchAppDelete, requestOf(outside, {})), 0);
    // The delete answered 0, but the file outside has kept its bytes.
    EXPECT_EQ(support::readFile(outside), "[InternetShortcut]\r\nURL=http://secret/\r\n");
    QStringList left;
    // Walks the whole test root and not only the favourites, since an entry that got out would lie
    // beside or above them. The link is listed but not followed.
    for (QDirIterator it(support::root(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        left << it.next();
    }
    EXPECT_FALSE(left.join(u' ').contains(u"Up.url"_qs));
    EXPECT_FALSE(left.join(u' ').contains(u"Moved"_qs));
    // Inner was to be moved to "\..\" and must still be a folder in its old place.
    EXPECT_TRUE(QFileInfo(favorites() + u"/Inner"_qs).isDir());
}

// Some titles hold characters that a file name cannot have. The file gets a cleaned name, while
// the title itself must come back unchanged, both in the answer and in a later read.
TEST_F(Favorites, ATitleThatNoFileNameHoldsNamesAVisibleFileAndComesBackWhole)
{
    struct Case
    {
        QString line;  ///< The record's title as the synchronizer sends it.
        QString title; ///< As the phone has it.
        QString file;
    };
    // Slashes, colons, angle brackets and line breaks are dropped, and dots at the front too, as a
    // file with a leading dot is hidden and would not be read. So "12:30 <lunch>" becomes "1230
    // lunch.url".
    const Case cases[] = {
        {u"TITLE:../../escape"_qs, u"../../escape"_qs, u"escape.url"_qs},
        {u"TITLE;ENCODING=QUOTED-PRINTABLE:Line one=0D=0ALine two"_qs, u"Line one\r\nLine two"_qs,
         u"Line oneLine two.url"_qs},
        {u"TITLE:12:30 <lunch>"_qs, u"12:30 <lunch>"_qs, u"1230 lunch.url"_qs},
        {u"TITLE:.profile"_qs, u".profile"_qs, u"profile.url"_qs},
        {u"TITLE:12:30 meeting"_qs, u"12:30 meeting(1)"_qs, u"1230 meeting(1).url"_qs},
        {u"TITLE:Plain"_qs, u"Plain"_qs, u"Plain.url"_qs},
    };
    // Takes the name that "12:30 meeting" cleans down to, so that case must get a number, in the
    // file name and in the title.
    support::writeFile(favorites() + u"/1230 meeting.url"_qs, "[InternetShortcut]\r\nURL=x:\r\n");
    start(3);
    for (const Case& c : cases) {
        std::vector<Record> answer;
        ASSERT_EQ(
            m_engine->write(kSynchAppAdd,
                            requestOf({}, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\"_qs,
                                           c.line, u"URL:http://example.org/"_qs}),
                            &answer),
            0)
            << c.file.toStdString();
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].uid, favorites() + u'/' + c.file);
        EXPECT_EQ(answer[0].title, c.title);
    }
    // The dots and slashes of the first title must not have worked as a path.
    EXPECT_FALSE(QFileInfo::exists(support::root() + u"/escape.url"_qs));

    const std::vector<Record> read = m_engine->read();
    for (const Case& c : cases) {
        // A read on its own finds the full titles again, though the file names no longer hold
        // them.
        EXPECT_EQ(titled(read, c.title).uid, favorites() + u'/' + c.file) << c.title.toStdString();
    }
    const QJsonObject urls = urlsByConfigparser();
    for (const Case& c : cases)
        EXPECT_EQ(urls.value(c.file).toString(), u"http://example.org/"_qs) << c.file.toStdString();

    // A file renamed by hand is titled by its new name.
    ASSERT_TRUE(QFile::rename(favorites() + u"/escape.url"_qs, favorites() + u"/Renamed.url"_qs));
    EXPECT_EQ(titled(m_engine->read(), u"Renamed"_qs).uid, favorites() + u"/Renamed.url"_qs);
}

TEST_F(Favorites, AMissingSyncRootIsMadeAndReadsEmpty)
{
    // Lies in the favourites but outside the root set for the synchronization, so the read must
    // not deliver it.
    shortcut(u"Elsewhere.url"_qs, "http://elsewhere/");
    // Made by hand and not through start, which sets no root.
    m_engine = std::make_unique<Engine>(internetExplorer(3, u"Phone"_qs));
    ASSERT_EQ(m_engine->init(), 0);
    ASSERT_EQ(m_engine->open(), 0);
    std::int32_t result = -1;
    EXPECT_TRUE(m_engine->read(&result).empty());
    EXPECT_EQ(result, 0);
    // The folder was missing before, and is now there.
    EXPECT_TRUE(QFileInfo(favorites() + u"/Phone"_qs).isDir());
    bookmarks::CInternetExplorerHelper helper;
    // S_FALSE tells that the folder was there already, S_OK that it was made now, and an empty
    // name is an error and not the favourites folder itself.
    EXPECT_EQ(helper.CreateRootFolder(u"Phone"_qs), syncmodel::S_FALSE);
    EXPECT_EQ(helper.CreateRootFolder(u"Other"_qs), syncmodel::S_OK);
    EXPECT_EQ(helper.CreateRootFolder(QString()), syncmodel::E_FAIL);
}

// Hands this engine's settings, sample records and ways to prepare and break its store to the
// checks that the engines share.
TEST(PindleEngine, PassesTheChecksOfEveryEngine)
{
    support::EngineUnderTest engine = pindle();
    engine.adjustMainSettings = internetExplorer(3);
    // An empty favourites folder: the folder itself missing is a store that cannot be read.
    engine.prepareStore = [] {
        QDir().mkpath(favorites());
        return QByteArray();
    };
    engine.newRecord = requestOf({}, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"X-VOSSA-PARENTPATH:\\"_qs,
                                      u"TITLE:First"_qs, u"URL:http://first.example/"_qs});
    // The title stays, so that the key stays one that the last read delivered: a delete acts
    // only on those.
    engine.changedRecord =
        QString::fromUtf8(requestOf(u"%1"_qs, {u"X-VOSSA-TYPE:BOOKMARK"_qs, u"TITLE:First"_qs,
                                               u"URL:http://changed.example/"_qs}));
    // Stands in the URL of the changed record but not in that of the new one, so finding it shows
    // that the change arrived.
    engine.changedText = u"changed.example"_qs;
    engine.claimsApplicationKeys = false;
    // A favourites folder that is no folder cannot be read: the read fails, it is never empty.
    engine.breakStore = [] {
        const QString folder = favorites();
        // The folder has to go first, as a file cannot be written where a directory stands.
        QDir(folder).removeRecursively();
        support::writeFile(folder, "not a folder");
    };
    support::checkRegistration(engine);
    support::checkLifecycle(engine);
    support::checkUnreadableStore(engine);
}

namespace {

// Reads the list through the vfeeds tool, so the result shows what another program sees and not
// what the engine remembers.
QJsonObject feedList()
{
    const support::Finished dumped = support::run(u"vfeeds"_qs, {u"dump"_qs});
    EXPECT_EQ(dumped.exitCode, 0) << dumped.errors.constData();
    return QJsonDocument::fromJson(dumped.output).object();
}

// Applies the settings for the favourites with nest level 2 first, and then turns the feeds on.
std::function<void(syncmodel::CSynchSetup&)> withFeeds()
{
    return [](syncmodel::CSynchSetup& setup) {
        internetExplorer(2)(setup);
        setup.SetBookmarkOptions(bookmarks::kFeedsEnabled);
    };
}

} // namespace

TEST(FeedList, FeedsAndTheirFoldersTravelBesideTheFavorites)
{
    // The name "news" is in small letters so that a change of case alone can be tried as a rename,
    // and Scores has an empty url to show what is delivered in its place.
    const QString seed = support::writeFile(
        u"feeds.json"_qs,
        R"({"children":[{"name":"news","folder":false,"url":"http://news.example/rss",
             "downloadUrl":"http://news.example/rss"},
            {"name":"Sport","folder":true,"children":[{"name":"Scores","folder":false,
             "url":"","downloadUrl":"http://scores.example/rss"}]}]})");
    ASSERT_EQ(support::run(u"vfeeds"_qs, {u"seed"_qs, seed}).exitCode, 0);
    ASSERT_TRUE(QFileInfo(favorites()).isDir()) << "the feeds are read after the favourites";
    Engine engine(withFeeds());
    ASSERT_EQ(engine.init(), 0);
    ASSERT_EQ(engine.open(), 0);
    std::int32_t result = -1;
    const std::vector<Record> records = engine.read(&result);
    ASSERT_EQ(result, 0);
    const Record scores = titled(records, u"Scores"_qs);
    EXPECT_EQ(scores.type, u"RSS_FEED"_qs);
    // The key of a feed is its path in the list without a backslash at the front, unlike the
    // parent path, which has one.
    EXPECT_EQ(scores.uid, u"Sport\\Scores"_qs);
    EXPECT_EQ(scores.parentPath, u"\\Sport"_qs);
    EXPECT_EQ(scores.url, u"http://scores.example/rss"_qs) << "the download url stands in";
    EXPECT_EQ(titled(records, u"Sport"_qs).type, u"RSS_FOLDER"_qs);

    std::vector<Record> renamed, added, folder;
    // The record has no type line: the key alone leads to the feed.
    ASSERT_EQ(engine.write(kSynchAppReplace, requestOf(u"news"_qs, {u"TITLE:News"_qs}), &renamed),
              0);
    ASSERT_EQ(renamed.size(), 1u);
    // The key is made of names, so the rename gives a new one.
    EXPECT_EQ(renamed[0].uid, u"News"_qs);
    ASSERT_EQ(engine.write(kSynchAppAdd,
                           requestOf({}, {u"X-VOSSA-TYPE:RSS_FOLDER"_qs,
                                          u"X-VOSSA-PARENTPATH:\\Sport"_qs, u"TITLE:Tennis"_qs}),
                           &folder),
              0);
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0].uid, u"Sport\\Tennis"_qs);
    // Goes into Tennis, which the write before has only just made, so the folder must be usable
    // within the same run.
    ASSERT_EQ(engine.write(kSynchAppAdd,
                           requestOf({}, {u"X-VOSSA-TYPE:RSS_FEED"_qs,
                                          u"X-VOSSA-PARENTPATH:\\Sport\\Tennis"_qs,
                                          u"TITLE:Open"_qs, u"URL:http://open.example/rss"_qs}),
                           &added),
              0);
    ASSERT_EQ(added.size(), 1u);
    // A feed of a title that its folder holds already is refused, and logged.
    EXPECT_EQ(
        engine.write(kSynchAppAdd, requestOf({}, {u"X-VOSSA-TYPE:RSS_FEED"_qs,
                                                  u"X-VOSSA-PARENTPATH:\\Sport\\Tennis"_qs,
                                                  u"TITLE:Open"_qs, u"URL:http://other/rss"_qs})),
        kSynchAppNotServed);
    EXPECT_EQ(engine.sink().logged(9), 1);
    // The key comes from the read at the start, and nothing has renamed the feed since.
    EXPECT_EQ(engine.write(kSynchAppDelete, requestOf(u"Sport\\Scores"_qs, {})), 0);

    const QJsonArray top = feedList().value(u"children").toArray();
    QStringList names;
    for (const QJsonValue& child : top)
        names << child.toObject().value(u"name").toString();
    // The rename kept the feed's place in front of Sport.
    EXPECT_EQ(names, QStringList({u"News"_qs, u"Sport"_qs}));
    const QJsonArray sport = top[1].toObject().value(u"children").toArray();
    // Tennis is the only child left: it was added, and Scores was deleted.
    ASSERT_EQ(sport.size(), 1);
    // The first URL stands, so the refused feed of the same title did not write over it.
    EXPECT_EQ(sport[0].toObject().value(u"children").toArray()[0].toObject().value(u"url"),
              u"http://open.example/rss"_qs);
}

TEST(FeedList, AFeedListThatCannotBeReadOrWentFromItsFolderFailsTheRead)
{
    const QString list =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Feeds/feedlist.json"_qs;
    const struct
    {
        const char* name;
        // No value means that the file is missing, which is another case than a file without
        // bytes.
        std::optional<QByteArray> bytes;
        QString words;
    } lists[] = {
        {"damaged", QByteArray("{ damaged"), u"The feed list \"feedlist.json\" is damaged"_qs},
        {"emptied", QByteArray(), u"The feed list \"feedlist.json\" is empty"_qs},
        {"gone", std::nullopt, u"The feed list \"feedlist.json\" is not there"_qs},
    };
    // The feeds are read after the favourites, which must be there to come to the feeds.
    ASSERT_TRUE(QDir().mkpath(favorites()));
    for (const auto& damage : lists) {
        SCOPED_TRACE(damage.name);
        // The file is written in the "gone" case too and then removed, so that its folder exists
        // and only the list is missing.
        support::writeFile(list, damage.bytes.value_or(QByteArray("{}")));
        if (!damage.bytes) {
            ASSERT_TRUE(QFile::remove(list));
        }
        // A new engine for each case, so nothing read or logged in the one before counts.
        Engine engine(withFeeds());
        ASSERT_EQ(engine.init(), 0);
        ASSERT_EQ(engine.open(), 0);
        // Starts at 0, so the check fails if the read leaves the result untouched.
        std::int32_t result = 0;
        engine.read(&result);
        EXPECT_LT(result, 0);
        // The message begins with the file's plain name, and the second text holds the full path
        // as one of its lines, so the user can find the file.
        const auto namesTheList = [&](const support::LogRecord& entry) {
            return entry.text.startsWith(damage.words) && entry.text2.split(u'\n').contains(list);
        };
        // Exactly one entry: the damage must be reported, but not again and again within one read.
        EXPECT_EQ(std::ranges::count_if(engine.sink().log, namesTheList), 1);
    }
}
