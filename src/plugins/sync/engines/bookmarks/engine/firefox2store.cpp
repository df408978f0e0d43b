/*
 * Loads the browser's bookmark file into a tree of elements, hands its entries out as records, and
 * applies incoming records to the tree one at a time. Open comes first, because it picks the two
 * base folders, the sync root and the toolbar folder, and builds the index that later lookups go
 * through. Read walks the tree from these bases and notes each folder it reports, which later
 * decides whether an added folder may take an existing one. Write adds, changes or removes an
 * entry, keeps the index in step with the tree, and saves the whole file after a change that
 * succeeded.
 */
#include "sync/engines/bookmarks/engine/firefox2store.h"

#include "sync/engines/bookmarks/engine/enginelog.h"
#include "sync/engines/bookmarks/engine/enginetexts.h"

#include "bookmarks/browser/bookmarkshelper.h"
#include "bookmarks/file/bookmarkfile.h"
#include "bookmarks/file/collectionobject.h"
#include "bookmarks/file/ffbkmobject.h"
#include "bookmarks/file/profile.h"

#include "syncapi/synchappu.h"

#include "syncmodel/vobject/stream.h"

#include <QDateTime>
#include <QFileInfo>

namespace pindle {

using bookmarks::BookmarkRecord;
using bookmarks::CCollectionObject;
using bookmarks::CFFBKMObject;
using bookmarks::IncomingRecord;
using syncmodel::E_FAIL;
using syncmodel::E_HANDLE;
using syncmodel::HRESULT;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

// The path of a base folder itself. Entries directly below it are recorded without a parent key.
const QString kRootPath = u"\\"_qs;
/// The system's "The file or directory is corrupted and unreadable", for a bookmarks file that
/// does not read as one.
constexpr HRESULT kFileDamaged = HRESULT(0x80070570u);

bool isFeedType(const QString& type)
{
    return type == bookmarks::kFeedType || type == bookmarks::kFeedFolderType;
}

// The backslash separates the names in a folder path, so a name must not contain one: "A\B"
// becomes "AB" and is not taken for a folder B inside A.
QString withoutBackslashes(QString text)
{
    return text.remove(u'\\');
}

// Null when the child is no folder, such as a bookmark, so callers test the result before using
// it.
CCollectionObject* childFolder(CCollectionObject& folder, int index)
{
    return dynamic_cast<CCollectionObject*>(folder.GetChild(index));
}

// Looks at direct children only and compares names exactly, case included. With several folders of
// one name, the first in file order wins.
CCollectionObject* firstFolderNamed(CCollectionObject& parent, const QString& name)
{
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        CCollectionObject* folder = childFolder(parent, i);
        if (folder && folder->GetName() == name)
            return folder;
    }
    return nullptr;
}

// "\Work\Mail" gives "\Work". "\Work" has its only backslash at position 0 and gives the root
// path, as does a path with no backslash.
QString parentPathOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'\\');
    const QString parent = slash <= 0 ? QString() : path.left(slash);
    return parent.isEmpty() ? kRootPath : parent;
}

} // namespace

/// What one add or change reached: the bookmark and the folder it lies in, or the folder.
struct CFirefox2Store::Applied
{
    CFFBKMObject* bookmark = nullptr;
    CCollectionObject* parent = nullptr;
    CCollectionObject* folder = nullptr;
    // addEntry sets this first and clears it only once there is a folder or bookmark to show;
    // Write then skips the change step and answers without a record.
    bool refused = false;
};

CFirefox2Store::CFirefox2Store() = default;

CFirefox2Store::~CFirefox2Store() = default;

// The index, the two base folders and the known folders all refer to elements that m_elements
// holds, so they have to be dropped together with it. The options stay until Open replaces them.
void CFirefox2Store::Reset()
{
    m_path.clear();
    m_index.Clear();
    m_elements.DeleteAll();
    m_syncRoot = nullptr;
    m_toolbar = nullptr;
    m_knownFolders.clear();
    m_running = false;
    m_runningWarning = false;
}

