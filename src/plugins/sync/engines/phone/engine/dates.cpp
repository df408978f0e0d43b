/*
 * Converts between the phone's moments and the entries' local date-times, which carry no offset,
 * and between these and vCalendar texts. The hard part is a change of the clock: a local time may
 * then be skipped or occur twice. PhoneDateOf settles both cases, and the text overload can also
 * pick the second pass when a UTC text names it. MinutesBetween and LocalMinutesBefore do their
 * arithmetic on moments, so they count real time.
 */
#include "sync/engines/phone/engine/dates.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/zoneclock.h"

namespace phoneengine {

using namespace syncmodel;

CDateTime LocalOf(const QDateTime& moment)
{
    if (!moment.isValid())
        return CDateTime::Invalid();
    // The moment may carry any offset, so it is converted before its parts are read. Milliseconds
    // are dropped.
    const QDateTime local = moment.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return CDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                     time.second());
}

namespace {

constexpr std::int64_t kSecondsInMinute = 60;

/// A local time that the clock skips where it changes to daylight time, read with the offset in
/// force the day before: 02:30 of a day whose clock goes from 02:00 to 03:00 is 03:30.
QDateTime skippedLocalTime(const QDate& date, const QTime& time)
{
    constexpr qint64 kSecondsInDay = 24 * 60 * 60;
    // UTC serves here only as a scale without gaps, on which the skipped time can be written down
    // and moved.
    const QDateTime wall(date, time, Qt::UTC);
    // With an offset of one hour before the change and two after, 02:30 less one hour is 01:30
    // UTC, which the clock shows as 03:30.
    const int offsetBefore = wall.addSecs(-kSecondsInDay).toLocalTime().offsetFromUtc();
    return wall.addSecs(-offsetBefore).toLocalTime();
}

/// The moment of a UTC date-time, in local time as the phone's dates are.
QDateTime utcMoment(const CDateTime& utc)
{
    const QDateTime moment(QDate(utc.GetYear(), utc.GetMonth(), utc.GetDay()),
                           QTime(utc.GetHour(), utc.GetMinute(), utc.GetSecond()), Qt::UTC);
    return moment.toLocalTime();
}

} // namespace

// The repeated time is tested first, because Qt would accept it as valid and choose a pass itself.
// A time that Qt finds invalid is taken as skipped.
QDateTime PhoneDateOf(const CDateTime& local)
{
    if (!local.IsValid())
        return {};
    const QDate date(local.GetYear(), local.GetMonth(), local.GetDay());
    const QTime time(local.GetHour(), local.GetMinute(), local.GetSecond());
    // A time that the clock shows twice, as its daylight time ends in that year, is the first of
    // the two.
    if (const CDateTime firstPass = FirstPassOnSystemClock(local); firstPass.IsValid())
        return utcMoment(firstPass);
    const QDateTime moment(date, time, Qt::LocalTime);
    return moment.isValid() ? moment : skippedLocalTime(date, time);
}

QDateTime PhoneDateOf(const CDateTime& local, const QString& text)
{
    // The text counts only while it still gives `local`; once the entry's time has been changed,
    // its moment would be the old one.
    if (!text.endsWith(u'Z') || ParseDate(text) != local)
        return PhoneDateOf(local);
    // Where the clock falls back from 03:00 to 02:00 at 01:00 UTC, a text of 01:30Z means the
    // second 02:30. From the local time alone, the first pass would be chosen, an hour earlier.
    CDateTime utc;
    ParseIsoDateTimeAsIs(&text, utc);
    const QDateTime moment = utcMoment(utc);
    return moment.isValid() ? moment : PhoneDateOf(local);
}

QDateTime PhoneMomentOf(const QString& text)
{
    return PhoneDateOf(ParseDate(text), text);
}

QString ExchangeText(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    const QDateTime utc = moment.toUTC();
    const CDateTime instant(utc.date().year(), utc.date().month(), utc.date().day(),
                            utc.time().hour(), utc.time().minute(), utc.time().second());
    // Both forms are passed, since the local time alone cannot tell the second pass from the
    // first.
    return FormatExchangeDateTime(LocalOf(moment), instant, false);
}

std::int64_t MinutesBetween(const CDateTime& earlier, const CDateTime& later)
{
    // Between 01:30 and 03:30 on a day that skips 02:00 to 03:00, this gives 60 minutes, not 120.
    // If either date has no valid moment, the plain difference of the date-times is used.
    const QDateTime from = PhoneDateOf(earlier);
    const QDateTime to = PhoneDateOf(later);
    const std::int64_t seconds =
        from.isValid() && to.isValid() ? from.secsTo(to) : later.SecondsSince(earlier);
    // Adding 30 before the division rounds at the half: 89 seconds give 1 minute, 90 give 2. This
    // relies on `later` not being before `earlier`.
    return (seconds + kSecondsInMinute / 2) / kSecondsInMinute;
}

CDateTime LocalMinutesBefore(const QDateTime& moment, std::int64_t minutes)
{
    // The minutes are taken off the moment before it becomes local: 60 minutes before 03:30 is
    // 01:30 on a day that skips 02:00 to 03:00.
    return LocalOf(moment.addSecs(-minutes * kSecondsInMinute));
}

CDateTime ParseDate(const QString& text)
{
    CDateTime date;
    ParseIsoDateTime(&text, date);
    return date;
}

QString DateText(const CDateTime& date)
{
    QString text;
    FormatIsoDateTime(date, text, false);
    return text;
}

CDateTime Clamped(int year, int month, int day, int hour, int minute, int second)
{
    CDateTime date;
    SetDateTimeClamped(date, year, month, day, hour, minute, second);
    return date;
}

CDateTime AtTime(const CDateTime& date, int hour, int minute, int second)
{
    // An invalid date is handed back as it is, so a missing date does not become a real one by
    // gaining a time.
    if (!date.IsValid())
        return date;
    return CDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), hour, minute, second);
}

bool IsTimeOfDay(const CDateTime& date, int hour, int minute, int second)
{
    // An invalid date matches no time, not even midnight.
    return date.IsValid() && date.GetHour() == hour && date.GetMinute() == minute
           && date.GetSecond() == second;
}

} // namespace phoneengine
