#pragma once

#include "flickwell/views/viewhost.h"

namespace flickwell {

class ScanView;

/// Lets the three views follow the host's task queue, and shows the queue's own two messages (a
/// protected file, a lost phone). Call it once, when the queue and the views exist.
void connectTaskQueue(IViewHost& host, ScanView& scanView);

} // namespace flickwell
