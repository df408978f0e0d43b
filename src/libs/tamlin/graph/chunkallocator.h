#pragma once

#include "tamlin/graph/graphutilities.h"
#include "tamlin/process/chunk.h"

#include <utility>

namespace tamlin {

class GraphConnector;

/// A media sample that is also the buffer of a chunk, so that it reaches the engine uncopied.
class ChunkMediaSample : public mg::CMediaSample, public ChunkDataResource
{
public:
    explicit ChunkMediaSample(std::span<std::uint8_t> buffer);

    /// The chunk that was reserved for this sample, until it is taken for delivery.
    void attachChunk(Chunk* chunk) { m_chunk = chunk; }
    Chunk* takeChunk() { return std::exchange(m_chunk, nullptr); }

    /// Keeps the sample, which `self` refers to, from its allocator until the chunk comes back.
    void holdForEngine(mg::SamplePtr self) { m_held = std::move(self); }
    void release() override;

private:
    Chunk* m_chunk = nullptr;
    mg::SamplePtr m_held;
};

/// An allocator whose samples are the buffers of the engine's chunks of one kind.
class MemAllocator : public mg::CMemAllocator
{
public:
    MemAllocator(GraphConnector& owner, MediaKind kind);

    mg::Status SetProperties(const mg::AllocatorProperties& request) override;
    /// Waits for a free chunk. When the stream has ended, the sample comes without one.
    mg::Status GetBuffer(mg::SamplePtr& sample, std::stop_token stop) override;

private:
    std::unique_ptr<mg::CMediaSample> createSample(std::span<std::uint8_t> buffer) override;
    Chunk* reserveChunk(std::stop_token stop) const;

    GraphConnector& m_owner;
    MediaKind m_kind;
};

} // namespace tamlin
