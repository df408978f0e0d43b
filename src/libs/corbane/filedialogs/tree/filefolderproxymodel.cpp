#include "corbane/filedialogs/tree/filefolderproxymodel.h"

#include "corbane/filedialogs/tree/filefoldermodel.h"

namespace {

using Item = CFileFolderItem;

enum class Group { Desktop, Documents, Folders, Files, Network, Phones };

Group groupOf(const Item& item, int column)
{
    if (column == Item::NameColumn) {
        if (item.hasAny(Item::DesktopFlag))
            return Group::Desktop;
        if (item.hasAny(Item::DocumentsFlag))
            return Group::Documents;
        if (item.hasAny(Item::NetworkFlag))
            return Group::Network;
        if (item.hasAny(Item::PhoneFlag))
            return Group::Phones;
    }
    return item.hasAny(Item::FolderFlag) ? Group::Folders : Group::Files;
}

} // namespace

CFileFolderProxyModel::CFileFolderProxyModel()
{
    setSortRole(Item::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

void CFileFolderProxyModel::setFoldersOnly(bool foldersOnly)
{
    m_foldersOnly = foldersOnly;
    invalidateRowsFilter();
}

void CFileFolderProxyModel::setVisibleColumn(int column)
{
    m_visibleColumn = column;
    invalidateColumnsFilter();
}

QModelIndexList CFileFolderProxyModel::mapListToSource(const QModelIndexList& indexes) const
{
    QModelIndexList mapped;
    mapped.reserve(indexes.size());
    for (const QModelIndex& index : indexes)
        mapped.append(mapToSource(index));
    return mapped;
}

bool CFileFolderProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const Item* const folder = CFileFolderModel::itemOf(sourceParent);
    if (!folder || folder->child(sourceRow)->hasAny(Item::FolderFlag))
        return true;
    return !m_foldersOnly && QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool CFileFolderProxyModel::filterAcceptsColumn(int sourceColumn, const QModelIndex&) const
{
    return m_visibleColumn < 0 || sourceColumn == m_visibleColumn;
}

/// Asks the items directly where it can: a large folder is sorted on the GUI thread.
bool CFileFolderProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const Item& leftItem = *CFileFolderModel::itemOf(left);
    const Item& rightItem = *CFileFolderModel::itemOf(right);
    const Group leftGroup = groupOf(leftItem, left.column());
    const Group rightGroup = groupOf(rightItem, right.column());
    if (leftGroup != rightGroup)
        return leftGroup < rightGroup;
    if (left.column() == Item::NameColumn)
        return leftItem.matchName().compare(rightItem.matchName(), sortCaseSensitivity()) < 0;
    return QSortFilterProxyModel::lessThan(left, right);
}
