#pragma once

#include <mutex>

namespace tamlin {

/// The engine's lock, re-entrant for the thread that holds it.
using Mutex = std::recursive_mutex;

} // namespace tamlin
