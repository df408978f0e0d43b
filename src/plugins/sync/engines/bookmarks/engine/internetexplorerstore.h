#pragma once

// The favourites folder as the engine reads and writes it, with the keys of its last read.

#include "sync/engines/bookmarks/engine/feedliststore.h"
#include "sync/engines/bookmarks/engine/storeanswer.h"

#include "bookmarks/favorites/favoritesstore.h"
#include "bookmarks/records/bookmarkrecord.h"

#include <QString>

#include <optional>

namespace syncmodel {
class CEntry;
class CvStream;
} // namespace syncmodel

namespace pindle {

class CEngineLog;

class CInternetExplorerStore
{
public:
    /// Forgets the root, the feed list and the keys of the last read.
    void Reset();
    /// With feeds, the desktop's feed list beside the favourites, where this computer has one.
    void Open(bool feeds);
    void Close();

    /// The records of the store into the stream: 0, or the failure of the first folder that
    /// could not be listed or made. The favourites folder itself is never made: without it the
    /// read fails, with one entry in the log.
    syncmodel::HRESULT Read(syncmodel::CvStream& stream, const QString& syncRootName, int nestLevel,
                            CEngineLog& log);

    StoreAnswer Write(const bookmarks::IncomingRecord& record, std::int16_t action,
                      const syncmodel::CEntry& entry, CEngineLog& log);

private:
    StoreAnswer writeFolder(const bookmarks::IncomingRecord& record, bool replace,
                            const syncmodel::CEntry& entry, CEngineLog& log);
    StoreAnswer writeBookmark(const bookmarks::IncomingRecord& record, bool replace) const;
    syncmodel::HRESULT remove(const QString& key);
    /// A deleted folder and the folders in it stand for no entry any more: a new folder of one
    /// of their names takes that name.
    void forgetFolders(const QString& key);
    QString kindOf(const QString& key) const;

    std::optional<bookmarks::CFavoritesStore> m_store;
    bookmarks::FavoriteKeys m_keys;
    /// The folders that stand for an entry of their own: those that the last read delivered and
    /// those that answered a write since, but those deleted since.
    bookmarks::FavoriteFolders m_knownFolders;
    CFeedListStore m_feeds;
    bool m_feedsOn = false;
};

} // namespace pindle
