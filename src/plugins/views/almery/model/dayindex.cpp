/*
 * Answers which entries fall on a day from tables prepared ahead. The constructor sorts entries
 * into singles filed by day, very long singles and repeating ones, all held as positions in the
 * entry list. A query goes through collect, which gathers light Found records; sortedForDate
 * orders them by the stored facts, and full items are made at the very end. Occurrences of series
 * are worked out by stretch on demand, and that cache is the one part that changes after
 * construction, so it is guarded by a mutex.
 */
#include "almery/model/dayindex.h"

#include "almery/model/calendarmodel.h"
#include "almery/model/dayquery.h"
#include "almery/model/recurrence.h"

#include <algorithm>

namespace {

/// A single entry longer than this is looked at for every day instead of being filed under each.
constexpr qint64 kMostIndexedDays = 366;
/// The days whose occurrences are worked out together: enough for a view's weeks in a few
/// stretches, few enough that a stretch nobody looks at costs little.
constexpr qint64 kStretchDays = 28;
/// Stretches kept: those of the month, week and day views and of the mini month, with room.
constexpr qsizetype kKeptStretches = 8;

// Rounds down rather than toward zero, as plain division would, so stretches below day zero are
// also 28 days long: 27 gives 0, 28 gives 1, -1 and -28 give -1, and -29 gives -2.
qint64 stretchOf(QDate day)
{
    const qint64 julian = day.toJulianDay();
    return julian >= 0 ? julian / kStretchDays : -((-julian + kStretchDays - 1) / kStretchDays);
}

QDate firstDayOfStretch(qint64 stretch)
{
    return QDate::fromJulianDay(stretch * kStretchDays);
}

// The same test as in CCalendarModel::collectItemsForDate; an unknown recurrence counts as a
// single entry.
bool isSingle(const CCalendarItem& entry)
{
    const int type = almery::recurrenceType(entry.recurrence());
    return type == almery::kRecurrenceNone || type == almery::kRecurrenceUnknown;
}

} // namespace

CDayIndex::CDayIndex(const QList<CCalendarItem>& entries)
    : m_entries(entries)
{
    m_facts.reserve(m_entries.size());
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const CCalendarItem& entry = m_entries[i];
        const QDateTime start = entry.startDateTime();
        const QDateTime occurrence = entry.occurrenceDateTime();
        // One record per entry, added before any `continue`, so that m_facts and m_entries share
        // the same positions.
        m_facts.append({entry.isAllDay(), start.secsTo(entry.endDateTime()), start.date(),
                        start.time(), occurrence.isValid() ? occurrence : start});
        if (!isSingle(entry)) {
            m_repeating.append(i);
            continue;
        }
        const QDate first = entry.startDateTime().date();
        // A single entry without a valid start is filed nowhere and so is found on no day.
        if (!first.isValid())
            continue;
        const QDate end = entry.endDateTime().date();
        // A missing end, or one before the start, leaves just the first day to look at.
        const QDate last = end.isValid() && end > first ? end : first;
        if (first.daysTo(last) > kMostIndexedDays) {
            m_longSingles.append(i);
            continue;
        }
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            // The date range merely proposes days; this test decides, as it does for the long
            // singles at query time, so both groups follow one rule.
            if (almery::dates::spanTouchesDay(entry.startDateTime(), entry.endDateTime(), day))
                m_singlesByDay[day.toJulianDay()].append(i);
        }
    }
}

// Appends singles first and then series, unsorted. With `firstOnly` the result is some entry of
// the day, not the first in display order.
void CDayIndex::collect(const QDateTime& date, QList<Found>* result, bool firstOnly) const
{
    if (!date.date().isValid())
        return;
    collectSingles(date.date(), result, firstOnly);
    if (firstOnly && !result->isEmpty())
        return;
    if (m_repeating.isEmpty())
        return;
    // The kept stretches serve queries at midnight; any other time of day is worked out afresh for
    // each call.
    if (date.time() != QTime(0, 0)) {
        collectSeriesAt(date, result, firstOnly);
        return;
    }
    // Holding the shared pointer keeps this stretch alive even if another thread pushes it out of
    // the cache meanwhile.
    const std::shared_ptr<const SeriesDays> days = seriesDaysAround(date.date());
    const QList<Found> occurrences = days->value(date.date().toJulianDay());
    if (firstOnly && !occurrences.isEmpty())
        result->append(occurrences.first());
    else
        result->append(occurrences);
}

