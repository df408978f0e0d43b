#include "tamlin/containers/amrmux.h"

#include "tamlin/base/exception.h"
#include "tamlin/io/mcuio.h"

#include <array>

namespace tamlin {
namespace {

constexpr std::uint32_t kFrameMilliseconds = 20;
constexpr std::size_t kLargestFrame = 61;

struct Variant
{
    FourCC format;
    std::string_view magic;
    int samplerate;
    std::array<std::size_t, 16> frameSizes; ///< by frame type, with the header byte; 0 is invalid
};

constexpr Variant kVariants[] = {
    {TAMLIN_FOURCC_KAVREL_AMR,
     "#!AMR\n",
     8000,
     {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1}},
    {TAMLIN_FOURCC_KAVREL_AMRWB,
     "#!AMR-WB\n",
     16000,
     {18, 24, 33, 37, 41, 47, 51, 59, 61, 6, 0, 0, 0, 0, 1, 1}},
};

const Variant* variantOf(FourCC format)
{
    const Variant* variant = std::ranges::find(kVariants, format, &Variant::format);
    return variant == std::end(kVariants) ? nullptr : variant;
}

} // namespace

AMR_Mux::AMR_Mux(mcuIO& io, const ContentDescription* content)
    : MuxModule("AMR_Mux", io, content)
{
    if (isWriting()) {
        log(kLogInfo, "Preparing AMR Composer");
        prepareWrite();
    } else {
        log(kLogInfo, "Preparing AMR Parser");
        prepareRead();
        log(kLogInfo, "Recognized as AMR stream");
    }
}

void AMR_Mux::seek(std::uint32_t milliseconds)
{
    const std::size_t frame =
        (std::size_t(milliseconds) + kFrameMilliseconds - 1) / kFrameMilliseconds;
    if (frame < m_framePositions.size()) {
        m_nextFrame = frame;
        m_audioEnded = false;
    }
}

MuxModule::AudioUnit AMR_Mux::getNextAudioUnit(std::span<std::uint8_t> buffer)
{
    AudioUnit unit{.time = std::uint32_t(m_nextFrame * kFrameMilliseconds)};
    for (; unit.frameCount < m_content.audio.framesPerUnit; ++unit.frameCount, ++m_nextFrame) {
        if (m_nextFrame == m_framePositions.size()) {
            m_audioEnded = true;
            break;
        }
        const ByteView frame = frameAt(m_framePositions[m_nextFrame]);
        if (unit.length + frame.size() > buffer.size())
            throw NotSupportedException("AMR_Mux::getNextFrame: buffer unitsize too short");
        std::ranges::copy(frame, buffer.subspan(unit.length).begin());
        unit.length += frame.size();
    }
    return unit;
}

void AMR_Mux::putNextAudioUnit(ByteView unit, int, std::uint32_t)
{
    writeBytes(unit);
}

void AMR_Mux::reset()
{
    m_nextFrame = 0;
    if (isWriting())
        prepareWrite();
}

void AMR_Mux::prepareRead()
{
    const Variant* variant = std::ranges::find_if(kVariants, [this](const Variant& candidate) {
        return startsWith(bytesAt(io().dataStart(), candidate.magic.size()), candidate.magic);
    });
    if (variant == std::end(kVariants))
        throw NotSupportedException("AMR_Mux::prepareRead: bad file header");

    AudioDescription& audio = m_content.audio;
    audio.format = variant->format;
    audio.samplerate = variant->samplerate;
    audio.channels = 1;
    audio.bitsPerSample = 16;
    audio.blockAlign = 2;
    audio.averageBytesPerSecond = 2 * audio.samplerate;

    const std::size_t frameCount = countFrames(io().dataStart() + std::ssize(variant->magic));
    audio.duration = std::uint32_t(frameCount * kFrameMilliseconds);
    m_content.hasAudio = true;
}

std::size_t AMR_Mux::countFrames(std::int64_t firstFrame)
{
    m_framePositions.clear();
    std::int64_t position = firstFrame;
    while (const std::int64_t size = std::ssize(frameAt(position))) {
        m_framePositions.push_back(position);
        position += size;
    }
    return m_framePositions.size();
}

void AMR_Mux::prepareWrite()
{
    const Variant* variant = variantOf(m_content.audio.format);
    if (!variant)
        throw NotSupportedException("MR_Mux::prepareWrite: bad format");
    writeBytes(bytesOf(variant->magic));
}

ByteView AMR_Mux::frameAt(std::int64_t position)
{
    const ByteView bytes = bytesAt(position, kLargestFrame);
    if (bytes.empty())
        return {};

    const std::size_t size = variantOf(m_content.audio.format)->frameSizes[(bytes[0] >> 3) & 15];
    if (size == 0)
        throw NotSupportedException("AMR_Mux::getNextFrame: bad frame type");
    if (size > bytes.size())
        throw NotSupportedException("AMR_Mux::getNextFrame: bad file");
    return bytes.first(size);
}

} // namespace tamlin
