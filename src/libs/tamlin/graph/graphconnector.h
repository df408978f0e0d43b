#pragma once

#include "tamlin/graph/chunkallocator.h"

namespace tamlin {

class Module;

/// The input of the GraphConnector for PCM or for RGB24.
class FilterInputPin : public mg::CBaseInputPin
{
public:
    FilterInputPin(GraphConnector& owner, MediaKind kind);

    mg::Status CheckMediaType(const mg::MediaType& type) const override;
    std::shared_ptr<mg::CMemAllocator> GetAllocator() override { return m_allocator; }
    /// Commits at once, since the engine needs the buffers before the graph runs.
    mg::Status NotifyAllocator(mg::CMemAllocator& allocator) override { return allocator.Commit(); }

    std::size_t getBufferSize() const { return m_allocator->GetProperties().size; }

private:
    mg::Status process(const mg::SamplePtr& sample, std::stop_token stop) override;
    mg::Status finish(std::stop_token stop) override;

    GraphConnector& m_owner;
    MediaKind m_kind;
    std::shared_ptr<MemAllocator> m_allocator;
};

/// The renderer that hands a graph's samples to the engine as chunks, without copying them.
class GraphConnector : public mg::CBaseFilter, public mg::IMediaSeeking
{
public:
    /// The buffers become the chunks of `module`.
    explicit GraphConnector(Module& module);

    FilterInputPin& createAudioPin() { return createPin(MediaKind::Audio); }
    FilterInputPin& createVideoPin() { return createPin(MediaKind::Video); }

    /// Not while the graph is active. Null takes back what the stream has queued.
    void setChunkStream(ChunkPool* stream);
    ChunkPool* chunkStream() const { return m_stream; }

    /// A sample's buffer becomes one of the module's chunk buffers.
    void registerAudioResource(ChunkDataResource& resource);
    void registerVideoResource(ChunkDataResource& resource);
    /// Wait for a free chunk of the stream; null once it ends.
    Chunk* reserveAudioChunk();
    Chunk* reserveVideoChunk();

    mg::Status receiveAudio(const mg::SamplePtr& sample);
    mg::Status receiveVideo(const mg::SamplePtr& sample);

    std::uint32_t GetCapabilities() const override { return mg::seeking::kCanGetCurrentPosition; }
    /// The time of the last sample, also while the graph is stopped.
    std::optional<mg::Time> GetCurrentPosition() const override { return m_lastSampleTime; }

private:
    FilterInputPin& createPin(MediaKind kind);
    mg::Status receive(MediaKind kind, const mg::SamplePtr& sample);

    Module& m_module;
    ChunkPool* m_stream = nullptr;
    std::atomic<mg::Time> m_lastSampleTime = 0;
};

} // namespace tamlin
