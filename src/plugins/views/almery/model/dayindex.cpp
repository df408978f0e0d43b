#include "almery/model/dayindex.h"

#include "almery/model/calendarmodel.h"
#include "almery/model/dayquery.h"
#include "almery/model/recurrence.h"

#include <algorithm>

namespace {

/// A single entry longer than this is looked at for every day instead of being filed under each.
constexpr qint64 kMostIndexedDays = 366;

bool isSingle(const CCalendarItem& entry)
{
    const int type = almery::recurrenceType(entry.recurrence());
    return type == almery::kRecurrenceNone || type == almery::kRecurrenceUnknown;
}

/// The moment by which entries that are not all-day are ordered. Local times compare by the wall
/// clock, which spares a look at the zone's rules and orders them as Qt does.
bool isEarlier(const QDateTime& a, const QDateTime& b)
{
    if (a.timeSpec() != b.timeSpec())
        return a < b;
    const QDate aDate = a.date();
    const QDate bDate = b.date();
    return aDate != bDate ? aDate < bDate : a.time() < b.time();
}

QDateTime sortKey(const CCalendarItem& item)
{
    return item.occurrenceDateTime().isValid() ? item.occurrenceDateTime() : item.startDateTime();
}

} // namespace

CDayIndex::CDayIndex(const QList<CCalendarItem>& entries)
    : m_entries(entries)
{
    m_facts.reserve(m_entries.size());
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const CCalendarItem& entry = m_entries[i];
        m_facts.append({entry.isAllDay(), entry.startDateTime().secsTo(entry.endDateTime())});
        if (!isSingle(entry)) {
            m_repeating.append(i);
            continue;
        }
        const QDate first = entry.startDateTime().date();
        if (!first.isValid())
            continue;
        const QDate end = entry.endDateTime().date();
        const QDate last = end.isValid() && end > first ? end : first;
        if (first.daysTo(last) > kMostIndexedDays) {
            m_longSingles.append(i);
            continue;
        }
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            if (almery::dates::spanTouchesDay(entry.startDateTime(), entry.endDateTime(), day))
                m_singlesByDay[day.toJulianDay()].append(i);
        }
    }
}

void CDayIndex::collect(const QDateTime& date, QList<Found>* result, bool firstOnly) const
{
    const QDate day = date.date();
    for (const int i : m_singlesByDay.value(day.toJulianDay())) {
        result->append({i, m_entries[i]});
        if (firstOnly)
            return;
    }
    for (const int i : m_longSingles) {
        const CCalendarItem& entry = m_entries[i];
        if (!almery::dates::spanTouchesDay(entry.startDateTime(), entry.endDateTime(), day))
            continue;
        result->append({i, entry});
        if (firstOnly)
            return;
    }
    QList<CCalendarItem> occurrences;
    for (const int i : m_repeating) {
        const CCalendarItem& entry = m_entries[i];
        if (entry.startDateTime().date() > day)
            continue;
        occurrences.clear();
        const bool goOn = almery::dates::collectOccurrences(date, entry, m_facts[i].span,
                                                            &occurrences, firstOnly);
        for (const CCalendarItem& occurrence : occurrences)
            result->append({i, occurrence});
        if (!goOn)
            return;
    }
}

bool CDayIndex::comesBefore(const Found& a, const Found& b) const
{
    const Facts& aFacts = m_facts[a.entry];
    const Facts& bFacts = m_facts[b.entry];
    if (aFacts.allDay && bFacts.allDay)
        return aFacts.span > bFacts.span;
    if (aFacts.allDay != bFacts.allDay)
        return aFacts.allDay;
    return isEarlier(sortKey(a.item), sortKey(b.item));
}

QList<CDayIndex::Found> CDayIndex::sortedForDate(const QDateTime& date) const
{
    QList<Found> found;
    collect(date, &found, false);
    std::stable_sort(found.begin(), found.end(),
                     [this](const Found& a, const Found& b) { return comesBefore(a, b); });
    return found;
}

QList<CDefaultCalendarItem> CDayIndex::graphicItemsForDate(const QDateTime& date) const
{
    QList<CDefaultCalendarItem> items;
    for (const Found& found : sortedForDate(date))
        items.append(CCalendarModel::toGraphicItem(found.item, m_facts[found.entry].allDay));
    return items;
}

QList<CCalendarItem> CDayIndex::itemsForDate(const QDateTime& date) const
{
    QList<CCalendarItem> items;
    for (const Found& found : sortedForDate(date))
        items.append(found.item);
    return items;
}

bool CDayIndex::hasItemsForDate(const QDateTime& date) const
{
    QList<Found> found;
    collect(date, &found, true);
    return !found.isEmpty();
}
