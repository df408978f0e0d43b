/*
 * Builds media types and reads their format blocks back. A block is stored as raw bytes next to an
 * id that names its layout, and readers check both id and size before copying it out.
 */
#include "mediagraph/mediatype.h"

namespace mediagraph {
namespace {

// Copies the object's memory, so a block must be trivially copyable and hold no pointers that
// could go stale.
template<typename Block>
std::vector<std::uint8_t> bytesOf(const Block& block)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&block);
    return {bytes, bytes + sizeof block};
}

template<typename Block>
std::optional<Block> blockOf(const MediaType& type, const Guid& formatType)
{
    if (type.formatType != formatType || type.format.size() < sizeof(Block))
        return std::nullopt;
    Block block;
    // Copied rather than cast, because the bytes need not be aligned for the block. Bytes beyond
    // the block are ignored.
    std::memcpy(&block, type.format.data(), sizeof block);
    return block;
}

bool agree(const Guid& a, const Guid& b)
{
    // A null id on either side matches anything.
    return a == b || a == Guid() || b == Guid();
}

} // namespace

Attachment::~Attachment() = default;

MediaType MediaType::audio(const Guid& subtype, const WaveFormat& wave)
{
    MediaType type;
    type.majorType = majortypes::kAudio;
    type.subtype = subtype;
    type.formatType = formats::kWave;
    type.format = bytesOf(wave);
    return type;
}

MediaType MediaType::pcm16(int channels, int samplesPerSecond)
{
    WaveFormat wave;
    wave.formatTag = 1;
    wave.channels = std::uint16_t(channels);
    wave.samplesPerSecond = std::uint32_t(samplesPerSecond);
    wave.bitsPerSample = 16;
    // Two bytes per channel: stereo at 48000 Hz gives 4 bytes a frame and 192000 bytes a second.
    wave.blockAlign = std::uint16_t(channels * 2);
    wave.averageBytesPerSecond = wave.samplesPerSecond * wave.blockAlign;
    return audio(subtypes::kPcm, wave);
}

MediaType MediaType::video(const Guid& subtype, const VideoInfo& info)
{
    MediaType type;
    type.majorType = majortypes::kVideo;
    type.subtype = subtype;
    // An image size of 0 marks samples of varying size.
    type.fixedSizeSamples = info.imageSize > 0;
    type.sampleSize = info.imageSize;
    type.formatType = formats::kVideoInfo;
    type.format = bytesOf(info);
    return type;
}

std::optional<WaveFormat> MediaType::waveFormat() const
{
    return blockOf<WaveFormat>(*this, formats::kWave);
}

std::optional<VideoInfo> MediaType::videoInfo() const
{
    return blockOf<VideoInfo>(*this, formats::kVideoInfo);
}

bool MediaType::isCompatibleWith(const MediaType& other) const
{
    // Formats and attachments are not compared, so two kOtherCoding types agree whatever their
    // codings.
    return agree(majorType, other.majorType) && agree(subtype, other.subtype);
}

} // namespace mediagraph
