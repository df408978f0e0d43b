// CFileFolderModel: the rows and what they answer.

#include "corbane/filedialogs/tree/filefoldermodel.h"

#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/pcfilefolderitem.h"
#include "corbane/filter/listroles.h"

using namespace corbane;
using Item = CFileFolderItem;

// Answers a view's questions from a tree of items under a root item that has no index of its own.
// A valid index carries its item's pointer, so itemOf and indexOf translate between the two, and
// itemOrRoot lets the invalid index stand for the root. appendItem, removeItem and clearChildren
// change rows between Qt's begin and end calls; the two that remove first cancel the listings
// concerned. updateBusyState turns the state of the background work into signals, so it has to run
// after that work changes.
CFileFolderModel::CFileFolderModel(QObject* parent, bool foldersOnly, bool showPC)
    : QAbstractItemModel(parent)
    , m_foldersOnly(foldersOnly)
    , m_showPC(showPC)
    , m_pRootItem(std::make_unique<Item>(Item::FolderFlag | Item::RootFlag))
{}

Item* CFileFolderModel::itemOf(const QModelIndex& index)
{
    return static_cast<Item*>(index.internalPointer());
}

QModelIndex CFileFolderModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= rowCount(parent) || column < 0 || column >= columnCount())
        return {};
    // All columns of a row share one item; the column tells only which of its values is meant.
    return createIndex(row, column, itemOrRoot(parent)->child(row));
}

QModelIndex CFileFolderModel::parent(const QModelIndex& index) const
{
    return index.isValid() ? indexOf(itemOf(index)->parentItem()) : QModelIndex();
}

int CFileFolderModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children. The invalid index has column -1 and so passes as the root.
    return parent.column() > 0 ? 0 : itemOrRoot(parent)->childCount();
}

int CFileFolderModel::columnCount(const QModelIndex&) const
{
    return m_foldersOnly ? 1 : Item::ColumnCount;
}

bool CFileFolderModel::hasChildren(const QModelIndex& parent) const
{
    return parent.column() <= 0 && itemOrRoot(parent)->hasChildren();
}

QVariant CFileFolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return role == Qt::ToolTipRole ? QVariant() : m_pRootItem->data(Item::NameColumn, role);

    const Item* const item = itemOf(index);
    // Asking for the icon in the name column also requests it from the loader, for folders in any
    // case and for files only while m_extractIcons is set. The answer below does not wait for it.
    if (role == Qt::DecorationRole && index.column() == Item::NameColumn
        && (m_extractIcons || item->hasAny(Item::FolderFlag))) {
        m_iconLoader.request(index);
    }
    return item->data(index.column(), role);
}

QVariant CFileFolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static constexpr filetexts::Text kTitles[Item::ColumnCount] = {
        filetexts::kNameColumn, filetexts::kSizeColumn, filetexts::kTypeColumn,
        filetexts::kDateColumn};

    if (role == ColumnFlagsRole)
        return int(COLUMN_THUMBNAIL);
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0
        && section < Item::ColumnCount) {
        return kTitles[section]();
    }
    return QAbstractItemModel::headerData(section, orientation, role);
}

Qt::ItemFlags CFileFolderModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return flags.setFlag(Qt::ItemIsEditable, data(index, Item::CanRenameRole).toBool());
}

bool CFileFolderModel::isUnreadable(const QModelIndex& folder) const
{
    return itemOrRoot(folder)->isUnreadable();
}

QString CFileFolderModel::itemName(const QModelIndex& index) const
{
    return itemOrRoot(index)->matchName();
}

QStringList CFileFolderModel::fileNamesOrPaths(const QModelIndexList& indexes, bool fullPath) const
{
    QStringList texts;
    for (const QModelIndex& index : indexes) {
        if (const Item* const item = itemOrRoot(index); item->hasAny(Item::FileFlag))
            texts.append(fullPath ? item->path() : item->matchName());
    }
    return texts;
}

bool CFileFolderModel::isPCIndex(const QModelIndex& index) const
{
    return dynamic_cast<const CPCFileFolderItem*>(itemOf(index));
}

bool CFileFolderModel::isAncestorOrSelf(const QModelIndex& ancestor, const QModelIndex& index) const
{
    // Climbs until the root, whose parent is null. An invalid ancestor means the root and
    // therefore gives true for every index.
    for (const Item* item = itemOrRoot(index); item; item = item->parentItem()) {
        if (item == itemOrRoot(ancestor))
            return true;
    }
    return false;
}

QModelIndex CFileFolderModel::appendItem(const QModelIndex& parent, Item::Pointer item)
{
    // The new row number is the count before the append: with 3 children, the item becomes row 3.
    const int row = rowCount(parent);
    beginInsertRows(parent, row, row);
    const Item* const added = itemOrRoot(parent)->appendChild(std::move(item));
    endInsertRows();
    return indexOf(added);
}

void CFileFolderModel::removeItem(const QModelIndex& index)
{
    const Item* const item = itemOf(index);
    if (!item)
        return;
    // m_listings is keyed by item pointers, so the entries for this item and those below it must
    // go before the item leaves the tree.
    cancelListings(item);
    const int row = item->row();
    beginRemoveRows(indexOf(item->parentItem()), row, row);
    item->parentItem()->removeChild(row);
    endRemoveRows();
    updateBusyState();
}

void CFileFolderModel::clearChildren(const QModelIndex& index)
{
    Item* const item = itemOrRoot(index);
    cancelListings(item);
    // Without children the range would be 0 to -1, which must not be announced to views. The item
    // is cleared even then, since that also makes it unexplored.
    const int count = item->childCount();
    if (count > 0)
        beginRemoveRows(indexOf(item), 0, count - 1);
    item->clearChildren();
    if (count > 0)
        endRemoveRows();
    updateBusyState();
}

Item* CFileFolderModel::itemOrRoot(const QModelIndex& index) const
{
    return index.isValid() ? itemOf(index) : m_pRootItem.get();
}

QModelIndex CFileFolderModel::indexOf(const Item* item) const
{
    // The root has no parent item, so it maps to the invalid index, just as null does.
    return item && item->parentItem() ? createIndex(item->row(), 0, item) : QModelIndex();
}

void CFileFolderModel::updateBusyState()
{
    // std::exchange stores the new state and returns the old one, so a signal goes out only on a
    // change. Two overlapping operations thus give one true when the first starts and one false
    // when the last ends.
    const bool operating = isOperating();
    if (std::exchange(m_operating, operating) != operating)
        emit operatingChanged(operating);

    // Busy is wider than operating: the leading explorer and the shown listing count too, even if
    // no operation waits for them.
    const bool busy =
        operating || m_work.isPending(m_leadingExplorer) || m_work.isPending(m_shownListing);
    if (std::exchange(m_busy, busy) == busy)
        return;
    if (busy)
        emit beginTimeConsumingOperation();
    else
        emit endTimeConsumingOperation();
}
