#pragma once

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/timing/debugtimer.h"

#include <QString>

#include <atomic>
#include <mutex>

namespace platform {
class ResourceModule;
}

namespace synch {

/// The state of this library that its objects share: the environment control, the language
/// resources, the time of the last cancel question and the count of live objects.
class CSynchApp
{
public:
    static CSynchApp& instance();

    syncmodel::CEnvironmentControl& environment() { return m_environment; }
    syncmodel::AbortQueryClock& abortClock() { return m_abortClock; }
    /// The timings of every synchronizer of the process, reset by each `Init`.
    syncmodel::CDebugTimer& timer() { return m_timer; }
    /// The language resources, or null when they cannot be loaded.
    const platform::ResourceModule* resources();

    /// A string of the language resources; empty when there is none.
    QString string(int id);
    /// The library's own file, for the version entry of the log.
    QString modulePath() const;

    void objectCreated() { ++m_objects; }
    void objectDestroyed() { --m_objects; }
    int objectCount() const { return m_objects.load(); }

private:
    CSynchApp() = default;

    syncmodel::CEnvironmentControl m_environment;
    syncmodel::AbortQueryClock m_abortClock;
    syncmodel::CDebugTimer m_timer;
    std::once_flag m_resourcesLoaded;
    const platform::ResourceModule* m_resources = nullptr;
    std::atomic<int> m_objects = 0;
};

/// Counts one object of this library for as long as it lives.
class CountedObject
{
public:
    CountedObject() { CSynchApp::instance().objectCreated(); }
    ~CountedObject() { CSynchApp::instance().objectDestroyed(); }
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;
};

} // namespace synch
