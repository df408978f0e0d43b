#include "tamlin/containers/mp3mux.h"

#include "tamlin/base/exception.h"
#include "tamlin/bitstream/mp3utils.h"
#include "tamlin/io/mcuio.h"

namespace tamlin {
namespace {

constexpr std::size_t kSearchWindow = 1024;
constexpr int kBitsPerReportedKilobit = 1024;

} // namespace

MP3_Mux::MP3_Mux(mcuIO& io, const ContentDescription* content)
    : MuxModule("MP3_Mux", io, content)
{
    if (isWriting())
        return;
    log(kLogInfo, "Preparing MP3 Parser (info only)");
    prepareRead();
    log(kLogInfo, "Recognized as MP3 stream");
}

void MP3_Mux::prepareRead()
{
    CMP3Utils utils;
    std::int64_t position = io().dataStart();
    const ByteView start = bytesAt(position, kSearchWindow);
    if (start.size() < kSearchWindow || !utils.findHeader(start))
        throw NotSupportedException("MP3_Mux: no header sync");
    const CMP3Utils::Header first = utils.header();

    std::uint64_t frameCount = 0;
    int highestBitrate = first.bitrate;
    while (const auto offset = utils.findHeader(bytesAt(position, kSearchWindow))) {
        ++frameCount;
        highestBitrate = std::max(highestBitrate, utils.header().bitrate);
        position += std::int64_t(*offset) + utils.header().frameLength;
    }

    AudioDescription& audio = m_content.audio;
    audio.unitSize = first.frameLength;
    audio.samplerate = first.sampleRate;
    audio.channels = first.channels;
    audio.codecName = first.isMpeg1 ? u"MPEG-1 Layer-3 Audio" : u"MPEG-2 Layer-3 Audio";
    audio.duration = std::uint32_t(frameCount * first.samplesPerFrame() * 1000 / first.sampleRate);
    audio.vbr = highestBitrate > first.bitrate;
    audio.bitrate = highestBitrate * kBitsPerReportedKilobit;
    m_content.hasAudio = true;
}

} // namespace tamlin
