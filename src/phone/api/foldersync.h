#pragma once

// Folder synchronisation (FSyncAPI): a folder of the PC and a folder on a phone made equal, in
// both directions or in one.
//
// A session holds the listeners; its items name the two folders. FolderSyncSynchronize calls the
// listeners on the calling thread and returns when the run has ended. The layer keeps what it saw
// of each pair of folders at its last complete run: only a file or folder that both sides had
// then, and that one side has lost since, counts as deleted. Each change is announced before it is
// made, and files arrive through temporary names, so that a run that ends early leaves no half
// file. No name leads out of either folder: links and ".." are not followed.
//
// Relative folder texts in the records below are the layer's: they begin and end with a
// backslash ("\" for the folder itself, "\Photos\2024\" below it), on the PC side too.

#include "phone/api/files.h"

namespace phone {

using FolderSyncHandle = struct OpaqueFolderSync*;
using FolderSyncItemHandle = struct OpaqueFolderSyncItem*;

inline constexpr std::uint32_t kFolderSyncApiVersion = 10;

// The kind of folder that FolderSyncItemCreate names.
inline constexpr std::uint32_t kFolderSyncPcItem = 1;
inline constexpr std::uint32_t kFolderSyncPhoneItem = 2;

// The option of FolderSyncSynchronize: both ways, or from the source to the target only.
inline constexpr std::uint32_t kFolderSyncTwoWay = 0;
inline constexpr std::uint32_t kFolderSyncOneWay = 2;

// The operations of IFolderSyncNotify::Notify. The phases come first, with a progress of 0 to 100;
// each item is announced before it is deleted, changed or added; kFolderSyncEnded with progress
// 100 is always the last notification.
inline constexpr std::uint32_t kFolderSyncComparing = 2;
inline constexpr std::uint32_t kFolderSyncPreparing = 4;
inline constexpr std::uint32_t kFolderSyncCopying = 8;
inline constexpr std::uint32_t kFolderSyncDeleted = 16;
inline constexpr std::uint32_t kFolderSyncModified = 32;
inline constexpr std::uint32_t kFolderSyncAdded = 64;
inline constexpr std::uint32_t kFolderSyncEnded = 128;
inline constexpr std::uint32_t kFolderSyncStateSaved = 256;
// Failures: the item's path is then the name of the file or folder that failed. A folder that
// could not be read, or the state of the last run, ends the run before anything is compared.
inline constexpr std::uint32_t kFolderSyncReadFailed = 1;
inline constexpr std::uint32_t kFolderSyncFileFailed = 0x80000001;
inline constexpr std::uint32_t kFolderSyncFolderFailed = 0x80000002;
inline constexpr std::uint32_t kFolderSyncStateFailed = 0x80000003;
inline constexpr std::uint32_t kFolderSyncConnectionLost = 0x81000001;

// Which side an announced change happens on.
inline constexpr std::uint32_t kFolderSyncOnTarget = 1;
inline constexpr std::uint32_t kFolderSyncOnSource = 2;

// What a change concerns.
inline constexpr std::uint32_t kFolderSyncFile = 1;
inline constexpr std::uint32_t kFolderSyncFolder = 2;

// The answers of IFolderSyncConflictResolver: the file of one side replaces the other's; with
// neither, both are kept, the target's under a new name.
inline constexpr std::int32_t kFolderSyncKeepBoth = 0;
inline constexpr std::int32_t kFolderSyncSourceWins = 1;
inline constexpr std::int32_t kFolderSyncTargetWins = 2;
inline constexpr std::int32_t kFolderSyncNoAction = 3;

/// The answer of a filter or a pre-delete listener that keeps the item out of the run.
inline constexpr std::int32_t kFolderSyncKeep = 1;

/// A change that the layer announces.
struct FolderSyncChange
{
    std::uint32_t size = sizeof(FolderSyncChange);
    std::uint32_t side = 0;
    std::uint32_t kind = 0;
    const char16_t* path = nullptr; ///< Relative to the synchronised folder.
    FileTime modified = 0;          ///< 0 when not known.
    std::uint64_t bytes = 0;        ///< 0 for a folder.
};

/// A file or folder that a listener is asked about; valid during the call.
struct FolderSyncEntry
{
    std::uint32_t size = sizeof(FolderSyncEntry);
    const char16_t* name = nullptr;   ///< Empty for the synchronised folder itself.
    const char16_t* folder = nullptr; ///< The relative folder that holds it.
    std::uint64_t bytes = 0;
    FileTime modified = 0;
    const FolderSyncEntry* parent = nullptr; ///< Null for the synchronised folder itself.
};

/// What a run did, by the kind of its items.
struct FolderSyncCounts
{
    std::uint32_t unaffected = 0;
    std::uint32_t added = 0;
    std::uint32_t modified = 0;
    std::uint32_t conflicts = 0;
    std::uint32_t deleted = 0;
};

struct FolderSyncStatistics
{
    std::uint32_t size = sizeof(FolderSyncStatistics);
    FolderSyncCounts files;
    FolderSyncCounts folders;
};

class IFolderSyncNotify
{
public:
    /// `item` is null for a phase. ESARV_CANCELLED ends the run, which then answers that code.
    virtual Code Notify(std::uint32_t operation, std::uint32_t progress,
                        const FolderSyncChange* item) = 0;

protected:
    ~IFolderSyncNotify() = default;
};

class IFolderSyncFileFilter
{
public:
    /// kFolderSyncKeep leaves the file, or the folder with all it holds, alone on both sides.
    virtual std::int32_t FilterFile(const FolderSyncEntry* file) = 0;
    virtual std::int32_t FilterFolder(const FolderSyncEntry* folder) = 0;

protected:
    ~IFolderSyncFileFilter() = default;
};

class IFolderSyncPreDeleteAction
{
public:
    /// Asked about each file and folder of the item that a run deletes, all of them before the
    /// first is deleted, and each before its deletion is announced; kFolderSyncKeep keeps it. A
    /// run that ends early may leave some that were asked about.
    virtual std::int32_t BeforeFileDelete(const FolderSyncEntry* file) = 0;
    virtual std::int32_t BeforeFolderDelete(const FolderSyncEntry* folder) = 0;

protected:
    ~IFolderSyncPreDeleteAction() = default;
};

class IFolderSyncConflictResolver
{
public:
    /// Asked when a file changed on both sides since the last run.
    virtual std::int32_t ResolveConflict(const FolderSyncEntry* source,
                                         const FolderSyncEntry* target) = 0;

protected:
    ~IFolderSyncConflictResolver() = default;
};

KAVREL_EXPORT Code FSyncAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code FSyncAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code FSyncAPI_GetAPIVersion(std::uint32_t* version);

KAVREL_EXPORT Code DAOpenFolderSync(std::uint32_t options, FolderSyncHandle* session);
KAVREL_EXPORT Code DACloseFolderSync(FolderSyncHandle session);

KAVREL_EXPORT Code FolderSyncRegisterNotificationIF(FolderSyncHandle session, std::uint32_t action,
                                                    IFolderSyncNotify* listener);
KAVREL_EXPORT Code FolderSyncRegisterFolderFilterIF(FolderSyncHandle session, std::uint32_t action,
                                                    IFolderSyncFileFilter* filter);
KAVREL_EXPORT Code FolderSyncRegisterFileFilterIF(FolderSyncHandle session, std::uint32_t action,
                                                  IFolderSyncFileFilter* filter);
KAVREL_EXPORT Code FolderSyncRegisterConflictResolverIF(FolderSyncHandle session,
                                                        std::uint32_t action,
                                                        IFolderSyncConflictResolver* resolver);

/// A PC item takes an absolute PC folder and no serial; a phone item a phone's serial and a
/// folder on it that begins with its memory ("E:\Data"). The folder must exist when the run starts.
KAVREL_EXPORT Code FolderSyncItemCreate(FolderSyncHandle session, std::uint32_t kind,
                                        const char16_t* serial, const char16_t* folder,
                                        FolderSyncItemHandle* item);
KAVREL_EXPORT Code FolderSyncItemClose(FolderSyncItemHandle item);
KAVREL_EXPORT Code FolderSyncItemRegisterFolderPreDeleteIF(FolderSyncItemHandle item,
                                                           std::uint32_t action,
                                                           IFolderSyncPreDeleteAction* listener);
KAVREL_EXPORT Code FolderSyncItemRegisterFilePreDeleteIF(FolderSyncItemHandle item,
                                                         std::uint32_t action,
                                                         IFolderSyncPreDeleteAction* listener);

/// Answers ESARV_MEMORY_FULL when the phone filled up, ESARV_CANCELLED after a listener's cancel,
/// ESARV_CONNECTION_LOST when the phone went; what was finished stays, and the next run goes on
/// from there.
KAVREL_EXPORT Code FolderSyncSynchronize(FolderSyncHandle session, FolderSyncItemHandle source,
                                         FolderSyncItemHandle target, std::uint32_t option,
                                         std::uint32_t reserved, FolderSyncStatistics* statistics);

} // namespace phone
