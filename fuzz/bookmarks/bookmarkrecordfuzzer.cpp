/*
 * Drives two readers with one input: a stream entry that is turned into an incoming record and
 * written to a bookmark file under actions 1 to 3, and the JSON of a places store. The profile is
 * set up once per process, while the bookmark file is put back before each action, so no action
 * sees what an earlier one wrote. A store that fails to open is the one thing that traps; the
 * result of Write is not looked at.
 */
#include "sync/engines/bookmarks/engine/enginelog.h"
#include "sync/engines/bookmarks/engine/firefox2store.h"

#include "bookmarks/file/profile.h"
#include "bookmarks/records/bookmarkrecord.h"

#include "standins/browser/vbrowser/placesstore.h"

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "platform/atomicfile.h"
#include "platform/storage/memorystream.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Root holds a plain folder with one bookmark and a toolbar folder with one feed, so the toolbar
// and feed options set below both have something to act on.
const QByteArray kFile = "<DL><p>\n<DT><H3 ID=\"rdf:#$r\">Root</H3>\n<DL><p>\n"
                         "<DT><H3 ID=\"rdf:#$a\">A</H3>\n<DL><p>\n"
                         "<DT><A HREF=\"http://a/\" ID=\"rdf:#$b\">B</A>\n</DL><p>\n"
                         "</DL><p>\n"
                         "<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\" ID=\"rdf:#$t\">T</H3>\n<DL><p>\n"
                         "<DT><A HREF=\"http://f/\" FEEDURL=\"http://f/rss\" ID=\"rdf:#$f\">F</A>\n"
                         "</DL><p>\n</DL><p>\n";

/// A private root with a profile whose bookmark file is `kFile`.
const QString& prepareProfile()
{
    static QTemporaryDir root;
    // Runs once, and after root is constructed, because the lambda needs its path. It writes
    // profiles.ini but not bookmarks.html, which the caller must write before opening a store.
    static const QString file = [] {
        qputenv("KAVREL_ROOT", root.path().toUtf8());
        const QString folder = bookmarks::FirefoxFolder();
        platform::replaceFile(folder + u"/profiles.ini"_qs,
                              "[Profile0]\r\nIsRelative=1\r\nPath=Profiles/p\r\n");
        return folder + u"/Profiles/p/bookmarks.html"_qs;
    }();
    return file;
}

} // namespace

/// Any bytes as an incoming record, applied with each action to the browser's bookmark file;
/// the file stays one that reads whole. The same bytes as the browser stand-in's store.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString file = prepareProfile();
    const auto stream = platform::createMemoryStream(bytes);
    syncmodel::CvStream reader(stream.get());
    int read = 0;
    std::unique_ptr<syncmodel::CEntry> entry = reader.ReadEntry(0, &read);
    if (entry) {
        const bookmarks::IncomingRecord record = bookmarks::ReadIncomingRecord(*entry);
        for (std::int16_t action = 1; action <= 3; ++action) {
            platform::replaceFile(file, kFile);
            pindle::CEngineLog log(nullptr);
            pindle::CFirefox2Store store;
            pindle::Firefox2Options options;
            options.syncRootName = u"Root"_qs;
            options.feeds = true;
            options.toolbar = true;
            if (store.Open(options, log) != syncmodel::S_OK)
                __builtin_trap();
            store.Write(record, action, log);
            // A second store opens the file as Write left it, so damage done by the write shows up
            // here and not in a later run.
            pindle::CFirefox2Store again;
            if (again.Open(options, log) != syncmodel::S_OK)
                __builtin_trap();
        }
    }
    // The places file goes beside bookmarks.html and is tried even when the bytes held no entry.
    const QString places = QDir(QFileInfo(file).path()).filePath(u"places.json"_qs);
    platform::replaceFile(places, bytes);
    if (auto store = vbrowser::CPlacesStore::Load(places))
        store->toJson(vbrowser::CPlacesStore::kMenu);
    return 0;
}
