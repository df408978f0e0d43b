// The file system (FSAPI).

#include "phone/api/conversions.h"
#include "phone/api/installs.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/core/heap.h"
#include "virtualphone/sarvel/filerecords.h"
#include "virtualphone/sarvel/folderlisting.h"
#include "virtualphone/sarvel/transfers.h"

#include <QDir>

using namespace phone;
using namespace virtualphone;

namespace {

Family& family = *new Family;

/// For the functions that reach the phone.
template<typename Action>
Code withCall(FSHandle handle, const char* function, Action action)
{
    return family.with<FileSystemSession>(handle, [&](FileSystemSession& session) -> Code {
        const FileCall call(session, function);
        const Code code = call.enter();
        return code == SARV_OK ? action(call) : code;
    });
}

template<typename Action>
Code withFile(FSHandle handle, const char* function, const char16_t* folder, const char16_t* name,
              Action action)
{
    return withCall(handle, function, [&](const FileCall& call) -> Code {
        const PhoneFiles files = call.files();
        const auto file = files.findFile(PhonePath(folder), fromWide(name));
        return file ? action(files, *file) : file.error();
    });
}

template<typename Action>
Code withFolder(FSHandle handle, const char* function, const char16_t* parent, const char16_t* name,
                Action action)
{
    return withCall(handle, function, [&](const FileCall& call) -> Code {
        const PhoneFiles files = call.files();
        const auto folder = files.findFolder(PhonePath(parent), fromWide(name));
        return folder ? action(files, *folder) : folder.error();
    });
}

template<typename Record>
Code findNext(FindHandle find, Result<Node> (FolderListing::*next)(),
              Record (*describe)(const Node&), Record* record)
{
    if (!record)
        return ESARV_INVALID_POINTER;
    return family.with<FolderListing>(find, [&](FolderListing& listing) -> Code {
        const Result<Node> node = std::invoke(next, listing);
        if (!node)
            return node.error();
        *record = describe(*node);
        return SARV_OK;
    });
}

// The kinds of application that the phone installs, and where each kind's block names the package.
struct InstallKind
{
    std::uint32_t type;
    int nameWord; ///< -1: the kind has no block, and `from` is the package itself.
};

constexpr InstallKind kInstallKinds[] = {
    {kInstallNative, 0},
    {kInstallJava, 1},
    {kInstallPackage, -1},
    {kInstallWidget, 0},
};

const InstallKind* findInstallKind(std::uint32_t type)
{
    for (const InstallKind& kind : kInstallKinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

/// The package on the PC: the file that the block names in `from`, or `from` itself.
std::optional<QString> packagePath(const InstallKind& kind, const void* parameters,
                                   const char16_t* from)
{
    if (kind.nameWord < 0)
        return fromWide(from);
    if (!parameters)
        return std::nullopt;
    const auto* words = static_cast<const char16_t* const*>(parameters);
    const char16_t* name = words[kind.nameWord];
    if (!name || !PhonePath::isValidName(QStringView(name)))
        return std::nullopt;
    return QDir(fromWide(from)).filePath(fromWide(name));
}

void storeIfWanted(std::int64_t* place, std::int64_t value)
{
    if (place)
        *place = value;
}

} // namespace

VIRTUALPHONE_ENTRY(FSAPI_Initialize)(std::uint32_t, void*)
{
    return family.initialize();
}

VIRTUALPHONE_ENTRY(FSAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(FSAPI_GetAPIVersion)()
{
    return kFileApiVersion;
}

VIRTUALPHONE_ENTRY(SARVOpenFS)
(const char16_t* serial, std::uint32_t* media, FSHandle* handle, std::uint32_t* deviceId)
{
    if (!handle)
        return ESARV_INVALID_POINTER;
    const auto link = PhoneLink::open(serial, media, __func__);
    if (!link)
        return link.error();
    if (deviceId)
        *deviceId = (*link)->connection().id;
    *handle = family.open<FSHandle>(std::make_shared<FileSystemSession>(*link));
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVCloseFS)(FSHandle handle)
{
    return family.close<FileSystemSession>(handle);
}

VIRTUALPHONE_ENTRY(SARVRegisterFSNotifyCallback)
(FSHandle handle, std::uint32_t action, FileCallback callback)
{
    return family.with<FileSystemSession>(handle, [&](FileSystemSession& session) {
        return session.callbacks().apply(action, callback);
    });
}

VIRTUALPHONE_ENTRY(SARVRegisterFSNotifyIF)
(FSHandle handle, std::uint32_t action, IFSAPINotify* listener)
{
    return family.with<FileSystemSession>(handle, [&](FileSystemSession& session) {
        return session.listeners().apply(action, listener);
    });
}

VIRTUALPHONE_ENTRY(SARVCancel)(FSHandle handle)
{
    return family.with<FileSystemSession>(handle, std::mem_fn(&FileSystemSession::cancel));
}

VIRTUALPHONE_ENTRY(SARVRefreshDeviceMemoryValues)(FSHandle handle)
{
    // The values are measured whenever they are asked for.
    return withCall(handle, __func__, [](const FileCall&) { return SARV_OK; });
}

VIRTUALPHONE_ENTRY(SARVGetMemoryTypes)(FSHandle handle, char16_t** types)
{
    if (!types)
        return ESARV_INVALID_POINTER;
    return withFolder(handle, __func__, nullptr, nullptr,
                      [&](const PhoneFiles& files, const Node& root) {
                          QStringList names;
                          for (const Node& drive : files.children(root))
                              names.append(drive.memory->type);
                          *types = heap::copyText(names.join(u','));
                          return SARV_OK;
                      });
}

VIRTUALPHONE_ENTRY(SARVGetMemoryValues)
(FSHandle handle, const char16_t* memoryType, std::int64_t* free, std::int64_t* total,
 std::int64_t* used)
{
    return withFolder(
        handle, __func__, nullptr, nullptr, [&](const PhoneFiles& files, const Node& root) {
            for (const Node& drive : files.children(root)) {
                if (drive.memory->type.compare(QStringView(memoryType), Qt::CaseInsensitive) != 0)
                    continue;
                const MemoryUse use = files.use(*drive.memory);
                storeIfWanted(free, use.free);
                storeIfWanted(total, use.total);
                storeIfWanted(used, use.total - use.free);
                return SARV_OK;
            }
            return ESARV_INVALID_PARAMETER;
        });
}

VIRTUALPHONE_ENTRY(SARVFindBegin)
(FSHandle handle, std::uint32_t, FindHandle* find, const char16_t* folder)
{
    if (!find)
        return ESARV_INVALID_POINTER;
    return withCall(handle, __func__, [&](const FileCall& call) {
        const PhoneFiles files = call.files();
        const auto node = files.findFolder(PhonePath(folder));
        if (!node)
            return ESARV_CURRENT_FOLDER_NOT_FOUND;
        *find = family.open<FindHandle>(std::make_shared<FolderListing>(call.link(), files, *node));
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVFindNextFolder)(FindHandle find, PhoneFolderRecord* folder)
{
    return findNext(find, &FolderListing::nextFolder, makeFolderRecord, folder);
}

VIRTUALPHONE_ENTRY(SARVFindNextFile)(FindHandle find, PhoneFileRecord* file)
{
    return findNext(find, &FolderListing::nextFile, makeFileRecord, file);
}

VIRTUALPHONE_ENTRY(SARVFindEnd)(FindHandle find)
{
    return family.close<FolderListing>(find);
}

VIRTUALPHONE_ENTRY(SARVFreeFolderInfoStructure)(PhoneFolderRecord* folder)
{
    if (folder)
        freeFolderRecord(*folder);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVFreeFileInfoStructure)(PhoneFileRecord* file)
{
    if (file)
        heap::release(file->name);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVCreateFolder)(FSHandle handle, const char16_t* name, const char16_t* parent)
{
    return withCall(handle, __func__, [&](const FileCall& call) {
        return call.files().createFolder(PhonePath(parent), fromWide(name));
    });
}

VIRTUALPHONE_ENTRY(SARVDeleteFolder)
(FSHandle handle, const char16_t* name, std::uint32_t options, const char16_t* parent)
{
    // Without a name, the parent itself would be found.
    if (PhonePath(name).isRoot())
        return ESARV_FOLDER_NAME_INVALID;
    return withFolder(handle, __func__, parent, name,
                      [&](const PhoneFiles& files, const Node& folder) {
                          return files.removeFolder(folder, options & kDeleteWithContents);
                      });
}

VIRTUALPHONE_ENTRY(SARVRenameFolder)
(FSHandle handle, const char16_t* oldName, const char16_t* newName, const char16_t* parent)
{
    return withFolder(handle, __func__, parent, oldName,
                      [&](const PhoneFiles& files, const Node& folder) {
                          return files.rename(PhonePath(parent), folder, fromWide(newName));
                      });
}

VIRTUALPHONE_ENTRY(SARVGetFolderInfo)
(FSHandle handle, std::uint32_t options, const char16_t* name, const char16_t* parent,
 PhoneFolderContentRecord* content, void*)
{
    if (!content)
        return ESARV_INVALID_POINTER;
    return withFolder(handle, __func__, parent, name,
                      [&](const PhoneFiles& files, const Node& folder) {
                          const bool withChildren = options & kFolderListContent;
                          *content = makeFolderContent(folder, withChildren ? files.children(folder)
                                                                            : std::vector<Node>());
                          return SARV_OK;
                      });
}

VIRTUALPHONE_ENTRY(SARVFreeFolderContentStructure)(PhoneFolderContentRecord* content)
{
    if (content)
        freeFolderContent(*content);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVGetFileInfo)
(FSHandle handle, const char16_t* name, PhoneFileRecord* file, const char16_t* folder)
{
    if (!file)
        return ESARV_INVALID_POINTER;
    return withFile(handle, __func__, folder, name, [&](const PhoneFiles&, const Node& node) {
        *file = makeFileRecord(node);
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVGetFileMetadata)
(FSHandle handle, const char16_t* name, std::uint32_t, std::uint32_t* kind,
 PhoneFileMetadata** metadata, const char16_t* folder)
{
    if (!kind || !metadata)
        return ESARV_INVALID_POINTER;
    return withFile(handle, __func__, folder, name, [&](const PhoneFiles&, const Node& file) {
        *metadata = makeMetadata(file);
        *kind = (*metadata)->picture ? kMetadataPicture : 0;
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVFreeFileMetadataStructure)(std::uint32_t, PhoneFileMetadata* metadata)
{
    freeMetadata(metadata);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVDeleteFile)(FSHandle handle, const char16_t* name, const char16_t* folder)
{
    return withFile(handle, __func__, folder, name, [](const PhoneFiles& files, const Node& file) {
        return files.removeFile(file);
    });
}

VIRTUALPHONE_ENTRY(SARVRenameFile)
(FSHandle handle, const char16_t* oldName, const char16_t* newName, const char16_t* folder)
{
    return withFile(handle, __func__, folder, oldName,
                    [&](const PhoneFiles& files, const Node& file) {
                        return files.rename(PhonePath(folder), file, fromWide(newName));
                    });
}

VIRTUALPHONE_ENTRY(SARVCopyFile)
(FSHandle handle, std::uint32_t options, const char16_t* name, const char16_t* from,
 const char16_t* to)
{
    const std::uint32_t direction = options & (kCopyToPc | kCopyToPhone);
    if (!from || !to || (direction != kCopyToPc && direction != kCopyToPhone))
        return ESARV_INVALID_PARAMETER;
    const bool overwrite = options & kCopyOverwrite;
    return withCall(handle, __func__, [&](const FileCall& call) {
        if (direction == kCopyToPc)
            return copyToPc(call, PhonePath(from) / name, fromWide(to), overwrite);
        const QString source =
            name ? QDir(fromWide(from)).filePath(fromWide(name)) : fromWide(from);
        return copyToPhone(call, source, PhonePath(to), overwrite);
    });
}

VIRTUALPHONE_ENTRY(SARVInstallApplication)
(FSHandle handle, std::uint32_t type, const void* parameters, std::uint32_t options,
 const char16_t* from, const char16_t* to)
{
    const InstallKind* kind = findInstallKind(type);
    if (!kind || !from || !to)
        return ESARV_INVALID_PARAMETER;
    const std::optional<QString> package = packagePath(*kind, parameters, from);
    if (!package)
        return ESARV_INVALID_PARAMETER;
    const bool overwrite = options & kInstallOverwrite;
    return withCall(handle, __func__, [&](const FileCall& call) {
        return installApplication(call, *package, PhonePath(to), type, overwrite);
    });
}

VIRTUALPHONE_ENTRY(SARVReadFile)
(FSHandle handle, PhoneFileRecord* file, std::uint8_t** data, std::uint32_t, const char16_t* folder)
{
    if (!file || !data)
        return ESARV_INVALID_POINTER;
    return withCall(handle, __func__, [&](const FileCall& call) -> Code {
        const auto bytes = readFile(call, PhonePath(folder), fromWide(file->name));
        if (!bytes)
            return bytes.error();
        file->size = std::uint64_t(bytes->size());
        *data = heap::copyBytes(*bytes);
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVWriteFile)
(FSHandle handle, const PhoneFileRecord* file, const std::uint8_t* data, const char16_t* folder)
{
    if (!file || (file->size > 0 && !data))
        return ESARV_INVALID_POINTER;
    return withCall(handle, __func__, [&](const FileCall& call) {
        return writeFile(call, PhonePath(folder), fromWide(file->name),
                         QByteArrayView(data, qsizetype(file->size)));
    });
}

VIRTUALPHONE_ENTRY_RETURNING(std::uint8_t*, SARVAllocFileDataMemory)(std::uint32_t size)
{
    return static_cast<std::uint8_t*>(heap::tryAllocate(size));
}

VIRTUALPHONE_ENTRY(SARVFreeFileDataMemory)(std::uint8_t* data)
{
    heap::release(data);
    return SARV_OK;
}
