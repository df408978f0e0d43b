#pragma once

#include "platform/export.h"

#include <QString>

/// The user's regional settings: the values of "HKCU\Control Panel\International" where it has
/// them, else the locale's. Formats are those of QLocale::toString.
namespace platform::regional {

KAVREL_EXPORT QString listSeparator();
KAVREL_EXPORT QString dateSeparator();
KAVREL_EXPORT QString timeSeparator();

KAVREL_EXPORT QString shortDateFormat();
KAVREL_EXPORT QString longDateFormat();
/// Hours and minutes.
KAVREL_EXPORT QString shortTimeFormat();
/// With seconds, without the time zone.
KAVREL_EXPORT QString longTimeFormat();
KAVREL_EXPORT bool uses24HourClock();

KAVREL_EXPORT Qt::DayOfWeek firstDayOfWeek();
/// Week 1 is: 0, the week of 1 January; 1, the first full week; 2, the first with four days.
KAVREL_EXPORT int firstWeekOfYear();

} // namespace platform::regional
