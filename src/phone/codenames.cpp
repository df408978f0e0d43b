#include "phone/codenames.h"

#include <span>

namespace phone {
namespace {

struct CodeName
{
    std::uint32_t offset;
    const char16_t* name;
};

/// The names of one range of codes, by their offset from its base.
struct CodeRange
{
    std::uint32_t base;
    std::span<const CodeName> names;
};

constexpr CodeName kSuccesses[] = {{0, u"SARV_OK"}};
constexpr CodeName kSuccessesWithAction[] = {
    {0, u"SARV_OK_BUT_USER_ACTION_NEEDED"},
    {1, u"SARV_WAIT_CONNECTION_IS_BUSY"},
};
constexpr CodeName kGeneral[] = {
    {0, u"ESARV_INIT_FAILED"},
    {2, u"ESARV_INIT_FAILED_COM_INTERFACE"},
    // Callers have always seen this name with its two tabs.
    {4, u"ESARV_NOT_INITIALIZED\t\t"},
    {5, u"ESARV_UNSUPPORTED_API_VERSION"},
    {6, u"ESARV_NOT_SUPPORTED_MANUFACTURER"},
    {0x10, u"ESARV_UNKNOWN_ERROR"},
    {0x11, u"ESARV_UNKNOWN_ERROR_DEVICE"},
    {0x12, u"ESARV_INVALID_POINTER"},
    {0x13, u"ESARV_INVALID_PARAMETER"},
    {0x14, u"ESARV_INVALID_HANDLE"},
    {0x15, u"ESARV_NOT_ENOUGH_MEMORY"},
    {0x16, u"ESARV_WRONG_THREAD"},
    {0x20, u"ESARV_CANCELLED"},
    {0x21, u"ESARV_NOTHING_TO_CANCEL"},
    {0x22, u"ESARV_FAILED_TIMEOUT"},
    {0x23, u"ESARV_NOT_SUPPORTED_DEVICE"},
    {0x24, u"ESARV_NOT_SUPPORTED_PC"},
    {0x100, u"ESARV_API_NOT_FOUND"},
};
constexpr CodeName kConnection[] = {
    {0, u"ESARV_DEVICE_NOT_FOUND"},
    {1, u"ESARV_NO_CONNECTION_VIA_MEDIA"},
    {2, u"ESARV_NO_CONNECTION_VIA_DEVID"},
    {3, u"ESARV_INVALID_CONNECTION_TYPE"},
    {4, u"ESARV_NOT_SUPPORTED_CONNECTION_TYPE"},
    {5, u"ESARV_CONNECTION_BUSY"},
    {6, u"ESARV_CONNECTION_LOST"},
    {7, u"ESARV_CONNECTION_REMOVED"},
    {8, u"ESARV_CONNECTION_FAILED"},
    {9, u"ESARV_SUSPEND"},
    {0xA, u"ESARV_NAME_ALREADY_EXISTS"},
    {0xB, u"ESARV_MEDIA_IS_NOT_WORKING"},
    {0xC, u"ESARV_CACHE_IS_NOT_AVAILABLE"},
    {0xD, u"ESARV_MEDIA_IS_NOT_ACTIVE"},
    {0xE, u"ESARV_PORT_OPEN_FAILED"},
    {0x100, u"ESARV_DEVICE_PAIRING_FAILED"},
    {0x101, u"ESARV_DEVICE_PASSWORD_WRONG"},
    {0x102, u"ESARV_DEVICE_PASSWORD_INVALID"},
};
constexpr CodeName kListing[] = {{0, u"ESARV_ALL_LISTED"}, {1, u"ESARV_MEMORY_FULL"}};
constexpr CodeName kFiles[] = {
    {0, u"ESARV_FILE_NAME_INVALID"},
    {1, u"ESARV_FILE_NAME_TOO_LONG"},
    {2, u"ESARV_FILE_ALREADY_EXIST"},
    {3, u"ESARV_FILE_NOT_FOUND"},
    {4, u"ESARV_FILE_NO_PERMISSION"},
    {5, u"ESARV_FILE_COPYRIGHT_PROTECTED"},
    {6, u"ESARV_FILE_BUSY"},
    {7, u"ESARV_FILE_TOO_BIG_DEVICE"},
    {8, u"ESARV_FILE_TYPE_NOT_SUPPORTED"},
    {9, u"ESARV_FILE_NO_PERMISSION_ON_PC"},
    {0xA, u"ESARV_FILE_EXIST"},
};
constexpr CodeName kFolders[] = {
    {0, u"ESARV_INVALID_DATA_DEVICE"},        {1, u"ESARV_CURRENT_FOLDER_NOT_FOUND"},
    {2, u"ESARV_FOLDER_PATH_TOO_LONG"},       {3, u"ESARV_FOLDER_NAME_INVALID"},
    {4, u"ESARV_FOLDER_ALREADY_EXIST"},       {5, u"ESARV_FOLDER_NOT_FOUND"},
    {6, u"ESARV_FOLDER_NO_PERMISSION"},       {7, u"ESARV_FOLDER_NOT_EMPTY"},
    {8, u"ESARV_FOLDER_NO_PERMISSION_ON_PC"},
};
constexpr CodeName kInstaller[] = {{0, u"ESARV_DEVICE_INSTALLER_BUSY"}};
constexpr CodeName kDevice[] = {
    {0, u"ESARV_UI_NOT_IDLE_DEVICE"},     {1, u"ESARV_SYNC_CLIENT_BUSY_DEVICE"},
    {2, u"ESARV_UNAUTHORIZED_DEVICE"},    {3, u"ESARV_DATABASE_LOCKED_DEVICE"},
    {4, u"ESARV_SETTINGS_NOT_OK_DEVICE"},
};

constexpr CodeRange kRanges[] = {
    {0, kSuccesses},           {0x100, kSuccessesWithAction}, {0x80100000, kGeneral},
    {0x80200000, kConnection}, {0x80300000, kListing},        {0x80400001, kFiles},
    {0x80500000, kFolders},    {0x80600000, kInstaller},      {0x80700000, kDevice},
};

/// Offsets of a range stay below this, so that one range never reaches into the next.
constexpr std::uint32_t kRangeSpan = 0x1000;

} // namespace

QString ConnectivityErrorName(Code code)
{
    const auto bits = static_cast<std::uint32_t>(code);
    for (const CodeRange& range : kRanges) {
        if (bits < range.base || bits - range.base >= kRangeSpan)
            continue;
        for (const CodeName& entry : range.names) {
            if (entry.offset == bits - range.base)
                return QString::fromUtf16(entry.name);
        }
    }
    return u"Unknown Error"_qs;
}

} // namespace phone
