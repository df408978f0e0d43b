// The date query of the calendar model: which entries occur on a day, and in which order.

#include "almery/model/calendarmodel.h"
#include "almery/model/dayindex.h"
#include "almery/model/dayquery.h"
#include "almery/model/recurrence.h"

#include <algorithm>

namespace {

// Negative when the end lies before the start; itemLessThan uses the length to order all-day
// entries.
qint64 spanSeconds(const CCalendarItem& entry)
{
    return entry.startDateTime().secsTo(entry.endDateTime());
}

// An occurrence of a series sorts by its own moment; an entry without a valid occurrence sorts by
// its start.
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

// Appends to `result` without clearing it, in the order of `items`; sorting is left to the caller.
// An entry whose recurrence is none or unknown is tested by its own span, the others are expanded
// into occurrences.
void CCalendarModel::collectItemsForDate(const QDateTime& date, const QList<CCalendarItem>& items,
                                         QList<CCalendarItem>* result, bool firstOnly)
{
    const QDate day = date.date();
    for (const CCalendarItem& entry : items) {
        const int type = almery::recurrenceType(entry.recurrence());
        if (type == almery::kRecurrenceNone || type == almery::kRecurrenceUnknown) {
            if (!almery::dates::spanTouchesDay(entry.startDateTime(), entry.endDateTime(), day))
                continue;
            result->append(entry);
            if (firstOnly)
                return;
            continue;
        }
        // Compares dates, not times, so a series that starts later on this same day still goes on
        // to be expanded.
        if (entry.startDateTime().date() > day)
            continue;
        const qint64 duration = entry.startDateTime().secsTo(entry.endDateTime());
        // A false return ends the whole query, not just this entry.
        if (!almery::dates::collectOccurrences(date, entry, duration, result, firstOnly))
            return;
    }
}

// All-day entries come first, the longest at the top: one of 172800 seconds precedes one of 86400.
// The rest follow by sortKey. CDayIndex::comesBefore applies the same order to its stored facts,
// so a change here has to be made there too.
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
    return toGraphicItem(entry, entry.isAllDay());
}

// Takes `allDay` from the caller, so CDayIndex can pass the value it has already worked out for
// the entry.
CDefaultCalendarItem CCalendarModel::toGraphicItem(const CCalendarItem& entry, bool allDay)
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
    item.setAllDay(allDay);
    item.setRecurring(entry.isRecurring());
    item.setHasAlarm(entry.hasAlarm());
    item.setCategory(categoryOf(entry.type()));
    // The local keeps the object behind data() alive until setUid returns.
    const CItemUid uid = entry.uid();
    item.setUid(uid.length(), uid.data());
    item.setOccurrenceDateTime(entry.occurrenceDateTime());
    return item;
}

void CCalendarModel::getItemsForDate(QDateTime date, QList<CDefaultCalendarItem>* list)
{
    *list = dayIndex()->graphicItemsForDate(date);
}

// Returns how many entries the day has, not how many were put in the list: with five entries and a
// `maxCount` of 3, the list holds three and the result is 5.
int CCalendarModel::getFirstItemsForDate(QDateTime date, QList<CDefaultCalendarItem>* list,
                                         int maxCount)
{
    int count = 0;
    *list = dayIndex()->graphicItemsForDate(date, maxCount, &count);
    return count;
}

bool CCalendarModel::hasItemsForDate(QDateTime date)
{
    return dayIndex()->hasItemsForDate(date);
}

void CCalendarModel::getCalendarItemsForDate(QDateTime date, QList<CCalendarItem>* list)
{
    // Adds to what the list already holds, unlike getItemsForDate, which replaces it. That is why
    // the whole list is sorted again; the stable sort keeps equal entries in their present order.
    list->append(dayIndex()->itemsForDate(date));
    std::stable_sort(list->begin(), list->end(), itemLessThan);
}
