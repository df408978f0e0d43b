#include "sync/synch/shadow/workhours.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"

#include <algorithm>

using namespace syncmodel;

namespace synch {

namespace {

constexpr int kDaysInWeek = 7;
/// The settings' working days start on Monday; the date's week on Sunday.
constexpr int kMondayFirst = kDaysInWeek - 1;

constexpr int kSecondsInDay = 24 * 3600;
/// A date text has at least its day, YYYYMMDD.
constexpr qsizetype kShortestDateText = 8;

int secondsOfDay(const CDateTime& date)
{
    return date.GetHour() * 3600 + date.GetMinute() * 60 + date.GetSecond();
}

/// The time of day that a setting's text gives, or `unset` for one that gives none, such as an
/// empty text: working hours without a start begin at midnight, without an end last the day.
int secondsOfDay(const DateText& text, int unset)
{
    const QString value =
        QString::fromUtf16(text, std::find(text, text + kDateTextUnits, u'\0') - text);
    if (value.size() < kShortestDateText)
        return unset;
    CDateTime date;
    ParseIsoDateTime(&value, date);
    return date.IsValid() ? secondsOfDay(date) : unset;
}

} // namespace

int IsInWorkHours(const QString& text, const CSynchSetup& setup)
{
    const SynchSetupBlock& block = setup.block();
    CDateTime date;
    ParseIsoDateTime(&text, date);
    const int weekday = (date.GetDayOfWeek() + kMondayFirst) % kDaysInWeek;
    if (block.workDays[weekday] == 0)
        return 0;
    const int time = secondsOfDay(date);
    if (time < secondsOfDay(block.workHoursStart, 0))
        return 0;
    return time < secondsOfDay(block.workHoursEnd, kSecondsInDay) ? 1 : 0;
}

} // namespace synch
