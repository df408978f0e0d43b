/*
 * Ties a renderer's samples to the graph's clock. startStreaming tells the clock to expect this
 * renderer, and the first wait reports it ready. process notes each sample's end before rendering,
 * so that finish can wait for it: after a last sample from 2.00 s to 2.04 s, completion is
 * reported at 2.04 s.
 */
#include "mediafilters/filters/renderer.h"

#include <utility>

namespace mediafilters {

Renderer::Renderer(const Guid& classId)
    : StreamFilter(classId, FilterRole::Renderer)
{}

void Renderer::markReady()
{
    ReferenceClock* clock = GetSyncSource();
    // The clock is told once a run, however often a renderer waits.
    if (!std::exchange(m_isReady, true) && clock)
        clock->markReady(this);
}

bool Renderer::waitUntil(Time time, std::stop_token stop)
{
    // Comes before the wait, since the clock may not set off until this renderer is ready.
    markReady();
    const ReferenceClock* clock = GetSyncSource();
    return !clock || clock->waitUntil(time, stop);
}

Status Renderer::startStreaming()
{
    m_isReady = false;
    m_end = 0;
    if (ReferenceClock* clock = GetSyncSource())
        clock->expect(this);
    return kOk;
}

Status Renderer::process(const SamplePtr& sample, std::stop_token stop)
{
    m_end = sample->stop;
    return render(sample, stop);
}

Status Renderer::finish(std::stop_token stop)
{
    if (!waitUntil(m_end, stop))
        return kFalse;
    reportCompletion();
    return kOk;
}

SilentRenderer::SilentRenderer()
    : Renderer(Guid())
{}

Status SilentRenderer::render(const SamplePtr& sample, std::stop_token stop)
{
    return waitUntil(sample->start.value_or(0), stop) ? kOk : kFalse;
}

NullRenderer::NullRenderer(const Guid& classId)
    : StreamFilter(classId, FilterRole::Renderer)
{}

Status NullRenderer::finish(std::stop_token)
{
    reportCompletion();
    return kOk;
}

} // namespace mediafilters
