#pragma once

#include "tamlin/roles/destination.h"
#include "tamlin/roles/filter.h"
#include "tamlin/roles/source.h"
#include "tamlin/unit/progressreporter.h"

#include <atomic>

namespace tamlin {

/// The three roles of a unit and the manager of their modules. The roles are made in the order
/// source, destination, filter, and destroyed destination first, each with a line in the log.
class ProcessChain : public ILogger
{
public:
    ProcessChain(ParameterSet& root, IComponent* component);
    ProcessChain(const ProcessChain&) = delete;
    ProcessChain& operator=(const ProcessChain&) = delete;
    ~ProcessChain() override;

    ProcessManager& manager() { return *m_manager; }
    Source& source() { return *m_source; }
    Destination& destination() { return *m_destination; }
    Filter& filter() { return *m_filter; }

private:
    std::unique_ptr<ProcessManager> m_manager;
    std::unique_ptr<Source> m_source;
    std::unique_ptr<Destination> m_destination;
    std::unique_ptr<Filter> m_filter;
};

/// A unit's run: its status and progress, and the thread that pumps chunks from the source through
/// the filter to the destination when no module runs the process by itself.
///
/// Its operations are called under the unit lock, which its thread and observers never take.
class ProcessRun : public ILogger
{
public:
    /// Adds the subsets of "process" that a run and the roles work with.
    static void createParameters(ParameterSet& process);

    ProcessRun(IComponent* component, ParameterSet& process, ProcessChain& chain);
    ~ProcessRun() override;

    /// An IMMCU::Status.
    int readStatus();
    void start();
    /// Starts a run that is paused or stopping again.
    void resume();
    /// Tells the modules that the run just started is to play.
    void requestPlay();
    /// Returns when the run has ended.
    void stopProcess(bool seekToStart);
    void waitForProcessEnd();
    /// Forgets the run and its results.
    void reset();

    /// Passes a single chunk, so that the first picture shows before a playback starts.
    void prime();
    /// A destination with a clock publishes the position by itself.
    void setSynchronised(bool synchronised) { m_synchronised = synchronised; }

private:
    void resetProgress();
    void progressNotify(ParameterSet* progress);
    void controlNotify(ParameterSet* control);

    void runThread();
    bool pump();
    /// Tells of the end of the run, as complete when the source came to its end.
    void endRun(bool complete);
    void publishPosition(const Chunk& chunk);
    void guarded(const std::function<void()>& step);

    ParameterSet& m_process;
    ParameterSet& m_control;
    ParameterSet& m_progressSet;
    ParameterSet& m_sync;
    ProcessChain& m_chain;
    ProgressReporter m_progress;
    std::atomic<int> m_pumpStatus = 0;
    std::atomic<bool> m_stopRequested = false;
    bool m_synchronised = false;
    TSingleSetObserver<ProcessRun, &ProcessRun::progressNotify> m_progressObserver;
    TSingleSetObserver<ProcessRun, &ProcessRun::controlNotify> m_controlObserver;
    EngineThread m_thread;
};

} // namespace tamlin
