// One record from the engine applied to the browser's bookmarks, and the folder paths that find
// or make the folders it names.

#include "pindlesync.h"

#include "bookmarks/exchange/exchangenames.h"
#include "bookmarks/records/bookmarkrecord.h"

#include "syncmodel/results.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

using namespace browserhost;
using namespace bookmarks::exchange;

namespace pindleext {

namespace {

const QString kRootPath = u"\\"_qs;
constexpr std::int16_t kAdd = 1;
constexpr std::int16_t kUpdate = 2;
constexpr std::int16_t kDelete = 3;
/// The item id of a text id that the browser does not know.
constexpr std::int64_t kUnknownItem = -1;

bool isRoot(const QString& path)
{
    return path.isEmpty() || path == kRootPath;
}

} // namespace

struct CPindleSync::Record
{
    QString uid;
    QString title;
    bool hasTitle = false;
    QString url;
    bool hasUrl = false;
    QString parentPath;
    QString parentUid;
};

std::int32_t CPindleSync::applyRecord(std::int16_t action)
{
    if (!m_connected)
        return syncmodel::E_FAIL;
    QByteArray bytes;
    const std::int32_t taken = m_mailbox->Take(&bytes);
    if (taken != syncmodel::S_OK) {
        m_mailbox->Clear();
        return taken;
    }
    const auto memory = platform::createMemoryStream(bytes);
    syncmodel::CvStream reader(memory.get());
    int read = 0;
    std::unique_ptr<syncmodel::CEntry> entry = reader.ReadEntry(action, &read);
    if (read != 0 || !entry)
        return syncmodel::E_FAIL;
    const bookmarks::IncomingRecord incoming = bookmarks::ReadIncomingRecord(*entry);
    Record record;
    record.uid = incoming.uid;
    record.hasTitle = incoming.title.has_value();
    record.title = incoming.title.value_or(QString());
    record.hasUrl = incoming.url.has_value();
    record.url = incoming.url.value_or(QString());
    record.parentPath = incoming.parentPath.value_or(QString());
    record.parentUid = incoming.parentUid.value_or(QString());

    const auto answerMemory = platform::createMemoryStream();
    syncmodel::CvStream answer(answerMemory.get());
    const QString type = incoming.typeText();
    std::int32_t result = syncmodel::S_FALSE;
    if (type == bookmarks::kFolderType) {
        result = applyFolder(record, action, false, answer);
    } else if (type == bookmarks::kFeedFolderType) {
        result = applyFolder(record, action, true, answer);
    } else if (type == bookmarks::kBookmarkType) {
        result = applyBookmark(record, action, answer);
    } else if (type == bookmarks::kFeedType) {
        if (incoming.feedUrl) {
            record.url = *incoming.feedUrl;
            record.hasUrl = true;
        }
        result = applyFeed(record, action, answer);
    }
    if (result != syncmodel::S_OK)
        return result;
    // An answer that does not fit is a failure: the engine would take an empty one for the item.
    return m_mailbox->Put(platform::streamContent(answerMemory.get()));
}

std::int64_t CPindleSync::itemOfTextId(const QString& textId)
{
    std::int64_t id = 0;
    CBrowserString guid(textId);
    if (m_bookmarks->GetItemIdForGUID(guid.container(), &id) != NS_OK)
        return 0;
    return id;
}

std::int64_t CPindleSync::folderOfTextId(const QString& textId)
{
    const std::int64_t id = itemOfTextId(textId);
    if (id <= 0)
        return 0;
    BrowserPtr<IContainerNode> node;
    if (queryFolder(id, node) != syncmodel::S_OK)
        return 0;
    std::int64_t folder = 0;
    node->GetItemId(&folder);
    return folder;
}

bool CPindleSync::addressOf(const QString& text, BrowserPtr<IAddress>& address)
{
    CBrowserCString spec(text);
    return m_addresses->NewURI(spec.container(), nullptr, nullptr, address.put()) == NS_OK;
}

std::int32_t CPindleSync::removeItem(const QString& uid)
{
    const std::int64_t id = itemOfTextId(uid);
    if (id == 0)
        return syncmodel::S_FALSE;
    // An item that the browser no longer has is deleted already.
    if (id == kUnknownItem)
        return syncmodel::S_OK;
    const nsresult removed = m_bookmarks->RemoveItem(id);
    return removed == NS_OK || removed == NS_ERROR_INVALID_ARG ? syncmodel::S_OK
                                                               : syncmodel::S_FALSE;
}

std::int64_t CPindleSync::targetParent(const Record& record, bool feedMode)
{
    if (!record.parentUid.isEmpty())
        return folderOfTextId(record.parentUid);
    return parentFromPath(record.parentPath, true, feedMode);
}

std::int64_t CPindleSync::moveToTarget(std::int64_t item, const Record& record, bool feedMode)
{
    if (record.parentPath.isEmpty() && record.parentUid.isEmpty())
        return 0;
    std::int64_t current = 0;
    if (m_bookmarks->GetFolderIdForItem(item, &current) != NS_OK || current == 0)
        return 0;
    const std::int64_t target = targetParent(record, feedMode);
    if (target <= 0 || target == current || m_bookmarks->MoveItem(item, target, -1) != NS_OK)
        return 0;
    return target;
}

std::int32_t CPindleSync::applyBookmark(const Record& record, std::int16_t action,
                                        syncmodel::CvStream& answer)
{
    if (action == kDelete)
        return removeItem(record.uid);
    if (action == kUpdate) {
        const std::int64_t id = itemOfTextId(record.uid);
        if (id == 0)
            return syncmodel::S_FALSE;
        if (id > 0) {
            if (record.hasTitle) {
                CBrowserCString title(record.title);
                m_bookmarks->SetItemTitle(id, title.container());
            }
            BrowserPtr<IAddress> address;
            if (record.hasUrl && addressOf(record.url, address))
                m_bookmarks->ChangeBookmarkURI(id, address.get());
            moveToTarget(id, record, false);
            return writeItemEntry(id, bookmarks::kBookmarkType, answer);
        }
    }
    std::int64_t parent = 0;
    if (!record.parentUid.isEmpty())
        parent = folderOfTextId(record.parentUid);
    else if (!isRoot(record.parentPath))
        parent = parentFromPath(record.parentPath, true, false);
    else
        parent = folderOfTextId(m_bookmarkRootId);
    BrowserPtr<IAddress> address;
    std::int64_t id = 0;
    CBrowserCString title(record.title);
    if (parent <= 0 || !addressOf(record.url, address)
        || m_bookmarks->InsertBookmark(parent, address.get(), -1, title.container(), &id) != NS_OK
        || id == 0)
        return syncmodel::S_FALSE;
    return writeItemEntry(id, bookmarks::kBookmarkType, answer);
}

std::int32_t CPindleSync::applyFeed(const Record& record, std::int16_t action,
                                    syncmodel::CvStream& answer)
{
    if (action == kDelete)
        return removeItem(record.uid);
    if (action == kUpdate) {
        const std::int64_t id = itemOfTextId(record.uid);
        if (id == 0)
            return syncmodel::S_FALSE;
        if (id > 0) {
            if (record.hasTitle) {
                CBrowserCString title(record.title);
                m_bookmarks->SetItemTitle(id, title.container());
            }
            BrowserPtr<IAddress> feed;
            if (record.hasUrl && addressOf(record.url, feed)) {
                m_liveBookmarks->SetSiteURI(id, feed.get());
                m_liveBookmarks->SetFeedURI(id, feed.get());
            }
            moveToTarget(id, record, true);
            return writeItemEntry(id, bookmarks::kFeedType, answer);
        }
    }
    const std::int64_t parent = !record.parentUid.isEmpty()
                                    ? folderOfTextId(record.parentUid)
                                    : parentFromPath(record.parentPath, true, true);
    BrowserPtr<IAddress> feed;
    std::int64_t id = 0;
    CBrowserString name(record.title);
    if (parent <= 0 || !addressOf(record.url, feed)
        || m_liveBookmarks->CreateLivemark(parent, name.container(), feed.get(), feed.get(), -1,
                                           &id)
               != NS_OK
        || id == 0)
        return syncmodel::S_FALSE;
    return writeItemEntry(id, bookmarks::kFeedType, answer);
}

std::int32_t CPindleSync::applyFolder(const Record& record, std::int16_t action, bool feedMode,
                                      syncmodel::CvStream& answer)
{
    const QString type = feedMode ? bookmarks::kFeedFolderType : bookmarks::kFolderType;
    if (action == kDelete) {
        if (record.uid == m_bookmarkRootId || record.uid == m_feedRootId)
            return syncmodel::S_FALSE;
        const std::int64_t id = itemOfTextId(record.uid);
        if (id > 0)
            folderChanged(id);
        return removeItem(record.uid);
    }
    if (action == kUpdate) {
        const std::int64_t id = itemOfTextId(record.uid);
        if (id == 0)
            return syncmodel::S_FALSE;
        // A folder that the browser does not know is added, as bookmarks and feeds are.
        if (id > 0) {
            folderChanged(id);
            if (record.hasTitle) {
                CBrowserCString title(record.title);
                m_bookmarks->SetItemTitle(id, title.container());
            }
            if (const std::int64_t target = moveToTarget(id, record, feedMode))
                m_changedFolders.insert(target);
            return writeItemEntry(id, type, answer);
        }
    }
    const QString rootId = feedMode ? m_feedRootId : m_bookmarkRootId;
    std::int64_t parent = 0;
    if (!record.parentUid.isEmpty())
        parent = folderOfTextId(record.parentUid);
    else if (!isRoot(record.parentPath))
        parent = parentFromPath(record.parentPath, true, feedMode);
    else
        parent = folderOfTextId(rootId);
    if (parent <= 0 || record.title.isEmpty())
        return syncmodel::S_FALSE;
    // A folder of that name that the engine has no record of, such as one that a path made for
    // an earlier record, is taken. One that it knows is another item's: a second new folder of
    // one name is a folder of its own, and as the last of the name the one that a path finds.
    std::int64_t folder = unknownFolderNamed(parent, record.title);
    if (folder == 0) {
        CBrowserCString title(record.title);
        if (m_bookmarks->CreateFolder(parent, title.container(), -1, &folder) != NS_OK
            || folder <= 0)
            return syncmodel::S_FALSE;
        m_folderCache[{parent, record.title + u'\\'}] = folder;
    }
    m_knownFolders.insert(folder);
    return writeItemEntry(folder, type, answer);
}

std::int64_t CPindleSync::parentFromPath(const QString& path, bool create, bool feedMode)
{
    if (!m_connected)
        return 0;
    const std::int64_t base = itemOfTextId(feedMode ? m_feedRootId : m_bookmarkRootId);
    if (isRoot(path))
        return base > 0 ? base : 0;
    std::int64_t current = base;
    for (const QString& name : path.split(u'\\', Qt::SkipEmptyParts)) {
        std::int64_t found = 0;
        if (current <= 0 || syncmodel::failed(resolveFolderPath(current, name, &found)))
            return 0;
        if (found == 0) {
            if (!create)
                return 0;
            CBrowserCString title(name);
            if (m_bookmarks->CreateFolder(current, title.container(), -1, &found) != NS_OK
                || found == 0)
                return 0;
        }
        current = found;
    }
    return current;
}

void CPindleSync::forEachChildFolder(std::int64_t parent,
                                     const std::function<void(std::int64_t)>& visit)
{
    for (std::int32_t index = 0;; ++index) {
        std::int64_t child = -1;
        if (m_bookmarks->GetIdForItemAt(parent, index, &child) != NS_OK || child == -1)
            return;
        std::uint16_t type = 0;
        if (m_bookmarks->GetItemType(child, &type) == NS_OK && type == kFolderItem)
            visit(child);
    }
}

void CPindleSync::fillFolderCache(std::int64_t start, std::int64_t folder, const QString& key)
{
    forEachChildFolder(folder, [&](std::int64_t child) {
        const QString childKey = key + titleOf(child) + u'\\';
        m_folderCache[{start, childKey}] = child;
        fillFolderCache(start, child, childKey);
    });
}

void CPindleSync::folderChanged(std::int64_t folder)
{
    m_changedFolders.insert(folder);
    std::int64_t parent = 0;
    if (m_bookmarks->GetFolderIdForItem(folder, &parent) == NS_OK && parent != 0)
        m_changedFolders.insert(parent);
}

bool CPindleSync::isFolderIn(std::int64_t folder, std::int64_t parent, const QString& name)
{
    std::int64_t holder = 0;
    std::uint16_t type = 0;
    return m_bookmarks->GetFolderIdForItem(folder, &holder) == NS_OK && holder == parent
           && m_bookmarks->GetItemType(folder, &type) == NS_OK && type == kFolderItem
           && titleOf(folder) == name;
}

std::int64_t CPindleSync::childFolderNamed(std::int64_t parent, const QString& name)
{
    // The last of a name, as the cache keeps it when it is filled.
    std::int64_t named = 0;
    forEachChildFolder(parent, [&](std::int64_t child) {
        if (titleOf(child) == name)
            named = child;
    });
    return named;
}

void CPindleSync::cacheFoldersBelow(std::int64_t start)
{
    if (m_cachedStarts.contains(start))
        return;
    fillFolderCache(start, start, QString());
    m_cachedStarts.insert(start);
}

std::int64_t CPindleSync::findFolder(std::int64_t start, std::int64_t current, const QString& key,
                                     const QString& name)
{
    // An entry counts only while it still names that folder. Where a record removed, renamed or
    // moved a folder, the cache may lack a folder that is there: the folder is looked at before
    // one is made, and so is what lies below a folder found that way.
    const auto cached = m_folderCache.find({start, key});
    const bool listed = cached != m_folderCache.end();
    if (listed && isFolderIn(cached->second, current, name))
        return cached->second;
    if (!listed && !m_changedFolders.contains(current))
        return 0;
    const std::int64_t found = childFolderNamed(current, name);
    if (found != 0)
        m_changedFolders.insert(found);
    return found;
}

std::int64_t CPindleSync::unknownFolderNamed(std::int64_t parent, const QString& name)
{
    cacheFoldersBelow(parent);
    const std::int64_t named = findFolder(parent, parent, name + u'\\', name);
    if (named == 0 || !m_knownFolders.contains(named))
        return named;
    // The last of the name is known; one before it may not be.
    std::int64_t unknown = 0;
    forEachChildFolder(parent, [&](std::int64_t child) {
        if (!m_knownFolders.contains(child) && titleOf(child) == name)
            unknown = child;
    });
    return unknown;
}

std::int32_t CPindleSync::resolveFolderPath(std::int64_t start, const QString& path,
                                            std::int64_t* folder)
{
    *folder = 0;
    if (start == 0)
        return syncmodel::S_OK;
    if (!path.isEmpty())
        cacheFoldersBelow(start);
    std::int64_t current = start;
    QString key;
    for (const QString& name : path.split(u'\\', Qt::SkipEmptyParts)) {
        key += name + u'\\';
        std::int64_t found = findFolder(start, current, key, name);
        if (found == 0) {
            CBrowserCString title(name);
            const nsresult created =
                m_bookmarks->CreateFolder(current, title.container(), -1, &found);
            if (created != NS_OK)
                return std::int32_t(created);
        }
        m_folderCache[{start, key}] = found;
        current = found;
    }
    if (current != 0)
        *folder = current;
    return syncmodel::S_OK;
}

} // namespace pindleext
