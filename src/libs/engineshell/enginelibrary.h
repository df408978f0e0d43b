#pragma once

// The objects that every engine object of one library shares, made when the library is first
// used and kept until it is unloaded: the environment control with the expanded ProgID and class
// id, the debug timer, the cancel-query clock, the language resources and the count of live
// engine objects. Each engine library links its own copy of the shell, and so has its own.

#include "engineshell/enginedescriptor.h"

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/timing/debugtimer.h"

#include "platform/guid.h"

#include <QString>

#include <atomic>
#include <mutex>

namespace platform {
class ResourceModule;
}

namespace engineshell {

class CEngineLibrary
{
public:
    static CEngineLibrary& instance();

    const EngineDescriptor& descriptor() const { return m_descriptor; }
    syncmodel::CEnvironmentControl& environment() { return m_environment; }
    /// The ProgID with company and product filled in, ".." made "." and leading dots removed.
    const QString& progId() const { return m_progId; }
    /// The class id with the variant filled in.
    const platform::Guid& classId() const { return m_classId; }
    /// The timings of every engine object of the process.
    syncmodel::CDebugTimer& timer() { return m_timer; }
    syncmodel::AbortQueryClock& abortClock() { return m_abortClock; }

    /// The language module, loaded on first use; null when it cannot be loaded, and every text
    /// is then empty.
    const platform::ResourceModule* resources();
    /// A language text; empty when there is none.
    QString string(int id);
    /// The library's own file.
    QString modulePath() const;

    void objectCreated() { ++m_objects; }
    void objectDestroyed() { --m_objects; }
    int objectCount() const { return m_objects.load(); }

private:
    CEngineLibrary();

    const EngineDescriptor& m_descriptor;
    syncmodel::CEnvironmentControl m_environment;
    QString m_progId;
    platform::Guid m_classId;
    syncmodel::CDebugTimer m_timer;
    syncmodel::AbortQueryClock m_abortClock;
    std::once_flag m_resourcesLoaded;
    const platform::ResourceModule* m_resources = nullptr;
    std::atomic<int> m_objects = 0;
};

} // namespace engineshell
