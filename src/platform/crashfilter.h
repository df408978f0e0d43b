#pragma once

#include "platform/export.h"

namespace platform {

/// From now on a crash prints where it happened to standard error, and then goes on to the
/// system's own crash reporting.
KAVREL_EXPORT void installCrashFilter();

} // namespace platform
