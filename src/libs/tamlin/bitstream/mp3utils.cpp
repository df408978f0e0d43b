/*
 * Decodes the 32-bit headers of Layer III frames and searches a window of bytes for one. Fields
 * cuts the word into its bit fields, isFrameHeader refuses the reserved values, and parseHeader
 * looks the rest up in the tables. Only findHeader changes state: it remembers the header it
 * found, against which the next search can be checked.
 */
#include "tamlin/bitstream/mp3utils.h"

namespace tamlin {
namespace {

constexpr std::size_t kHeaderSize = 4;

enum Version { Mpeg25, Reserved, Mpeg2, Mpeg1 };

constexpr int kMpeg1Bitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2Bitrates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
// The rows follow the values of Version; the empty one keeps the place of Reserved.
constexpr int kSampleRatesByVersion[][3] = {
    {11025, 12000, 8000},
    {},
    {22050, 24000, 16000},
    {44100, 48000, 32000},
};

struct Fields
{
    std::uint32_t word;

    bool hasSync() const { return word >= 0xFFE00000; }
    unsigned version() const { return (word >> 19) & 3; }
    bool isLayer3() const { return ((word >> 17) & 3) == 1; }
    unsigned bitrateIndex() const { return (word >> 12) & 15; }
    unsigned sampleRateIndex() const { return (word >> 10) & 3; }
    int padding() const { return int(word >> 9) & 1; }
    bool isMono() const { return ((word >> 6) & 3) == 3; }
};

} // namespace

bool CMP3Utils::isFrameHeader(std::uint32_t word)
{
    const Fields fields{word};
    return fields.hasSync() && fields.isLayer3() && fields.version() != Reserved
           && fields.bitrateIndex() != 15 && fields.sampleRateIndex() != 3;
}

std::optional<CMP3Utils::Header> CMP3Utils::parseHeader(std::uint32_t word)
{
    const Fields fields{word};
    // Keeps the table lookups below in range: the bitrate index is now 1 to 14 and the sample rate
    // index 0 to 2.
    if (!isFrameHeader(word) || fields.bitrateIndex() == 0)
        return std::nullopt;

    Header header;
    header.isMpeg1 = fields.version() == Mpeg1;
    header.bitrate = (header.isMpeg1 ? kMpeg1Bitrates : kMpeg2Bitrates)[fields.bitrateIndex()];
    header.sampleRate = kSampleRatesByVersion[fields.version()][fields.sampleRateIndex()];
    header.channels = fields.isMono() ? 1 : 2;
    // For MPEG-1 at 128 kbit/s and 44100 Hz, 144 * 128 * 1000 / 44100 gives 417 bytes, or 418 with
    // padding.
    header.frameLength =
        header.samplesPerFrame() / 8 * header.bitrate * 1000 / header.sampleRate + fields.padding();
    return header;
}

std::optional<std::size_t> CMP3Utils::findHeader(ByteView window, bool checkConsistency)
{
    if (window.size() <= kHeaderSize)
        return std::nullopt;

    for (std::size_t offset = 0; offset + kHeaderSize <= window.size(); ++offset) {
        const auto header = parseHeader(ByteReader(window.subspan(offset)).u32());
        if (!header)
            continue;
        // A new object holds sample rate 0, which no parsed header has, so a search with the check
        // succeeds only after one without it.
        if (checkConsistency
            && (header->sampleRate != m_header.sampleRate
                || header->channels != m_header.channels)) {
            continue;
        }
        m_header = *header;
        return offset;
    }
    return std::nullopt;
}

} // namespace tamlin
