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

bool CFileFolderModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Item* const item = itemOf(index);
    const QString name = editedName(value.toString());
    if (role != Qt::EditRole || !item || name.isEmpty() || name == item->matchName())
        return false;

    auto result = Item::RenameResult::Failed;
    if (isValidFileName(name)) {
        const Operation operation(*this);
        // A listing that is under way uses the old name.
        if (!m_listings.contains(item) || waitForExplore(index))
            result = item->rename(name);
    }
    if (result == Item::RenameResult::Unchanged)
        return false;

    const bool renamed = result == Item::RenameResult::Renamed;
    if (renamed) {
        const QModelIndex row = indexOf(item);
        emit dataChanged(row, row.siblingAtColumn(columnCount() - 1));
        folderChanged(row.parent());
    }
    emit itemRenamed(renamed, item->hasAny(Item::FileFlag));
    return renamed;
}

QModelIndex CFileFolderModel::createFolder(const QModelIndex& parent)
{
    Item* const item = itemOf(parent);
    if (!item || item->path().size() > kMaxParentPathLength)
        return {};

    const Operation operation(*this);
    if (!waitForExplore(parent))
        return {};
    int number = 1;
    while (findChild(parent, newFolderName(number)).isValid())
        ++number;

    Item::Pointer folder = item->createNewFolder(newFolderName(number), m_foldersOnly);
    if (!folder)
        return {};
    const QModelIndex index = appendItem(indexOf(item), std::move(folder));
    folderChanged(index.parent());
    return index;
}

void CFileFolderModel::deleteItems(const QList<QPersistentModelIndex>& indexes, bool toRecycleBin,
                                   DeletionDone done)
{
    QList<QPersistentModelIndex> items;
    std::vector<Item::Task> deletions;
    for (const QPersistentModelIndex& index : indexes) {
        if (const Item* const item = itemOf(index)) {
            items.append(index);
            deletions.push_back(item->deleteItem(toRecycleBin));
        }
    }
    const auto deleteInOrder = [deletions = std::move(deletions)](std::stop_token stop) {
        qsizetype deleted = 0;
        while (deleted < qsizetype(deletions.size()) && deletions[deleted](stop))
            ++deleted;
        return deleted;
    };
    runOperation(deleteInOrder,
                 [this, items, toRecycleBin, done = std::move(done)](qsizetype deleted) {
                     for (const QPersistentModelIndex& item : items.first(deleted))
                         removeDeleted(item);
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
    updateBusyState();
}

void CFileFolderModel::removeDeleted(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QModelIndex folder = index.parent();
    removeItem(index);
    folderChanged(folder);
}

/// Part of a folder's contents may be gone.
void CFileFolderModel::afterFailedDeletion(const QModelIndex& index, bool toRecycleBin)
{
    if (toRecycleBin || !index.isValid() || !itemOf(index)->isExplored())
        return;
    clearChildren(index);
    startListing(index);
}

bool CFileFolderModel::readFile(const QModelIndex& folder, const QString& name, QByteArray& data)
{
    const Operation operation(*this);
    return itemOrRoot(folder)->downloadChild(name, data);
}

bool CFileFolderModel::writeFile(const QModelIndex& folder, const QString& name,
                                 const QByteArray& data)
{
    const Operation operation(*this);
    return itemOrRoot(folder)->uploadChild(name, data);
}

QString CFileFolderModel::newFolderName(int number) const
{
    return number == 1 ? filetexts::kNewFolderName() : filetexts::kNumberedFolderName().arg(number);
}

QString CFileFolderModel::editedName(const QString& text) const
{
    return text.trimmed();
}

void CFileFolderModel::folderChanged(const QModelIndex& folder)
{
    if (!folder.isValid())
        return;
    itemOf(folder)->updateModifiedTime();
    emit dataChanged(folder, folder.siblingAtColumn(columnCount() - 1));
}
