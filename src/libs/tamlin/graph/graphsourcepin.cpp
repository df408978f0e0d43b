/*
 * Moves the engine's chunks into the samples of a streaming graph. A pin's thread fetches a chunk
 * through the owning GraphSource, copies its part for this kind into the sample, gives the chunk
 * back to the pool and may then wait until the sample is nearly due. The audio and video pins
 * differ in how many buffers they ask for and how they stamp the times. A run begins with
 * OnThreadStartPlay, which sets the segment start that the sample times are counted from.
 */
#include "tamlin/graph/graphsourcepin.h"

#include "tamlin/base/logger.h"
#include "tamlin/process/chunkpool.h"

#include <algorithm>
#include <utility>

namespace tamlin {
namespace {

/// Gives the renderers time to get going.
constexpr mg::Time kSampleOffset = 100 * mg::kMillisecond;
constexpr mg::Time kBufferedAudio = 2 * mg::kSecond;
constexpr mg::Time kBufferedVideo = 250 * mg::kMillisecond;

std::int64_t bytesPerSecondOf(const IAudioFormatCapability& format)
{
    // Widened to 64 bits before the multiplication, and at least 1 because the callers divide by
    // it. A block of 4 bytes at 44100 Hz gives 176400.
    return std::max<std::int64_t>(std::int64_t(format.getBlockAlign()) * format.getSamplerate(), 1);
}

/// In whole milliseconds, and at least one.
mg::Time frameTimeOf(const IVideoFormatCapability& format)
{
    // A rate of 0 counts as 1. 30 frames a second give 1000 / 30 = 33 ms, and rates above 1000
    // give 1 ms.
    return std::max(1000 / std::max(format.getFramerate(), 1), 1) * mg::kMillisecond;
}

mg::MediaType typeOf(const IAudioFormatCapability& format)
{
    mg::WaveFormat wave;
    wave.formatTag = TAMLIN_FOURCC_WAVE_PCM;
    wave.channels = std::uint16_t(format.getChannels());
    wave.samplesPerSecond = std::uint32_t(format.getSamplerate());
    wave.bitsPerSample = std::uint16_t(format.getBitDepth());
    wave.blockAlign = std::uint16_t(format.getBlockAlign());
    wave.averageBytesPerSecond = wave.blockAlign * wave.samplesPerSecond;
    return mg::MediaType::audio(mg::subtypes::kPcm, wave);
}

mg::MediaType typeOf(const IVideoFormatCapability& format)
{
    mg::VideoInfo info;
    info.averageTimePerFrame = frameTimeOf(format);
    info.width = format.getWidth();
    info.height = -format.getHeight(); // The top row comes first.
    info.bitCount = std::uint16_t(format.getBitDepth());
    info.imageSize = std::uint32_t(format.getUnitSize());
    return mg::MediaType::video(mg::subtypes::kRgb24, info);
}

} // namespace

GraphSourcePin::GraphSourcePin(GraphSource& owner, MediaKind kind, const IFormatCapability& format,
                               mg::MediaType type, Buffering buffering)
    : CSourceStream(owner, "Out")
    , m_owner(owner)
    , m_kind(kind)
    , m_type(std::move(type))
    , m_unitSize(std::size_t(std::max(format.getUnitSize(), 0)))
    , m_duration(format.getDuration() * mg::kMillisecond)
    , m_buffering(buffering)
{}

mg::Status GraphSourcePin::DecideBufferSize(mg::CMemAllocator& allocator)
{
    const mg::Status status =
        allocator.SetProperties({.count = m_buffering.count, .size = m_unitSize});
    if (mg::failed(status))
        return status;
    // An allocator can succeed and still settle on smaller buffers, in which a whole chunk would
    // not fit.
    return allocator.GetProperties().size < m_unitSize ? mg::kFailed : mg::kOk;
}

mg::Status GraphSourcePin::OnThreadCreate()
{
    if (!m_owner.chunkStream())
        return mg::kUnexpected;
    m_owner.chunkStream()->setClock(this);
    Logger::registerThread(m_owner.component(),
                           m_kind == MediaKind::Audio ? u"AudioThr" : u"VideoThr");
    return mg::kOk;
}

mg::Status GraphSourcePin::OnThreadStartPlay(std::stop_token)
{
    // Makes pullDeliverableChunk wait for a sync point and FillBuffer mark the first sample as a
    // discontinuity.
    m_discontinuityPending = true;
    m_noMoreData = false;
    m_segmentStart = m_owner.seekPosition();
    connectedInput()->NewSegment(m_segmentStart);
    return mg::kOk;
}

void GraphSourcePin::OnThreadDestroy()
{
    m_owner.chunkStream()->setClock(nullptr);
    Logger::unregisterThread();
    m_segmentStart = 0;
    m_lastChunkTime = 0;
}

mg::Status GraphSourcePin::FillBuffer(mg::CMediaSample& sample, std::stop_token stop)
{
    Chunk* chunk = m_endOfStream || m_noMoreData ? nullptr : pullDeliverableChunk(stop);
    if (!chunk) {
        m_noMoreData = true;
        // The producer ends this way only when it has failed.
        return m_endOfStream ? mg::kFailed : mg::kFalse;
    }

    const ChunkPart& part = chunk->part(m_kind);
    // A terminating chunk is still delivered; the next call then ends the stream. `part` refers
    // into the chunk, so everything is read from it before the release.
    m_noMoreData = part.isTerminating();
    const mg::Status status = copy(part, sample);
    m_owner.chunkStream()->release(chunk);
    if (status != mg::kOk)
        return status;

    sample.discontinuity = std::exchange(m_discontinuityPending, false);
    // The first sample after a start goes out without waiting. Its time was set by stamp, which
    // copy has called.
    if (!sample.discontinuity)
        keepPace(*sample.start, stop);
    return mg::kOk;
}

/// After a start or a seek, what comes before the next sync point is dropped.
Chunk* GraphSourcePin::pullDeliverableChunk(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        Chunk* chunk = m_owner.pullChunk(m_kind);
        if (!chunk)
            break;

        // A copy, since the part's state is still needed after the chunk has been given back.
        const ChunkPart part = chunk->part(m_kind);
        if (part.hasData() && (!m_discontinuityPending || (part.state & ChunkPart::SyncPoint)))
            return chunk;
        m_owner.chunkStream()->release(chunk);
        if (!part.hasData()) {
            m_endOfStream = part.state == ChunkPart::EndOfStream;
            break;
        }
    }
    return nullptr;
}

