#pragma once

#include <QDate>
#include <QList>

#include <cstdint>
#include <span>
#include <vector>

namespace harvane {

class QellDayAction;

/// References to a phone's entries ordered by start date; of one start date, the entry that came
/// last comes first. Built once from a query's whole result, as one 64-bit key an entry: its start
/// day, counted from the earliest, above its place in the result. The keys take one block of
/// eight bytes an entry, which the next result reuses, and sort in place.
class DayIndex
{
    using Key = std::uint64_t;

public:
    /// Entries of the index, in its order, as a range of entry pointers.
    class Entries
    {
    public:
        class Iterator
        {
        public:
            QellDayAction* operator*() const { return m_index->entryOf(*m_key); }
            Iterator& operator++()
            {
                ++m_key;
                return *this;
            }
            bool operator==(const Iterator& other) const { return m_key == other.m_key; }

        private:
            friend class Entries;
            Iterator(const DayIndex* index, const Key* key)
                : m_index(index)
                , m_key(key)
            {}

            const DayIndex* m_index;
            const Key* m_key;
        };

        Iterator begin() const { return {m_index, m_keys.data()}; }
        Iterator end() const { return {m_index, m_keys.data() + m_keys.size()}; }
        bool isEmpty() const { return m_keys.empty(); }

    private:
        friend class DayIndex;
        Entries(const DayIndex* index, std::span<const Key> keys)
            : m_index(index)
            , m_keys(keys)
        {}

        const DayIndex* m_index;
        std::span<const Key> m_keys;
    };

    /// Indexes `entries` by their start dates; the entries stay their owner's.
    void rebuild(const QList<QellDayAction*>& entries);
    /// Forgets the entries and keeps the block for the next result.
    void clear();
    bool isEmpty() const { return m_keys.empty(); }

    /// The entries that start on `date`, in the index's order.
    Entries startingOn(const QDate& date) const { return {this, keysOfDay(date)}; }
    /// Every entry, in the index's order.
    Entries all() const { return {this, m_keys}; }

private:
    struct StartOrder;

    /// Orders the keys of the days that share the last day of the keys by their own dates.
    void sortFarDays();
    Key dayOf(std::int64_t julianDay) const;
    std::span<const Key> keysOfDay(const QDate& date) const;
    QellDayAction* entryOf(Key key) const;
    /// The Julian day on which the key's entry starts.
    std::int64_t startOf(Key key) const;

    std::vector<Key> m_keys;
    QList<QellDayAction*> m_entries;
    /// The earliest start, as a Julian day: the day from which the keys count.
    std::int64_t m_firstDay = 0;
};

} // namespace harvane
