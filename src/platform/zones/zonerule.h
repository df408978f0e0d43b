#pragma once

#include "platform/export.h"
#include "platform/zones/zonetable.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

/// A day of the year on which a zone's time changes, as a POSIX zone rule gives it.
struct ZoneChange
{
    enum class Form {
        /// The `week`-th (1 to 5, 5 the last) `weekday` (0 Sunday) of `month`.
        MonthWeekDay,
        /// Day `day` of the year, 1 to 365, February 29 never counted.
        JulianDay,
        /// Day `day` of the year, 0 to 365, February 29 counted.
        DayOfYear,
    };

    Form form = Form::MonthWeekDay;
    int month = 0;
    int week = 0;
    int weekday = 0;
    int day = 0;
    /// The local time of the change in seconds after the day's start; -167 to 167 hours.
    int time = 2 * 3600;
};

/// A zone's rule for every year from its last recorded change on. Offsets are seconds east of UTC.
struct ZoneRule
{
    QString standardName;
    int standardOffset = 0;
    /// Empty when the zone keeps no daylight time; then neither change is set.
    QString daylightName;
    int daylightOffset = 0;
    ZoneChange daylightStart;
    ZoneChange daylightEnd;

    bool hasDaylightTime() const { return !daylightName.isEmpty(); }
};

/// Reads a POSIX zone rule such as "CET-1CEST,M3.5.0,M10.5.0/3". None when it is not one.
KAVREL_EXPORT std::optional<ZoneRule> parseZoneRule(QByteArrayView text);

/// The POSIX rule at the end of a zone file of tzdata (version 2 or later). None when the bytes
/// are no such file, or when it gives no rule.
KAVREL_EXPORT std::optional<QByteArray> zoneFileRule(QByteArrayView file);

/// The zone of that name in the stored form. A change on a week of a month keeps its time, also
/// one before or after its day; a day of the year becomes a date of every year, a time outside
/// the day moving it to the day before or after.
KAVREL_EXPORT TimeZone timeZoneOf(const QString& keyName, const ZoneRule& rule);

} // namespace platform
