#include "virtualphone/pellucar/versit/times.h"

#include "phone/api/conversions.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace virtualphone::versit {
namespace {

constexpr int kLastYear = 9999;

enum Capture { Year = 1, Month, Day, Hour, Minute, Second, Utc, Sign, OffsetHours, OffsetMinutes };
enum DurationCapture { DurationSign = 1, Weeks, Days, Hours, Minutes, Seconds };

constexpr qint64 kDaysInWeek = 7;
constexpr qint64 kSecondsInDay = 24 * 3600;

} // namespace

QDateTime parseTime(QStringView text, const QByteArray& zoneId, const Clock& unmarked)
{
    static const QRegularExpression pattern(
        uR"(^(\d{4})-?(\d\d)-?(\d\d))"
        uR"((?:T(\d\d):?(\d\d):?(\d\d)?(?:[.,]\d+)?(?:(Z)|([-+])(\d\d):?(\d\d)?)?)?$)"_qs);
    const QRegularExpressionMatch match = pattern.match(text.trimmed().toString());
    const auto number = [&](Capture capture) { return match.capturedView(capture).toInt(); };
    const QDate date(number(Year), number(Month), number(Day));
    const QTime time(number(Hour), number(Minute), number(Second));
    if (!date.isValid() || !time.isValid())
        return {};

    if (match.hasCaptured(Utc))
        return {date, time, Qt::UTC};
    if (match.hasCaptured(Sign)) {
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
    if (!match.hasMatch() || trimmed.endsWith(u'P') || trimmed.endsWith(u'T'))
        return std::nullopt;
    const auto number = [&](DurationCapture capture) {
        return match.capturedView(capture).toLongLong();
    };
    const qint64 sign = match.capturedView(DurationSign) == u"-" ? -1 : 1;
    Duration duration;
    duration.days = sign * (number(Weeks) * kDaysInWeek + number(Days));
    duration.seconds = sign * (number(Hours) * 3600 + number(Minutes) * 60 + number(Seconds));
    return duration;
}

Date toUtcRecord(const QDateTime& moment)
{
    const QDateTime utc = moment.toUTC();
    const int year = utc.date().year();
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
