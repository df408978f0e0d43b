#pragma once

// Result codes of the sync family's records, streams and readers: 32-bit values in which a
// negative number is a failure, 0 success and 1 "nothing to do".

#include <cstdint>

namespace syncmodel {

using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
inline constexpr HRESULT E_ABORT = HRESULT(0x80004004u);
inline constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu);
/// The request is to be repeated later.
inline constexpr HRESULT E_PENDING = HRESULT(0x8000000Au);
inline constexpr HRESULT E_ACCESSDENIED = HRESULT(0x80070005u);
inline constexpr HRESULT E_HANDLE = HRESULT(0x80070006u);
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
/// The user chose to cancel the run (the system's "cancelled by the user" as a result): a task
/// that ends with it was stopped, where E_ABORT also ends a task that failed part way.
inline constexpr HRESULT kCancelledByUser = HRESULT(0x800704C7u);

/// The scan stopped at a safe point before the document's end: call again with resume.
inline constexpr HRESULT kScanIncomplete = 3;

inline constexpr bool succeeded(HRESULT result)
{
    return result >= 0;
}
inline constexpr bool failed(HRESULT result)
{
    return result < 0;
}

} // namespace syncmodel
