/*
 * Keeps a row for each record it is given, either flat or, for the Collection kind, under group
 * headers, and finds rows through two hashes: by uuid and by group name. addItem() places a single
 * row by binary search, while showItems() drops everything and rebuilds from a sorted list. The
 * tree owns the rows and the hashes hold plain pointers to them, so a row has to leave its hash
 * whenever it is deleted, as in removeRow() and clearAll().
 */
#include "flickwell/views/treeview.h"

#include "flickwell/theme/themehelper.h"
#include "flickwell/views/itemdelegate.h"
#include "flickwell/views/prompts.h"
#include "styleapi/fonts.h"

#include <QAction>
#include <QHeaderView>

namespace flickwell {
namespace {

constexpr int kRowPointSize = 8;
constexpr int kColumnWidths[] = {300, 75, 75, 50};

// Walks the tree from top to bottom, leaving out headers and rows whose record is gone. The
// iterator takes only a non-const view, hence the cast; no row is changed through it.
QList<FileItem*> recordsOf(const QTreeWidget* view, QTreeWidgetItemIterator::IteratorFlags flags)
{
    QList<FileItem*> records;
    for (QTreeWidgetItemIterator row(const_cast<QTreeWidget*>(view), flags); *row; ++row) {
        if (FileItem* record = FLZorvTreeView::fileItemOf(*row))
            records.append(record);
    }
    return records;
}

} // namespace

FLZorvTreeView::FLZorvTreeView(IViewHost& host, ViewKind kind, const QStringList& headerLabels,
                               QWidget* parent)
    : QTreeWidget(parent)
    , m_host(host)
    , m_kind(kind)
{
    setHeaderLabels(headerLabels);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setSectionsClickable(true);
    setItemDelegate(new ItemDelegate(this, isGrouped()));
    // Uniform heights let Qt measure one row for the whole tree, which suits only a list without
    // headers among its rows.
    setUniformRowHeights(!isGrouped());
    setIndentation(0);
    setRootIsDecorated(false);
    setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    setLineWidth(0);
    setAlternatingRowColors(true);

    setFocusPolicy(Qt::StrongFocus);
    setAllColumnsShowFocus(true);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setMouseTracking(true);

    applyFonts();
    applyThemeColours();
}

void FLZorvTreeView::applyFonts()
{
    QFont rowFont = font();
    rowFont.setPointSize(kRowPointSize);
    setFont(rowFont);

    QFont headerFont(styleapi::kTextFamily, ItemDelegate::headerPointSize());
    headerFont.setStyleStrategy(QFont::PreferAntialias);
    header()->setFont(headerFont);
}

void FLZorvTreeView::applyThemeColours()
{
    const auto themed = [](int state, QColor fallback) {
        const QColor colour = CThemeHelper::color(CTheme::TreeViewItem, state);
        return colour.isValid() ? colour : fallback;
    };

    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, Qt::transparent); // The delegate paints the selection.
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::Text, themed(CTheme::Foreground, Qt::black));
    colours.setColor(QPalette::Base, themed(CTheme::Background, Qt::white));
    colours.setColor(QPalette::AlternateBase,
                     themed(CTheme::Background | CTheme::Alternate, Qt::white));
    setPalette(colours);
}

void FLZorvTreeView::setUpSortedColumns()
{
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(CreatedColumn, Qt::AscendingOrder);
    for (int column = 0; const int width : kColumnWidths)
        setColumnWidth(column++, width);
}

// Only stores the order for later showItems() and addItem() calls; rows already in the tree stay
// where they are.
void FLZorvTreeView::setGroupKey(GroupKey key, Qt::SortOrder order)
{
    m_groupKey = key;
    m_sortOrder = order;
}

void FLZorvTreeView::emulateSectionClick(int column)
{
    // The indicator moves first, so a slot of sectionClickEmulated() reads the new order from the
    // header.
    toggleSortIndicator(column);
    emit sectionClickEmulated(column);
}

