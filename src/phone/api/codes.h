#pragma once

#include <cstdint>

namespace phone {

/// What a function of the connectivity layer answers: 0 or more is success, negative is failure.
using Code = std::int32_t;

/// Failures are written as unsigned numbers; this gives the code with the same bits.
constexpr Code toCode(std::uint32_t bits)
{
    return static_cast<Code>(bits);
}

constexpr bool failed(Code code)
{
    return code < 0;
}

constexpr bool succeeded(Code code)
{
    return code >= 0;
}

inline constexpr Code SARV_OK = 0;
inline constexpr Code SARV_OK_BUT_USER_ACTION_NEEDED = 0x100;
inline constexpr Code SARV_WAIT_CONNECTION_IS_BUSY = 0x101;

// General failures.
inline constexpr Code ESARV_INIT_FAILED = toCode(0x80100000);
inline constexpr Code ESARV_INIT_FAILED_COM_INTERFACE = toCode(0x80100002);
inline constexpr Code ESARV_NOT_INITIALIZED = toCode(0x80100004);
inline constexpr Code ESARV_UNSUPPORTED_API_VERSION = toCode(0x80100005);
inline constexpr Code ESARV_NOT_SUPPORTED_MANUFACTURER = toCode(0x80100006);
inline constexpr Code ESARV_UNKNOWN_ERROR = toCode(0x80100010);
inline constexpr Code ESARV_UNKNOWN_ERROR_DEVICE = toCode(0x80100011);
inline constexpr Code ESARV_INVALID_POINTER = toCode(0x80100012);
inline constexpr Code ESARV_INVALID_PARAMETER = toCode(0x80100013);
inline constexpr Code ESARV_INVALID_HANDLE = toCode(0x80100014);
inline constexpr Code ESARV_NOT_ENOUGH_MEMORY = toCode(0x80100015);
inline constexpr Code ESARV_WRONG_THREAD = toCode(0x80100016);
inline constexpr Code ESARV_ALREADY_REGISTERED = toCode(0x80100017);
inline constexpr Code ESARV_CANCELLED = toCode(0x80100020);
inline constexpr Code ESARV_NOTHING_TO_CANCEL = toCode(0x80100021);
inline constexpr Code ESARV_FAILED_TIMEOUT = toCode(0x80100022);
inline constexpr Code ESARV_NOT_SUPPORTED_DEVICE = toCode(0x80100023);
inline constexpr Code ESARV_NOT_SUPPORTED_PC = toCode(0x80100024);
inline constexpr Code ESARV_ITEM_NOT_FOUND = toCode(0x80100025);
inline constexpr Code ESARV_BAD_ARGUMENT = toCode(0x80100026);

// The binder's own, with ESARV_NOT_INITIALIZED: no library loads; the library lacks the function.
inline constexpr Code ESARV_API_NOT_FOUND = toCode(0x80100100);
inline constexpr Code ESARV_ENTRY_POINT_MISSING = toCode(0x80100101);

// Reaching the phone.
inline constexpr Code ESARV_DEVICE_NOT_FOUND = toCode(0x80200000);
inline constexpr Code ESARV_NO_CONNECTION_VIA_MEDIA = toCode(0x80200001);
inline constexpr Code ESARV_NO_CONNECTION_VIA_DEVID = toCode(0x80200002);
inline constexpr Code ESARV_INVALID_CONNECTION_TYPE = toCode(0x80200003);
inline constexpr Code ESARV_NOT_SUPPORTED_CONNECTION_TYPE = toCode(0x80200004);
inline constexpr Code ESARV_CONNECTION_BUSY = toCode(0x80200005);
inline constexpr Code ESARV_CONNECTION_LOST = toCode(0x80200006);
inline constexpr Code ESARV_CONNECTION_REMOVED = toCode(0x80200007);
inline constexpr Code ESARV_CONNECTION_FAILED = toCode(0x80200008);
inline constexpr Code ESARV_SUSPEND = toCode(0x80200009);
inline constexpr Code ESARV_NAME_ALREADY_EXISTS = toCode(0x8020000A);
inline constexpr Code ESARV_MEDIA_IS_NOT_WORKING = toCode(0x8020000B);
inline constexpr Code ESARV_CACHE_IS_NOT_AVAILABLE = toCode(0x8020000C);
inline constexpr Code ESARV_MEDIA_IS_NOT_ACTIVE = toCode(0x8020000D);
inline constexpr Code ESARV_PORT_OPEN_FAILED = toCode(0x8020000E);
inline constexpr Code ESARV_DEVICE_PAIRING_FAILED = toCode(0x80200100);
inline constexpr Code ESARV_DEVICE_PASSWORD_WRONG = toCode(0x80200101);
inline constexpr Code ESARV_DEVICE_PASSWORD_INVALID = toCode(0x80200102);

// The end of a listing or search; no room on the phone.
inline constexpr Code ESARV_ALL_LISTED = toCode(0x80300000);
inline constexpr Code ESARV_MEMORY_FULL = toCode(0x80300001);

// Files.
inline constexpr Code ESARV_FILE_NAME_INVALID = toCode(0x80400001);
inline constexpr Code ESARV_FILE_NAME_TOO_LONG = toCode(0x80400002);
inline constexpr Code ESARV_FILE_ALREADY_EXIST = toCode(0x80400003);
inline constexpr Code ESARV_FILE_NOT_FOUND = toCode(0x80400004);
inline constexpr Code ESARV_FILE_NO_PERMISSION = toCode(0x80400005);
inline constexpr Code ESARV_FILE_COPYRIGHT_PROTECTED = toCode(0x80400006);
inline constexpr Code ESARV_FILE_BUSY = toCode(0x80400007);
inline constexpr Code ESARV_FILE_TOO_BIG_DEVICE = toCode(0x80400008);
inline constexpr Code ESARV_FILE_TYPE_NOT_SUPPORTED = toCode(0x80400009);
inline constexpr Code ESARV_FILE_NO_PERMISSION_ON_PC = toCode(0x8040000A);
inline constexpr Code ESARV_FILE_EXIST = toCode(0x8040000B);
inline constexpr Code ESARV_FILE_CONTENT_MISSING = toCode(0x8040000C);
inline constexpr Code ESARV_FILE_CONTENT_OUTDATED = toCode(0x8040000D);
inline constexpr Code ESARV_FILE_DATA_INVALID = toCode(0x8040000E);

// Folders.
inline constexpr Code ESARV_INVALID_DATA_DEVICE = toCode(0x80500000);
inline constexpr Code ESARV_CURRENT_FOLDER_NOT_FOUND = toCode(0x80500001);
inline constexpr Code ESARV_FOLDER_PATH_TOO_LONG = toCode(0x80500002);
inline constexpr Code ESARV_FOLDER_NAME_INVALID = toCode(0x80500003);
inline constexpr Code ESARV_FOLDER_ALREADY_EXIST = toCode(0x80500004);
inline constexpr Code ESARV_FOLDER_NOT_FOUND = toCode(0x80500005);
inline constexpr Code ESARV_FOLDER_NO_PERMISSION = toCode(0x80500006);
inline constexpr Code ESARV_FOLDER_NOT_EMPTY = toCode(0x80500007);
inline constexpr Code ESARV_FOLDER_NO_PERMISSION_ON_PC = toCode(0x80500008);

// Installing.
inline constexpr Code ESARV_DEVICE_INSTALLER_BUSY = toCode(0x80600000);

// The phone refuses.
inline constexpr Code ESARV_UI_NOT_IDLE_DEVICE = toCode(0x80700000);
inline constexpr Code ESARV_SYNC_CLIENT_BUSY_DEVICE = toCode(0x80700001);
inline constexpr Code ESARV_UNAUTHORIZED_DEVICE = toCode(0x80700002);
inline constexpr Code ESARV_DATABASE_LOCKED_DEVICE = toCode(0x80700003);
inline constexpr Code ESARV_SETTINGS_NOT_OK_DEVICE = toCode(0x80700004);
inline constexpr Code ESARV_PICTURE_TOO_LARGE = toCode(0x80700501);
inline constexpr Code ESARV_GROUPS_UNAVAILABLE = toCode(0x80700506);

// The versit converter.
inline constexpr Code ESARV_VERSIT_BAD_ARGUMENT = toCode(0x80800001);
inline constexpr Code ESARV_VERSIT_UNKNOWN_FORMAT = toCode(0x80800002);
inline constexpr Code ESARV_VERSIT_BAD_DATA = toCode(0x80800003);

// Commits.
inline constexpr Code ESARV_COMMIT_UNDER_WAY = toCode(0x80800100);
inline constexpr Code ESARV_COMMIT_ROLLED_BACK = toCode(0x80800101);

/// Whether no further call on the same handle can succeed.
constexpr bool isPhoneGone(Code code)
{
    return code == ESARV_DEVICE_NOT_FOUND || code == ESARV_CONNECTION_LOST
           || code == ESARV_CONNECTION_REMOVED || code == ESARV_INVALID_HANDLE
           || code == ESARV_NOT_INITIALIZED;
}

} // namespace phone
