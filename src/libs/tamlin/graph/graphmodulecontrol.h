#pragma once

#include "platform/event.h"
#include "tamlin/base/enginethread.h"
#include "tamlin/base/ilogger.h"
#include "tamlin/graph/graphutilities.h"
#include "tamlin/immcu.h"
#include "tamlin/process/ichunkstreamer.h"

namespace tamlin {

class ParameterSet;

/// Drives a built graph for a module. Its event thread turns the graph's events into the
/// engine's status, position and errors.
class GraphModuleControl : public IChunkStreamer, public ILogger
{
public:
    enum class Mode { Playback, Conversion };

    GraphModuleControl();
    ~GraphModuleControl() override;

    /// `progress` receives "position" and "crop", and is notified of every change; it may be null.
    void init(std::shared_ptr<mg::FilterGraph> graph, Mode mode, ParameterSet* progress,
              IComponent* component, std::u16string threadName);
    /// Stops the graph and the event thread, and lets go of the video surface.
    void releaseGraph();

    void attachVideoWindow(platform::IVideoSurface* surface);
    /// The graph's renderers draw into `owner`.
    static mg::Status setupVideoWindow(mg::FilterGraph* window, platform::IVideoSurface* owner);
    void setVolume(unsigned percent);
    /// The position is asked of this filter, in place of the graph. May be null.
    void setSeekingFilter(mg::CBaseFilter* filter);
    /// A conversion ends there. To be called after setSeekingFilter(); 0 for none.
    void setStopPosition(std::int64_t milliseconds);
    bool isSeekable() const;
    /// Asked of the seeking filter when there is one, else of the graph.
    std::optional<mg::Time> getCurrentPosition() const;

    bool getStatus(int& status) override;
    bool start() override;
    bool pause() override;
    void play() override;
    void stop() override;
    void seek(int milliseconds) override;
    bool waitForEnd() override;

private:
    void run();
    /// False when it was stopped already.
    bool stopGraph();
    /// Stops the graph, and waits for the event thread to end.
    void stopEventThread();

    void eventLoop();
    void tick();
    void handle(const mg::Event& event);
    void complete();
    void reportAbort(std::int32_t reason);
    void abort();
    void enterGraphState(mg::State state);

    IMMCU::Status status() const;
    void setStatus(IMMCU::Status status);
    void refreshPosition();
    void notifyProgress();

    std::shared_ptr<mg::FilterGraph> m_graph;
    Mode m_mode = Mode::Conversion;
    ParameterSet* m_progress = nullptr;
    std::atomic<mg::IMediaSeeking*> m_positionSource = nullptr;
    std::atomic<mg::Time> m_stopPosition = 0;
    std::optional<unsigned> m_volume;

    /// Serialises the calls that move the graph.
    std::mutex m_controlMutex;
    std::atomic<bool> m_seekPending = false;
    platform::Event m_stopped;

    mutable std::mutex m_statusMutex;
    std::condition_variable m_statusChanged;
    IMMCU::Status m_status = IMMCU::STATUS_STOPPED;

    // The event thread's own.
    mg::State m_reportedState = mg::State::Stopped;
    mg::Time m_position = 0;

    std::stop_source m_terminate;
    bool m_threadStarted = false;
    std::unique_ptr<EngineThread> m_eventThread;
};

} // namespace tamlin
