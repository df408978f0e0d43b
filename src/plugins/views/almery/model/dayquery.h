#pragma once

// How one entry occurs on one day; shared by the model's query over a list and by its index.

#include "almery/model/calendaritem.h"

#include <functional>

namespace almery::dates {

/// A span that ends at the midnight that begins the day does not touch it.
bool spanTouchesDay(const QDateTime& start, const QDateTime& end, QDate day);
/// Appends the occurrences of a repeating entry on the date's day; false when `firstOnly` ends the
/// search. `duration` is the entry's length in seconds.
bool collectOccurrences(const QDateTime& date, CCalendarItem e, qint64 duration,
                        QList<CCalendarItem>* result, bool firstOnly);
/// Every occurrence of a repeating entry on the days from `first` to `last`, as
/// `collectOccurrences` finds them at each day's midnight: `add` is called with the day and the
/// date of the occurrence, which begins at the entry's time of day, in the order of the entry's
/// occurrences.
void forEachOccurrenceDay(const CCalendarItem& e, qint64 duration, QDate first, QDate last,
                          const std::function<void(QDate day, QDate occurrence)>& add);

} // namespace almery::dates
