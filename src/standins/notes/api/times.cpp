// Time: the current moment and zone, and moments split into the fields of a zone.

#include "notes/api/exports.h"
#include "notes/api/runtime.h"

#include "notes/store/timedate.h"

#include <QTimeZone>

#include <limits>

using namespace notesruntime;
using namespace notesstore;

namespace {

constexpr int kSecondsPerHour = 3600;

void currentZone(std::int32_t& zone, std::int32_t& dst)
{
    const QTimeZone system = QTimeZone::systemTimeZone();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    zone = -system.standardTimeOffset(now) / kSecondsPerHour;
    dst = system.hasDaylightTime() ? 1 : 0;
}

/// The zone of a TIME's fields: the computer's own when they name it, else a fixed offset.
QTimeZone zoneOf(const TIME& time)
{
    std::int32_t zone = 0;
    std::int32_t dst = 0;
    currentZone(zone, dst);
    if (time.zone == zone && time.dst == dst)
        return QTimeZone::systemTimeZone();
    return QTimeZone(-time.zone * kSecondsPerHour);
}

/// The moment of a value, a date without a time counting as its midnight GMT.
QDateTime momentOf(const TIMEDATE& value)
{
    if (const auto moment = toDateTime(value))
        return *moment;
    const QDate date = hasDate(value) ? QDate::fromJulianDay(julianDay(value)) : QDate(1, 1, 1);
    const QTime time =
        hasTime(value) ? QTime::fromMSecsSinceStartOfDay(int(value.Innards[0]) * 10) : QTime(0, 0);
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

void OSCurrentTIMEDATE(TIMEDATE* result)
{
    if (result)
        *result = now();
}

void OSCurrentTimeZone(std::int32_t* zone, std::int32_t* dst)
{
    std::int32_t ownZone = 0;
    std::int32_t ownDst = 0;
    currentZone(ownZone, ownDst);
    if (zone)
        *zone = ownZone;
    if (dst)
        *dst = ownDst;
}

DWORD TimeExtractDate(const TIMEDATE* time)
{
    return time ? julianDay(*time) : ANYDAY;
}

std::int32_t TimeDateDifference(const TIMEDATE* later, const TIMEDATE* earlier)
{
    if (!later || !earlier)
        return 0;
    const qint64 seconds = momentOf(*earlier).secsTo(momentOf(*later));
    return std::int32_t(std::clamp<qint64>(seconds, std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()));
}

STATUS TimeDateAdjust(TIMEDATE* time, std::int32_t seconds, std::int32_t minutes,
                      std::int32_t hours, std::int32_t days, std::int32_t months,
                      std::int32_t years)
{
    if (!time)
        return ERR_RANGE;
    if (!hasTime(*time)) {
        if (!hasDate(*time))
            return NOERROR;
        const QDate date =
            QDate::fromJulianDay(julianDay(*time)).addYears(years).addMonths(months).addDays(days);
        if (!date.isValid() || date.toJulianDay() < 1 || date.toJulianDay() >= kDayMask)
            return ERR_RANGE;
        *time = dateOnly(date);
        return NOERROR;
    }
    const QDateTime moved = momentOf(*time).addYears(years).addMonths(months).addDays(days).addSecs(
        qint64(hours) * kSecondsPerHour + qint64(minutes) * 60 + seconds);
    if (!moved.isValid() || moved.date().toJulianDay() < 1
        || moved.date().toJulianDay() >= kDayMask)
        return ERR_RANGE;
    *time = hasDate(*time) ? toTimeDate(moved) : TIMEDATE{{toTimeDate(moved).Innards[0], kDayMask}};
    return NOERROR;
}

BOOL TimeLocalToGM(TIME* time)
{
    if (!time)
        return 1;
    const bool noDate = time->year <= 0 || time->month <= 0 || time->day <= 0;
    const bool noTime = time->hour < 0;
    const QDate date(time->year, time->month, time->day);
    const QTime clock(noTime ? 0 : time->hour, noTime ? 0 : time->minute, noTime ? 0 : time->second,
                      noTime ? 0 : std::max(0, time->hundredth) * 10);
    if ((!noDate && !date.isValid()) || !clock.isValid() || (noDate && noTime))
        return 1;
    if (noTime) {
        time->GM = dateOnly(date);
        return 0;
    }
    if (noDate) {
        time->GM = TIMEDATE{{DWORD(clock.msecsSinceStartOfDay() / 10), kDayMask}};
        return 0;
    }
    const QDateTime local(date, clock, zoneOf(*time));
    if (!local.isValid() || local.toUTC().date().toJulianDay() < 1)
        return 1;
    time->GM = toTimeDate(local);
    return 0;
}

BOOL TimeGMToLocalZone(TIME* time)
{
    if (!time)
        return 1;
    const TIMEDATE value = time->GM;
    time->weekday = 0;
    if (!hasDate(value) && !hasTime(value))
        return 1;
    QDate date;
    QTime clock;
    if (hasDate(value) && hasTime(value)) {
        const auto moment = toDateTime(value);
        if (!moment)
            return 1;
        const QDateTime local = moment->toTimeZone(zoneOf(*time));
        date = local.date();
        clock = local.time();
    } else if (hasDate(value)) {
        date = QDate::fromJulianDay(julianDay(value));
    } else {
        clock = QTime::fromMSecsSinceStartOfDay(int(value.Innards[0] % 8640000) * 10);
    }
    time->year = date.isValid() ? date.year() : -1;
    time->month = date.isValid() ? date.month() : -1;
    time->day = date.isValid() ? date.day() : -1;
    time->weekday = date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
    time->hour = clock.isValid() ? clock.hour() : -1;
    time->minute = clock.isValid() ? clock.minute() : -1;
    time->second = clock.isValid() ? clock.second() : -1;
    time->hundredth = clock.isValid() ? clock.msec() / 10 : -1;
    return 0;
}

std::int32_t TimeDateCompare(const TIMEDATE* first, const TIMEDATE* second)
{
    if (!first || !second)
        return 0;
    return compare(*first, *second);
}

void TimeConstruct(DWORD date, DWORD time, TIMEDATE* result)
{
    if (result)
        *result = TIMEDATE{{time, date == ANYDAY ? kDayMask : (date & kDayMask)}};
}

void TimeConstant(WORD type, TIMEDATE* result)
{
    if (!result)
        return;
    switch (type) {
    case TIMEDATE_MINIMUM:
        *result = minimumTimeDate();
        break;
    case TIMEDATE_MAXIMUM:
        *result = maximumTimeDate();
        break;
    default:
        *result = TIMEDATE{{ALLDAY, kDayMask}};
        break;
    }
}
