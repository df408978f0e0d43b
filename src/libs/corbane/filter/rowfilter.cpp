/*
 * Decides which source rows are shown. A row must pass the item keys, the group filters and the
 * text search, asked in that order until one refuses. The text search uses the columns stored by
 * prepare(), so prepare() has to run again after the text columns or the source's columns change.
 */
#include "corbane/filter/rowfilter.h"

#include "corbane/filter/displaytext.h"
#include "corbane/filter/grouper.h"

#include <algorithm>

namespace corbane {

bool RowFilter::removeGroup(const ItemGroup& group)
{
    // Without this check, operator[] below would add an empty list for a column that has no
    // filter.
    if (!hasGroup(group))
        return false;
    QList<ItemGroup>& groups = m_groupFilters[group.column];
    groups.removeIf([&](const ItemGroup& filter) { return filter.name == group.name; });
    // An empty list would make hasGroups() report a filter and matchesGroups() refuse every row.
    if (groups.isEmpty())
        m_groupFilters.remove(group.column);
    return true;
}

void RowFilter::clearGroups(int column)
{
    if (column == -1)
        m_groupFilters.clear();
    else
        m_groupFilters.remove(column);
}

bool RowFilter::hasGroup(const ItemGroup& group) const
{
    const QList<ItemGroup> groups = m_groupFilters.value(group.column);
    // Within a column, groups are the same when their names are; bounds are not compared.
    return std::ranges::find(groups, group.name, &ItemGroup::name) != groups.end();
}

void RowFilter::prepare(const QAbstractItemModel& source)
{
    m_searchedColumns.clear();
    for (int column = 0; column < source.columnCount(); ++column) {
        // No chosen columns means that all are searched.
        if (m_textColumns.isEmpty() || m_textColumns.contains(column))
            m_searchedColumns.append({column, columnType(source, column)});
    }
}

bool RowFilter::accepts(const QAbstractItemModel& source, int row, int unfilteredColumn) const
{
    return matchesItemKeys(source, row) && matchesGroups(source, row, unfilteredColumn)
           && matchesText(source, row);
}

bool RowFilter::matchesText(const QAbstractItemModel& source, int row) const
{
    if (m_text.isEmpty())
        return true;
    return std::ranges::any_of(m_searchedColumns, [&](const SearchedColumn& searched) {
        const QVariant value = source.index(row, searched.column).data();
        // The search runs on the converted text, so a size is found by the text made from it, not
        // by its raw number.
        const QString text = ConvertVariantToText(value, searched.type).toString();
        return text.contains(m_text, Qt::CaseInsensitive);
    });
}

bool RowFilter::matchesItemKeys(const QAbstractItemModel& source, int row) const
{
    if (m_itemKeys.isEmpty())
        return true;
    const QVariant key = source.index(row, 0).data(ItemFilterRole);
    // A row whose key cannot become a string, such as one without a key, passes.
    return !key.canConvert<QString>() || m_itemKeys.contains(key.toString());
}

bool RowFilter::matchesGroups(const QAbstractItemModel& source, int row, int unfilteredColumn) const
{
    for (auto filters = m_groupFilters.begin(); filters != m_groupFilters.end(); ++filters) {
        // Rows that only this column's groups would refuse are accepted.
        if (filters.key() == unfilteredColumn)
            continue;
        const QVariant value = source.index(row, filters.key()).data(SortValueRole);
        const auto takesValue = [&](const ItemGroup& group) {
            return checkGroup(value, group, m_textOrder);
        };
        // Groups of one column are alternatives, but each filtered column needs a match.
        if (std::ranges::none_of(*filters, takesValue))
            return false;
    }
    return true;
}

} // namespace corbane
