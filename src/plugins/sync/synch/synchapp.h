#pragma once

#include "syncmodel/environment/librarystate.h"

#include <mutex>

namespace synch {

/// The state of this library that its objects share. Its timer times every synchronizer object
/// of the process: it begins afresh when one opens while no other is open, so that a look at the
/// settings that opens one during a run is timed among the run's steps, and leaves them be.
class CSynchApp : public syncmodel::LibraryState
{
public:
    static CSynchApp& instance();

    /// A synchronizer object opens, by `Init` or `Init2`.
    void synchronizerOpened();
    /// One that opened is terminated.
    void synchronizerClosed();

private:
    CSynchApp();

    std::mutex m_openLock;
    int m_openSynchronizers = 0;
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
