/*
 * Declares the output pins that feed the graph from the engine's chunks. The base pin does the
 * pulling, copying and pacing, while a subclass supplies the sample times through stamp and the
 * buffer count through the base constructor. The flags and the segment start are set anew or
 * changed as the pin's thread runs.
 */
#pragma once

#include "tamlin/capabilities/iformatcapability.h"
#include "tamlin/graph/graphsource.h"
#include "tamlin/process/chunk.h"
#include "tamlin/process/ichunkstreamer.h"

namespace tamlin {

/// Pulls the chunks of one kind and copies them into samples, a little ahead of the clock.
class GraphSourcePin : public mg::CSourceStream, public IChunkStreamer
{
public:
    std::vector<mg::MediaType> EnumMediaTypes() const override { return {m_type}; }
    std::optional<mg::Time> GetDuration() const override { return m_duration; }

    mg::Time duration() const { return m_duration; }
    mg::Time lastChunkTime() const { return m_lastChunkTime; }

    bool waitForEnd() override { return true; }

protected:
    struct Buffering
    {
        // Number of buffers asked of the allocator, which also sets how far keepPace runs ahead.
        std::size_t count;
        mg::Time timeOfEach;
    };

    GraphSourcePin(GraphSource& owner, MediaKind kind, const IFormatCapability& format,
                   mg::MediaType type, Buffering buffering);

    /// Sets the sample's length and times.
    virtual void stamp(mg::CMediaSample& sample, const ChunkPart& part) = 0;
    mg::Time startOf(const ChunkPart& part) const;

    // Stream time that the sample times are counted from. OnThreadStartPlay sets it to the seek
    // position, and the audio pin may move it.
    mg::Time m_segmentStart = 0;

private:
    mg::Status DecideBufferSize(mg::CMemAllocator& allocator) override;
    mg::Status OnThreadCreate() override;
    mg::Status OnThreadStartPlay(std::stop_token stop) override;
    mg::Status FillBuffer(mg::CMediaSample& sample, std::stop_token stop) override;
    void OnThreadDestroy() override;

    Chunk* pullDeliverableChunk(std::stop_token stop);
    mg::Status copy(const ChunkPart& part, mg::CMediaSample& sample);
    void keepPace(mg::Time sampleStart, std::stop_token stop) const;

    GraphSource& m_owner;
    MediaKind m_kind;
    mg::MediaType m_type;
    std::size_t m_unitSize;
    mg::Time m_duration;
    Buffering m_buffering;

    // Set by an empty part whose state is exactly EndOfStream; FillBuffer then fails instead of
    // ending normally.
    bool m_endOfStream = false;
    bool m_noMoreData = false;
    bool m_discontinuityPending = false;
    // Written by copy on the pin's thread; atomic for readers on other threads.
    std::atomic<mg::Time> m_lastChunkTime = 0;
};

class GraphSourceAudioPin : public GraphSourcePin
{
public:
    GraphSourceAudioPin(GraphSource& owner, const IAudioFormatCapability& format);

    ClockTime currentTime() override;

private:
    static Buffering bufferingFor(const IAudioFormatCapability& format);
    void stamp(mg::CMediaSample& sample, const ChunkPart& part) override;

    // At least 1, since stamp divides by it.
    std::int64_t m_bytesPerSecond;
};

class GraphSourceVideoPin : public GraphSourcePin
{
public:
    GraphSourceVideoPin(GraphSource& owner, const IVideoFormatCapability& format);

private:
    static Buffering bufferingFor(const IVideoFormatCapability& format);
    void stamp(mg::CMediaSample& sample, const ChunkPart& part) override;

    mg::Time m_frameTime;
};

} // namespace tamlin
