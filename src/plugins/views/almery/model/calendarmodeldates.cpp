// The date query of the calendar model: which entries occur on a day, and in which order.

#include "almery/model/calendarmodel.h"
#include "almery/model/recurrence.h"

#include <algorithm>

namespace {

constexpr qint64 kSecondsPerDay = 86400;
/// Days kept between the occurrence that the walk starts from and the asked day, so that no
/// occurrence that reaches into the day is passed over, whatever the daylight changes between.
constexpr qint64 kSafetyDays = 3;

/// A span that ends at the midnight that begins the day does not touch it.
bool spanTouchesDay(const QDateTime& start, const QDateTime& end, QDate day)
{
    const QDate startDay = start.date();
    if (startDay == day)
        return true;
    const QDate endDay = end.date();
    if (startDay > day || !endDay.isValid() || endDay < day)
        return false;
    return !(endDay == day && end.time() == QTime(0, 0));
}

bool notAfterEnd(const CCalendarItem& entry, const QDateTime& occurrence)
{
    const QDateTime end = entry.recurrenceEndDate();
    return !end.isValid() || occurrence.date() <= end.date();
}

/// The occurrence to walk on from: the start, or a computed occurrence so long before the day that
/// it cannot reach into it.
QDateTime walkFrom(const CCalendarItem& entry, QDate day, qint64 duration)
{
    const QDate limit =
        day.addDays(-(std::max<qint64>(duration, 0) / kSecondsPerDay) - kSafetyDays);
    if (limit <= entry.startDateTime().date())
        return entry.startDateTime();
    return almery::occurrenceOnOrBefore(entry, limit);
}

/// Appends the occurrences of a repeating entry on the day; false when `firstOnly` ends the search.
bool collectOccurrences(const QDateTime& date, CCalendarItem e, QList<CCalendarItem>* result,
                        bool firstOnly)
{
    const QDate day = date.date();
    const QDateTime start = e.startDateTime();
    e.setOccurrenceDateTime(start);
    const QList<QDateTime>& exceptions = e.exceptionDates();
    if (!almery::isExceptionDate(exceptions, day)
        && !almery::isExceptionDate(exceptions, start.date())
        && spanTouchesDay(start, e.endDateTime(), day)) {
        result->append(e);
        if (firstOnly)
            return false;
    }

    const qint64 duration = start.secsTo(e.endDateTime());
    QDateTime m = walkFrom(e, day, duration);
    while (m.date() < day) {
        if (!almery::nextOccurrence(e, m))
            return true;
        e.setOccurrenceDateTime(m);
        if (m.date() == day) {
            if (notAfterEnd(e, m)) {
                result->append(e);
                if (firstOnly)
                    return false;
            }
            return true;
        }
        if (m >= date || m.addSecs(duration) < date)
            continue;
        // An occurrence that began before the day and lasts into it; the walk goes on, since a
        // later one may begin on the day itself.
        const QDateTime finish = m.addSecs(duration);
        if (notAfterEnd(e, m) && (finish.date() != day || finish.time() != QTime(0, 0))) {
            result->append(e);
            if (firstOnly)
                return false;
        }
    }
    return true;
}

qint64 spanSeconds(const CCalendarItem& entry)
{
    return entry.startDateTime().secsTo(entry.endDateTime());
}

QDateTime sortKey(const CCalendarItem& entry)
{
    return entry.occurrenceDateTime().isValid() ? entry.occurrenceDateTime()
                                                : entry.startDateTime();
}

int categoryOf(int type)
{
    switch (type) {
    case CCalendarItem::Meeting:
        return CDefaultCalendarItem::MeetingCategory;
    case CCalendarItem::Memo:
        return CDefaultCalendarItem::MemoCategory;
    case CCalendarItem::Birthday:
        return CDefaultCalendarItem::BirthdayCategory;
    case CCalendarItem::Reminder:
        return CDefaultCalendarItem::ReminderCategory;
    default:
        return CDefaultCalendarItem::OtherCategory;
    }
}

} // namespace

void CCalendarModel::collectItemsForDate(const QDateTime& date, const QList<CCalendarItem>& items,
                                         QList<CCalendarItem>* result, bool firstOnly)
{
    const QDate day = date.date();
    for (const CCalendarItem& entry : items) {
        const int type = almery::recurrenceType(entry.recurrence());
        if (type == almery::kRecurrenceNone || type == almery::kRecurrenceUnknown) {
            if (!spanTouchesDay(entry.startDateTime(), entry.endDateTime(), day))
                continue;
            result->append(entry);
            if (firstOnly)
                return;
            continue;
        }
        if (entry.startDateTime().date() > day)
            continue;
        if (!collectOccurrences(date, entry, result, firstOnly))
            return;
    }
}

bool CCalendarModel::itemLessThan(const CCalendarItem& a, const CCalendarItem& b)
{
    const bool aAllDay = a.isAllDay();
    const bool bAllDay = b.isAllDay();
    if (aAllDay && bAllDay)
        return spanSeconds(a) > spanSeconds(b);
    if (aAllDay != bAllDay)
        return aAllDay;
    return sortKey(a) < sortKey(b);
}

CDefaultCalendarItem CCalendarModel::toGraphicItem(const CCalendarItem& entry)
{
    CDefaultCalendarItem item;
    item.setStartDateTime(entry.startDateTime());
    item.setEndDateTime(entry.endDateTime());
    item.setItemNumber(entry.itemNumber());
    item.setShortText(entry.shortText());
    item.setSubject(entry.subject());
    item.setLocation(entry.location());
    item.setDescription(entry.description());
    item.setTypeName(entry.typeName());
    item.setAllDay(entry.isAllDay());
    item.setRecurring(entry.isRecurring());
    item.setHasAlarm(entry.hasAlarm());
    item.setCategory(categoryOf(entry.type()));
    const CItemUid uid = entry.uid();
    item.setUid(uid.length(), uid.data());
    item.setOccurrenceDateTime(entry.occurrenceDateTime());
    return item;
}

void CCalendarModel::getItemsForDate(QDateTime date, QList<CDefaultCalendarItem>* list)
{
    QList<CCalendarItem> found;
    collectItemsForDate(date, rowsCopy(), &found, false);
    std::stable_sort(found.begin(), found.end(), itemLessThan);
    list->clear();
    for (const CCalendarItem& entry : found)
        list->append(toGraphicItem(entry));
}

bool CCalendarModel::hasItemsForDate(QDateTime date)
{
    QList<CCalendarItem> found;
    collectItemsForDate(date, rowsCopy(), &found, true);
    return !found.isEmpty();
}

void CCalendarModel::getCalendarItemsForDate(QDateTime date, QList<CCalendarItem>* list)
{
    collectItemsForDate(date, rowsCopy(), list, false);
    std::stable_sort(list->begin(), list->end(), itemLessThan);
}
