#pragma once

#include "syncmodel/results.h"

namespace quenlo2 {

// The results of the automation objects, beside the common ones: facility 1 with the numbers
// 1722, 1791 and 1723.

/// Another client holds the automation session.
inline constexpr syncmodel::HRESULT kSessionActive = syncmodel::HRESULT(0x800106BAu);
/// A synchronisation is running.
inline constexpr syncmodel::HRESULT kRunning = syncmodel::HRESULT(0x800106FFu);
/// The partnership is being configured.
inline constexpr syncmodel::HRESULT kConfiguring = syncmodel::HRESULT(0x800106BBu);
/// Something threw inside the session's start.
inline constexpr syncmodel::HRESULT kServerFault = syncmodel::HRESULT(0x80010105u);
/// Something threw inside a method.
inline constexpr syncmodel::HRESULT kDispatchException = syncmodel::HRESULT(0x80020009u);

} // namespace quenlo2
