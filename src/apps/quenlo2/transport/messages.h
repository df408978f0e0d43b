#pragma once

// The window messages between the transports and the windows of a run.

#include <cstdint>

namespace quenlo2 {

inline constexpr std::uint32_t WM_DEVICE_CONNECTED = 0x2401;    ///< lParam: the identifier.
inline constexpr std::uint32_t WM_DEVICE_DISCONNECTED = 0x2402; ///< lParam: -1.
/// wParam: the device-service event (5, 7, 8 or 9); lParam: its parameter.
inline constexpr std::uint32_t WM_DEVICE_SERVICE_EVENT = 0x2404;
/// wParam kPhonePackageWParam: a package of a session that the phone started has come.
inline constexpr std::uint32_t WM_PHONE_PACKAGE = 0x2405;
inline constexpr std::uint32_t WM_DEVICE_NAME_CHANGED = 0x240C;

inline constexpr std::uint64_t kPhonePackageWParam = 2;

// Device-service events.
inline constexpr int kServiceNamesChanged = 5;
inline constexpr int kServiceSelectIndex = 7;
inline constexpr int kServiceAttached = 8;
inline constexpr int kServiceGone = 9;

} // namespace quenlo2
