/*
 * Drives connected filters through stopped, paused and running, seeks their sources and decides
 * when a run is complete. Run and Stop both go through Pause, so a start from Stopped posts
 * StateChange for Paused and then for Running. The control mutex covers the filter list and the
 * transitions, and is recursive because these methods call each other. Completion has its own run
 * mutex: setRendererEnded records each connected renderer, and postCompletionIfDue posts Complete
 * when all have ended and the graph may complete. Locks nest in the order control, run, event
 * queue.
 */
#include "mediagraph/filtergraph.h"

#include "mediagraph/filterlibrary.h"

#include <algorithm>
#include <utility>

namespace mediagraph {
namespace {

/// The number of connections on the longest way from `filter` to an end of the graph.
int distanceToEnd(const CBaseFilter& filter)
{
    // For source, decoder and renderer in a row this gives 2, 1 and 0. The recursion ends only
    // because connections form no cycle.
    int distance = 0;
    for (const CBaseOutputPin* pin : filter.outputPins()) {
        if (const CBasePin* next = pin->ConnectedTo())
            distance = std::max(distance, 1 + distanceToEnd(next->filter()));
    }
    return distance;
}

bool isConnectedRenderer(const CBaseFilter& filter)
{
    return filter.role() == FilterRole::Renderer
           && std::ranges::any_of(filter.inputPins(), &CBasePin::ConnectedTo);
}

} // namespace

FilterGraph::FilterGraph() = default;

FilterGraph::~FilterGraph()
{
    // RemoveFilter refuses while the graph is not stopped, and the loop below would then never
    // empty the list.
    Stop();
    while (!m_filters.empty())
        RemoveFilter(*m_filters.back());
}

template<typename Interface>
std::vector<Interface*> FilterGraph::filtersOffering() const
{
    std::vector<Interface*> found;
    for (const FilterPtr& filter : m_filters) {
        if (auto* offered = dynamic_cast<Interface*>(filter.get()))
            found.push_back(offered);
    }
    return found;
}

Status FilterGraph::AddFilter(FilterPtr filter, std::string name)
{
    const std::lock_guard lock(m_controlMutex);
    if (!filter)
        return kNullPointer;
    // A filter belongs to one graph at a time; RemoveFilter clears this pointer again.
    if (filter->m_graph)
        return kInvalidArgument;
    if (m_state != State::Stopped)
        return kNotStopped;
    filter->m_graph = this;
    filter->m_name = std::move(name);
    m_filters.push_back(std::move(filter));
    return kOk;
}

Status FilterGraph::RemoveFilter(CBaseFilter& filter)
{
    const std::lock_guard lock(m_controlMutex);
    const auto found = std::ranges::find(m_filters, &filter, &FilterPtr::get);
    if (found == m_filters.end())
        return kNotFound;
    if (m_state != State::Stopped)
        return kNotStopped;
    // Connections are cut while the graph still holds the filter, because the erase below may drop
    // its last reference. A caller without its own reference must not use the filter afterwards.
    for (CBasePin* pin : filter.EnumPins())
        pin->Disconnect();
    filter.m_graph = nullptr;
    m_filters.erase(found);
    return kOk;
}

Status FilterGraph::AddSourceFilter(const std::filesystem::path& file, std::string name,
                                    FilterPtr& source, const CancelCheck& isCancelled)
{
    // Loading can be slow, so it runs before AddFilter takes the control mutex. The caller's
    // pointer changes only when both steps succeed.
    FilterPtr created;
    Status status = loadFileSource(file, created, isCancelled);
    if (!failed(status))
        status = AddFilter(created, std::move(name));
    if (!failed(status))
        source = std::move(created);
    return status;
}

void FilterGraph::Run()
{
    const std::lock_guard lock(m_controlMutex);
    if (m_state == State::Running)
        return;
    // From Stopped this also resets the completion records; from Paused it returns at once.
    Pause();
    for (CBaseFilter* filter : downstreamFirst())
        filter->Run();
    m_clock.setRunning(true);
    enterState(State::Running);
    // Comes last so that Complete cannot be queued ahead of the change to Running, even if every
    // renderer has already ended.
    allowCompletion(true);
}

void FilterGraph::Pause()
{
    const std::lock_guard lock(m_controlMutex);
    if (m_state == State::Paused)
        return;
    if (m_state == State::Stopped)
        beginRun();
    // A renderer that ends from here on is still recorded, and the next Run posts the completion.
    allowCompletion(false);
    m_clock.setRunning(false);
    pauseFilters();
    enterState(State::Paused);
}

void FilterGraph::Stop()
{
    const std::lock_guard lock(m_controlMutex);
    if (m_state == State::Stopped)
        return;
    Pause();

    // Both answers are needed before the filters stop and seekSources rewinds the clock. A graph
    // with a file sink goes back to 0 wherever it was.
    const bool startsOver = hasEnded() || !filtersOffering<IFileSinkFilter>().empty();
    const Time nextStart = startsOver ? 0 : GetCurrentPosition();
    for (CBaseFilter* filter : downstreamFirst())
        filter->Stop();
    seekSources(nextStart);
    enterState(State::Stopped);
}

bool FilterGraph::canSeekAbsolute() const
{
    const std::lock_guard lock(m_controlMutex);
    return !seekableSources().empty();
}

Status FilterGraph::SetPositions(Time position)
{
    const std::lock_guard lock(m_controlMutex);
    if (!canSeekAbsolute())
        return kNotImplemented;
    // A stopped graph may be sought even if it writes a file.
    if (m_state != State::Stopped && !filtersOffering<IFileSinkFilter>().empty())
        return kNotStopped;

    // Completion is barred before the old event is withdrawn; otherwise a renderer's thread could
    // post another in between, and the reader would take it for the end after the seek.
    allowCompletion(false);
    m_events.withdraw(EventCode::Complete);
    m_clock.setRunning(false);
    const Status status = seekSources(position);

    const bool running = m_state == State::Running;
    m_clock.setRunning(running);
    allowCompletion(running);
    return status;
}

Time FilterGraph::GetCurrentPosition() const
{
    const std::lock_guard lock(m_controlMutex);
    // Clock time counts from the last seek, and a negative reading counts as 0. The shortest known
    // duration caps the sum: a start at 5 s plus 2 s on the clock gives 6 s in a 6 s file. An
    // unknown or zero duration sets no cap.
    Time position = m_startPosition + std::max<Time>(0, m_clock.GetTime());
    for (const IMediaSeeking* source : seekableSources()) {
        if (const Time duration = source->GetDuration().value_or(0); duration > 0)
            position = std::min(position, duration);
    }
    return position;
}

Status FilterGraph::put_Volume(int volume)
{
    const std::lock_guard lock(m_controlMutex);
    const auto renderers = filtersOffering<IBasicAudio>();
    for (IBasicAudio* renderer : renderers)
        renderer->put_Volume(volume);
    return renderers.empty() ? kNotImplemented : kOk;
}

Status FilterGraph::put_Owner(platform::IVideoSurface* surface)
{
    const std::lock_guard lock(m_controlMutex);
    const auto renderers = filtersOffering<IVideoWindow>();
    for (IVideoWindow* renderer : renderers)
        renderer->put_Owner(surface);
    return renderers.empty() ? kNoInterface : kOk;
}

std::vector<IMediaSeeking*> FilterGraph::seekableSources() const
{
    auto sources = filtersOffering<IMediaSeeking>();
    // Offering the interface is not enough, since writers use it too, just to report progress.
    std::erase_if(sources, [](const IMediaSeeking* source) {
        return !(source->GetCapabilities() & seeking::kCanSeekAbsolute);
    });
    return sources;
}

std::vector<CBaseFilter*> FilterGraph::downstreamFirst() const
{
    auto filters = filtersOffering<CBaseFilter>();
    // Ascending distance puts renderers ahead of what feeds them; the stable sort keeps filters at
    // equal distance in the order they were added.
    std::ranges::stable_sort(filters, {}, [](CBaseFilter* f) { return distanceToEnd(*f); });
    return filters;
}

void FilterGraph::enterState(State state)
{
    m_state = state;
    m_events.post({EventCode::StateChange, std::int32_t(state)});
}

void FilterGraph::pauseFilters()
{
    // A failure does not end the loop, so the remaining filters are paused too; abort reports just
    // the first one.
    for (CBaseFilter* filter : downstreamFirst()) {
        if (const Status status = filter->Pause(); failed(status))
            abort(status);
    }
}

Status FilterGraph::seekSources(Time position)
{
    // The clock restarts together with the start position because GetCurrentPosition adds the two.
    m_clock.rewind();
    m_startPosition = position;
    for (IMediaSeeking* source : seekableSources()) {
        if (const Status status = source->SetPositions(position); failed(status))
            return status;
    }
    return kOk;
}

void FilterGraph::beginRun()
{
    const std::lock_guard lock(m_runMutex);
    // Only connected renderers are awaited, so one that gets no data cannot hold up the end. With
    // none at all the map stays empty, all_of is true, and Complete is posted as soon as Run
    // allows it.
    m_rendererEnded.clear();
    for (const FilterPtr& filter : m_filters) {
        if (isConnectedRenderer(*filter))
            m_rendererEnded[filter.get()] = false;
    }
    m_completionPosted = false;
    m_aborted = false;
}

void FilterGraph::allowCompletion(bool allowed)
{
    const std::lock_guard lock(m_runMutex);
    m_mayComplete = allowed;
    postCompletionIfDue();
}

bool FilterGraph::hasEnded()
{
    const std::lock_guard lock(m_runMutex);
    return m_completionPosted;
}

void FilterGraph::setRendererEnded(const CBaseFilter& renderer, bool ended)
{
    const std::lock_guard lock(m_runMutex);
    const auto found = m_rendererEnded.find(&renderer);
    if (found == m_rendererEnded.end())
        return;
    found->second = ended;
    // A renderer that is no longer ended, as after a seek, clears the flag so that Complete can be
    // posted again.
    m_completionPosted = m_completionPosted && ended;
    postCompletionIfDue();
}

void FilterGraph::postCompletionIfDue()
{
    // The caller holds the run mutex. The exchange stands last so that the flag is set only when
    // the other conditions hold, which keeps a second Complete from following the first.
    const bool allEnded =
        std::ranges::all_of(m_rendererEnded, [](const auto& entry) { return entry.second; });
    if (allEnded && m_mayComplete && !m_aborted && !std::exchange(m_completionPosted, true))
        m_events.post({EventCode::Complete});
}

void FilterGraph::abort(Status failure)
{
    const std::lock_guard lock(m_runMutex);
    // Later failures in the same run post nothing, and the flag also bars Complete until beginRun
    // clears it.
    if (!std::exchange(m_aborted, true))
        m_events.post({EventCode::ErrorAbort, failure == kDiskFull ? kDiskFullParameter : failure});
}

} // namespace mediagraph
