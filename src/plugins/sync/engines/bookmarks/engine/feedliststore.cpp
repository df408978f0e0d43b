#include "sync/engines/bookmarks/engine/feedliststore.h"

#include "sync/engines/bookmarks/engine/enginelog.h"
#include "sync/engines/bookmarks/engine/enginetexts.h"

#include "syncmodel/results.h"
#include "syncmodel/vobject/stream.h"

#include "platform/componentfactory.h"
#include "platform/registry.h"

#include <QFileInfo>

namespace pindle {

using bookmarks::BookmarkRecord;
using bookmarks::IncomingRecord;
using platform::ComponentPtr;
using syncmodel::E_FAIL;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

constexpr qsizetype kLongestPath = 151;
/// A name that no user gives a feed, for a change of letter case alone.
const QString kCaseStep = u"7C0B72E6-2222-4293-819B-190DF5ABD08B"_qs;

QString trimmedBackslashes(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u'\\')
        ++start;
    while (end > start && text[end - 1] == u'\\')
        --end;
    return text.mid(start, end - start);
}

QString joined(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + u'\\' + name;
}

QString withoutBackslashes(QString text)
{
    return text.remove(u'\\');
}

/// Tells why the feed list cannot be read, naming its file, or its folder where that went whole,
/// as the list keeps its place.
void logUnreadable(syncmodel::HRESULT failure, CEngineLog& log)
{
    const QString file = platform::Registry::user()
                             .string(feeds::kFeedListKey, feeds::kFeedListValue)
                             .value_or(QString());
    if (file.isEmpty()) {
        log.Failure(failure, kFeedListUnreadableText);
        return;
    }
    const QFileInfo place(file);
    if (failure == feeds::kFeedListGone && !QFileInfo::exists(place.path())) {
        const QFileInfo folder(place.path());
        log.Failure(failure, kFeedFolderGoneText, folder.fileName(),
                    CEngineLog::Text(kFeedListGoneAdviceText), folder.filePath());
        return;
    }
    // The list never writes an empty file: one that is empty was emptied behind its back.
    const int damaged = place.size() == 0 ? kFeedListEmptyText : kFeedListDamagedText;
    const struct
    {
        syncmodel::HRESULT failure;
        int text;
        int advice;
    } kinds[] = {
        {feeds::kFeedListGone, kFeedListGoneText, kFeedListGoneAdviceText},
        {feeds::kFeedListDamaged, damaged, kFileDamagedAdviceText},
        {feeds::kFeedListDenied, kFeedListDeniedText, kFeedListDeniedAdviceText},
    };
    for (const auto& kind : kinds) {
        if (kind.failure == failure) {
            log.Failure(failure, kind.text, place.fileName(), CEngineLog::Text(kind.advice),
                        place.filePath());
            return;
        }
    }
    log.Failure(failure, kFeedListUnreadableText, {}, {}, place.filePath());
}

template<typename Interface>
ComponentPtr<Interface> adopted(Interface* pointer)
{
    ComponentPtr<Interface> held(pointer);
    if (pointer)
        pointer->release();
    return held;
}

} // namespace

BookmarkRecord FeedRecord(feeds::IFeed& feed, const QString& parentPath)
{
    QString url = feed.Url();
    QString download = feed.DownloadUrl();
    if (url.isEmpty())
        url = download;
    if (download.isEmpty())
        download = url;
    QString name = feed.Name();
    if (name.isEmpty())
        name = feed.Title();
    QString path = feed.Path();
    if (path.isEmpty())
        path = parentPath + u'\\' + name;
    return {path,    bookmarks::kFeedType, trimmedBackslashes(parentPath), parentPath, name, url,
            download};
}

BookmarkRecord FeedFolderRecord(feeds::IFeedFolder& folder)
{
    const QString path = folder.Path();
    const qsizetype slash = path.lastIndexOf(u'\\');
    const QString parentPath = slash < 0 ? u"\\"_qs : u'\\' + path.left(slash);
    return {path,
            bookmarks::kFeedFolderType,
            trimmedBackslashes(parentPath),
            parentPath,
            folder.Name(),
            {},
            {}};
}

bool CFeedListStore::Open()
{
    m_manager = platform::createComponent(feeds::kFeedsManagerClass).as<feeds::IFeedsManager>();
    return bool(m_manager);
}

void CFeedListStore::Close()
{
    m_manager = {};
}

void CFeedListStore::forgetKeys()
{
    m_folderKeys.clear();
    m_feedKeys.clear();
}

