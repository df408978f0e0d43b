/*
 * Replaces or removes one whole store file, notes its folder for a later flush when that succeeds,
 * and turns a failed replacement into a result code.
 */
#include "storefile.h"

#include "platform/atomicfile.h"
#include "platform/disksync.h"

#include <QFile>
#include <QFileInfo>

namespace mapistore {

mapi::HRESULT replaceStoreFile(const QString& path, const QByteArray& bytes)
{
    QFileDevice::FileError error = QFileDevice::NoError;
    if (platform::replaceFile(path, bytes, &error, platform::NewFileAccess::OwnerOnly)) {
        platform::noteUnflushedFolder(QFileInfo(path).absolutePath());
        return mapi::S_OK;
    }
    // The order decides the answer: a full disk is reported as such even where the change would
    // also count as refused.
    if (platform::isDiskFull(error, path, bytes.size()))
        return mapi::MAPI_E_NOT_ENOUGH_DISK;
    return platform::isChangeRefused(error, path) ? mapi::MAPI_E_NO_ACCESS
                                                  : mapi::MAPI_E_CALL_FAILED;
}

bool removeStoreFile(const QString& path)
{
    if (!QFile::remove(path))
        return false;
    platform::noteUnflushedFolder(QFileInfo(path).absolutePath());
    return true;
}

} // namespace mapistore