void CDayIndex::collectSingles(QDate day, QList<Found>* result, bool firstOnly) const
{
    // value() gives an empty list for a day without entries and does not insert one, so this const
    // lookup leaves the table untouched.
    for (const int i : m_singlesByDay.value(day.toJulianDay())) {
        result->append(Found{i, {}});
        if (firstOnly)
            return;
    }
    for (const int i : m_longSingles) {
        const CCalendarItem& entry = m_entries[i];
        if (!almery::dates::spanTouchesDay(entry.startDateTime(), entry.endDateTime(), day))
            continue;
        result->append(Found{i, {}});
        if (firstOnly)
            return;
    }
}

// Follows the series branch of CCalendarModel::collectItemsForDate, but keeps just the entry's
// position and the occurrence's date; occurrenceOf puts the time back later.
void CDayIndex::collectSeriesAt(const QDateTime& date, QList<Found>* result, bool firstOnly) const
{
    QList<CCalendarItem> occurrences;
    for (const int i : m_repeating) {
        const CCalendarItem& entry = m_entries[i];
        if (entry.startDateTime().date() > date.date())
            continue;
        occurrences.clear();
        const bool goOn = almery::dates::collectOccurrences(date, entry, m_facts[i].span,
                                                            &occurrences, firstOnly);
        for (const CCalendarItem& occurrence : occurrences)
            result->append(Found{i, occurrence.occurrenceDateTime().date()});
        if (!goOn)
            return;
    }
}

// Returns the cached stretch or works it out while still holding the lock, so threads that want
// the same stretch compute it once. makeSeriesDays must therefore not take this lock itself, as
// the mutex is not recursive.
std::shared_ptr<const CDayIndex::SeriesDays> CDayIndex::seriesDaysAround(QDate day) const
{
    const qint64 stretch = stretchOf(day);
    const QMutexLocker locker(&m_seriesLock);
    // Moves the stretch to the end of the list, which marks it as the latest used, and keeps each
    // number there once.
    m_recentStretches.removeOne(stretch);
    m_recentStretches.append(stretch);
    if (const auto kept = m_seriesDays.find(stretch); kept != m_seriesDays.end())
        return kept->second;

    const QDate first = firstDayOfStretch(stretch);
    // The last day is inclusive, hence 27 days after the first.
    auto days =
        std::make_shared<const SeriesDays>(makeSeriesDays(first, first.addDays(kStretchDays - 1)));
    m_seriesDays.emplace(stretch, days);
    // Drops the stretch unused for longest once a ninth is added. The new one stands at the end
    // and so is not the one dropped.
    while (m_recentStretches.size() > kKeptStretches)
        m_seriesDays.erase(m_recentStretches.takeFirst());
    return days;
}

// Walks the series in entry order, so each day's list is in that order too.
CDayIndex::SeriesDays CDayIndex::makeSeriesDays(QDate first, QDate last) const
{
    SeriesDays days;
    for (const int i : m_repeating) {
        almery::dates::forEachOccurrenceDay(
            m_entries[i], m_facts[i].span, first, last, [&](QDate day, QDate occurrence) {
                days[day.toJulianDay()].append(Found{i, occurrence});
            });
    }
    return days;
}

// Gives the order of CCalendarModel::itemLessThan without building items; the two have to stay in
// step.
bool CDayIndex::comesBefore(const Found& a, const Found& b) const
{
    const Facts& aFacts = m_facts[a.entry];
    const Facts& bFacts = m_facts[b.entry];
    if (aFacts.allDay && bFacts.allDay)
        return aFacts.span > bFacts.span;
    if (aFacts.allDay != bFacts.allDay)
        return aFacts.allDay;
    return isEarlier(a, b);
}

