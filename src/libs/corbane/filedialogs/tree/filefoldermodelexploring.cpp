// CFileFolderModel: listing folders and following paths.

#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "corbane/filedialogs/tree/pathrules.h"

#include <algorithm>

using namespace corbane;
using Item = CFileFolderItem;

void CFileFolderModel::startExplore(const QString& initialPath)
{
    cancelExplorers();
    startExplorers(initialPath);
    updateBusyState();
}

void CFileFolderModel::cancelThreads()
{
    m_work.cancelAll();
    m_operations.clear();
    m_explorers.clear();
    m_listings.clear();
    m_listingWaiters.clear();
    m_placeWaiters.clear();
    m_iconLoader.clear();
    updateBusyState();
}

void CFileFolderModel::startExplorers(const QString& initialPath)
{
    if (!m_showPC)
        return;
    runExplorer([initialPath, foldersOnly = m_foldersOnly](
                    std::stop_token stop) { return explorePC(initialPath, foldersOnly, stop); },
                !m_work.isPending(m_leadingExplorer));
}

void CFileFolderModel::runExplorer(Explorer explorer, bool leads)
{
    const Job job = m_work.start(std::move(explorer), [this, leads](Exploration found) {
        onExplored(std::move(found), leads);
    });
    m_explorers.append(job);
    if (leads)
        m_leadingExplorer = job;
}

bool CFileFolderModel::isReachable(const QModelIndex& folder) const
{
    return folder.isValid() && isPlaceThere(folder);
}

bool CFileFolderModel::isPlaceThere(const QModelIndex&) const
{
    return true;
}

bool CFileFolderModel::acceptsPlace(const Item&) const
{
    return true;
}

void CFileFolderModel::onExplored(Exploration found, bool leads)
{
    const Item* initialPlace = found.initialItem;
    while (initialPlace && initialPlace->parentItem())
        initialPlace = initialPlace->parentItem();

    for (Item::Pointer& place : found.places) {
        if (acceptsPlace(*place))
            appendItem({}, std::move(place));
        else if (place.get() == initialPlace)
            found.initialItem = nullptr;
    }
    if (leads)
        emit initialPathIndex(indexOf(found.initialItem));
    for (const auto& lookAgain : std::exchange(m_placeWaiters, {}))
        lookAgain();
    updateBusyState();
}

void CFileFolderModel::cancelExplorers()
{
    for (const Job job : std::exchange(m_explorers, {}))
        m_work.cancel(job);
    // They find what is there.
    for (const auto& lookAgain : std::exchange(m_placeWaiters, {}))
        lookAgain();
}

void CFileFolderModel::exploreIndex(const QModelIndex& index, bool extractIcons)
{
    // The user asks to see it, so it is worth another try.
    if (isUnreadable(index))
        clearChildren(index);
    m_extractIcons = extractIcons;
    m_shownListing = startListing(index);
    updateBusyState();
}

void CFileFolderModel::whenListed(const QModelIndex& folder, std::function<void()> then)
{
    const Job job = startListing(folder);
    if (!job)
        return then();
    m_listingWaiters[itemOf(folder)].append(std::move(then));
    updateBusyState();
}

/// 0 when there is nothing to list.
CFileFolderModel::Job CFileFolderModel::startListing(const QModelIndex& folder)
{
    const Item* const item = itemOf(folder);
    if (!item || !item->hasAny(Item::FolderFlag) || item->isExplored())
        return 0;
    // The job is cancelled before its item is deleted.
    if (!m_listings.contains(item)) {
        m_listings[item] =
            m_work.start(item->lister(m_foldersOnly), [this, item](Item::Listing children) {
                onListed(indexOf(item), std::move(children));
            });
    }
    return m_listings.value(item);
}

void CFileFolderModel::onListed(const QModelIndex& folder, Item::Listing children)
{
    Item* const item = itemOf(folder);
    m_listings.remove(item);
    if (!children) {
        item->setUnreadable();
        emit dataChanged(folder, folder);
        if (isReachable(folder))
            emit folderUnreadable(folder);
    } else if (children->empty()) {
        item->setChildren({});
        emit dataChanged(folder, folder); // A tree view drops the expander.
    } else {
        beginInsertRows(folder, 0, int(children->size()) - 1);
        item->setChildren(std::move(*children));
        endInsertRows();
    }
    for (const auto& then : m_listingWaiters.take(item))
        then();
    updateBusyState();
}

void CFileFolderModel::cancelListings(const Item* item)
{
    for (const Item* const folder : m_listings.keys()) {
        if (isAncestorOrSelf(indexOf(item), indexOf(folder))) {
            m_work.cancel(m_listings.take(folder));
            m_listingWaiters.remove(folder);
        }
    }
}

