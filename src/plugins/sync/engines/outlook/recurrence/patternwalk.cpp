// The occurrences of a pattern, walked as the iCalendar rule that says the same days.

#include "outlookrepeatwrapper.h"

#include "syncmodel/icalendar/daycodes.h"
#include "syncmodel/icalendar/icalrulewalk.h"

#include <QStringList>

#include <algorithm>

namespace outlook {

namespace {

// The end kinds are compared by their low byte here, 0x21 and 0x22.
constexpr std::uint32_t kEndsOnDate = 0x2021;
constexpr std::uint32_t kEndsAfterCount = 0x2022;
constexpr std::uint32_t kLastWeek = 5;
constexpr std::uint32_t kMinutesPerDay = 1440;
constexpr int kLastShortDay = 28;

// The mask 0x3E has bits 1 to 5 set and gives the codes of Monday to Friday.
QString dayCodes(std::uint32_t mask)
{
    QStringList codes;
    for (int day = 0; day < 7; ++day) {
        if (mask & (1u << day))
            codes << syncmodel::DayCode(day);
    }
    return codes.join(u',');
}

/// A day of the month that a month lacks is its last day.
QString monthDayItems(std::uint32_t day)
{
    // Every month has the days up to the 28th, so one plain day is enough.
    if (day <= std::uint32_t(kLastShortDay))
        return u"BYMONTHDAY=%1"_qs.arg(day);
    QStringList days;
    for (std::uint32_t candidate = kLastShortDay; candidate <= day; ++candidate)
        days << QString::number(candidate);
    // For the 31st the list is 28,29,30,31 and BYSETPOS=-1 takes the last that the month has: the
    // 30th in April, the 28th or 29th in February.
    return u"BYMONTHDAY=%1;BYSETPOS=-1"_qs.arg(days.join(u','));
}

QString placeItems(const PatternBlock& block)
{
    // BYSETPOS counts within the whole set of days: mask 0x3E with week 5 is the last working day
    // of the month, not the last of each weekday.
    const int place = block.WeekNumber == kLastWeek ? -1 : int(block.WeekNumber);
    return u"BYDAY=%1;BYSETPOS=%2"_qs.arg(dayCodes(block.DayMaskOrDay)).arg(place);
}

int monthOfMinutes(std::uint32_t minutes)
{
    // Minutes count from 1601-01-01: 84960 minutes are 59 days, which is 1 March 1601 and gives 3.
    // A date that can't be made gives January.
    CDateTime date;
    COutlookRepeatWrapper::MinutesToDate(minutes, date);
    return date.IsValid() ? date.GetMonth() : 1;
}

} // namespace

QString COutlookRepeatWrapper::ICalendarRule() const
{
    const std::optional<PatternKind> kind = SelectedPattern();
    if (!m_bValid || !kind)
        return {};
    const PatternBlock& block = Pattern(*kind);
    QString rule;
    switch (*kind) {
    case PatternKind::Daily:
        // A daily period is in minutes: 4320 / 1440 is every 3 days. The lower bound keeps the
        // interval positive, as an RRULE needs.
        rule = u"FREQ=DAILY;INTERVAL=%1"_qs.arg(
            std::max<std::uint32_t>(block.Period / kMinutesPerDay, 1));
        break;
    case PatternKind::Weekly:
        // The week start matters as soon as the interval is above 1: it decides which days share a
        // week. The remainder keeps the index within the seven codes.
        rule = u"FREQ=WEEKLY;INTERVAL=%1;BYDAY=%2;WKST=%3"_qs.arg(block.Period)
                   .arg(dayCodes(block.DayMaskOrDay), syncmodel::DayCode(int(FirstDOW % 7)));
        break;
    case PatternKind::MonthlyByDay:
        rule = u"FREQ=MONTHLY;INTERVAL=%1;%2"_qs.arg(block.Period)
                   .arg(monthDayItems(block.DayMaskOrDay));
        break;
    case PatternKind::MonthlyByPosition:
        rule = u"FREQ=MONTHLY;INTERVAL=%1;%2"_qs.arg(block.Period).arg(placeItems(block));
        break;
    case PatternKind::YearlyByDay:
        // A yearly period is in months, so 24 becomes an interval of 2.
        rule = u"FREQ=YEARLY;INTERVAL=%1;BYMONTH=%2;%3"_qs
                   .arg(std::max<std::uint32_t>(block.Period / 12, 1))
                   .arg(monthOfMinutes(block.FirstDateTime))
                   .arg(monthDayItems(block.DayMaskOrDay));
        break;
    case PatternKind::YearlyByPosition:
        rule = u"FREQ=YEARLY;INTERVAL=%1;BYMONTH=%2;%3"_qs
                   .arg(std::max<std::uint32_t>(block.Period / 12, 1))
                   .arg(monthOfMinutes(block.FirstDateTime))
                   .arg(placeItems(block));
        break;
    }
    CDateTime end;
    if ((EndType & 0xFF) == (kEndsOnDate & 0xFF) && MinutesToDate(EndDate, end) == syncmodel::S_OK)
        rule += u";UNTIL=%1"_qs.arg(end.Format().left(8));
    else if ((EndType & 0xFF) == (kEndsAfterCount & 0xFF))
        rule += u";COUNT=%1"_qs.arg(OccurrenceCount);
    return rule;
}

bool COutlookRepeatWrapper::isDeleted(const CDateTime& occurrence) const
{
    // Both sides are cut to midnight, so the time of day on either does not matter.
    const CDateTime day = occurrence.GetDate();
    return std::any_of(DeletedInstanceDates.begin(), DeletedInstanceDates.end(),
                       [&](const CDateTime& deleted) { return deleted.GetDate() == day; });
}

CDateTime COutlookRepeatWrapper::withChangedOccurrences(CDateTime found, bool latest) const
{
    for (int index = 0; index < m_Exceptions.GetSize(); ++index) {
        CDateTime moved;
        // An invalid `found`, when no planned occurrence is left, gives way to the first record
        // whose date converts. On equal starts `found` stays. With a planned first on the 10th, a
        // record moved to the 8th wins when the earliest is sought, one moved to the 12th does
        // not.
        if (MinutesToDate(m_Exceptions.GetAt(index)->StartDateTime, moved) == syncmodel::S_OK
            && (!found.IsValid() || (latest ? found < moved : moved < found)))
            found = moved;
    }
    return found;
}

CDateTime COutlookRepeatWrapper::FirstOccurrence(const CDateTime& start) const
{
    CDateTime first;
    // The converter hands dates back unchanged, so the walk stays on the clock of `start`.
    const syncmodel::CICalRuleWalk walk(ICalendarRule(), start, false,
                                        [](const CDateTime& utc) { return utc; });
    walk.ForEach([&](const CDateTime& occurrence) {
        // True goes on to the next occurrence; false ends the walk at the first one that is kept.
        if (isDeleted(occurrence))
            return true;
        first = occurrence;
        return false;
    });
    first = withChangedOccurrences(first, false);
    return first.IsValid() ? first : start;
}

bool COutlookRepeatWrapper::HasEnd() const
{
    const std::uint32_t kind = EndType & 0xFF;
    return kind == (kEndsOnDate & 0xFF) || kind == (kEndsAfterCount & 0xFF);
}

CDateTime COutlookRepeatWrapper::LastOccurrence(const CDateTime& start) const
{
    // The callback below never stops the walk, so a rule without end must not reach it.
    if (!HasEnd())
        return CDateTime::Invalid();
    CDateTime last;
    const syncmodel::CICalRuleWalk walk(ICalendarRule(), start, false,
                                        [](const CDateTime& utc) { return utc; });
    walk.ForEach([&](const CDateTime& occurrence) {
        // Deleted occurrences are passed over, so `last` keeps the latest one before them.
        if (!isDeleted(occurrence))
            last = occurrence;
        return true;
    });
    // With no occurrence kept and no changed one, the date stays invalid.
    return withChangedOccurrences(last, true);
}

} // namespace outlook
