/*
 * Presents a source model filtered, sorted and, if wanted, grouped, through a tree of nodes of its
 * own. createMappingTables builds that tree, and the root's two tables translate between source
 * rows and positions. An index carries the position of its node in m_allFilterNodes, where
 * getFilterNode looks it up. In a flat tree the top-level nodes are items; in a grouped one they
 * are groups, with the items below. A rebuild has to store the persistent indexes, build the tree
 * and restore them, in this order, which beginLayoutChange and endLayoutChange do.
 */
#include "corbane/filter/filtermodel.h"

#include "corbane/filter/filternode.h"
#include "corbane/filter/grouper.h"
#include "corbane/filter/rowfilter.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int kFilterDelayMs = 150;

void forgetSubtree(std::vector<CFilterNode*>& allNodes, const CFilterNode& node)
{
    // The slot is emptied, not erased, because the later nodes are known by their positions in
    // this list.
    allNodes[node.allFilterNodesPos()] = nullptr;
    for (int row = 0; row < node.childCount(); ++row)
        forgetSubtree(allNodes, *node.child(row));
}

/// Source row to position for the rows of `sorted`, out of `sourceRowCount` rows.
QList<int> reverseTable(const QList<int>& sorted, int sourceRowCount)
{
    // Rows that are filtered out keep -1: with 4 source rows, the sorted rows 2, 0 give 1, -1, 0,
    // -1.
    QList<int> reverse(sourceRowCount, -1);
    for (int position = 0; position < sorted.size(); ++position)
        reverse[sorted.at(position)] = position;
    return reverse;
}

} // namespace

QPointer<QItemSelectionModel> CFilterModel::activeSelectionModel;

CFilterModel::CFilterModel(QObject* parent)
    : QAbstractProxyModel(parent)
    , m_filter(std::make_unique<corbane::RowFilter>())
{
    m_root = createNode();
    m_filterTimer.setInterval(kFilterDelayMs);
    connect(&m_filterTimer, &QTimer::timeout, this, &CFilterModel::onFilterContent);
    // Queued, so the reset runs from the event loop and not in the middle of the code that emits
    // the signal.
    connect(this, &CFilterModel::resetFilterModel, this, &CFilterModel::onResetFilterModel,
            Qt::QueuedConnection);
}

CFilterModel::~CFilterModel() = default;

void CFilterModel::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // Setting the same source again connects nothing twice, but still rebuilds the tree.
    if (source != sourceModel()) {
        if (sourceModel())
            sourceModel()->disconnect(this);
        QAbstractProxyModel::setSourceModel(source);
        if (source)
            connectToSource(source);
    }
    // The remembered order belongs to the old rows. Without it the rows appear in source order
    // until the next sort.
    m_sortCache.clear();
    createMappingTables(false);
    endResetModel();
}

QModelIndex CFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    const CFilterNode* const node = parent.isValid() ? getFilterNode(parent) : m_root.get();
    if (!node || column < 0)
        return {};
    return indexForNode(node->child(row), column);
}

QModelIndex CFilterModel::parent(const QModelIndex& index) const
{
    const CFilterNode* const node = getFilterNode(index);
    return node ? indexForNode(node->parent()) : QModelIndex();
}

int CFilterModel::rowCount(const QModelIndex& parent) const
{
    const CFilterNode* const node = parent.isValid() ? getFilterNode(parent) : m_root.get();
    return node ? node->childCount() : 0;
}

int CFilterModel::columnCount(const QModelIndex&) const
{
    return sourceModel() ? sourceModel()->columnCount() : 0;
}

bool CFilterModel::hasChildren(const QModelIndex& parent) const
{
    // With groups the top level claims to have children even when the filter leaves none.
    if (m_grouped && !parent.isValid())
        return true;
    return sourceModel() && sourceModel()->hasChildren(mapToSource(parent));
}

QModelIndex CFilterModel::mapToSource(const QModelIndex& index) const
{
    const CFilterNode* const node = getFilterNode(index);
    const int sourceRow = node ? node->sourceRow() : -1;
    if (sourceRow < 0 || !sourceModel())
        return {};
    // Maps the parents first, up to the top. A parent without a source row, as a group is, maps to
    // the invalid index, which is the source's top level.
    return sourceModel()->index(sourceRow, index.column(),
                                mapToSource(indexForNode(node->parent())));
}

