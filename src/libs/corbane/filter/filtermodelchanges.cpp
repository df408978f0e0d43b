// CFilterModel: following the changes of the source.

#include "corbane/filter/filtermodel.h"
#include "corbane/filter/filternode.h"
#include "corbane/filter/grouper.h"
#include "corbane/filter/rowfilter.h"

#include <algorithm>

namespace {

/// Where a child of the root or of a group node stands in the root's tables.
int positionOf(const CFilterNode& parent, int row)
{
    // The tables hold the rows of all groups in one sequence: row 2 of a group whose firstItem is
    // 5 stands at 7. Without groups, row and position are the same.
    return parent.itemGroup() ? parent.itemGroup()->firstItem + row : row;
}

} // namespace

void CFilterModel::connectToSource(QAbstractItemModel* source)
{
    using Source = QAbstractItemModel;
    using Self = CFilterModel;
    connect(source, &Source::dataChanged, this, &Self::onSourceDataChanged);
    connect(source, &Source::rowsAboutToBeInserted, this, &Self::onSourceRowsAboutToBeInserted);
    connect(source, &Source::rowsInserted, this, &Self::onSourceRowsInserted);
    connect(source, &Source::rowsAboutToBeRemoved, this, &Self::onSourceRowsAboutToBeRemoved);
    connect(source, &Source::rowsRemoved, this, &Self::onSourceRowsRemoved);
    // A move is handled as a layout change, because the new source order can alter the place of
    // rows with equal sort values.
    connect(source, &Source::rowsAboutToBeMoved, this, &Self::onSourceLayoutAboutToBeChanged);
    connect(source, &Source::rowsMoved, this, &Self::onSourceLayoutChanged);
    connect(source, &Source::layoutAboutToBeChanged, this, &Self::onSourceLayoutAboutToBeChanged);
    connect(source, &Source::layoutChanged, this, &Self::onSourceLayoutChanged);
    connect(source, &Source::modelAboutToBeReset, this, &Self::onSourceAboutToBeReset);
    connect(source, &Source::modelReset, this, &Self::onSourceReset);
    connect(source, &Source::destroyed, this, &Self::onSourceDestroyed);
}

void CFilterModel::onSourceDestroyed()
{
    setSourceModel(nullptr);
}

void CFilterModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;

    // Child rows stand in source order, so the two corners can be mapped directly and still
    // enclose the same rows. A child without a node is not shown and needs no signal.
    if (topLeft.parent().isValid()) {
        if (nodeForSource(topLeft))
            emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight));
        return;
    }

    // Collected first, because a receiver may rebuild the tree.
    QList<std::pair<QModelIndex, QModelIndex>> ranges;
    // Neighbours in the source may be far apart here or hidden, so one source range can become
    // several signals, or none.
    for (const RowRun& run : runsForSourceRows(topLeft.row(), bottomRight.row())) {
        ranges.append({indexForNode(run.parent->child(run.first), topLeft.column()),
                       indexForNode(run.parent->child(run.last), bottomRight.column())});
    }
    for (const auto& [first, last] : std::as_const(ranges))
        emit dataChanged(first, last);
}

void CFilterModel::onSourceAboutToBeReset()
{
    // The exchange returns the old flag, so the reset is begun once, whether the source announced
    // it or onSourceReset has to make up for that.
    if (!std::exchange(m_resetting, true))
        beginResetModel();
}

void CFilterModel::onSourceReset()
{
    onSourceAboutToBeReset();
    // Only the group filters go, as they refer to groups of the old content. The text and item
    // filters outlive the reset.
    m_filter->clearGroups(-1);
    createMappingTables(true);
    // Cleared before the end is signalled, so that a reset set off by a receiver is begun anew.
    m_resetting = false;
    endResetModel();
}

void CFilterModel::onSourceLayoutAboutToBeChanged()
{
    if (!std::exchange(m_changingLayout, true))
        beginLayoutChange();
}

void CFilterModel::onSourceLayoutChanged()
{
    onSourceLayoutAboutToBeChanged();
    // Cleared first for the same reason as in onSourceReset: a layout change that starts during
    // the rebuild must get its own beginning.
    m_changingLayout = false;
    endLayoutChange(true);
}

// For child rows this opens an insertion that onSourceRowsInserted closes. Both look up the same
// parent node, so begin and end stay paired. The numbers need no mapping, because children are
// neither sorted nor filtered.
void CFilterModel::onSourceRowsAboutToBeInserted(const QModelIndex& sourceParent, int first,
                                                 int last)
{
    // Top-level rows are announced once they are there and the filters can look at them.
    if (const CFilterNode* const parent = nodeForSource(sourceParent))
        beginInsertRows(indexForNode(parent), first, last);
}

