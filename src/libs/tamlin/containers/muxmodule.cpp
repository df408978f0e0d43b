/*
 * Holds what the container modules share: the content description, the end flags, a chunk with its
 * two buffers, and access to the bytes of the file. fillChunks() asks the derived class for the
 * next units and describes them in the module's own chunk, which the next call overwrites. Once an
 * end flag is set, that kind is no longer read until the flag is cleared, as restart() does.
 */
#include "tamlin/containers/muxmodule.h"

#include "tamlin/base/exception.h"
#include "tamlin/io/mcuio.h"

namespace tamlin {
namespace {

constexpr std::int64_t kReadAhead = 64 * 1024;

/// Replaces the buffer when the unit size has changed.
std::span<std::uint8_t> allocateBuffer(ChunkDataResource& resource, std::int32_t unitSize)
{
    // A negative unit size counts as zero.
    const auto size = std::size_t(std::max(0, unitSize));
    if (resource.size() != size)
        resource.allocate(size);
    return {resource.data(), size};
}

} // namespace

MuxModule::MuxModule(const char* name, mcuIO& io, const ContentDescription* content)
    : ILogger(name, io.component())
    , m_io(io)
    , m_writing(content != nullptr)
{
    // The chunk points to the resource objects rather than to their memory, so a buffer can be
    // replaced later without touching these pointers.
    m_chunk.audio.resource = &m_audioData;
    m_chunk.video.resource = &m_videoData;
    if (content) {
        m_content = *content;
        return;
    }
    if (io.mode() == mcuIO::Mode::Write)
        throw FatalException("MuxModule: opening READ with output mode io");
    m_content.container.size = io.length();
}

void MuxModule::close()
{
    m_io.close();
}

void MuxModule::restart()
{
    // reset() may describe the file anew and overwrite sizes taken by applyChunkSizes(). With the
    // MP4 parser, an AAC setting of 10 frames per unit would fall back to 1, so the values are
    // saved here and put back afterwards.
    const std::int32_t audioUnitSize = m_content.audio.unitSize;
    const std::int32_t framesPerUnit = m_content.audio.framesPerUnit;
    const std::int32_t videoUnitSize = m_content.video.unitSize;

    m_io.rewind();
    m_audioEnded = false;
    m_videoEnded = false;
    reset();

    m_content.audio.unitSize = audioUnitSize;
    m_content.audio.framesPerUnit = framesPerUnit;
    m_content.video.unitSize = videoUnitSize;
}

void MuxModule::applyChunkSizes(const ContentInfo& sizes)
{
    if (sizes.kind() != ContentInfo::Kind::WorkingCopy)
        return;
    m_content.audio.unitSize = sizes.audio.unitSize;
    m_content.audio.framesPerUnit = sizes.audio.framesPerUnit;
    m_content.video.unitSize = sizes.video.unitSize;
}

Chunk* MuxModule::fillChunks(const Chunk& request)
{
    // Only the states are cleared. Size and time of a part that is not filled remain from an
    // earlier call, so the state has to be checked first.
    m_chunk.audio.state = 0;
    m_chunk.video.state = 0;
    if (m_content.hasAudio && request.audio.isUsed())
        fillAudio();
    if (m_content.hasVideo && request.video.isUsed())
        fillVideo();
    return &m_chunk;
}

MuxModule::VideoUnit MuxModule::getNextVideoUnit(std::span<std::uint8_t>)
{
    return {};
}

void MuxModule::putNextVideoUnit(ByteView, std::uint32_t, bool)
{
    throwNotImplemented();
}

ByteView MuxModule::bytesAt(std::int64_t position, std::size_t count)
{
    if (position >= m_io.length())
        return {};

    m_io.clearMark();
    // The buffer must be able to hold the whole request, or a refill could not complete it. A
    // request for 10 bytes still makes room for 65536, one for 100000 makes room for 100000.
    m_io.ensureCapacity(std::max(kReadAhead, std::int64_t(count)));
    if (m_io.skip(position - m_io.position()) < std::int64_t(count)) {
        m_io.setMark();
        m_io.refill();
        m_io.clearMark();
    }
    const std::int64_t size = std::min(m_io.available(), std::int64_t(count));
    // If the position was not reached, nothing is returned rather than bytes from another place.
    if (size <= 0 || m_io.position() != position)
        return {};
    return {m_io.bytePointer(0, size), std::size_t(size)};
}

void MuxModule::writeBytes(ByteView bytes)
{
    m_io.writeBytes(bytes.data(), std::ssize(bytes));
}

void MuxModule::throwNotImplemented()
{
    throw NotSupportedException("Not Implemented");
}

std::span<std::uint8_t> MuxModule::allocateAudioBuffer(std::int32_t unitSize)
{
    return allocateBuffer(m_audioData, unitSize);
}

std::span<std::uint8_t> MuxModule::allocateVideoBuffer(std::int32_t unitSize)
{
    return allocateBuffer(m_videoData, unitSize);
}

void MuxModule::fillAudio()
{
    AudioUnit unit;
    if (!m_audioEnded)
        unit = getNextAudioUnit(allocateAudioBuffer(m_content.audio.unitSize));
    // The flag is tested after the read because the read may set it. The final frames then arrive
    // together with the state Last, and later calls give Last with a size of zero.
    m_chunk.audio.state = m_audioEnded ? ChunkPart::Last : ChunkPart::Unit;
    m_chunk.audio.size = std::uint32_t(unit.length);
    m_chunk.audio.frameCount = std::uint32_t(unit.frameCount);
    m_chunk.audio.time = unit.time;
}

void MuxModule::fillVideo()
{
    VideoUnit unit;
    if (!m_videoEnded)
        unit = getNextVideoUnit(allocateVideoBuffer(m_content.video.unitSize));
    m_chunk.video.state = m_videoEnded ? ChunkPart::Last : ChunkPart::Unit;
    m_chunk.video.size = std::uint32_t(unit.length);
    m_chunk.video.time = unit.time;
}

} // namespace tamlin
