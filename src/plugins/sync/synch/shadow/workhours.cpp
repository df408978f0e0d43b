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

int secondsOfDay(const CDateTime& date)
{
    return date.GetHour() * 3600 + date.GetMinute() * 60 + date.GetSecond();
}

QString blockText(const DateText& text)
{
    return QString::fromUtf16(text, std::find(text, text + kDateTextUnits, u'\0') - text);
}

CDateTime parsed(const QString& text)
{
    CDateTime date;
    ParseIsoDateTime(&text, date);
    return date;
}

} // namespace

int IsInWorkHours(const QString& text, const CSynchSetup& setup)
{
    const SynchSetupBlock& block = setup.block();
    const CDateTime date = parsed(text);
    const int weekday = (date.GetDayOfWeek() + kMondayFirst) % kDaysInWeek;
    if (block.workDays[weekday] == 0)
        return 0;
    const int time = secondsOfDay(date);
    if (time < secondsOfDay(parsed(blockText(block.workHoursStart))))
        return 0;
    return time < secondsOfDay(parsed(blockText(block.workHoursEnd))) ? 1 : 0;
}

} // namespace synch
