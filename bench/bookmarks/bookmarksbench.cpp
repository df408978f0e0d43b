// Bookmark stores at 1,000 and 10,000 bookmarks: reading the browser's bookmark file (both sizes
// in turns, with the ratio of their medians as its figure), the favourites folder and the browser
// stand-in's bookmarks through the extension, moving as many favourites folders into one, and
// applying one record to the bookmark file (which saves it), a new bookmark or a change of one
// that the record names by its id. Each should grow with the bookmarks, not with their square:
// at most twelve times from the smaller size to the larger.

#include "sync/engines/bookmarks/engine/enginelog.h"
#include "sync/engines/bookmarks/engine/firefox2store.h"

#include "bookmarks/browser/bookmarkshelper.h"
#include "bookmarks/favorites/favoritesstore.h"
#include "bookmarks/file/bookmarkfile.h"
#include "bookmarks/file/profile.h"
#include "bookmarks/records/bookmarkrecord.h"

#include "bookmarks/pindleengine.h"

#include "support/files.h"
#include "support/inturns.h"
#include "support/process.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/storage/memorystream.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPerFolder = 50;
constexpr int kSmall = 1000;
constexpr int kLarge = 10000;

/// A bookmark file of that many bookmarks, fifty a folder.
QByteArray bookmarkFile(int bookmarks)
{
    QByteArray file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                      "<DT><H3 ID=\"rdf:#$root\">Phone</H3>\n<DL><p>\n";
    for (int i = 0; i < bookmarks; ++i) {
        if (i % kPerFolder == 0) {
            if (i > 0)
                file += "</DL><p>\n";
            file += "<DT><H3 ID=\"rdf:#$f" + QByteArray::number(i) + "\">Folder "
                    + QByteArray::number(i) + "</H3>\n<DL><p>\n";
        }
        file += "<DT><A HREF=\"http://site" + QByteArray::number(i)
                + ".example/\" ADD_DATE=\"1190000000\" ID=\"rdf:#$b" + QByteArray::number(i)
                + "\">Bookmark " + QByteArray::number(i) + "</A>\n";
    }
    file += "</DL><p>\n</DL><p>\n</DL><p>\n";
    return file;
}

/// A private root for the stores of a run.
class Root
{
public:
    Root() { qputenv("KAVREL_ROOT", m_folder.path().toUtf8()); }

private:
    QTemporaryDir m_folder;
};

void readOnce(const QByteArray& file)
{
    syncmodel::CXMLObjectArray list;
    benchmark::DoNotOptimize(bookmarks::ParseBookmarkBytes(file, list));
}

/// Reads of the file at both sizes in turns, compared by their medians.
void readBookmarkFile(benchmark::State& state)
{
    const QByteArray small = bookmarkFile(kSmall);
    const QByteArray large = bookmarkFile(kLarge);
    benchsupport::CompareInTurns(
        state, [&small] { readOnce(small); }, [&large] { readOnce(large); });
}

void readFavorites(benchmark::State& state)
{
    const Root root;
    const QString favorites = platform::knownFolder(platform::Folder::Favorites);
    for (int i = 0; i < state.range(0); ++i)
        platform::replaceFile(QStringLiteral("%1/Folder %2/Bookmark %3.url")
                                  .arg(favorites)
                                  .arg(i / kPerFolder)
                                  .arg(i),
                              "[InternetShortcut]\r\nURL=http://site.example/\r\n");
    const bookmarks::CFavoritesStore store(favorites);
    for (auto _ : state) {
        bookmarks::FavoriteKeys keys;
        int records = 0;
        store.Read(
            5, [&records](const bookmarks::BookmarkRecord&) { ++records; }, keys);
        benchmark::DoNotOptimize(records);
    }
    state.counters["bookmarks"] = double(state.range(0));
}

/// Each of that many folders moved by the favourites into one folder, and back in the next
/// round: each move looks for its name in the folder that grows to hold them all.
void moveFavoritesFolders(benchmark::State& state)
{
    const Root root;
    const QString favorites = platform::knownFolder(platform::Folder::Favorites);
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
        QDir().mkpath(QStringLiteral("%1/From/Folder %2").arg(favorites).arg(i));
    QDir().mkpath(favorites + u"/To"_qs);
    const bookmarks::CFavoritesStore store(favorites);
    QString from = favorites + u"/From"_qs;
    QString to = favorites + u"/To"_qs;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const QString name = u"Folder %1"_qs.arg(i);
            benchmark::DoNotOptimize(store.MoveFolder(from + u'/' + name, name,
                                                      u"\\"_qs + QFileInfo(to).fileName(), to));
        }
        std::swap(from, to);
    }
    state.counters["folders"] = double(count);
}

