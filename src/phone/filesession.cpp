#include "phone/filesession.h"

#include "phone/api/conversions.h"

#include <QFileInfo>

#include <limits>

namespace phone {
namespace {

/// A path as the layer takes it: the name, and the folder that holds it.
class SplitPath
{
public:
    explicit SplitPath(const PhonePath& path)
        : m_name(path.name())
        , m_folder(path.parent().toString())
    {}

    const char16_t* name() const { return wide(m_name); }
    const char16_t* folder() const { return wide(m_folder); }

private:
    QString m_name;
    QString m_folder;
};

template<typename Record>
FileEntry folderEntry(const Record& record)
{
    return {.name = fromWide(record.name),
            .isFolder = true,
            .isWritable = (record.attributes & kAttributeWritable) != 0,
            .modified = fromFileTime(record.modified),
            .label = fromWide(record.label),
            .memoryType = fromWide(record.memoryType)};
}

FileEntry fileEntry(const PhoneFileRecord& record)
{
    return {.name = fromWide(record.name),
            .isWritable = (record.attributes & kAttributeWritable) != 0,
            .modified = fromFileTime(record.modified),
            .size = qint64(record.size)};
}

template<typename Record, auto next, auto release>
Code appendAll(FindHandle find, FileEntry (*toEntry)(const Record&),
               std::vector<FileEntry>& entries,
               std::size_t most = std::numeric_limits<std::size_t>::max())
{
    for (std::size_t count = 0; count < most; ++count) {
        Filled<Record, release> record;
        if (const Code code = next(find, record.out()); failed(code))
            return code == ESARV_ALL_LISTED ? SARV_OK : code;
        entries.push_back(toEntry(*record));
    }
    return SARV_OK;
}

std::uint32_t copyOptions(std::uint32_t direction, Overwrite overwrite)
{
    return direction | (overwrite == Overwrite::Yes ? kCopyOverwrite : 0);
}

} // namespace

FileSession::FileSession(ApiScope api, FSHandle handle)
    : m_api(std::move(api))
    , m_handle(handle)
{}

Result<FileSession> FileSession::open(const QString& serial)
{
    ApiScope api(Api::Files);
    if (!api)
        return api.code();
    std::uint32_t media = kMediaAny;
    std::uint32_t deviceId = 0;
    FSHandle handle = nullptr;
    if (const Code code = SARVOpenFS(wide(serial), &media, &handle, &deviceId); failed(code))
        return code;
    return FileSession(std::move(api), handle);
}

Result<QStringList> FileSession::memoryTypes() const
{
    char16_t* text = nullptr;
    if (const Code code = SARVGetMemoryTypes(handle(), &text); failed(code))
        return code;
    QStringList types = fromWide(text).split(u',', Qt::SkipEmptyParts);
    SARVFreeString(text);
    return types;
}

Code FileSession::refreshMemoryValues() const
{
    return SARVRefreshDeviceMemoryValues(handle());
}

Result<MemoryValues> FileSession::memoryValues(const QString& memoryType, Measure measure) const
{
    MemoryValues values;
    Code code = measure == Measure::Anew ? refreshMemoryValues() : SARV_OK;
    if (succeeded(code))
        code = SARVGetMemoryValues(handle(), wide(memoryType), &values.free, &values.total,
                                   &values.used);
    if (failed(code))
        return code;
    return values;
}

Result<std::vector<FileEntry>> FileSession::list(const PhonePath& folder) const
{
    FindHandle find = nullptr;
    Code code = SARVFindBegin(handle(), kFindFresh, &find, wide(folder.toString()));
    if (failed(code))
        return code;
    const UniqueHandle<FindHandle, SARVFindEnd> owner(find);

    std::vector<FileEntry> entries;
    code = appendAll<PhoneFolderRecord, SARVFindNextFolder, SARVFreeFolderInfoStructure>(
        find, folderEntry, entries);
    if (succeeded(code))
        code = appendAll<PhoneFileRecord, SARVFindNextFile, SARVFreeFileInfoStructure>(
            find, fileEntry, entries);
    if (failed(code))
        return code;
    return entries;
}

Result<std::vector<FileEntry>> FileSession::folders(const PhonePath& folder, std::size_t most) const
{
    FindHandle find = nullptr;
    if (const Code code = SARVFindBegin(handle(), kFindFresh, &find, wide(folder.toString()));
        failed(code))
        return code;
    const UniqueHandle<FindHandle, SARVFindEnd> owner(find);

    std::vector<FileEntry> entries;
    if (const Code code =
            appendAll<PhoneFolderRecord, SARVFindNextFolder, SARVFreeFolderInfoStructure>(
                find, folderEntry, entries, most);
        failed(code))
        return code;
    return entries;
}

Result<FileEntry> FileSession::folderInfo(const PhonePath& folder) const
{
    const SplitPath path(folder);
    Filled<PhoneFolderContentRecord, SARVFreeFolderContentStructure> content;
    const Code code = SARVGetFolderInfo(handle(), kFolderDescribe, path.name(), path.folder(),
                                        content.out(), nullptr);
    if (failed(code))
        return code;
    if (!content->folder)
        return ESARV_INVALID_DATA_DEVICE;
    return folderEntry(*content->folder);
}

Result<FileEntry> FileSession::fileInfo(const PhonePath& file) const
{
    const SplitPath path(file);
    Filled<PhoneFileRecord, SARVFreeFileInfoStructure> record;
    if (const Code code = SARVGetFileInfo(handle(), path.name(), record.out(), path.folder());
        failed(code))
        return code;
    return fileEntry(*record);
}

Result<QByteArray> FileSession::preview(const PhonePath& file) const
{
    const SplitPath path(file);
    std::uint32_t kind = 0;
    PhoneFileMetadata* metadata = nullptr;
    const Code code = SARVGetFileMetadata(handle(), path.name(), kMetadataWithPreview, &kind,
                                          &metadata, path.folder());
    if (failed(code))
        return code;
    QByteArray picture;
    if (kind == kMetadataPicture && metadata)
        picture = fromBytes(metadata->picture, metadata->pictureLength);
    SARVFreeFileMetadataStructure(kind, metadata);
    return picture;
}

Code FileSession::createFolder(const PhonePath& folder) const
{
    const SplitPath path(folder);
    return SARVCreateFolder(handle(), path.name(), path.folder());
}

Code FileSession::deleteFolder(const PhonePath& folder) const
{
    const SplitPath path(folder);
    return SARVDeleteFolder(handle(), path.name(), kDeleteWithContents, path.folder());
}

Code FileSession::renameFolder(const PhonePath& folder, const QString& newName) const
{
    const SplitPath path(folder);
    return SARVRenameFolder(handle(), path.name(), wide(newName), path.folder());
}

Code FileSession::deleteFile(const PhonePath& file) const
{
    const SplitPath path(file);
    return SARVDeleteFile(handle(), path.name(), path.folder());
}

Code FileSession::renameFile(const PhonePath& file, const QString& newName) const
{
    const SplitPath path(file);
    return SARVRenameFile(handle(), path.name(), wide(newName), path.folder());
}

Result<QByteArray> FileSession::readFile(const PhonePath& file) const
{
    const SplitPath path(file);
    PhoneFileRecord record{.name = path.name()};
    std::uint8_t* data = nullptr;
    if (const Code code = SARVReadFile(handle(), &record, &data, 0, path.folder()); failed(code))
        return code;
    const UniqueHandle<std::uint8_t*, SARVFreeFileDataMemory> owner(data);
    return fromBytes(data, record.size);
}

Code FileSession::writeFile(const PhonePath& file, QByteArrayView data) const
{
    const SplitPath path(file);
    const PhoneFileRecord record{.name = path.name(), .size = std::uint64_t(data.size())};
    return SARVWriteFile(handle(), &record, bytesOf(data), path.folder());
}

Code FileSession::copyToPhone(const QString& pcFile, const PhonePath& folder,
                              Overwrite overwrite) const
{
    const QFileInfo source(pcFile);
    return SARVCopyFile(handle(), copyOptions(kCopyToPhone, overwrite), wide(source.fileName()),
                        wide(source.absolutePath()), wide(folder.toString()));
}

Code FileSession::copyToPc(const PhonePath& file, const QString& pcFolder,
                           Overwrite overwrite) const
{
    const SplitPath path(file);
    return SARVCopyFile(handle(), copyOptions(kCopyToPc, overwrite), path.name(), path.folder(),
                        wide(pcFolder));
}

Code FileSession::cancel() const
{
    return SARVCancel(handle());
}

Result<Registration> FileSession::listen(IFSAPINotify* listener) const
{
    return registerListener(SARVRegisterFSNotifyIF, handle(), listener);
}

} // namespace phone
