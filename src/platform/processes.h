#pragma once

#include "platform/export.h"

#include <QtGlobal>

#include <optional>

namespace platform {

/// Whether the process of that id runs: one that ended, or that ended and waits for its parent
/// to reap it, does not.
KAVREL_EXPORT bool isProcessRunning(qint64 processId);

/// When the process of that id started, in clock ticks after the machine started; none when it
/// does not run, as isProcessRunning says. The system gives the id of a process that ended to a
/// later one, which started at another time: an id with its start names one process.
KAVREL_EXPORT std::optional<qint64> processStartTime(qint64 processId);

} // namespace platform