/// Writes a profile whose bookmark file holds `count` bookmarks and opens it with the phone's
/// folder as the sync root.
void openBookmarkFile(int count, pindle::CFirefox2Store& store, pindle::CEngineLog& log)
{
    const QString folder = bookmarks::FirefoxFolder();
    platform::replaceFile(folder + u"/profiles.ini"_qs,
                          "[Profile0]\r\nIsRelative=1\r\nPath=Profiles/p\r\n");
    platform::replaceFile(folder + u"/Profiles/p/bookmarks.html"_qs, bookmarkFile(count));
    pindle::Firefox2Options options;
    options.syncRootName = u"Phone"_qs;
    store.Open(options, log);
}

void applyRecordToBookmarkFile(benchmark::State& state)
{
    const Root root;
    pindle::CEngineLog log(nullptr);
    pindle::CFirefox2Store store;
    openBookmarkFile(int(state.range(0)), store, log);
    bookmarks::IncomingRecord record;
    record.type = bookmarks::kBookmarkType;
    record.title = u"Added"_qs;
    record.url = u"http://added.example/"_qs;
    record.parentPath = u"\\Folder 0"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Write(record, 1, log));
    state.counters["bookmarks"] = double(state.range(0));
}

/// A record that renames the file's last bookmark, deep in its last folder: found by its id
/// without a walk of the tree, then saved.
void applyReplaceToBookmarkFile(benchmark::State& state)
{
    const Root root;
    pindle::CEngineLog log(nullptr);
    pindle::CFirefox2Store store;
    openBookmarkFile(int(state.range(0)), store, log);
    bookmarks::IncomingRecord record;
    record.uid = u"rdf:#$b%1"_qs.arg(state.range(0) - 1);
    record.type = bookmarks::kBookmarkType;
    int round = 0;
    for (auto _ : state) {
        record.title = u"Renamed %1"_qs.arg(++round);
        benchmark::DoNotOptimize(store.Write(record, 2, log));
    }
    state.counters["bookmarks"] = double(state.range(0));
}

/// The browser stand-in installed with that many bookmarks below its sync root "Phone", fifty a
/// folder.
bool seedBrowser(int bookmarks)
{
    if (support::run(u"vbrowser"_qs, {u"install"_qs}).exitCode != 0)
        return false;
    QJsonArray folders;
    for (int first = 0; first < bookmarks; first += kPerFolder) {
        QJsonArray children;
        for (int i = first; i < std::min(first + kPerFolder, bookmarks); ++i)
            children.append(QJsonObject{{u"type"_qs, u"bookmark"_qs},
                                        {u"title"_qs, u"Bookmark %1"_qs.arg(i)},
                                        {u"url"_qs, u"http://site%1.example/"_qs.arg(i)}});
        folders.append(QJsonObject{{u"type"_qs, u"folder"_qs},
                                   {u"title"_qs, u"Folder %1"_qs.arg(first)},
                                   {u"children"_qs, children}});
    }
    const QJsonObject seed{{u"menu"_qs, QJsonArray{QJsonObject{{u"type"_qs, u"folder"_qs},
                                                               {u"title"_qs, u"Phone"_qs},
                                                               {u"children"_qs, folders}}}}};
    const QString path = support::writeFile(u"seed.json"_qs, QJsonDocument(seed).toJson());
    return support::run(u"vbrowser"_qs, {u"seed"_qs, path}).exitCode == 0;
}

/// One read of the browser's bookmarks through the engine: the extension's export, carried in
/// as many mailboxes as it takes.
void readBrowserBookmarks(benchmark::State& state)
{
    const Root root;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!seedBrowser(int(state.range(0)))) {
        state.SkipWithError("the browser stand-in cannot be installed");
        return;
    }
    const pindletest::RunningBrowser browser;
    pindletest::Engine engine([](syncmodel::CSynchSetup& setup) {
        setup.SetBookmarkBrowser(bookmarks::kFirefox3);
        setup.SetBookmarkMaxNestLevel(5);
        setup.SetBookmarkRoot(u"Phone"_qs);
    });
    if (engine.init() != 0 || engine.open() != 0) {
        state.SkipWithError("the extension cannot be reached");
        return;
    }
    for (auto _ : state) {
        const auto stream = platform::createMemoryStream();
        benchmark::DoNotOptimize(
            engine.app().ReadSource(nullptr, stream.get(), syncmodel::kBookmarks, 0, {}));
    }
    state.counters["bookmarks"] = double(state.range(0));
}

} // namespace

BENCHMARK(readBookmarkFile)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(readFavorites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(moveFavoritesFolders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(applyRecordToBookmarkFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(applyReplaceToBookmarkFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(readBrowserBookmarks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
