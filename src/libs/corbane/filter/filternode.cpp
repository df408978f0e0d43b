/*
 * Keeps the tree of proxy rows and the two tables that translate between positions and source
 * rows. Adding children leaves the tables alone, while deleting an item also takes its row out of
 * them. For new source rows, insertSourceRows() has to make room before showRows() can make some
 * of them visible. Under grouping an item hangs below its group node, but its table row lies in
 * the root at the group's firstItem plus the item's row, so firstItem must be up to date whenever
 * rows are translated.
 */
#include "corbane/filter/filternode.h"

#include <QLoggingCategory>

#include <algorithm>
#include <numeric>

namespace {

Q_LOGGING_CATEGORY(filterTrace, "kavrel.corbane.filter", QtWarningMsg)

constexpr int kDumpIndentStep = 3;

QString describeNode(const CFilterNode& node, const QModelIndex& sourceIndex)
{
    if (const auto* group = node.itemGroup())
        return QStringLiteral("%1: group \"%2\", %3 items")
            .arg(node.proxyRow())
            .arg(group->name)
            .arg(group->itemCount);
    return QStringLiteral("%1: source row %2 \"%3\"")
        .arg(node.proxyRow())
        .arg(node.sourceRow())
        .arg(sourceIndex.data().toString());
}

} // namespace

CFilterNode* CFilterNode::child(int row) const
{
    return row >= 0 && row < childCount() ? m_children[row].get() : nullptr;
}

void CFilterNode::addChild(std::unique_ptr<CFilterNode> node)
{
    insertChild(childCount(), std::move(node));
}

void CFilterNode::insertChild(int row, std::unique_ptr<CFilterNode> node)
{
    node->m_parent = this;
    m_children.insert(m_children.begin() + row, std::move(node));
    renumberChildren(row);
}

void CFilterNode::deleteChild(int row)
{
    // Read before the erase, which destroys the child.
    const bool wasGroup = m_children[row]->m_itemGroup != nullptr;
    m_children.erase(m_children.begin() + row);
    renumberChildren(row);
    if (wasGroup)
        return;
    // The tables belong to the root, one level above this group node. The group's itemCount and
    // the firstItem of later groups are not adjusted here.
    if (m_itemGroup)
        m_parent->removeIndexFromTables(m_itemGroup->firstItem + row);
    else
        removeIndexFromTables(row);
}

void CFilterNode::dumpTree(int indent, const QModelIndex& parent, QAbstractItemModel* model) const
{
    if (!filterTrace().isDebugEnabled() || !model)
        return;
    const int childIndent = indent + kDumpIndentStep;
    for (const auto& child : m_children) {
        // A group node has no source row: its items lie under the same source parent as itself.
        const int sourceRow = child->sourceRow();
        const QModelIndex sourceIndex =
            sourceRow >= 0 ? model->index(sourceRow, 0, parent) : QModelIndex();
        qCDebug(filterTrace).noquote()
            << QString(childIndent, u' ') + describeNode(*child, sourceIndex);
        child->dumpTree(childIndent, sourceRow >= 0 ? sourceIndex : parent, model);
    }
}

int CFilterNode::sourceRow() const
{
    if (!m_parent || m_itemGroup)
        return -1;
    // With firstItem 4, the item in row 1 of the group is at position 5 of the root's table.
    if (const auto* group = m_parent->m_itemGroup)
        return m_parent->m_parent->proxyToSource(group->firstItem + m_proxyRow);
    return m_parent->proxyToSource(m_proxyRow);
}

void CFilterNode::setIdentityTables()
{
    // Every source row is visible afterwards; three children give {0, 1, 2} in both tables.
    m_sorted.resize(childCount());
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    m_reverse = m_sorted;
}

void CFilterNode::insertSourceRows(int first, int count)
{
    // Most rows arrive at the end, where no row changes its number.
    if (first < m_reverse.size()) {
        for (int& row : m_sorted)
            row += row >= first ? count : 0;
    }
    // Two rows inserted at 1 turn sorted {2, 0, 1} into {4, 0, 3}, and reverse {1, 2, 0} into {1,
    // -1, -1, 2, 0}.
    m_reverse.insert(first, count, -1);
}

void CFilterNode::removeSourceRows(int first, int count)
{
    // Nothing is taken out of m_sorted, which is why the rows must be hidden: a visible one would
    // stay there with a wrong number.
    m_reverse.remove(first, count);
    if (first < m_reverse.size()) {
        for (int& row : m_sorted)
            row -= row >= first ? count : 0;
    }
}

void CFilterNode::showRows(int position, const QList<int>& sourceRows)
{
    m_sorted.insert(position, sourceRows.size(), -1);
    std::ranges::copy(sourceRows, m_sorted.begin() + position);
    // Later positions have all moved up, so reverse is rewritten from here to the end. Earlier
    // entries still hold.
    updateReverse(position);
}

void CFilterNode::removeIndexFromTables(int position)
{
    // Position 0 of sorted {2, 0, 1} is source row 2. Sorted becomes {0, 1}, and reverse goes from
    // {1, 2, 0} to {0, 1}. Hidden rows keep their -1, as it is never above a position.
    const int sourceRow = m_sorted.takeAt(position);
    for (int& row : m_sorted)
        row -= row > sourceRow ? 1 : 0;
    m_reverse.removeAt(sourceRow);
    for (int& row : m_reverse)
        row -= row > position ? 1 : 0;
}

void CFilterNode::renumberChildren(int firstRow)
{
    for (int row = firstRow; row < childCount(); ++row)
        m_children[row]->m_proxyRow = row;
}

void CFilterNode::updateReverse(int firstPosition)
{
    // data() detaches the list once, before the loop; after setIdentityTables() it may still share
    // its memory with m_sorted.
    int* const reverse = m_reverse.data();
    for (int position = firstPosition; position < m_sorted.size(); ++position)
        reverse[m_sorted.at(position)] = position;
}
