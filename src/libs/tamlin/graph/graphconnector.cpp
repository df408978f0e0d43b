/*
 * Ends a filter graph in a renderer that passes its samples to the engine as chunks. Each pin's
 * allocator works with the connector, which registers buffers with the module and reserves free
 * chunks from the stream. receive() takes the chunk out of an arriving sample, fills in time and
 * size and posts it. The stream has to be set before the graph is active and stay the same until
 * it stops.
 */
#include "tamlin/graph/graphconnector.h"

#include "tamlin/process/chunkpool.h"
#include "tamlin/process/module.h"

namespace tamlin {
namespace {

constexpr Guid kClassId = Guid::of("{25E75A1D-8465-415F-B7B0-D686538B7491}");
constexpr std::chrono::milliseconds kStopCheckInterval(50);

} // namespace

FilterInputPin::FilterInputPin(GraphConnector& owner, MediaKind kind)
    : CBaseInputPin(owner, kind == MediaKind::Audio ? "Raw audio" : "Raw video")
    , m_owner(owner)
    , m_kind(kind)
    , m_allocator(std::make_shared<MemAllocator>(owner, kind))
{}

// Exactly one format for each kind is accepted, so upstream has to deliver PCM or RGB24.
mg::Status FilterInputPin::CheckMediaType(const mg::MediaType& type) const
{
    const bool isAudio = m_kind == MediaKind::Audio;
    const Guid majorType = isAudio ? mg::majortypes::kAudio : mg::majortypes::kVideo;
    const Guid subtype = isAudio ? mg::subtypes::kPcm : mg::subtypes::kRgb24;
    return type.majorType == majorType && type.subtype == subtype ? mg::kOk : mg::kTypeNotAccepted;
}

mg::Status FilterInputPin::process(const mg::SamplePtr& sample, std::stop_token)
{
    return m_kind == MediaKind::Audio ? m_owner.receiveAudio(sample) : m_owner.receiveVideo(sample);
}

mg::Status FilterInputPin::finish(std::stop_token stop)
{
    // Otherwise the run could be over before the engine has seen a short clip's only frames.
    ChunkPool* stream = m_owner.chunkStream();
    // Waits in short intervals so that a stop request is noticed between them. A stop returns
    // without the event below; with no stream there is nothing to wait for.
    while (stream && !stream->waitUntilConsumed(kStopCheckInterval)) {
        if (stop.stop_requested())
            return mg::kFalse;
    }
    m_owner.NotifyEvent({mg::EventCode::UserAbort});
    return mg::kOk;
}

GraphConnector::GraphConnector(Module& module)
    : CBaseFilter(kClassId, mg::FilterRole::Renderer)
    , m_module(module)
{}

FilterInputPin& GraphConnector::createPin(MediaKind kind)
{
    return addPin<FilterInputPin>(*this, kind);
}

void GraphConnector::setChunkStream(ChunkPool* stream)
{
    // Drained through the old pointer, before it is overwritten. Replacing one stream by another
    // does not drain.
    if (m_stream && !stream)
        m_stream->drain();
    m_stream = stream;
}

void GraphConnector::registerAudioResource(ChunkDataResource& resource)
{
    m_module.addAudioResource(&resource);
}

void GraphConnector::registerVideoResource(ChunkDataResource& resource)
{
    m_module.addVideoResource(&resource);
}

Chunk* GraphConnector::reserveAudioChunk()
{
    // Without a stream there is nothing to wait on, so the result is null at once.
    return m_stream ? m_stream->takeFreeAudioChunk() : nullptr;
}

Chunk* GraphConnector::reserveVideoChunk()
{
    return m_stream ? m_stream->takeFreeVideoChunk() : nullptr;
}

mg::Status GraphConnector::receiveAudio(const mg::SamplePtr& sample)
{
    return receive(MediaKind::Audio, sample);
}

mg::Status GraphConnector::receiveVideo(const mg::SamplePtr& sample)
{
    return receive(MediaKind::Video, sample);
}

mg::Status GraphConnector::receive(MediaKind kind, const mg::SamplePtr& sample)
{
    // The cast gives null for a sample of another class. That case and a sample without a chunk
    // both report completion and return kFalse.
    auto* own = dynamic_cast<ChunkMediaSample*>(sample.get());
    Chunk* chunk = own ? own->takeChunk() : nullptr;
    if (!chunk) {
        reportCompletion();
        return mg::kFalse;
    }

    m_lastSampleTime = sample->start.value_or(0);
    ChunkPart& part = chunk->part(kind);
    // A sample without a start time counts as 0, and the division drops fractions of a
    // millisecond.
    part.time = std::uint32_t(sample->start.value_or(0) / mg::kMillisecond);
    part.size = std::uint32_t(sample->length);

    // Must precede post(): from then on the engine may read the chunk, whose data lies in this
    // sample's buffer.
    own->holdForEngine(sample);
    // An empty audio chunk goes back to the stream unposted, while an empty video chunk is still
    // posted. m_stream is used unchecked, which relies on it not being changed while the graph is
    // active.
    if (kind == MediaKind::Audio && part.size == 0)
        m_stream->release(chunk);
    else
        m_stream->post(chunk);
    return mg::kOk;
}

} // namespace tamlin
