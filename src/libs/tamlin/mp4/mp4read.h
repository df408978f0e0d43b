#pragma once

#include "tamlin/mp4/movie.h"
#include "tamlin/mp4/mp4input.h"

/// Parsing of MP4, 3GP and 3GPP2 files. Whichever function is called first reads the movie box; it
/// gives NotEnoughData while that is incomplete and InvalidStream when it is unusable.
namespace tamlin {

/// One file that is being parsed. Destroying it closes the file.
struct Mp4ReadContext
{
    struct Cursor
    {
        SampleTable::Location next;
        bool ended = false;
    };

    Mp4Input input;
    std::optional<Mp4Movie> movie;
    Cursor video;
    Cursor audio;
};

struct Mp4VideoDescription
{
    std::uint32_t lengthMs = 0;
    double frameRate = 0;
    Mp4TypeFlags type = 0;
    int width = 0;
    int height = 0;
    std::uint32_t timescale = 0;
};

struct Mp4AudioDescription
{
    std::uint32_t lengthMs = 0;
    Mp4TypeFlags type = 0;
    int framesPerSample = 0;
    std::uint32_t timescale = 0;
    std::uint32_t averageBitrate = 0;
};

struct Mp4StreamDescription
{
    std::uint64_t mediaSize = 0;
    std::uint32_t averageBitrate = 0;
};

struct Mp4Sample
{
    std::size_t size = 0;
    std::uint64_t time = 0; ///< in the track's timescale
    std::uint32_t timeMs = 0;
    bool isKeyFrame = false;
    int frameCount = 0; ///< of audio
};

struct Mp4Position
{
    std::uint32_t videoMs = 0;
    std::uint32_t audioMs = 0;
};

/// A context that is not opened on a file parses what is queued on its input, in the file's order.
Mp4Result mp4OpenRead(Mp4ReadContext& context, const QString& fileName);

Mp4Result mp4VideoDescription(Mp4ReadContext& context, Mp4VideoDescription& description);
Mp4Result mp4AudioDescription(Mp4ReadContext& context, Mp4AudioDescription& description);
Mp4Result mp4StreamDescription(Mp4ReadContext& context, Mp4StreamDescription& description);

/// The decoder configuration for the next sample. H.263 has none.
Mp4Result mp4VideoDecoderInfo(Mp4ReadContext& context, Bytes& info);
Mp4Result mp4AudioDecoderInfo(Mp4ReadContext& context, Bytes& info);
Mp4Result mp4CurrentVideoDescriptionIndex(Mp4ReadContext& context, std::uint32_t& index);

/// Reads the next sample. BufferTooSmall tells its size and leaves it the next one.
Mp4Result mp4ReadVideoFrame(Mp4ReadContext& context, std::span<std::uint8_t> buffer,
                            Mp4Sample& sample);
Mp4Result mp4ReadAudioFrames(Mp4ReadContext& context, std::span<std::uint8_t> buffer,
                             Mp4Sample& sample);

/// Moves the video to `positionMs` and the audio to where the video landed.
Mp4Result mp4Seek(Mp4ReadContext& context, std::uint32_t positionMs, bool keyFramesOnly,
                  Mp4Position& reached);

} // namespace tamlin
