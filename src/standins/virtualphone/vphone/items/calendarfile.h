#pragma once

#include "virtualphone/content/items.h"

namespace virtualphone {

/// The items of an iCalendar 2.0 calendar as the phone keeps them: events and to-dos as calendar
/// entries, journals as notes. Throws a CommandError naming what the phone cannot keep, so that
/// a calendar is taken whole or not at all.
std::vector<Content> readICalendar(const QString& path, const QByteArray& bytes);

} // namespace virtualphone
