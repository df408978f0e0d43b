#include "flickwell/core/base/resulttexts.h"

#include "phone/api/codes.h"
#include "tamlin/immcu.h"

#include <QObject>

#include <span>

using namespace phone;
using tamlin::IMMCU;

namespace flickwell::Kavrel_API {
namespace {

constexpr char kOk[] = "Everything ok.";
constexpr char kAcceptOnPhone[] = "To continue, accept the operation on your phone.";
constexpr char kConnectionReserved[] = QT_TRANSLATE_NOOP(
    "QObject", "Another Kavrel Harvane application is performing a task and reserves the "
               "connection. Please wait and try again after a while.");
constexpr char kCancelled[] = "Operation was cancelled by the user.";
constexpr char kNothingToCancel[] = "There is nothing to cancel. Maybe cancel was done too late?";
constexpr char kSuiteMissing[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Required version of Kavrel Harvane is not installed. To be able to use Kavrel Flickwell, "
    "first install Kavrel Harvane on your PC. See the required Kavrel Harvane version from help.");
constexpr char kInternalError[] = QT_TRANSLATE_NOOP("QObject", "Internal error occurred.");
constexpr char kUnknownPhoneError[] =
    QT_TRANSLATE_NOOP("QObject", "Unknown error occurred in the phone.");
constexpr char kPcMemoryLow[] =
    QT_TRANSLATE_NOOP("QObject", "Available memory on the PC is too low. To free memory, close "
                                 "some of the running applications and try again.");
constexpr char kTimeout[] = QT_TRANSLATE_NOOP("QObject", "Operation failed because of timeout.");
constexpr char kItemNotFound[] = QT_TRANSLATE_NOOP("QObject", "Item not found.");
constexpr char kPhoneNotResponding[] = QT_TRANSLATE_NOOP(
    "QObject", "Connected phone is not responding. To continue, reconnect phone to PC.");
constexpr char kPhoneMemoryFull[] =
    QT_TRANSLATE_NOOP("QObject", "Phone memory is full. To be able to transfer files to the phone, "
                                 "first remove some files from the phone memory.");
constexpr char kInvalidFileName[] =
    QT_TRANSLATE_NOOP("QObject", "File name contains invalid characters in phone or PC.");
constexpr char kPathTooLong[] = QT_TRANSLATE_NOOP(
    "QObject",
    "File path is too long in the phone. Maximum supported file path length is 256 characters.");
constexpr char kFileExists[] = QT_TRANSLATE_NOOP("QObject", "File already exists in phone or PC.");
constexpr char kOpeningFailed[] = QT_TRANSLATE_NOOP("QObject", "Opening file '%1' failed.");
constexpr char kPhoneFileDenied[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Not allowed to perform required operation on the file in the phone. Permission denied.");
constexpr char kCopyrightProtected[] =
    QT_TRANSLATE_NOOP("QObject", "Not allowed to perform required operation on the file in the "
                                 "phone. File is copyright protected.");
constexpr char kFileReserved[] =
    QT_TRANSLATE_NOOP("QObject", "Another application has reserved the file in phone or PC.");
constexpr char kFileTooBig[] =
    QT_TRANSLATE_NOOP("QObject", "Phone rejected the operation because file size is too big.");
constexpr char kTypeUnsupported[] = QT_TRANSLATE_NOOP("QObject", "File type is not supported.");
constexpr char kPcFileDenied[] = QT_TRANSLATE_NOOP(
    "QObject", "Not allowed to perform required operation on the file on PC. Permission denied.");
constexpr char kFolderMissing[] =
    QT_TRANSLATE_NOOP("QObject", "Folder does not exist in phone or PC.");
constexpr char kPhoneFolderDenied[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Not allowed to perform required operation on folder in the phone. Permission denied.");
constexpr char kPcFolderDenied[] = QT_TRANSLATE_NOOP(
    "QObject", "Not allowed to perform required operation on folder on PC. Permission denied.");
constexpr char kCompleted[] = "Operation completed successfully";
constexpr char kEngineFailure[] = QT_TRANSLATE_NOOP("QObject", "An internal error occurred.");
constexpr char kOutOfResources[] =
    QT_TRANSLATE_NOOP("QObject", "The requested operation ran out of resources.");
constexpr char kSourceNotFound[] =
    QT_TRANSLATE_NOOP("QObject", "The requested data source or resource was not found.");
constexpr char kDataCorrupted[] =
    QT_TRANSLATE_NOOP("QObject", "Data is corrupted or in an unknown format.");
constexpr char kNotPermitted[] = QT_TRANSLATE_NOOP("QObject", "The operation is not permitted.");
constexpr char kEngineTimeout[] = QT_TRANSLATE_NOOP("QObject", "The operation timed out.");
constexpr char kInvalidParameter[] = QT_TRANSLATE_NOOP("QObject", "An invalid parameter");
constexpr char kNoVideoCodecToConvert[] =
    QT_TRANSLATE_NOOP("QObject", "Required video codec is missing. If audio codec is available, "
                                 "conversion is performed for audio only.");
constexpr char kNoVideoCodecToPlay[] =
    QT_TRANSLATE_NOOP("QObject", "Required video codec is missing. If audio codec is available, "
                                 "playback is performed for audio only.");
constexpr char kNoAudioCodecToConvert[] =
    QT_TRANSLATE_NOOP("QObject", "Required audio codec is missing. If video codec is available, "
                                 "conversion is performed for video only.");
constexpr char kNoAudioCodecToPlay[] =
    QT_TRANSLATE_NOOP("QObject", "Required audio codec is missing. If video codec is available, "
                                 "playback is performed for video only.");
constexpr char kSeveralAudioTracks[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Warning! File contains multiple audio tracks. The converter will select one of these tracks.");
constexpr char kSeveralVideoTracks[] =
    QT_TRANSLATE_NOOP("QObject", "Warning! File contains multiple video streams. The converter "
                                 "will select one of these streams.");
constexpr char kFileUnreadable[] = QT_TRANSLATE_NOOP(
    "QObject", "File does not exist, is corrupted or is not accessible otherwise.");
constexpr char kFileInUse[] = QT_TRANSLATE_NOOP(
    "QObject", "File cannot be opened as it is being used by another application. To open the "
               "file, first close all the applications using it.");
constexpr char kAlreadyOptimized[] =
    QT_TRANSLATE_NOOP("QObject", "The clip is already in optimized format.");
constexpr char kSoundDeviceFailed[] =
    QT_TRANSLATE_NOOP("QObject", "Audio output device on PC is not working properly.");
constexpr char kOutputUnwritable[] =
    QT_TRANSLATE_NOOP("QObject", "Conversion output file is not writable.");
constexpr char kCodecsMissing[] = QT_TRANSLATE_NOOP(
    "QObject", "File cannot be opened as audio or video codecs required are missing. To be able to "
               "open the file, first install the required codecs.");

struct Row
{
    std::int32_t code;
    const char* userText;
    const char* developerText;
};

constexpr Row kConnectivityRows[] = {
    {SARV_OK, kOk, "Everything ok"},
    {1, kOk,
     "Everything ok, given data is updated because (free, used and total) memory values are "
     "changed!"},
    {2, kOk, "Everything ok, given data is updated because files and memory values are changed!"},
    {4, kOk, "Everything ok, given data is updated, unknown reason."},
    {SARV_OK_BUT_USER_ACTION_NEEDED, kAcceptOnPhone,
     "Everything ok, but operation needs some user action (device side)"},
    {SARV_WAIT_CONNECTION_IS_BUSY, kConnectionReserved,
     "Operation started ok but other application is reserved connection, please wait. This result "
     "code comes via FS nofication when Sarvel is initialized by value 20 or bigger."},
    {ESARV_CANCELLED, kCancelled, "Operation cancelled by Sarvel-User"},
    {ESARV_NOTHING_TO_CANCEL, kNothingToCancel,
     "No running functions, or cancel has called too late."},
    {ESARV_INIT_FAILED, kSuiteMissing, "DLL initialization failed"},
    {ESARV_INIT_FAILED_COM_INTERFACE, kSuiteMissing, "Failed to get connection to System."},
    {ESARV_NOT_INITIALIZED, kSuiteMissing, "API is not initialized"},
    {ESARV_UNSUPPORTED_API_VERSION, kSuiteMissing, "Failed, not supported API version"},
    {ESARV_NOT_SUPPORTED_MANUFACTURER, kSuiteMissing, "Failed, not supported manufacturer"},
    {ESARV_UNKNOWN_ERROR, kInternalError, "Failed, unknown error"},
    {ESARV_UNKNOWN_ERROR_DEVICE, kUnknownPhoneError, "Failed, unknown error from Device"},
    {ESARV_INVALID_POINTER, kInternalError, "Required pointer is invalid"},
    {ESARV_INVALID_PARAMETER, kInternalError, "Invalid Parameter value"},
    {ESARV_INVALID_HANDLE, kInternalError, "Invalid HANDLE"},
    {ESARV_NOT_ENOUGH_MEMORY, kPcMemoryLow, "Memory allocation failed in PC"},
    {ESARV_WRONG_THREAD, kInternalError,
     "Failed, Called interface was marshalled for a different thread."},
    {ESARV_ALREADY_REGISTERED, kInternalError,
     "Failed, notification interface is already registered."},
    {ESARV_FAILED_TIMEOUT, kTimeout, "Operation failed because of timeout"},
    {ESARV_NOT_SUPPORTED_DEVICE, kInternalError, "Device do not support operation"},
    {ESARV_NOT_SUPPORTED_PC, kInternalError, "Sarvel do not support operation (not implemented)"},
    {ESARV_ITEM_NOT_FOUND, kItemNotFound, "Item was not found"},
    {ESARV_API_NOT_FOUND, kSuiteMissing, "Needed API module was not found from the system"},
    {ESARV_ENTRY_POINT_MISSING, kSuiteMissing,
     "Called API function was not found from the loaded API module"},
    {ESARV_DEVICE_NOT_FOUND, kPhoneNotResponding,
     "Given phone is not connected (refresh device list)"},
    {ESARV_NO_CONNECTION_VIA_MEDIA, kPhoneNotResponding,
     "Phone is connected but not via given Media"},
    {ESARV_NO_CONNECTION_VIA_DEVID, kPhoneNotResponding, "Phone is not connected with given DevID"},
    {ESARV_INVALID_CONNECTION_TYPE, kPhoneNotResponding, "Connection type was invalid"},
    {ESARV_NOT_SUPPORTED_CONNECTION_TYPE, kPhoneNotResponding,
     "Device do not support connection type"},
    {ESARV_CONNECTION_BUSY, kConnectionReserved, "Other application is recerved connection"},
    {ESARV_CONNECTION_LOST, kPhoneNotResponding, "Connection is lost to Device"},
    {ESARV_CONNECTION_REMOVED, kConnectionReserved,
     "Connection removed, other application is reserved connection."},
    {ESARV_CONNECTION_FAILED, kPhoneNotResponding, "Connection failed, unknown reason"},
    {ESARV_SUSPEND, kPhoneNotResponding, "Connection removed, PC goes suspend state"},
    {ESARV_NAME_ALREADY_EXISTS, kPhoneNotResponding, "Friendly name already exist"},
    {ESARV_MEDIA_IS_NOT_WORKING, kPhoneNotResponding,
     "Failed, target media is active but it is not working (e.g. BT-hardware stopped or removed)"},
    {ESARV_CACHE_IS_NOT_AVAILABLE, kPhoneNotResponding,
     "Failed, cache is not available (SARVSearchDevices)"},
    {ESARV_MEDIA_IS_NOT_ACTIVE, kPhoneNotResponding,
     "Failed, target media is not active (or ready yet)"},
    {ESARV_PORT_OPEN_FAILED, kPhoneNotResponding,
     "Port opening failed (only when media is SARVPI_MEDIA_SERIAL and COM port is changed)."},
    {ESARV_DEVICE_PAIRING_FAILED, kPhoneNotResponding, "Failed, pairing failed"},
    {ESARV_DEVICE_PASSWORD_WRONG, kPhoneNotResponding, "Failed, wrong password on device."},
    {ESARV_DEVICE_PASSWORD_INVALID, kPhoneNotResponding,
     "Failed, password includes invalid characters or missing."},
    {ESARV_ALL_LISTED, kInternalError, "All items are listed"},
    {ESARV_MEMORY_FULL, kPhoneMemoryFull, "Device memory full"},
    {ESARV_FILE_NAME_INVALID, kInvalidFileName,
     "File name includes invalid characters in Device or PC"},
    {ESARV_FILE_NAME_TOO_LONG, kPathTooLong,
     "Max unicode charaters in File name (includes current/target path) is limited to 256 "
     "charaters in device. (256 charaters includes two backlashs in begin of the path and one end "
     "of the path.)"},
    {ESARV_FILE_ALREADY_EXIST, kFileExists, "File already exits in Device or PC"},
    {ESARV_FILE_NOT_FOUND, kOpeningFailed, "File does not exits in Device or PC"},
    {ESARV_FILE_NO_PERMISSION, kPhoneFileDenied,
     "Not allow to perform required operation to file in Device"},
    {ESARV_FILE_COPYRIGHT_PROTECTED, kCopyrightProtected,
     "Not allow to perform required operation to file in Device"},
    {ESARV_FILE_BUSY, kFileReserved, "Other application is recerved file in Device or PC"},
    {ESARV_FILE_TOO_BIG_DEVICE, kFileTooBig,
     "Device reject the operation because file size is too big"},
    {ESARV_FILE_TYPE_NOT_SUPPORTED, kTypeUnsupported,
     "Device reject the operation because file unsupported type"},
    {ESARV_FILE_NO_PERMISSION_ON_PC, kPcFileDenied,
     "Not allow to perform required operation to file in PC "},
    {ESARV_FILE_EXIST, kInternalError,
     "File move or rename: File is copied to target path with new name but removing the source "
     "file failed."},
    {ESARV_FILE_CONTENT_MISSING, kInternalError,
     "Specified file content does not found (e.g. unknown file section or stored position)."},
    {ESARV_FILE_CONTENT_OUTDATED, kInternalError, "Specified file content supports old engine."},
    {ESARV_FILE_DATA_INVALID, kInternalError, "Specified file data is invalid."},
    {ESARV_INVALID_DATA_DEVICE, kInternalError, "Device's folder contain invalid data"},
    {ESARV_CURRENT_FOLDER_NOT_FOUND, kInternalError,
     "Current/Target folder is invalid in device (e.g MMC card removed)."},
    {ESARV_FOLDER_PATH_TOO_LONG, kInternalError,
     "Current/Target folder max unicode charaters count is limited to 245 charaters in device. "
     "(245 charaters includes two backlashs in begin of the path and one end of the path)"},
    {ESARV_FOLDER_NAME_INVALID, kInternalError,
     "Folder name includes invalid characters in Device or PC"},
    {ESARV_FOLDER_ALREADY_EXIST, kInternalError, "Folder is already exits in target folder"},
    {ESARV_FOLDER_NOT_FOUND, kFolderMissing, "Folder not found (PC/Device)"},
    {ESARV_FOLDER_NO_PERMISSION, kPhoneFolderDenied,
     "Not allow to perform required operation to folder in Devic"},
    {ESARV_FOLDER_NOT_EMPTY, kInternalError,
     "Not allow to perform required operation because folder is not empty"},
    {ESARV_FOLDER_NO_PERMISSION_ON_PC, kPcFolderDenied,
     "Not allow to perform required operation to folder in PC"},
    {ESARV_DEVICE_INSTALLER_BUSY, kInternalError, "Can not start Device's installer"},
    {ESARV_UI_NOT_IDLE_DEVICE, kInternalError,
     "Failed, device rejects the operation. Maybe device's UI was not IDLE-state."},
    {ESARV_SYNC_CLIENT_BUSY_DEVICE, kInternalError, "Failed, device's SA sync client is busy."},
    {ESARV_UNAUTHORIZED_DEVICE, kInternalError,
     "Failed, device rejects the operation. No permission."},
    {ESARV_DATABASE_LOCKED_DEVICE, kInternalError,
     "Failed, device rejects the operation. Device is locked."},
    {ESARV_SETTINGS_NOT_OK_DEVICE, kInternalError,
     "Failed, device rejects the operation. Maybe settings in Sync profile are wrong on Device."},
    {ESARV_VERSIT_BAD_ARGUMENT, kInternalError, "Invalid parameters passed to versit converter"},
    {ESARV_VERSIT_UNKNOWN_FORMAT, kInternalError,
     "Failed, trying to convert versit formats not supported in Pellucar"},
    {ESARV_VERSIT_BAD_DATA, kInternalError,
     "Failed, validation of versit data not passed, contains invalid data"},
    {ESARV_COMMIT_UNDER_WAY, kInternalError, "Another transaction is already in progress."},
    {ESARV_COMMIT_ROLLED_BACK, kInternalError,
     "Some of operations within a transaction failed and transaction was rolled back."},
};

constexpr Row kEngineRows[] = {
    {IMMCU::ERROR_NONE, kCompleted, "Operation completed successfully"},
    {IMMCU::ERROR_CRITICAL, kEngineFailure, "Unknown critical error occurred."},
    {IMMCU::ERROR_OUTOFRESOURCE, kOutOfResources, "The requested operation ran out of resource."},
    {IMMCU::ERROR_NOTFOUND, kSourceNotFound,
     "The requested data source or resource was not found."},
    {IMMCU::ERROR_NOTSUPPORTED, kDataCorrupted, "Data is corrupt or in unknown format."},
    {IMMCU::ERROR_NOTPERMITTED, kNotPermitted, "Operation is not permitted."},
    {IMMCU::ERROR_OPERATION_TIMEOUT, kEngineTimeout, "Operation timed out."},
    {IMMCU::ERROR_INVALID_PARAM, kInvalidParameter, "Invalid parameter."},
    {kPlayerNotCreated, kSuiteMissing, "Video player class not registered."},
    {kConverterNotCreated, kSuiteMissing, "Converter class not registered."},
};

constexpr Row kMediaRows[] = {
    {MediaNoVideoCodecToConvert, kNoVideoCodecToConvert,
     "Video codec cannot be found installed on the computer. If audio codec is available "
     "conversion could be performed with only audio."},
    {MediaNoVideoCodecToPlay, kNoVideoCodecToPlay,
     "Video codec cannot be found installed on the computer. If audio codec is available playback "
     "could be performed with only audio."},
    {MediaNoAudioCodecToConvert, kNoAudioCodecToConvert,
     "Audio codec cannot be found installed on the computer. If video codec is available "
     "conversion could be performed with only video."},
    {MediaNoAudioCodecToPlay, kNoAudioCodecToPlay,
     "Audio codec cannot be found installed on the computer. If video codec is available playback "
     "could be performed with only video."},
    {MediaSeveralAudioTracks, kSeveralAudioTracks,
     "Multiple audio tracks exist in the file. The converter will select one of the tracks. This "
     "is just a warning."},
    {MediaSeveralVideoTracks, kSeveralVideoTracks,
     "Multiple video tracks exist in the file. The converter will select one of the tracks. This "
     "is just a warning."},
    {MediaFileUnreadable, kFileUnreadable,
     "General file access problem occurred during the file open process."},
    {MediaFileTypeUnsupported, kTypeUnsupported, "Not supported file type"},
    {MediaOutOfMemory, kPcMemoryLow, "General memory failure error."},
    {MediaFileInUse, kFileInUse, "File access error."},
    {MediaAlreadyOptimized, kAlreadyOptimized, "No need to convert."},
    {MediaSoundDeviceFailed, kSoundDeviceFailed, "Wave out open error."},
    {MediaOutputUnwritable, kOutputUnwritable, "Converting not allowed."},
    {MediaInternalError, kInternalError, "Internal error."},
    {MediaCodecUnsupported, kCodecsMissing, "Codec not supported."},
};

std::span<const Row> rowsOf(ResultSource source)
{
    switch (source) {
    case SourceConnectivity:
        return kConnectivityRows;
    case SourceMediaEngine:
        return kEngineRows;
    case SourceMediaApp:
        return kMediaRows;
    }
    return {};
}

} // namespace

std::optional<ResultTextEntry> resultText(ResultSource source, std::int32_t code)
{
    const std::span<const Row> rows = rowsOf(source);
    const auto row = std::ranges::find(rows, code, &Row::code);
    if (row == rows.end())
        return std::nullopt;
    return ResultTextEntry{QObject::tr(row->userText), QString::fromUtf8(row->developerText)};
}

} // namespace flickwell::Kavrel_API
