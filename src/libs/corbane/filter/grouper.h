#pragma once

#include "corbane/filter/filtermodel.h"
#include "corbane/filter/textorder.h"

namespace corbane {

/// Whether a sort value belongs to `group`.
bool checkGroup(const QVariant& value, const CFilterModel::ItemGroup& group,
                const TextOrder& order);

/// Sets every group's `firstItem` from the counts of the groups before it.
void renumberGroups(CFilterModel::GroupList& groups);

/// The rules by which the values of one column fall into groups.
class Grouper
{
public:
    using ItemGroup = CFilterModel::ItemGroup;
    using GroupList = CFilterModel::GroupList;

    struct NewGroup
    {
        std::unique_ptr<ItemGroup> group; ///< Without items.
        int position;                     ///< Where it belongs in the list.
    };

    Grouper(int column, int groupingType, Qt::SortOrder order, QDate today);

    /// The first group that takes `value`, or null.
    ItemGroup* findGroup(const GroupList& groups, const QVariant& value) const;
    NewGroup createGroup(const GroupList& groups, const QVariant& value) const;

    /// The part of a value that decides its group; it can stand in for the value.
    QVariant groupKey(const QVariant& value) const;

    /// Counts a value, given by its key, into the group that takes it. When there is none, a small
    /// neighbouring text group is widened, or a new group is inserted. One grouper fills one list.
    ItemGroup* addToGroup(GroupList& groups, const QVariant& key);

private:
    ItemGroup* makeRoomFor(GroupList& groups, const QVariant& value) const;
    ItemGroup* smallNeighbour(const GroupList& groups, int position) const;
    void combineItemToGroup(ItemGroup& group, QChar letter) const;

    NewGroup createDateGroup(const GroupList& groups, QDate date) const;
    NewGroup createSizeGroup(const GroupList& groups, qulonglong size) const;
    NewGroup createEnumGroup(const GroupList& groups, const QString& name) const;
    NewGroup createStringGroup(const GroupList& groups, QChar letter) const;
    std::unique_ptr<ItemGroup> makeGroup(const QString& name, const QVariant& lowerBound,
                                         const QVariant& upperBound) const;
    /// `compare` is positive for a group that comes after the new one in ascending order.
    int positionFor(const GroupList& groups,
                    const std::function<int(const ItemGroup&)>& compare) const;

    int m_column;
    int m_groupingType;
    Qt::SortOrder m_order;
    QDate m_today;
    TextOrder m_textOrder;
    QVariant m_lastKey;
    ItemGroup* m_lastGroup = nullptr;
};

} // namespace corbane
