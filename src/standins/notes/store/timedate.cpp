#include "notes/store/timedate.h"

#include <QRegularExpression>

namespace notesstore {

namespace {

constexpr notes::DWORD kHundredthsPerDay = 8640000;
constexpr qint64 kMinimumJulianDay = 1;
constexpr qint64 kMaximumJulianDay = kDayMask - 1;

} // namespace

TIMEDATE toTimeDate(const QDateTime& moment)
{
    const QDateTime utc = moment.toUTC();
    const qint64 msecs = utc.time().msecsSinceStartOfDay();
    return TIMEDATE{{notes::DWORD(msecs / 10), notes::DWORD(utc.date().toJulianDay()) & kDayMask}};
}

TIMEDATE dateOnly(const QDate& date)
{
    return TIMEDATE{{notes::ALLDAY, notes::DWORD(date.toJulianDay()) & kDayMask}};
}

bool hasTime(const TIMEDATE& value)
{
    return value.Innards[0] != notes::ALLDAY;
}

bool hasDate(const TIMEDATE& value)
{
    return (value.Innards[1] & kDayMask) != kDayMask;
}

notes::DWORD julianDay(const TIMEDATE& value)
{
    return hasDate(value) ? value.Innards[1] & kDayMask : notes::ANYDAY;
}

std::optional<QDateTime> toDateTime(const TIMEDATE& value)
{
    if (!hasTime(value) || !hasDate(value) || value.Innards[0] >= kHundredthsPerDay)
        return std::nullopt;
    const QDate date = QDate::fromJulianDay(value.Innards[1] & kDayMask);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(value.Innards[0]) * 10);
    return QDateTime(date, time, Qt::UTC);
}

TIMEDATE minimumTimeDate()
{
    return TIMEDATE{{0, notes::DWORD(kMinimumJulianDay)}};
}

TIMEDATE maximumTimeDate()
{
    return TIMEDATE{{kHundredthsPerDay - 1, notes::DWORD(kMaximumJulianDay)}};
}

int compare(const TIMEDATE& first, const TIMEDATE& second)
{
    const notes::DWORD firstDay = first.Innards[1] & kDayMask;
    const notes::DWORD secondDay = second.Innards[1] & kDayMask;
    if (firstDay != secondDay)
        return firstDay < secondDay ? -1 : 1;
    if (first.Innards[0] != second.Innards[0])
        return first.Innards[0] < second.Innards[0] ? -1 : 1;
    return 0;
}

QString toText(const TIMEDATE& value)
{
    QString text;
    if (hasDate(value))
        text = QDate::fromJulianDay(value.Innards[1] & kDayMask).toString(Qt::ISODate);
    if (hasTime(value)) {
        const notes::DWORD hundredths = value.Innards[0] % kHundredthsPerDay;
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(hundredths / 100) * 1000);
        text += u"T%1.%2Z"_qs.arg(time.toString(u"HH:mm:ss"_qs))
                    .arg(hundredths % 100, 2, 10, QChar(u'0'));
    }
    return text;
}

std::optional<TIMEDATE> fromText(const QString& text)
{
    static const QRegularExpression form(
        u"^(\\d{4}-\\d{2}-\\d{2})?(?:T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{2}))?Z)?$"_qs);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch() || text.isEmpty())
        return std::nullopt;
    TIMEDATE value{{notes::ALLDAY, kDayMask}};
    if (!match.captured(1).isEmpty()) {
        const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
        if (!date.isValid() || date.toJulianDay() < kMinimumJulianDay
            || date.toJulianDay() > kMaximumJulianDay)
            return std::nullopt;
        value.Innards[1] = notes::DWORD(date.toJulianDay());
    }
    if (!match.captured(2).isEmpty()) {
        const int hour = match.captured(2).toInt();
        const int minute = match.captured(3).toInt();
        const int second = match.captured(4).toInt();
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        value.Innards[0] =
            notes::DWORD(((hour * 60 + minute) * 60 + second) * 100 + match.captured(5).toInt());
    }
    return value;
}

} // namespace notesstore