void CFilterModel::onSourceRowsInserted(const QModelIndex& sourceParent, int first, int last)
{
    // The cached order lists source row numbers, which no longer fit.
    m_sortCache.clear();
    if (!sourceParent.isValid()) {
        insertTopLevelRows(first, last);
    } else if (CFilterNode* const parent = nodeForSource(sourceParent)) {
        // Ascending, so that each node lands at its final row: for 2 to 4, row 3 goes in after row
        // 2 is in place.
        for (int row = first; row <= last; ++row)
            parent->insertChild(row, createItemNode(row, sourceParent));
        parent->setIdentityTables();
        endInsertRows();
    }
}

// Top-level rows are taken out completely here, while the source can still be read. For child rows
// the removal is only opened, and onSourceRowsRemoved closes it.
void CFilterModel::onSourceRowsAboutToBeRemoved(const QModelIndex& sourceParent, int first,
                                                int last)
{
    if (!sourceParent.isValid())
        removeTopLevelRows(first, last);
    else if (const CFilterNode* const parent = nodeForSource(sourceParent))
        beginRemoveRows(indexForNode(parent), first, last);
}

void CFilterModel::onSourceRowsRemoved(const QModelIndex& sourceParent, int first, int last)
{
    m_sortCache.clear();
    const int count = last - first + 1;
    if (!sourceParent.isValid()) {
        // Renumbered only now, so that every index reads its own item while the removal is
        // being announced.
        m_root->removeSourceRows(first, count);
    } else if (CFilterNode* const parent = nodeForSource(sourceParent)) {
        deleteNodes(*parent, first, count);
        endRemoveRows();
    }
}

bool CFilterModel::insertRows(int row, int count, const QModelIndex& parent)
{
    const QModelIndex sourceParent = mapToSource(parent);
    // A parent without a source index is refused, which covers the top level. A row equal to
    // rowCount is allowed and appends.
    if (!sourceParent.isValid() || row < 0 || count < 1 || row > rowCount(parent))
        return false;
    onSourceRowsAboutToBeInserted(sourceParent, row, row + count - 1);
    onSourceRowsInserted(sourceParent, row, row + count - 1);
    // The handlers above ran as if the source had signalled. The rebuild then replaces their
    // result with what the source really holds.
    rebuild(true);
    return true;
}

bool CFilterModel::removeRows(int row, int count, const QModelIndex& parent)
{
    const QModelIndex sourceParent = mapToSource(parent);
    // The subtraction avoids an overflow of row + count. With 5 rows and row 3, at most 2 can go;
    // a row beyond the end makes the right side negative and is refused too.
    if (!sourceParent.isValid() || row < 0 || count < 1 || count > rowCount(parent) - row)
        return false;
    onSourceRowsAboutToBeRemoved(sourceParent, row, row + count - 1);
    onSourceRowsRemoved(sourceParent, row, row + count - 1);
    rebuild(true);
    return true;
}

/// The rows that show the given top-level source rows, from top to bottom.
QList<CFilterModel::RowRun> CFilterModel::runsForSourceRows(int first, int last) const
{
    QList<int> positions;
    for (int row = first; row <= last; ++row) {
        // A negative position marks a hidden row, which has nothing to announce.
        if (const int position = m_root->sourceToProxy(row); position >= 0)
            positions.append(position);
    }
    // Source order is not display order, and the merging below only compares each row with the one
    // before it.
    std::ranges::sort(positions);

    QList<RowRun> runs;
    for (const int position : std::as_const(positions)) {
        const CFilterNode* const node = nodeAtPosition(position);
        const int row = node->proxyRow();
        // Positions 2, 3 and 7 of a flat list give the runs 2 to 3 and 7 to 7. Positions 2 and 3
        // on either side of a group border stay apart, as their parents differ.
        if (!runs.isEmpty() && runs.back().parent == node->parent() && runs.back().last == row - 1)
            runs.back().last = row;
        else
            runs.append({node->parent(), row, row});
    }
    return runs;
}

void CFilterModel::insertTopLevelRows(int first, int last)
{
    // Makes room in the tables first, so that the rows behind the new ones have their new source
    // numbers before anything is looked up. The new rows count as hidden until appendItems shows
    // them.
    m_root->insertSourceRows(first, last - first + 1);
    m_filter->prepare(*sourceModel());

    QList<int> accepted;
    for (int row = first; row <= last; ++row) {
        if (checkFilter(row, -1))
            accepted.append(row);
    }
    if (m_grouped)
        insertIntoGroups(accepted);
    else
        appendItems(*m_root, accepted);
}

