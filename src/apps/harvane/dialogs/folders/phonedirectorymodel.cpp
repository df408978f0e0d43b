/*
 * Serves the phone's folder tree to Qt's views while a worker thread lists the folders. Populating
 * makes a new root and starts the worker, whose queued signals add the folders; expanding a folder
 * posts further scans to the same worker. Naming a new folder takes two steps in a fixed order:
 * requestCreateFolder needs the entry to be newItem still, and setData ends that state. The path
 * map and the model indexes hold plain pointers to items that the tree owns, so the map must lose
 * an item whenever the tree does.
 */
#include "harvane/dialogs/folders/phonedirectorymodel.h"

#include "harvane/devices/device.h"
#include "harvane/dialogs/folders/browseevent.h"
#include "harvane/dialogs/folders/orrickthread.h"
#include "harvane/dialogs/folders/phonedirectoryitem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>

namespace harvane {

namespace {

const QString kRoot = u"\\\\"_qs;
constexpr char16_t kSeparator = u'\\';

/// Phone paths ignore letter case.
QString pathKey(const QString& path)
{
    return path.toLower();
}

} // namespace

QellPhoneDirectoryModel::QellPhoneDirectoryModel(QObject* parent)
    : QAbstractItemModel(parent)
{}

QellPhoneDirectoryModel::~QellPhoneDirectoryModel()
{
    // The thread has no parent, so the model deletes it, and only after the wait, since destroying
    // a running QThread ends the program. The phone's file system is closed once the worker has
    // stopped.
    if (thread) {
        thread->stop();
        thread->wait();
        delete thread;
    }
    if (device)
        device->closeFS();
    delete rootItem;
}

void QellPhoneDirectoryModel::setDevice(const QPointer<QellDevice>& phone)
{
    device = phone;
}

bool QellPhoneDirectoryModel::populate()
{
    beginResetModel();
    delete rootItem;
    // The map does not own its items, so it is emptied with the old tree; newItem and the pending
    // entries are QPointers and turn null by themselves. Without a device the reset still takes
    // place and leaves a bare root.
    itemsByPath.clear();
    rootItem = new QellPhoneDirectoryItem(kRoot, nullptr);
    itemsByPath.insert(pathKey(kRoot), rootItem);
    endResetModel();
    return startScan(kRoot);
}

bool QellPhoneDirectoryModel::startScan(const QString& path)
{
    if (!device || !rootItem)
        return false;
    // A path that is not in the tree may be scanned; one whose item already has children is
    // refused.
    const QellPhoneDirectoryItem* start = itemsByPath.value(pathKey(path));
    if (start && !start->children.isEmpty())
        return false;
    thread = new QellOrrickThread(device->serialNumber(), path, selectPath, nullptr);
    // Queued delivery runs the slots in the model's own thread, where the tree may be changed
    // while views read it.
    connect(thread, &QellOrrickThread::Sig_FolderFound, this,
            &QellPhoneDirectoryModel::doFolderFound, Qt::QueuedConnection);
    connect(thread, &QellOrrickThread::Sig_Done, this, &QellPhoneDirectoryModel::doDonePopulating,
            Qt::QueuedConnection);
    connect(thread, &QellOrrickThread::Sig_FolderCreated, this,
            &QellPhoneDirectoryModel::doFolderCreated, Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);
    return true;
}

QellPhoneDirectoryItem* QellPhoneDirectoryModel::itemOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<QellPhoneDirectoryItem*>(index.internalPointer())
                           : rootItem;
}

QModelIndex QellPhoneDirectoryModel::indexOf(QellPhoneDirectoryItem* item) const
{
    // The root is not a row of its own: it maps to the invalid index, and itemOf maps that index
    // back to the root.
    if (!item || item == rootItem)
        return {};
    return createIndex(item->row, 0, item);
}

QModelIndex QellPhoneDirectoryModel::indexOfPath(const QString& path) const
{
    return indexOf(itemsByPath.value(pathKey(path)));
}

QellPhoneDirectoryItem* QellPhoneDirectoryModel::addItem(QellPhoneDirectoryItem* parent,
                                                         const QString& path)
{
    auto* item = new QellPhoneDirectoryItem(path, parent);
    // A duplicate is dropped before beginInsertRows, so views hear of no row. The row announced
    // below is the child count, which is the position that addChild then gives the item.
    if (parent->findChild(path)) {
        delete item;
        return nullptr;
    }
    const int row = int(parent->children.size());
    beginInsertRows(indexOf(parent), row, row);
    parent->addChild(item);
    // The first of two names that differ only in letter case stands for the path.
    if (!itemsByPath.contains(pathKey(path)))
        itemsByPath.insert(pathKey(path), item);
    endInsertRows();
    return item;
}

void QellPhoneDirectoryModel::doFolderFound(const QString& parent_path, const QString& path,
                                            const QString& label, bool isReadOnly)
{
    if (!rootItem)
        return;
    QString parentPath = parent_path;
    if (parentPath.endsWith(kSeparator))
        parentPath.chop(1);
    QellPhoneDirectoryItem* parent = itemsByPath.value(pathKey(parentPath), rootItem);
    if (QellPhoneDirectoryItem* item = addItem(parent, path)) {
        item->setLabel(label);
        item->readOnly = isReadOnly;
    }
}

void QellPhoneDirectoryModel::doExpandFolder(const QModelIndex& parent)
{
    QellPhoneDirectoryItem* item = itemOf(parent);
    if (!item || item->expanded)
        return;
    // The flag lets each folder ask once. The scans go to its children, not to the folder itself,
    // so that the next level is listed before the user opens it.
    item->expanded = true;
    item->requestChildScans(thread);
}

