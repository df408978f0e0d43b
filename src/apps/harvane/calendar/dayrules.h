#pragma once

#include <QDate>

namespace harvane {

class QellDayAction;

/// Whether `entry` falls on `date` by its recurrence, besides on its start date: daily, weekly,
/// monthly and yearly rules with their interval, its exception dates and its recurrence end. A
/// monthly entry on a day that a shorter month lacks falls on as many days before that month's
/// end (31 January on 30 April, 30 January on 27 February); a yearly one on 29 February falls on
/// 28 February, a birthday only on 29 February.
bool recursOn(const QellDayAction& entry, const QDate& date);

/// Calendar months and years from `start` until `date` is reached or passed, each counted from
/// `start` itself.
int monthsBetween(const QDate& start, const QDate& date);
int yearsBetween(const QDate& start, const QDate& date);

} // namespace harvane
