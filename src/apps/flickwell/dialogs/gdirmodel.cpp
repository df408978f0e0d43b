/*
 * Presents folders on disk as a one-column tree that is read level by level. Each valid index
 * carries a pointer to its CGDirItem, and the invalid index stands for the hidden m_root. The
 * constructor adds the top level; refreshIndex() later reads one folder's subfolders and marks it
 * filled, which hasChildren() relies on for the expander. insertRows() and setData() change the
 * disk first and the tree only if that worked.
 */
#include "flickwell/dialogs/gdirmodel.h"

#include "flickwell/dialogs/newfolder.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QStorageInfo>

namespace flickwell {

namespace {

constexpr QDir::Filters kFolders = QDir::AllDirs | QDir::NoDotAndDotDot;

// The root directory is put in first and unconditionally, so isRoot() keeps it from being listed
// twice. A volume whose device doesn't begin with "/", such as "tmpfs", is left out.
QStringList volumeRoots(bool writableOnly)
{
    QStringList roots{QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QFileInfo root(volume.rootPath());
        if (!volume.isRoot() && volume.device().startsWith("/") && root.isDir()
            && (!writableOnly || root.isWritable()))
            roots.append(volume.rootPath());
    }
    return roots;
}

} // namespace

CGDirModel::CGDirModel(QObject* parent, bool writableDrivesOnly)
    : QAbstractItemModel(parent)
{
    addTopLevel(QCoreApplication::translate("DravostDirectoryModel desktop list item", "Desktop"),
                platform::knownFolder(platform::Folder::Desktop), QFileIconProvider::Desktop);
    addTopLevel(
        QCoreApplication::translate("DravostDirectoryModel my documents list item", "My Documents"),
        platform::knownFolder(platform::Folder::Documents), QFileIconProvider::Folder);
    addTopLevel(QCoreApplication::translate("DravostDirectoryModel my network places list item",
                                            "My Network Places"),
                {}, QFileIconProvider::Network);
    for (const QString& root : volumeRoots(writableDrivesOnly))
        addTopLevel(root, root, QFileIconProvider::Drive);
}

void CGDirModel::addTopLevel(const QString& name, const QString& path,
                             QFileIconProvider::IconType icon)
{
    CGDirItem* item = m_root->appendChild(name);
    item->topLevelPath = path;
    // An entry without a path has nothing to read, so it counts as filled and gets no expander.
    item->filled = path.isEmpty();
    item->icon = m_icons.icon(icon);
}

// Takes only this model's own indexes. The stored pointer holds while the tree grows, because
// children are kept by unique_ptr and a growing vector moves just those pointers.
CGDirItem* CGDirModel::itemAt(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<CGDirItem*>(index.internalPointer()) : m_root.get();
}

QModelIndex CGDirModel::index(int row, int column, const QModelIndex& parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column, itemAt(parent)->childAtRow(row))
                                         : QModelIndex();
}

QModelIndex CGDirModel::parent(const QModelIndex& index) const
{
    const CGDirItem* item = itemAt(index);
    // Top-level items do have a parent, the root, but views must see it as the invalid index.
    return !item->parent || item->isTopLevel() ? QModelIndex()
                                               : createIndex(item->parent->row, 0, item->parent);
}

int CGDirModel::rowCount(const QModelIndex& parent) const
{
    return int(itemAt(parent)->children.size());
}

bool CGDirModel::hasChildren(const QModelIndex& parent) const
{
    // An unread folder claims to have children so that the view offers an expander; expanding it
    // is what gets it read.
    return !itemAt(parent)->filled || rowCount(parent) > 0;
}

QVariant CGDirModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};

    CGDirItem* item = itemAt(index);
    switch (role) {
    case Qt::DisplayRole:
        return item->name;
    case Qt::DecorationRole:
        // Top-level entries already have an icon. The others get theirs when first shown and keep
        // it.
        if (item->icon.isNull())
            item->icon = m_icons.icon(QFileIconProvider::Folder);
        return item->icon;
    case PathRole:
        return item->path();
    default:
        return {};
    }
}

QVariant CGDirModel::headerData(int, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return QCoreApplication::translate("Directory browser header text", "Folder");
}

Qt::ItemFlags CGDirModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const Qt::ItemFlags usable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return itemAt(index)->isTopLevel() ? usable : usable | Qt::ItemIsEditable;
}

void CGDirModel::refreshIndex(const QModelIndex& index)
{
    CGDirItem* item = itemAt(index);
    // The index is tested first, so the root's flag stays untouched. The exchange marks the folder
    // before it is read, so a second call returns at once.
    if (!index.isValid() || std::exchange(item->filled, true))
        return;

    const QStringList names = QDir(item->path()).entryList(kFolders, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty()) {
        // Takes the expander away.
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        return;
    }

    beginInsertRows(index, 0, int(names.size()) - 1);
    for (const QString& name : names) {
        CGDirItem* child = item->appendChild(name);
        // Looks no further than the first subfolder, which is enough to decide whether the child
        // gets an expander.
        child->filled = !QDirIterator(child->path(), kFolders).hasNext();
    }
    endInsertRows();
}

bool CGDirModel::insertRows(int, int, const QModelIndex& parent)
{
    // Must run before the folder is made: a first reading after that would already list the new
    // folder, and appendChild() would add it a second time.
    refreshIndex(parent);
    const QString base =
        QCoreApplication::translate("DravostDirectoryModel new folder text", "New Folder");
    const QString name = makeNumberedFolder(itemAt(parent)->path(), base);
    if (name.isEmpty())
        return false;

    beginInsertRows(parent, rowCount(parent), rowCount(parent));
    itemAt(parent)->appendChild(name)->filled = true;
    endInsertRows();
    return true;
}

bool CGDirModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const QString name = value.toString().trimmed();
    if (role != Qt::EditRole || !flags(index).testFlag(Qt::ItemIsEditable) || name.isEmpty()
        || name.contains('/'))
        return false;

    CGDirItem* item = itemAt(index);
    // flags() has already turned down the invalid index and the top level, so the item has a
    // parent here.
    QDir parentFolder(item->parent->path());
    const bool done = parentFolder.exists(item->name) ? parentFolder.rename(item->name, name)
                                                      : parentFolder.mkdir(name);
    if (!done)
        return false;

    // Paths are put together from names, so everything below follows: once "a" is renamed to "b",
    // "/data/a/c" is reported as "/data/b/c".
    item->name = name;
    emit dataChanged(index, index);
    return true;
}

} // namespace flickwell
