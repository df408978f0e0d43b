/*
 * Feeds a graph from the engine's chunk streams. The graph's state drives the stream: leaving the
 * stopped state rewinds the puller and starts the stream, and a stop ends it after the filter
 * itself has stopped. Questions about time are put to the pins, and the smallest answer counts for
 * the whole filter.
 */
#include "tamlin/graph/graphsource.h"

#include "mediagraph/guardedcall.h"
#include "tamlin/graph/graphsourcepin.h"
#include "tamlin/process/chunkpool.h"

#include <algorithm>

namespace tamlin {
namespace {

constexpr Guid kClassId = Guid::of("{45DBA6C4-BE3A-4830-92E8-1C32383C2915}");

mg::Time least(const std::vector<GraphSourcePin*>& pins, mg::Time (GraphSourcePin::*time)() const)
{
    // Pins at 2000 and 1500 give 1500. Without pins there is no minimum to take, so the answer is
    // 0.
    return pins.empty() ? 0 : (std::ranges::min(pins, {}, time)->*time)();
}

} // namespace

GraphSource::GraphSource()
    : CSource(kClassId)
    , ILogger("GraphSource")
{}

std::shared_ptr<GraphSource> GraphSource::createInstance()
{
    try {
        return std::make_shared<GraphSource>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

mg::CBaseOutputPin& GraphSource::createAudioPin(const IAudioFormatCapability& format)
{
    m_pins.push_back(&addPin<GraphSourceAudioPin>(*this, format));
    return *m_pins.back();
}

mg::CBaseOutputPin& GraphSource::createVideoPin(const IVideoFormatCapability& format)
{
    m_pins.push_back(&addPin<GraphSourceVideoPin>(*this, format));
    return *m_pins.back();
}

mg::Status GraphSource::Pause()
{
    // A pause of a running graph fails this test, so the stream keeps its place and is not
    // rewound.
    const bool followsAStop = state() == mg::State::Stopped && m_stream && !m_stream->isStreaming();
    const mg::Status restarted = mg::guardedCall([&] {
        if (followsAStop) {
            m_puller.rewind();
            m_stream->start();
        }
        return mg::kOk;
    });
    // After a failed restart the base class is not called, and the caller gets the failure.
    return mg::failed(restarted) ? restarted : CSource::Pause();
}

void GraphSource::Stop()
{
    CSource::Stop();
    if (m_stream)
        m_stream->stop(false);
}

std::uint32_t GraphSource::GetCapabilities() const
{
    using namespace mg::seeking;
    return kSource | kCanGetDuration | kCanGetCurrentPosition | kCanSeekAbsolute;
}

std::optional<mg::Time> GraphSource::GetDuration() const
{
    return least(m_pins, &GraphSourcePin::duration);
}

std::optional<mg::Time> GraphSource::GetCurrentPosition() const
{
    return least(m_pins, &GraphSourcePin::lastChunkTime);
}

mg::Status GraphSource::SetPositions(mg::Time position)
{
    restartStreams([&] { m_seekPosition = position; });
    return mg::kOk;
}

} // namespace tamlin
