#include "almery/model/dayquery.h"

#include "almery/model/recurrence.h"

namespace almery::dates {
namespace {

constexpr qint64 kSecondsPerDay = 86400;
/// Days kept between the occurrence that the walk starts from and the asked day, so that no
/// occurrence that reaches into the day is passed over, whatever the daylight changes between.
constexpr qint64 kSafetyDays = 3;

bool notAfterEnd(const CCalendarItem& entry, QDate occurrence)
{
    const QDate end = entry.recurrenceEndDate().date();
    return !end.isValid() || occurrence <= end;
}

/// The date of the occurrence to walk on from: the start, or a computed occurrence so long before
/// the day that it cannot reach into it.
QDate walkFrom(const CCalendarItem& entry, QDate day, qint64 duration)
{
    const QDate limit =
        day.addDays(-(std::max<qint64>(duration, 0) / kSecondsPerDay) - kSafetyDays);
    return almery::occurrenceDateOnOrBefore(entry, limit);
}

/// The most by which a day's length differs from 24 hours where the clocks change.
constexpr qint64 kClockChangeSeconds = 7200;

/// Where an occurrence that began on an earlier date ends, told by the clock on the wall: -1 when
/// surely before the day, 1 when surely after its first moment, 0 when only exact times can tell.
/// Exact times cost a look at the zone's rules, so this spares them for most occurrences.
int wallClockEnd(QDate occurrence, const QTime& startTime, QDate day, qint64 duration)
{
    const qint64 end = startTime.msecsSinceStartOfDay() / 1000 + duration
                       - occurrence.daysTo(day) * kSecondsPerDay;
    if (end < -kClockChangeSeconds)
        return -1;
    return end > kClockChangeSeconds ? 1 : 0;
}

/// Whether an occurrence that begins on an earlier date lasts into the day.
bool reachesInto(QDate occurrence, const QTime& startTime, qint64 duration, QDate day)
{
    if (const int end = wallClockEnd(occurrence, startTime, day, duration); end != 0)
        return end > 0;
    const QDateTime begin(occurrence, startTime);
    return spanTouchesDay(begin, begin.addSecs(duration), day);
}

} // namespace

bool spanTouchesDay(const QDateTime& start, const QDateTime& end, QDate day)
{
    const QDate startDay = start.date();
    if (startDay == day)
        return true;
    const QDate endDay = end.date();
    if (startDay > day || !endDay.isValid() || endDay < day)
        return false;
    return !(endDay == day && end.time() == QTime(0, 0));
}

bool collectOccurrences(const QDateTime& date, CCalendarItem e, qint64 duration,
                        QList<CCalendarItem>* result, bool firstOnly)
{
    const QDate day = date.date();
    const QDateTime start = e.startDateTime();
    const QTime startTime = start.time();
    e.setOccurrenceDateTime(start);
    const QList<QDateTime>& exceptions = e.exceptionDates();
    if (!almery::isExceptionDate(exceptions, day)
        && !almery::isExceptionDate(exceptions, start.date())
        && spanTouchesDay(start, e.endDateTime(), day)) {
        result->append(e);
        if (firstOnly)
            return false;
    }

    // The walk goes by dates, and looks at exact times only where the wall clock cannot tell.
    const bool fromMidnight = date.time() == QTime(0, 0);
    QDate m = start.date() < day ? walkFrom(e, day, duration) : start.date();
    while (m < day) {
        if (!almery::nextOccurrenceDate(e, m))
            return true;
        if (m > day)
            return true;
        if (m == day) {
            if (notAfterEnd(e, m)) {
                e.setOccurrenceDateTime(QDateTime(m, startTime));
                result->append(e);
                if (firstOnly)
                    return false;
            }
            return true;
        }
        const int end = wallClockEnd(m, startTime, day, duration);
        if (end < 0)
            continue;
        const QDateTime occurrence(m, startTime);
        if (end == 0 || !fromMidnight) {
            const QDateTime finish = occurrence.addSecs(duration);
            if (occurrence >= date || finish < date)
                continue;
            if (finish.date() == day && finish.time() == QTime(0, 0))
                continue;
        }
        // An occurrence that began before the day and lasts into it; the walk goes on, since a
        // later one may begin on the day itself.
        if (notAfterEnd(e, m)) {
            e.setOccurrenceDateTime(occurrence);
            result->append(e);
            if (firstOnly)
                return false;
        }
    }
    return true;
}

void forEachOccurrenceDay(const CCalendarItem& e, qint64 duration, QDate first, QDate last,
                          const std::function<void(QDate, QDate)>& add)
{
    const QDateTime start = e.startDateTime();
    if (!start.isValid() || start.date() > last)
        return;
    const QList<QDateTime>& exceptions = e.exceptionDates();
    // The first occurrence is left out of a day that is an exception, and of all when its own is.
    if (!almery::isExceptionDate(exceptions, start.date())) {
        const QDateTime end = e.endDateTime();
        for (QDate day = std::max(first, start.date()); day <= last; day = day.addDays(1)) {
            if (!spanTouchesDay(start, end, day))
                break;
            if (!almery::isExceptionDate(exceptions, day))
                add(day, start.date());
        }
    }

    const QTime startTime = start.time();
    QDate m = start.date() < first ? walkFrom(e, first, duration) : start.date();
    while (almery::nextOccurrenceDate(e, m) && m <= last) {
        if (!notAfterEnd(e, m))
            continue;
        if (m >= first)
            add(m, m);
        for (QDate day = std::max(first, m.addDays(1)); day <= last; day = day.addDays(1)) {
            if (!reachesInto(m, startTime, duration, day))
                break;
            add(day, m);
        }
    }
}

} // namespace almery::dates
