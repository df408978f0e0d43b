#pragma once

// The compact ISO 8601 texts of vObjects ("%Y%m%dT%H%M%S", "Z" for UTC), UTC offsets, and the
// date helpers that the sync family shares. Local time is that of the process's zone, by its own
// history of changes: a time of a past year is on that year's clock, whose rules may differ from
// today's.

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/results.h"

#include "platform/export.h"
#include "platform/zones/zonetable.h"

#include <QString>

namespace syncmodel {

/// The open end of a repeat or window.
inline constexpr auto kOpenEndDate = "45001231T235959";

/// Now, as UTC or local time; invalid when the clock cannot be read.
KAVREL_EXPORT void GetCurrentDateTime(CDateTime& out, bool utc);
/// Valid, not before 0100-01-01 and before 4501-01-01.
KAVREL_EXPORT bool IsDateInRange(const CDateTime& date);
/// 1 and "%Y%m%dT%H%M%S" when in range or forced; else 0 and an empty text.
KAVREL_EXPORT int FormatIsoDateTime(const CDateTime& date, QString& out, bool force);
/// As `FormatIsoDateTime` with a trailing "Z".
KAVREL_EXPORT int FormatUtcDateTime(const CDateTime& date, QString& out, bool force);
/// `FormatIsoDateTime` as a returned text.
KAVREL_EXPORT QString FormatLocalDateTimeText(const CDateTime& date, bool force);
/// An instant as the engines hand it to each other: its time on the PC's clock, or, in the hour
/// that the clock passes twice as its summer time ends, the instant's second pass in UTC with a
/// "Z", since the clock's time alone names the first. Empty when out of range and not forced.
KAVREL_EXPORT QString FormatExchangeDateTime(const CDateTime& utc, bool force);
/// The same for an instant given as the PC's local time, and `utc` the instant it stands for.
KAVREL_EXPORT QString FormatExchangeDateTime(const CDateTime& local, const CDateTime& utc,
                                             bool force);

/// A date or date-time in the extended form (1980-01-02, 1980-01-02T10:30:00Z) in the basic
/// form that the readers here take (19800102, 19800102T103000Z); vCard 2.1 allows both. Any
/// other text comes back as it is.
KAVREL_EXPORT QString BasicIsoDateText(const QString& text);
/// YYYYMMDD; a missing or short text gives 1999-12-31.
KAVREL_EXPORT void ParseIsoDate(const QString* text, CDateTime& out);
/// YYYYMMDD[THHMMSS[Z]]; a "Z" text is turned into local time with the offset in force at that
/// instant. A short text gives 1999-12-31 00:00:00; digits out of range give an invalid value.
KAVREL_EXPORT void ParseIsoDateTime(const QString* text, CDateTime& out);
/// YYYYMMDD[THHMMSS] as it stands, without any zone conversion.
KAVREL_EXPORT void ParseIsoDateTimeAsIs(const QString* text, CDateTime& out);
/// The instant in UTC: a "Z" text as it stands, a local one through the local zone.
KAVREL_EXPORT void ParseIsoDateTimeAsUtc(const QString* text, CDateTime& out);

/// Months above 12 carried into the year, the day cut to the month; when still not valid, every
/// part held to its range.
KAVREL_EXPORT void SetDateTimeClamped(CDateTime& out, int year, int month, int day, int hour,
                                      int minute, int second);
/// The moment of a zone rule in the year: 0, or E_FAIL when it is not a valid date. The rule's
/// day is found first and its time added, which may move the moment into another day.
KAVREL_EXPORT HRESULT TransitionDate(const platform::SystemTime& rule, int year, CDateTime& out);
/// The midnight that lies `count` units before (`before`) or after the reference: units 1 and 7
/// count days, 30 and 365 calendar months and years, the day of the month held to the target
/// month. A date after the reference gets one more day. False, `out` untouched, for another unit.
KAVREL_EXPORT bool ComputeWindowBoundary(CDateTime& out, const CDateTime& reference, int count,
                                         int unit, bool before);
/// 28 to 31; every month value other than 2, 4, 6, 9 and 11 gives 31.
KAVREL_EXPORT int DaysInMonth(int year, int month);

/// "+hh" or "+hh:mm" east of UTC for a bias (UTC = local + bias), "-…" west.
KAVREL_EXPORT QString FormatUtcOffset(int bias);
/// Minutes east of UTC: "+05:30" 330, "-8" −480, "Z" 0.
KAVREL_EXPORT int ParseUtcOffset(const QString& text);
/// The bias of the local zone in force at a local date-time; 0 without a zone.
KAVREL_EXPORT int GetBiasAt(const CDateTime& local);
KAVREL_EXPORT int GetBiasAtText(const QString& text);
/// The inside value while the text's date-time lies in the window [start, end), the outside one
/// otherwise; the inside one when not enabled or without a usable window or text.
KAVREL_EXPORT QString SelectByDaylight(const QString& inside, bool enabled, const CDateTime& start,
                                       const CDateTime& end, const QString& outside,
                                       const QString& text);
/// The text one day earlier or later, as local time; an empty or unreadable text stays.
KAVREL_EXPORT void DateTextMinusOneDay(QString& text);
KAVREL_EXPORT void DateTextPlusOneDay(QString& text);

} // namespace syncmodel
