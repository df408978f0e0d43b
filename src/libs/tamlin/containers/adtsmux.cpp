#include "tamlin/containers/adtsmux.h"

#include "tamlin/base/exception.h"
#include "tamlin/io/mcuio.h"

namespace tamlin {
namespace {

constexpr FourCC kFormatsByProfile[] = {TAMLIN_FOURCC_KAVREL_AAC_MAIN, TAMLIN_FOURCC_KAVREL_AAC_LC,
                                        TAMLIN_FOURCC_KAVREL_AAC_SSR, TAMLIN_FOURCC_KAVREL_AAC_LTP};
constexpr int kHighestSampleRate = 48000;
constexpr std::uint64_t kSamplesPerBlock = 1024;

constexpr std::size_t kSyncSearchLength = 4096;
constexpr int kLongestSyncFrame = 1024;
constexpr std::size_t kBytesToFindSync = 28;
constexpr std::size_t kBytesToKeepSync = 16;

/// A zero byte, then the location with its terminator, padded to an even length.
Bytes customDataFor(const std::u16string& location)
{
    ByteWriter data(ByteOrder::LittleEndian);
    data.u8(0);
    for (const char16_t unit : location)
        data.u16(unit);
    return data.zeros(3).take();
}

} // namespace

ADTS_Mux::ADTS_Mux(mcuIO& io, const ContentDescription* content)
    : MuxModule("ADTS_Mux", io, content)
{
    if (isWriting()) {
        log(kLogInfo, "Preparing ADTS Composer");
        return;
    }
    log(kLogInfo, "Preparing ADTS Parser");
    if (!prepareRead())
        throw NotSupportedException("ADTS_Mux: Unable to synchronize with stream");
    log(kLogInfo, "Recognized as ADTS stream");
}

void ADTS_Mux::seek(std::uint32_t milliseconds)
{
    const auto frame =
        std::ranges::lower_bound(m_frames, std::uint64_t(milliseconds) * 1000, {}, &Frame::time);
    if (frame != m_frames.end()) {
        m_nextFrame = frame - m_frames.begin();
        m_audioEnded = false;
    }
}

MuxModule::AudioUnit ADTS_Mux::getNextAudioUnit(std::span<std::uint8_t> buffer)
{
    AudioUnit unit;
    try {
        while (unit.frameCount < m_content.audio.framesPerUnit) {
            if (m_nextFrame == m_frames.size()) {
                m_audioEnded = true;
                break;
            }
            const Frame& frame = m_frames[m_nextFrame++];
            if (unit.frameCount == 0)
                unit.time = std::uint32_t(frame.time / 1000);
            unit.length += copyPayload(frame, buffer.subspan(unit.length));
            unit.frameCount += frame.header.rawDataBlocks();
        }
    } catch (const OutOfResourceException& failure) {
        log(kLogDetail, "OutOfResourceException filling next audio chunk : %s", failure.message());
        m_audioEnded = true;
    }
    return unit;
}

void ADTS_Mux::putNextAudioUnit(ByteView unit, int, std::uint32_t)
{
    writeBytes(unit);
}

bool ADTS_Mux::prepareRead()
{
    const std::optional<Frame> first = findSync(io().dataStart());
    if (!first)
        return false;

    AudioDescription& audio = m_content.audio;
    audio.format = kFormatsByProfile[first->header.profile()];
    audio.channels = first->header.channels();
    audio.samplerate = first->header.sampleRate();
    if (audio.samplerate == 0 || audio.samplerate > kHighestSampleRate || audio.channels == 0) {
        log(kLogInfo, "#E#  malformat waveinfo");
        return false;
    }

    audio.framesPerUnit = 1;
    audio.bitsPerSample = 16;
    audio.blockAlign = 2 * audio.channels;
    audio.averageBytesPerSecond = audio.samplerate * audio.blockAlign;
    audio.customData = customDataFor(io().location());
    indexFrames(*first);
    m_content.hasAudio = true;
    return true;
}

/// The next frame that is followed by another one of the same stream.
std::optional<ADTS_Mux::Frame> ADTS_Mux::findSync(std::int64_t position)
{
    const ByteView bytes =
        bytesAt(position, kSyncSearchLength + kLongestSyncFrame + AdtsHeader::kSize);
    if (bytes.size() < kBytesToFindSync)
        return std::nullopt;

    for (std::size_t offset = 0; offset < std::min(bytes.size(), kSyncSearchLength);) {
        const auto header = AdtsHeader::parse(bytes.subspan(offset));
        if (!header || header->frameLength() > kLongestSyncFrame) {
            ++offset;
            continue;
        }
        const std::size_t next = offset + header->frameLength();
        if (next < bytes.size() && header->matches(bytes.subspan(next)))
            return Frame{position + std::int64_t(offset), *header};
        offset = next;
    }
    return std::nullopt;
}

std::optional<ADTS_Mux::Frame> ADTS_Mux::ensureSync(std::int64_t position,
                                                    const AdtsHeader& reference)
{
    const ByteView bytes = bytesAt(position, kBytesToKeepSync);
    if (bytes.size() < kBytesToKeepSync)
        return std::nullopt;
    if (const auto header = AdtsHeader::parse(bytes); header && reference.matches(bytes))
        return Frame{position, *header};
    return findSync(position);
}

void ADTS_Mux::indexFrames(const Frame& first)
{
    AudioDescription& audio = m_content.audio;
    const std::uint64_t blockPeriod = kSamplesPerBlock * 1000000 / audio.samplerate;
    std::uint64_t time = 0;
    std::uint64_t totalBytes = 0;

    for (std::optional<Frame> frame = first; frame;) {
        const AdtsHeader header = frame->header;
        m_frames.push_back({frame->position, header, time});
        time += blockPeriod * header.rawDataBlocks();
        totalBytes += header.frameLength();
        audio.unitSize = std::max(audio.unitSize, header.frameLength());
        frame = ensureSync(frame->position + header.frameLength(), header);
    }

    audio.duration = std::uint32_t(time / 1000);
    audio.bitrate = audio.duration == 0 ? 0 : std::int32_t(totalBytes * 8000 / audio.duration);
}

std::size_t ADTS_Mux::copyPayload(const Frame& frame, std::span<std::uint8_t> room)
{
    const std::size_t size = frame.header.frameLength() - frame.header.headerLength();
    if (size > room.size())
        throw OutOfResourceException("ADTS_Mux::Local Audio Buffer overflow");
    const ByteView payload = bytesAt(frame.position + frame.header.headerLength(), size);
    if (payload.size() < size)
        throw OutOfResourceException("ADTS_Mux::Local Audio Copy failure");
    std::ranges::copy(payload, room.begin());
    return size;
}

} // namespace tamlin
