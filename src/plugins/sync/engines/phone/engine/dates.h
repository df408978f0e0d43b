#pragma once

// The phone's dates are moments shown in local time; the entries' are local date-time texts.

#include "syncmodel/datetime/datetime.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace phoneengine {

using syncmodel::CDateTime;

/// The local date-time of a phone date; invalid for one that is not valid (no date).
CDateTime LocalOf(const QDateTime& moment);
/// The phone date of a local date-time; not valid for an invalid one. A time that the clock skips
/// where it changes to daylight time is as long after the change.
QDateTime PhoneDateOf(const CDateTime& local);
/// The phone date of `local`, the time on the PC's clock that `text` gave: the moment of a text
/// in UTC while `local` is still that moment's time, which the clock may pass twice as its summer
/// time ends, else as the one above.
QDateTime PhoneDateOf(const CDateTime& local, const QString& text);
/// The phone date of a vCalendar date-time text, by the one above.
QDateTime PhoneMomentOf(const QString& text);
/// A phone date as the engines hand it over: its time on the PC's clock, or its moment in UTC
/// where that clock passes the time twice and the moment is the second pass.
QString ExchangeText(const QDateTime& moment);
/// Whole minutes of real time from one local date-time to a later one, rounded at the half
/// minute: across a change of the clock they count the hour that it skips or repeats, as the
/// phone counts an alarm's lead.
std::int64_t MinutesBetween(const CDateTime& earlier, const CDateTime& later);
/// The local date-time that many minutes of real time before the phone date.
CDateTime LocalMinutesBefore(const QDateTime& moment, std::int64_t minutes);
/// A vCalendar date-time text read as local time ("Z" texts converted).
CDateTime ParseDate(const QString& text);
/// "%Y%m%dT%H%M%S", or empty outside the range that vCalendar texts take.
QString DateText(const CDateTime& date);
/// The date-time with months carried into the year and the day cut to the month.
CDateTime Clamped(int year, int month, int day, int hour, int minute, int second);
/// The same date at another time of day.
CDateTime AtTime(const CDateTime& date, int hour, int minute, int second);
bool IsTimeOfDay(const CDateTime& date, int hour, int minute, int second);

} // namespace phoneengine
