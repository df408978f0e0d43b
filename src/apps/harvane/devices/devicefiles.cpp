// The phone's files: QellDevice's file-system session and the operations on it.

#include "harvane/base/util.h"
#include "harvane/devices/device.h"
#include "harvane/devices/phonedelays.h"

#include "phone/api/conversions.h"
#include "phone/api/installs.h"
#include "phone/scoped.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace harvane {
namespace {

using namespace phone;

/// The top of the phone in the layer's path form.
constexpr char16_t kPhoneRoot[] = u"\\\\";

/// One installation: the kind of package, its block and the options it adds.
struct Installation
{
    std::uint32_t type = kInstallPackage;
    std::vector<const char16_t*> block;
    std::uint32_t options = 0;
};

QString trimmedText(const char16_t* text)
{
    return text ? QString::fromUtf16(text).trimmed() : QString();
}

void listRootFolders(FSHandle session, QList<QellRootFolder>* out)
{
    FindHandle search = nullptr;
    if (failed(SARVFindBegin(session, kFindFresh, &search, kPhoneRoot)))
        return;
    for (;;) {
        PhoneFolderRecord folder;
        if (SARVFindNextFolder(search, &folder) != SARV_OK)
            break;
        if (out)
            out->append({trimmedText(folder.name), trimmedText(folder.label),
                         trimmedText(folder.memoryType)});
        SARVFreeFolderInfoStructure(&folder);
    }
    SARVFindEnd(search);
}

/// The folder's name without the path, for a path such as "\\E:\Music\".
QString folderName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString nativePath(const QString& entry)
{
    return QDir::toNativeSeparators(entry);
}

/// The memory of the first root folder under which `path` lies; empty when none.
QString memoryTypeOf(const QString& path, const QList<QellRootFolder>& roots)
{
    const QString lowered = path.toLower().trimmed();
    for (const QellRootFolder& root : roots) {
        if (lowered.startsWith(QString("\\\\") + root.name.toLower().trimmed()))
            return root.memoryType;
    }
    return {};
}

/// Decided by the package's suffix, in any letter case.
Installation installationFor(const QString& name, const char16_t* wideName,
                             const QString& targetFolder)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    Installation installation;
    if (suffix == u"jar") {
        installation.type = kInstallJava;
        installation.block = {nullptr, wideName};
        if (targetFolder.contains(u"stock"))
            installation.options = kInstallIntoStock;
    } else if (suffix == u"mpk" || suffix == u"mpkx") {
        installation.type = kInstallNative;
        installation.block = {wideName};
    } else if (suffix == u"wdk") {
        installation.type = kInstallWidget;
        installation.block = {wideName, nullptr};
    }
    return installation;
}

} // namespace

Code QellDevice::openFS(DWORD& media)
{
    Code code = SARV_OK;
    if (!m_fileSystem) {
        code = SARVOpenFS(wide(m_serialNumber), &media, &m_fileSystem, nullptr);
        if (succeeded(code)) {
            code = SARVRegisterFSNotifyIF(m_fileSystem, kRegister, this);
            if (failed(code)) {
                SARVCloseFS(m_fileSystem);
                m_fileSystem = nullptr;
            }
        } else {
            m_fileSystem = nullptr;
        }
    }
    QellUtil::log("OpenFS: " + QString::number(std::uint32_t(code)));
    return code;
}

Code QellDevice::closeFS()
{
    if (m_fileSystem) {
        SARVRegisterFSNotifyIF(m_fileSystem, kUnregister, this);
        SARVCloseFS(m_fileSystem);
        m_fileSystem = nullptr;
    }
    QellUtil::log("CloseFS");
    return SARV_OK;
}

/// Opens the session when none is open, trying twice; `opened` tells whether this call opened
/// it. The answer is the last opening's.
Code QellDevice::openSessionOnDemand(bool& opened)
{
    opened = false;
    if (m_fileSystem)
        return SARV_OK;
    Code code = SARV_OK;
    for (int attempt = 0; attempt < 2 && !m_fileSystem; ++attempt) {
        DWORD media = kMediaAny;
        code = openFS(media);
    }
    opened = m_fileSystem != nullptr;
    return code;
}

void QellDevice::closeSessionOpenedOnDemand(bool opened)
{
    if (opened)
        closeFS();
}

Code QellDevice::refreshMemoryValues()
{
    bool opened = false;
    openSessionOnDemand(opened);
    const Code code = SARVRefreshDeviceMemoryValues(m_fileSystem);
    closeSessionOpenedOnDemand(opened);
    return code;
}

