#pragma once

// How the main window heads a run that ended with a failing result.

#include <cstdint>

namespace quenlo2 {

/// Whether a run that ended with the failing `result` was stopped by the user's own choice, as
/// at a question that the run asked, rather than failed: a cancel that the user chose, or a
/// cancel for which the run names no failure of its own.
bool StoppedByTheUser(std::int32_t result, bool failureNamed);

} // namespace quenlo2
