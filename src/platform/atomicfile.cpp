#include "platform/atomicfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace platform {

namespace {

/// A new file's temporary twin is narrowed before any content reaches it.
bool open(QSaveFile& file, NewFileAccess access)
{
    const bool isNew = !QFileInfo::exists(file.fileName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (isNew && access == NewFileAccess::OwnerOnly)
        return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

bool replaceFile(const QString& path, const QByteArray& content, QFileDevice::FileError* error,
                 NewFileAccess access)
{
    return replaceFile(
        path, [&content](QIODevice& file) { return file.write(content) == content.size(); }, error,
        access);
}

bool replaceFile(const QString& path, const std::function<bool(QIODevice&)>& write,
                 QFileDevice::FileError* error, NewFileAccess access)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    // A small content waits in the device's buffer, and a failure to write it out (a full disk)
    // shows only in the flush: the commit itself would not see it and put an empty file in place.
    const bool replaced = open(file, access) && write(file) && file.flush() && file.commit();
    if (error) {
        // A write that the system cut short leaves no error on the device.
        const QFileDevice::FileError cause = file.error();
        *error = replaced                        ? QFileDevice::NoError
                 : cause == QFileDevice::NoError ? QFileDevice::WriteError
                                                 : cause;
    }
    return replaced;
}

bool isDiskFull(QFileDevice::FileError error, const QString& path, qsizetype needed)
{
    if (error == QFileDevice::ResourceError)
        return true;
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    return volume.isValid() && volume.bytesAvailable() < needed;
}

bool isChangeRefused(QFileDevice::FileError error, const QString& path)
{
    if (error == QFileDevice::OpenError || error == QFileDevice::PermissionsError
        || error == QFileDevice::RenameError)
        return true;
    const QFileInfo file(path);
    return file.exists() && !file.isWritable();
}

} // namespace platform
