#include "platform/atomicfile.h"

#include "platform/filedescriptor.h"
#include "platform/writermarks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

/// Marks the new content of a file while it has a passing name, with the name of the file that it
/// is to replace as the value. The file that it becomes carries the value of its own name for a
/// moment, which no other file's sweep takes for one of its passing names.
constexpr char kReplacementMark[] = "user.kavrel.replacement";
/// The passing names of a file's new content are its own with a dot and six letters or digits.
constexpr char kPassingNameSuffix[] = "\\.[A-Za-z0-9]{6}";

/// Holds the new content locked and marked from its opening until it has the file's name: its
/// writer closes its own descriptor before the rename. A program started meanwhile inherits
/// neither the descriptor nor the lock.
FileDescriptor holdReplacement(const QSaveFile& file)
{
    FileDescriptor held(::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0));
    if (held
        && !lockAndMark(held.get(), kReplacementMark,
                        QFile::encodeName(QFileInfo(file.fileName()).fileName())))
        return {};
    return held;
}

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
    FileDescriptor held;
    const auto opened = [&] {
        if (!open(file, access))
            return false;
        held = holdReplacement(file);
        return true;
    };
    // A small content waits in the device's buffer, and a failure to write it out (a full disk)
    // shows only in the flush: the commit itself would not see it and put an empty file in place.
    const bool replaced = opened() && write(file) && file.flush() && file.commit();
    if (replaced && held)
        ::fremovexattr(held.get(), kReplacementMark);
    if (error) {
        // A write that the system cut short leaves no error on the device.
        const QFileDevice::FileError cause = file.error();
        *error = replaced                        ? QFileDevice::NoError
                 : cause == QFileDevice::NoError ? QFileDevice::WriteError
                                                 : cause;
    }
    return replaced;
}

void removeAbandonedReplacements(const QString& path)
{
    const QFileInfo file(path);
    const QByteArray ownName = QFile::encodeName(file.fileName());
    const QRegularExpression passingName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(file.fileName()) + QLatin1StringView(kPassingNameSuffix)));
    const QDir folder = file.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (passingName.match(name).hasMatch())
            removeIfAbandoned(folder.filePath(name), kReplacementMark, ownName);
    }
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
