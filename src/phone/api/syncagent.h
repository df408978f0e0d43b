#pragma once

// The sync agent (SAAPI): SyncML packages between the PC and a phone's SyncML client, in sessions
// that either side starts.
//
// SARVInitializeAPI and SARVTerminateAPI stand for the whole of the main library: they initialise
// and terminate the sync agent and device management together, counted like every family.
//
// A session that the PC starts: SARVOpenSA, then packages put and got in turn, then SARVCloseSA.
// Put copies the package at the call. Get blocks until exactly one whole message of the phone has
// come, in a buffer that SARVSAFreePackage frees. While either blocks, the layer calls the agent's
// notify callback about every kNotifyInterval; its answer ESARV_CANCELLED ends the call with that
// code, and so does SARVSACancelPackage, from any thread. Unplugging the phone fails the call.
// Time-outs are in seconds.
//
// A session that the phone starts: whoever opened a server session and registered its callbacks
// is asked, by kSessionRequest, whether it takes the session (SARV_OK) or refuses it
// (ESARV_CANCELLED); then it gets one call for each message of the phone, which it answers with a
// buffer from SARVSAAllocPackage that the layer frees. The callbacks run from the event loop of the
// thread that registered them, with no lock of the layer held, and may block for the whole step,
// run that thread's events and call SARVEndServerSession. No status callback comes when a session
// ends cleanly.

#include "phone/api/devices.h"

namespace phone {

using SAHandle = struct OpaqueSyncAgent*;
using ServerSessionHandle = struct OpaqueServerSession*;

inline constexpr std::uint32_t kSarvelApiVersion = 20;
inline constexpr std::uint32_t kSyncAgentApiVersion = 20;

/// What the first argument of SARVOpenSA and the fixed values of its other two ask for.
inline constexpr std::uint32_t kSyncAgentSyncML = 1;

// The action of SARVRegisterSANotifyCallback and SARVRegisterServerCallbacks.
inline constexpr std::uint32_t kAgentRegister = 0;
inline constexpr std::uint32_t kAgentUnregister = 1;

/// How often the notify callback comes while a put or get blocks.
inline constexpr std::uint32_t kNotifyIntervalMilliseconds = 250;

// The codes of the notify callback.
inline constexpr std::uint32_t kNotifyWaiting = 1;  ///< A put or get is waiting; parameter 1 or 2.
inline constexpr std::uint32_t kNotifyProgress = 2; ///< Bytes of the package so far.

inline constexpr std::uint32_t kNotifyParameterPut = 1;
inline constexpr std::uint32_t kNotifyParameterGet = 2;

// The notifications of a server session's package callback.
inline constexpr std::uint32_t kSessionRequest = 0x1000; ///< The phone asks to start a session.
inline constexpr std::uint32_t kSessionPackage = 0x1001; ///< A message of the phone.

// The fixed arguments of SARVOpenServerSession.
inline constexpr std::uint32_t kServerSessionSyncML = 16;
inline constexpr std::uint32_t kServerSessionVersion = 1;

/// Answers ESARV_CANCELLED to stop the call that is waiting.
using SANotifyCallback = Code (*)(std::uint32_t code, std::uint32_t parameter, std::uint32_t first,
                                  std::uint32_t second);

/// `device` holds at least the phone's serial number. With kSessionRequest there is no data; with
/// kSessionPackage, `length` bytes of one message, and the answer is set in `*replyLength` and
/// `*reply` (a block of SARVSAAllocPackage), or left empty. Anything but SARV_OK refuses.
using ServerPackageCallback = Code (*)(const PhoneDeviceRecord* device, std::uint32_t notification,
                                       std::uint32_t length, const std::uint8_t* data,
                                       std::uint32_t* replyLength, std::uint8_t** reply,
                                       std::uint32_t reserved);

/// How a phone-started session failed; never called for one that ended cleanly.
using ServerStatusCallback = Code (*)(const PhoneDeviceRecord* device, Code status);

/// `manufacturers` are the makers whose phones the caller serves, joined by ";".
KAVREL_EXPORT Code SARVInitializeAPI(std::uint32_t version, const char16_t* manufacturers,
                                     void* reserved);
KAVREL_EXPORT Code SARVTerminateAPI(void* reserved);

KAVREL_EXPORT Code SAAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code SAAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code SAAPI_GetAPIVersion();

/// `mode` is kSyncAgentSyncML; `options` is set to 1 and `reserved` to 0 by callers.
KAVREL_EXPORT Code SARVOpenSA(const char16_t* serial, std::uint32_t mode, std::uint32_t* options,
                              SAHandle* handle, std::uint32_t* reserved);
/// Wakes a put or get that blocks; the handle is dead afterwards.
KAVREL_EXPORT Code SARVCloseSA(SAHandle handle);
KAVREL_EXPORT Code SARVRegisterSANotifyCallback(SAHandle handle, std::uint32_t action,
                                                SANotifyCallback callback);
KAVREL_EXPORT Code SARVSAPutPackage(SAHandle handle, std::uint32_t length,
                                    const std::uint8_t* package, std::uint32_t timeout,
                                    std::uint32_t reserved);
KAVREL_EXPORT Code SARVSAGetPackage(SAHandle handle, std::uint32_t* length, std::uint8_t** package,
                                    std::uint32_t timeout, std::uint32_t reserved);
/// Ends a put or get that blocks with ESARV_CANCELLED. Also answers SARV_OK when none does.
KAVREL_EXPORT Code SARVSACancelPackage(SAHandle handle);
/// Null when there is no room.
KAVREL_EXPORT std::uint8_t* SARVSAAllocPackage(std::uint32_t length);
/// Frees what SARVSAGetPackage and SARVSAAllocPackage gave; accepts null.
KAVREL_EXPORT Code SARVSAFreePackage(void* package);

/// `server` names the PC's server to the phone ("Harvane").
KAVREL_EXPORT Code SARVOpenServerSession(const char16_t* server, std::uint32_t kind,
                                         std::uint32_t version, ServerSessionHandle* handle);
KAVREL_EXPORT Code SARVCloseServerSession(ServerSessionHandle handle);
KAVREL_EXPORT Code SARVRegisterServerCallbacks(ServerSessionHandle handle, std::uint32_t action,
                                               ServerPackageCallback packages,
                                               ServerStatusCallback statuses);
/// Ends the phone-started session that runs, if any.
KAVREL_EXPORT Code SARVEndServerSession(ServerSessionHandle handle);

} // namespace phone
