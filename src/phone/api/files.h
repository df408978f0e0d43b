#pragma once

// The phone's file system (FSAPI).
//
// A folder on the phone is written with backslashes, with or without two leading ones, and letter
// case is ignored. The root (empty, or only backslashes) holds the memories, such as "C:" and "E:".
// Paths on the PC are native.

#include "phone/api/common.h"

namespace phone {

using FSHandle = struct OpaqueFileSystem*;
using FindHandle = struct OpaqueFolderListing*;

/// UTC, in units of 100 ns since 1 January 1601.
using FileTime = std::uint64_t;

inline constexpr std::uint32_t kFileApiVersion = 33;

/// The attribute of a file or folder that may be changed.
inline constexpr std::uint32_t kAttributeWritable = 0x200;

// SARVFindBegin; both list everything.
inline constexpr std::uint32_t kFindDefault = 0;
inline constexpr std::uint32_t kFindFresh = 0x80;

// SARVCopyFile: one direction, and whether an existing file is replaced.
inline constexpr std::uint32_t kCopyToPc = 2;
inline constexpr std::uint32_t kCopyToPhone = 4;
inline constexpr std::uint32_t kCopyOverwrite = 0x10;

/// SARVDeleteFolder: with all that it holds.
inline constexpr std::uint32_t kDeleteWithContents = 1;

// SARVGetFolderInfo: the folder itself; the folder and its sub-folders.
inline constexpr std::uint32_t kFolderDescribe = 0x1001;
inline constexpr std::uint32_t kFolderListContent = 2;

// SARVGetFileMetadata: the option that asks for a preview, and the kind that carries one.
inline constexpr std::uint32_t kMetadataWithPreview = 0x1008;
inline constexpr std::uint32_t kMetadataPicture = 32;

/// The state of IFSAPINotify::OnProgress while a file travels.
inline constexpr std::uint32_t kStateCopying = 512;

struct PhoneFolderRecord
{
    char16_t* name = nullptr;
    std::uint32_t attributes = 0;
    FileTime modified = 0;
    char16_t* label = nullptr; ///< May be null.
    char16_t* memoryType = nullptr;
};

struct PhoneFileRecord
{
    const char16_t* name = nullptr;
    std::uint32_t attributes = 0;
    FileTime modified = 0;
    std::uint64_t size = 0;
};

struct PhoneFolderDetails
{
    std::uint32_t size = sizeof(PhoneFolderDetails);
    char16_t* name = nullptr;
    std::uint32_t attributes = 0;
    FileTime modified = 0;
    char16_t* label = nullptr; ///< May be null.
    char16_t* memoryType = nullptr;
};

struct PhoneFolderContentRecord
{
    std::uint32_t size = sizeof(PhoneFolderContentRecord);
    PhoneFolderDetails* folder = nullptr;
    std::uint32_t subFolderCount = 0; ///< Only with kFolderListContent.
    PhoneFolderDetails* subFolders = nullptr;
};

struct PhoneFileMetadata
{
    std::uint32_t size = sizeof(PhoneFileMetadata);
    std::uint32_t pictureLength = 0;
    std::uint8_t* picture = nullptr; ///< An encoded image.
};

class KAVREL_EXPORT IFSAPINotify
{
public:
    /// Any answer but 0 cancels the copy. For a file of more than 4 GiB, `done` and `total` are
    /// scaled down alike.
    virtual Code OnProgress(std::uint32_t state, std::uint32_t percent, std::uint32_t done,
                            std::uint32_t total) = 0;
    virtual Code OnStateChanged(std::uint32_t /*state*/) { return SARV_OK; }
    virtual Code OnItemChanged(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
    {
        return SARV_OK;
    }
    virtual ~IFSAPINotify() = default;
};

using FileCallback = Code (*)(std::uint32_t state, std::uint32_t percent, std::uint32_t done,
                              std::uint32_t total);

KAVREL_EXPORT Code FSAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code FSAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code FSAPI_GetAPIVersion();

/// `deviceId`, which may be null, receives the id of the connection used.
KAVREL_EXPORT Code SARVOpenFS(const char16_t* serial, std::uint32_t* media, FSHandle* handle,
                              std::uint32_t* deviceId);
KAVREL_EXPORT Code SARVCloseFS(FSHandle handle);
KAVREL_EXPORT Code SARVRegisterFSNotifyCallback(FSHandle handle, std::uint32_t action,
                                                FileCallback callback);
KAVREL_EXPORT Code SARVRegisterFSNotifyIF(FSHandle handle, std::uint32_t action,
                                          IFSAPINotify* listener);
/// Ends, from another thread, the transfer that runs on the handle.
KAVREL_EXPORT Code SARVCancel(FSHandle handle);

KAVREL_EXPORT Code SARVRefreshDeviceMemoryValues(FSHandle handle);
/// A text such as "DEV,MMC", in the order of the root's folders; freed with SARVFreeString.
KAVREL_EXPORT Code SARVGetMemoryTypes(FSHandle handle, char16_t** types);
KAVREL_EXPORT Code SARVGetMemoryValues(FSHandle handle, const char16_t* memoryType,
                                       std::int64_t* free, std::int64_t* total, std::int64_t* used);

/// One handle lists the folders and the files; each listing ends with ESARV_ALL_LISTED.
KAVREL_EXPORT Code SARVFindBegin(FSHandle handle, std::uint32_t options, FindHandle* find,
                                 const char16_t* folder);
KAVREL_EXPORT Code SARVFindNextFolder(FindHandle find, PhoneFolderRecord* folder);
KAVREL_EXPORT Code SARVFindNextFile(FindHandle find, PhoneFileRecord* file);
KAVREL_EXPORT Code SARVFindEnd(FindHandle find);
KAVREL_EXPORT Code SARVFreeFolderInfoStructure(PhoneFolderRecord* folder);
KAVREL_EXPORT Code SARVFreeFileInfoStructure(PhoneFileRecord* file);

/// Makes one level.
KAVREL_EXPORT Code SARVCreateFolder(FSHandle handle, const char16_t* name, const char16_t* parent);
KAVREL_EXPORT Code SARVDeleteFolder(FSHandle handle, const char16_t* name, std::uint32_t options,
                                    const char16_t* parent);
KAVREL_EXPORT Code SARVRenameFolder(FSHandle handle, const char16_t* oldName,
                                    const char16_t* newName, const char16_t* parent);
/// With a null name, `parent` itself is meant.
KAVREL_EXPORT Code SARVGetFolderInfo(FSHandle handle, std::uint32_t options, const char16_t* name,
                                     const char16_t* parent, PhoneFolderContentRecord* content,
                                     void* callback);
KAVREL_EXPORT Code SARVFreeFolderContentStructure(PhoneFolderContentRecord* content);

KAVREL_EXPORT Code SARVGetFileInfo(FSHandle handle, const char16_t* name, PhoneFileRecord* file,
                                   const char16_t* folder);
KAVREL_EXPORT Code SARVGetFileMetadata(FSHandle handle, const char16_t* name, std::uint32_t options,
                                       std::uint32_t* kind, PhoneFileMetadata** metadata,
                                       const char16_t* folder);
KAVREL_EXPORT Code SARVFreeFileMetadataStructure(std::uint32_t kind, PhoneFileMetadata* metadata);
KAVREL_EXPORT Code SARVDeleteFile(FSHandle handle, const char16_t* name, const char16_t* folder);
KAVREL_EXPORT Code SARVRenameFile(FSHandle handle, const char16_t* oldName, const char16_t* newName,
                                  const char16_t* folder);
/// Blocks until the file has arrived whole or not at all. With a null name, `from` is the file.
KAVREL_EXPORT Code SARVCopyFile(FSHandle handle, std::uint32_t options, const char16_t* name,
                                const char16_t* from, const char16_t* to);
/// Reads the file that `file->name` names and sets `file->size`; the record stays the caller's and
/// is not freed. `*data` is freed with SARVFreeFileDataMemory.
KAVREL_EXPORT Code SARVReadFile(FSHandle handle, PhoneFileRecord* file, std::uint8_t** data,
                                std::uint32_t options, const char16_t* folder);
/// Writes `file->size` bytes, replacing a file of that name.
KAVREL_EXPORT Code SARVWriteFile(FSHandle handle, const PhoneFileRecord* file,
                                 const std::uint8_t* data, const char16_t* folder);
/// Null in place of a binder code.
KAVREL_EXPORT std::uint8_t* SARVAllocFileDataMemory(std::uint32_t size);
KAVREL_EXPORT Code SARVFreeFileDataMemory(std::uint8_t* data);

KAVREL_EXPORT Code SARVInstallApplication(FSHandle handle, std::uint32_t type,
                                          const void* parameters, std::uint32_t options,
                                          const char16_t* from, const char16_t* to);

// Bound, but used by no program of the suite, so their records stay opaque.
KAVREL_EXPORT Code SARVSetCurrentFolder(FSHandle handle, const char16_t* folder);
KAVREL_EXPORT Code SARVGetCurrentFolder(FSHandle handle, char16_t** folder);
KAVREL_EXPORT Code SARVMoveFolder(FSHandle handle, std::uint32_t options, const char16_t* name,
                                  const char16_t* from, const char16_t* to);
KAVREL_EXPORT Code SARVCopyFolder(FSHandle handle, std::uint32_t options, const char16_t* name,
                                  const char16_t* from, const char16_t* to);
KAVREL_EXPORT Code SARVMoveFile(FSHandle handle, std::uint32_t options, const char16_t* name,
                                const char16_t* from, const char16_t* to);
KAVREL_EXPORT Code SARVReadFileInBlocks(FSHandle handle, void* file, std::uint32_t blockSize,
                                        void* callback, std::uint32_t options,
                                        const char16_t* folder);
KAVREL_EXPORT Code SARVWriteFileInBlocks(FSHandle handle, void* file, std::uint32_t blockSize,
                                         void* callback, std::uint32_t options,
                                         const char16_t* folder);
KAVREL_EXPORT Code SARVListApplications(FSHandle handle, std::uint32_t options,
                                        std::uint32_t* count, void** applications);
KAVREL_EXPORT Code SARVUninstallApplication(FSHandle handle, std::uint32_t options,
                                            const char16_t* name, const char16_t* identifier);
KAVREL_EXPORT Code SARVFreeApplicationInfoStructures(std::uint32_t count, void* applications);
KAVREL_EXPORT Code SARVConvertFile(FSHandle handle, void* conversion, const char16_t* from,
                                   const char16_t* to);
KAVREL_EXPORT Code SARVGetConvertFileTypes(FSHandle handle, std::uint32_t* count, void** types);
KAVREL_EXPORT Code SARVFreeConvertFileTypes(std::uint32_t count, void* types);

} // namespace phone
