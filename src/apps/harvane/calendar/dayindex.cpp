#include "harvane/calendar/dayindex.h"

#include "harvane/calendar/dayaction.h"

#include <algorithm>
#include <ranges>

namespace harvane {
namespace {

bool startsEarlier(const DayIndex::Slot& a, const DayIndex::Slot& b)
{
    return a.first < b.first;
}

} // namespace

void DayIndex::rebuild(const QList<QellDayAction*>& entries)
{
    m_slots.clear();
    // Taken from the last to the first, so that a stable sort puts the later of two entries of
    // one date first.
    for (QellDayAction* entry : entries | std::views::reverse)
        m_slots.emplace_back(entry->startDate(), entry);
    std::ranges::stable_sort(m_slots, startsEarlier);
}

std::span<const DayIndex::Slot> DayIndex::startingOn(const QDate& date) const
{
    const Slot wanted{date, nullptr};
    const auto [first, last] =
        std::equal_range(m_slots.begin(), m_slots.end(), wanted, startsEarlier);
    return {first, last};
}

} // namespace harvane
