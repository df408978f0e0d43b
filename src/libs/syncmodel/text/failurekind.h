#pragma once

// What a failing result code means to the user, so that each part of the sync family can tell it
// in words of its own language resources; the code itself belongs in the log entry.

#include "platform/export.h"

#include <cstdint>

namespace syncmodel {

enum class FailureKind {
    AccessDenied,
    NotFound,
    DiskFull,
    InUse,
    NoMemory,
    Damaged,
    DiskFault,
    /// The application whose data are asked for is not installed.
    NotInstalled,
    /// Any other failure, which only its code tells.
    Other,
};

/// The kind of the codes that the system, the storage and the messaging layers answer, and those
/// of the suite's own engines.
KAVREL_EXPORT FailureKind failureKindOf(std::int32_t code);

} // namespace syncmodel
