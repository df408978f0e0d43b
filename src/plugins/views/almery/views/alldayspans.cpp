/*
 * Works out how many day cells one all-day box covers, and remembers entry and row so that later
 * cells of the same box yield 0.
 */
#include "almery/views/alldayspans.h"

#include "almery/views/entryplacement.h"

#include <QApplication>

namespace {

constexpr qint64 kSecondsPerDay = 86400;

} // namespace

int CAllDaySpans::spanAt(const CDefaultCalendarItem& entry, QDate day, int column, int row,
                         int columns)
{
    const QDateTime start = almery::occurrenceStart(entry);
    if (start.date() > day)
        return 0;
    // Local times are costly to work with: the duration is taken once.
    const qint64 duration = entry.durationSecs();
    QDateTime end = start;
    if (entry.endDateTime().isValid())
        end = almery::isOccurrence(entry) ? start.addSecs(duration) : entry.endDateTime();
    if (end.date() < day)
        return 0;
    const std::pair<QString, int> place(entry.key(), row);
    // Occurrences of a series share a key, so one that starts on this day is drawn even if an
    // earlier one is already in the row.
    const bool startsHere = start.date() == day && entry.isRecurring();
    if (!startsHere && m_placed.contains(place))
        return 0;
    if (duration > kSecondsPerDay)
        m_placed.insert(place);

    if (QApplication::isRightToLeft()) {
        // Counted back to the start: two days after it, column 4 gives min(3, 5) = 3.
        const int span = int(start.date().daysTo(day)) + 1;
        return std::min(span, column + 1);
    }
    // A midnight end does not count its day: Monday 0:00 to Thursday 0:00 gives 4 - 1 = 3.
    int span = int(day.daysTo(end.date())) + 1;
    if (end.time() == QTime(0, 0) && span > 1)
        --span;
    return std::min(span, columns - column);
}