HRESULT CFirefox2Store::Open(const Firefox2Options& options, CEngineLog& log)
{
    Reset();
    m_options = options;
    QString path;
    const HRESULT found = bookmarks::FindProfileBookmarkFile(true, &path);
    if (found != S_OK) {
        log.FileMissing(CEngineLog::Text(kFirefox2Name));
        return found;
    }
    m_path = path;
    // The running state is taken once here, and Write goes by it until the next Open or Reset,
    // even if the browser is started or closed in between.
    m_running = bookmarks::CFirefoxHelper::IsFirefoxRunning();
    m_runningWarning = m_running && options.warnWhenRunning;
    bookmarks::BookmarkFileRead read;
    if (bookmarks::ReadBookmarkFile(m_path, m_elements, &read) != S_OK)
        return E_HANDLE;
    // A file that lost its bytes, or that could not be read whole, is never synchronised as it
    // stands: its missing entries would count as deleted. The browser writes its lists also
    // when it holds no bookmark.
    if (!read.hadBytes || !read.usable()) {
        log.Failure(kFileDamaged, read.hadBytes ? kFileDamagedText : kFileEmptyText,
                    QFileInfo(m_path).fileName(), CEngineLog::Text(kFileDamagedAdviceText), m_path);
        // With the elements gone, save() has nothing to write and m_syncRoot stays null, so
        // neither a read nor a write can go on from a half-read file.
        m_elements.DeleteAll();
        return E_FAIL;
    }
    // The index is built after the sync root is chosen, because that step may add, move or take
    // out folders without telling the index. A file without a folder list still opens with S_OK,
    // but leaves no sync root, and Read fails on that.
    if (CCollectionObject* top = bookmarks::FirstFolderList(m_elements)) {
        chooseSyncRoot(*top);
        m_index.Build(top);
    }
    return S_OK;
}

// Sets m_toolbar and m_syncRoot, and may change the file: a missing sync root folder is created,
// and an old feed folder inside the sync root is merged into the toolbar folder.
void CFirefox2Store::chooseSyncRoot(CCollectionObject& top)
{
    top.SetPath(QString(), true);
    if (m_options.toolbar) {
        for (int i = 0; i < top.GetChildCount() && !m_toolbar; ++i) {
            CCollectionObject* folder = childFolder(top, i);
            if (folder && folder->m_toolbarFolder)
                m_toolbar = folder;
        }
        // Leaves m_syncRoot null on purpose of the callers' checks: Read and Write then fail as a
        // whole when the toolbar folder is wanted but not there.
        if (!m_toolbar)
            return;
    }
    CCollectionObject* oldFeeds = nullptr;
    // Without a name the whole first folder list is the sync root. No old feed folder is looked
    // for in that case, so nothing is merged.
    if (m_options.syncRootName.isEmpty()) {
        m_syncRoot = &top;
    } else if ((m_syncRoot = firstFolderNamed(top, m_options.syncRootName))) {
        if (m_options.toolbarMovePending && m_options.toolbar)
            oldFeeds = firstFolderNamed(*m_syncRoot, m_options.feedFolderName);
    } else {
        const int index = top.FindOrAddFolder(m_options.syncRootName);
        m_syncRoot = childFolder(top, index);
        save();
    }
    if (m_toolbar && oldFeeds && m_options.toolbarMovePending) {
        MergeFeedFolder(*oldFeeds, *m_toolbar);
        // The old folder goes only when the merge emptied it. Plain bookmarks and other entries
        // that the merge leaves behind keep it in place.
        if (oldFeeds->GetChildCount() == 0)
            m_syncRoot->TakeChild(m_syncRoot->Children()->IndexOf(oldFeeds));
        save();
    }
}

