#pragma once

// Call control (CCAPI).

#include "phone/api/common.h"

namespace phone {

using CallHandle = struct OpaqueCallControl*;

inline constexpr std::uint32_t kCallApiVersion = 11;

/// The mode of CCAPI_CreateCall.
inline constexpr std::uint32_t kVoiceCall = 1;

/// The defaults describe an ordinary call to a phone number.
struct CallRequest
{
    std::uint32_t size = sizeof(CallRequest);
    std::uint8_t addressKind = 1;
    const char16_t* number = nullptr;
    std::uint8_t numberingPlan = 1;
    std::uint8_t presentation = 4;
};

// The states of a call that its listeners hear of.
inline constexpr std::uint8_t kCallConnected = 6;
inline constexpr std::uint8_t kCallIncoming = 4;
inline constexpr std::uint8_t kCallWaiting = 5;
inline constexpr std::uint8_t kCallReleased = 8;
inline constexpr std::uint8_t kCallRejected = 9;
inline constexpr std::uint8_t kCallMissed = 10;

// The kinds of a call's entries.
inline constexpr std::uint8_t kCallEntryName = 4;
inline constexpr std::uint8_t kCallEntryNumber = 5;

struct CallEntry
{
    std::uint32_t size = sizeof(CallEntry);
    std::uint8_t kind = 0;
    const char16_t* text = nullptr;
};

/// Valid during the listener's call.
struct CallInfo
{
    std::uint32_t size = sizeof(CallInfo);
    std::uint8_t callId = 0;
    std::uint8_t state = 0;
    std::uint8_t entryCount = 0;
    const CallEntry* entries = nullptr;
};

/// Called on a thread of the layer; the answers are not used.
class ICCAPINotify
{
public:
    virtual Code OnCallNotify(std::uint32_t reserved, std::uint32_t options, std::uint32_t cause,
                              const CallInfo* call) = 0;
    /// The phone was unplugged; the handle is dead.
    virtual Code OnConnectionLost() = 0;

protected:
    ~ICCAPINotify() = default;
};

KAVREL_EXPORT Code CCAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code CCAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code CCAPI_GetAPIVersion(std::uint32_t* version);

/// Succeeds when the phone can make calls.
KAVREL_EXPORT Code CCAPI_OpenHandle(const char16_t* serial, std::uint32_t* media,
                                    std::uint32_t options, CallHandle* handle);
KAVREL_EXPORT Code CCAPI_CloseHandle(CallHandle handle);
KAVREL_EXPORT Code CCAPI_CreateCall(CallHandle handle, std::uint32_t options, std::uint32_t mode,
                                    const CallRequest* request, std::uint8_t* callId,
                                    std::uint32_t* cause);
KAVREL_EXPORT Code CCAPI_AnswerCall(CallHandle handle, std::uint32_t options, std::uint32_t callId,
                                    std::uint32_t* cause);
KAVREL_EXPORT Code CCAPI_ReleaseCall(CallHandle handle, std::uint32_t options, std::uint32_t callId,
                                     std::uint32_t* cause);
KAVREL_EXPORT Code CCAPI_RegisterNotifyIF(CallHandle handle, std::uint32_t action,
                                          ICCAPINotify* listener);

// Bound, but used by no program of the suite, so their records stay opaque.
KAVREL_EXPORT Code CCAPI_ControlCall(CallHandle handle, std::uint32_t options, std::uint32_t callId,
                                     std::uint32_t action, std::uint32_t* cause);
KAVREL_EXPORT Code CCAPI_GetCallStatus(CallHandle handle, std::uint32_t options,
                                       std::uint32_t callId, void* info);
KAVREL_EXPORT Code CCAPI_FreeCallInfoStruct(void* info);
KAVREL_EXPORT Code CCAPI_SendDTMF(CallHandle handle, std::uint32_t options, std::uint32_t callId,
                                  const char16_t* tones, std::uint32_t* cause);

} // namespace phone
