// Bookmark stores at 1,000 and 10,000 bookmarks: reading the browser's bookmark file, reading
// the favourites folder, and applying one record to the bookmark file (which saves it), a new
// bookmark or a change of one that the record names by its id. Each should grow with the
// bookmarks, not with their square: at most twelve times from the smaller size to the larger.

#include "sync/engines/bookmarks/engine/enginelog.h"
#include "sync/engines/bookmarks/engine/firefox2store.h"

#include "bookmarks/favorites/favoritesstore.h"
#include "bookmarks/file/bookmarkfile.h"
#include "bookmarks/file/profile.h"
#include "bookmarks/records/bookmarkrecord.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPerFolder = 50;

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

void readBookmarkFile(benchmark::State& state)
{
    const QByteArray file = bookmarkFile(int(state.range(0)));
    for (auto _ : state) {
        syncmodel::CXMLObjectArray list;
        benchmark::DoNotOptimize(bookmarks::ParseBookmarkBytes(file, list));
    }
    state.counters["bookmarks"] = double(state.range(0));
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

void applyRecordToBookmarkFile(benchmark::State& state)
{
    const Root root;
    const QString folder = bookmarks::FirefoxFolder();
    platform::replaceFile(folder + u"/profiles.ini"_qs,
                          "[Profile0]\r\nIsRelative=1\r\nPath=Profiles/p\r\n");
    platform::replaceFile(folder + u"/Profiles/p/bookmarks.html"_qs,
                          bookmarkFile(int(state.range(0))));
    pindle::CEngineLog log(nullptr);
    pindle::CFirefox2Store store;
    pindle::Firefox2Options options;
    options.syncRootName = u"Phone"_qs;
    store.Open(options, log);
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
    const QString folder = bookmarks::FirefoxFolder();
    platform::replaceFile(folder + u"/profiles.ini"_qs,
                          "[Profile0]\r\nIsRelative=1\r\nPath=Profiles/p\r\n");
    platform::replaceFile(folder + u"/Profiles/p/bookmarks.html"_qs,
                          bookmarkFile(int(state.range(0))));
    pindle::CEngineLog log(nullptr);
    pindle::CFirefox2Store store;
    pindle::Firefox2Options options;
    options.syncRootName = u"Phone"_qs;
    store.Open(options, log);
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

} // namespace

BENCHMARK(readBookmarkFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(readFavorites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(applyRecordToBookmarkFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(applyReplaceToBookmarkFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
