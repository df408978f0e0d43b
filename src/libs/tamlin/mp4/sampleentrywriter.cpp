/*
 * Writes the sample entry of a movie's video or audio stream and tells its size beforehand, which
 * is needed because box headers and descriptors state their length ahead of their content.
 * videoEntry and audioEntry choose the kind of entry for the size functions and the writers alike,
 * so both follow the same branch. The size constants have to match the fields that the writers
 * emit, and a change to one side needs the same change on the other. The nested descriptors of an
 * "esds" box are measured from the inside out and written from the outside in.
 */
#include "tamlin/mp4/sampleentrywriter.h"

#include "tamlin/mp4/box.h"

namespace tamlin {
namespace {

using namespace mp4descriptor;

// Both vendor codes must keep four characters, because the fixed box sizes below count on that.
constexpr std::string_view kVendor3gpp = "kvrl";
constexpr std::string_view kVendor3gpp2 = "KVRL";
constexpr std::uint8_t kDecoderVersion = 0;

// The 8-byte header and the 78 bytes of writeVisualFields.
constexpr std::uint64_t kVisualEntryFieldsSize = 86; ///< with the entry's header
// The 8-byte header and the 28 bytes of writeAudioFields.
constexpr std::uint64_t kAudioEntryFieldsSize = 36;
constexpr std::uint64_t kFullBoxHeaderSize = kBoxHeaderSize + 4;
// Header (8), vendor (4), version, level and profile (1 each).
constexpr std::uint64_t kH263BoxSize = 15;
// Header (8), vendor (4), version (1), mode set (2), mode change period (1) and frames per sample
// (1).
constexpr std::uint64_t kAmrBoxSize = 17;
// Header (8), vendor (4), version (1) and frames per sample (1).
constexpr std::uint64_t kSpeechBoxSize = 14; ///< of QCELP and EVRC

/// The kinds of entry, each with its own decoder box.
enum class VideoEntry { Mpeg4, H263, Avc };
enum class AudioEntry { Descriptor, Amr, Speech };

// MPEG-4 goes before H.263 when both bits are set, and AVC is what remains, even for a movie
// without any video bit.
VideoEntry videoEntry(const ComposedMovie& movie)
{
    if (movie.types & mp4type::kMpeg4Video)
        return VideoEntry::Mpeg4;
    return movie.types & mp4type::kAnyH263 ? VideoEntry::H263 : VideoEntry::Avc;
}

/// MPEG-4 audio, and QCELP when asked, are described by an elementary stream descriptor.
AudioEntry audioEntry(const ComposedMovie& movie)
{
    if ((movie.types & mp4type::kMpeg4Audio)
        || ((movie.types & mp4type::kQcelp) && movie.qcelpInDescriptor)) {
        return AudioEntry::Descriptor;
    }
    // QCELP outside a descriptor ends up with EVRC in the speech kind.
    return movie.types & mp4type::kAnyAmr ? AudioEntry::Amr : AudioEntry::Speech;
}

/// The bytes of a descriptor's size: as few as it needs, seven bits in each.
std::uint64_t expandableSizeLength(std::uint64_t size)
{
    // A size of 127 takes one byte, 128 takes two and 16384 takes three. Four bytes are the most,
    // enough for sizes up to 268435455.
    std::uint64_t length = 1;
    while (length < 4 && size >> (7 * length) != 0)
        ++length;
    return length;
}

/// A descriptor with its tag and size.
std::uint64_t descriptorSize(std::uint64_t payloadSize)
{
    return 1 + expandableSizeLength(payloadSize) + payloadSize;
}

/// The payloads of the nested descriptors of an "esds" box, and the box itself.
struct StreamDescriptorSizes
{
    std::uint64_t config = 0;
    std::uint64_t stream = 0;
    std::uint64_t box = 0;
};

// Each level includes the complete descriptors inside it. For 5 bytes of decoder info, that
// descriptor takes 7, so config is 13 + 7 = 20; stream is 3 + 22 + 3 = 28; and the box is 12 + 30
// = 42.
StreamDescriptorSizes streamDescriptorSizes(std::uint64_t decoderInfoSize)
{
    constexpr std::uint64_t kFixedConfigSize = 13; // object and stream type, buffer, bit rates
    constexpr std::uint64_t kStreamFieldsSize = 3; // stream id and flags
    constexpr std::uint64_t kSyncLayerPayloadSize = 1;

    StreamDescriptorSizes sizes;
    sizes.config = kFixedConfigSize + descriptorSize(decoderInfoSize);
    sizes.stream =
        kStreamFieldsSize + descriptorSize(sizes.config) + descriptorSize(kSyncLayerPayloadSize);
    sizes.box = kFullBoxHeaderSize + descriptorSize(sizes.stream);
    return sizes;
}

// The values that go into the 13 fixed bytes of the decoder config. The buffer size is written in
// three bytes, so it must stay below 1 << 24.
struct DecoderConfig
{
    std::uint8_t objectType;
    std::uint8_t streamType;
    std::uint32_t bufferSize;
    std::uint32_t maximumBitrate;
    std::uint32_t averageBitrate;
};

// Writes the groups of seven bits from the highest down, with the top bit set on all but the last.
// A size of 200 becomes 0x81 0x48, and one below 128 skips the loop. The length must come from
// expandableSizeLength, as the enclosing sizes were computed with it.
void writeDescriptorHeader(ByteWriter& out, std::uint8_t tag, std::uint64_t payloadSize)
{
    out.u8(tag);
    for (std::uint64_t i = expandableSizeLength(payloadSize) - 1; i > 0; --i)
        out.u8(0x80 | ((payloadSize >> (7 * i)) & 0x7F));
    out.u8(payloadSize & 0x7F);
}

void writeStreamDescriptor(ByteWriter& out, const DecoderConfig& config, ByteView decoderInfo)
{
    constexpr std::uint8_t kPredefinedSyncLayer = 2;

    const StreamDescriptorSizes sizes = streamDescriptorSizes(decoderInfo.size());
    writeFullBoxHeader(out, sizes.box, "esds", 0);
    writeDescriptorHeader(out, kStreamTag, sizes.stream);
    out.zeros(3); // stream id and flags
    writeDescriptorHeader(out, kDecoderConfigTag, sizes.config);
    // The stream type goes into the upper six bits, so audio, 5, is stored as 0x15; the lowest bit
    // is reserved and set.
    out.u8(config.objectType).u8(config.streamType << 2 | 1).number(config.bufferSize, 3);
    out.u32(config.maximumBitrate).u32(config.averageBitrate);
    // This header is written even for empty decoder info, as a tag and a zero size, since
    // streamDescriptorSizes has counted those two bytes.
    writeDescriptorHeader(out, kDecoderInfoTag, decoderInfo.size());
    out.append(decoderInfo);
    writeDescriptorHeader(out, kSyncLayerTag, 1);
    out.u8(kPredefinedSyncLayer);
}

void writeVisualFields(ByteWriter& out, const Mp4VideoProperties& video)
{
    // A fixed-point number with 16 fraction bits: 0x48 in the upper half is 72.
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
    // The rate is a fixed-point number with 16 fraction bits. The timescale is its whole part,
    // hence the limit in mp4SetAudioProperties, and the two zero bytes are the fraction.
    out.zeros(4).u16(audio.timescale).zeros(2);
}

// The duration is in units of the timescale, so 4000 bytes over 16000 units at 8000 per second
// give 4000 * 8 * 8000 / 16000 = 16000 bits per second. Multiplying first keeps the precision, and
// an empty track gets 0 instead of a division by zero.
std::uint32_t averageBitrate(const ComposedTrack& track)
{
    if (track.duration == 0)
        return 0;
    return std::uint32_t(track.totalBytes * 8 * track.timescale / track.duration);
}

std::uint64_t videoDecoderBoxSize(const ComposedMovie& movie)
{
    switch (videoEntry(movie)) {
    case VideoEntry::Mpeg4:
        return streamDescriptorSizes(movie.video.decoderInfo.size()).box;
    case VideoEntry::H263:
        return kH263BoxSize;
    case VideoEntry::Avc:
        // The box has no fields besides the decoder info itself.
        return kBoxHeaderSize + movie.video.decoderInfo.size();
    }
    return 0;
}

std::uint64_t audioDecoderBoxSize(const ComposedMovie& movie)
{
    switch (audioEntry(movie)) {
    case AudioEntry::Descriptor:
        return streamDescriptorSizes(movie.audio.decoderInfo.size()).box;
    case AudioEntry::Amr:
        return kAmrBoxSize;
    case AudioEntry::Speech:
        return kSpeechBoxSize;
    }
    return 0;
}

} // namespace

// The entry's size takes in the decoder box: 30 bytes of AVC decoder info give a decoder box of 38
// and an entry of 86 + 38 = 124.
SampleEntrySizes videoSampleEntrySizes(const ComposedMovie& movie)
{
    const std::uint64_t decoderBox = videoDecoderBoxSize(movie);
    return {kVisualEntryFieldsSize + decoderBox, decoderBox};
}

// For AMR this comes to 36 + 17 = 53 bytes, whatever the decoder info holds, since only the
// descriptor kind uses it.
SampleEntrySizes audioSampleEntrySizes(const ComposedMovie& movie)
{
    const std::uint64_t decoderBox = audioDecoderBoxSize(movie);
    return {kAudioEntryFieldsSize + decoderBox, decoderBox};
}

void writeVideoSampleEntry(ByteWriter& out, const ComposedMovie& movie)
{
    constexpr std::uint32_t kBufferSize = 0x5000;
    constexpr std::uint8_t kH263Level = 10;

    const Mp4VideoProperties& video = movie.videoProperties;
    const SampleEntrySizes sizes = videoSampleEntrySizes(movie);
    switch (videoEntry(movie)) {
    case VideoEntry::Mpeg4: {
        writeBoxHeader(out, sizes.entry, "mp4v");
        writeVisualFields(out, video);
        // The video bitrates are those the caller set, whereas the audio writer computes its own
        // from the track.
        const DecoderConfig config{kMpeg4VideoObject, kVisualStream, kBufferSize,
                                   video.maximumBitrate, video.averageBitrate};
        writeStreamDescriptor(out, config, movie.video.decoderInfo);
        break;
    }
    case VideoEntry::H263:
        writeBoxHeader(out, sizes.entry, "s263");
        writeVisualFields(out, video);
        writeBoxHeader(out, sizes.decoderBox, "d263");
        out.text(kVendor3gpp).u8(kDecoderVersion).u8(kH263Level);
        // Profile 3 wins if both profile bits are set.
        out.u8(movie.types & mp4type::kH263Profile3 ? 3 : 0);
        break;
    case VideoEntry::Avc:
        writeBoxHeader(out, sizes.entry, "avc1");
        writeVisualFields(out, video);
        writeBoxHeader(out, sizes.decoderBox, "avcC");
        // The decoder info is copied unchanged, so it must already be a complete AVC decoder
        // configuration record.
        out.append(movie.video.decoderInfo);
        break;
    }
}

void writeAudioSampleEntry(ByteWriter& out, const ComposedMovie& movie)
{
    constexpr std::uint32_t kQcelpBufferSize = 0x1000;

    const Mp4AudioProperties& audio = movie.audioProperties;
    const SampleEntrySizes sizes = audioSampleEntrySizes(movie);
    const bool isQcelp = movie.types & mp4type::kQcelp;
    switch (audioEntry(movie)) {
    case AudioEntry::Descriptor: {
        writeBoxHeader(out, sizes.entry, "mp4a");
        writeAudioFields(out, audio);
        // Needs the track's final byte count and duration, so the entry has to be written after
        // the last sample. The size of the entry does not depend on it, because the bitrate fields
        // have a fixed width. The average also serves as the maximum.
        const std::uint32_t bitrate = averageBitrate(movie.audio);
        const DecoderConfig config{isQcelp ? kQcelpObject : kMpeg4AudioObject, kAudioStream,
                                   isQcelp ? kQcelpBufferSize : 0, bitrate, bitrate};
        writeStreamDescriptor(out, config, movie.audio.decoderInfo);
        break;
    }
    case AudioEntry::Amr:
        // The wideband form is used whenever the narrowband bit is missing.
        writeBoxHeader(out, sizes.entry, movie.types & mp4type::kAmr ? "samr" : "sawb");
        writeAudioFields(out, audio);
        writeBoxHeader(out, sizes.decoderBox, "damr");
        out.text(kVendor3gpp).u8(kDecoderVersion).u16(audio.modeSet);
        out.u8(0).u8(audio.framesPerSample); // the mode may change at any frame
        break;
    case AudioEntry::Speech:
        writeBoxHeader(out, sizes.entry, isQcelp ? "sqcp" : "sevc");
        writeAudioFields(out, audio);
        writeBoxHeader(out, sizes.decoderBox, isQcelp ? "dqcp" : "devc");
        // These six bytes are what readSpeech copies back, with the frames per sample as the last
        // one.
        out.text(kVendor3gpp2).u8(kDecoderVersion).u8(audio.framesPerSample);
        break;
    }
}

} // namespace tamlin
