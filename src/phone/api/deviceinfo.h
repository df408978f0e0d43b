#pragma once

// Device information (DIAPI): the battery of a phone, and the notices of its changes.

#include "phone/api/common.h"

namespace phone {

using DIHandle = struct OpaqueDeviceInformation*;

inline constexpr std::uint32_t kDeviceInfoApiVersion = 11;

/// What DIAPI_RegisterNotifyIF is about.
inline constexpr std::uint32_t kBatteryNotifications = 1;

// The power status.
inline constexpr std::uint32_t kOnBattery = 1;
inline constexpr std::uint32_t kCharging = 2;

/// Levels from 1 to this one, on battery, are low.
inline constexpr std::uint32_t kLowBatteryLevel = 14;

/// Called on a thread of the layer; the answers are not used.
class IDIAPINotify
{
public:
    virtual Code OnBatteryNotify(std::uint32_t reserved, std::uint32_t level,
                                 std::uint32_t powerStatus) = 0;
    virtual Code OnNetworkLevelNotify(std::uint32_t reserved, std::uint32_t level) = 0;
    virtual Code OnOperatorNotify(std::uint32_t reserved, std::uint32_t status) = 0;
    /// The phone was unplugged; the handle is dead.
    virtual Code OnConnectionLost() = 0;

protected:
    ~IDIAPINotify() = default;
};

KAVREL_EXPORT Code DIAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code DIAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code DIAPI_GetAPIVersion(std::uint32_t* version);

KAVREL_EXPORT Code DIAPI_OpenHandle(const char16_t* serial, std::uint32_t* media,
                                    std::uint32_t options, DIHandle* handle);
KAVREL_EXPORT Code DIAPI_CloseHandle(DIHandle handle);
/// The level runs from 0 to 100.
KAVREL_EXPORT Code DIAPI_GetBatteryInfo(DIHandle handle, std::uint32_t options,
                                        std::uint32_t* level, std::uint32_t* powerStatus);
KAVREL_EXPORT Code DIAPI_RegisterNotifyIF(DIHandle handle, std::uint32_t action, std::uint32_t kind,
                                          IDIAPINotify* listener);

// Bound, but used by no program of the suite, so their records stay opaque.
KAVREL_EXPORT Code DIAPI_GetDeviceInfo(DIHandle handle, std::uint32_t kind, void* info);
KAVREL_EXPORT Code DIAPI_FreeDeviceInfo(void* info);
KAVREL_EXPORT Code DIAPI_GetPlatformInfo(DIHandle handle, std::uint32_t kind, void* info);
KAVREL_EXPORT Code DIAPI_GetNetworkLevel(DIHandle handle, std::uint32_t options,
                                         std::uint32_t* level);
KAVREL_EXPORT Code DIAPI_GetOperatorInfo(DIHandle handle, std::uint32_t options, void* info);
KAVREL_EXPORT Code DIAPI_FreeOperatorInfo(void* info);
KAVREL_EXPORT Code DIAPI_GetDeviceTime(DIHandle handle, std::uint32_t options, void* time);

} // namespace phone
