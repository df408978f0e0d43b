/*
 * Reads the favourites folder, and the feed list where feeds are on, into a stream of records, and
 * applies single adds, replaces and deletes to them. Read collects the keys that it delivers, and
 * Write uses them through kindOf to decide whether a key belongs to the favourites or to the feeds
 * and whether it is a folder. Open settles whether feeds take part and should come before Read.
 * Reset drops the root and all keys, after which Write prepares a root itself if no Read came
 * first.
 */
#include "sync/engines/bookmarks/engine/internetexplorerstore.h"

#include "sync/engines/bookmarks/engine/enginelog.h"
#include "sync/engines/bookmarks/engine/enginetexts.h"

#include "syncapi/synchappu.h"

#include "syncmodel/vobject/stream.h"

#include "platform/folders.h"

#include <QFileInfo>

namespace pindle {

using bookmarks::BookmarkRecord;
using bookmarks::IncomingRecord;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

/// The favourites folder itself, where it is, when it exists; it is never made here.
std::optional<QString> existingFavorites()
{
    // A file in the folder's place counts as missing too, because isDir is false for it.
    const QString path = platform::knownFolderPath(platform::Folder::Favorites);
    if (!QFileInfo(path).isDir())
        return std::nullopt;
    return path;
}

} // namespace

void CInternetExplorerStore::Reset()
{
    m_store.reset();
    m_keys.clear();
    m_knownFolders.clear();
    m_feeds.Close();
    m_feeds.forgetKeys();
    m_feedsOn = false;
}

void CInternetExplorerStore::Open(bool feeds)
{
    // Closed whatever the new choice is, so that turning feeds off leaves no list open from
    // before.
    m_feeds.Close();
    m_feedsOn = feeds;
    if (feeds)
        m_feeds.Open();
}

void CInternetExplorerStore::Close()
{
    m_feeds.Close();
}

syncmodel::HRESULT CInternetExplorerStore::Read(syncmodel::CvStream& stream,
                                                const QString& syncRootName, int nestLevel,
                                                CEngineLog& log)
{
    // Cleared before anything can fail: after a failed read no favourite is known, and a delete of
    // one answers S_OK without touching the disk.
    m_keys.clear();
    m_knownFolders.clear();
    // A favourites folder that has gone is a store that cannot be read. Made again it would read
    // as empty, and every bookmark of the phone would count as deleted.
    if (!existingFavorites()) {
        log.Failure(0, kStoreMissingText, CEngineLog::Text(kInternetExplorerName), {},
                    platform::knownFolderPath(platform::Folder::Favorites));
        return syncmodel::E_FAIL;
    }
    QString root;
    bool made = false;
    const syncmodel::HRESULT prepared =
        bookmarks::CFavoritesStore::PrepareRoot(syncRootName, &root, &made);
    if (syncmodel::failed(prepared))
        return prepared;
    m_store.emplace(root);
    // A root made a moment ago holds nothing to read, so the read ends well without a record.
    if (made)
        return S_OK;
    // One pass does two things: the callback writes each record into the stream, and m_keys takes
    // the keys for later writes.
    const syncmodel::HRESULT favorites = m_store->Read(
        nestLevel,
        [&stream](const BookmarkRecord& record) {
            bookmarks::WriteBookmarkRecord(stream, record, bookmarks::FeedAddress::UrlFirst);
        },
        m_keys);
    // Copied before the result is tested, so folders delivered ahead of a failure still count as
    // known.
    for (const QString& folder : std::as_const(m_keys.folders))
        m_knownFolders.insert(folder);
    // With feeds in play a good result of the favourites gives way to that of the feed list; a
    // failure of the favourites keeps the feeds from being read.
    if (syncmodel::failed(favorites) || !m_feedsOn || !m_feeds.isOpen())
        return favorites;
    return m_feeds.Read(stream, log);
}

// Answers from the keys of the last read and of the feed list, not from the disk. An empty text
// means that the key is unknown.
QString CInternetExplorerStore::kindOf(const QString& key) const
{
    if (m_keys.folders.contains(key))
        return bookmarks::kFolderType;
    if (m_keys.bookmarks.contains(key))
        return bookmarks::kBookmarkType;
    if (m_feeds.knowsFolder(key))
        return bookmarks::kFeedFolderType;
    if (m_feeds.knowsFeed(key))
        return bookmarks::kFeedType;
    return {};
}

