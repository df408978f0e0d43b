#pragma once

#include "platform/result.h"
#include "platform/storage/storageerror.h"
#include "platform/storage/storagenode.h"

#include <QByteArray>

#include <memory>

namespace platform {

/// The tree of a compound file's bytes: STG_E_FILEALREADYEXISTS when they are no compound file,
/// STG_E_DOCFILECORRUPT when they are damaged. Never reads outside `file` nor allocates more than
/// it holds.
Result<std::shared_ptr<StorageNode>, StorageStatus> readCompoundFile(const QByteArray& file);

} // namespace platform
