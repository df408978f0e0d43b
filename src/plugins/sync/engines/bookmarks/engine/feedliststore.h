#pragma once

// The desktop's feed list as the engine reads and writes it beside the favourites folder: feed
// folders and feeds keyed by their feed-list paths.

#include "sync/engines/bookmarks/engine/storeanswer.h"

#include "bookmarks/feeds/feeds.h"
#include "bookmarks/records/bookmarkrecord.h"

#include <QSet>
#include <QString>

namespace syncmodel {
class CEntry;
class CvStream;
} // namespace syncmodel

namespace pindle {

class CEngineLog;

class CFeedListStore
{
public:
    /// Creates the feed list component; false when there is none on this computer.
    bool Open();
    void Close();
    bool isOpen() const { return bool(m_manager); }

    /// The feed records into the stream: 0, or the failure when the feed list cannot be read (it
    /// never reads as empty then), told in the log with the list's file and why.
    syncmodel::HRESULT Read(syncmodel::CvStream& stream, CEngineLog& log);
    /// The same from the folder given, which stands for the feed list's root: a feed or folder
    /// that cannot be had fails the read, after the rest has been read.
    syncmodel::HRESULT Read(feeds::IFeedFolder& root, syncmodel::CvStream& stream);

    bool knowsFolder(const QString& key) const { return m_folderKeys.contains(key); }
    bool knowsFeed(const QString& key) const { return m_feedKeys.contains(key); }
    void forgetKeys();

    StoreAnswer Write(const bookmarks::IncomingRecord& record, const QString& type, bool replace,
                      const syncmodel::CEntry& entry, CEngineLog& log);
    syncmodel::HRESULT Remove(const QString& key, bool folder);

    /// The folder of a feed-list path, made name by name with `create` when missing and the path
    /// fits 151 characters.
    platform::ComponentPtr<feeds::IFeedFolder> GetFeedFolder(const QString& path, bool create);

private:
    syncmodel::HRESULT readFolder(feeds::IFeedFolder& folder, syncmodel::CvStream& stream);
    StoreAnswer addFolder(const bookmarks::IncomingRecord& record);
    StoreAnswer moveFolder(const bookmarks::IncomingRecord& record, const syncmodel::CEntry& entry,
                           CEngineLog& log);
    StoreAnswer addFeed(const bookmarks::IncomingRecord& record);
    StoreAnswer changeFeed(const bookmarks::IncomingRecord& record);

    platform::ComponentPtr<feeds::IFeedsManager> m_manager;
    QSet<QString> m_folderKeys;
    QSet<QString> m_feedKeys;
};

bookmarks::BookmarkRecord FeedRecord(feeds::IFeed& feed, const QString& parentPath);
bookmarks::BookmarkRecord FeedFolderRecord(feeds::IFeedFolder& folder);

} // namespace pindle
