#include "installer/payload/installerpayload.h"

#include <archive.h>
#include <archive_entry.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <array>

namespace installer {
namespace {

/// The marker's bytes, each inverted, so that the program's own image holds no copy of it.
constexpr std::array<unsigned char, 16> kInvertedMarker = {
    0xAF, 0x9E, 0x86, 0x93, 0x90, 0x9E, 0x9B, 0x49, 0x83, 0x61, 0x4F, 0xEA, 0xC5, 0x36, 0xDE, 0xBE,
};

constexpr int kReplacedFileWaitMilliseconds = 500;

struct ArchiveReader
{
    archive* handle = archive_read_new();
    ~ArchiveReader() { archive_read_free(handle); }
};

/// An archive path with "\" between its parts.
QString archiveName(archive_entry* entry)
{
    const wchar_t* wide = archive_entry_pathname_w(entry);
    QString name = wide ? QString::fromWCharArray(wide)
                        : QString::fromLocal8Bit(archive_entry_pathname(entry));
    return name.replace(u'/', u'\\');
}

/// Whether `path` ends with `name` at a separator, without regard to case.
bool endsWithName(const QString& path, const QString& name)
{
    if (name.isEmpty() || !path.endsWith(name, Qt::CaseInsensitive))
        return false;
    const qsizetype start = path.size() - name.size();
    return start == 0 || path[start - 1] == u'\\' || name.startsWith(u'\\');
}

/// Whether an archive name stays below the folder it is unpacked into.
bool staysInside(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'\\') || name.contains(u':'))
        return false;
    for (const QString& part : name.split(u'\\', Qt::SkipEmptyParts)) {
        if (part == u"..")
            return false;
    }
    return true;
}

QString withSlash(QString path)
{
    path.replace(u'\\', u'/');
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

/// The cached configuration is protected against changes after each write.
void makeReadOnly(const QString& path)
{
    constexpr QFile::Permissions kWrite =
        QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    QFile::setPermissions(path, QFile::permissions(path) & ~kWrite);
}

bool readData(archive* handle, qint64 size, QByteArray& data)
{
    data.resize(std::max<qint64>(size, 0));
    qint64 done = 0;
    while (done < data.size()) {
        const la_ssize_t read = archive_read_data(handle, data.data() + done, data.size() - done);
        if (read <= 0)
            return false;
        done += read;
    }
    return true;
}

} // namespace

QByteArray payloadMarker()
{
    QByteArray marker(int(kInvertedMarker.size()), '\0');
    for (std::size_t index = 0; index < kInvertedMarker.size(); ++index) {
        const volatile unsigned char* byte = &kInvertedMarker[index];
        marker[int(index)] = char(~*byte);
    }
    return marker;
}

/// The program file in memory, and where its archive starts.
struct CInstallerPayload::Archive
{
    QByteArray image;
    qsizetype start = 0;

    const char* data() const { return image.constData() + start; }
    qsizetype size() const { return image.size() - start; }
};

CInstallerPayload::CInstallerPayload(QString programPath)
    : m_programPath(programPath.isEmpty() ? QCoreApplication::applicationFilePath()
                                          : std::move(programPath))
{
    m_installerFolder = withSlash(QFileInfo(m_programPath).absolutePath());
}

CInstallerPayload::~CInstallerPayload() = default;

bool CInstallerPayload::CreateFolder(const QString& path)
{
    return QDir().mkpath(QString(path).replace(u'\\', u'/'));
}

int CInstallerPayload::Open()
{
    if (m_open)
        return kPayloadDone;
    m_archive = OpenAppendedArchive();
    m_open = m_archive != nullptr;
    return m_open ? kPayloadDone : kPayloadNoArchive;
}

std::unique_ptr<CInstallerPayload::Archive> CInstallerPayload::OpenAppendedArchive() const
{
    QFile file(m_programPath);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto archive = std::make_unique<Archive>();
    archive->image = file.readAll();
    const QByteArray marker = payloadMarker();
    const qsizetype found = archive->image.indexOf(marker);
    if (found < 0)
        return nullptr;
    archive->start = found + marker.size();

    ArchiveReader reader;
    archive_read_support_format_7zip(reader.handle);
    if (archive_read_open_memory(reader.handle, archive->data(), size_t(archive->size()))
        != ARCHIVE_OK)
        return nullptr;
    return archive;
}

