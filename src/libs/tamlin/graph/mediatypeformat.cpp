/*
 * Reads and writes audio and video properties directly in the format block of a media type. A
 * getter or setter first looks up the field offsets for the block's current format type, then
 * copies the number out or in. A block that is unknown or too short yields fields without offsets,
 * so reads give 0 and writes do nothing. formatFromPin and formatsFromPin build the stored form
 * from what a pin reports.
 */
#include "tamlin/graph/mediatypeformat.h"

#include <algorithm>
#include <cstddef>

namespace tamlin {
namespace {

/// A number in a format block. It has no offset when the block does not hold it.
template<typename Number>
struct Field
{
    Number read(const mg::MediaType& type) const
    {
        // Copied with memcpy because the block is plain bytes and the offset need not suit the
        // number's alignment.
        Number value = 0;
        if (offset)
            std::memcpy(&value, type.format.data() + *offset, sizeof value);
        return value;
    }

    void write(mg::MediaType& type, std::int64_t value) const
    {
        // A value that does not fit is cut to the field's width: 70000 in a 16-bit field becomes
        // 4464.
        const auto number = static_cast<Number>(value);
        if (offset)
            std::memcpy(type.format.data() + *offset, &number, sizeof number);
    }

    std::optional<std::size_t> offset;
};

struct WaveFields
{
    Field<std::uint16_t> channels;
    Field<std::int32_t> samplerate;
    Field<std::int32_t> bytesPerSecond;
    Field<std::uint16_t> blockAlign;
    Field<std::uint16_t> bitsPerSample;
};

WaveFields waveFields(const mg::MediaType& type)
{
    if (!type.waveFormat())
        return {};
    return {{offsetof(mg::WaveFormat, channels)},
            {offsetof(mg::WaveFormat, samplesPerSecond)},
            {offsetof(mg::WaveFormat, averageBytesPerSecond)},
            {offsetof(mg::WaveFormat, blockAlign)},
            {offsetof(mg::WaveFormat, bitsPerSample)}};
}

struct VideoFields
{
    Field<std::int32_t> bitrate;
    Field<mg::Time> frameTime;
    Field<std::int32_t> width;
    Field<std::int32_t> height;
    Field<std::uint16_t> bitCount;
};

struct VideoBlock
{
    Guid formatType;
    std::size_t minimumSize;
    VideoFields fields;
};

constexpr std::size_t kVideoInfo2Size = 112;

// The offsets follow the order of VideoFields: bit rate, frame time, width, height, bit count.
// Each field must end within the row's minimum size, since that is the only bound checked before a
// copy.
constexpr VideoBlock kVideoBlocks[] = {
    {mg::formats::kVideoInfo, 88, {{32}, {40}, {52}, {56}, {62}}},
    {mg::formats::kMpegVideo, 104, {{32}, {40}, {52}, {56}, {62}}},
    {mg::formats::kVideoInfo2, kVideoInfo2Size, {{32}, {40}, {76}, {80}, {86}}},
    {mg::formats::kMpeg2Video, 136, {{32}, {40}, {76}, {80}, {86}}},
};

VideoFields videoFields(const mg::MediaType& type)
{
    const auto* block = std::ranges::find(kVideoBlocks, type.formatType, &VideoBlock::formatType);
    const bool isUsable =
        block != std::end(kVideoBlocks) && type.format.size() >= block->minimumSize;
    return isUsable ? block->fields : VideoFields();
}

std::optional<AMMediatype_FormatCapability> describe(const mg::CBasePin& pin,
                                                     const mg::MediaType& type)
{
    const auto kind = kindOf(type.majorType);
    if (!kind)
        return std::nullopt;
    AMMediatype_FormatCapability format;
    format.kind = *kind;
    format.setMediaType(type);
    format.duration = std::uint32_t(pin.GetDuration().value_or(0) / mg::kMillisecond);
    format.name.clear();
    return format;
}

using Audio = AMMediatype_AudioFormatCapability;
using Video = AMMediatype_VideoFormatCapability;

} // namespace

AMMediatype_FormatCapability AMMediatype_FormatCapability::blank(MediaKind kind)
{
    const bool isAudio = kind == MediaKind::Audio;
    AMMediatype_FormatCapability format;
    format.kind = kind;
    format.type.formatType = isAudio ? mg::formats::kWave : mg::formats::kVideoInfo2;
    // The block gets its full size at once, zero-filled, because the setters write into an
    // existing block and do not enlarge it. The major type and the subtype are left to the caller.
    format.type.format.resize(isAudio ? sizeof(mg::WaveFormat) : kVideoInfo2Size);
    return format;
}

const AMMediatype_FormatCapability*
AMMediatype_FormatCapability::of(const IFormatCapability& format)
{
    // A cast across to the other base class of MediaTypeFormat, which is why it needs the object's
    // run-time type.
    return dynamic_cast<const AMMediatype_FormatCapability*>(&format);
}

Audio::AMMediatype_AudioFormatCapability(AMMediatype_FormatCapability stored)
    : MediaTypeFormat(std::move(stored), kGraphInternalAudio)
{}

void Audio::setBitrate(int value)
{
    // The block holds bytes per second: 1411200 bits are stored as 176400, and a remainder below 8
    // bits is lost.
    waveFields(type).bytesPerSecond.write(type, value / 8);
}

int Audio::getBitrate() const
{
    return int(std::int64_t(waveFields(type).bytesPerSecond.read(type)) * 8);
}

void Audio::setBitDepth(int value)
{
    waveFields(type).bitsPerSample.write(type, value);
}

int Audio::getBitDepth() const
{
    return waveFields(type).bitsPerSample.read(type);
}

void Audio::setChannels(int value)
{
    waveFields(type).channels.write(type, value);
}

int Audio::getChannels() const
{
    return waveFields(type).channels.read(type);
}

void Audio::setSamplerate(int value)
{
    waveFields(type).samplerate.write(type, value);
}

int Audio::getSamplerate() const
{
    return waveFields(type).samplerate.read(type);
}

void Audio::setBlockAlign(int value)
{
    waveFields(type).blockAlign.write(type, value);
}

int Audio::getBlockAlign() const
{
    return waveFields(type).blockAlign.read(type);
}

Video::AMMediatype_VideoFormatCapability(AMMediatype_FormatCapability stored)
    : MediaTypeFormat(std::move(stored), kGraphInternalVideo)
{}

void Video::setBitrate(int value)
{
    videoFields(type).bitrate.write(type, value);
}

int Video::getBitrate() const
{
    return videoFields(type).bitrate.read(type);
}

void Video::setBitDepth(int value)
{
    videoFields(type).bitCount.write(type, value);
}

int Video::getBitDepth() const
{
    return videoFields(type).bitCount.read(type);
}

void Video::setWidth(int value)
{
    videoFields(type).width.write(type, value);
}

int Video::getWidth() const
{
    return videoFields(type).width.read(type);
}

void Video::setHeight(int value)
{
    videoFields(type).height.write(type, value);
}

// Keeps the sign of the block, so a picture stored with its top row first has a negative height.
int Video::getHeight() const
{
    return videoFields(type).height.read(type);
}

void Video::setFramerate(int value)
{
    // Stored as the time of one frame; 0 stands for no rate and avoids a division by zero.
    videoFields(type).frameTime.write(type, value == 0 ? 0 : mg::kSecond / value);
}

int Video::getFramerate() const
{
    const mg::Time frameTime = videoFields(type).frameTime.read(type);
    // The fraction is dropped: a frame time of 33 ms reads as 30, although 1000 / 33 is about
    // 30.3.
    return frameTime > 0 ? int(mg::kSecond / frameTime) : 0;
}

int Video::getAspect() const
{
    return getHeight() == 0 ? 0 : getWidth() / getHeight();
}

std::optional<AMMediatype_FormatCapability> formatFromPin(const mg::CBasePin& pin)
{
    // An unconnected pin is judged by its first proposed type alone, even when a later one would
    // be audio or video.
    const auto type = GetPinMediaType(pin);
    return type ? describe(pin, *type) : std::nullopt;
}

std::vector<AMMediatype_FormatCapability> formatsFromPin(const mg::CBasePin& pin)
{
    std::vector<AMMediatype_FormatCapability> formats;
    for (const mg::MediaType& type : pin.EnumMediaTypes()) {
        if (auto format = describe(pin, type))
            formats.push_back(std::move(*format));
    }
    return formats;
}

} // namespace tamlin
