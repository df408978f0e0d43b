#pragma once

// What an iCalendar calendar holds that the phone cannot: named in the calendar as it was written,
// since its conversion to the phone's vCalendar leaves it out.

#include "virtualphone/pellucar/versit/leftovers.h"

#include <QByteArray>

namespace virtualphone {

/// The properties of its events, to-dos and journal entries, and of their alarms, that the phone
/// has no place for, and the alarms that it cannot read.
void nameUnkeptOfCalendar(const QByteArray& bytes, versit::Leftovers& leftovers);

/// The first offset of a zone of the calendar that no clock has, as the reason that the calendar
/// cannot be taken; empty when there is none. A time in such a zone cannot be read.
QString unreadableOffset(const QByteArray& bytes);

/// The first entry of a vCalendar 1.0 calendar that repeats on extra dates or by an exclusion
/// rule, which the phone cannot follow, as "\"Name\" repeats on extra dates or by an exclusion
/// rule (RDATE)"; empty when there is none. Without them, its series would fall on other dates.
QString unfollowedDates(const QByteArray& bytes);

/// The TZ and DAYLIGHT lines of a vCalendar 1.0 calendar, or of its entries, that give no zone
/// that the phone can read: it reads their times on its own clock, or without daylight time.
void nameUnreadableZones(const QByteArray& bytes, versit::Leftovers& leftovers);

} // namespace virtualphone