QModelIndex CFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    return indexForNode(nodeForSource(sourceIndex), sourceIndex.column());
}

CFilterNode* CFilterModel::getFilterNode(const QModelIndex& index) const
{
    // Also rejects indexes of other models and the invalid index, whose model is null. The slot of
    // a deleted row gives null as well.
    if (index.model() != this || index.internalId() >= m_allFilterNodes.size())
        return nullptr;
    return m_allFilterNodes[index.internalId()];
}

/// Null for the invalid index and for a hidden row.
CFilterNode* CFilterModel::nodeForSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return nullptr;
    const QModelIndex sourceParent = sourceIndex.parent();
    // The root's table counts positions across all groups, so the group has to be found first.
    // Deeper rows use the table of their own parent.
    if (!sourceParent.isValid())
        return nodeAtPosition(m_root->sourceToProxy(sourceIndex.row()));
    const CFilterNode* const parent = nodeForSource(sourceParent);
    return parent ? parent->child(parent->sourceToProxy(sourceIndex.row())) : nullptr;
}

/// The item at a position of the root's tables.
CFilterNode* CFilterModel::nodeAtPosition(int position) const
{
    if (m_groups.empty())
        return m_root->child(position);
    // Finds the first group that ends behind the position, which needs the groups in order of
    // firstItem. With groups of 3 and 2 items, position 4 skips the first, as 0 + 3 <= 4, and
    // becomes child 4 - 3 = 1 of the second.
    const auto group = std::ranges::partition_point(m_groups, [position](const auto& candidate) {
        return candidate->firstItem + candidate->itemCount <= position;
    });
    const CFilterNode* const groupNode = m_root->child(static_cast<int>(group - m_groups.begin()));
    // The search may end behind the last group, so groupNode is tested before `group` is read.
    return groupNode ? groupNode->child(position - (*group)->firstItem) : nullptr;
}

QModelIndex CFilterModel::indexForNode(const CFilterNode* node, int column) const
{
    if (!node || node == m_root.get())
        return {};
    // With a position instead of a pointer, an index of a deleted row finds an empty slot and not
    // freed memory.
    return createIndex(node->proxyRow(), column, quintptr(node->allFilterNodesPos()));
}

std::unique_ptr<CFilterNode> CFilterModel::createNode()
{
    auto node = std::make_unique<CFilterNode>();
    // The size before the append is the slot that the node gets.
    node->setAllFilterNodesPos(static_cast<int>(m_allFilterNodes.size()));
    m_allFilterNodes.push_back(node.get());
    return node;
}

std::unique_ptr<CFilterNode> CFilterModel::createItemNode(int sourceRow,
                                                          const QModelIndex& sourceParent)
{
    auto node = createNode();
    createChildNodes(*node, sourceModel()->index(sourceRow, 0, sourceParent));
    return node;
}

void CFilterModel::createChildNodes(CFilterNode& node, const QModelIndex& sourceIndex)
{
    // To the source the invalid index means its top level. Without the first test, a node for a
    // missing row would get all source rows as children.
    if (!sourceIndex.isValid() || !sourceModel()->hasChildren(sourceIndex))
        return;
    const int count = sourceModel()->rowCount(sourceIndex);
    for (int row = 0; row < count; ++row)
        node.addChild(createItemNode(row, sourceIndex));
    // Rows below the top level are neither sorted nor filtered, so row and position are the same.
    node.setIdentityTables();
}

void CFilterModel::deleteNodes(CFilterNode& parent, int row, int count)
{
    for (int i = 0; i < count; ++i) {
        // Needs the node alive, so it comes before the deletion. The following row then moves up,
        // which is why `row` stays the same.
        forgetSubtree(m_allFilterNodes, *parent.child(row));
        parent.deleteChild(row);
    }
}