// Works depth first: a subfolder is merged into its namesake, which is created if needed, and
// leaves `from` once it is empty. What cannot be merged stays, together with the folders around
// it.
int MergeFeedFolder(CCollectionObject& from, CCollectionObject& into)
{
    // Set before the check for an empty source, so that the target is marked as a feed folder even
    // when nothing is moved.
    into.m_feedFolder = true;
    if (from.GetChildCount() == 0)
        return S_FALSE;
    int index = 0;
    // The index advances only past entries that stay, since taking one moves the next into its
    // place. With feed A, bookmark B and feed C, A is taken at 0, B stays at 0, and C is taken at
    // 1.
    while (index < from.GetChildCount()) {
        bookmarks::CBookmarkElement* entry = from.GetChild(index);
        auto* folder = dynamic_cast<CCollectionObject*>(entry);
        auto* bookmark = dynamic_cast<CFFBKMObject*>(entry);
        if (folder && !folder->GetName().isEmpty()) {
            CCollectionObject* target = into.FindFolderByPath(folder->GetName());
            if (!target)
                target = childFolder(into, into.FindOrAddFolder(folder->GetName()));
            if (target)
                MergeFeedFolder(*folder, *target);
            if (folder->GetChildCount() == 0) {
                from.TakeChild(index);
                continue;
            }
        } else if (bookmark && !bookmark->m_feedUrl.isEmpty()) {
            // A feed whose address the target already has is taken out of the source and not added
            // again, so the merge makes no duplicates.
            if (into.FindChildByFeedUrl(QString(), bookmark->m_feedUrl)) {
                from.TakeChild(index);
            } else {
                into.AppendChild(from.TakeChild(index));
            }
            continue;
        }
        ++index;
    }
    return S_OK;
}

// Having no path or no elements counts as success and writes nothing, so an empty list never
// replaces the file on disk.
HRESULT CFirefox2Store::save()
{
    if (m_path.isEmpty() || m_elements.IsEmpty())
        return S_OK;
    return bookmarks::SaveBookmarkFile(m_path, m_elements);
}

HRESULT CFirefox2Store::Read(syncmodel::CvStream& stream, int nestLevel, CEngineLog& log)
{
    // No file, a file without a folder list, or the toolbar folder missing that the feeds need.
    if (!m_syncRoot) {
        // Without a path Open has already logged the missing file, so only the other causes are
        // logged here.
        if (!m_path.isEmpty())
            log.Failure(0, kBrowserFailedText, CEngineLog::Text(kFirefox2Name));
        return E_FAIL;
    }
    // Open set the paths from the top of the folder list. They are set again from the sync root,
    // because records give parent paths relative to their base folder.
    m_syncRoot->SetPath(QString(), true);
    ReadFirefoxFolder(stream, *m_syncRoot, nestLevel, false);
    if (m_options.toolbar && m_toolbar) {
        m_toolbar->SetPath(QString(), true);
        ReadFirefoxFolder(stream, *m_toolbar, 0, true);
    }
    return S_OK;
}