syncmodel::HRESULT CFeedListStore::Read(syncmodel::CvStream& stream, CEngineLog& log)
{
    forgetKeys();
    if (!m_manager)
        return E_FAIL;
    feeds::IFeedFolder* root = nullptr;
    const syncmodel::HRESULT opened = m_manager->RootFolder(&root);
    if (opened != S_OK || !root) {
        const syncmodel::HRESULT failure = syncmodel::failed(opened) ? opened : E_FAIL;
        logUnreadable(failure, log);
        return failure;
    }
    return Read(*adopted(root).get(), stream);
}

syncmodel::HRESULT CFeedListStore::Read(feeds::IFeedFolder& root, syncmodel::CvStream& stream)
{
    forgetKeys();
    return readFolder(root, stream);
}

syncmodel::HRESULT CFeedListStore::readFolder(feeds::IFeedFolder& folder,
                                              syncmodel::CvStream& stream)
{
    // The walk goes on after a feed or folder that cannot be had, but the first such failure
    // stays the result: what was missed must not count as deleted.
    syncmodel::HRESULT result = S_OK;
    const auto keep = [&result](syncmodel::HRESULT step) {
        if (syncmodel::succeeded(result))
            result = step;
    };
    const QString parentPath = u'\\' + folder.Path();
    for (int i = 0; i < folder.FeedCount(); ++i) {
        feeds::IFeed* feed = nullptr;
        if (folder.FeedAt(i, &feed) != S_OK) {
            keep(E_FAIL);
            continue;
        }
        const BookmarkRecord record = FeedRecord(*adopted(feed).get(), parentPath);
        m_feedKeys.insert(record.key);
        bookmarks::WriteBookmarkRecord(stream, record, bookmarks::FeedAddress::UrlFirst);
    }
    for (int i = 0; i < folder.SubfolderCount(); ++i) {
        feeds::IFeedFolder* inner = nullptr;
        if (folder.SubfolderAt(i, &inner) != S_OK) {
            keep(E_FAIL);
            continue;
        }
        const ComponentPtr<feeds::IFeedFolder> held = adopted(inner);
        const BookmarkRecord record = FeedFolderRecord(*held.get());
        m_folderKeys.insert(record.key);
        bookmarks::WriteBookmarkRecord(stream, record, bookmarks::FeedAddress::UrlFirst);
        keep(readFolder(*held.get(), stream));
    }
    return result;
}

ComponentPtr<feeds::IFeedFolder> CFeedListStore::GetFeedFolder(const QString& path, bool create)
{
    if (!m_manager)
        return {};
    const QString trimmed = trimmedBackslashes(path);
    feeds::IFeedFolder* found = nullptr;
    if (trimmed.isEmpty()) {
        m_manager->RootFolder(&found);
        return adopted(found);
    }
    if (m_manager->GetFolder(trimmed, &found) == S_OK)
        return adopted(found);
    if (!create || trimmed.size() > kLongestPath)
        return {};
    feeds::IFeedFolder* current = nullptr;
    if (m_manager->RootFolder(&current) != S_OK)
        return {};
    ComponentPtr<feeds::IFeedFolder> folder = adopted(current);
    for (const QString& name : trimmed.split(u'\\', Qt::SkipEmptyParts)) {
        feeds::IFeedFolder* next = nullptr;
        if (folder->Subfolder(name, &next) != S_OK && folder->CreateSubfolder(name, &next) != S_OK)
            break;
        folder = adopted(next);
    }
    if (m_manager->GetFolder(trimmed, &found) == S_OK)
        return adopted(found);
    return {};
}

StoreAnswer CFeedListStore::Write(const IncomingRecord& record, const QString& type, bool replace,
                                  const syncmodel::CEntry& entry, CEngineLog& log)
{
    if (!m_manager)
        return {};
    IncomingRecord cleaned = record;
    if (cleaned.title)
        cleaned.title = withoutBackslashes(*cleaned.title);
    StoreAnswer answer;
    if (type == bookmarks::kFeedFolderType)
        answer = replace ? moveFolder(cleaned, entry, log) : addFolder(cleaned);
    else if (type == bookmarks::kFeedType)
        answer = replace ? changeFeed(cleaned) : addFeed(cleaned);
    else
        return {};
    if (answer.result != S_OK)
        log.WriteFailure(!replace, CEngineLog::Text(1998), entry);
    return answer;
}

