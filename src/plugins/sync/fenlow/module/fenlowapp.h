#pragma once

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/progress/synchprogress.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {
class ResourceModule;
}

namespace fenlow {

/// The state of the file-and-folder control that its objects share: the environment control,
/// the sync application's language resources, the time of the last cancel question and the count
/// of live objects.
class CFenlowApp
{
public:
    static CFenlowApp& instance();

    syncmodel::CEnvironmentControl& environment() { return m_environment; }
    syncmodel::AbortQueryClock& abortClock() { return m_abortClock; }

    /// Start-up, on the thread that creates the first object, where the dialogs live: loads the
    /// sync application's language and theme libraries and hands them to the dialogs. Once.
    void InitInstance();
    /// The sync application's language resources, or null when they cannot be loaded.
    const platform::ResourceModule* resources();
    /// A string of the language resources; empty when there is none.
    QString string(int id);
    /// Whether the technical details of a failure go to the log and into the user's texts.
    bool diagnostics();
    std::uint16_t loggingLevel();
    /// Reads the logging level again, as each run does at its start.
    void refreshLoggingLevel();
    /// The library's own file, for the version entry of the log.
    QString modulePath() const;

    void objectCreated() { ++m_objects; }
    void objectDestroyed() { --m_objects; }
    int objectCount() const { return m_objects.load(); }

private:
    CFenlowApp() = default;
    /// The sync application's language and theme libraries, which the dialogs use too.
    void LoadResources();

    syncmodel::CEnvironmentControl m_environment;
    syncmodel::AbortQueryClock m_abortClock;
    std::once_flag m_resourcesLoaded;
    const platform::ResourceModule* m_resources = nullptr;
    std::mutex m_loggingLock;
    std::atomic<int> m_objects = 0;
};

/// Counts one object of this library for as long as it lives.
class CountedObject
{
public:
    CountedObject() { CFenlowApp::instance().objectCreated(); }
    ~CountedObject() { CFenlowApp::instance().objectDestroyed(); }
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;
};

} // namespace fenlow
