#pragma once

namespace syncmodel {
class AbortQueryClock;
class CEnvironmentControl;
} // namespace syncmodel

namespace quenlo2 {

/// The environment control of the process, made on first use.
syncmodel::CEnvironmentControl& GetEnvironmentControl();
/// The time of the program's last cancel query, shared by all its progress clients.
syncmodel::AbortQueryClock& GetAbortQueryClock();

// Bits of "LoggingLevel".
inline constexpr unsigned kLogTimings = 0x2000;
inline constexpr unsigned kLogDeviceItems = 0x8000;

} // namespace quenlo2