StoreAnswer CFeedListStore::addFolder(const IncomingRecord& record)
{
    const QString title = record.title.value_or(QString());
    if (title.isEmpty())
        return {};
    const QString parentKey = trimmedBackslashes(record.parentUid.value_or(QString()));
    const QString parentPath = record.parentPath.value_or(QString());
    ComponentPtr<feeds::IFeedFolder> parent;
    if (!parentKey.isEmpty())
        parent = GetFeedFolder(parentKey, true);
    else if (!parentPath.isEmpty())
        parent = GetFeedFolder(parentPath, true);
    if (!parent || joined(parent->Path(), title).size() > kLongestPath)
        return {};
    feeds::IFeedFolder* folder = nullptr;
    if (parent->Subfolder(title, &folder) != S_OK
        && parent->CreateSubfolder(title, &folder) != S_OK)
        return {};
    return {S_OK, FeedFolderRecord(*adopted(folder).get())};
}

StoreAnswer CFeedListStore::moveFolder(const IncomingRecord& record, const syncmodel::CEntry& entry,
                                       CEngineLog& log)
{
    const QString key = trimmedBackslashes(record.uid);
    feeds::IFeedFolder* found = nullptr;
    if (key.isEmpty() || m_manager->GetFolder(key, &found) != S_OK)
        return {};
    const ComponentPtr<feeds::IFeedFolder> folder = adopted(found);
    const QString parent = folder->Path().section(u'\\', 0, -2);
    const QString title = record.title.value_or(QString());
    if (!title.isEmpty() && title != folder->Name() && joined(parent, title).size() <= kLongestPath)
        folder->Rename(title);
    const QString target = trimmedBackslashes(record.parentPath.value_or(QString()));
    if (record.parentPath && !record.parentPath->isEmpty() && target != parent
        && joined(target, folder->Name()).size() <= kLongestPath && m_manager->ExistsFolder(target)
        && folder->Move(target) != S_OK)
        log.MoveFailure(entry);
    return {S_OK, FeedFolderRecord(*folder.get())};
}

StoreAnswer CFeedListStore::addFeed(const IncomingRecord& record)
{
    const QString title = record.title.value_or(QString());
    if (title.isEmpty())
        return {};
    const QString parentKey = trimmedBackslashes(record.parentUid.value_or(QString()));
    const QString parentPath = record.parentPath.value_or(QString());
    ComponentPtr<feeds::IFeedFolder> parent;
    if (!parentKey.isEmpty())
        parent = GetFeedFolder(parentKey, false);
    else if (!parentPath.isEmpty())
        parent = GetFeedFolder(parentPath, true);
    if (!parent || parent->HasFeed(title))
        return {};
    const QString url = record.feedUrl ? *record.feedUrl : record.url.value_or(QString());
    feeds::IFeed* feed = nullptr;
    if (parent->CreateFeed(title, url, &feed) != S_OK)
        return {};
    return {S_OK, FeedRecord(*adopted(feed).get(), u'\\' + parent->Path())};
}

StoreAnswer CFeedListStore::changeFeed(const IncomingRecord& record)
{
    const QString key = trimmedBackslashes(record.uid);
    feeds::IFeed* found = nullptr;
    if (key.isEmpty() || m_manager->GetFeed(key, &found) != S_OK)
        return {};
    const ComponentPtr<feeds::IFeed> feed = adopted(found);
    const QString current = u'\\' + feed->Path().section(u'\\', 0, -2);
    if (record.parentUid) {
        const QString parentKey = trimmedBackslashes(*record.parentUid);
        const ComponentPtr<feeds::IFeedFolder> target = parentKey.isEmpty()
                                                            ? ComponentPtr<feeds::IFeedFolder>()
                                                            : GetFeedFolder(parentKey, false);
        if (target && u'\\' + target->Path() != current)
            feed->Move(target->Path());
    } else if (record.parentPath) {
        const QString target = trimmedBackslashes(*record.parentPath);
        if (target != current.mid(1)) {
            if (const ComponentPtr<feeds::IFeedFolder> folder = GetFeedFolder(target, true))
                feed->Move(folder->Path());
        }
    }
    if (record.title) {
        const QString title = *record.title;
        if (title != feed->Name() && title.compare(feed->Name(), Qt::CaseInsensitive) == 0)
            feed->Rename(kCaseStep);
        feed->Rename(title);
    }
    if (record.feedUrl || record.url)
        feed->SetUrl(record.feedUrl ? *record.feedUrl : *record.url);
    return {S_OK, FeedRecord(*feed.get(), u'\\' + feed->Path().section(u'\\', 0, -2))};
}

syncmodel::HRESULT CFeedListStore::Remove(const QString& key, bool folder)
{
    if (!m_manager)
        return S_FALSE;
    const bool exists = folder ? m_manager->ExistsFolder(key) : m_manager->ExistsFeed(key);
    if (!exists)
        return S_OK;
    const syncmodel::HRESULT removed =
        folder ? m_manager->DeleteFolder(key) : m_manager->DeleteFeed(key);
    return removed == S_OK ? S_OK : S_FALSE;
}

} // namespace pindle
