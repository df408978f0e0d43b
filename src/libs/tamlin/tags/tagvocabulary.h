#pragma once

#include "tamlin/bitstream/bytes.h"
#include "tamlin/parameterkey.h"

namespace tamlin {

/// Names a frame. ID3 and MP4 ids are their characters packed with the first in the top byte (an
/// ID3v2.2 id leaves the top byte 0); a WMA id stands for one attribute name.
using FrameId = std::uint32_t;

/// The frame that asks an MP4 tag for free space instead of carrying a value.
inline constexpr FrameId kFreeSpaceFrame = packedCode("free");

/// The WMA attributes that the engine knows, in the order in which it reads and writes them.
enum WmaFrame : FrameId {
    WmaAlbumTitle = 1,
    WmaAlbumArtist,
    WmaBeatsPerMinute,
    WmaGenre,
    WmaTitle,
    WmaDuration,
    WmaYear,
    WmaComposer,
    WmaPartOfSet,
    WmaTrack,
    WmaPicture,
};

/// Such as "WM/AlbumTitle"; empty for an id that is no WmaFrame.
std::u16string_view wmaAttributeName(FrameId id);

/// The characters of an ID3 or MP4 id.
std::u16string frameIdText(FrameId id);

// In the functions below `kind` is one of the TAMLIN_FOURCC_METADATA_* codes.

/// The metadata key that frame `id` carries, or KEY::none.
KEY keyForFrameId(FrameId id, std::uint32_t kind);

/// The frame that carries metadata key `key`, or 0 when the format has none.
FrameId frameIdForKey(KEY key, std::uint32_t kind);

/// What the frame holds, in words; "<UNKNOWN>" when that is not known.
std::u16string_view frameDescription(FrameId id, std::uint32_t kind);

} // namespace tamlin
