#pragma once

#include "platform/storage/storagenode.h"

#include <QByteArray>

namespace platform {

/// The bytes of a version 3 compound file holding `root`'s tree.
QByteArray writeCompoundFile(const StorageNode& root);

} // namespace platform
