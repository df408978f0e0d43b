#pragma once

#include "mediagraph/source.h"
#include "tamlin/base/ilogger.h"
#include "tamlin/graph/graphutilities.h"

#include <memory>

namespace tamlin {

class ChunkPool;
class GraphSourcePin;
class IAudioFormatCapability;
class IComponent;
class IVideoFormatCapability;
struct Chunk;

/// How the engine's producer is asked for its chunks.
struct ChunkPuller
{
    /// A filled chunk; null when the stream has stopped.
    std::function<Chunk*(MediaKind)> pull;
    std::function<void()> rewind;
};

/// The source filter that turns the engine's PCM and RGB24 chunks into samples.
class GraphSource : public mg::CSource,
                    public mg::IMediaSeeking,
                    public mg::IAMPushSource,
                    public ILogger
{
public:
    GraphSource();
    /// Null when the filter cannot be had.
    static std::shared_ptr<GraphSource> createInstance();

    mg::CBaseOutputPin& createAudioPin(const IAudioFormatCapability& format);
    mg::CBaseOutputPin& createVideoPin(const IVideoFormatCapability& format);

    /// The chunks are pulled through `puller`...
    void setChunkPuller(ChunkPuller puller) { m_puller = std::move(puller); }
    /// ...and given back to `stream`.
    void setChunkStream(ChunkPool* stream) { m_stream = stream; }
    Chunk* pullChunk(MediaKind kind) const { return m_puller.pull(kind); }
    ChunkPool* chunkStream() const { return m_stream; }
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
    std::vector<GraphSourcePin*> m_pins;
    ChunkPuller m_puller;
    ChunkPool* m_stream = nullptr;
    mg::Time m_seekPosition = 0;
    mg::Time m_streamOffset = 0;
};

} // namespace tamlin
