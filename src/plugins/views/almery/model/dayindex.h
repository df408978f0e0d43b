#pragma once

#include "almery/model/calendaritem.h"
#include "almery/model/defaultcalendaritem.h"

#include <QDateTime>
#include <QHash>
#include <QList>

/// The entries of the calendar model with what finds those of one day without looking at them
/// all: each single entry under the days it touches, the repeating ones apart, and what the order
/// of a day needs to know of each. Made once for each change of the entries and never changed, so
/// any thread may ask it.
class CDayIndex
{
public:
    CDayIndex() = default;
    explicit CDayIndex(const QList<CCalendarItem>& entries);

    const QList<CCalendarItem>& entries() const { return m_entries; }

    /// The entries that occur on the date's day, in display order, as `CCalendarModel` gives them
    /// to the views.
    QList<CDefaultCalendarItem> graphicItemsForDate(const QDateTime& date) const;
    /// The same, as entries.
    QList<CCalendarItem> itemsForDate(const QDateTime& date) const;
    bool hasItemsForDate(const QDateTime& date) const;

private:
    /// What the order of a day needs, found once for each entry.
    struct Facts
    {
        bool allDay = false;
        qint64 span = 0; ///< Seconds from start to end.
    };

    struct Found
    {
        int entry;
        CCalendarItem item;
    };

    /// Appends what occurs on the day; with `firstOnly`, stops after the first.
    void collect(const QDateTime& date, QList<Found>* result, bool firstOnly) const;
    QList<Found> sortedForDate(const QDateTime& date) const;
    bool comesBefore(const Found& a, const Found& b) const;

    QList<CCalendarItem> m_entries;
    QList<Facts> m_facts;
    QHash<qint64, QList<int>> m_singlesByDay;
    QList<int> m_longSingles;
    QList<int> m_repeating;
};
