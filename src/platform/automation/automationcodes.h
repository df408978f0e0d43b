#pragma once

// The results of automation calls and of creating components: 32-bit codes in which a negative
// number is a failure and 0 success. The numbers are those that automation clients outside the
// suite know.

#include <cstdint>

namespace platform {

using HResult = std::int32_t;

/// The called member threw: nothing of it reached the caller.
inline constexpr HResult DISP_E_EXCEPTION = HResult(0x80020009u);
/// The object has no member of that number.
inline constexpr HResult DISP_E_MEMBERNOTFOUND = HResult(0x80020003u);
/// An argument is of a kind that the member does not take, or cannot be carried to the object.
inline constexpr HResult DISP_E_TYPEMISMATCH = HResult(0x80020005u);
/// The member takes another number of arguments.
inline constexpr HResult DISP_E_BADPARAMCOUNT = HResult(0x8002000Eu);

/// Neither an "InprocServer32" nor a "LocalServer32" names where the class lives.
inline constexpr HResult REGDB_E_CLASSNOTREG = HResult(0x80040154u);
/// The class's server runs, but does not make objects of that class.
inline constexpr HResult CLASS_E_CLASSNOTAVAILABLE = HResult(0x80040111u);
/// The class's program could not be started, or ended or gave up before it published the class.
inline constexpr HResult CO_E_SERVER_EXEC_FAILURE = HResult(0x80080005u);
/// The class's library could not be loaded, or makes no object of that class.
inline constexpr HResult kLibraryUnusable = HResult(0x8007007Eu);

/// The process at the other end has ended, or ended the connection.
inline constexpr HResult kServerUnavailable = HResult(0x800706BAu);
/// The other process sent what is not a call, or a call too long to be sent.
inline constexpr HResult kBadCallData = HResult(0x800706F7u);
/// The object is gone from its process, or the thread that served it has ended.
inline constexpr HResult kObjectDisconnected = HResult(0x80010108u);

} // namespace platform