void QellDevice::rootFolders(QList<QellRootFolder>* out)
{
    bool opened = false;
    openSessionOnDemand(opened);
    if (m_fileSystem)
        listRootFolders(m_fileSystem, out);
    closeSessionOpenedOnDemand(opened);
}

void QellDevice::rootFoldersOf(const QString& serial, QList<QellRootFolder>* out)
{
    FSAPI_Initialize(kFileApiVersion);
    std::uint32_t media = kMediaAny;
    FSHandle session = nullptr;
    if (succeeded(SARVOpenFS(wide(serial), &media, &session, nullptr)) && session) {
        listRootFolders(session, out);
        SARVCloseFS(session);
    }
    FSAPI_Terminate();
}

QString QellDevice::mmcRootFolder(const QList<QellRootFolder>* folders)
{
    if (!folders)
        return {};
    for (const QellRootFolder& folder : *folders) {
        if (folder.memoryType == u"MMC")
            return folder.name;
    }
    return {};
}

QString QellDevice::dev2RootFolder(const QList<QellRootFolder>* folders)
{
    if (!folders)
        return {};
    for (const QellRootFolder& folder : *folders) {
        if (folder.memoryType == u"DEV2")
            return folder.name;
    }
    return {};
}

bool QellDevice::memoryValues(const QString& serial, const QString& memoryType, qint64* free,
                              qint64* total, qint64* used, const std::function<bool()>& stopped)
{
    FSAPI_Initialize(kFileApiVersion);
    std::uint32_t media = kMediaAny;
    FSHandle session = nullptr;
    while (SARVOpenFS(wide(serial), &media, &session, nullptr) == ESARV_CONNECTION_BUSY) {
        if (!sleepUnlessStopped(phoneDelays().busyMemoryRetry, stopped))
            break;
    }
    bool answered = false;
    if (session) {
        SARVRefreshDeviceMemoryValues(session);
        std::int64_t values[3] = {};
        answered =
            SARVGetMemoryValues(session, wide(memoryType), &values[0], &values[1], &values[2])
            == SARV_OK;
        if (answered) {
            *free = values[0];
            *total = values[1];
            *used = values[2];
        }
        SARVCloseFS(session);
    }
    FSAPI_Terminate();
    return answered;
}

qint64 QellDevice::freeSpaceForPath(const QString& path)
{
    QList<QellRootFolder> roots;
    rootFoldersOf(m_serialNumber, &roots);
    const QString memoryType = memoryTypeOf(path, roots);
    if (memoryType.isEmpty())
        return -1;

    bool opened = false;
    openSessionOnDemand(opened);
    qint64 free = 0;
    char16_t* types = nullptr;
    if (succeeded(SARVGetMemoryTypes(m_fileSystem, &types)) && types) {
        const QString wanted = memoryType.toLower().trimmed();
        for (const QString& type : QString::fromUtf16(types).split(u',')) {
            if (type.toLower().trimmed() != wanted)
                continue;
            std::int64_t values[3] = {};
            if (SARVGetMemoryValues(m_fileSystem, wide(type), &values[0], &values[1], &values[2])
                == SARV_OK)
                free = values[0];
            break;
        }
        SARVFreeString(types);
    }
    closeSessionOpenedOnDemand(opened);
    return free;
}

Code QellDevice::createFolder(const QString& parentPath, const QString& name)
{
    bool opened = false;
    if (const Code code = openSessionOnDemand(opened); !m_fileSystem)
        return code;
    const Code code = SARVCreateFolder(m_fileSystem, wide(name), wide(parentPath));
    closeSessionOpenedOnDemand(opened);
    return code;
}

bool QellDevice::pathExists(const QString& path, bool isFile)
{
    const qsizetype lastSeparator = path.lastIndexOf(u'\\');
    const QString folder = isFile ? path.left(lastSeparator + 1) : path;
    const QString name = isFile ? path.mid(lastSeparator + 1).trimmed() : QString();

    bool opened = false;
    openSessionOnDemand(opened);
    SARVRefreshDeviceMemoryValues(m_fileSystem);
    bool exists = false;
    FindHandle search = nullptr;
    if (succeeded(SARVFindBegin(m_fileSystem, kFindFresh, &search, wide(folder)))) {
        exists = !isFile;
        while (!exists) {
            PhoneFileRecord file;
            if (SARVFindNextFile(search, &file) != SARV_OK)
                break;
            exists = file.name && QString::fromUtf16(file.name) == name;
            SARVFreeFileInfoStructure(&file);
        }
        SARVFindEnd(search);
    }
    closeSessionOpenedOnDemand(opened);
    return exists;
}

