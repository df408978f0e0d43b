/*
 * Runs a graph on behalf of its clients and reports back what it does. Client calls change the
 * graph's state under one mutex, while an event thread reads the graph's events and, when none
 * come, ticks to refresh position and progress. The two sides meet in the status, guarded by a
 * second mutex, and in the signal that stop() waits for. init() has to come before a start, since
 * it supplies the graph and the thread; releaseGraph() ends the run and the thread before it lets
 * the graph go.
 */
#include "tamlin/graph/graphmodulecontrol.h"

#include "tamlin/base/exception.h"
#include "tamlin/parameters/parameterset.h"

#include <algorithm>
#include <utility>

namespace tamlin {
namespace {

using namespace std::chrono_literals;

constexpr auto kTickInterval = 100ms;
constexpr auto kLongestWaitForEnd = 20s;
constexpr unsigned kFullVolume = 100;

std::int32_t inMilliseconds(mg::Time time)
{
    // Fractions are cut off, and 32 bits of milliseconds last for about 24 days.
    return std::int32_t(time / mg::kMillisecond);
}

/// In hundredths of a decibel: the percentages span 50 dB.
int attenuation(unsigned percent)
{
    // 100 gives 0, 50 gives -2500 and 1 gives -4950. 0 is set apart, as the formula would give
    // -5000, which is quiet but not silent.
    return percent == 0 ? mg::IBasicAudio::kSilence : int(percent) * 50 - 5000;
}

} // namespace

GraphModuleControl::GraphModuleControl()
    : ILogger("GraphModuleControl")
{}

GraphModuleControl::~GraphModuleControl()
{
    releaseGraph();
}

void GraphModuleControl::init(std::shared_ptr<mg::FilterGraph> graph, Mode mode,
                              ParameterSet* progress, IComponent* component,
                              std::u16string threadName)
{
    // An earlier event thread must be gone before the members it uses are replaced.
    releaseGraph();
    setComponent(component);
    m_graph = std::move(graph);
    m_mode = mode;
    m_progress = progress;
    // A requested stop cannot be taken back, so each thread gets a fresh source.
    m_terminate = {};
    m_eventThread =
        std::make_unique<EngineThread>(std::move(threadName), component, [this] { eventLoop(); });
}

void GraphModuleControl::releaseGraph()
{
    if (!m_graph)
        return;

    // The event thread reads m_graph without a lock, so it has to end before the pointer is
    // cleared.
    stopEventThread();
    m_graph->put_Owner(nullptr);
    m_positionSource = nullptr;
    m_stopPosition = 0;
    // getStatus() reads m_graph under the status mutex, and the calls that move the graph read it
    // under the other, so clearing it takes both.
    const std::scoped_lock lock(m_controlMutex, m_statusMutex);
    m_graph.reset();
}

void GraphModuleControl::stopEventThread()
{
    // The event thread deals with what the stop has queued, and then ends.
    stopGraph();
    m_terminate.request_stop();
    m_eventThread.reset();
    m_threadStarted = false;
}

void GraphModuleControl::attachVideoWindow(platform::IVideoSurface* surface)
{
    if (mg::failed(setupVideoWindow(m_graph.get(), surface)))
        throw FatalException("DirectShow: failure");
}

mg::Status GraphModuleControl::setupVideoWindow(mg::FilterGraph* window,
                                                platform::IVideoSurface* owner)
{
    if (!window || !owner)
        return mg::kNullPointer;
    return window->put_Owner(owner);
}

void GraphModuleControl::setVolume(unsigned percent)
{
    if (!m_graph || m_volume == percent)
        return;
    m_volume = std::min(percent, kFullVolume);
    if (mg::failed(m_graph->put_Volume(attenuation(*m_volume))))
        log(kLogInfo, "Setting Volume in GraphModuleControl failed");
}

void GraphModuleControl::setSeekingFilter(mg::CBaseFilter* filter)
{
    // A filter without IMediaSeeking gives null as well, and the position then comes from the
    // graph.
    m_positionSource = dynamic_cast<mg::IMediaSeeking*>(filter);
}

void GraphModuleControl::setStopPosition(std::int64_t milliseconds)
{
    m_stopPosition = milliseconds * mg::kMillisecond;
    // By the next tick a fast conversion is seconds further, so the writer makes the cut itself.
    if (mg::IMediaSeeking* writer = m_positionSource)
        writer->SetStopPosition(m_stopPosition);
}

bool GraphModuleControl::isSeekable() const
{
    // Takes no lock, because seek() calls this with m_controlMutex held, and that mutex is not
    // recursive.
    return m_graph && m_graph->canSeekAbsolute();
}

bool GraphModuleControl::getStatus(int& status)
{
    const std::lock_guard lock(m_statusMutex);
    // The graph may be running before the event thread has handled the change, so its own state
    // goes before the stored status.
    if (m_graph && m_graph->GetState() == mg::State::Running)
        m_status = IMMCU::STATUS_RUNNING;
    status = m_status;
    return true;
}

bool GraphModuleControl::start()
{
    run();
    return true;
}

/// A run that has ended by now, however short it was, is not begun anew.
void GraphModuleControl::play()
{
    const std::lock_guard lock(m_controlMutex);
    if (m_graph && m_graph->GetState() == mg::State::Paused)
        m_graph->Run();
}

void GraphModuleControl::run()
{
    const std::lock_guard lock(m_controlMutex);
    if (!m_graph)
        return;
    // The first run after init() starts the thread, and later runs find it going.
    if (!std::exchange(m_threadStarted, true))
        m_eventThread->start();
    m_graph->Run();
}

bool GraphModuleControl::pause()
{
    const std::lock_guard lock(m_controlMutex);
    if (m_graph && m_graph->GetState() == mg::State::Running)
        m_graph->Pause();
    return true;
}

void GraphModuleControl::stop()
{
    // The wait lasts until the event thread has handled the stop, so that thread must not call
    // this itself. A graph that was stopped already is not waited for, as there is no new stop to
    // report.
    if (stopGraph())
        m_stopped.wait(kLongestWaitForEnd);
    if (m_mode == Mode::Playback)
        seek(0);
}

bool GraphModuleControl::stopGraph()
{
    const std::lock_guard lock(m_controlMutex);
    if (!m_graph || m_graph->GetState() == mg::State::Stopped)
        return false;
    m_seekPending = false; // Or a seek during a pause would hide the stop from the client.
    // This comes before Stop(), since the event thread may signal before Stop() returns, and a
    // later reset would lose that signal.
    m_stopped.reset();
    m_graph->Stop();
    return true;
}

void GraphModuleControl::seek(int milliseconds)
{
    const std::lock_guard lock(m_controlMutex);
    if (!isSeekable()) {
        log(kLogInfo, "seek error: No IMediaSeeking handle.");
        return;
    }
    // A seek in a pause mutes the notices of state changes until the graph runs again or is
    // stopped.
    m_seekPending = m_graph->GetState() == mg::State::Paused;
    m_graph->SetPositions(std::max(milliseconds, 0) * mg::kMillisecond);
}

bool GraphModuleControl::waitForEnd()
{
    std::unique_lock lock(m_statusMutex);
    const auto hasEnded = [this] { return m_status == IMMCU::STATUS_STOPPED; };
    if (m_statusChanged.wait_for(lock, kLongestWaitForEnd, hasEnded))
        return true;
    log(kLogError, "Graph seems to be left in wrong state");
    return false;
}

void GraphModuleControl::eventLoop()
{
    const std::stop_token terminate = m_terminate.get_token();
    while (true) {
        const auto event = m_graph->events().GetEvent(kTickInterval, terminate);
        if (event)
            handle(*event);
        else if (terminate.stop_requested())
            return;
        else if (status() == IMMCU::STATUS_RUNNING)
            tick();
    }
}

void GraphModuleControl::tick()
{
    // Read once, as a client may change it during the tick.
    const mg::Time stopPosition = m_stopPosition;
    if (m_progress && stopPosition > 0)
        m_progress->setInteger(u"crop", inMilliseconds(stopPosition));
    refreshPosition();
    notifyProgress();

    // With a stop position of 5000 ms, a position of 5000 ms goes on and one of 5100 ms ends the
    // run. stopGraph() does not wait, whereas stop() would make this thread wait for itself.
    if (m_mode == Mode::Conversion && stopPosition > 0 && m_position > stopPosition) {
        log(kLogInfo, "Stopping conversion at %d (%d)", inMilliseconds(stopPosition),
            inMilliseconds(m_position));
        stopGraph();
    }
}

void GraphModuleControl::handle(const mg::Event& event)
{
    log(kLogInfo, "IMediaControl event: %#x (%d, %d)", event.code, event.parameter, 0);
    switch (event.code) {
    case mg::EventCode::Complete:
        return complete();
    case mg::EventCode::ErrorAbort:
        // The error is posted before abort() sets the stopped status, which wakes waitForEnd().
        reportAbort(event.parameter);
        return abort();
    case mg::EventCode::UserAbort:
        return abort();
    case mg::EventCode::StateChange:
        return enterGraphState(mg::State(event.parameter));
    case mg::EventCode::Notice:
        return log(kLogWarning, "%s", event.text);
    }
}

void GraphModuleControl::complete()
{
    // Taken before the stop, so that clients are told the position at which the run ended.
    refreshPosition();
    stopGraph();
    // Clients are notified while the status says complete. The stopped status follows, and only
    // that one releases waitForEnd().
    setStatus(IMMCU::STATUS_COMPLETE);
    notifyProgress();
    setStatus(IMMCU::STATUS_STOPPED);
}

void GraphModuleControl::reportAbort(std::int32_t reason)
{
    if (reason == mg::kDiskFullParameter) {
        postError(IMMCU::ERROR_OUTOFRESOURCE,
                  u"DirectShow operation was aborted because of an error (disk full)");
    } else {
        postError(IMMCU::ERROR_FATAL, u"DirectShow operation was aborted because of an error");
    }
}

void GraphModuleControl::abort()
{
    stopGraph();
    setStatus(IMMCU::STATUS_STOPPED);
    notifyProgress();
}

void GraphModuleControl::enterGraphState(mg::State state)
{
    const mg::State previous = std::exchange(m_reportedState, state);
    if (state == mg::State::Running) {
        // A pause leaves the status alone, so a resumed run is not announced as starting again.
        if (status() == IMMCU::STATUS_STOPPED && m_position == 0) {
            setStatus(IMMCU::STATUS_STARTING);
            notifyProgress();
        }
        setStatus(IMMCU::STATUS_RUNNING);
    } else if (state == mg::State::Stopped) {
        setStatus(IMMCU::STATUS_STOPPED);
        m_position = 0;
    }

    // On the way from stopped to running there is nothing to tell yet.
    const bool isStarting = previous == mg::State::Stopped && state == mg::State::Paused;
    if (!m_seekPending && !isStarting)
        notifyProgress();

    // This comes last, so that the running state after a seek in a pause is still muted above, and
    // so that the signal for stop() finds status and position already settled.
    if (state == mg::State::Running)
        m_seekPending = false;
    else if (state == mg::State::Stopped)
        m_stopped.set();
}

IMMCU::Status GraphModuleControl::status() const
{
    const std::lock_guard lock(m_statusMutex);
    return m_status;
}

void GraphModuleControl::setStatus(IMMCU::Status status)
{
    const std::lock_guard lock(m_statusMutex);
    m_status = status;
    m_statusChanged.notify_all();
}

std::optional<mg::Time> GraphModuleControl::getCurrentPosition() const
{
    // Read once, so that releaseGraph() on another thread cannot turn it null between the test and
    // the call.
    if (const mg::IMediaSeeking* source = m_positionSource)
        return source->GetCurrentPosition();
    return m_graph ? std::optional(m_graph->GetCurrentPosition()) : std::nullopt;
}

void GraphModuleControl::refreshPosition()
{
    m_position = getCurrentPosition().value_or(0);
    if (m_progress)
        m_progress->setInteger(KEY::position, inMilliseconds(m_position));
}

void GraphModuleControl::notifyProgress()
{
    if (m_progress)
        m_progress->notify();
}

} // namespace tamlin