// Writes each folder's record before the records of its contents. Outside feed mode `depth` limits
// the walk: with 2, folders are reported on two levels and bookmarks on three; with 0, only the
// bookmarks directly in the folder. Feed mode ignores the limit, so depth simply runs below zero
// there.
void CFirefox2Store::ReadFirefoxFolder(syncmodel::CvStream& stream, CCollectionObject& folder,
                                       int depth, bool feedMode)
{
    // Depth 0 in feed mode is the toolbar folder itself, as the calls below it start at -1.
    // changeEntry and answerOf use the mark to recognise feeds when a record has no type.
    if (feedMode && depth == 0 && m_options.toolbar)
        folder.m_feedFolder = true;
    // One record serves every entry of the folder. The parent fields stay the same throughout, and
    // each entry must set or clear the others, or it would carry the addresses of the one before.
    BookmarkRecord record;
    record.parentPath = folder.m_path;
    record.parentKey = folder.m_path != kRootPath ? folder.m_id : QString();
    for (int i = 0; i < folder.GetChildCount(); ++i) {
        bookmarks::CBookmarkElement* entry = folder.GetChild(i);
        if (auto* bookmark = dynamic_cast<CFFBKMObject*>(entry)) {
            // Skips live bookmarks in the plain walk and plain bookmarks in the feed walk, so one
            // folder can be walked both ways without an entry being reported as the wrong type.
            if (bookmark->m_feedUrl.isEmpty() == feedMode)
                continue;
            const QString title = bookmark->GetTitle();
            record.key = bookmark->m_id;
            record.type = feedMode ? bookmarks::kFeedType : bookmarks::kBookmarkType;
            record.title = withoutBackslashes(title.isEmpty() ? bookmark->m_url : title);
            record.url = bookmark->m_url;
            record.feedUrl = bookmark->m_feedUrl;
            bookmarks::WriteBookmarkRecord(stream, record, bookmarks::FeedAddress::FeedUrlFirst);
        } else if (auto* inner = dynamic_cast<CCollectionObject*>(entry);
                   inner && (depth > 0 || feedMode)) {
            record.key = inner->m_id;
            record.type = feedMode ? bookmarks::kFeedFolderType : bookmarks::kFolderType;
            record.title = withoutBackslashes(inner->GetName());
            record.url.clear();
            record.feedUrl.clear();
            bookmarks::WriteBookmarkRecord(stream, record, bookmarks::FeedAddress::FeedUrlFirst);
            // From now on the folder stands for a reported item, and a later insertion of the same
            // name gets a folder of its own.
            m_knownFolders.insert(inner);
            if (feedMode)
                inner->m_feedFolder = true;
            if (!feedMode || m_options.feeds)
                ReadFirefoxFolder(stream, *inner, depth - 1, feedMode);
        }
    }
}

// Add and change share one path: an add creates the entry, and a record with a uid then goes
// through the change step too. If that uid is not found, the result of the add stands.
StoreAnswer CFirefox2Store::Write(const IncomingRecord& record, std::int16_t action,
                                  CEngineLog& log)
{
    if (m_running) {
        // The warning is logged for the first refused record only; the later ones are refused
        // silently until the next Open.
        if (m_runningWarning) {
            log.Failure(0, kCloseBrowserText);
            m_runningWarning = false;
        }
        return {};
    }
    if (m_path.isEmpty() || !m_syncRoot)
        return {E_FAIL, std::nullopt};
    if (action < kSynchAppAdd || action > kSynchAppDelete)
        return {};
    StoreAnswer answer;
    if (action == kSynchAppDelete) {
        answer.result = remove(record.uid);
    } else {
        IncomingRecord taken = record;
        const QString type = taken.typeText();
        // Only folder titles are stripped, since they become parts of paths. A bookmark keeps its
        // backslashes in the file and loses them only in the records. A missing title stays
        // missing, so that a change leaves the name alone.
        if (type == bookmarks::kFolderType || type == bookmarks::kFeedFolderType)
            taken.title =
                taken.title ? std::optional(withoutBackslashes(*taken.title)) : std::nullopt;
        Applied applied;
        if (action == kSynchAppAdd)
            addEntry(taken, applied);
        if (!applied.refused && !taken.uid.isEmpty())
            changeEntry(taken, applied);
        answer = applied.refused ? StoreAnswer{} : answerOf(applied, type);
    }
    // A removal that finds nothing gives S_FALSE and leaves the file untouched. If saving fails,
    // the caller gets that failure and no stored record, though the tree in memory keeps the
    // change.
    if (answer.result == S_OK) {
        const HRESULT saved = save();
        if (saved != S_OK)
            return {saved, std::nullopt};
    }
    return answer;
}

