#pragma once

// Large texts between UTF-16 and UTF-8 in pieces of a fixed size, so that a photo of megabytes
// is converted through a buffer that stays in the cache, never through a copy of its own size.
// The pieces give exactly the bytes and the text that one conversion of the whole would give.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>

namespace platform {
class IStream;
}

namespace syncmodel {

/// The UTF-16 units converted at a time; a text no longer than this is converted whole.
inline constexpr qsizetype kUtf8PieceUnits = 32 * 1024;

/// The units of the piece of `text` at `start`, at most `most`: a surrogate pair is never
/// split, so that each piece converts as it would inside the whole text.
qsizetype TextPieceLength(QStringView text, qsizetype start, qsizetype most);

/// Hands `text.toUtf8()` to `take` in pieces, in order; stops at the first piece it refuses.
/// False when it refused one.
bool ForEachUtf8Piece(QStringView text, const std::function<bool(QByteArrayView)>& take);

/// `QString::fromUtf8` of the next `count` bytes of the stream, read in pieces. False, with
/// `text` unchanged, when the stream ends first or fails.
bool ReadUtf8Text(platform::IStream* stream, std::uint32_t count, QString& text);

} // namespace syncmodel
