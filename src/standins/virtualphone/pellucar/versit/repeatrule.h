#pragma once

#include "virtualphone/content/items.h"

#include <QDateTime>

namespace virtualphone::versit {

/// The entry's RRULE in the grammar of vCalendar 1.0; empty when it does not repeat.
QByteArray writeRepeatRule(const CalendarEntry& entry);

/// Sets the entry's rule and its end from an RRULE of vCalendar 1.0 or of iCalendar. A phone knows
/// no count of occurrences, so a count becomes an end. False for a rule that it cannot follow.
bool readRepeatRule(const QString& text, const QDateTime& start, CalendarEntry& entry);

} // namespace virtualphone::versit
