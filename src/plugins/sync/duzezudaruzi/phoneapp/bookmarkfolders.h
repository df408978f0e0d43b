#pragma once

// How a bookmark record places itself: the sync family's folder properties of the record as the
// synchronizer sent it.

#include <QString>

namespace syncmodel {
class CEntry;
class CSyncMLFolderInfo;
class CSyncMLHierarchyFolders;
} // namespace syncmodel

namespace duzezudaruzi {

class CSMLSyncSession;

/// The four kinds of bookmark record, by their X-VOSSA-TYPE.
enum class BookmarkKind { kNone, kFolder, kFeedFolder, kBookmark, kFeed };

struct BookmarkPlace
{
    BookmarkKind kind = BookmarkKind::kNone;
    QString type;
    bool hasTitle = false;
    QString title;
    QString parentPath;
    QString parentUid;

    bool isFolder() const
    {
        return kind == BookmarkKind::kFolder || kind == BookmarkKind::kFeedFolder;
    }
    bool isFeed() const { return kind == BookmarkKind::kFeedFolder || kind == BookmarkKind::kFeed; }
};

/// The record's place; for each property the last one seen before all four were found.
BookmarkPlace PlaceOfBookmark(const syncmodel::CEntry& record);
/// The command's Meta type by the record's first X-VOSSA-TYPE; empty for another value.
QString BookmarkMetaType(const syncmodel::CEntry& record);
/// The session's hierarchy of the kind of record (feeds or bookmarks), made when asked for.
syncmodel::CSyncMLHierarchyFolders* HierarchyFor(CSMLSyncSession& session, bool feed, bool create);
/// An OMA DS folder document naming the folder; empty when nothing could be written.
QByteArray FolderDocument(const QString& name);

} // namespace duzezudaruzi
