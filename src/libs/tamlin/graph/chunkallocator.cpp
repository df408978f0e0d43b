/*
 * Hands out media samples whose memory is the buffer of an engine chunk. GetBuffer() first
 * reserves a chunk, then takes the sample paired with it, and ties the two together in the
 * reference it returns. If that reference is dropped before the chunk has been taken for delivery,
 * the chunk goes back to its owner.
 */
#include "tamlin/graph/chunkallocator.h"

#include "tamlin/graph/graphconnector.h"
#include "tamlin/process/chunkpool.h"

namespace tamlin {
namespace {

constexpr std::size_t kFewestBuffers = 6;

/// A reference to `sample` that gives its chunk back when it is dropped undelivered.
mg::SamplePtr withChunk(mg::SamplePtr sample, Chunk* chunk)
{
    auto* pointer = static_cast<ChunkMediaSample*>(sample.get());
    pointer->attachChunk(chunk);
    // The deleter owns the original reference, so the sample stays taken for as long as the new
    // reference lives.
    return {pointer, [sample = std::move(sample)](ChunkMediaSample* dropped) mutable {
                Chunk* undelivered = dropped->takeChunk();
                // The sample goes back before the chunk does, because whoever reserves the chunk
                // next will ask for this same sample.
                sample.reset();
                if (undelivered)
                    undelivered->owner->release(undelivered);
            }};
}

} // namespace

ChunkMediaSample::ChunkMediaSample(std::span<std::uint8_t> buffer)
    : CMediaSample(buffer)
{
    attach(buffer.data(), buffer.size());
}

void ChunkMediaSample::release()
{
    // The last reference may take this very object with it.
    const mg::SamplePtr self = std::move(m_held);
}

MemAllocator::MemAllocator(GraphConnector& owner, MediaKind kind)
    : m_owner(owner)
    , m_kind(kind)
{}

mg::Status MemAllocator::SetProperties(const mg::AllocatorProperties& request)
{
    if (request.alignment != 1)
        return mg::kBadAlignment;
    mg::AllocatorProperties granted = request;
    // A request for 2 buffers is granted 6, while one for 10 keeps its 10.
    granted.count = std::max(request.count, kFewestBuffers);
    return CMemAllocator::SetProperties(granted);
}

mg::Status MemAllocator::GetBuffer(mg::SamplePtr& sample, std::stop_token stop)
{
    if (!isCommitted())
        return mg::kNotCommitted;

    Chunk* chunk = reserveChunk(stop);
    // Without a chunk there is no paired sample, and a null pointer is passed on.
    auto* paired = chunk ? dynamic_cast<ChunkMediaSample*>(chunk->part(m_kind).resource) : nullptr;
    mg::SamplePtr taken = takeFreeSample(paired);
    if (!taken) {
        // The chunk was reserved above and has no sample to carry it, so it must be given back
        // here or it would stay reserved.
        if (chunk)
            chunk->owner->release(chunk);
        return mg::kTimedOut;
    }
    sample = withChunk(std::move(taken), chunk);
    return mg::kOk;
}

Chunk* MemAllocator::reserveChunk(std::stop_token stop) const
{
    ChunkPool* pool = m_owner.chunkStream();
    if (!pool)
        return nullptr;
    // Giving back what is queued is what ends the wait when the graph stops.
    const std::stop_callback unblock(stop, [pool] { pool->drain(); });
    return m_kind == MediaKind::Video ? m_owner.reserveVideoChunk() : m_owner.reserveAudioChunk();
}

std::unique_ptr<mg::CMediaSample> MemAllocator::createSample(std::span<std::uint8_t> buffer)
{
    // Registering the sample as a chunk resource is what lets GetBuffer() find it again through
    // the chunk's part.
    auto sample = std::make_unique<ChunkMediaSample>(buffer);
    if (m_kind == MediaKind::Video)
        m_owner.registerVideoResource(*sample);
    else
        m_owner.registerAudioResource(*sample);
    return sample;
}

} // namespace tamlin
