#pragma once

#include <QDataStream>
#include <QStringList>

namespace palisade {

/// The form of everything that Palisade stores or sends as a data stream.
inline constexpr auto kStreamVersion = QDataStream::Qt_4_6;

/// A count, then each text with its length in bytes; all big-endian.
QByteArray encodeStrings(const QStringList& strings);

/// The texts that are whole. The count is not trusted, and bytes after the last text are ignored.
QStringList decodeStrings(const QByteArray& bytes);

} // namespace palisade
