#pragma once

// A calendar entry's importance, "1" high, "2" normal or "3" low as Notes marks a meeting, as an
// event's priority on the calendar's scale of nine, on which 1 to 4 are high, 5 is normal and 6
// to 9 are low.

#include <QString>

namespace notesengine {

/// The importance that keeps the priority's level; normal for no priority or one of no level.
QString EventImportanceOf(const QString& priority);

/// The priority of an importance: 1 for high, 9 for low, and none for normal, which an event of
/// no priority has too.
QString EventPriorityOf(const QString& importance);

} // namespace notesengine
