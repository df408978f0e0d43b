#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace platform {

/// A moment of a daylight-saving rule, in the stored layout. With `year` 0 it is the `day`-th
/// (1 to 5, 5 the last) `dayOfWeek` (0 Sunday) of `month` at the given time; with a year it is
/// that `day` of `month` in every year. All zeros: the zone has no such change.
struct SystemTime
{
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    /// Signed: a change of a month's week may fall before its day begins (-1 is 23:00 of the day
    /// before) or after it ends (26 is 02:00 of the day after), up to a week either way. Every
    /// other change keeps 0 to 23.
    std::int16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;

    /// Seconds from the start of the change's day to the change; negative before it.
    int secondsIntoDay() const { return (hour * 60 + minute) * 60 + second; }

    bool operator==(const SystemTime&) const = default;
};
static_assert(sizeof(SystemTime) == 16);

/// A zone's rules in the stored 44-byte layout. Biases are minutes, UTC = local time + bias;
/// `standardBias` and `daylightBias` add to `bias`. `standardDate` is the change to standard
/// time, given in daylight time; `daylightDate` the change to daylight time, in standard time.
struct TziRecord
{
    std::int32_t bias = 0;
    std::int32_t standardBias = 0;
    std::int32_t daylightBias = 0;
    SystemTime standardDate;
    SystemTime daylightDate;

    bool operator==(const TziRecord&) const = default;
};
static_assert(sizeof(TziRecord) == 44);

struct TimeZone
{
    /// The zone's tzdata name, such as "Europe/Berlin".
    QString keyName;
    /// Such as "(UTC+01:00) Europe/Berlin": the standard offset, then the key name.
    QString display;
    QString standardName;
    /// The standard name again when the zone keeps no daylight time.
    QString daylightName;
    TziRecord tzi;

    bool hasDaylightTime() const { return tzi.daylightDate.month != 0; }
};

/// Every zone of the system's tzdata, from each one's rule of today, in ascending order of bias
/// (UTC+14:00 first), then by name. Read once per process; empty without tzdata.
KAVREL_EXPORT const std::vector<TimeZone>& timeZones();

/// The zone of the process, as the environment's TZ names it, else as the system's zone file
/// does; asked afresh on each call. Null when the table has no zone of that name.
KAVREL_EXPORT const TimeZone* currentTimeZone();

} // namespace platform
