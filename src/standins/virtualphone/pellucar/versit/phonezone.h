#pragma once

// The phone's own zone as vCalendar 1.0 names it, beside the times that the phone writes on its
// own clock.

#include <QByteArray>

#include <span>

namespace virtualphone::versit {

/// The TZ line of the phone's standard time in the first of the `years`, and a DAYLIGHT line for
/// each of them in which its clock changes, in their order: the daylight offset, the two changes
/// as moments in UTC and the zone's names for its standard and daylight time. South of the equator
/// a year's line starts after it ends, daylight time lying outside the period from its end to its
/// start. "DAYLIGHT:FALSE" for a zone whose clock changes in none of them.
QByteArray phoneZoneLines(std::span<const int> years);

} // namespace virtualphone::versit
