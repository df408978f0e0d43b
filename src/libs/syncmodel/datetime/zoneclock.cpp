#include "syncmodel/datetime/zoneclock.h"

#include "syncmodel/datetime/isodate.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace syncmodel {

namespace {

bool hasDaylight(const platform::TziRecord& zone)
{
    return zone.daylightDate.month != 0 && zone.standardDate.month != 0;
}

/// The two changes of the year as UTC instants: the change to daylight time is given in
/// standard time, the change back in daylight time.
bool changesInUtc(const platform::TziRecord& zone, int year, CDateTime& toDaylight,
                  CDateTime& toStandard)
{
    CDateTime start;
    CDateTime end;
    if (failed(TransitionDate(zone.daylightDate, year, start))
        || failed(TransitionDate(zone.standardDate, year, end)))
        return false;
    toDaylight = start.AddMinutes(zone.bias + zone.standardBias);
    toStandard = end.AddMinutes(zone.bias + zone.daylightBias);
    return toDaylight.IsValid() && toStandard.IsValid();
}

constexpr qint64 kSecondsInDay = 24 * 60 * 60;

/// The date-time's fields as a QDateTime in UTC.
QDateTime asUtcFields(const CDateTime& value)
{
    return QDateTime(QDate(value.GetYear(), value.GetMonth(), value.GetDay()),
                     QTime(value.GetHour(), value.GetMinute(), value.GetSecond()), Qt::UTC);
}

CDateTime fieldsOf(const QDateTime& utc)
{
    const QDate date = utc.date();
    const QTime time = utc.time();
    return CDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                     time.second());
}

/// The two instants, in UTC, at which the system's zone shows the local time; false where it
/// shows the time once or not at all.
bool passesOnSystemClock(const CDateTime& local, QDateTime& first, QDateTime& second)
{
    if (!local.IsValid())
        return false;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime wall = asUtcFields(local);
    // A clock that shows the time twice shows it by the offset in force a day before and by the
    // one a day after.
    const int before = zone.offsetFromUtc(wall.addSecs(-kSecondsInDay));
    const int after = zone.offsetFromUtc(wall.addSecs(kSecondsInDay));
    if (before == after)
        return false;
    const QDateTime byBefore = wall.addSecs(-before);
    const QDateTime byAfter = wall.addSecs(-after);
    if (zone.offsetFromUtc(byBefore) != before || zone.offsetFromUtc(byAfter) != after)
        return false;
    first = std::min(byBefore, byAfter);
    second = std::max(byBefore, byAfter);
    return true;
}

} // namespace

bool IsDaylightAtUtc(const platform::TziRecord& zone, const CDateTime& utc)
{
    if (!hasDaylight(zone) || !utc.IsValid())
        return false;
    const CDateTime standardLocal = utc.AddMinutes(-(zone.bias + zone.standardBias));
    if (!standardLocal.IsValid())
        return false;
    CDateTime toDaylight;
    CDateTime toStandard;
    if (!changesInUtc(zone, standardLocal.GetYear(), toDaylight, toStandard))
        return false;
    if (toDaylight < toStandard)
        return toDaylight <= utc && utc < toStandard;
    return utc < toStandard || utc >= toDaylight;
}

int BiasAtUtc(const platform::TziRecord& zone, const CDateTime& utc)
{
    return zone.bias + (IsDaylightAtUtc(zone, utc) ? zone.daylightBias : zone.standardBias);
}

CDateTime UtcToLocal(const platform::TziRecord& zone, const CDateTime& utc)
{
    if (!utc.IsValid())
        return CDateTime::Invalid();
    return utc.AddMinutes(-BiasAtUtc(zone, utc));
}

CDateTime LocalToUtc(const platform::TziRecord& zone, const CDateTime& local)
{
    if (!local.IsValid())
        return CDateTime::Invalid();
    if (hasDaylight(zone)) {
        const CDateTime asDaylight = local.AddMinutes(zone.bias + zone.daylightBias);
        if (IsDaylightAtUtc(zone, asDaylight))
            return asDaylight;
    }
    return local.AddMinutes(zone.bias + zone.standardBias);
}

bool IsSecondPassOfClock(const platform::TziRecord& zone, const CDateTime& utc)
{
    return utc.IsValid() && LocalToUtc(zone, UtcToLocal(zone, utc)) != utc;
}

bool IsShownTwice(const platform::TziRecord& zone, const CDateTime& local)
{
    if (!hasDaylight(zone) || !local.IsValid())
        return false;
    const CDateTime asStandard = local.AddMinutes(zone.bias + zone.standardBias);
    return asStandard != LocalToUtc(zone, local) && UtcToLocal(zone, asStandard) == local;
}

CDateTime FirstPassOnSystemClock(const CDateTime& local)
{
    QDateTime first;
    QDateTime second;
    return passesOnSystemClock(local, first, second) ? fieldsOf(first) : CDateTime::Invalid();
}

CDateTime SecondPassOnSystemClock(const CDateTime& local)
{
    QDateTime first;
    QDateTime second;
    return passesOnSystemClock(local, first, second) ? fieldsOf(second) : CDateTime::Invalid();
}

CDateTime LocalOnSystemClock(const CDateTime& utc)
{
    if (!utc.IsValid())
        return CDateTime::Invalid();
    const QDateTime moment = asUtcFields(utc);
    return fieldsOf(moment.addSecs(QTimeZone::systemTimeZone().offsetFromUtc(moment)));
}

CDateTime UtcOnSystemClock(const CDateTime& local)
{
    if (!local.IsValid())
        return CDateTime::Invalid();
    if (const CDateTime first = FirstPassOnSystemClock(local); first.IsValid())
        return first;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime wall = asUtcFields(local);
    // A time that the clock shows once is shown by the offset in force a day later, unless the
    // clock changes between the two, and then by the one of a day before; so is a time that the
    // clock skips, which has no offset of its own.
    const int after = zone.offsetFromUtc(wall.addSecs(kSecondsInDay));
    if (const QDateTime byAfter = wall.addSecs(-after); zone.offsetFromUtc(byAfter) == after)
        return fieldsOf(byAfter);
    return fieldsOf(wall.addSecs(-zone.offsetFromUtc(wall.addSecs(-kSecondsInDay))));
}

bool IsSecondPassOnSystemClock(const CDateTime& utc)
{
    if (!utc.IsValid())
        return false;
    const CDateTime first = FirstPassOnSystemClock(LocalOnSystemClock(utc));
    return first.IsValid() && first != utc;
}

platform::TziRecord CurrentZoneRules()
{
    if (const platform::TimeZone* zone = platform::currentTimeZone())
        return zone->tzi;
    return {};
}

} // namespace syncmodel
