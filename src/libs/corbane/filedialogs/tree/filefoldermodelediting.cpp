// CFileFolderModel: the operations that read or change files.

#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/pathrules.h"

using namespace corbane;
using Item = CFileFolderItem;

namespace {

/// Leaves room for a separator and a name.
constexpr int kMaxParentPathLength = kMaxPathLength - 3;

} // namespace

// Carries out renames, new folders, deletions, existence checks and file transfers. Items supply
// the tasks, runOperation runs them in the background, and completions then bring the tree up to
// date. Rows are remembered by persistent indexes meanwhile, because one may vanish before the
// answer comes. setData sends an invalid name straight to finishRename as a failure, returns
// silently when the item offers no rename task, and otherwise starts the task, after the item's
// own listing if one is under way.
bool CFileFolderModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Item* const item = itemOf(index);
    const QString name = editedName(value.toString());
    if (role != Qt::EditRole || !item || name.isEmpty() || name == item->matchName())
        return false;

    const bool isValid = isValidFileName(name);
    Item::Task rename = isValid ? item->rename(name) : Item::Task();
    if (isValid && !rename)
        return false;
    const QPersistentModelIndex row = indexOf(item);
    if (!isValid) {
        finishRename(row, name, false);
        return false;
    }
    // A listing that is under way uses the old name.
    const auto start = [this, row, name, rename = std::move(rename)] {
        runOperation(rename, [this, row, name](bool renamed) { finishRename(row, name, renamed); });
    };
    if (m_listings.contains(item))
        whenListed(row, start);
    else
        start();
    return true;
}

void CFileFolderModel::finishRename(const QModelIndex& index, const QString& name, bool renamed)
{
    Item* const item = itemOf(index);
    // The row may have gone while the rename ran; its persistent index is then invalid and no
    // outcome is told.
    if (!item)
        return;
    if (renamed) {
        item->takeNewName(name);
        emit dataChanged(index, index.siblingAtColumn(columnCount() - 1));
        folderChanged(index.parent());
    }
    emit itemRenamed(renamed, item->hasAny(Item::FileFlag));
}

void CFileFolderModel::createFolder(const QModelIndex& parent, IndexDone done)
{
    const Item* const item = itemOf(parent);
    // This refusal reaches the caller before createFolder returns, unlike the answers that come
    // from a background task.
    if (!item || item->path().size() > kMaxParentPathLength)
        return done({});

    const QPersistentModelIndex folder = parent;
    whenListed(folder, [this, folder, done = std::move(done)] {
        // findChild knows the names only once the folder is listed, hence the wait. With the first
        // two default names taken, the loop ends at 3.
        int number = 1;
        while (findChild(folder, newFolderName(number)).isValid())
            ++number;
        const auto made = [this, folder, done](Item::Pointer child) {
            // The folder's row may have been removed while the task ran, and then there is nowhere
            // to append the child.
            if (!child || !folder.isValid())
                return done({});
            const QModelIndex index = appendItem(folder, std::move(child));
            folderChanged(folder);
            done(index);
        };
        runOperation(itemOf(folder)->createNewFolder(newFolderName(number), m_foldersOnly), made);
    });
}

void CFileFolderModel::checkExists(const QList<QPersistentModelIndex>& indexes,
                                   std::function<void(const QList<bool>& exist)> done)
{
    // An invalid index is checked through the root rather than skipped, so the answer at position
    // i belongs to the index at position i.
    std::vector<Item::Task> checks;
    for (const QPersistentModelIndex& index : indexes)
        checks.push_back(itemOrRoot(index)->existenceCheck());
    const auto checkAll = [checks = std::move(checks)](std::stop_token stop) {
        QList<bool> exist;
        for (const Item::Task& check : checks)
            exist.append(check(stop));
        return exist;
    };
    runOperation(checkAll, std::move(done));
}

