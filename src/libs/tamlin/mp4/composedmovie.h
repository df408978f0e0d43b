#pragma once

#include "tamlin/bitstream/bytes.h"
#include "tamlin/mp4/mp4types.h"

namespace tamlin {

/// The growing tables of a track that is being composed. Every sample is a chunk of its own.
struct ComposedTrack
{
    struct TimeRun
    {
        std::uint32_t count;
        std::uint32_t duration;
    };

    std::uint32_t timescale = 0;
    std::uint64_t duration = 0;
    std::uint64_t totalBytes = 0;
    Bytes decoderInfo;
    std::vector<TimeRun> timeRuns;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> sizes;
    std::vector<std::uint32_t> syncSamples;
    /// Counted only for tables that are kept on disk, which are flushed every so many samples.
    std::uint32_t samplesSinceFlush = 0;
};

namespace composed {

/// `offset` counts from the first byte of the media data.
inline void appendSample(ComposedTrack& track, std::uint32_t offset, std::uint32_t size,
                         std::uint32_t sampleDuration)
{
    if (track.timeRuns.empty() || track.timeRuns.back().duration != sampleDuration)
        track.timeRuns.push_back({0, sampleDuration});
    ++track.timeRuns.back().count;
    track.offsets.push_back(offset);
    track.sizes.push_back(size);
    track.duration += sampleDuration;
    track.totalBytes += size;
}

} // namespace composed

/// Enters a video sample into the tables; a key frame is also listed as a sync sample.
inline void mp4AddVideoSample(ComposedTrack& track, std::uint32_t offset, std::uint32_t size,
                              std::uint32_t sampleDuration, bool isKeyFrame)
{
    composed::appendSample(track, offset, size, sampleDuration);
    if (isKeyFrame)
        track.syncSamples.push_back(std::uint32_t(track.sizes.size()));
}

inline void mp4AddAudioSample(ComposedTrack& track, std::uint32_t offset, std::uint32_t size,
                              std::uint32_t sampleDuration)
{
    composed::appendSample(track, offset, size, sampleDuration);
}

struct Mp4VideoProperties
{
    std::uint32_t timescale = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t maximumBitrate = 0;
    std::uint32_t averageBitrate = 0;
};

struct Mp4AudioProperties
{
    std::uint32_t timescale = 0;
    std::uint8_t framesPerSample = 0;
    std::uint16_t modeSet = 0; ///< of AMR
};

/// Everything that the boxes of a composed file say.
struct ComposedMovie
{
    Mp4TypeFlags types = 0;
    bool choosesMp4 = false;
    bool chooses3gp = false;
    bool qcelpInDescriptor = false; ///< in an "mp4a" entry, in place of one of its own
    Mp4VideoProperties videoProperties;
    Mp4AudioProperties audioProperties;
    ComposedTrack video;
    ComposedTrack audio;
};

} // namespace tamlin
