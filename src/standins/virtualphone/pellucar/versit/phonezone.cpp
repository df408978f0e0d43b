/*
 * Reads the system zone's standard offset and its clock changes, and writes them as one TZ line
 * with the DAYLIGHT lines after it. Each year is looked up by itself, so a year without both
 * changes adds no line and leaves the others as they are.
 */
#include "virtualphone/pellucar/versit/phonezone.h"

#include "virtualphone/pellucar/versit/lines.h"

#include <QTimeZone>

#include <cstdlib>
#include <optional>

namespace virtualphone::versit {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;

/// "+10", "-05", "+05:30", "-03:30".
QByteArray offsetText(int seconds)
{
    // Sign and size are handled apart, so that the division never meets a negative number: -12600
    // seconds are 210 minutes, 3 hours and 30, written "-03:30".
    const int minutes = std::abs(seconds) / kSecondsPerMinute;
    const char sign = seconds < 0 ? '-' : '+';
    const int hours = minutes / kMinutesPerHour;
    if (minutes % kMinutesPerHour != 0)
        return QString::asprintf("%c%02d:%02d", sign, hours, minutes % kMinutesPerHour).toLatin1();
    return QString::asprintf("%c%02d", sign, hours).toLatin1();
}

QByteArray utcMoment(const QDateTime& moment)
{
    return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1();
}

/// The year's change to daylight time and its change to standard time.
struct Changes
{
    QTimeZone::OffsetData toDaylight;
    QTimeZone::OffsetData toStandard;
};

/// None for a year in which the clock does not change both ways.
std::optional<Changes> changesIn(const QTimeZone& zone, int year)
{
    // The year is bounded in UTC and ends a second before the next, so a change at the very turn
    // of the year falls into one year only.
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    std::optional<QTimeZone::OffsetData> toDaylight;
    std::optional<QTimeZone::OffsetData> toStandard;
    for (const QTimeZone::OffsetData& change :
         zone.transitions(from, from.addYears(1).addSecs(-1))) {
        // The first change of each kind counts, later ones in the same year are passed over. A
        // change without a daylight offset is taken as one to standard time.
        auto& slot = change.daylightTimeOffset != 0 ? toDaylight : toStandard;
        if (!slot)
            slot = change;
    }
    if (!toDaylight || !toStandard)
        return std::nullopt;
    return Changes{*toDaylight, *toStandard};
}

QByteArray daylightValue(const Changes& changes)
{
    // Central Europe in 2024 gives "TRUE;+02;20240331T010000Z;20241027T010000Z" and then the two
    // names, standard time first.
    return "TRUE;" + offsetText(changes.toDaylight.offsetFromUtc) + ';'
           + utcMoment(changes.toDaylight.atUtc) + ';' + utcMoment(changes.toStandard.atUtc) + ';'
           + changes.toStandard.abbreviation.toLatin1() + ';'
           + changes.toDaylight.abbreviation.toLatin1();
}

} // namespace

QByteArray phoneZoneLines(std::span<const int> years)
{
    if (years.empty())
        return {};
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime first(QDate(years.front(), 1, 1), QTime(0, 0), Qt::UTC);
    QByteArray daylight;
    for (const int year : years) {
        if (const std::optional<Changes> changes = changesIn(zone, year))
            daylight += plainLine("DAYLIGHT", daylightValue(*changes));
    }
    // standardTimeOffset leaves daylight time out, so the offset holds even where 1 January lies
    // in summer.
    return plainLine("TZ", offsetText(zone.standardTimeOffset(first)))
           + (daylight.isEmpty() ? plainLine("DAYLIGHT", "FALSE") : daylight);
}

} // namespace virtualphone::versit
