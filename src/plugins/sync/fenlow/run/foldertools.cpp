/*
 * Folder helpers for a run, each usable alone and sharing no state: one makes the phone's folder
 * through the phone's file API, one measures a PC folder, one makes a PC path, and one stores a
 * device's phone location in the registry.
 */
#include "foldertools.h"

#include "sync/fenlow/module/fenlowapp.h"

#include "syncmodel/text/paths.h"

#include "phone/api/files.h"

#include "platform/registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace fenlow {
namespace {

const QString kBriefcaseValue = u"Briefcase"_qs;

constexpr std::uint32_t kFileSystemApiVersion = 31;
// Must equal the code that the run accepts as success, since a drive's root is answered with it.
constexpr phone::Code kFolderExists = phone::Code(0x80500004u);

// The parent starts with two backslashes and ends with one; the name is empty for a drive's root.
struct PhonePathParts
{
    QString parent;
    QString name;
};

/// "E:\Data\Music" gives the parent "\\E:\Data\" and the name "Music".
PhonePathParts splitPhoneLocation(const QString& location)
{
    QString path = location;
    // Stops at three characters so that "E:\" keeps its backslash; "E:\Data\" becomes "E:\Data".
    while (path.endsWith(u'\\') && path.size() > 3)
        path.chop(1);
    // "E:" alone is the drive's root, as "E:\" is.
    if (path.size() == 2 && path[1] == u':')
        path += u'\\';
    const qsizetype separator = path.lastIndexOf(u'\\');
    if (separator < 0)
        return {u"\\\\"_qs, path};
    return {u"\\\\"_qs + path.left(separator + 1), path.mid(separator + 1)};
}

} // namespace

phone::Code CreatePhoneFolder(const QString& serial, const QString& phoneLocation)
{
    phone::Code result = phone::FSAPI_Initialize(kFileSystemApiVersion);
    if (result != phone::SARV_OK)
        return result;

    std::uint32_t media = 1;
    std::uint32_t deviceId = 0;
    phone::FSHandle fileSystem = nullptr;
    result = phone::SARVOpenFS(reinterpret_cast<const char16_t*>(serial.utf16()), &media,
                               &fileSystem, &deviceId);
    // Closing belongs to a successful open, while Terminate below pairs with Initialize and runs
    // either way.
    if (result >= 0) {
        const PhonePathParts parts = splitPhoneLocation(phoneLocation);
        // A drive's root has no name of its own to make: it is there already.
        if (parts.name.isEmpty())
            result = kFolderExists;
        else
            result = phone::SARVCreateFolder(
                fileSystem, reinterpret_cast<const char16_t*>(parts.name.utf16()),
                reinterpret_cast<const char16_t*>(parts.parent.utf16()));
        phone::SARVCloseFS(fileSystem);
    }
    phone::FSAPI_Terminate();
    return result;
}

// Walks level by level: subfolders join the list being read, hence the index, which survives its
// growth. Hidden and system entries count; a missing folder gives 0.
std::uint64_t GetFolderSize(const QString& folder)
{
    std::uint64_t total = 0;
    QStringList folders{folder};
    for (qsizetype next = 0; next < folders.size(); ++next) {
        QDirIterator entries(folders[next],
                             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (entries.hasNext()) {
            entries.next();
            const QFileInfo entry = entries.fileInfo();
            // A link to a folder would count that folder twice, or forever.
            if (entry.isSymLink())
                continue;
            if (entry.isDir())
                folders.append(entry.filePath());
            else
                total += std::uint64_t(entry.size());
        }
    }
    return total;
}

// "/home/music" is made as "home/music" below the root; a relative path starts from the current
// directory.
int EnsureFolderExists(const QString& path)
{
    if (path.startsWith(u'/'))
        return syncmodel::CreateDirectoryPath(u"/"_qs, path.mid(1));
    return syncmodel::CreateDirectoryPath(QDir::currentPath(), path);
}

// Kept under the device's own key, so each serial number holds one location, the latest.
void RememberBriefcase(const QString& serial, const QString& phoneLocation)
{
    platform::Registry::user().setString(CFenlowApp::instance().environment().GetDevicesKey(serial),
                                         kBriefcaseValue, phoneLocation);
}

} // namespace fenlow
