#pragma once

#include <QDate>
#include <QList>

#include <span>
#include <utility>
#include <vector>

namespace harvane {

class QellDayAction;

/// References to a phone's entries ordered by start date; of one start date, the entry that came
/// last comes first. Built once from a query's whole result, in one block that a month's layout
/// walks for each of its days.
class DayIndex
{
public:
    using Slot = std::pair<QDate, QellDayAction*>;

    /// Indexes `entries` by their start dates; the entries stay their owner's.
    void rebuild(const QList<QellDayAction*>& entries);
    void clear() { m_slots.clear(); }
    bool isEmpty() const { return m_slots.empty(); }

    /// The entries that start on `date`, in the index's order.
    std::span<const Slot> startingOn(const QDate& date) const;
    /// Every entry, in the index's order.
    std::span<const Slot> all() const { return m_slots; }

private:
    std::vector<Slot> m_slots;
};

} // namespace harvane
