#pragma once

#include "tamlin/base/fourcc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamlin {

// In these records 0 means "not known". Durations are milliseconds, bit rates bits per second.

struct AudioDescription
{
    std::uint32_t duration = 0;
    std::int32_t unitSize = 0;
    std::int32_t framesPerUnit = 0;
    FourCC format = 0;
    std::int32_t channels = 0;
    std::int32_t samplerate = 0;
    std::int32_t averageBytesPerSecond = 0;
    std::int32_t blockAlign = 0;
    std::int32_t bitsPerSample = 0;
    std::int32_t bitrate = 0;
    bool vbr = false;
    /// The one mode that an AMR stream is coded in; negative when it may use any.
    std::int32_t amrMode = -1;
    std::vector<std::uint8_t> customData;
    std::u16string codecName = u"not available";
};

struct VideoDescription
{
    std::uint32_t duration = 0;
    std::int32_t unitSize = 0;
    /// Frames per second; the container parsers give thousandths.
    std::int32_t framerate = 0;
    std::int32_t bitrate = 0;
    std::int32_t timescale = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;
    std::int32_t bitsPerPixel = 0;
    FourCC format = 0;
    std::int32_t aspect = 0;
    bool topDown = false;
    std::vector<std::uint8_t> customData;
    std::u16string codecName = u"not available";
};

struct ContainerDescription
{
    FourCC type = 0;
    std::uint32_t duration = 0;
    std::int64_t size = 0;
    std::int32_t bitrate = 0;
    std::int32_t maxBitrate = 0;
    std::vector<std::uint8_t> customData;
    /// The bytes that a writer keeps free for user data.
    std::int32_t userDataReservation = 2048;
};

/// The video formats that a source can deliver.
struct VideoFormatList
{
    std::vector<FourCC> formats;
    FourCC preferred = 0;
    bool scalable = false;
    bool formatChanges = false;
};

/// What a piece of media holds.
struct ContentDescription
{
    bool hasAudio = false;
    bool hasVideo = false;
    AudioDescription audio;
    VideoDescription video;
    ContainerDescription container;
};

} // namespace tamlin