StoreAnswer CInternetExplorerStore::Write(const IncomingRecord& record, std::int16_t action,
                                          const syncmodel::CEntry& entry, CEngineLog& log)
{
    // The range test relies on add, replace and delete being consecutive numbers. An empty
    // StoreAnswer means S_FALSE with no stored entry.
    if (action < kSynchAppAdd || action > kSynchAppDelete)
        return {};
    // No Read has set the root since the last Reset. The root is then prepared with an empty name,
    // and the favourites folder must exist here as well.
    if (!m_store) {
        if (!existingFavorites())
            return {syncmodel::E_FAIL, std::nullopt};
        QString root;
        bool made = false;
        if (syncmodel::failed(bookmarks::CFavoritesStore::PrepareRoot(QString(), &root, &made)))
            return {};
        m_store.emplace(root);
    }
    if (action == kSynchAppDelete)
        return {remove(record.uid), std::nullopt};
    const bool replace = action == kSynchAppReplace;
    IncomingRecord typed = record;
    // For a replace the kind found by the last read outranks the record's own type: a key read as
    // a folder is handled as a folder even if the record calls it a bookmark.
    if (replace && !kindOf(record.uid).isEmpty())
        typed.type = kindOf(record.uid);
    const QString type = typed.typeText();
    const QString known = kindOf(record.uid);
    // A replace follows the kind of the known key, an add the type in the record. A replace typed
    // as a feed but with an unknown key is therefore not sent to the feed list.
    const bool feedKind =
        replace ? (known == bookmarks::kFeedType || known == bookmarks::kFeedFolderType)
                : (type == bookmarks::kFeedType || type == bookmarks::kFeedFolderType);
    if (feedKind) {
        if (!m_feedsOn || !m_feeds.isOpen())
            return {};
        return m_feeds.Write(typed, type, replace, entry, log);
    }
    // For a replace the disk has a say too: a key that leads to a directory inside the root is
    // written as a folder, whatever the record's type says.
    const std::optional<QString> existing = m_store->InsideRoot(record.uid);
    const bool folder =
        type == bookmarks::kFolderType || (replace && existing && QFileInfo(*existing).isDir());
    if (folder)
        return writeFolder(typed, replace, entry, log);
    if (type == bookmarks::kBookmarkType)
        return writeBookmark(typed, replace);
    return {};
}

StoreAnswer CInternetExplorerStore::writeFolder(const IncomingRecord& record, bool replace,
                                                const syncmodel::CEntry& entry, CEngineLog& log)
{
    const QString title = record.title.value_or(QString());
    const QString parentPath = record.parentPath.value_or(QString());
    const QString parentKey = record.parentUid.value_or(QString());
    // Only the add receives the known folders, since it has to tell a folder that stands for
    // another entry from one whose name it may take.
    const bookmarks::FavoriteWrite write =
        replace ? m_store->MoveFolder(record.uid, title, parentPath, parentKey)
                : m_store->AddFolder(title, parentPath, parentKey, m_knownFolders);
    // A failed move is logged, but does not decide the answer: result and stored entry are
    // returned as the store gave them.
    if (write.moveFailed)
        log.MoveFailure(entry);
    // From now on this folder stands for an entry, and a later add of the same name must take that
    // into account.
    if (write.stored)
        m_knownFolders.insert(write.stored->key);
    return {write.result, write.stored};
}

StoreAnswer CInternetExplorerStore::writeBookmark(const IncomingRecord& record, bool replace) const
{
    // Fields that the record lacks are passed as empty texts; here and in writeFolder the store
    // cannot tell a missing field from an empty one.
    const QString title = record.title.value_or(QString());
    const QString url = record.url.value_or(QString());
    const QString parentPath = record.parentPath.value_or(QString());
    const QString parentKey = record.parentUid.value_or(QString());
    const bookmarks::FavoriteWrite write =
        replace ? m_store->ReplaceBookmark(record.uid, title, url, parentPath, parentKey)
                : m_store->AddBookmark(title, url, parentPath, parentKey);
    return {write.result, write.stored};
}

syncmodel::HRESULT CInternetExplorerStore::remove(const QString& key)
{
    const QString kind = kindOf(key);
    // An unknown key counts as already gone, so deleting it is a success and not a failure.
    if (key.isEmpty() || kind.isEmpty())
        return S_OK;
    if (kind == bookmarks::kFeedFolderType || kind == bookmarks::kFeedType)
        return m_feedsOn ? m_feeds.Remove(key, kind == bookmarks::kFeedFolderType) : S_FALSE;
    // Write has filled m_store before it calls this method, so it can be used without a test.
    const syncmodel::HRESULT removed = m_store->Remove(key);
    // Only a folder that was really removed is forgotten; after a failure it still stands for its
    // entry.
    if (removed == S_OK && kind == bookmarks::kFolderType)
        forgetFolders(key);
    return removed;
}

void CInternetExplorerStore::forgetFolders(const QString& key)
{
    m_knownFolders.removeWithin(key);
}

} // namespace pindle
