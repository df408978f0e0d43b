/*
 * Keeps the grid's items in two lists, each behind its own mutex, and shows them to Qt as a tree
 * of two fixed group rows with the items below. A reset empties both lists, reads the program
 * folders from the registry and starts one thread for each; the threads append items directly
 * while the GUI thread may be reading. Ended threads are counted down on the model's own thread,
 * and the last one triggers the recorded offers and the finished signal. The model owns the listed
 * items and deletes them when a list is cleared.
 */
#include "harvane/grid/applicationlistmodel.h"

#include "harvane/base/constants.h"
#include "harvane/base/util.h"
#include "harvane/grid/applicationlistmodelthread.h"
#include "harvane/mainwindow/mainwindow.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QSize>

#include <algorithm>

namespace harvane {

namespace {

// A group's index carries one of these numbers where an item's index carries a pointer; groupOf
// tells the two apart by them.
constexpr quintptr kApplicationGroupId = 100;
constexpr quintptr kAddonGroupId = 200;
constexpr int kApplicationGroupRow = 0;
constexpr int kAddonGroupRow = 1;

struct KeyIndex
{
    const char* key;
    int index;
};

// The keys must be in lower case, because applicationIndex lowers just the key it is given.
constexpr KeyIndex kKeyTable[] = {
    {"shalewick.exe", 0}, {"quenlo2.exe", 1},  {"pembrook.exe", 2}, {"contacts", 3},
    {"messages", 4},      {"calendar", 5},     {"explorer.exe", 6}, {"glimmet.exe", 7},
    {"flickwell.exe", 8}, {"dunstrel.exe", 9}, {"lyx", 10},         {"wxh", 11},
    {"map", 12},
};

// Outer blanks and letter case do not count: "Mail " and "mail" are one title, and so are two
// empty titles.
bool sameTitle(const QellApplicationListItem* a, const QellApplicationListItem* b)
{
    return a->title.trimmed().compare(b->title.trimmed(), Qt::CaseInsensitive) == 0;
}

// The row decides before the column: row 0, column 3 comes before row 1, column 0.
bool positionLessThan(const QellApplicationListItem* a, const QellApplicationListItem* b)
{
    return a->row < b->row || (a->row == b->row && a->column < b->column);
}

QString launcherKey()
{
    return QLatin1String(kSoftwareKey) + QCoreApplication::organizationName() + u'\\'
           + QLatin1String(kApplicationName);
}

} // namespace

QellApplicationListModel::QellApplicationListModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    qRegisterMetaType<harvane::QellApplicationListModelThread*>();
    QellUtil::log(u"Application enumeration thread started..."_qs);
    resetContent();
}

QellApplicationListModel::~QellApplicationListModel()
{
    // A thread still running is the model's child: it ends before the model goes. Its report
    // waits in the queue and is dropped with the model; delivering it here would run the events
    // of the widgets that are being destroyed around the model.
    for (auto* thread : findChildren<QellApplicationListModelThread*>()) {
        // A running thread still adds items through its pointer to the model, so the wait has to
        // come before the groups are cleared. The loop walks the list that findChildren returned,
        // which deleting a child does not change.
        thread->wait();
        delete thread;
    }
    clear(m_applications);
    clear(m_addons);
}

void QellApplicationListModel::forgetBrollaOffer()
{
    // Done ahead of clearing the groups, so that the window lets go of its pointer before clear
    // deletes the items.
    if (QellMainWindow* window = QellUtil::mainWindow())
        window->setBrollaAppItem(nullptr);
}

QModelIndex QellApplicationListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        if (row == kApplicationGroupRow)
            return createIndex(row, column, kApplicationGroupId);
        if (row == kAddonGroupRow)
            return createIndex(row, column, kAddonGroupId);
        return {};
    }
    const Group* group = groupOf(parent);
    if (!group)
        return {};
    // The check and the read share one lock, since an enumeration thread may append or sort
    // between them.
    const std::lock_guard lock(group->mutex);
    if (row < 0 || row >= group->items.size())
        return {};
    // The index holds the item's address, so itemFromIndex still finds the item after a sort has
    // moved it to another row. It must not be used once clear has deleted the item.
    return createIndex(row, 0, group->items.at(row));
}

QModelIndex QellApplicationListModel::parent(const QModelIndex& index) const
{
    const QellApplicationListItem* item = itemFromIndex(index);
    if (!item)
        return {};
    return this->index(item->isAddon ? kAddonGroupRow : kApplicationGroupRow, 0);
}

int QellApplicationListModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 2;
    const Group* group = groupOf(parent);
    if (!group)
        return 0;
    const std::lock_guard lock(group->mutex);
    return int(group->items.size());
}

int QellApplicationListModel::columnCount(const QModelIndex& parent) const
{
    // The root and the two groups have one column; an item has none, as it has no children.
    return parent.isValid() && !groupOf(parent) ? 0 : 1;
}

QVariant QellApplicationListModel::data(const QModelIndex& index, int role) const
{
    const QellApplicationListItem* item = itemFromIndex(index);
    if (item && (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole))
        return item->title;
    return {};
}

QVariant QellApplicationListModel::headerData(int, Qt::Orientation, int role) const
{
    return role == Qt::SizeHintRole ? QVariant(QSize(1, 1)) : QVariant();
}

Qt::ItemFlags QellApplicationListModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QAbstractItemModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

const QellApplicationListModel::Group*
QellApplicationListModel::groupOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    if (index.internalId() == kApplicationGroupId)
        return &m_applications;
    if (index.internalId() == kAddonGroupId)
        return &m_addons;
    return nullptr;
}

