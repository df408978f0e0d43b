#pragma once

#include "platform/export.h"

#include <QtGlobal>

namespace platform {

/// Whether the process of that id runs: one that ended, or that ended and waits for its parent
/// to reap it, does not.
KAVREL_EXPORT bool isProcessRunning(qint64 processId);

} // namespace platform
