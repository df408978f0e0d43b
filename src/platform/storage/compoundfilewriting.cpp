#include "platform/storage/compoundfilewriting.h"

#include "platform/atomicfile.h"
#include "platform/storage/cfbwriter.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

/// Makes the rename itself durable.
void syncFolder(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

StorageStatus failureOf(QFileDevice::FileError error, const QString& path, qsizetype needed)
{
    if (isDiskFull(error, path, needed))
        return STG_E_MEDIUMFULL;
    if (error == QFileDevice::OpenError || error == QFileDevice::PermissionsError)
        return STG_E_ACCESSDENIED;
    return STG_E_WRITEFAULT;
}

} // namespace

StorageStatus writeCompoundFileAtomically(const QString& path, const StorageNode& root)
{
    QByteArray content;
    try {
        content = writeCompoundFile(root);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    QFileDevice::FileError error = QFileDevice::NoError;
    if (!replaceFile(path, content, &error, NewFileAccess::OwnerOnly))
        return failureOf(error, path, content.size());
    syncFolder(path);
    return 0;
}

} // namespace platform
