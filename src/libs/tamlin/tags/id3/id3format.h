#pragma once

#include "tamlin/tags/tagvocabulary.h"

#include <QIODevice>

#include <optional>

/// The bytes of ID3v2 tags: versions 2.2 to 2.4 are read, and 2.4 is written.
namespace tamlin::id3 {

inline constexpr qint64 kHeaderSize = 10;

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
};

/// Reads the tag at the start of `file`.
StoredTag readTag(QIODevice& file);

/// The frame as version 2.4 has it; nothing when that version has no such frame.
std::optional<StoredFrame> upgraded(StoredFrame frame);
/// The id in version 2.4; 0 when there is none.
FrameId upgradedId(FrameId id);

/// A padded tag that is `sizeInFile` bytes long if the frames fit into that, and longer otherwise.
/// Nothing when the frames are too large for any tag.
std::optional<Bytes> writeTag(const std::vector<StoredFrame>& frames, qint64 sizeInFile);

} // namespace tamlin::id3
