#include "harvane/calendar/dayindex.h"

#include "harvane/calendar/dayaction.h"

#include <algorithm>

namespace harvane {
namespace {

constexpr int kPlaceBits = 32;
constexpr std::uint64_t kPlaceMask = 0xFFFFFFFF;
/// Days this many days after the earliest start, and later, share the last day of the keys;
/// their entries are told apart by their own dates.
constexpr std::uint64_t kFarDay = 0xFFFFFFFF;

/// The place is counted from the last entry, so that of one day the later entry has the smaller
/// key and comes first.
std::uint64_t keyOf(std::uint64_t day, std::size_t place)
{
    return day << kPlaceBits | (kPlaceMask - place);
}

qsizetype placeOf(std::uint64_t key)
{
    return qsizetype(kPlaceMask - (key & kPlaceMask));
}

std::int64_t julianDay(const QellDayAction& entry)
{
    return entry.startDate().toJulianDay();
}

/// The first key of a day, below every key of the days after it.
std::uint64_t firstKeyOf(std::uint64_t day)
{
    return day << kPlaceBits;
}

} // namespace

/// Orders keys, and Julian days, by the day on which the key's entry starts.
struct DayIndex::StartOrder
{
    const DayIndex* index;

    bool operator()(Key a, Key b) const { return index->startOf(a) < index->startOf(b); }
    bool operator()(Key key, std::int64_t day) const { return index->startOf(key) < day; }
    bool operator()(std::int64_t day, Key key) const { return day < index->startOf(key); }
};

void DayIndex::clear()
{
    m_keys.clear();
    // Assigned rather than cleared: clearing a list that the result's owner shares would
    // allocate an empty block of the result's size.
    m_entries = {};
}

void DayIndex::rebuild(const QList<QellDayAction*>& entries)
{
    clear();
    if (entries.isEmpty())
        return;
    Q_ASSERT(std::uint64_t(entries.size()) <= kPlaceMask);
    m_entries = entries;
    m_keys.reserve(std::size_t(entries.size()));
    // Each entry is read once: the keys hold the start days themselves until the earliest is known.
    for (const QellDayAction* entry : entries)
        m_keys.push_back(std::uint64_t(julianDay(*entry)));
    m_firstDay = std::int64_t(
        std::ranges::min(m_keys, {}, [](std::uint64_t day) { return std::int64_t(day); }));
    for (std::size_t place = 0; place < m_keys.size(); ++place)
        m_keys[place] = keyOf(dayOf(std::int64_t(m_keys[place])), place);
    std::ranges::sort(m_keys);
    sortFarDays();
}

void DayIndex::sortFarDays()
{
    const auto far = std::lower_bound(m_keys.begin(), m_keys.end(), firstKeyOf(kFarDay));
    std::stable_sort(far, m_keys.end(), StartOrder{this});
}

DayIndex::Key DayIndex::dayOf(std::int64_t julianDay) const
{
    // Counted without a sign, as a start may lie anywhere in the range of Julian days.
    return std::min(std::uint64_t(julianDay) - std::uint64_t(m_firstDay), kFarDay);
}

std::span<const DayIndex::Key> DayIndex::keysOfDay(const QDate& date) const
{
    const std::int64_t wanted = date.toJulianDay();
    if (m_keys.empty() || wanted < m_firstDay)
        return {};
    const Key day = dayOf(wanted);
    const auto first = std::lower_bound(m_keys.begin(), m_keys.end(), firstKeyOf(day));
    if (day != kFarDay)
        return {first, std::lower_bound(first, m_keys.end(), firstKeyOf(day + 1))};
    const auto last = m_keys.end();
    // The far days are ordered by their own dates, so that each of them is one run of keys.
    const auto [firstOfDate, lastOfDate] = std::equal_range(first, last, wanted, StartOrder{this});
    return {firstOfDate, lastOfDate};
}

QellDayAction* DayIndex::entryOf(Key key) const
{
    return m_entries[placeOf(key)];
}

std::int64_t DayIndex::startOf(Key key) const
{
    return julianDay(*entryOf(key));
}

} // namespace harvane
