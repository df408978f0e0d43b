#pragma once

// The walk of one folder of the browser's bookmarks into bookmark records: a container node of a
// query result and everything below it, for the bookmark export or the feed export.

#include "bookmarks/host/browsercomponents.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace syncmodel {
class CvStream;
}

namespace pindleext {

/// What a walk asks of the browser beyond the nodes it is given.
struct FolderWalkServices
{
    browserhost::ILiveBookmarkService* liveBookmarks = nullptr;
    /// The text id of an item.
    std::function<QString(std::int64_t)> textIdOf;
    /// Called after each record written, so that a long walk can tell its partner it is alive.
    std::function<void()> keepAlive;
    /// Called with each folder whose record is written, live bookmarks not among them.
    std::function<void(std::int64_t)> folderWritten;
};

class CFolderWalk
{
public:
    /// In feed mode only folders and live bookmarks are written, the latter as feeds.
    CFolderWalk(const FolderWalkServices& services, bool feedMode, syncmodel::CvStream& stream);

    /// Writes the records of the container's subtree. A depth of -1 has no limit; 0 writes only
    /// the container's own bookmarks. Every step that fails is kept as the result, the first one
    /// winning, so that an export with items missing never passes for a whole one.
    std::int32_t Walk(browserhost::IContainerNode* container, const QString& parentId,
                      const QString& parentPath, int depth);

private:
    std::int32_t walkChildren(browserhost::IContainerNode* container, const QString& parentId,
                              const QString& parentPath, int depth);
    std::int32_t walkChild(browserhost::IResultNode* child, const QString& parentId,
                           const QString& parentPath, int depth);
    QString feedAddressOf(std::int64_t item) const;

    const FolderWalkServices& m_services;
    const bool m_feedMode;
    syncmodel::CvStream& m_stream;
};

} // namespace pindleext
