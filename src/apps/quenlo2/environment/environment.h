#pragma once

namespace syncmodel {
class CEnvironmentControl;
}

namespace quenlo2 {

/// The environment control of the process, made on first use.
syncmodel::CEnvironmentControl& GetEnvironmentControl();

// Bits of "LoggingLevel".
inline constexpr unsigned kLogTimings = 0x2000;
inline constexpr unsigned kLogDeviceItems = 0x8000;

} // namespace quenlo2
