#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

/// The system's zone file, which names the local time zone when the environment does not.
inline constexpr auto kSystemZoneFile = "/etc/localtime";

/// Gives the process a time zone of its own, when the environment sets none: the zone that the
/// zone file names. Without one the C library reads the zone file again on every conversion of a
/// local time, which costs more than the conversion. When the file comes to link to another zone
/// while the program runs, the process follows it; a change of the environment's zone by the
/// program itself is left alone. Call on the GUI thread once the application object exists; it
/// lasts as long as that object. Later calls change nothing.
KAVREL_EXPORT void
followSystemTimeZone(const QString& zoneFile = QString::fromLatin1(kSystemZoneFile));

} // namespace platform
