#pragma once

#include "mediagraph/ids.h"
#include "mediagraph/status.h"
#include "platform/export.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace mediagraph {

#pragma pack(push, 2)
/// The format block of formats::kWave.
struct WaveFormat
{
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 18);

/// The format block of formats::kVideoInfo. Rows are unpadded and run from top to bottom,
/// whatever the sign of the height.
struct VideoInfo
{
    std::int32_t sourceRect[4] = {};
    std::int32_t targetRect[4] = {};
    std::uint32_t bitRate = 0;
    std::uint32_t bitErrorRate = 0;
    Time averageTimePerFrame = 0;
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t reserved[4] = {};
};
static_assert(sizeof(VideoInfo) == 88);

/// What two filters of one library hand each other in place of bytes. Others never look inside.
class KAVREL_EXPORT Attachment
{
public:
    virtual ~Attachment();
};

/// The description of a stream. A null major type or subtype matches any.
struct KAVREL_EXPORT MediaType
{
    Guid majorType;
    Guid subtype;
    bool fixedSizeSamples = false;
    bool temporalCompression = false;
    std::uint32_t sampleSize = 0;
    Guid formatType;
    std::vector<std::uint8_t> format;
    std::shared_ptr<const Attachment> attachment;

    static MediaType audio(const Guid& subtype, const WaveFormat& wave);
    static MediaType pcm16(int channels, int samplesPerSecond);
    static MediaType video(const Guid& subtype, const VideoInfo& info);

    std::optional<WaveFormat> waveFormat() const;
    std::optional<VideoInfo> videoInfo() const;

    /// False only when both sides name a major type, or both a subtype, and those differ.
    bool isCompatibleWith(const MediaType& other) const;

    bool operator==(const MediaType&) const = default;
};

} // namespace mediagraph
