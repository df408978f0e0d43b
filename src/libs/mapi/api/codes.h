#pragma once

// Result codes and flags of the messaging interface: what the library answers and what its
// callers pass. A negative result is a failure, 0 success, a positive one a warning.

#include <cstdint>

namespace mapi {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

// Results shared with the component layer.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
inline constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
inline constexpr HRESULT E_ACCESSDENIED = HRESULT(0x80070005u);
inline constexpr HRESULT E_HANDLE = HRESULT(0x80070006u);
inline constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
inline constexpr HRESULT DISP_E_EXCEPTION = HRESULT(0x80020009u);

// The library's own results.
inline constexpr HRESULT MAPI_E_CALL_FAILED = E_FAIL;
inline constexpr HRESULT MAPI_E_NOT_ENOUGH_MEMORY = E_OUTOFMEMORY;
inline constexpr HRESULT MAPI_E_INVALID_PARAMETER = E_INVALIDARG;
inline constexpr HRESULT MAPI_E_NO_ACCESS = E_ACCESSDENIED;
inline constexpr HRESULT MAPI_E_INTERFACE_NOT_SUPPORTED = E_NOINTERFACE;
/// Not ready: the library is not initialised, or no session is logged on.
inline constexpr HRESULT MAPI_E_NOT_READY = HRESULT(0x80040000u);
inline constexpr HRESULT MAPI_E_NO_SUPPORT = HRESULT(0x80040102u);
inline constexpr HRESULT MAPI_E_BAD_CHARWIDTH = HRESULT(0x80040103u);
inline constexpr HRESULT MAPI_E_STRING_TOO_LONG = HRESULT(0x80040105u);
inline constexpr HRESULT MAPI_E_UNKNOWN_FLAGS = HRESULT(0x80040106u);
inline constexpr HRESULT MAPI_E_INVALID_ENTRYID = HRESULT(0x80040107u);
inline constexpr HRESULT MAPI_E_INVALID_OBJECT = HRESULT(0x80040108u);
inline constexpr HRESULT MAPI_E_OBJECT_CHANGED = HRESULT(0x80040109u);
inline constexpr HRESULT MAPI_E_OBJECT_DELETED = HRESULT(0x8004010Au);
inline constexpr HRESULT MAPI_E_BUSY = HRESULT(0x8004010Bu);
inline constexpr HRESULT MAPI_E_NOT_ENOUGH_DISK = HRESULT(0x8004010Du);
inline constexpr HRESULT MAPI_E_NOT_FOUND = HRESULT(0x8004010Fu);
inline constexpr HRESULT MAPI_E_LOGON_FAILED = HRESULT(0x80040111u);
inline constexpr HRESULT MAPI_E_TOO_COMPLEX = HRESULT(0x80040117u);
/// A property that the store works out, which cannot be set.
inline constexpr HRESULT MAPI_E_COMPUTED = HRESULT(0x8004011Au);
inline constexpr HRESULT MAPI_E_CORRUPT_DATA = HRESULT(0x8004011Bu);
/// The provider of a store is not set up, or one of several providers failed.
inline constexpr HRESULT MAPI_E_UNCONFIGURED = HRESULT(0x8004011Cu);
inline constexpr HRESULT MAPI_E_FAILONEPROVIDER = HRESULT(0x8004011Du);
inline constexpr HRESULT MAPI_E_NOT_INITIALIZED = HRESULT(0x80040605u);
inline constexpr HRESULT MAPI_E_NO_RECIPIENTS = HRESULT(0x80040607u);
inline constexpr HRESULT MAPI_E_AMBIGUOUS_RECIP = HRESULT(0x80040700u);
/// A call that gave some values and PT_ERROR for others.
inline constexpr HRESULT MAPI_W_ERRORS_RETURNED = HRESULT(0x00040380u);
/// A call that did part of its work, such as a deletion of which some entries failed.
inline constexpr HRESULT MAPI_W_PARTIAL_COMPLETION = HRESULT(0x00040680u);

// Flags of the session, the store and opening.
inline constexpr ULONG MAPI_LOGON_UI = 0x00000001;
inline constexpr ULONG MAPI_NEW_SESSION = 0x00000002;
inline constexpr ULONG MAPI_EXTENDED = 0x00000020;
inline constexpr ULONG MAPI_NO_MAIL = 0x00008000;
inline constexpr ULONG MAPI_UNICODE = 0x80000000;
inline constexpr ULONG MAPI_MODIFY = 0x00000001;
inline constexpr ULONG MAPI_CREATE = 0x00000002;
inline constexpr ULONG MAPI_DEFERRED_ERRORS = 0x00000008;
inline constexpr ULONG MAPI_BEST_ACCESS = 0x00000010;
inline constexpr ULONG AB_NO_DIALOG = 0x00000001;

// SaveChanges.
inline constexpr ULONG KEEP_OPEN_READONLY = 0x00000001;
inline constexpr ULONG KEEP_OPEN_READWRITE = 0x00000002;
inline constexpr ULONG FORCE_SAVE = 0x00000004;

// Folders, messages and recipients.
inline constexpr ULONG MESSAGE_MOVE = 0x00000001;
inline constexpr ULONG MODRECIP_ADD = 0x00000002;
inline constexpr ULONG MODRECIP_MODIFY = 0x00000004;
inline constexpr ULONG MODRECIP_REMOVE = 0x00000008;
inline constexpr ULONG SUPPRESS_RECEIPT = 0x00000001;
inline constexpr ULONG CLEAR_READ_FLAG = 0x00000004;
inline constexpr ULONG MAPI_TO = 1;
inline constexpr ULONG MAPI_CC = 2;
inline constexpr ULONG MAPI_BCC = 3;

// PR_MESSAGE_FLAGS.
inline constexpr ULONG MSGFLAG_READ = 0x0001;
inline constexpr ULONG MSGFLAG_UNMODIFIED = 0x0002;
inline constexpr ULONG MSGFLAG_SUBMIT = 0x0004;
inline constexpr ULONG MSGFLAG_UNSENT = 0x0008;
inline constexpr ULONG MSGFLAG_HASATTACH = 0x0010;

// PR_OBJECT_TYPE.
inline constexpr ULONG MAPI_STORE = 1;
inline constexpr ULONG MAPI_ADDRBOOK = 2;
inline constexpr ULONG MAPI_FOLDER = 3;
inline constexpr ULONG MAPI_ABCONT = 4;
inline constexpr ULONG MAPI_MESSAGE = 5;
inline constexpr ULONG MAPI_MAILUSER = 6;
inline constexpr ULONG MAPI_ATTACH = 7;
inline constexpr ULONG MAPI_DISTLIST = 8;

// PR_ATTACH_METHOD.
inline constexpr ULONG NO_ATTACHMENT = 0;
inline constexpr ULONG ATTACH_BY_VALUE = 1;
inline constexpr ULONG ATTACH_BY_REFERENCE = 2;
inline constexpr ULONG ATTACH_BY_REF_RESOLVE = 3;
inline constexpr ULONG ATTACH_BY_REF_ONLY = 4;
inline constexpr ULONG ATTACH_EMBEDDED_MSG = 5;
inline constexpr ULONG ATTACH_OLE = 6;

// PR_STORE_SUPPORT_MASK.
inline constexpr ULONG STORE_UNICODE_OK = 0x00040000;

// Tables.
inline constexpr ULONG BOOKMARK_BEGINNING = 0;
inline constexpr ULONG BOOKMARK_CURRENT = 1;
inline constexpr ULONG BOOKMARK_END = 2;
/// A hierarchy table that some providers take and others refuse with MAPI_E_UNKNOWN_FLAGS.
inline constexpr ULONG kHierarchyProviderFlag = 0x00004000;

} // namespace mapi