void QellPhoneDirectoryModel::doDonePopulating()
{
    if (!thread)
        return;
    // A scan that failed at a known path still counts as populated, with that path as the new
    // selection. A failure without a path emits nothing.
    if (thread->ok) {
        emit Sig_populated();
    } else if (!thread->failedPath.isEmpty()) {
        selectPath = thread->failedPath;
        emit Sig_populated();
    }
}

QModelIndex QellPhoneDirectoryModel::index(int row, int column, const QModelIndex& parent) const
{
    QellPhoneDirectoryItem* item = itemOf(parent);
    if (!item || row < 0 || row >= item->children.size())
        return {};
    return createIndex(row, column, item->children[row]);
}

QModelIndex QellPhoneDirectoryModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return indexOf(itemOf(index)->parentItem);
}

int QellPhoneDirectoryModel::rowCount(const QModelIndex& parent) const
{
    const QellPhoneDirectoryItem* item = itemOf(parent);
    return item ? int(item->children.size()) : 0;
}

int QellPhoneDirectoryModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant QellPhoneDirectoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QellPhoneDirectoryItem* item = itemOf(index);
    switch (role) {
    case Qt::DisplayRole: {
        const QString name = item->name();
        const QString label = item->label.trimmed();
        // Only a name that ends in a colon shows its label: E: with the label Card reads E:
        // (Card).
        if (!label.isEmpty() && name.trimmed().endsWith(u':'))
            return name + u" ("_qs + label + u')';
        return name;
    }
    case Qt::DecorationRole:
        if (index.column() == 0)
            return QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
        return {};
    case PathRole:
        return item->path;
    case ReadOnlyRole:
        return item->readOnly;
    default:
        return {};
    }
}

bool QellPhoneDirectoryModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    QellPhoneDirectoryItem* item = itemOf(index);
    if (!index.isValid() || !item)
        return false;
    // The map's key is made from the path, so the old key is removed before the rename and the new
    // one added after it.
    forgetPath(item);
    item->setName(value.toString());
    itemsByPath.insert(pathKey(item->path), item);
    newItem = nullptr;
    emit dataChanged(index, index);
    return true;
}

QVariant QellPhoneDirectoryModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

QString QellPhoneDirectoryModel::unusedNewFolderPath(QellPhoneDirectoryItem* parent) const
{
    const QString base =
        parent->path + kSeparator
        + tr("[New Folder]", "This is a name of a file system folder. Make sure file "
                             "naming conventions are followed.");
    QString candidate = base;
    // With [New Folder] and [New Folder]1 taken, the loop stops at [New Folder]2.
    for (int number = 1; parent->findChild(candidate); ++number)
        candidate = base + QString::number(number);
    return candidate;
}

bool QellPhoneDirectoryModel::insertRows(int, int count, const QModelIndex& parent)
{
    // An invalid parent means the root, and no new folder is made directly under it.
    if (!parent.isValid() || count < 1)
        return false;
    QellPhoneDirectoryItem* parentItem = itemOf(parent);
    newItem = addItem(parentItem, unusedNewFolderPath(parentItem));
    return newItem != nullptr;
}

Qt::ItemFlags QellPhoneDirectoryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsEnabled;
    if (itemOf(index) == newItem)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool QellPhoneDirectoryModel::requestCreateFolder(const QModelIndex& index, const QVariant& name)
{
    const QString text = name.toString();
    if (!device || !thread || !index.isValid() || itemOf(index) != newItem || text.startsWith(u'.'))
        return false;
    // The entry still carries its provisional name, so only its parent part is kept: C:\Docs\[New
    // Folder] with the name Work asks for C:\Docs\Work. The answer is matched to the entry by this
    // exact text. Qt deletes the posted event after delivery.
    const QString parentPath = newItem->path.left(newItem->path.lastIndexOf(kSeparator));
    const QString path = parentPath + kSeparator + text;
    pendingCreations.insert(path, newItem);
    QCoreApplication::postEvent(thread, new CBrowseEvent(path, CBrowseEvent::CreateFolderEvent));
    return true;
}

void QellPhoneDirectoryModel::forget(QellPhoneDirectoryItem* item)
{
    QellPhoneDirectoryItem* parent = item->parentItem;
    // The row and the parent are read while the item is still in the tree, and the path is
    // forgotten before the item is deleted. The selection signal waits until endRemoveRows, when
    // indexes are valid again. The root has no parent and must not be passed.
    beginRemoveRows(indexOf(parent), item->row, item->row);
    parent->removeChild(item);
    forgetPath(item);
    delete item;
    endRemoveRows();
    emit Sig_doSelect(indexOf(parent));
}

void QellPhoneDirectoryModel::forgetPath(QellPhoneDirectoryItem* item)
{
    const QString key = pathKey(item->path);
    // Paths that differ only in letter case share one key. The entry goes only if it points to
    // this item, so the other folder can still be found.
    if (itemsByPath.value(key) == item)
        itemsByPath.remove(key);
}

void QellPhoneDirectoryModel::removeNewFolder(const QModelIndex& index)
{
    Q_UNUSED(index);
    if (QellPhoneDirectoryItem* item = newItem) {
        newItem = nullptr;
        forget(item);
    }
}

void QellPhoneDirectoryModel::doFolderCreated(const QString& path, bool created)
{
    // Taking the entry out settles the request either way. The pointer is null if the item was
    // deleted in the meantime, by a new populate for example, and then there is nothing left to
    // remove.
    const QPointer<QellPhoneDirectoryItem> item = pendingCreations.take(path);
    if (!created && item)
        forget(item);
}

} // namespace harvane