void CFileFolderModel::deleteItems(const QList<QPersistentModelIndex>& indexes, bool toRecycleBin,
                                   DeletionDone done)
{
    // Invalid indexes are left out of both lists, so a position means the same item in each.
    QList<QPersistentModelIndex> items;
    std::vector<Item::Task> deletions;
    for (const QPersistentModelIndex& index : indexes) {
        if (const Item* const item = itemOf(index)) {
            items.append(index);
            deletions.push_back(item->deleteItem(toRecycleBin));
        }
    }
    const auto deleteInOrder = [deletions = std::move(deletions)](std::stop_token stop) {
        // The count of successes is also the position of the first failure. With three items of
        // which the second fails it is 1: the first row is removed and items.at(1) is reported.
        qsizetype deleted = 0;
        while (deleted < qsizetype(deletions.size()) && deletions[deleted](stop))
            ++deleted;
        return deleted;
    };
    runOperation(deleteInOrder,
                 [this, items, toRecycleBin, done = std::move(done)](qsizetype deleted) {
                     for (const QPersistentModelIndex& item : items.first(deleted))
                         removeDeleted(item);
                     // This also holds for an empty list, 0 of 0, so having nothing to delete
                     // counts as success.
                     if (deleted == items.size())
                         return done(true, {});
                     afterFailedDeletion(items.at(deleted), toRecycleBin);
                     done(false, items.at(deleted));
                 });
}

void CFileFolderModel::deleteItem(const QModelIndex& index, bool toRecycleBin,
                                  std::function<void(bool)> done)
{
    deleteItems({index}, toRecycleBin,
                [done = std::move(done)](bool deleted, const QModelIndex&) { done(deleted); });
}

void CFileFolderModel::cancelOperations()
{
    for (const Job job : std::exchange(m_operations, {}))
        m_work.cancel(job);
    // Only the waiters are dropped here; the listings they waited for are not cancelled.
    m_listingWaiters.clear();
    m_placeWaiters.clear();
    updateBusyState();
}

void CFileFolderModel::removeDeleted(const QModelIndex& index)
{
    // When a folder and a file in it are deleted together, removing the folder's row already
    // invalidates the file's index.
    if (!index.isValid())
        return;
    // The parent has to be read while the row still exists.
    const QModelIndex folder = index.parent();
    removeItem(index);
    folderChanged(folder);
}

/// Part of a folder's contents may be gone.
void CFileFolderModel::afterFailedDeletion(const QModelIndex& index, bool toRecycleBin)
{
    // A folder that is not explored has no rows that could be out of date. An explored one loses
    // its rows at once and gets the remaining ones when the new listing arrives.
    if (toRecycleBin || !index.isValid() || !itemOf(index)->isExplored())
        return;
    clearChildren(index);
    startListing(index);
}

void CFileFolderModel::readFile(const QModelIndex& folder, const QString& name,
                                std::function<void(std::optional<QByteArray>)> done)
{
    runOperation(itemOrRoot(folder)->downloadChild(name), std::move(done));
}

void CFileFolderModel::writeFile(const QModelIndex& folder, const QString& name,
                                 const QByteArray& data, std::function<void(bool)> done)
{
    runOperation(itemOrRoot(folder)->uploadChild(name, data), std::move(done));
}

QString CFileFolderModel::newFolderName(int number) const
{
    // The first name carries no number, so numbered names begin at 2.
    return number == 1 ? filetexts::kNewFolderName() : filetexts::kNumberedFolderName().arg(number);
}

QString CFileFolderModel::editedName(const QString& text) const
{
    return text.trimmed();
}

void CFileFolderModel::folderChanged(const QModelIndex& folder)
{
    // A change at the top level has no folder row to update.
    if (!folder.isValid())
        return;
    itemOf(folder)->updateModifiedTime();
    // The signal spans the whole row, from the given index to the last column, which is column 0
    // when the model shows folders only.
    emit dataChanged(folder, folder.siblingAtColumn(columnCount() - 1));
}
