#include "sync/engines/phone/engine/dates.h"

#include "syncmodel/datetime/isodate.h"

namespace phoneengine {

using namespace syncmodel;

CDateTime LocalOf(const QDateTime& moment)
{
    if (!moment.isValid())
        return CDateTime::Invalid();
    const QDateTime local = moment.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return CDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                     time.second());
}

QDateTime PhoneDateOf(const CDateTime& local)
{
    if (!local.IsValid())
        return {};
    return QDateTime(QDate(local.GetYear(), local.GetMonth(), local.GetDay()),
                     QTime(local.GetHour(), local.GetMinute(), local.GetSecond()), Qt::LocalTime);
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
    if (!date.IsValid())
        return date;
    return CDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), hour, minute, second);
}

bool IsTimeOfDay(const CDateTime& date, int hour, int minute, int second)
{
    return date.IsValid() && date.GetHour() == hour && date.GetMinute() == minute
           && date.GetSecond() == second;
}

} // namespace phoneengine
