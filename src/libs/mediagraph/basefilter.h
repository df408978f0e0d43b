#pragma once

#include "mediagraph/baseoutputpin.h"
#include "mediagraph/eventqueue.h"

#include <atomic>

namespace mediagraph {

class FilterGraph;
class ReferenceClock;

enum class State { Stopped, Paused, Running };
enum class FilterRole { Transform, Renderer, Source };

/// A node of a graph. Samples flow as soon as it is paused; only renderers wait for it to run.
class KAVREL_EXPORT CBaseFilter
{
public:
    CBaseFilter(const CBaseFilter&) = delete;
    CBaseFilter& operator=(const CBaseFilter&) = delete;
    virtual ~CBaseFilter();

    const Guid& GetClassID() const { return m_classId; }
    FilterRole role() const { return m_role; }
    /// The name under which it was added to its graph.
    const std::string& name() const { return m_name; }
    State state() const { return m_state; }

    const std::vector<CBaseInputPin*>& inputPins() const { return m_inputs; }
    const std::vector<CBaseOutputPin*>& outputPins() const { return m_outputs; }
    std::vector<CBasePin*> EnumPins() const;

    /// The graph's clock; null when it has none and samples are to flow as fast as they can.
    ReferenceClock* GetSyncSource() const;

    void NotifyEvent(Event event);
    /// Aborts the run. Only its first failure becomes an event.
    void reportError(Status failure);
    /// A renderer has presented everything.
    void reportCompletion();
    void withdrawCompletion();

    // Called by the graph, on downstream filters first.
    virtual Status Pause();
    virtual void Run();
    virtual void Stop();

protected:
    CBaseFilter(const Guid& classId, FilterRole role);

    template<typename Pin, typename... Arguments>
    Pin& addPin(Arguments&&... arguments)
    {
        auto owned = std::make_unique<Pin>(std::forward<Arguments>(arguments)...);
        Pin& pin = *owned;
        adopt(std::move(owned));
        return pin;
    }

private:
    friend class FilterGraph;

    void adopt(std::unique_ptr<CBasePin> pin);

    Guid m_classId;
    FilterRole m_role;
    std::string m_name;
    FilterGraph* m_graph = nullptr;
    std::atomic<State> m_state = State::Stopped;
    std::vector<std::unique_ptr<CBasePin>> m_pins;
    std::vector<CBaseInputPin*> m_inputs;
    std::vector<CBaseOutputPin*> m_outputs;
};

using FilterPtr = std::shared_ptr<CBaseFilter>;

} // namespace mediagraph
