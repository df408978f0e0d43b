#pragma once

#include "virtualphone/content/items.h"
#include "virtualphone/pellucar/versit/leftovers.h"

namespace virtualphone {

/// The items of an iCalendar 2.0 calendar as the phone keeps them: events and to-dos as calendar
/// entries, journals as notes. Throws a CommandError naming what the phone cannot keep, so that
/// a calendar is taken whole or not at all. What the phone has no place for in an item that it
/// takes goes into `leftovers`, when given.
std::vector<Content> readICalendar(const QString& path, const QByteArray& bytes,
                                   versit::Leftovers* leftovers = nullptr);

} // namespace virtualphone
