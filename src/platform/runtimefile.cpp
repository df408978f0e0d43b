#include "platform/runtimefile.h"

#include "platform/complaint.h"
#include "platform/folders.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>

namespace platform {

QString runtimePath(const QString& name, QLatin1String suffix)
{
    constexpr qsizetype kLongestPlainName = 64;

    QByteArray file = name.toUtf8().toPercentEncoding();
    if (file.size() > kLongestPlainName)
        file = QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex();
    return knownFolder(Folder::Runtime) + '/' + QLatin1String(file) + suffix;
}

FileDescriptor openRuntimeFile(const QString& name, QLatin1String suffix)
{
    const QByteArray path = QFile::encodeName(runtimePath(name, suffix));
    FileDescriptor file(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!file)
        complainOfUnwritable(knownFolder(Folder::Runtime));
    return file;
}

bool lockFile(const FileDescriptor& file, int operation)
{
    return TEMP_FAILURE_RETRY(::flock(file.get(), operation)) == 0;
}

} // namespace platform