// Null means the type has no place here: an unknown type, or a feed type while feeds are off or
// there is no toolbar folder.
CCollectionObject* CFirefox2Store::baseOf(const QString& type)
{
    if (isFeedType(type))
        return m_options.feeds ? m_toolbar : nullptr;
    if (type == bookmarks::kFolderType || type == bookmarks::kBookmarkType)
        return m_syncRoot;
    return nullptr;
}

CCollectionObject* CFirefox2Store::FindOrCreateFolderPath(CCollectionObject* base,
                                                          const QString& path)
{
    if (!base)
        return nullptr;
    if (path.isEmpty() || path == kRootPath)
        return base;
    if (CCollectionObject* found = m_index.FolderOfPath(base, path))
        return found;
    CCollectionObject* current = base;
    // For "\A\B" with only A present, A is found and B is added below it. Folders made here are
    // not put among the known ones, so that a later record for B can claim this folder instead of
    // adding a second B.
    for (const QString& name : path.split(u'\\', Qt::SkipEmptyParts)) {
        CCollectionObject* next = m_index.FolderNamed(current, name);
        if (!next) {
            next = addFolder(*current, name);
            if (next)
                next->m_feedFolder = current->m_feedFolder;
        }
        if (next)
            current = next;
    }
    return current;
}

CCollectionObject* CFirefox2Store::addFolder(CCollectionObject& parent, const QString& name)
{
    CCollectionObject* folder = childFolder(parent, parent.AddFolder(name));
    // The index must hear of each new folder, or the next lookup by name or path would miss it and
    // add another.
    m_index.Added(&parent, folder);
    return folder;
}

CCollectionObject* CFirefox2Store::unknownFolderNamed(CCollectionObject& parent,
                                                      const QString& name)
{
    CCollectionObject* named = m_index.FolderNamed(&parent, name);
    // Settles the usual cases without a walk: no folder of that name, or one that is still free to
    // take.
    if (!named || !m_knownFolders.contains(named))
        return named;
    // The first of the name is known; one after it may not be.
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        CCollectionObject* folder = childFolder(parent, i);
        if (folder && folder->GetName() == name && !m_knownFolders.contains(folder))
            return folder;
    }
    return nullptr;
}

void CFirefox2Store::addEntry(const IncomingRecord& record, Applied& applied)
{
    const QString type = record.typeText();
    const QString title = record.title.value_or(QString());
    const QString url = record.url.value_or(QString());
    const QString parentPath = record.parentPath.value_or(QString());
    const bool feedType = isFeedType(type);
    CCollectionObject* base = baseOf(type);
    // Assumes refusal, so that each early return below counts as one.
    applied.refused = true;
    if (type == bookmarks::kFolderType || type == bookmarks::kFeedFolderType) {
        if (title.isEmpty() || !base)
            return;
        CCollectionObject* parent = base;
        if (!parentPath.isEmpty() && parentPath != kRootPath) {
            // A folder record needs its parent to exist already and is refused otherwise, whereas
            // a bookmark record has its missing path created.
            parent = m_index.FolderOfPath(base, parentPath);
            if (!parent)
                return;
        }
        // A folder of that name that the engine has had no record of, such as one that a path
        // made for an earlier record, is taken. One that it knows is another item's: a second
        // new folder of one name is a folder of its own.
        CCollectionObject* folder = unknownFolderNamed(*parent, title);
        if (!folder) {
            folder = addFolder(*parent, title);
            if (folder)
                folder->m_feedFolder = feedType;
        }
        if (folder)
            m_knownFolders.insert(folder);
        applied.folder = folder;
    } else if (type == bookmarks::kBookmarkType || type == bookmarks::kFeedType) {
        CCollectionObject* parent = FindOrCreateFolderPath(base, parentPath);
        if (!parent)
            return;
        auto* bookmark =
            dynamic_cast<CFFBKMObject*>(parent->GetChild(parent->AddBookmark(title, url)));
        m_index.Added(parent, bookmark);
        if (bookmark && type == bookmarks::kFeedType) {
            const QString feedUrl = record.feedUrl.value_or(QString());
            // A feed record without a feed address uses its plain url as one. With an empty feed
            // address the entry would be read back as a plain bookmark and not as a feed.
            if (!feedUrl.isEmpty())
                bookmark->m_feedUrl = bookmarks::HeldUrl(feedUrl);
            else if (record.url)
                bookmark->m_feedUrl = bookmarks::HeldUrl(url);
        }
        applied.bookmark = bookmark;
        applied.parent = bookmark ? parent : nullptr;
    }
    applied.refused = !applied.folder && !applied.bookmark;
}