void CInstallerPayload::SetTargetFolder(const QString& path)
{
    m_targetFolder = withSlash(path);
    CreateFolder(m_targetFolder);
    const QString bare = m_targetFolder.chopped(1);
    m_inPlace = m_installerFolder.startsWith(bare);
}

void CInstallerPayload::SetUnpackFolder(const QString& path)
{
    m_unpackFolder = withSlash(path);
    CreateFolder(m_unpackFolder);
    m_inPlace = m_installerFolder == m_unpackFolder;
}

QString CInstallerPayload::diskPath(const QString& base, const QString& folder,
                                    const QString& name) const
{
    QString relative = QString(folder).replace(u'\\', u'/');
    if (!relative.isEmpty() && !relative.endsWith(u'/'))
        relative += u'/';
    if (QDir::isAbsolutePath(relative))
        return relative + name;
    return base + relative + name;
}

bool CInstallerPayload::ExtractArchiveEntryByName(const QString& name, QByteArray& data)
{
    QMutexLocker locker(&m_lock);
    if (!m_archive)
        return false;
    ArchiveReader reader;
    archive_read_support_format_7zip(reader.handle);
    if (archive_read_open_memory(reader.handle, m_archive->data(), size_t(m_archive->size()))
        != ARCHIVE_OK)
        return false;
    const QString wanted = QString(name).replace(u'/', u'\\');
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader.handle, &entry) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) != AE_IFREG || !endsWithName(archiveName(entry), wanted))
            continue;
        return readData(reader.handle, archive_entry_size(entry), data);
    }
    return false;
}

int CInstallerPayload::ReadToMemory(const QString& name, QByteArray& data)
{
    if (ExtractArchiveEntryByName(name, data))
        return kPayloadDone;
    const QFileInfo inPlace(diskPath(m_installerFolder, {}, name));
    if (m_inPlace && inPlace.isFile())
        return kPayloadNotFound;
    if (!m_sourceFolder.isEmpty()
        && QFileInfo(diskPath(withSlash(m_sourceFolder), {}, name)).isFile()) {
        const QString path = QString(name).replace(u'\\', u'/');
        ExtractFile(QFileInfo(path).fileName(), QFileInfo(path).path(), false);
    }
    return kPayloadNotFound;
}

