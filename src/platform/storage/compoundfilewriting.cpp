#include "platform/storage/compoundfilewriting.h"

#include "platform/atomicfile.h"
#include "platform/disksync.h"
#include "platform/storage/cfbwriter.h"

#include <QFileInfo>

namespace platform {

namespace {

StorageStatus failureOf(QFileDevice::FileError error, const QString& path, qsizetype needed)
{
    if (isDiskFull(error, path, needed))
        return STG_E_MEDIUMFULL;
    if (isChangeRefused(error, path))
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
    // Makes the rename outlive a power cut; the file is replaced whether or not that succeeds.
    syncFolder(QFileInfo(path).absolutePath());
    return 0;
}

} // namespace platform
