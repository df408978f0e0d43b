#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

/// Opens the sync log at `path` in the program that the desktop has for it: 0, or why it could
/// not, as a configuration's last error tells it: 2 for a log that is missing, 31 for one that no
/// program opens, 1064 when the opening threw.
KAVREL_EXPORT std::int32_t OpenLogFile(const QString& path);

} // namespace syncmodel
