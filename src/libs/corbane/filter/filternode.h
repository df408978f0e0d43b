#pragma once

#include "corbane/filter/filtermodel.h"

#include <memory>
#include <vector>

/// One row of a CFilterModel, or its root.
///
/// A node with children maps them to source rows with two tables: `sorted` (position to source
/// row) and `reverse` (source row to position, -1 for a hidden row). Group nodes have no tables:
/// their items are a slice of the root's.
class KAVREL_EXPORT CFilterNode
{
public:
    using Children = std::vector<std::unique_ptr<CFilterNode>>;

    CFilterNode() = default;
    Q_DISABLE_COPY_MOVE(CFilterNode)

    CFilterNode* parent() const { return m_parent; }
    void setParent(CFilterNode* parent) { m_parent = parent; }
    /// -1 until the node has a place under its parent.
    int proxyRow() const { return m_proxyRow; }
    void setProxyRow(int row) { m_proxyRow = row; }
    /// The node's place in the model's list of all nodes; -1 until it has one.
    int allFilterNodesPos() const { return m_allFilterNodesPos; }
    void setAllFilterNodesPos(int position) { m_allFilterNodesPos = position; }

    /// Set only on group nodes; the model owns the group.
    CFilterModel::ItemGroup* itemGroup() const { return m_itemGroup; }
    void setItemGroup(CFilterModel::ItemGroup* group) { m_itemGroup = group; }

    /// Null when there is no such row.
    CFilterNode* child(int row) const;
    int childCount() const { return static_cast<int>(m_children.size()); }

    /// These keep every child's proxy row equal to its position and leave the tables alone.
    void addChild(std::unique_ptr<CFilterNode> node);
    void insertChild(int row, std::unique_ptr<CFilterNode> node);
    /// Deletes the child with its subtree and renumbers the children after it. The row of an item
    /// leaves the tables that hold it: the root's for an item under a group node, else this
    /// node's own. A group node holds no table rows, so deleting one leaves the tables alone.
    void deleteChild(int row);

    /// Walks the subtree for diagnosis and changes nothing. Each node below this one is a debug
    /// line of the category "kavrel.corbane.filter", which is off unless the logging rules enable
    /// it: `indent` blanks, three more for each level, then the node's proxy and source rows and
    /// the text of the source row, looked up in `model` under `parent`.
    void dumpTree(int indent, const QModelIndex& parent, QAbstractItemModel* model) const;

    /// -1 for the root and for group nodes.
    int sourceRow() const;
    /// Both answer -1 for a row outside their table.
    int proxyToSource(int position) const { return m_sorted.value(position, -1); }
    int sourceToProxy(int sourceRow) const { return m_reverse.value(sourceRow, -1); }

    /// Position to source row.
    const QList<int>& sorted() const { return m_sorted; }
    void setSorted(const QList<int>& sorted) { m_sorted = sorted; }
    /// Source row to position, -1 for a hidden row.
    const QList<int>& reverse() const { return m_reverse; }
    void setReverse(const QList<int>& reverse) { m_reverse = reverse; }
    /// Maps every child to the source row of the same number.
    void setIdentityTables();
    /// Renumbers the source rows around new ones, which start hidden.
    void insertSourceRows(int first, int count);
    /// Renumbers the source rows around ones that have gone; those must be hidden.
    void removeSourceRows(int first, int count);
    void showRows(int position, const QList<int>& sourceRows);

private:
    /// Takes the row at `position` out of both tables; the source rows and positions above it
    /// close up.
    void removeIndexFromTables(int position);
    void renumberChildren(int firstRow);
    void updateReverse(int firstPosition);

    CFilterNode* m_parent = nullptr;
    CFilterModel::ItemGroup* m_itemGroup = nullptr;
    int m_proxyRow = -1;
    int m_allFilterNodesPos = -1;
    QList<int> m_reverse;
    QList<int> m_sorted;
    Children m_children;
};
