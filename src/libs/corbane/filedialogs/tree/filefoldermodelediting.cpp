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

bool CFileFolderModel::deleteItem(const QModelIndex& index, bool toRecycleBin)
{
    Item* const item = itemOf(index);
    if (!item)
        return false;

    const Operation operation(*this);
    const QModelIndex row = indexOf(item);
    if (item->exists() && !item->deleteItem(toRecycleBin)) {
        // Part of a folder's contents may be gone.
        if (!toRecycleBin && item->isExplored()) {
            clearChildren(row);
            startListing(row);
        }
        return false;
    }
    const QModelIndex folder = row.parent();
    removeItem(row);
    folderChanged(folder);
    return true;
}

bool CFileFolderModel::deleteItems(const QList<QPersistentModelIndex>& indexes, bool toRecycleBin,
                                   QModelIndex* failed)
{
    const Operation operation(*this);
    for (const QPersistentModelIndex& index : indexes) {
        if (index.isValid() && !deleteItem(index, toRecycleBin)) {
            if (failed)
                *failed = index;
            return false;
        }
    }
    return true;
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
