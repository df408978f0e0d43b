#include "almery/views/entryplacement.h"

namespace almery {

QDateTime occurrenceStart(const CDefaultCalendarItem& entry)
{
    const QDateTime occurrence = entry.occurrenceDateTime();
    return entry.isRecurring() && occurrence.isValid() ? occurrence : entry.startDateTime();
}

QDateTime occurrenceEnd(const CDefaultCalendarItem& entry)
{
    return occurrenceStart(entry).addSecs(entry.durationSecs());
}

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

bool startsInSlot(QTime start, QTime slotStart, int minutes)
{
    const int offset = slotStart.secsTo(start);
    return offset >= 0 && offset < minutes * 60;
}

} // namespace almery
