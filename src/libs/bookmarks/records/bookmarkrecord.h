#pragma once

#include "platform/export.h"

#include <QString>

#include <optional>

namespace syncmodel {
class CEntry;
class CvStream;
} // namespace syncmodel

namespace bookmarks {

/// Values of the record's "X-VOSSA-TYPE".
inline const QString kBookmarkType = QStringLiteral("BOOKMARK");
inline const QString kFolderType = QStringLiteral("FOLDER");
inline const QString kFeedType = QStringLiteral("RSS_FEED");
inline const QString kFeedFolderType = QStringLiteral("RSS_FOLDER");

/// One bookmark, folder, feed or feed folder as a store delivers it. Keys and parent paths are
/// the store's own texts; a parent path separates folder names with backslashes.
struct BookmarkRecord
{
    QString key;
    QString type;
    QString parentKey;
    QString parentPath;
    QString title;
    QString url;
    QString feedUrl;
    /// The store holds the item but could not read it: the record names it by key and title.
    bool unreadable = false;
};

/// Which address a feed record carries as its URL.
enum class FeedAddress {
    /// The url, or the feed url when the url is empty.
    UrlFirst,
    /// The feed url, or the url when the feed url is empty.
    FeedUrlFirst,
};

/// Writes the record as one vBookmark entry: UID, type, the parent key when there is one, the
/// parent path (also when empty), VERSION 1.0, the title when not empty, the URL when not empty.
/// An unreadable record is written as the mark of an item that could not be read, so that the
/// synchronizer keeps the item as it was instead of taking it for deleted.
KAVREL_EXPORT void WriteBookmarkRecord(syncmodel::CvStream& stream, const BookmarkRecord& record,
                                       FeedAddress feedAddress);

/// The properties of an incoming record, the first of each name; absent differs from empty.
struct IncomingRecord
{
    QString uid;
    std::optional<QString> type;
    std::optional<QString> title;
    std::optional<QString> url;
    std::optional<QString> parentPath;
    std::optional<QString> parentUid;
    std::optional<QString> feedUrl;

    QString typeText() const { return type.value_or(QString()); }
};

KAVREL_EXPORT IncomingRecord ReadIncomingRecord(const syncmodel::CEntry& entry);

} // namespace bookmarks
