#pragma once

// Date texts of calendar records as both directions of the calendar conversion handle them.

#include "syncmodel/datetime/datetime.h"

#include <QString>

#include <functional>

namespace syncmodel {
class CvProperty;
}

namespace duzezudaruzi {

/// One date text made another.
using DateConversion = std::function<QString(const QString&)>;

/// A date with a time of day ("yyyymmddThhmmss", with or without "Z").
bool HasTimeOfDay(const QString& text);
bool IsUtcText(const QString& text);
/// Midnight, the time of a whole-day start or end.
bool IsMidnight(const QString& text);
/// "%Y%m%dT%H%M%S", with "Z" when asked.
QString DateText(const syncmodel::CDateTime& date, bool utc);
/// The text read as it stands, without a zone conversion.
syncmodel::CDateTime DateOfText(const QString& text);
/// The text as a time on the PC's clock: a "Z" text turned into the PC's local time.
syncmodel::CDateTime PcClockOfText(const QString& text);
/// Converts every date of a date-valued property: an alarm's run time, a repeat rule's end date,
/// each exception date, or the whole value; the other parts stay as they are.
void ConvertPropertyDates(syncmodel::CvProperty& property, const DateConversion& convert);
/// The date of `date` with the time of day of `time`; "Z" when `date` had it.
QString WithTimeOf(const QString& date, const QString& time);
/// The date written in the form of `original`: a date alone, or a date-time with "Z" when it had
/// one; the original for a date that is not valid.
QString MovedDateText(const QString& original, const syncmodel::CDateTime& date);
/// The occurrence on the PC's clock that an exception of a series starting at `start` names,
/// both read as they stand; the exception in its own words where it names none.
QString OccurrenceNamedByText(const QString& exception, const QString& start);
/// Whether an exception at midnight of a series starting at `start` by `rule` (none: null), all
/// on the PC's clock, names its day: the series repeats on that day, or has no occurrence near
/// it. A midnight on a day without an occurrence, after a day with one, is the moment of that
/// occurrence that the series' own summer time moved past the day's end.
bool NamesItsDay(const QString& midnight, const QString& start, const syncmodel::CvProperty* rule);
/// The same day and time moved by whole years, 29 February advanced to the next year that has it.
syncmodel::CDateTime MovedByYears(const syncmodel::CDateTime& date, int years);

} // namespace duzezudaruzi