/// Builds the whole tree anew. Without `resort` the rows keep the order of the last sort, as long
/// as that is known.
void CFilterModel::createMappingTables(bool resort)
{
    // The list of plain pointers is emptied before the old nodes go, and the old tree goes before
    // the groups that its nodes point to.
    m_allFilterNodes.clear();
    m_root = createNode();
    m_groups.clear();
    m_grouped = m_wantsGroups;
    if (!sourceModel())
        return;

    QList<int> rows = resort || m_sortCache.isEmpty() ? allSourceRows() : m_sortCache;
    if (resort) {
        sortRows(rows, m_sortColumn);
        // Groups are always formed in ascending order and turned round afterwards.
        if (!m_grouped && m_sortOrder == Qt::DescendingOrder)
            std::ranges::reverse(rows);
        // Remembered before filtering, so hidden rows return to their place when the filter lets
        // them through. A flat order is stored with its direction, a grouped one ascending, so a
        // change of direction or grouping needs a new sort.
        m_sortCache = rows;
    }

    m_filter->prepare(*sourceModel());
    if (m_grouped)
        createGroupedNodes(rows);
    else
        createFlatNodes(rows);
    // Only now do `rows` match the tree, since the functions above filter, group or reverse them
    // in place.
    m_root->setSorted(rows);
    m_root->setReverse(reverseTable(rows, sourceModel()->rowCount()));
}

void CFilterModel::createGroupedNodes(QList<int>& rows)
{
    createGroups(rows);
    if (m_sortOrder == Qt::DescendingOrder) {
        // Groups and rows are turned round together, but firstItem still has the old values, hence
        // the renumbering before the loop reads it. After 3 rows of a and 2 of b, b has to start
        // at 0 and a at 2.
        std::ranges::reverse(m_groups);
        std::ranges::reverse(rows);
        corbane::renumberGroups(m_groups);
    }

    for (const auto& group : m_groups) {
        auto groupNode = createNode();
        groupNode->setItemGroup(group.get());
        for (int item = 0; item < group->itemCount; ++item)
            groupNode->addChild(createItemNode(rows.value(group->firstItem + item, -1), {}));
        m_root->addChild(std::move(groupNode));
    }
}

void CFilterModel::createFlatNodes(QList<int>& rows)
{
    // Has to hold an entry for each source row, as it is indexed by source row and not by
    // position.
    const std::vector<bool> passes = checkAllRows(-1);
    rows.removeIf([&](int row) { return !passes[row]; });
    for (const int row : std::as_const(rows))
        m_root->addChild(createItemNode(row, {}));
}

QList<int> CFilterModel::allSourceRows() const
{
    QList<int> rows(sourceModel()->rowCount());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

void CFilterModel::rebuild(bool resort)
{
    beginLayoutChange();
    endLayoutChange(resort);
}

void CFilterModel::beginLayoutChange()
{
    // Without the hint a header view would follow its sections through the first row, and lose
    // their widths and visibility whenever that row is hidden or is a group row.
    emit layoutAboutToBeChanged({}, VerticalSortHint);
    // Comes after the signal, because views may create persistent indexes in response to it, and
    // those have to be stored too.
    storePersistentIndexes();
}

void CFilterModel::endLayoutChange(bool resort)
{
    createMappingTables(resort);
    // Has to precede the signal below, as views read their persistent indexes when they receive
    // it.
    restorePersistentIndexes();
    emit layoutChanged({}, VerticalSortHint);
}

void CFilterModel::storePersistentIndexes()
{
    m_storedSourceIndexes.clear();
    m_storedGroupIndexes.clear();
    for (const QModelIndex& index : persistentIndexList()) {
        const CFilterNode* const node = getFilterNode(index);
        // A group row has no source index to return to, so it is remembered by its name.
        if (node && node->itemGroup())
            m_storedGroupIndexes.append({index, node->itemGroup()->name});
        else
            m_storedSourceIndexes.append({index, mapToSource(index)});
    }
}

void CFilterModel::restorePersistentIndexes()
{
    QModelIndexList from;
    QModelIndexList to;
    for (const auto& [oldIndex, sourceIndex] : std::exchange(m_storedSourceIndexes, {})) {
        from.append(oldIndex);
        // A row that the filter now hides gives the invalid index, so a selection or current row
        // on it is lost.
        to.append(mapFromSource(sourceIndex));
    }
    for (const auto& [oldIndex, name] : std::exchange(m_storedGroupIndexes, {})) {
        const auto group = std::ranges::find(m_groups, name, &ItemGroup::name);
        from.append(oldIndex);
        // Each column of a group row keeps its own index: moved to the first column, a
        // selection's end would become a second index of the row that a view keeps open.
        to.append(group == m_groups.end()
                      ? QModelIndex()
                      : index(static_cast<int>(group - m_groups.begin()), oldIndex.column()));
    }
    // All indexes change in one call. One by one, an index that was already moved could equal an
    // old one still waiting, and be moved twice.
    changePersistentIndexList(from, to);
}
