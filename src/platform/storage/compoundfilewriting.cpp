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

/// The bytes of the tree, or none where there is no room for them.
std::optional<QByteArray> bytesOf(const StorageNode& root)
{
    try {
        return writeCompoundFile(root);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

StorageStatus replaceWith(const QString& path, const QByteArray& content)
{
    QFileDevice::FileError error = QFileDevice::NoError;
    if (!replaceFile(path, content, &error, NewFileAccess::OwnerOnly))
        return failureOf(error, path, content.size());
    // Makes the rename outlive a power cut; the file is replaced whether or not that succeeds.
    syncFolder(QFileInfo(path).absolutePath());
    return 0;
}

} // namespace

StorageStatus writeCompoundFileAtomically(const QString& path, const StorageNode& root)
{
    const std::optional<QByteArray> content = bytesOf(root);
    return content ? replaceWith(path, *content) : STG_E_INSUFFICIENTMEMORY;
}

StorageStatus writeCompoundFileAtomically(const QString& path, const StorageNode& root,
                                          WrittenCompoundFile& last)
{
    std::optional<QByteArray> content = bytesOf(root);
    if (!content)
        return STG_E_INSUFFICIENTMEMORY;
    if (last.file && *content == last.content && fileIdentityOf(path) == last.file)
        return 0;
    last = {};
    if (const StorageStatus status = replaceWith(path, *content))
        return status;
    last = {std::move(*content), fileIdentityOf(path)};
    return 0;
}

} // namespace platform
