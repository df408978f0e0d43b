#pragma once

// The USB personality (UPAPI): the role in which a phone on the USB offers itself. A phone in the
// wrong one is listed by device management with an empty serial and one unusable connection;
// setting a personality in which it can be used brings it back with its serial.

#include "phone/api/common.h"

namespace phone {

using UsbPersonalityHandle = struct OpaqueUsbPersonality*;

inline constexpr std::uint32_t kUsbPersonalityApiVersion = 10;

// The personalities that the suite sets: the one for its own use, and the one that every phone has.
inline constexpr std::uint8_t kUsbPersonalitySuite = 5;
inline constexpr std::uint8_t kUsbPersonalityDefault = 1;

/// One phone on the USB.
struct UsbDevice
{
    std::uint32_t size = sizeof(UsbDevice);
    std::uint32_t reserved = 0;
    char16_t* identifier = nullptr; ///< Holds the "PID_" part of the phone's address.
    char16_t* name = nullptr;
    std::uint8_t personality = 0; ///< The one in use.
};

struct UsbPersonalityEntry
{
    std::uint32_t reserved = 0;
    std::uint8_t code = 0;
};

struct UsbPersonalities
{
    std::uint32_t size = sizeof(UsbPersonalities);
    std::uint8_t current = 0;
    std::uint8_t count = 0;
    UsbPersonalityEntry* entries = nullptr;
};

KAVREL_EXPORT Code UPAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code UPAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code UPAPI_GetAPIVersion();

KAVREL_EXPORT Code UPAPI_OpenUSBPersonality(std::uint32_t options, UsbPersonalityHandle* handle);
KAVREL_EXPORT Code UPAPI_CloseUSBPersonality(UsbPersonalityHandle handle);
KAVREL_EXPORT Code UPAPI_QueryDeviceCount(UsbPersonalityHandle handle, std::uint32_t* count);
/// Fills at most `*count` of the caller's records and stores how many it filled.
KAVREL_EXPORT Code UPAPI_QueryDevices(UsbPersonalityHandle handle, std::uint32_t* count,
                                      UsbDevice* devices);
KAVREL_EXPORT Code UPAPI_FreeDeviceDescriptor(std::uint32_t count, UsbDevice* devices);
KAVREL_EXPORT Code UPAPI_GetPersonalityDescriptors(UsbPersonalityHandle handle,
                                                   const char16_t* identifier,
                                                   UsbPersonalities* personalities);
KAVREL_EXPORT Code UPAPI_FreePersonalityDescriptors(UsbPersonalities* personalities);
/// The phone leaves the USB and comes back in the new personality; listeners hear of both.
KAVREL_EXPORT Code UPAPI_SetPersonality(UsbPersonalityHandle handle, const char16_t* identifier,
                                        std::uint32_t personality);

// Bound, but used by no program of the suite, so their records stay opaque.
KAVREL_EXPORT Code UPAPI_GetConfigurationDescriptor(UsbPersonalityHandle handle,
                                                    const char16_t* identifier, void* descriptor);
KAVREL_EXPORT Code UPAPI_GetStringDescriptor(UsbPersonalityHandle handle,
                                             const char16_t* identifier, std::uint32_t index,
                                             std::uint32_t language, void* descriptor);
KAVREL_EXPORT Code UPAPI_FreeStringDescriptor(void* descriptor);
KAVREL_EXPORT Code UPAPI_SendCommandToDevice(UsbPersonalityHandle handle,
                                             const char16_t* identifier, std::uint32_t command,
                                             void* data);

} // namespace phone
