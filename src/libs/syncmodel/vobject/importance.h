#pragma once

// A calendar entry's importance, high, normal or low, and an iCalendar PRIORITY on its scale of
// nine, on which 1 to 4 are high, 5 is normal, 6 to 9 are low and 0 names none.

#include "platform/export.h"

#include <QString>

#include <optional>

namespace syncmodel {

enum class Importance { High, Normal, Low };

/// The level of a priority on the scale; none for 0 or a number outside it.
KAVREL_EXPORT std::optional<Importance> ImportanceOnTheScale(int priority);

/// The importance that keeps the priority's level; normal for no priority or one of no level.
KAVREL_EXPORT Importance ImportanceOfEventPriority(const QString& priority);

/// The priority of an importance: 1 for high, 9 for low, and none for normal, which an event of
/// no priority has too.
KAVREL_EXPORT QString EventPriorityOf(Importance importance);

} // namespace syncmodel
