#pragma once

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/timing/debugtimer.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {
class ResourceModule;
}

namespace duzezudaruzi {

/// The state of the sync control server that its objects share: the environment control, the
/// language resources, the time of the last cancel question, the function timings, the
/// registered message of the package steps and the count of live objects.
class CDuzezUdaruziApp
{
public:
    static CDuzezUdaruziApp& instance();

    syncmodel::CEnvironmentControl& environment() { return m_environment; }
    syncmodel::AbortQueryClock& abortClock() { return m_abortClock; }
    /// The timings of the task's thread, reported when a task ends.
    syncmodel::CDebugTimer& timer() { return m_timer; }
    /// The name of the SyncML engine's current timing phase.
    QString& timingPhase() { return m_timingPhase; }
    /// The number of "%COMPANY%.%PRODUCT%.Progress.Package", which carries the package step
    /// (0 to 6) in wParam to every top-level window.
    std::uint32_t progressPackageMessage() const { return m_progressPackageMessage; }

    /// The language resources, or null when they cannot be loaded.
    const platform::ResourceModule* resources();
    /// A string of the language resources; empty when there is none.
    QString string(int id);
    bool hasString(int id);
    /// The library's own file, for the version entry of the log.
    QString modulePath() const;

    void objectCreated() { ++m_objects; }
    void objectDestroyed() { --m_objects; }
    int objectCount() const { return m_objects.load(); }

private:
    CDuzezUdaruziApp();

    syncmodel::CEnvironmentControl m_environment;
    syncmodel::AbortQueryClock m_abortClock;
    syncmodel::CDebugTimer m_timer;
    QString m_timingPhase;
    std::uint32_t m_progressPackageMessage = 0;
    std::once_flag m_resourcesLoaded;
    const platform::ResourceModule* m_resources = nullptr;
    std::atomic<int> m_objects = 0;
};

/// The library's one module, as each of its parts reaches it.
inline CDuzezUdaruziApp& module()
{
    return CDuzezUdaruziApp::instance();
}

/// Counts one object of this library for as long as it lives.
class CountedObject
{
public:
    CountedObject() { CDuzezUdaruziApp::instance().objectCreated(); }
    ~CountedObject() { CDuzezUdaruziApp::instance().objectDestroyed(); }
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;
};

} // namespace duzezudaruzi
