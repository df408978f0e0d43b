#pragma once

// What the sync family tells the user about a failure of the connectivity layer. The layer's
// symbolic code names are phone::ConnectivityErrorName's; this adds the user's texts.

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace platform {
class ResourceModule;
}

namespace syncmodel {

/// The logging level from which the technical details join the user's texts.
inline constexpr std::uint16_t kDiagnosticsLoggingLevel = 0x1000;

/// The message and, when `detail` is given, the detail text of a connectivity code, from the
/// language resources `strings` (empty texts without them). With diagnostics, the message ends
/// with "Error code: NAME (0xCODE)." after an empty line.
KAVREL_EXPORT void GetConnectivityErrorTexts(std::uint32_t code,
                                             const platform::ResourceModule* strings,
                                             std::uint16_t loggingLevel, QString& message,
                                             QString* detail);

} // namespace syncmodel
