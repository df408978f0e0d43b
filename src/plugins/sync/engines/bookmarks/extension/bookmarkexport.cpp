// The bookmark and feed exports, and the entry of one item that answers a record.

#include "pindlesync.h"

#include "bookmarks/exchange/exchangenames.h"
#include "bookmarks/records/bookmarkrecord.h"

#include "syncmodel/results.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

using namespace browserhost;

namespace pindleext {

namespace {

const QString kRootPath = u"\\"_qs;

void addProperty(syncmodel::CEntry& entry, const QString& name, const QString& value)
{
    entry.GetData()->AddProperty(std::make_unique<syncmodel::CvProperty>(name, QString(), value));
}

QByteArray contentOf(platform::IStream* stream)
{
    return platform::streamContent(stream);
}

QString withoutBackslashes(QString text)
{
    return text.remove(u'\\');
}

} // namespace

std::int32_t CPindleSync::queryFolder(std::int64_t folder, BrowserPtr<IContainerNode>& root)
{
    BrowserPtr<IQuery> query;
    BrowserPtr<IQueryOptions> options;
    BrowserPtr<IQueryResult> result;
    if (m_history->GetNewQuery(query.put()) != NS_OK
        || m_history->GetNewQueryOptions(options.put()) != NS_OK
        || query->SetFolders(&folder, 1) != NS_OK
        || m_history->ExecuteQuery(query.get(), options.get(), result.put()) != NS_OK
        || result->GetRoot(root.put()) != NS_OK)
        return syncmodel::E_FAIL;
    return syncmodel::S_OK;
}

std::int32_t CPindleSync::exportBookmarks()
{
    QByteArray request;
    const std::int32_t taken = m_mailbox->Take(&request);
    if (taken != syncmodel::S_OK) {
        m_mailbox->Clear();
        return taken;
    }
    const QStringList fields = QString::fromUtf8(request).split(u'\t');
    const QString rootPath = fields.value(0);
    m_depth = -1;
    if (fields.size() > 1)
        m_feedFolder = fields[1];
    if (fields.size() > 2 && !fields[2].isEmpty())
        m_depth = std::int16_t(fields[2].toInt());
    if (rootPath.isEmpty())
        return syncmodel::E_FAIL;
    std::int64_t menu = 0;
    if (m_bookmarks->GetBookmarksMenuFolder(&menu) != NS_OK)
        return syncmodel::E_FAIL;
    std::int64_t root = 0;
    if (syncmodel::failed(resolveFolderPath(menu, rootPath, &root)) || root == 0) {
        CBrowserCString title(rootPath);
        if (m_bookmarks->CreateFolder(menu, title.container(), -1, &root) != NS_OK || root == 0)
            return syncmodel::E_FAIL;
    }
    m_bookmarkRootId = textIdOf(root);
    BrowserPtr<IContainerNode> container;
    if (queryFolder(root, container) != syncmodel::S_OK)
        return syncmodel::E_FAIL;
    const auto memory = platform::createMemoryStream();
    syncmodel::CvStream stream(memory.get());
    const std::int32_t walked =
        walkFolder(container.get(), QString(), kRootPath, false, m_depth, stream);
    if (syncmodel::succeeded(walked))
        m_bookmarkOutput = contentOf(memory.get());
    return walked;
}

std::int32_t CPindleSync::exportFeeds()
{
    std::int64_t toolbar = 0;
    if (m_bookmarks->GetToolbarFolder(&toolbar) != NS_OK || toolbar == 0)
        return syncmodel::E_FAIL;
    m_feedRootId = textIdOf(toolbar);
    BrowserPtr<IContainerNode> container;
    if (queryFolder(toolbar, container) != syncmodel::S_OK)
        return syncmodel::E_FAIL;
    const auto memory = platform::createMemoryStream();
    syncmodel::CvStream stream(memory.get());
    const std::int32_t walked = walkFolder(container.get(), QString(), kRootPath, true, -1, stream);
    if (syncmodel::succeeded(walked))
        m_feedOutput = contentOf(memory.get());
    return walked;
}

std::int32_t CPindleSync::walkFolder(IContainerNode* container, const QString& parentId,
                                     const QString& parentPath, bool feedMode, int depth,
                                     syncmodel::CvStream& stream)
{
    if (!container)
        return std::int32_t(NS_ERROR_INVALID_ARG);
    if (container->SetContainerOpen(true) != NS_OK)
        return syncmodel::E_FAIL;
    bool hasChildren = false;
    std::uint32_t count = 0;
    if (container->GetHasChildren(&hasChildren) != NS_OK || !hasChildren
        || container->GetChildCount(&count) != NS_OK) {
        container->SetContainerOpen(false);
        return hasChildren ? syncmodel::E_FAIL : syncmodel::S_OK;
    }
    // The first failure is kept: a later success must not make a partial export look whole.
    std::int32_t result = syncmodel::S_OK;
    auto keep = [&result](std::int32_t step) {
        if (syncmodel::succeeded(result))
            result = step;
    };
    for (std::uint32_t index = 0; index < count; ++index) {
        BrowserPtr<IResultNode> child;
        if (container->GetChild(index, child.put()) != NS_OK) {
            keep(syncmodel::E_FAIL);
            continue;
        }
        std::uint32_t type = 0;
        child->GetType(&type);
        const bool bookmark = type == kResultBookmark && !feedMode;
        const bool folder = type == kResultFolder && depth != 0;
        if (!bookmark && !folder)
            continue;
        std::int64_t id = 0;
        bool live = false;
        if (child->GetItemId(&id) != NS_OK || m_liveBookmarks->IsLivemark(id, &live) != NS_OK)
            continue;
        if (live && !feedMode)
            continue;
        CBrowserCString title;
        CBrowserCString address;
        child->GetTitle(title.container());
        child->GetUri(address.container());
        bookmarks::BookmarkRecord record;
        record.key = textIdOf(id);
        record.type = bookmark ? bookmarks::kBookmarkType
                      : live   ? bookmarks::kFeedType
                               : (feedMode ? bookmarks::kFeedFolderType : bookmarks::kFolderType);
        record.parentKey = parentId;
        record.parentPath = parentPath;
        record.title = withoutBackslashes(title.text());
        if (bookmark) {
            record.url = address.text();
        } else if (live) {
            BrowserPtr<IAddress> feed;
            CBrowserCString spec;
            if (m_liveBookmarks->GetFeedURI(id, feed.put()) == NS_OK)
                feed->GetSpec(spec.container());
            record.url = spec.text();
        }
        bookmarks::WriteBookmarkRecord(stream, record, bookmarks::FeedAddress::UrlFirst);
        KeepAlive();
        if (folder && !live && (depth > 0 || depth == -1)) {
            const QString path = parentPath == kRootPath ? kRootPath + record.title
                                                         : parentPath + u'\\' + record.title;
            BrowserPtr<IContainerNode> inner;
            if (child->QueryInterface(kContainerNodeId, inner.putVoid()) != NS_OK) {
                keep(syncmodel::E_FAIL);
                continue;
            }
            keep(walkFolder(inner.get(), record.key, path, feedMode, depth == -1 ? -1 : depth - 1,
                            stream));
        }
    }
    container->SetContainerOpen(false);
    return result;
}

std::int32_t CPindleSync::writeItemEntry(std::int64_t item, const QString& type,
                                         syncmodel::CvStream& stream)
{
    syncmodel::CEntry entry(0, syncmodel::kVBookmark);
    entry.SetUid(std::make_unique<syncmodel::CvProperty>(u"UID"_qs, QString(), textIdOf(item)));
    addProperty(entry, u"X-VOSSA-TYPE"_qs, type);
    std::int64_t parent = 0;
    if (m_bookmarks->GetFolderIdForItem(item, &parent) == NS_OK && parent != 0) {
        const QString parentId = textIdOf(parent);
        if (parentId == m_bookmarkRootId || parentId == m_feedRootId) {
            addProperty(entry, u"X-VOSSA-PARENTPATH"_qs, kRootPath);
        } else {
            addProperty(entry, u"X-VOSSA-PARENT-UID"_qs, parentId);
            QString path;
            std::int64_t current = parent;
            QString currentId = parentId;
            while (current != 0 && currentId != m_bookmarkRootId && currentId != m_feedRootId) {
                path.prepend(u'\\' + titleOf(current));
                std::int64_t above = 0;
                if (m_bookmarks->GetFolderIdForItem(current, &above) != NS_OK)
                    break;
                current = above;
                currentId = current != 0 ? textIdOf(current) : QString();
            }
            if (!path.isEmpty())
                addProperty(entry, u"X-VOSSA-PARENTPATH"_qs, path);
        }
    }
    addProperty(entry, u"VERSION"_qs, u"1.0"_qs);
    const QString title = titleOf(item);
    if (!title.isEmpty())
        addProperty(entry, u"TITLE"_qs, title);
    BrowserPtr<IAddress> address;
    if (type == bookmarks::kBookmarkType)
        m_bookmarks->GetBookmarkURI(item, address.put());
    else if (type == bookmarks::kFeedType)
        m_liveBookmarks->GetFeedURI(item, address.put());
    if (address) {
        CBrowserCString spec;
        address->GetSpec(spec.container());
        if (!spec.text().isEmpty())
            addProperty(entry, u"URL"_qs, spec.text());
    }
    stream.WriteEntry(entry, false);
    return syncmodel::S_OK;
}

QString CPindleSync::textIdOf(std::int64_t item)
{
    CBrowserString guid;
    m_bookmarks->GetItemGUID(item, guid.container());
    return guid.text();
}

QString CPindleSync::titleOf(std::int64_t item)
{
    CBrowserCString title;
    m_bookmarks->GetItemTitle(item, title.container());
    return title.text();
}

} // namespace pindleext
