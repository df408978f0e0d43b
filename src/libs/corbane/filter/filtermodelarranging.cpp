// CFilterModel: sorting, grouping and filtering.

#include "corbane/filter/displaytext.h"
#include "corbane/filter/filtermodel.h"
#include "corbane/filter/grouper.h"
#include "corbane/filter/rowfilter.h"
#include "corbane/filter/sortkeys.h"

#include <QScopedValueRollback>

#include <algorithm>

// Orders, groups and filters lists of source row numbers for the node tree that a rebuild makes
// from them. Sorting and grouping are ascending throughout, and a descending display is the result
// turned round. Whether a row shows is up to m_filter, which must be prepared for the source
// before checkFilter is asked about its rows. The setters only store a new state: sorting and the
// item filter then rebuild at once, the text filter waits for its timer, and group filters go
// through resetFilterModel.
void CFilterModel::sort(int column, Qt::SortOrder order)
{
    beginLayoutChange();
    m_sortColumn = column;
    m_sortOrder = order;
    endLayoutChange(true);
}

bool CFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Set only while sortRows is running. When the prepared keys have no answer for a pair, the
    // comparison falls through to the values of SortValueRole.
    if (m_sortKeys) {
        if (const auto answer = m_sortKeys->lessThan(left, right))
            return *answer;
    }
    return corbane::valueLessThan(left.data(SortValueRole), right.data(SortValueRole), m_grouped);
}

/// Orders two top-level source rows by the model's comparison, always ascending: the negated
/// comparison would not be a strict ordering. A descending order is the ascending one reversed.
class CFilterModel::RowLessThan
{
public:
    RowLessThan(const corbane::SortKeys& keys, const CFilterModel& model)
        : m_keys(keys)
        , m_model(model)
    {}

    bool operator()(int leftRow, int rightRow) const
    {
        return m_model.lessThan(m_keys.index(leftRow), m_keys.index(rightRow));
    }

private:
    const corbane::SortKeys& m_keys;
    const CFilterModel& m_model;
};

/// Ascending and stable.
void CFilterModel::sortRows(QList<int>& rows, int column)
{
    if (column < 0 || column >= columnCount())
        return;
    const corbane::SortKeys keys(*sourceModel(), column, m_grouped);
    // Declared after the keys, so it is undone before they are destroyed, and m_sortKeys never
    // points to dead keys, even if a comparison throws.
    const QScopedValueRollback<const corbane::SortKeys*> sorting(m_sortKeys, &keys);
    std::stable_sort(rows.begin(), rows.end(), RowLessThan(keys, *this));
}

void CFilterModel::enableGrouping(bool enabled)
{
    // Only the wish is stored here. m_grouped follows in the rebuild that sort() sets off, because
    // until then the tree still has its old shape.
    m_wantsGroups = enabled;
    sort(m_sortColumn, m_sortOrder);
}

QList<CFilterModel::ItemGroup> CFilterModel::groupsForColumn(int column)
{
    if (!sourceModel())
        return {};

    // Works on a list of its own and leaves m_groups and the tree alone, so it can be asked about
    // a column other than the sort column.
    QList<int> rows = allSourceRows();
    sortRows(rows, column);
    m_filter->prepare(*sourceModel());

    QList<ItemGroup> groups;
    // The column is passed twice: it is grouped, and its own group filters are left out. Otherwise
    // a filter on one group would hide the others from the answer.
    for (const auto& group : groupRows(rows, column, column))
        groups.append(*group);
    if (m_sortOrder == Qt::DescendingOrder)
        std::ranges::reverse(groups);
    return groups;
}

void CFilterModel::setTodayProvider(std::function<QDate()> today)
{
    m_today = std::move(today);
}

void CFilterModel::createGroups(QList<int>& rows)
{
    // The assignment destroys the former ItemGroup objects, so pointers to them are dead from here
    // on.
    m_groups = groupRows(rows, m_sortColumn, -1);
}

corbane::Grouper CFilterModel::grouperFor(int column, Qt::SortOrder order) const
{
    return {column, corbane::columnType(*sourceModel(), column), order, m_today()};
}

