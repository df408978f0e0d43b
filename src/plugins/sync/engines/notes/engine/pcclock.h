#pragma once

// Times on the PC's clock as Notes shows them, by the zone's own history of changes: a time of a
// past year whose rules differ from today's, as New York's before 2007, reads as that year's
// clock showed it.

#include <QString>

namespace notesengine {

/// The time that a text names on the PC's clock, "%Y%m%dT%H%M%S": a time in UTC as the clock
/// showed it at that moment, a local time or a date as it stands. A text that does not read as a
/// time stays as it is.
QString TimeOnPcClock(const QString& text);

} // namespace notesengine
