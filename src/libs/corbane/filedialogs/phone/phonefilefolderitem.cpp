#include "corbane/filedialogs/phone/phonefilefolderitem.h"

#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/shell/icoreader.h"

using namespace corbane;
using phone::FileEntry;
using phone::FileSession;
using phone::PhonePath;

namespace {

constexpr qint64 kKilobyte = 1024;

QImage deviceIcon(const QString& serial, const QString& memoryType)
{
    const auto manager = phone::DeviceManager::open();
    QVector<QImage> images;
    if (manager)
        CIcoReader::ConvertIcoToImages(manager->icon(serial, memoryType).valueOr({}), images);
    return images.value(images.size() - 1);
}

QImage filePreview(const QString& serial, const PhonePath& file)
{
    const auto session = FileSession::open(serial);
    return session ? QImage::fromData(session->preview(file).valueOr({})) : QImage();
}

CFileFolderItem::Listing listFolder(const QString& serial, const PhonePath& folder,
                                    bool foldersOnly, std::stop_token)
{
    const auto session = FileSession::open(serial);
    if (!session)
        return std::nullopt;
    const auto entries = session->list(folder);
    if (!entries)
        return std::nullopt;

    CFileFolderItem::List children;
    for (const FileEntry& entry : *entries) {
        if (entry.isFolder || !foldersOnly) {
            children.push_back(
                std::make_unique<CPhoneFileFolderItem>(entry, entry.isFolder && folder.isRoot()));
        }
    }
    return children;
}

/// Of what was asked for, not of the folders on the way to it.
bool isMissing(phone::Code code)
{
    return code == phone::ESARV_FILE_NOT_FOUND || code == phone::ESARV_FOLDER_NOT_FOUND
           || code == phone::ESARV_CURRENT_FOLDER_NOT_FOUND;
}

} // namespace

template<typename Call>
auto CPhoneFileFolderItem::conversation(Call call, Stopping stopping) const
{
    using Answer = std::invoke_result_t<Call, const FileSession&>;
    return [serial = serialNumber(), call, stopping](std::stop_token stop) -> Answer {
        const auto session = FileSession::open(serial);
        if (!session)
            return Answer(session.error());
        // Nothing is changed on behalf of a user who has given up.
        if (stop.stop_requested())
            return Answer(phone::ESARV_CANCELLED);
        if (stopping == Stopping::EndsTheCall) {
            const std::stop_callback endCall(stop, [&session] { session->cancel(); });
            return call(*session);
        }
        return call(*session);
    };
}

CPhoneFileFolderItem::CPhoneFileFolderItem(const phone::Device& device)
    : CFileFolderItem(PhoneFlag | FolderFlag)
    , m_memoryType(u"DEV"_qs)
{
    m_displayName = device.friendlyName;
    m_name = device.serial;
    m_typeText = filetexts::kDeviceType();
}

CPhoneFileFolderItem::CPhoneFileFolderItem(const FileEntry& entry, bool isDrive)
    : CFileFolderItem(entry.isFolder ? FolderFlag : FileFlag)
    , m_memoryType(entry.memoryType)
{
    m_name = entry.name;
    m_displayName = entry.label.isEmpty() ? entry.name : entry.label;
    if (isDrive) {
        m_flags |= DriveFlag;
        m_typeText = filetexts::kDriveType();
        return;
    }
    m_typeText = entry.isFolder ? filetexts::kFolderType() : filetexts::kFileType();
    m_modified = entry.modified;
    m_size = entry.size;
    m_sizeKB = entry.size / kKilobyte;
}

QVariant CPhoneFileFolderItem::data(int column, int role) const
{
    if (role == SelectableRole)
        return !hasAny(PhoneFlag);
    if (role == DevicePathRole) {
        const QString plainPath = hasAny(PhoneFlag) ? u"\\"_qs : phonePath().toString();
        return QVariant::fromValue(StringStringPair(serialNumber(), plainPath));
    }
    return CFileFolderItem::data(column, role);
}

/// False only when the phone says so or has left, not when it fails to answer.
CFileFolderItem::Task CPhoneFileFolderItem::existenceCheck() const
{
    const auto ask =
        conversation([path = phonePath(), isFile = hasAny(FileFlag)](const FileSession& fs) {
            return isFile ? fs.fileInfo(path) : fs.folderInfo(path);
        });
    return [ask](std::stop_token stop) {
        const auto info = ask(stop);
        return info || (!isMissing(info.error()) && !phone::isPhoneGone(info.error()));
    };
}