// Finds the folder that directly holds the uid, searching only the base that suits the type.
// Without a type, the sync root is searched first and then the toolbar folder.
CCollectionObject* CFirefox2Store::holderOf(const QString& uid, const QString& type)
{
    CCollectionObject* holder = nullptr;
    if (type.isEmpty()) {
        holder = m_index.HolderOf(uid, m_syncRoot);
        if (!holder && m_toolbar)
            holder = m_index.HolderOf(uid, m_toolbar);
    } else if (type == bookmarks::kFolderType || type == bookmarks::kBookmarkType) {
        holder = m_index.HolderOf(uid, m_syncRoot);
    } else if (isFeedType(type) && m_toolbar) {
        holder = m_index.HolderOf(uid, m_toolbar);
    }
    return holder;
}

void CFirefox2Store::changeEntry(const IncomingRecord& record, Applied& applied)
{
    const QString type = record.typeText();
    CCollectionObject* holder = holderOf(record.uid, type);
    CCollectionObject* parent = nullptr;
    // A path can be resolved only with a type, which tells the base folder. Without a type or a
    // path, the entry stays in the folder that holds it.
    if (record.parentPath && !type.isEmpty())
        parent = FindOrCreateFolderPath(baseOf(type), *record.parentPath);
    if (!parent)
        parent = holder;
    // The index follows only a move that succeeded. After a failed one the entry is not found in
    // the new parent below, and nothing is changed.
    if (parent && holder && parent != holder && holder->MoveChild(record.uid, parent) == S_OK)
        m_index.Moved(record.uid, parent);
    if (!parent)
        return;
    bookmarks::CBookmarkElement* entry =
        m_index.HolderOf(record.uid, parent) == parent ? m_index.EntryOf(record.uid) : nullptr;
    if (auto* bookmark = dynamic_cast<CFFBKMObject*>(entry)) {
        // Without a type, the folder's feed mark decides, and bookmarks in feed folders change
        // only with feeds on. With a folder type, a uid that turns out to be a bookmark is left
        // alone.
        const bool update = type.isEmpty()
                                ? !parent->m_feedFolder || m_options.feeds
                                : type == bookmarks::kBookmarkType
                                      || (type == bookmarks::kFeedType && m_options.feeds);
        if (!update)
            return;
        // Only the fields that the record carries are written. A missing one keeps its value,
        // while an empty one is still written.
        if (record.url)
            bookmark->m_url = bookmarks::HeldUrl(*record.url);
        if (record.title)
            bookmark->m_title = bookmarks::HeldText(*record.title);
        if ((type.isEmpty() && parent->m_feedFolder) || type == bookmarks::kFeedType) {
            if (record.feedUrl)
                bookmark->m_feedUrl = bookmarks::HeldUrl(*record.feedUrl);
            else if (record.url)
                bookmark->m_feedUrl = bookmarks::HeldUrl(*record.url);
        }
        bookmark->SetLastModified(QDateTime::currentDateTime());
        applied.bookmark = bookmark;
        applied.parent = parent;
        applied.folder = nullptr;
    } else if (auto* folder = dynamic_cast<CCollectionObject*>(entry)) {
        if (record.title) {
            folder->m_name = bookmarks::HeldText(*record.title);
            m_index.Renamed(folder);
            // Hands over the parent's part of the path: "\Work\Old" gives "\Work", and "\Old"
            // gives an empty string. The lower bound of 0 covers a path without a backslash, since
            // left(-1) would return the whole text.
            folder->SetPath(
                folder->m_path.left(std::max<qsizetype>(folder->m_path.lastIndexOf(u'\\'), 0)),
                false);
        }
        applied.folder = folder;
        applied.bookmark = nullptr;
    }
}