Code QellDevice::copyToPhone(const QString& source, const QString& targetFolder, bool overwrite)
{
    m_busy = true;
    const qint64 free = freeSpaceForPath(targetFolder);
    if (free == -1)
        return ESARV_FOLDER_NOT_FOUND;
    if (QellUtil::folderSize(source) > free)
        return ESARV_FILE_TOO_BIG_DEVICE;
    m_cancel = false;
    return copyPath(source, targetFolder, overwrite);
}

/// A folder is copied with all below it; links are not followed.
Code QellDevice::copyPath(const QString& source, const QString& targetFolder, bool overwrite)
{
    const QFileInfo info(source);
    if (!info.isDir() || info.isSymLink()) {
        const std::uint32_t options = overwrite ? kCopyToPhone | kCopyOverwrite : kCopyToPhone;
        return SARVCopyFile(m_fileSystem, options, nullptr, wide(source), wide(targetFolder));
    }
    const QString name = folderName(source);
    if (const Code code = SARVCreateFolder(m_fileSystem, wide(name), wide(targetFolder));
        failed(code) && code != ESARV_FOLDER_ALREADY_EXIST)
        return code;
    const QString below = targetFolder + name + u'\\';
    QDirIterator entries(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        if (entry.isSymLink())
            continue;
        if (const Code code = copyPath(nativePath(entry.absoluteFilePath()), below, overwrite);
            failed(code))
            return code;
    }
    return SARV_OK;
}

Code QellDevice::installApplication(const QString& file, QString& targetFolder, bool overwrite)
{
    m_busy = false;
    const qint64 free = freeSpaceForPath(targetFolder);
    m_busy = true;
    if (QFileInfo(file).size() > free)
        return ESARV_FILE_TOO_BIG_DEVICE;
    m_cancel = false;

    const qsizetype lastSeparator = file.lastIndexOf(QDir::separator());
    const QString name = file.mid(lastSeparator + 1);
    const QString folder = file.left(lastSeparator + 1);
    if (QFileInfo(name).suffix().compare(u"velkit", Qt::CaseInsensitive) == 0)
        return copyVelkit(name, folder, targetFolder);

    Installation installation = installationFor(name, wide(name), targetFolder);
    const std::uint32_t options =
        kInstallDefault | installation.options | (overwrite ? kInstallOverwrite : 0);
    const Code code = SARVInstallApplication(
        m_fileSystem, installation.type,
        installation.block.empty() ? nullptr : installation.block.data(), options,
        wide(installation.type == kInstallPackage ? file : folder), wide(targetFolder));
    if (failed(code) && installation.type == kInstallWidget)
        return copyRefusedWidget(name, folder, targetFolder);
    return code;
}

/// A velkit is not installed but copied into the memory's "VELKIT" folder, which is below
/// "Data" on the phone's own memory.
Code QellDevice::copyVelkit(const QString& name, const QString& folder, QString& targetFolder)
{
    QString base = targetFolder.left(5);
    if (base.contains(u"C:"))
        base += "Data\\";
    SARVCreateFolder(m_fileSystem, u"Velkit", wide(base));
    const Code code = SARVCopyFile(m_fileSystem, kCopyToPhone | kCopyOverwrite, wide(name),
                                   wide(folder), wide(base + "VELKIT"));
    if (succeeded(code))
        targetFolder = base + "Velkit";
    return code;
}

Code QellDevice::copyRefusedWidget(const QString& name, const QString& folder,
                                   const QString& targetFolder)
{
    SARVCreateFolder(m_fileSystem, u"WDK", wide(targetFolder));
    return SARVCopyFile(m_fileSystem, kCopyToPhone | kCopyOverwrite, wide(name), wide(folder),
                        wide(targetFolder + "WDK"));
}

Code QellDevice::OnProgress(std::uint32_t, std::uint32_t, std::uint32_t done, std::uint32_t total)
{
    if (m_cancel)
        return ESARV_CANCELLED;
    if (total > 0 && m_busy)
        emit progressChanged(int(done * 100.0 / total));
    return SARV_OK;
}

Code QellDevice::OnStateChanged(std::uint32_t)
{
    return SARV_OK;
}

Code QellDevice::OnItemChanged(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return SARV_OK;
}

} // namespace harvane