bool CPhoneFileFolderItem::hasChildren() const
{
    return hasAny(FolderFlag) && (!isExplored() || childCount() > 0);
}

QString CPhoneFileFolderItem::path() const
{
    return (hasAny(PhoneFlag) ? u"\\"_qs : phoneParent().path()) + u'\\' + m_name;
}

CFileFolderItem::Lister CPhoneFileFolderItem::lister(bool foldersOnly) const
{
    return std::bind_front(listFolder, serialNumber(), phonePath(), foldersOnly);
}

CFileFolderItem::PictureReader CPhoneFileFolderItem::pictureReader() const
{
    if (hasAny(PhoneFlag | DriveFlag))
        return std::bind_front(deviceIcon, serialNumber(), m_memoryType);
    if (hasAny(FileFlag))
        return std::bind_front(filePreview, serialNumber(), phonePath());
    return {};
}

void CPhoneFileFolderItem::extractIcon(const QImage& picture)
{
    if (!picture.isNull())
        m_icon = QPixmap::fromImage(picture);
    else if (hasAny(PhoneFlag | DriveFlag))
        m_icon = QPixmap(u":/Resources/device_normal.png"_qs);
}

CFileFolderItem::Maker CPhoneFileFolderItem::createNewFolder(const QString& name, bool) const
{
    const auto make = conversation(
        [folder = phonePath() / name](const FileSession& fs) -> phone::Result<FileEntry> {
            if (const phone::Code code = fs.createFolder(folder); phone::failed(code))
                return code;
            return fs.folderInfo(folder);
        });
    return [make](std::stop_token stop) -> Pointer {
        const auto entry = make(stop);
        return entry ? std::make_unique<CPhoneFileFolderItem>(*entry, false) : nullptr;
    };
}

CFileFolderItem::Task CPhoneFileFolderItem::rename(const QString& newName) const
{
    if (newName == (hasAny(PhoneFlag) ? m_displayName : m_name))
        return {};
    const auto ask = conversation(
        [path = phonePath(), isFile = hasAny(FileFlag), newName](const FileSession& fs) {
            return isFile ? fs.renameFile(path, newName) : fs.renameFolder(path, newName);
        });
    return [ask](std::stop_token stop) { return phone::succeeded(ask(stop)); };
}

void CPhoneFileFolderItem::takeNewName(const QString& newName)
{
    m_name = newName;
    m_displayName = newName;
}

CFileFolderItem::Task CPhoneFileFolderItem::deleteItem(bool) const
{
    const auto remove =
        conversation([path = phonePath(), isFile = hasAny(FileFlag)](const FileSession& fs) {
            return isFile ? fs.deleteFile(path) : fs.deleteFolder(path);
        });
    return [remove](std::stop_token stop) {
        const phone::Code code = remove(stop);
        return phone::succeeded(code) || isMissing(code);
    };
}

CFileFolderItem::Reader CPhoneFileFolderItem::downloadChild(const QString& fileName) const
{
    const auto ask = conversation(
        [file = phonePath() / fileName](const FileSession& fs) { return fs.readFile(file); },
        Stopping::EndsTheCall);
    return [ask](std::stop_token stop) -> std::optional<QByteArray> {
        auto contents = ask(stop);
        if (!contents)
            return std::nullopt;
        return std::move(*contents);
    };
}

CFileFolderItem::Task CPhoneFileFolderItem::uploadChild(const QString& fileName,
                                                        const QByteArray& data) const
{
    const auto ask = conversation([file = phonePath() / fileName, data](
                                      const FileSession& fs) { return fs.writeFile(file, data); },
                                  Stopping::EndsTheCall);
    return [ask](std::stop_token stop) { return phone::succeeded(ask(stop)); };
}

const CPhoneFileFolderItem& CPhoneFileFolderItem::phoneParent() const
{
    return static_cast<const CPhoneFileFolderItem&>(*parentItem());
}

QString CPhoneFileFolderItem::serialNumber() const
{
    return hasAny(PhoneFlag) ? m_name : phoneParent().serialNumber();
}

PhonePath CPhoneFileFolderItem::phonePath() const
{
    return hasAny(PhoneFlag) ? PhonePath() : phoneParent().phonePath() / m_name;
}
