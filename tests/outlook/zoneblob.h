#pragma once

// An appointment's time zone as Outlook keeps it, built from its published layout apart from the
// code under test.

#include <QByteArray>

#include <cstdint>

namespace outlooktest {

/// When a zone's standard or daylight time begins, on a Sunday: the month (0 in a zone without
/// summer time), the week of the month (5 for the last) and the hour.
struct ZoneChange
{
    std::uint16_t month = 0;
    std::uint16_t week = 5;
    std::uint16_t hour = 0;
};

/// Europe's summer time: from 02:00 on the last Sunday of March to 03:00 on that of October.
inline constexpr ZoneChange kEuropeanSummerBegins{3, 5, 2};
inline constexpr ZoneChange kEuropeanSummerEnds{10, 5, 3};

/// The zone's blob: its bias and daylight bias in minutes west of UTC, and when standard and
/// daylight time begin.
QByteArray zoneBlob(std::int32_t bias, std::int32_t daylightBias, ZoneChange standard,
                    ZoneChange daylight);

/// Berlin's rules: UTC+1, summer time from the last Sunday of March to that of October.
QByteArray berlinZone();

/// New York's rules: UTC-5, summer time from the second Sunday of March to the first of
/// November.
QByteArray newYorkZone();

} // namespace outlooktest
