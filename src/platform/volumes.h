#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

/// Where the desktop shows the mounted volumes and the portable devices: one entry for each, a
/// folder or a link to one, named as the user sees it. Created when missing.
KAVREL_EXPORT QString volumesFolder();

} // namespace platform
