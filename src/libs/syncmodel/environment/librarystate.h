#pragma once

// The state that the objects of one loaded sync library share: the environment control, the
// language resources of the library, the time of the last cancel question, the debug timer and
// the count of live objects. Each library keeps one, made on first use.

#include "platform/export.h"

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/timing/debugtimer.h"

#include <QString>

#include <atomic>
#include <mutex>

namespace platform {
class ResourceModule;
}

namespace syncmodel {

class KAVREL_EXPORT LibraryState
{
public:
    /// The state of the library whose file is named `libraryName`, without prefix or suffix.
    explicit LibraryState(QString libraryName);
    LibraryState(const LibraryState&) = delete;
    LibraryState& operator=(const LibraryState&) = delete;

    CEnvironmentControl& environment() { return m_environment; }
    AbortQueryClock& abortClock() { return m_abortClock; }
    /// The timings of every object of the library in the process.
    CDebugTimer& timer() { return m_timer; }

    /// The language resources, loaded on first use; null when they cannot be loaded, and every
    /// text is then empty.
    const platform::ResourceModule* resources();
    /// A text of the language resources; empty when there is none.
    QString string(int id);
    /// The library's own file, for the version entry of the log.
    QString modulePath() const;

    void objectCreated() { ++m_objects; }
    void objectDestroyed() { --m_objects; }
    int objectCount() const { return m_objects.load(); }

private:
    const QString m_libraryName;
    CEnvironmentControl m_environment;
    AbortQueryClock m_abortClock;
    CDebugTimer m_timer;
    std::once_flag m_resourcesLoaded;
    const platform::ResourceModule* m_resources = nullptr;
    std::atomic<int> m_objects = 0;
};

} // namespace syncmodel
