#pragma once

#include "tamlin/bitstream/bytes.h"

#include <QIODevice>

namespace tamlin {

/// Up to `count` bytes from `position`: fewer when the device ends before.
Bytes readRange(QIODevice& device, qint64 position, qint64 count);

bool writeAll(QIODevice& device, ByteView bytes);

/// Appends `count` bytes from `position` of `source` to `destination`. False when they are not all
/// there or cannot be written.
bool copyRange(QIODevice& source, qint64 position, qint64 count, QIODevice& destination);

} // namespace tamlin
