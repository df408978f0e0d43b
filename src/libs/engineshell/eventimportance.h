#pragma once

// A calendar entry's importance, high, normal or low, as an event's priority on the calendar's
// scale of nine, on which 1 to 4 are high, 5 is normal and 6 to 9 are low.

#include <QString>

namespace engineshell {

enum class Importance { High, Normal, Low };

/// The importance that keeps the priority's level; normal for no priority or one of no level.
Importance ImportanceOfEventPriority(const QString& priority);

/// The priority of an importance: 1 for high, 9 for low, and none for normal, which an event of
/// no priority has too.
QString EventPriorityOf(Importance importance);

} // namespace engineshell