// Describes the entry as it now stands in the tree, not as the record asked for it, so the caller
// learns the entry's own id, its parent and the title in use.
StoreAnswer CFirefox2Store::answerOf(const Applied& applied, const QString& type)
{
    BookmarkRecord stored;
    if (applied.bookmark && applied.parent) {
        const CFFBKMObject& bookmark = *applied.bookmark;
        const QString title = bookmark.GetTitle();
        const bool feed = type == bookmarks::kFeedType || applied.parent->m_feedFolder;
        stored.key = bookmark.m_id;
        stored.url = bookmark.m_url;
        // As a read gives it back, so that the next read finds it unchanged.
        stored.title = withoutBackslashes(title.isEmpty() ? bookmark.m_url : title);
        stored.parentPath = applied.parent->m_path;
        stored.parentKey = applied.parent->m_path != kRootPath ? applied.parent->m_id : QString();
        stored.type = feed ? bookmarks::kFeedType : bookmarks::kBookmarkType;
        if (feed && m_options.feeds)
            stored.feedUrl = bookmark.m_feedUrl;
        return {S_OK, stored};
    }
    if (applied.folder) {
        const CCollectionObject& folder = *applied.folder;
        stored.key = folder.m_id;
        stored.title = folder.GetName();
        stored.parentPath = parentPathOf(folder.m_path);
        // Directly below the root the parent key stays empty, by the same rule as in a read.
        if (stored.parentPath != kRootPath) {
            if (CCollectionObject* holder = holderOf(folder.m_id, type))
                stored.parentKey = holder->m_id;
        }
        const bool feed = type == bookmarks::kFeedFolderType || folder.m_feedFolder;
        stored.type = feed ? bookmarks::kFeedFolderType : bookmarks::kFolderType;
        return {S_OK, stored};
    }
    return {};
}

void CFirefox2Store::forgetKnownFolders(const CCollectionObject& folder)
{
    // Erasing a folder that was never known does nothing, so the whole subtree can be passed
    // through without a check.
    m_knownFolders.erase(&folder);
    for (int i = 0; i < folder.GetChildCount(); ++i) {
        if (const auto* inner = dynamic_cast<const CCollectionObject*>(folder.GetChild(i)))
            forgetKnownFolders(*inner);
    }
}

// Goes by the uid alone, without a type. The toolbar folder is searched only with feeds on, so
// with feeds off an entry found only there is not removed.
HRESULT CFirefox2Store::remove(const QString& uid)
{
    CCollectionObject* holder = m_index.HolderOf(uid, m_syncRoot);
    if (!holder && m_options.feeds && m_toolbar)
        holder = m_index.HolderOf(uid, m_toolbar);
    if (!holder)
        return S_FALSE;
    // The order matters: the duplicate check and the lookup of the folder need the index as it
    // was, and the index lets go of the entry before the tree deletes it. If the id was held
    // twice, the index is rebuilt afterwards so that the remaining entry can be found.
    const bool heldTwice = m_index.HeldTwice(uid);
    if (const auto* folder = dynamic_cast<const CCollectionObject*>(m_index.EntryOf(uid)))
        forgetKnownFolders(*folder);
    m_index.Removing(uid);
    const HRESULT removed = holder->RemoveById(uid);
    // A damaged file may hold the id again elsewhere, which the next record may name.
    if (heldTwice)
        m_index.Build(bookmarks::FirstFolderList(m_elements));
    return removed;
}

} // namespace pindle
