#pragma once

#include <QString>

namespace platform {

/// The environment's variable that names the process's zone.
inline constexpr auto kZoneVariable = "TZ";

/// Where the C library and Qt look up a zone given by name.
inline constexpr auto kZoneFolder = "/usr/share/zoneinfo/";

/// The name of the zone that `zoneFile` links to, as the C library and Qt both read it, or an
/// empty text when the file does not link into the zone folder.
QString zoneNameOfFile(const QString& zoneFile);

} // namespace platform