int CInstallerPayload::ReadFile(const QString& name, const QString& folder, QByteArray& bytes,
                                bool overwrite)
{
    const QString joined = folder.isEmpty() || folder.endsWith(u'\\') || folder.endsWith(u'/')
                               ? folder + name
                               : folder + u'\\' + name;
    if (m_open) {
        const bool fromDisk =
            m_inPlace && QFileInfo(diskPath(m_installerFolder, folder, name)).isFile();
        if (!fromDisk && ExtractArchiveEntryByName(joined, bytes))
            return kPayloadDone;
    }
    QString path = diskPath(m_installerFolder, folder, name);
    if (!QFileInfo(path).isFile() && !m_sourceFolder.isEmpty())
        path = diskPath(withSlash(m_sourceFolder), folder, name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kPayloadNotFound;
    bytes = file.readAll();
    file.close();

    if (!m_inPlace && !m_unpackFolder.isEmpty()) {
        const QString target = diskPath(m_unpackFolder, folder, name);
        if (QFileInfo(target).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
            return kPayloadDone;
        CreateFolder(QFileInfo(target).path());
        if (QFileInfo::exists(target)) {
            if (!overwrite)
                return kPayloadDone;
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
            QFile::remove(target);
            if (QFileInfo::exists(target))
                QThread::msleep(kReplacedFileWaitMilliseconds);
        }
        if (!QFile::copy(path, target) && !QFileInfo::exists(target))
            return kPayloadWriteFailed;
    }
    return kPayloadDone;
}

int CInstallerPayload::ExtractFile(const QString& name, const QString& folder, bool overwrite)
{
    if (m_unpackFolder.isEmpty())
        return kPayloadNoUnpackFolder;
    if (name.isEmpty() || folder.isEmpty())
        return kPayloadOtherFailure;
    const QString target = diskPath(m_unpackFolder, folder, name);
    CreateFolder(QFileInfo(target).path());
    if (!overwrite && QFileInfo::exists(target))
        return kPayloadExists;

    int result = kPayloadNotFound;
    if (m_open && !(m_inPlace && QFileInfo(diskPath(m_installerFolder, folder, name)).isFile())) {
        const QString joined =
            folder.endsWith(u'\\') || folder.endsWith(u'/') ? folder + name : folder + u'\\' + name;
        QByteArray data;
        if (ExtractArchiveEntryByName(joined, data)) {
            if (QFileInfo::exists(target)) {
                QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
                QFile::remove(target);
            }
            QFile file(target);
            if (!file.open(QIODevice::WriteOnly))
                return QFileInfo(QFileInfo(target).path()).isDir() ? kPayloadOtherFailure
                                                                   : kPayloadPathNotFound;
            return file.write(data) == data.size() ? kPayloadDone : kPayloadWriteFailed;
        }
    }
    if (m_inPlace)
        return result;
    return copyFromDisk(name, folder, target, overwrite);
}

int CInstallerPayload::copyFromDisk(const QString& name, const QString& folder,
                                    const QString& target, bool overwrite)
{
    QString source = diskPath(m_installerFolder, folder, name);
    if (!QFileInfo(source).isFile() && !m_sourceFolder.isEmpty())
        source = diskPath(withSlash(m_sourceFolder), folder, name);
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return kPayloadDone;
    if (QFileInfo::exists(target)) {
        if (overwrite)
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        QFile::remove(target);
    }
    if (QFile::copy(source, target) || QFileInfo::exists(target))
        return kPayloadDone;
    return kPayloadWriteFailed;
}

int CInstallerPayload::ExtractList(std::vector<UnpackEntry>& list)
{
    if (m_unpackFolder.isEmpty())
        return kPayloadNoUnpackFolder;
    int result = kPayloadOtherFailure;
    for (UnpackEntry& entry : list) {
        result = ExtractFile(entry.fileName, entry.folder, entry.overwrite);
        entry.done = true;
    }
    return result;
}

int CInstallerPayload::UnpackAll()
{
    if (!m_open)
        return kPayloadNothingToUnpack;
    if (m_unpackFolder.isEmpty())
        return kPayloadNoUnpackFolder;
    QMutexLocker locker(&m_lock);
    ArchiveReader reader;
    archive_read_support_format_7zip(reader.handle);
    if (archive_read_open_memory(reader.handle, m_archive->data(), size_t(m_archive->size()))
        != ARCHIVE_OK)
        return kPayloadOtherFailure;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.handle, &entry);
        if (status == ARCHIVE_EOF)
            return kPayloadDone;
        if (status != ARCHIVE_OK)
            return kPayloadOtherFailure;
        const QString name = archiveName(entry);
        if (!staysInside(name))
            return kPayloadOtherFailure;
        const QString path = m_unpackFolder + QString(name).replace(u'\\', u'/');
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFDIR) {
            if (!CreateFolder(path))
                return kPayloadPathNotFound;
            continue;
        }
        if (type != AE_IFREG)
            return kPayloadOtherFailure; // a link could lead outside the folder
        QByteArray data;
        if (!readData(reader.handle, archive_entry_size(entry), data))
            return kPayloadOtherFailure;
        CreateFolder(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QFileInfo(QFileInfo(path).path()).isDir() ? kPayloadOtherFailure
                                                             : kPayloadPathNotFound;
        if (file.write(data) != data.size())
            return kPayloadWriteFailed;
        const mode_t mode = archive_entry_perm(entry);
        if (mode & 0100)
            file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup
                                | QFile::ExeOther);
    }
}

int CInstallerPayload::WriteTextFile(const QString& name, const QString& folder,
                                     const QString& text)
{
    const QString path = diskPath(m_unpackFolder, folder, name);
    CreateFolder(QFileInfo(path).path());
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return kPayloadWriteFailed;
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    QFile::setPermissions(path, QFile::permissions(path)
                                    & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                        | QFile::WriteOther));
    return written ? kPayloadDone : kPayloadWriteFailed;
}

int CInstallerPayload::AppendTextFile(const QString& name, const QString& folder,
                                      const QString& text)
{
    const QString path = diskPath(m_unpackFolder, folder, name);
    if (!QFileInfo::exists(path))
        return kPayloadWriteFailed;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    QFile file(path);
    if (!file.open(QIODevice::Append)) {
        makeReadOnly(path);
        return kPayloadWriteFailed;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    makeReadOnly(path);
    return written ? kPayloadDone : kPayloadWriteFailed;
}

} // namespace installer
