#include "folderwalk.h"

#include "browserstrings.h"

#include "bookmarks/records/bookmarkrecord.h"

#include "syncmodel/results.h"
#include "syncmodel/vobject/stream.h"

using namespace browserhost;

namespace pindleext {

namespace {

const QString kRootPath = u"\\"_qs;

QString withoutBackslashes(QString text)
{
    return text.remove(u'\\');
}

QString childPath(const QString& parentPath, const QString& title)
{
    if (parentPath == kRootPath)
        return kRootPath + title;
    return parentPath + u'\\' + title;
}

} // namespace

CFolderWalk::CFolderWalk(const FolderWalkServices& services, bool feedMode,
                         syncmodel::CvStream& stream)
    : m_services(services)
    , m_feedMode(feedMode)
    , m_stream(stream)
{}

std::int32_t CFolderWalk::Walk(IContainerNode* container, const QString& parentId,
                               const QString& parentPath, int depth)
{
    if (!container)
        return syncmodel::E_POINTER;
    if (container->SetContainerOpen(true) != NS_OK)
        return syncmodel::E_FAIL;
    const std::int32_t result = walkChildren(container, parentId, parentPath, depth);
    container->SetContainerOpen(false);
    return result;
}

std::int32_t CFolderWalk::walkChildren(IContainerNode* container, const QString& parentId,
                                       const QString& parentPath, int depth)
{
    bool hasChildren = false;
    if (container->GetHasChildren(&hasChildren) != NS_OK)
        return syncmodel::E_FAIL;
    if (!hasChildren)
        return syncmodel::S_OK;
    std::uint32_t count = 0;
    if (container->GetChildCount(&count) != NS_OK)
        return syncmodel::E_FAIL;
    // The walk goes on after a failure, but the first one stays the result.
    std::int32_t result = syncmodel::S_OK;
    for (std::uint32_t index = 0; index < count; ++index) {
        BrowserPtr<IResultNode> child;
        const std::int32_t step = container->GetChild(index, child.put()) == NS_OK
                                      ? walkChild(child.get(), parentId, parentPath, depth)
                                      : syncmodel::E_FAIL;
        if (syncmodel::succeeded(result))
            result = step;
    }
    return result;
}

std::int32_t CFolderWalk::walkChild(IResultNode* child, const QString& parentId,
                                    const QString& parentPath, int depth)
{
    std::uint32_t type = 0;
    if (child->GetType(&type) != NS_OK)
        return syncmodel::E_FAIL;
    const bool bookmark = type == kResultBookmark && !m_feedMode;
    const bool folder = type == kResultFolder && depth != 0;
    if (!bookmark && !folder)
        return syncmodel::S_OK;
    std::int64_t id = 0;
    bool live = false;
    if (child->GetItemId(&id) != NS_OK || m_services.liveBookmarks->IsLivemark(id, &live) != NS_OK)
        return syncmodel::E_FAIL;
    if (live && !m_feedMode)
        return syncmodel::S_OK;

    CBrowserCString title;
    CBrowserCString address;
    if (child->GetTitle(title.container()) != NS_OK || child->GetUri(address.container()) != NS_OK)
        return syncmodel::E_FAIL;
    bookmarks::BookmarkRecord record;
    // Without its text id the item would pass for a new one, and its old self for deleted.
    record.key = m_services.textIdOf(id);
    if (record.key.isEmpty())
        return syncmodel::E_FAIL;
    if (bookmark)
        record.type = bookmarks::kBookmarkType;
    else if (live)
        record.type = bookmarks::kFeedType;
    else
        record.type = m_feedMode ? bookmarks::kFeedFolderType : bookmarks::kFolderType;
    record.parentKey = parentId;
    record.parentPath = parentPath;
    record.title = withoutBackslashes(title.text());
    if (bookmark)
        record.url = address.text();
    else if (live)
        record.url = feedAddressOf(id);
    bookmarks::WriteBookmarkRecord(m_stream, record, bookmarks::FeedAddress::UrlFirst);
    if (folder && !live && m_services.folderWritten)
        m_services.folderWritten(id);
    if (m_services.keepAlive)
        m_services.keepAlive();

    if (!folder || live || (depth < 0 && depth != -1))
        return syncmodel::S_OK;
    BrowserPtr<IContainerNode> inner;
    if (child->QueryInterface(kContainerNodeId, inner.putVoid()) != NS_OK)
        return syncmodel::E_FAIL;
    return Walk(inner.get(), record.key, childPath(parentPath, record.title),
                depth == -1 ? -1 : depth - 1);
}

QString CFolderWalk::feedAddressOf(std::int64_t item) const
{
    BrowserPtr<IAddress> feed;
    CBrowserCString spec;
    if (m_services.liveBookmarks->GetFeedURI(item, feed.put()) == NS_OK && feed)
        feed->GetSpec(spec.container());
    return spec.text();
}

} // namespace pindleext
