#pragma once

// Texts between UTF-16 and UTF-8 without a copy of a photo's size on the way: a large text is
// converted to UTF-8 in pieces of a fixed size, through a buffer that stays in the cache, and
// UTF-8 is decoded where a stream in memory holds it. The pieces give exactly the bytes and the
// text that one conversion of the whole would give.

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

/// The most bytes that UTF-8 takes for one UTF-16 unit.
inline constexpr qsizetype kMostUtf8BytesPerUnit = 3;

/// Puts `piece.toUtf8()` at `where`, which has room for kMostUtf8BytesPerUnit bytes a unit, and
/// answers the bytes put there. A piece that `TextPieceLength` cut converts as it would inside
/// the whole text.
std::uint32_t PutUtf8(QStringView piece, char* where);

/// Hands `text.toUtf8()` to `take` in pieces, in order; stops at the first piece it refuses.
/// False when it refused one.
bool ForEachUtf8Piece(QStringView text, const std::function<bool(QByteArrayView)>& take);

/// `QString::fromUtf8` of the next `count` bytes of the stream, decoded where they lie when the
/// stream keeps them in memory, so that a photo's text is not copied on its way. False, with
/// `text` unchanged, when the stream ends first or fails.
bool ReadUtf8Text(platform::IStream* stream, std::uint32_t count, QString& text);

} // namespace syncmodel
