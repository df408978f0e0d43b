#pragma once

#include "corbane/filter/listroles.h"
#include "platform/export.h"

#include <QAbstractProxyModel>
#include <QDate>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CFilterNode;

namespace corbane {
class Grouper;
class RowFilter;
class SortKeys;
} // namespace corbane

/// Shows the top-level rows of a source model sorted, filtered and, on request, under group rows.
/// The source describes its columns and values through the roles of listroles.h. Child rows of a
/// hierarchical source are shown as they are.
///
/// Rows move only in a rebuild (sorting, grouping, a filter change, a layout change or reset of
/// the source). An edited row stays where it is, and a new one joins the end of the list or of its
/// group. A rebuild is announced as a layout change, also when it hides rows.
class KAVREL_EXPORT CFilterModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    /// The answers to ColumnTypeRole. Any other value counts as text.
    enum GroupingType {
        GroupingText = 1,
        GroupingDate = 2,
        GroupingDateTime = 3,
        GroupingSystemDateTime = 4,
        GroupingSize = 5,
        GroupingEnum = 6,
    };

    struct ItemGroup
    {
        int groupingType = 0;
        int column = 0;
        QString name;
        QVariant lowerBound; ///< Inclusive, invalid when open. For text: the group's letters.
        QVariant upperBound; ///< Exclusive, invalid when open.
        int itemCount = 0;
        int firstItem = 0; ///< Position of the group's first row among all rows shown.
    };
    using GroupList = std::vector<std::unique_ptr<ItemGroup>>;

    /// The selection that was made last in any list. While it is one of this model's, it is what
    /// Qt::AccessibleTextRole reads out.
    static QPointer<QItemSelectionModel> activeSelectionModel;

    explicit CFilterModel(QObject* parent = nullptr);
    ~CFilterModel() override;

    void setSourceModel(QAbstractItemModel* source) override;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder getSortOrder() const { return m_sortOrder; }
    /// Takes effect with the next rebuild.
    void setSortOrder(Qt::SortOrder order) { m_sortOrder = order; }

    /// Groups by the sort column.
    void enableGrouping(bool enabled);
    bool isGrouped() const { return m_grouped; }
    /// The groups that `column` has under every filter but its own, in display order.
    QList<ItemGroup> groupsForColumn(int column);
    /// Replaces the calendar that "Today" and the other date groups go by.
    void setTodayProvider(std::function<QDate()> today);

    /// Keeps the rows that show `text` in a filtered column, 150 ms after the last call.
    void setFilterString(const QString& text);
    /// The columns that the text filter searches; none means all.
    void setFilteredColumns(const QList<int>& columns);

    /// Keeps the rows whose ItemFilterRole is among `keys`, at once, and drops the group filters.
    void addItemFilter(const QStringList& keys);
    void clearItemFilter();

    /// A row must lie in one filtered group of every filtered column. Groups are told apart by
    /// column and name. Changes take effect in the next turn of the event loop.
    void addGroupFilter(const ItemGroup& group);
    void removeGroupFilter(const ItemGroup& group);
    bool hasGroupFilter(const ItemGroup& group) const;
    bool hasGroupFilter(int column) const;
    /// Column -1 stands for all columns.
    void clearGroupFilters(int column);

    using QObject::parent;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& index) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QModelIndex buddy(const QModelIndex& index) const override;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchStartsWith
                                                 | Qt::MatchWrap) const override;

    /// These two never change the source: they announce the change below an item and then read the
    /// source again. At the top level they answer false.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

signals:
    void resetFilterModel();
    /// The text filter has been applied.
    void Sig_contentFiltered();

public slots:
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onSourceAboutToBeReset();
    void onSourceReset();
    void onSourceLayoutAboutToBeChanged();
    void onSourceLayoutChanged();
    void onSourceRowsAboutToBeInserted(const QModelIndex& sourceParent, int first, int last);
    void onSourceRowsInserted(const QModelIndex& sourceParent, int first, int last);
    void onSourceRowsAboutToBeRemoved(const QModelIndex& sourceParent, int first, int last);
    void onSourceRowsRemoved(const QModelIndex& sourceParent, int first, int last);
    void onResetFilterModel();
    void onFilterContent();

