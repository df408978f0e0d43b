#pragma once

#include "platform/export.h"

class QThread;

namespace platform {

/// Leaves a thread that was asked to stop, but has not ended, to end by itself: it is deleted once
/// it has ended, and the application waits for it before its event loops are gone, since the
/// thread still posts to them as it ends. Called on the thread that owns `thread`.
KAVREL_EXPORT void abandonThread(QThread* thread);

/// Waits for the threads that were abandoned and deletes them. The application calls this as it
/// ends.
KAVREL_EXPORT void joinAbandonedThreads();

} // namespace platform
