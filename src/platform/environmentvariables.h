#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

/// The text with each "%NAME%" replaced by that variable of this process's environment, in one
/// pass from the left: a name that is not set keeps its "%NAME%", a lone "%" stays, and what a
/// value brings in is not expanded again.
KAVREL_EXPORT QString expandEnvironmentVariables(const QString& text);

} // namespace platform
