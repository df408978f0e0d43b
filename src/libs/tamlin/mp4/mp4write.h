#pragma once

#include "tamlin/mp4/composedmovie.h"

#include <QFile>

/// Composing of MP4, 3GP and 3GPP2 files with at most one video and one audio track.
namespace tamlin {

namespace mp4flag {

/// The media data goes straight into the file, and the movie box behind it.
inline constexpr std::uint32_t kDirect = 0x1;
/// Sample tables that are kept on disk; not supported.
inline constexpr std::uint32_t kLongClip = 0x2;
inline constexpr std::uint32_t k3gpFileType = 0x4;
inline constexpr std::uint32_t kMp4FileType = 0x8;

} // namespace mp4flag

/// One file that is being composed. Destroying it closes the file, finished or not.
struct Mp4WriteContext
{
    ~Mp4WriteContext();

    QFile output;
    QFile temporary; ///< holds the media data until the movie box has been written
    std::uint32_t flags = 0;
    std::uint64_t mediaBytes = 0;
    bool leadingBoxesWritten = false;
    bool failed = false; ///< a sample was lost, so the file cannot be finished
    ComposedMovie movie;
};

Mp4Result mp4OpenWrite(Mp4WriteContext& context, const QString& fileName, Mp4TypeFlags types);
Mp4Result mp4SetComposerFlags(Mp4WriteContext& context, std::uint32_t flags);
Mp4Result mp4SetVideoProperties(Mp4WriteContext& context, const Mp4VideoProperties& properties);
Mp4Result mp4SetAudioProperties(Mp4WriteContext& context, const Mp4AudioProperties& properties);
void mp4SetVideoDecoderInfo(Mp4WriteContext& context, ByteView info);
void mp4SetAudioDecoderInfo(Mp4WriteContext& context, ByteView info);

/// Each writes one sample, with its duration in the track's timescale. A file holds up to 4 GiB.
Mp4Result mp4WriteVideoFrame(Mp4WriteContext& context, ByteView frame, std::uint32_t duration,
                             bool isKeyFrame);
Mp4Result mp4WriteAudioFrames(Mp4WriteContext& context, ByteView frames, std::uint32_t duration);

/// Moves the sample tables to disk, as the unsupported mode of kLongClip would every
/// kSamplesPerFlush samples: fails whenever a file is being composed, since its tables exist.
Mp4Result mp4FlushSampleTables(Mp4WriteContext& context);
inline constexpr std::uint32_t kSamplesPerFlush = 20000;

/// Completes and closes the file. `reservedSize` bytes of the movie box stay free for user data.
Mp4Result mp4FinishWrite(Mp4WriteContext& context, std::size_t reservedSize);

} // namespace tamlin
