// The bookmark and feed exports, and the entry of one item that answers a record.

#include "pindlesync.h"

#include "sync/engines/bookmarks/extension/export/folderwalk.h"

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
    return walkInto(container.get(), false, m_depth, m_bookmarkOutput);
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
    return walkInto(container.get(), true, -1, m_feedOutput);
}

FolderWalkServices CPindleSync::walkServices()
{
    FolderWalkServices services;
    services.liveBookmarks = m_liveBookmarks.get();
    services.textIdOf = [this](std::int64_t item) { return textIdOf(item); };
    services.keepAlive = [this] { KeepAlive(); };
    services.folderWritten = [this](std::int64_t folder) { m_knownFolders.insert(folder); };
    return services;
}

std::int32_t CPindleSync::walkInto(IContainerNode* container, bool feedMode, int depth,
                                   QByteArray& output)
{
    const auto memory = platform::createMemoryStream();
    syncmodel::CvStream stream(memory.get());
    const FolderWalkServices services = walkServices();
    CFolderWalk walk(services, feedMode, stream);
    const std::int32_t walked = walk.Walk(container, QString(), kRootPath, depth);
    if (syncmodel::succeeded(walked))
        output = contentOf(memory.get());
    return walked;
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
