#pragma once

#include "tamlin/tags/tagvocabulary.h"

#include <QIODevice>

#include <optional>

/// The bytes of ID3v2 tags: versions 2.2 to 2.4 are read, and 2.4 is written.
namespace tamlin::id3 {

inline constexpr qint64 kHeaderSize = 10;
inline constexpr qint64 kFrameHeaderSize = 10;
/// What the synch-safe size of a tag can hold.
inline constexpr qint64 kLargestTag = 0x0FFFFFFF;

/// A frame as a file holds it, with any unsynchronisation undone.
struct StoredFrame
{
    FrameId id = 0;
    Bytes payload;
    std::uint8_t formatFlags = 0; ///< grouping, compression and encryption, as in version 2.4
};

enum class Fault {
    None,
    UnknownVersion,
    JunkInPadding, ///< what follows the frames is neither a frame nor zeros
    FrameTooLarge,
    FileEndsEarly,
};

struct StoredTag
{
    qint64 sizeInFile = 0;           ///< 0 when the file has no tag
    std::vector<StoredFrame> frames; ///< those before the fault, in the file's order
    Fault fault = Fault::None;
    std::u16string parseError; ///< what stopped the reading of frames, if anything did
};

/// Reads the tag at the start of `file`.
StoredTag readTag(QIODevice& file);
/// The bytes of the tag at the start of `file`, header and footer included; 0 when it has none.
/// The position of `file` stays where it was.
qint64 leadingTagSize(QIODevice& file);
/// The size of a new tag for frames of `framesSize` bytes: room for some more without a rewrite.
qint64 newTagSize(qint64 framesSize);

/// The frame as version 2.4 has it; nothing when that version has no such frame.
std::optional<StoredFrame> upgraded(StoredFrame frame);
/// The id in version 2.4; 0 when there is none.
FrameId upgradedId(FrameId id);

/// Writes one frame as version 2.4 stores it.
void writeFrame(ByteWriter& writer, const StoredFrame& frame);
/// The header of a version 2.4 tag whose frames and padding take `size` bytes.
void writeHeader(ByteWriter& writer, qint64 size);

} // namespace tamlin::id3
