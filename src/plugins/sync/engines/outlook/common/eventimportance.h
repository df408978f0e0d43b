#pragma once

// An appointment's importance, Outlook's high, normal or low, as an event's priority on the
// calendar's scale of nine, on which 1 to 4 are high, 5 is normal and 6 to 9 are low.

#include <QString>

#include <cstdint>

namespace outlook {

/// The importance that keeps the priority's level; normal for no priority or one of no level.
std::int32_t ImportanceOfEventPriority(const QString& priority);

/// The priority of an importance: 1 for high, 9 for low, and none for normal, which an event of
/// no priority has too.
QString EventPriorityOf(std::int32_t importance);

} // namespace outlook
