#include "storefile.h"

#include "platform/atomicfile.h"
#include "platform/disksync.h"

#include <QFile>
#include <QFileInfo>

namespace mapistore {

namespace {

/// Leaves the names changed in the folder of `path` for the next flush, or flushes them now
/// where the folder cannot be kept for it.
void keepNameForTheFlush(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!platform::noteUnflushedFolder(folder))
        platform::syncFolder(folder);
}

} // namespace

mapi::HRESULT replaceStoreFile(const QString& path, const QByteArray& bytes)
{
    QFileDevice::FileError error = QFileDevice::NoError;
    if (platform::replaceFile(path, bytes, &error, platform::NewFileAccess::OwnerOnly)) {
        keepNameForTheFlush(path);
        return mapi::S_OK;
    }
    if (platform::isDiskFull(error, path, bytes.size()))
        return mapi::MAPI_E_NOT_ENOUGH_DISK;
    return platform::isChangeRefused(error, path) ? mapi::MAPI_E_NO_ACCESS
                                                  : mapi::MAPI_E_CALL_FAILED;
}

bool removeStoreFile(const QString& path)
{
    if (!QFile::remove(path))
        return false;
    keepNameForTheFlush(path);
    return true;
}

} // namespace mapistore
