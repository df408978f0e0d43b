#pragma once

#include "almery/model/defaultcalendaritem.h"

#include <QDateTime>

/// Where the day and week views draw a timed entry on one day. A recurring entry is placed by the
/// occurrence it stands for, so that the part of an overnight occurrence that runs into the next
/// day lands there.
namespace almery {

struct TimedPlacement
{
    /// The time of day at which the box starts.
    QTime start;
    /// The stretch of the day that the box covers, for the slot count.
    QDateTime from;
    QDateTime to;
};

/// Whether the record stands for one occurrence of a series, which starts at its occurrence
/// date-time.
bool isOccurrence(const CDefaultCalendarItem& entry);
/// The start of the occurrence that the record stands for, and its end.
QDateTime occurrenceStart(const CDefaultCalendarItem& entry);
QDateTime occurrenceEnd(const CDefaultCalendarItem& entry);

TimedPlacement timedPlacement(const CDefaultCalendarItem& entry, QDate day);
/// The slot of `minutes` minutes that holds `start`, its seconds included.
int slotOf(QTime start, int minutes);

} // namespace almery