void CFileFolderModel::refresh(const QModelIndex& index, bool extractIcons, IndexDone done)
{
    if (!index.isValid()) {
        const bool owesInitialIndex = m_work.isPending(m_leadingExplorer);
        cancelExplorers();
        if (owesInitialIndex)
            emit initialPathIndex({});
        updateBusyState();
        return done({});
    }

    // The item and its ancestors below the top, nearest first, until one is still there.
    QList<QPersistentModelIndex> line;
    std::vector<Item::Task> checks;
    for (const Item* item = itemOf(index); item->parentItem(); item = item->parentItem()) {
        line.append(indexOf(item));
        checks.push_back(item->existenceCheck());
    }
    const auto countGone = [checks = std::move(checks)](std::stop_token stop) {
        qsizetype gone = 0;
        while (gone < qsizetype(checks.size()) && !checks[gone](stop))
            ++gone;
        return gone;
    };
    runOperation(countGone, [this, line, extractIcons, done = std::move(done)](qsizetype gone) {
        for (const QPersistentModelIndex& vanished : line.first(gone))
            clearChildren(vanished);
        const QModelIndex folder = line.value(gone);
        relist(folder, extractIcons);
        done(folder);
    });
}

void CFileFolderModel::relist(const QModelIndex& folder, bool extractIcons)
{
    const Item* const item = itemOf(folder);
    if (item && (item->isExplored() || m_listings.contains(item))) {
        clearChildren(folder);
        exploreIndex(folder, extractIcons);
    }
}

bool CFileFolderModel::isAbsolutePath(const QString& path)
{
    return path.startsWith(u'/') || isPhonePath(path);
}

void CFileFolderModel::findPath(const QString& path, PathDone done)
{
    QStringList parts = isPhonePath(path) ? splitPhonePath(path) : splitPCPath(path);
    if (!isAbsolutePath(path) || parts.isEmpty())
        return done({}, parts);
    const QString placeName = parts.takeFirst();
    findPlace(placeName,
              [this, placeName, parts, done = std::move(done)](const QModelIndex& place) {
                  if (!place.isValid())
                      return done({}, QStringList(placeName) + parts);
                  walkPath(place, parts, done);
              });
}

/// The initial index may come before the other explorers have reported their places, so a place
/// that is not there yet is waited for while they run.
void CFileFolderModel::findPlace(const QString& name, IndexDone done)
{
    if (const Item* const place = m_pRootItem->findChild(name))
        return done(indexOf(place));
    if (!isExploringPlaces())
        return done({});
    m_placeWaiters.append([this, name, done = std::move(done)] { findPlace(name, done); });
    updateBusyState();
}

bool CFileFolderModel::isExploringPlaces() const
{
    return std::ranges::any_of(m_explorers, [this](Job job) { return m_work.isPending(job); });
}

void CFileFolderModel::findRelativePath(const QString& text, const QModelIndex& from, PathDone done)
{
    const bool onPhone = data(from, Item::DevicePathRole).isValid();
    walkPath(from, onPhone ? splitPhonePath(text) : text.split(u'/', Qt::SkipEmptyParts),
             std::move(done));
}

void CFileFolderModel::walkPath(const QPersistentModelIndex& from, QStringList parts, PathDone done)
{
    const Item* const folder = itemOf(from);
    if (parts.isEmpty() || !folder || !folder->hasAny(Item::FolderFlag))
        return done(from, parts);
    whenListed(from, [this, from, parts = std::move(parts), done = std::move(done)]() mutable {
        const QModelIndex child = findChild(from, parts.first());
        if (!child.isValid())
            return done(from, parts);
        parts.removeFirst();
        walkPath(child, std::move(parts), std::move(done));
    });
}

QModelIndex CFileFolderModel::findChild(const QModelIndex& parent, const QString& name)
{
    // Until its listing has come, whatever was added here would be dropped by the listing.
    const Item* const folder = itemOf(parent);
    if (!folder || !folder->hasAny(Item::FolderFlag) || !folder->isExplored())
        return {};

    const Item* const child = folder->findChild(name);
    if (!child || child->matchName() != name) {
        if (auto unlisted = folder->unlistedChild(name, m_foldersOnly))
            return appendItem(indexOf(folder), std::move(unlisted));
    }
    return indexOf(child);
}

void CFileFolderModel::findShortcutTarget(const QModelIndex& index, IndexDone done)
{
    const QString target = itemOrRoot(index)->linkTarget();
    if (target.isEmpty())
        return done({});
    findPath(target, [done = std::move(done)](const QModelIndex& found, const QStringList& rest) {
        done(rest.isEmpty() ? found : QModelIndex());
    });
}
