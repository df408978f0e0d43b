#pragma once

#include "platform/export.h"
#include "platform/result.h"
#include "platform/storage/storageerror.h"
#include "platform/storage/storagenode.h"

#include <QFile>

#include <memory>

namespace platform {

/// The tree of a compound file, open for reading: STG_E_FILEALREADYEXISTS when it is no compound
/// file, STG_E_DOCFILECORRUPT when it is damaged. Never allocates more than the file holds. The
/// streams kept in the file's own sectors are not read: their nodes hold where the bytes lie and
/// a descriptor of the file, and read them when first used.
KAVREL_EXPORT Result<std::shared_ptr<StorageNode>, StorageStatus> readCompoundFile(QFile& file);

} // namespace platform
