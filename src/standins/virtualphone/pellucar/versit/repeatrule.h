#pragma once

#include "virtualphone/content/items.h"
#include "virtualphone/pellucar/versit/clock.h"

#include <QDateTime>

#include <optional>

namespace virtualphone::versit {

/// The entry's RRULE in the grammar of vCalendar 1.0, its days those of the start as it is written
/// in `form` and its end a moment in that form; empty when it does not repeat.
QByteArray writeRepeatRule(const CalendarEntry& entry, TimeForm form = TimeForm::Utc);

/// The days from a series' start to its first occurrence: 0, except for a monthly rule on another
/// day of the month than the start's, or a yearly one in another month, whose first is on that
/// day or in that month, on the start's clock. The phone repeats by the month on its start's day
/// and by the year in its start's month. None for a rule that it cannot follow.
std::optional<qint64> daysToFirstOccurrence(const QString& text, const QDateTime& start);

/// Sets the entry's rule and its end from an RRULE of vCalendar 1.0 or of iCalendar. A phone knows
/// no count of occurrences, so a count becomes an end, and an end without a zone of its own is on
/// `clock`. False for a rule that it cannot follow.
bool readRepeatRule(const QString& text, const QDateTime& start, CalendarEntry& entry,
                    const Clock& clock = Clock::phone());

} // namespace virtualphone::versit