bool CDayIndex::isEarlier(const Found& a, const Found& b) const
{
    const Facts& aFacts = m_facts[a.entry];
    const Facts& bFacts = m_facts[b.entry];
    // Local times compare by the wall clock, which spares a look at the zone's rules and orders
    // them as the moments do; an occurrence of a series is at the series' time of day.
    const QDate aDay = a.occurrence.isValid() ? a.occurrence : aFacts.key.date();
    const QDate bDay = b.occurrence.isValid() ? b.occurrence : bFacts.key.date();
    const bool sameZones =
        aFacts.key.timeSpec() == Qt::LocalTime && bFacts.key.timeSpec() == Qt::LocalTime;
    // Unless both are in local time the wall clock misleads: 09:30 at two hours ahead of UTC is
    // 07:30 UTC and comes before 09:00 UTC. Full moments are compared instead.
    if (!sameZones) {
        const QDateTime aMoment = a.occurrence.isValid() ? occurrenceOf(a) : aFacts.key;
        const QDateTime bMoment = b.occurrence.isValid() ? occurrenceOf(b) : bFacts.key;
        return aMoment < bMoment;
    }
    if (aDay != bDay)
        return aDay < bDay;
    const QTime aTime = a.occurrence.isValid() ? aFacts.startTime : aFacts.key.time();
    const QTime bTime = b.occurrence.isValid() ? bFacts.startTime : bFacts.key.time();
    return aTime < bTime;
}

QDateTime CDayIndex::occurrenceOf(const Found& found) const
{
    if (!found.occurrence.isValid())
        return {};
    const Facts& facts = m_facts[found.entry];
    // On the series' first day the entry's own start is returned as stored. For a later day the
    // date is joined with the series' time of day: one begun on January 5 at 09:00 gives January
    // 12 at 09:00.
    if (found.occurrence == facts.startDay)
        return m_entries[found.entry].startDateTime();
    return QDateTime(found.occurrence, facts.startTime);
}

CCalendarItem CDayIndex::itemOf(const Found& found) const
{
    // A copy, so setting the occurrence leaves the shared entry as it was.
    CCalendarItem item = m_entries[found.entry];
    if (found.occurrence.isValid())
        item.setOccurrenceDateTime(occurrenceOf(found));
    return item;
}

QList<CDayIndex::Found> CDayIndex::sortedForDate(const QDateTime& date) const
{
    QList<Found> found;
    collect(date, &found, false);
    // Entries that compare equal stay in the order collect found them, so repeated queries list
    // them alike.
    std::stable_sort(found.begin(), found.end(),
                     [this](const Found& a, const Found& b) { return comesBefore(a, b); });
    return found;
}

QList<CDefaultCalendarItem> CDayIndex::graphicItemsForDate(const QDateTime& date) const
{
    int count = 0;
    return graphicItemsForDate(date, -1, &count);
}

QList<CDefaultCalendarItem> CDayIndex::graphicItemsForDate(const QDateTime& date, int maxCount,
                                                           int* count) const
{
    // The whole day is sorted before it is cut, since the first entries in display order can't be
    // known earlier. Just those kept are turned into items.
    const QList<Found> sorted = sortedForDate(date);
    *count = int(sorted.size());
    // Never more than the day has, as first() requires. A `maxCount` of 2 on a day with five
    // entries keeps 2 and reports 5; 0 keeps none but still reports the count.
    const qsizetype kept =
        maxCount < 0 ? sorted.size() : std::min<qsizetype>(maxCount, sorted.size());
    QList<CDefaultCalendarItem> items;
    items.reserve(kept);
    for (const Found& found : sorted.first(kept)) {
        CDefaultCalendarItem item =
            CCalendarModel::toGraphicItem(m_entries[found.entry], m_facts[found.entry].allDay);
        // A single entry keeps the occurrence that toGraphicItem copied from it.
        if (found.occurrence.isValid())
            item.setOccurrenceDateTime(occurrenceOf(found));
        items.append(item);
    }
    return items;
}

QList<CCalendarItem> CDayIndex::itemsForDate(const QDateTime& date) const
{
    QList<CCalendarItem> items;
    for (const Found& found : sortedForDate(date))
        items.append(itemOf(found));
    return items;
}

// Needs no sorting and stops at the first hit, but a day without singles can still cause its
// stretch to be worked out.
bool CDayIndex::hasItemsForDate(const QDateTime& date) const
{
    QList<Found> found;
    collect(date, &found, true);
    return !found.isEmpty();
}
