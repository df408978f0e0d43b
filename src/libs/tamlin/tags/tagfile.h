#pragma once

#include "tamlin/bitstream/filebytes.h"

#include <QFile>

#include <functional>

/// The ways in which a tag changes its file. When one returns false, the file is as it was.
namespace tamlin {

/// Stores `bytes` in place of the `count` bytes at `position` of `file`, which is open for reading.
/// When the size changes, a new file takes the old one's place.
bool replaceRange(QFile& file, qint64 position, qint64 count, ByteView bytes);

/// Has `write` fill a new file, which then takes the place of `file`.
bool rewriteFile(const QFile& file, const std::function<bool(QIODevice&)>& write);

} // namespace tamlin