/// checkFilter's answers by source row. Going through the source in its own order is much kinder
/// to the processor's caches than going through it sorted.
std::vector<bool> CFilterModel::checkAllRows(int unfilteredColumn)
{
    std::vector<bool> passes(sourceModel()->rowCount());
    for (int row = 0; row < std::ssize(passes); ++row)
        passes[row] = checkFilter(row, unfilteredColumn);
    return passes;
}

/// The groups of `column` in ascending order. Leaves in `rows` the rows that pass the filters,
/// group after group and otherwise in the order given.
CFilterModel::GroupList CFilterModel::groupRows(QList<int>& rows, int column, int unfilteredColumn)
{
    corbane::Grouper grouper = grouperFor(column, Qt::AscendingOrder);
    const std::vector<bool> passes = checkAllRows(unfilteredColumn);
    std::vector<QVariant> keys(passes.size());
    // Like the filter answers, the keys are stored by source row number, not by position in the
    // sorted list.
    for (int row = 0; row < std::ssize(keys); ++row)
        keys[row] = grouper.groupKey(sourceModel()->index(row, column).data(SortValueRole));

    GroupList groups;
    // Group pointers can serve as hash keys because each ItemGroup is on the heap: it stays put
    // when the vector of groups grows.
    QHash<const ItemGroup*, QList<int>> shownRows;
    for (const int row : std::as_const(rows)) {
        // Hidden rows count too, so that filtering does not change the letter ranges.
        const ItemGroup* const group = grouper.addToGroup(groups, keys[row]);
        if (passes[row])
            shownRows[group].append(row);
    }

    // With rows {4, 1, 3, 0}, 4 and 3 in the first group, 1 and 0 in the second and row 0 hidden,
    // this yields {4, 3, 1} and the counts 2 and 1.
    rows.clear();
    for (const auto& group : groups) {
        const QList<int> members = shownRows.value(group.get());
        group->itemCount = static_cast<int>(members.size());
        rows.append(members);
    }
    // An empty group stays if a group filter names it, so that the filtered group does not vanish
    // from the list.
    std::erase_if(groups, [this](const auto& group) {
        return group->itemCount == 0 && !hasGroupFilter(*group);
    });
    corbane::renumberGroups(groups);
    return groups;
}

bool CFilterModel::checkFilter(int sourceRow, int column)
{
    const QAbstractItemModel* const source = sourceModel();
    return source && m_filter->accepts(*source, sourceRow, column);
}

void CFilterModel::setFilterString(const QString& text)
{
    m_filter->setText(text);
    // Starting a running timer begins its wait again, so quick typing ends in one rebuild.
    m_filterTimer.start();
}

void CFilterModel::setFilteredColumns(const QList<int>& columns)
{
    m_filter->setTextColumns(columns);
}

void CFilterModel::addItemFilter(const QStringList& keys)
{
    clearGroupFilters(-1);
    m_filter->setItemKeys(keys);
    onResetFilterModel();
}

void CFilterModel::clearItemFilter()
{
    // Without this check, a call with no item filter set would still drop the group filters and
    // rebuild.
    if (m_filter->hasItemKeys())
        addItemFilter({});
}

void CFilterModel::addGroupFilter(const ItemGroup& group)
{
    m_filter->addGroup(group);
    emit resetFilterModel();
}

void CFilterModel::removeGroupFilter(const ItemGroup& group)
{
    if (m_filter->removeGroup(group))
        emit resetFilterModel();
}

bool CFilterModel::hasGroupFilter(const ItemGroup& group) const
{
    return m_filter->hasGroup(group);
}

bool CFilterModel::hasGroupFilter(int column) const
{
    return m_filter->hasGroups(column);
}

void CFilterModel::clearGroupFilters(int column)
{
    if (!m_filter->hasGroups())
        return;
    m_filter->clearGroups(column);
    emit resetFilterModel();
}

void CFilterModel::onResetFilterModel()
{
    rebuild(true);
}

void CFilterModel::onFilterContent()
{
    // Drops a pending timeout, since this call already applies the latest text. The order of the
    // rows does not depend on the text, hence no new sort.
    m_filterTimer.stop();
    rebuild(false);
    emit Sig_contentFiltered();
}
