#pragma once

// What all function families of the connectivity layer share, and the common functions (CFAPI).
//
// The functions declared in this folder are the binder's wrappers. Each forwards to the entry point
// of the same name in its family's library, and answers ESARV_NOT_INITIALIZED while that library is
// not loaded and ESARV_ENTRY_POINT_MISSING when it lacks the function. Every `<family>_Initialize`
// is matched by one `<family>_Terminate`, whatever it answered.
//
// Texts are zero-terminated UTF-16. Inputs are copied at the call. A record that the layer filled
// is given back with the matching free function, which accepts an untouched record too.

#include "phone/api/codes.h"
#include "platform/export.h"

#include <cstddef>
#include <cstdint>

namespace phone {

// The ways in which a phone is connected. Functions that open a phone take the wanted medium and
// store the one they used.
inline constexpr std::uint32_t kMediaAny = 1;
inline constexpr std::uint32_t kMediaInfrared = 2;
inline constexpr std::uint32_t kMediaSerial = 4;
inline constexpr std::uint32_t kMediaBluetooth = 8;
inline constexpr std::uint32_t kMediaUsb = 16;

// What a registering function does with a listener. Listeners run on a thread of the layer or, for
// progress, on the working thread; they may block and call the layer. None runs after it was
// unregistered or its handle closed.
inline constexpr std::uint32_t kRegister = 0x10;
inline constexpr std::uint32_t kUnregister = 0x20;
/// Only asks whether the phone can send notifications.
inline constexpr std::uint32_t kProbeNotifications = 0x40;

inline constexpr std::uint32_t kCommonApiVersion = 10;

KAVREL_EXPORT Code CFAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code CFAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code CFAPI_GetAPIVersion();

// The common functions also work without CFAPI_Initialize while device management or the file
// system is initialised. Their blocks lie on the task heap (platform::taskAllocate), as does all
// that the layer attaches to a record. The allocating ones answer null in place of a binder code.
KAVREL_EXPORT char16_t* SARVAllocString(const char16_t* text);
KAVREL_EXPORT char* SARVAllocStringMB(const char* text);
KAVREL_EXPORT Code SARVFreeString(char16_t* text);
KAVREL_EXPORT void* SARVAllocMemory(std::uint32_t size);
KAVREL_EXPORT Code SARVFreeMemory(std::uint32_t size, void* memory);

} // namespace phone