QellApplicationListItem* QellApplicationListModel::itemFromIndex(const QModelIndex& index) const
{
    // The groups have to be ruled out before the cast, or their numbers 100 and 200 would be taken
    // for addresses.
    if (!index.isValid() || index.model() != this || groupOf(index))
        return nullptr;
    return static_cast<QellApplicationListItem*>(index.internalPointer());
}

bool QellApplicationListModel::addTo(Group& group, QellApplicationListItem* item)
{
    // The lock covers both the search and the append; otherwise two threads with the same title
    // could both find it missing and both add it. No row signals are sent from here, as this also
    // runs on the enumeration threads; insertAddon sends them around its call.
    const std::lock_guard lock(group.mutex);
    const bool listed = std::any_of(group.items.begin(), group.items.end(), [&](auto* other) {
        return other == item || sameTitle(other, item);
    });
    if (listed)
        return false;
    group.items.append(item);
    return true;
}

bool QellApplicationListModel::addApplication(QellApplicationListItem* item)
{
    return addTo(m_applications, item);
}

bool QellApplicationListModel::addAddon(QellApplicationListItem* item)
{
    return addTo(m_addons, item);
}

bool QellApplicationListModel::insertAddon(QellApplicationListItem* item)
{
    // Works on a copy, so the mutex is free again when views answer the row signals with rowCount
    // and when addAddon locks it. The title is checked before beginInsertRows, because the views
    // must not be told of a row that is then refused.
    const QList<QellApplicationListItem*> listed = addons();
    if (std::any_of(listed.begin(), listed.end(),
                    [&](auto* other) { return sameTitle(other, item); }))
        return false;
    const int row = int(listed.size());
    beginInsertRows(index(kAddonGroupRow, 0), row, row);
    addAddon(item);
    endInsertRows();
    return true;
}

void QellApplicationListModel::sortApplications()
{
    const std::lock_guard lock(m_applications.mutex);
    // The stable sort keeps items of the same place in the order in which they were added.
    std::stable_sort(m_applications.items.begin(), m_applications.items.end(), positionLessThan);
}

int QellApplicationListModel::applicationCount() const
{
    return rowCount(index(kApplicationGroupRow, 0));
}

int QellApplicationListModel::addonCount() const
{
    return rowCount(index(kAddonGroupRow, 0));
}

QList<QellApplicationListItem*> QellApplicationListModel::applications() const
{
    const std::lock_guard lock(m_applications.mutex);
    return m_applications.items;
}

QList<QellApplicationListItem*> QellApplicationListModel::addons() const
{
    const std::lock_guard lock(m_addons.mutex);
    return m_addons.items;
}

void QellApplicationListModel::clear(Group& group)
{
    const std::lock_guard lock(group.mutex);
    qDeleteAll(group.items);
    group.items.clear();
}

int QellApplicationListModel::applicationIndex(const QString& key)
{
    // "Glimmet.exe" becomes "glimmet.exe" and gives 7; a key outside the table gives 13.
    const QString lower = key.toLower();
    for (const KeyIndex& entry : kKeyTable) {
        if (lower == QLatin1String(entry.key))
            return entry.index;
    }
    return kUnknownApplicationIndex;
}

QStringList QellApplicationListModel::applicationFolders()
{
    // The user's values stand before the machine's of the same name.
    const platform::Registry user = platform::Registry::user();
    const platform::Registry machine = platform::Registry::machine();
    QStringList names = user.valueNames(launcherKey());
    for (const QString& name : machine.valueNames(launcherKey())) {
        // Names are compared without letter case: ApplicationPath for the user with
        // applicationpath and ApplicationPath2 for the machine leave two names, the first in the
        // user's spelling.
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    QellUtil::log(u"Found %1 keys"_qs.arg(names.size()));

    QStringList folders;
    for (const QString& name : std::as_const(names)) {
        QellUtil::log(u"Found key: "_qs + name);
        if (!name.startsWith(QLatin1String(kApplicationPath), Qt::CaseInsensitive))
            continue;
        // The machine's value counts only where the user has none under that name.
        const QString folder =
            user.string(launcherKey(), name)
                .value_or(machine.string(launcherKey(), name).value_or(QString()));
        // Two names may give the same folder, which is then searched by one thread.
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

void QellApplicationListModel::resetContent()
{
    // The reset covers just the clearing. The threads start after endResetModel, and what they add
    // is announced by contentUpdateFinished.
    beginResetModel();
    forgetBrollaOffer();
    clear(m_applications);
    clear(m_addons);
    endResetModel();
    for (const QString& folder : applicationFolders())
        startEnumeration(folder, true);
}

void QellApplicationListModel::startEnumeration(const QString& folder, bool enumerate)
{
    auto* thread = new QellApplicationListModelThread(folder, this, enumerate);
    // The signal comes from the ending thread, and with the model as context the call is queued to
    // the model's thread. A quick thread therefore cannot be counted down before the increment
    // below, nor before resetContent has started the remaining folders.
    connect(thread, &QThread::finished, this, [this, thread] { finishedEnumeration(thread); });
    thread->start();
    // QThread ignores a priority set before the thread runs, so this follows start.
    thread->setPriority(QThread::TimeCriticalPriority);
    ++m_runningEnumerations;
}

void QellApplicationListModel::finishedEnumeration(QellApplicationListModelThread* thread)
{
    thread->deleteLater();
    // Changed on the model's thread alone, so the counter needs no lock. With two folders it goes
    // from 2 to 1 without effect, then to 0, where the recorded offers are loaded before listeners
    // hear that the content is complete.
    if (--m_runningEnumerations == 0) {
        loadFakeAddons();
        emit contentUpdateFinished();
    }
}

} // namespace harvane
