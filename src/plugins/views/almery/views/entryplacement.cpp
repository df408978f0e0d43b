/*
 * Works out which part of one day a timed entry covers, from its own start and end or from those
 * of the occurrence it stands for.
 */
#include "almery/views/entryplacement.h"

namespace almery {

bool isOccurrence(const CDefaultCalendarItem& entry)
{
    return entry.isRecurring() && entry.occurrenceDateTime().isValid();
}

QDateTime occurrenceStart(const CDefaultCalendarItem& entry)
{
    return isOccurrence(entry) ? entry.occurrenceDateTime() : entry.startDateTime();
}

QDateTime occurrenceEnd(const CDefaultCalendarItem& entry)
{
    if (!isOccurrence(entry))
        return entry.endDateTime();
    return entry.occurrenceDateTime().addSecs(entry.durationSecs());
}

// An entry from 22:00 to 02:00 gives 22:00 to 23:59 on its first day and 00:00 to 02:00 on the
// next.
TimedPlacement timedPlacement(const CDefaultCalendarItem& entry, QDate day)
{
    const QDateTime start = occurrenceStart(entry);
    const QDateTime end = occurrenceEnd(entry);
    const QDateTime dayStart(day, QTime(0, 0));
    const QDateTime dayEnd(day, QTime(23, 59));
    if (start.date() == end.date())
        return {start.time(), start, end};
    if (start.date() < day)
        return {QTime(0, 0), dayStart, end.date() == day ? end : dayEnd};
    return {start.time(), start, dayEnd};
}

// Rounds down: 09:45 with 30-minute slots is 585 / 30, slot 19.
int slotOf(QTime start, int minutes)
{
    return (start.hour() * 60 + start.minute()) / minutes;
}

} // namespace almery