mg::Status GraphSourcePin::copy(const ChunkPart& part, mg::CMediaSample& sample)
{
    if (sample.buffer().size() < part.size)
        return mg::kBufferOverflow;

    std::copy_n(part.resource->data(), part.size, sample.buffer().begin());
    part.resource->endAccess();
    m_lastChunkTime = part.time * mg::kMillisecond;
    stamp(sample, part);
    return mg::kOk;
}

mg::Time GraphSourcePin::startOf(const ChunkPart& part) const
{
    // With a segment start of 4 s, a chunk at 5000 ms starts at 1 s + 100 ms = 1100 ms.
    return part.time * mg::kMillisecond - m_segmentStart + kSampleOffset;
}

/// Stays at most the buffers' worth of time ahead of the clock.
void GraphSourcePin::keepPace(mg::Time sampleStart, std::stop_token stop) const
{
    // One buffer is left out of the count, but the lead is at least one buffer's time. 21 buffers
    // of 100 ms give a lead of 2 s.
    const mg::Time lead =
        mg::Time(std::max<std::size_t>(m_buffering.count - 1, 1)) * m_buffering.timeOfEach;
    const mg::ReferenceClock* clock = m_owner.GetSyncSource();
    if (clock && sampleStart - lead > clock->GetTime())
        clock->waitUntil(sampleStart - lead, stop);
}

GraphSourceAudioPin::GraphSourceAudioPin(GraphSource& owner, const IAudioFormatCapability& format)
    : GraphSourcePin(owner, MediaKind::Audio, format, typeOf(format), bufferingFor(format))
    , m_bytesPerSecond(bytesPerSecondOf(format))
{}

GraphSourcePin::Buffering GraphSourceAudioPin::bufferingFor(const IAudioFormatCapability& format)
{
    // 17640 bytes at 176400 bytes a second last 100 ms, which makes 2000 / 100 + 1 = 21 buffers.
    // The lower bound of 1 ms keeps the next division from dividing by zero.
    const mg::Time chunkTime =
        std::max(format.getUnitSize() * mg::kSecond / bytesPerSecondOf(format), mg::kMillisecond);
    return {std::size_t(kBufferedAudio / chunkTime + 1), chunkTime};
}

IChunkStreamer::ClockTime GraphSourceAudioPin::currentTime()
{
    return {std::uint32_t(lastChunkTime() / mg::kMillisecond), ClockState::Running};
}

void GraphSourceAudioPin::stamp(mg::CMediaSample& sample, const ChunkPart& part)
{
    // Audio that lies more than the offset before the segment start moves that start to itself, so
    // it begins at 100 ms instead of a negative time. The samples after it are counted from the
    // moved start too.
    if (startOf(part) < 0)
        m_segmentStart = part.time * mg::kMillisecond;
    sample.length = part.size;
    sample.start = startOf(part);
    sample.stop = *sample.start + part.size * mg::kSecond / m_bytesPerSecond;
}

GraphSourceVideoPin::GraphSourceVideoPin(GraphSource& owner, const IVideoFormatCapability& format)
    : GraphSourcePin(owner, MediaKind::Video, format, typeOf(format), bufferingFor(format))
    , m_frameTime(frameTimeOf(format))
{}

GraphSourcePin::Buffering GraphSourceVideoPin::bufferingFor(const IVideoFormatCapability& format)
{
    // One buffer is filled while the filters downstream still hold another.
    const mg::Time frameTime = frameTimeOf(format);
    // At 30 frames a second this is 250 / 33 + 1 = 8 buffers; at 1 frame a second the sum is 1, so
    // the minimum of 2 applies.
    return {std::size_t(std::max<mg::Time>(kBufferedVideo / frameTime + 1, 2)), frameTime};
}

void GraphSourceVideoPin::stamp(mg::CMediaSample& sample, const ChunkPart& part)
{
    sample.start = startOf(part);
    sample.stop = *sample.start + m_frameTime;
}

} // namespace tamlin
