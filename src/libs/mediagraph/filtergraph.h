#pragma once

#include "mediagraph/basefilter.h"
#include "mediagraph/interfaces.h"
#include "mediagraph/referenceclock.h"

#include <map>

namespace mediagraph {

/// A set of connected filters that run, pause, stop and seek as one.
///
/// The graph connects nothing by itself. It may be driven from any thread but those of its
/// filters, and every transition is complete when its call returns.
class KAVREL_EXPORT FilterGraph
{
public:
    FilterGraph();
    ~FilterGraph();

    /// The graph keeps the filter, and so its pins, alive until it is removed.
    Status AddFilter(FilterPtr filter, std::string name);
    Status RemoveFilter(CBaseFilter& filter);

    /// Adds the file source with `file` loaded. Fails with kNotFound, kUnknownFileType or
    /// kCannotLoadSourceFilter, among others.
    Status AddSourceFilter(const std::filesystem::path& file, std::string name, FilterPtr& source,
                           const CancelCheck& isCancelled = {});

    /// A filter that cannot start is reported by EventCode::ErrorAbort.
    void Run();
    void Pause();
    /// Keeps the position, unless the end was reached: then the next run starts over.
    void Stop();
    State GetState() const { return m_state; }

    EventQueue& events() { return m_events; }

    ReferenceClock* GetSyncSource() { return m_usesClock ? &m_clock : nullptr; }
    /// From now on samples flow as fast as they can.
    void removeSyncSource() { m_usesClock = false; }

    bool canSeekAbsolute() const;
    /// A graph that is writing a file answers kNotStopped.
    Status SetPositions(Time position);
    Time GetCurrentPosition() const;

    /// kNotImplemented when nothing in the graph makes sound.
    Status put_Volume(int volume);
    /// kNoInterface when nothing in the graph shows pictures.
    Status put_Owner(platform::IVideoSurface* surface);

private:
    friend class CBaseFilter;

    template<typename Interface>
    std::vector<Interface*> filtersOffering() const;
    std::vector<IMediaSeeking*> seekableSources() const;
    std::vector<CBaseFilter*> downstreamFirst() const;

    void enterState(State state);
    void pauseFilters();
    Status seekSources(Time position);

    void beginRun();
    void allowCompletion(bool allowed);
    bool hasEnded();
    void setRendererEnded(const CBaseFilter& renderer, bool ended);
    void postCompletionIfDue();
    void abort(Status failure);

    mutable std::recursive_mutex m_controlMutex;
    std::vector<FilterPtr> m_filters;
    std::atomic<State> m_state = State::Stopped;
    std::atomic<bool> m_usesClock = true;
    Time m_startPosition = 0;
    ReferenceClock m_clock;
    EventQueue m_events;

    // Shared with the filters' threads, which must never need the control mutex.
    std::mutex m_runMutex;
    std::map<const CBaseFilter*, bool> m_rendererEnded;
    bool m_mayComplete = false;
    bool m_completionPosted = false;
    bool m_aborted = false;
};

} // namespace mediagraph