void FLZorvTreeView::toggleSortIndicator(int column)
{
    const bool again = header()->sortIndicatorSection() == column
                       && header()->sortIndicatorOrder() == Qt::AscendingOrder;
    header()->setSortIndicator(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The returned row is not in the tree yet: the caller has to insert it, although findTreeItem()
// already finds it.
TreeItem* FLZorvTreeView::makeRow(FileItem* record)
{
    auto* row = new TreeItem(record, record->text(m_kind));
    row->setData(NameColumn, Qt::DecorationRole, defaultThumbnail());
    m_treeItems.insert(record->uuid(), row);
    return row;
}

TreeItem* FLZorvTreeView::groupItem(const QString& name, const FileItem& record)
{
    TreeItem*& group = m_groupItems[name];
    if (!group) {
        group = new TreeItem(name);
        // The position is worked out while the new header is still outside the tree, so the search
        // meets only headers that have a first row to compare. addItem() then fills the new one.
        insertTopLevelItem(orderedPosition(nullptr, record), group);
        group->setExpanded(true);
    }
    return group;
}

int FLZorvTreeView::orderedPosition(const QTreeWidgetItem* parent, const FileItem& record) const
{
    // The transfers keep the order in which they were asked for.
    const int count = parent ? parent->childCount() : topLevelItemCount();
    if (m_kind == ViewKind::Transfers)
        return count;

    // A group is where its first row is.
    const auto recordAt = [&](int index) {
        const QTreeWidgetItem* item = parent ? parent->child(index) : topLevelItem(index);
        if (!parent && isGrouped())
            item = item->child(0);
        return item ? static_cast<const TreeItem*>(item)->fileItem() : nullptr;
    };
    // The search ends behind the rows that the new one does not sort before. With keys 10, 20, 20,
    // 30 ascending and a new 20, middle 2 moves first to 3, then middle 3 holds 30 and moves last
    // to 3, so the row goes in at 3, after its equals. A row whose record is gone is passed over
    // to the right.
    int first = 0;
    int last = count;
    while (first < last) {
        const int middle = first + (last - first) / 2;
        const FileItem* other = recordAt(middle);
        if (other && sortsBefore(record, *other, m_groupKey, m_sortOrder))
            last = middle;
        else
            first = middle + 1;
    }
    return first;
}

TreeItem* FLZorvTreeView::addItem(FileItem* record)
{
    TreeItem* row = makeRow(record);
    if (isGrouped()) {
        TreeItem* group = groupItem(groupText(*record, m_groupKey), *record);
        group->insertChild(orderedPosition(group, *record), row);
    } else {
        insertTopLevelItem(orderedPosition(nullptr, *record), row);
    }
    return row;
}

void FLZorvTreeView::showItems(QList<FileItem*> records)
{
    clearAll();
    // The qualified name reaches the free function; QTreeWidget has a sortItems() member that
    // would hide it.
    flickwell::sortItems(records, m_groupKey, m_sortOrder);

    // The rows are put together outside the tree, which then hears of them once.
    QList<QTreeWidgetItem*> topLevel;
    for (FileItem* record : std::as_const(records)) {
        TreeItem* row = makeRow(record);
        if (!isGrouped()) {
            topLevel.append(row);
            continue;
        }
        const QString name = groupText(*record, m_groupKey);
        // The records are sorted by now, so headers are created in the order of their first rows,
        // and appending keeps each group in order too.
        if (!m_groupItems.contains(name))
            topLevel.append(*m_groupItems.insert(name, new TreeItem(name)));
        m_groupItems[name]->addChild(row);
    }
    addTopLevelItems(topLevel);
    // setExpanded() has no effect on an item outside a tree, so it waits until the headers are
    // added.
    for (TreeItem* group : std::as_const(m_groupItems))
        group->setExpanded(true);
}

void FLZorvTreeView::updateRow(TreeItem* row)
{
    if (FileItem* record = row->fileItem())
        row->setTexts(record->text(m_kind));
}

// Takes a row that sits under a header and whose record still exists.
bool FLZorvTreeView::isInRightGroup(const TreeItem* row) const
{
    return row->parent()->text(NameColumn) == groupText(*row->fileItem(), m_groupKey);
}

// Only the record pointer changes; m_uuid stays, so the row's hash entry remains valid.
void FLZorvTreeView::rebind(TreeItem* row, FileItem* record)
{
    row->m_record = record;
}

void FLZorvTreeView::renewUuid(FileItem* record)
{
    // The row has to be taken out under the old uuid before newUuid() replaces it, or the lookup
    // would miss it. A record without a row just gets its new uuid.
    TreeItem* row = m_treeItems.take(record->uuid());
    record->newUuid();
    if (row) {
        row->m_uuid = record->uuid();
        m_treeItems.insert(row->m_uuid, row);
    }
}

void FLZorvTreeView::removeRow(TreeItem* row)
{
    // The row's own copy of the uuid is used, since its record may be gone.
    m_treeItems.remove(row->m_uuid);
    QTreeWidgetItem* group = row->parent();
    if (group && group->childCount() == 1)
        delete m_groupItems.take(group->text(NameColumn));
    else
        delete row;
}

void FLZorvTreeView::removeFileItem(const FileItem* record)
{
    if (TreeItem* row = findTreeItem(record->uuid()))
        removeRow(row);
}

QList<QUuid> FLZorvTreeView::takeSelected()
{
    QList<QUuid> uuids;
    // Selected headers are skipped, so the rows below one go only if they are selected too.
    for (const QTreeWidgetItem* row : selectedItems()) {
        if (const auto* videoRow = static_cast<const TreeItem*>(row); !videoRow->isGroup())
            uuids.append(videoRow->m_uuid);
    }
    // Otherwise each row that goes would announce a new selection.
    selectionModel()->clear();
    for (const QUuid& uuid : std::as_const(uuids))
        removeRow(findTreeItem(uuid));
    return uuids;
}

void FLZorvTreeView::clearAll()
{
    m_treeItems.clear();
    m_groupItems.clear();
    clear();
}

FileItem* FLZorvTreeView::fileItemOf(const QTreeWidgetItem* row)
{
    return row ? static_cast<const TreeItem*>(row)->fileItem() : nullptr;
}

void FLZorvTreeView::selectOnlyPath(const QString& path)
{
    for (QTreeWidgetItemIterator row(this); *row; ++row) {
        if (const FileItem* record = fileItemOf(*row); record && record->path() == path) {
            selectionModel()->setCurrentIndex(indexFromItem(*row),
                                              QItemSelectionModel::ClearAndSelect
                                                  | QItemSelectionModel::Rows);
            return;
        }
    }
    clearSelection();
}

FileItem* FLZorvTreeView::currentFileItem() const
{
    return fileItemOf(currentItem());
}

QString FLZorvTreeView::currentPath() const
{
    const FileItem* record = currentFileItem();
    return record ? record->path() : QString();
}

qint64 FLZorvTreeView::selectedSize() const
{
    qint64 size = 0;
    for (const FileItem* record : selectedFileItems())
        size += record->size();
    return size;
}

QList<FileItem*> FLZorvTreeView::selectedFileItems() const
{
    return recordsOf(this, QTreeWidgetItemIterator::Selected);
}

QList<FileItem*> FLZorvTreeView::allFileItems() const
{
    return recordsOf(this, QTreeWidgetItemIterator::All);
}

// An empty name finds nothing, even when a record's file name is empty too. Of several matches the
// topmost row wins.
FileItem* FLZorvTreeView::findByFileName(const QString& name) const
{
    for (FileItem* record : allFileItems()) {
        if (!name.isEmpty() && record->fileName() == name)
            return record;
    }
    return nullptr;
}

FileItem* FLZorvTreeView::findExistingByFileName(const QString& name) const
{
    for (FileItem* record : allFileItems()) {
        // existsNow() is asked only of rows whose name matches, and the search goes on past a
        // match whose file is not there.
        if (record->fileName() == name && record->pc.existsNow())
            return record;
    }
    return nullptr;
}

} // namespace flickwell
