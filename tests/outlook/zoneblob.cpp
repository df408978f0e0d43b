#include "zoneblob.h"

namespace outlooktest {
namespace {

void append16(QByteArray& blob, std::uint16_t value)
{
    blob.append(char(value & 0xFF)).append(char(value >> 8));
}

void append32(QByteArray& blob, std::int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        blob.append(char((std::uint32_t(value) >> shift) & 0xFF));
}

/// The year, then the change as a date and time whose day of the week is Sunday and whose day
/// is the week of the month.
void appendChange(QByteArray& blob, const ZoneChange& change)
{
    append16(blob, 0);
    for (std::uint16_t field : {std::uint16_t(0), change.month, std::uint16_t(0), change.week,
                                change.hour, std::uint16_t(0), std::uint16_t(0), std::uint16_t(0)})
        append16(blob, field);
}

} // namespace

QByteArray zoneBlob(std::int32_t bias, std::int32_t daylightBias, ZoneChange standard,
                    ZoneChange daylight)
{
    QByteArray blob;
    append32(blob, bias);
    append32(blob, 0);
    append32(blob, daylightBias);
    appendChange(blob, standard);
    appendChange(blob, daylight);
    return blob;
}

QByteArray berlinZone()
{
    return zoneBlob(-60, -60, kEuropeanSummerEnds, kEuropeanSummerBegins);
}

QByteArray newYorkZone()
{
    return zoneBlob(300, -60, {11, 1, 2}, {3, 2, 2});
}

} // namespace outlooktest
