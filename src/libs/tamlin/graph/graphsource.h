#pragma once

#include "mediagraph/source.h"
#include "tamlin/graph/graphutilities.h"

namespace tamlin {

class ChunkPool;
class GraphSourcePin;
class IComponent;
class IFormatCapability;
struct Chunk;

/// How the engine's producer is asked for its chunks.
struct ChunkPuller
{
    /// A filled chunk; null when the stream has stopped.
    std::function<Chunk*(MediaKind)> pull;
    std::function<void()> rewind;
};

/// The source filter that turns the engine's PCM and RGB24 chunks into samples.
class GraphSource : public mg::CSource, public mg::IMediaSeeking, public mg::IAMPushSource
{
public:
    explicit GraphSource(IComponent* component);

    /// The pin for an audio or a video format.
    mg::CBaseOutputPin& createPin(const IFormatCapability& format);

    /// The chunks are pulled through `puller`, and given back to `stream`.
    void setChunkStream(ChunkPuller puller, ChunkPool* stream);
    Chunk* pullChunk(MediaKind kind) const { return m_puller.pull(kind); }
    ChunkPool* chunkStream() const { return m_stream; }
    IComponent* component() const { return m_component; }
    mg::Time seekPosition() const { return m_seekPosition; }

    mg::Status Pause() override;
    void Stop() override;

    std::uint32_t GetCapabilities() const override;
    /// That of the shortest stream.
    std::optional<mg::Time> GetDuration() const override;
    /// That of the stream that lags behind.
    std::optional<mg::Time> GetCurrentPosition() const override;
    /// The producer moves by itself; the pins only wait for its next sync point.
    mg::Status SetPositions(mg::Time position) override;

    mg::Time GetLatency() const override { return 3 * mg::kSecond; }
    std::uint32_t GetPushSourceFlags() const override { return kNotLive; }
    void SetStreamOffset(mg::Time offset) override { m_streamOffset = offset; }
    mg::Time GetStreamOffset() const override { return m_streamOffset; }

private:
    IComponent* m_component;
    std::vector<GraphSourcePin*> m_pins;
    ChunkPuller m_puller;
    ChunkPool* m_stream = nullptr;
    mg::Time m_seekPosition = 0;
    mg::Time m_streamOffset = 0;
};

} // namespace tamlin