protected:
    /// Compares two source indexes by SortValueRole.
    virtual bool lessThan(const QModelIndex& left, const QModelIndex& right) const;
    /// Makes the groups of the sort column from the source rows in `rows`, and leaves there the
    /// rows that pass the filters, group after group.
    virtual void createGroups(QList<int>& rows);
    /// Whether a source row passes every filter but the group filters of `column` (-1: none).
    virtual bool checkFilter(int sourceRow, int column);

private:
    class RowLessThan;

    /// Neighbouring rows below one node.
    struct RowRun
    {
        CFilterNode* parent;
        int first;
        int last;
    };

    // The node tree: filtermodel.cpp
    CFilterNode* getFilterNode(const QModelIndex& index) const;
    CFilterNode* nodeForSource(const QModelIndex& sourceIndex) const;
    CFilterNode* nodeAtPosition(int position) const;
    QModelIndex indexForNode(const CFilterNode* node, int column = 0) const;
    std::unique_ptr<CFilterNode> createNode();
    std::unique_ptr<CFilterNode> createItemNode(int sourceRow, const QModelIndex& sourceParent);
    void createChildNodes(CFilterNode& node, const QModelIndex& sourceIndex);
    void deleteNodes(CFilterNode& parent, int row, int count);
    void createMappingTables(bool resort);
    void createGroupedNodes(QList<int>& rows);
    void createFlatNodes(QList<int>& rows);
    QList<int> allSourceRows() const;
    void rebuild(bool resort);
    void beginLayoutChange();
    void endLayoutChange(bool resort);
    void storePersistentIndexes();
    void restorePersistentIndexes();

    // Sorting, grouping and filtering: filtermodelarranging.cpp
    void sortRows(QList<int>& rows, int column);
    corbane::Grouper grouperFor(int column, Qt::SortOrder order) const;
    std::vector<bool> checkAllRows(int unfilteredColumn);
    GroupList groupRows(QList<int>& rows, int column, int unfilteredColumn);

    // Data: filtermodeldata.cpp
    bool isGroupRow(const QModelIndex& index) const;
    QString spokenSelection() const;

    // Following the source: filtermodelchanges.cpp
    void connectToSource(QAbstractItemModel* source);
    void onSourceDestroyed();
    QList<RowRun> runsForSourceRows(int first, int last) const;
    void insertTopLevelRows(int first, int last);
    void insertIntoGroups(const QList<int>& sourceRows);
    void appendItems(CFilterNode& parent, const QList<int>& sourceRows);
    void insertGroupRow(int row, std::unique_ptr<ItemGroup> group);
    void removeTopLevelRows(int first, int last);
    void removeRun(const RowRun& run);
    void removeGroupRow(int row);

    GroupList m_groups;
    bool m_grouped = false;
    /// Becomes m_grouped with the next rebuild, so that the flag always describes the tree.
    bool m_wantsGroups = false;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<std::pair<QModelIndex, QPersistentModelIndex>> m_storedSourceIndexes;
    QList<std::pair<QModelIndex, QString>> m_storedGroupIndexes;
    std::unique_ptr<CFilterNode> m_root;
    /// Every node made since the last rebuild, null once deleted. A node's position here is the
    /// internal id of its indexes.
    std::vector<CFilterNode*> m_allFilterNodes;
    std::unique_ptr<corbane::RowFilter> m_filter;
    QTimer m_filterTimer;
    /// All source rows as last sorted; empty once rows have come or gone.
    QList<int> m_sortCache;
    /// Set only while rows are being sorted.
    const corbane::SortKeys* m_sortKeys = nullptr;
    std::function<QDate()> m_today = &QDate::currentDate;
    /// Whether the source has announced a reset or layout change; not every source does.
    bool m_resetting = false;
    bool m_changingLayout = false;
};
