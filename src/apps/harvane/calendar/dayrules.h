#pragma once

#include <QDate>

namespace harvane {

class QellDayAction;

/// Whether `entry` falls on `date` by its recurrence, besides on its start date: an occurrence that
/// its rule gives, after its exception dates and its recurrence end, begins on `date` or on one of
/// the days before that the entry spans. The days are the vObject codec's for the phone's rule, as
/// in the calendar view: a monthly entry on a day that a shorter month lacks falls on that
/// month's last day (31 January on 30 April); a yearly one on 29 February falls on 28 February,
/// a birthday only on 29 February.
bool recursOn(const QellDayAction& entry, const QDate& date);

} // namespace harvane
