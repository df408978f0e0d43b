/*
 * Reads ISO 8601 text into moments and durations, and writes date records as such text. Each
 * reader matches the trimmed text against one pattern for the whole of it and picks out the parts
 * by group number, through the enums below. Text that does not fit gives an invalid time or no
 * duration, so callers have to check the result. On the way out, a moment is brought to UTC before
 * it becomes a record, and momentText converts it to local time only when that form is asked for.
 */
#include "virtualphone/pellucar/versit/times.h"

#include "phone/api/conversions.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QtNumeric>

namespace virtualphone::versit {
namespace {

constexpr int kLastYear = 9999;

// The values are the numbers of the capture groups in parseTime's pattern, counted by opening
// bracket. A new capturing group there shifts all that follow it, so pattern and enum have to
// change together.
enum Capture { Year = 1, Month, Day, Hour, Minute, Second, Utc, Sign, OffsetHours, OffsetMinutes };
enum DurationCapture { DurationSign = 1, Weeks, Days, Hours, Minutes, Seconds };

constexpr qint64 kDaysInWeek = 7;
constexpr qint64 kSecondsInDay = 24 * 3600;
constexpr qint64 kSecondsInHour = 3600;
constexpr qint64 kSecondsInMinute = 60;

/// Adds the digits' count of units to `total`: false once the count, its units or the sum do not
/// fit in 64 bits. No digits add nothing.
bool addUnits(QStringView digits, qint64 unit, qint64& total)
{
    if (digits.isEmpty())
        return true;
    bool isNumber = false;
    const qint64 count = digits.toLongLong(&isNumber);
    qint64 units = 0;
    // The checks are chained, so a product that overflowed is not added. After a false, `total` is
    // of no use, and parseDuration drops the whole duration.
    return isNumber && !qMulOverflow(count, unit, &units) && !qAddOverflow(total, units, &total);
}

/// Whether the whole duration, every day taken as 86,400 seconds, fits in 64 bits.
bool fitsInSeconds(const Duration& duration)
{
    // The longest run of whole days that passes is 106,751,991,167,300, which leaves room for
    // 55,807 seconds more.
    qint64 nominal = 0;
    return !qMulOverflow(duration.days, kSecondsInDay, &nominal)
           && !qAddOverflow(nominal, duration.seconds, &nominal);
}

} // namespace

QDateTime parseTime(QStringView text, const QByteArray& zoneId, const Clock& unmarked)
{
    static const QRegularExpression pattern(
        uR"(^(\d{4})-?(\d\d)-?(\d\d))"
        uR"((?:T(\d\d):?(\d\d):?(\d\d)?(?:[.,]\d+)?(?:(Z)|([-+])(\d\d):?(\d\d)?)?)?$)"_qs);
    const QRegularExpressionMatch match = pattern.match(text.trimmed().toString());
    const auto number = [&](Capture capture) { return match.capturedView(capture).toInt(); };
    // A group that captured nothing reads as 0. Text that does not match therefore gives the date
    // 0-0-0, which is invalid, while a date alone gets the time 00:00:00.
    const QDate date(number(Year), number(Month), number(Day));
    const QTime time(number(Hour), number(Minute), number(Second));
    if (!date.isValid() || !time.isValid())
        return {};

    // The text's own mark goes before `zoneId`, and `zoneId` before the unmarked clock.
    if (match.hasCaptured(Utc))
        return {date, time, Qt::UTC};
    if (match.hasCaptured(Sign)) {
        // In seconds: +0530 gives (5 * 60 + 30) * 60 = 19,800, and +05, without minutes, 18,000.
        const int offset = (number(OffsetHours) * 60 + number(OffsetMinutes)) * 60;
        return {date, time, Qt::OffsetFromUTC, match.capturedView(Sign) == u"-" ? -offset : offset};
    }
    if (!zoneId.isEmpty() && QTimeZone::isTimeZoneIdAvailable(zoneId))
        return {date, time, QTimeZone(zoneId)};
    return unmarked.at(date, time);
}

qint64 Duration::nominalSeconds() const
{
    return days * kSecondsInDay + seconds;
}

std::optional<Duration> parseDuration(QStringView text)
{
    static const QRegularExpression pattern(
        uR"(^([-+])?P(?:(\d+)W)?(?:(\d+)D)?(?:T(?:(\d+)H)?(?:(\d+)M)?(?:(\d+)S)?)?$)"_qs);
    const QString trimmed = text.trimmed().toString();
    const QRegularExpressionMatch match = pattern.match(trimmed);
    // Each number in the pattern is optional, so it also matches "P", "PT" and "P1DT", which lack
    // a number where one is due.
    if (!match.hasMatch() || trimmed.endsWith(u'P') || trimmed.endsWith(u'T'))
        return std::nullopt;
    const auto add = [&](DurationCapture capture, qint64 unit, qint64& total) {
        return addUnits(match.capturedView(capture), unit, total);
    };
    Duration duration;
    const bool fits = add(Weeks, kDaysInWeek, duration.days) && add(Days, 1, duration.days)
                      && add(Hours, kSecondsInHour, duration.seconds)
                      && add(Minutes, kSecondsInMinute, duration.seconds)
                      && add(Seconds, 1, duration.seconds) && fitsInSeconds(duration);
    if (!fits)
        return std::nullopt;
    // The sign goes on last: -P1W2DT1H30M adds up to 9 days and 5,400 seconds, then becomes -9 and
    // -5,400. The sums are not negative before this, so turning them round cannot overflow.
    if (match.capturedView(DurationSign) == u"-") {
        duration.days = -duration.days;
        duration.seconds = -duration.seconds;
    }
    return duration;
}

Date toUtcRecord(const QDateTime& moment)
{
    const QDateTime utc = moment.toUTC();
    const int year = utc.date().year();
    // The year is checked after the conversion, which can change it: 9999-12-31T23:30-01:00 is in
    // the year 10000 in UTC. An invalid moment has the year 0 and gives an empty record too.
    return year > 0 && year <= kLastYear ? phone::toDateRecord(utc) : Date();
}

QByteArray localText(const Date& date)
{
    return QString::asprintf("%04d%02d%02dT%02d%02d%02d", date.year, date.month, date.day,
                             date.hour, date.minute, date.second)
        .toLatin1();
}

QByteArray utcText(const Date& date)
{
    return localText(date) + 'Z';
}

QByteArray momentText(const Date& utc, TimeForm form)
{
    if (form == TimeForm::Utc || utc.isEmpty())
        return utcText(utc);
    return localText(phone::toDateRecord(phone::fromDateRecord(utc).toLocalTime()));
}

} // namespace virtualphone::versit
