#include "installer/pages/folderrules.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace installer {
namespace {

bool isOneOf(const QByteArray& type, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (type == name)
            return true;
    }
    return false;
}

} // namespace

QString NearestExistingFolder(const QString& path)
{
    QString folder = QDir::cleanPath(path);
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const qsizetype slash = folder.lastIndexOf(u'/');
        folder = slash <= 0 ? QStringLiteral("/") : folder.left(slash);
    }
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

bool HasValidFolderCharacters(const QString& path)
{
    if (!path.startsWith(u'/'))
        return false;
    for (const QChar c : path) {
        if (QStringView(u"\"*<>?|").contains(c) || c.unicode() < 0x20)
            return false;
    }
    for (qsizetype index = 0; index < path.size(); ++index) {
        if (path[index] != u'.')
            continue;
        if (index + 1 == path.size() || path[index + 1] == u'/')
            return false;
    }
    return true;
}

FolderProblem DriveProblemOf(const QString& path)
{
    const QStorageInfo storage(NearestExistingFolder(path));
    if (!storage.isValid() || !storage.isReady())
        return kFolderNotUsable;
    const QByteArray type = storage.fileSystemType();
    if (isOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs"}))
        return kFolderOnNetwork;
    if (storage.isReadOnly() || isOneOf(type, {"tmpfs", "ramfs", "iso9660", "udf"}))
        return kFolderNotUsable;
    return kFolderUsable;
}

std::uint64_t FreeMegabytesAt(const QString& path)
{
    const QStorageInfo storage(NearestExistingFolder(path));
    return storage.isValid() ? std::uint64_t(std::max<qint64>(storage.bytesAvailable(), 0)) >> 20
                             : 0;
}

} // namespace installer
