#pragma once

// The connection media (MCAPI): the ways in which this PC can reach phones, such as its Bluetooth
// stacks.

#include "phone/api/common.h"

namespace phone {

using MediaHandle = struct OpaqueMediaManager*;

inline constexpr std::uint32_t kMediaApiVersion = 32;

/// One medium of the PC.
struct MediaRecord
{
    std::uint32_t size = sizeof(MediaRecord);
    std::uint32_t media = 0; ///< kMediaSerial, kMediaBluetooth, ...
    char16_t* name = nullptr;
    std::uint32_t state = 0;
    std::uint32_t identifier = 0;
};

struct MediaInfo
{
    std::uint32_t size = sizeof(MediaInfo);
    std::uint32_t media = 0;
    char16_t* name = nullptr;
    char16_t* version = nullptr;
    char16_t* maker = nullptr;
};

KAVREL_EXPORT Code MCAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code MCAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code MCAPI_GetAPIVersion();

KAVREL_EXPORT Code SARVOpenMM(MediaHandle* handle, std::uint32_t options);
KAVREL_EXPORT Code SARVCloseMM(MediaHandle handle);
/// The array is the layer's, given back with SARVMMFreeMediaStructures.
KAVREL_EXPORT Code SARVMMGetMedia(MediaHandle handle, std::uint32_t* count, MediaRecord** media);
KAVREL_EXPORT Code SARVMMFreeMediaStructures(std::uint32_t count, MediaRecord* media);
/// `info` is the caller's; what the layer attaches goes with MCAPI_FreeMediaInfo.
KAVREL_EXPORT Code MCAPI_GetMediaInfo(MediaHandle handle, std::uint32_t identifier,
                                      MediaInfo* info);
KAVREL_EXPORT Code MCAPI_FreeMediaInfo(MediaInfo* info);

// Bound, but used by no program of the suite, so their records stay opaque.
KAVREL_EXPORT Code SARVMMSetMedia(MediaHandle handle, const void* media);
KAVREL_EXPORT Code SARVRegisterMMNotifyCallback(MediaHandle handle, std::uint32_t action,
                                                void* callback);
KAVREL_EXPORT Code SARVRegisterMCNotifyIF(MediaHandle handle, std::uint32_t action, void* listener);

} // namespace phone
