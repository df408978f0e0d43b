#pragma once

#include "syncmodel/environment/librarystate.h"

namespace synch {

/// The state of this library that its objects share; its timer is reset by each `Init`.
class CSynchApp : public syncmodel::LibraryState
{
public:
    static CSynchApp& instance();

private:
    CSynchApp();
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
