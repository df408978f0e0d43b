#pragma once

#include "corbane/filter/filtermodel.h"
#include "corbane/filter/textorder.h"

#include <QMap>
#include <QSet>

namespace corbane {

/// The text, item and group filters of a CFilterModel.
class RowFilter
{
public:
    using ItemGroup = CFilterModel::ItemGroup;

    void setText(const QString& text) { m_text = text; }
    void setTextColumns(const QList<int>& columns) { m_textColumns = columns; }

    void setItemKeys(const QStringList& keys) { m_itemKeys = {keys.begin(), keys.end()}; }
    bool hasItemKeys() const { return !m_itemKeys.isEmpty(); }

    void addGroup(const ItemGroup& group) { m_groupFilters[group.column].append(group); }
    /// False when the group was not filtered on.
    bool removeGroup(const ItemGroup& group);
    /// Column -1 stands for all columns.
    void clearGroups(int column);
    bool hasGroup(const ItemGroup& group) const;
    bool hasGroups(int column) const { return m_groupFilters.contains(column); }
    bool hasGroups() const { return !m_groupFilters.isEmpty(); }

    /// Looks up the searched columns. Call it before asking about a series of rows.
    void prepare(const QAbstractItemModel& source);
    bool accepts(const QAbstractItemModel& source, int row, int unfilteredColumn) const;

private:
    struct SearchedColumn
    {
        int column;
        int type;
    };

    bool matchesText(const QAbstractItemModel& source, int row) const;
    bool matchesItemKeys(const QAbstractItemModel& source, int row) const;
    bool matchesGroups(const QAbstractItemModel& source, int row, int unfilteredColumn) const;

    QString m_text;
    QList<int> m_textColumns;
    QList<SearchedColumn> m_searchedColumns;
    QSet<QString> m_itemKeys;
    QMap<int, QList<ItemGroup>> m_groupFilters; ///< By column; no list is empty.
    TextOrder m_textOrder;
};

} // namespace corbane
