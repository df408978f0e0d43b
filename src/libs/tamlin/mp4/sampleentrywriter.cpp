#include "tamlin/mp4/sampleentrywriter.h"

#include "tamlin/mp4/box.h"

namespace tamlin {
namespace {

using namespace mp4descriptor;

constexpr std::string_view kVendor3gpp = "kvrl";
constexpr std::string_view kVendor3gpp2 = "KVRL";
constexpr std::uint8_t kDecoderVersion = 0;

struct DecoderConfig
{
    std::uint8_t objectType;
    std::uint8_t streamType;
    std::uint32_t bufferSize;
    std::uint32_t maximumBitrate;
    std::uint32_t averageBitrate;
};

/// The size takes as few bytes as it needs, seven bits in each.
void writeDescriptor(ByteWriter& out, std::uint8_t tag, ByteView payload)
{
    out.u8(tag);
    for (int shift = 21; shift > 0; shift -= 7) {
        if (payload.size() >> shift != 0)
            out.u8(0x80 | payload.size() >> shift);
    }
    out.u8(payload.size() & 0x7F).append(payload);
}

void writeStreamDescriptor(ByteWriter& out, const DecoderConfig& config, ByteView decoderInfo)
{
    constexpr std::uint8_t kPredefinedSyncLayer[] = {2};

    ByteWriter decoder;
    decoder.u8(config.objectType).u8(config.streamType << 2 | 1).number(config.bufferSize, 3);
    decoder.u32(config.maximumBitrate).u32(config.averageBitrate);
    writeDescriptor(decoder, kDecoderInfoTag, decoderInfo);

    ByteWriter stream;
    stream.zeros(3); // stream id and flags
    writeDescriptor(stream, kDecoderConfigTag, decoder.bytes());
    writeDescriptor(stream, kSyncLayerTag, kPredefinedSyncLayer);

    const BoxScope esds(out, "esds", 0);
    writeDescriptor(out, kStreamTag, stream.bytes());
}

void writeVisualFields(ByteWriter& out, const Mp4VideoProperties& video)
{
    constexpr std::uint32_t k72Dpi = 0x00480000;

    out.zeros(6).u16(1); // data reference
    out.zeros(16).u16(video.width).u16(video.height).u32(k72Dpi).u32(k72Dpi).zeros(4);
    out.u16(1);              // frames per sample
    out.zeros(32);           // compressor name
    out.u16(24).u16(0xFFFF); // depth, no colour table
}

void writeAudioFields(ByteWriter& out, const Mp4AudioProperties& audio)
{
    out.zeros(6).u16(1);         // data reference
    out.zeros(8).u16(2).u16(16); // channels and sample size: decoders take them from the stream
    out.zeros(4).u16(audio.timescale).zeros(2);
}

std::uint32_t averageBitrate(const ComposedTrack& track)
{
    if (track.duration == 0)
        return 0;
    return std::uint32_t(track.totalBytes * 8 * track.timescale / track.duration);
}

} // namespace

void writeVideoSampleEntry(ByteWriter& out, const ComposedMovie& movie)
{
    constexpr std::uint32_t kBufferSize = 0x5000;
    constexpr std::uint8_t kH263Level = 10;

    const Mp4VideoProperties& video = movie.videoProperties;
    if (movie.types & mp4type::kMpeg4Video) {
        const BoxScope entry(out, "mp4v");
        writeVisualFields(out, video);
        const DecoderConfig config{kMpeg4VideoObject, kVisualStream, kBufferSize,
                                   video.maximumBitrate, video.averageBitrate};
        writeStreamDescriptor(out, config, movie.video.decoderInfo);
    } else if (movie.types & mp4type::kAnyH263) {
        const BoxScope entry(out, "s263");
        writeVisualFields(out, video);
        const BoxScope decoder(out, "d263");
        out.text(kVendor3gpp).u8(kDecoderVersion).u8(kH263Level);
        out.u8(movie.types & mp4type::kH263Profile3 ? 3 : 0);
    } else {
        const BoxScope entry(out, "avc1");
        writeVisualFields(out, video);
        const BoxScope decoder(out, "avcC");
        out.append(movie.video.decoderInfo);
    }
}

void writeAudioSampleEntry(ByteWriter& out, const ComposedMovie& movie)
{
    constexpr std::uint32_t kQcelpBufferSize = 0x1000;

    const Mp4AudioProperties& audio = movie.audioProperties;
    const bool isQcelp = movie.types & mp4type::kQcelp;
    if ((movie.types & mp4type::kMpeg4Audio) || (isQcelp && movie.qcelpInDescriptor)) {
        const BoxScope entry(out, "mp4a");
        writeAudioFields(out, audio);
        const std::uint32_t bitrate = averageBitrate(movie.audio);
        const DecoderConfig config{isQcelp ? kQcelpObject : kMpeg4AudioObject, kAudioStream,
                                   isQcelp ? kQcelpBufferSize : 0, bitrate, bitrate};
        writeStreamDescriptor(out, config, movie.audio.decoderInfo);
    } else if (movie.types & mp4type::kAnyAmr) {
        const BoxScope entry(out, movie.types & mp4type::kAmr ? "samr" : "sawb");
        writeAudioFields(out, audio);
        const BoxScope decoder(out, "damr");
        out.text(kVendor3gpp).u8(kDecoderVersion).u16(audio.modeSet);
        out.u8(0).u8(audio.framesPerSample); // the mode may change at any frame
    } else {
        const BoxScope entry(out, isQcelp ? "sqcp" : "sevc");
        writeAudioFields(out, audio);
        const BoxScope decoder(out, isQcelp ? "dqcp" : "devc");
        out.text(kVendor3gpp2).u8(kDecoderVersion).u8(audio.framesPerSample);
    }
}

} // namespace tamlin