void CFilterModel::insertIntoGroups(const QList<int>& sourceRows)
{
    // Uses the display order, unlike groupRows, because m_groups is already in that order and a
    // new group must find its place in it.
    const corbane::Grouper grouper = grouperFor(m_sortColumn, m_sortOrder);
    QHash<const ItemGroup*, QList<int>> newRows;
    for (const int row : sourceRows) {
        const QVariant value = sourceModel()->index(row, m_sortColumn).data(SortValueRole);
        const ItemGroup* group = grouper.findGroup(m_groups, value);
        if (!group) {
            auto created = grouper.createGroup(m_groups, value);
            group = created.group.get();
            // Moving the unique_ptr hands over ownership but not the object, so `group` stays
            // valid as a hash key.
            insertGroupRow(created.position, std::move(created.group));
        }
        newRows[group].append(row);
    }

    // New group rows were announced empty and are filled here, one insertion per group. Groups
    // without new rows get an empty list, which appendItems ignores.
    for (int row = 0; row < m_root->childCount(); ++row) {
        CFilterNode& groupNode = *m_root->child(row);
        appendItems(groupNode, newRows.value(groupNode.itemGroup()));
    }
}

void CFilterModel::appendItems(CFilterNode& parent, const QList<int>& sourceRows)
{
    if (sourceRows.isEmpty())
        return;
    const int first = parent.childCount();
    const int count = static_cast<int>(sourceRows.size());

    beginInsertRows(indexForNode(&parent), first, first + count - 1);
    for (const int row : sourceRows)
        parent.addChild(createItemNode(row, {}));
    // Must come before the renumbering, although this group's own firstItem would not change: with
    // firstItem 10 and 4 old rows, the new ones start at position 14, and only later groups move
    // back.
    m_root->showRows(positionOf(parent, first), sourceRows);
    if (ItemGroup* const group = parent.itemGroup()) {
        group->itemCount += count;
        corbane::renumberGroups(m_groups);
    }
    endInsertRows();
}

void CFilterModel::insertGroupRow(int row, std::unique_ptr<ItemGroup> group)
{
    beginInsertRows({}, row, row);
    auto node = createNode();
    node->setItemGroup(group.get());
    m_root->insertChild(row, std::move(node));
    // A group has the same index in m_groups as its node has below the root. The node only points
    // to the group, which m_groups owns.
    m_groups.insert(m_groups.begin() + row, std::move(group));
    corbane::renumberGroups(m_groups);
    endInsertRows();
}

void CFilterModel::removeTopLevelRows(int first, int last)
{
    // Noted beforehand, because removing a group row also drops the filter on that group.
    const bool hadGroupFilters = m_filter->hasGroups();

    // From the bottom up, so that the runs still to be removed keep their rows.
    const QList<RowRun> runs = runsForSourceRows(first, last);
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        removeRun(*run);
        // A group is empty only after its topmost run is gone, so no later run refers to the node
        // deleted here. In a flat list the parent is the root, which has no group and stays.
        if (run->parent->itemGroup() && run->parent->childCount() == 0)
            removeGroupRow(run->parent->proxyRow());
    }

    // With the last group filter gone, rows that it hid may show again, which takes a rebuild.
    if (hadGroupFilters && !m_filter->hasGroups())
        emit resetFilterModel();
}

void CFilterModel::removeRun(const RowRun& run)
{
    const int count = run.last - run.first + 1;
    beginRemoveRows(indexForNode(run.parent), run.first, run.last);
    for (int i = 0; i < count; ++i) {
        // Each turn takes the same row, as the next one moves up: rows 2 to 4 are removed as row 2
        // three times. The source number is read before the deletion changes the tables.
        const int sourceRow = m_root->proxyToSource(positionOf(*run.parent, run.first));
        deleteNodes(*run.parent, run.first, 1);
        // The source still holds the row until it has removed it, and the rows below keep
        // their numbers until then: the row stays in the tables as a hidden one.
        m_root->insertSourceRows(sourceRow, 1);
    }
    if (ItemGroup* const group = run.parent->itemGroup()) {
        group->itemCount -= count;
        // Later groups start further up now, and receivers of the end signal must already find the
        // new positions.
        corbane::renumberGroups(m_groups);
    }
    endRemoveRows();
}

void CFilterModel::removeGroupRow(int row)
{
    beginRemoveRows({}, row, row);
    // Needs the group's data, so it comes before the erasure. The node goes before its group too,
    // so that it never points to a destroyed one.
    m_filter->removeGroup(*m_groups[row]);
    deleteNodes(*m_root, row, 1);
    // The group was empty, so the firstItem of the others stays right without renumbering.
    m_groups.erase(m_groups.begin() + row);
    endRemoveRows();
}
