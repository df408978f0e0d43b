#pragma once

// How one entry occurs on one day; shared by the model's query over a list and by its index.

#include "almery/model/calendaritem.h"

namespace almery::dates {

/// A span that ends at the midnight that begins the day does not touch it.
bool spanTouchesDay(const QDateTime& start, const QDateTime& end, QDate day);
/// Appends the occurrences of a repeating entry on the date's day; false when `firstOnly` ends the
/// search. `duration` is the entry's length in seconds.
bool collectOccurrences(const QDateTime& date, CCalendarItem e, qint64 duration,
                        QList<CCalendarItem>* result, bool firstOnly);

} // namespace almery::dates
