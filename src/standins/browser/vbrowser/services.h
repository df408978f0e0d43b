#pragma once

// The browser's services over its bookmark store: bookmarks, history queries, live bookmarks,
// addresses and observers, reached through the service manager by contract id.

#include "hostobject.h"
#include "placesstore.h"

#include <map>
#include <string>
#include <vector>

namespace vbrowser {

class CObserverService;

class CBrowserServices
{
public:
    explicit CBrowserServices(CPlacesStore store);
    ~CBrowserServices();

    browserhost::IServiceManager* manager() const { return m_manager; }
    CPlacesStore& store() { return m_store; }
    /// Tells every observer of the topic, in the order they were added.
    void notify(const char* topic);
    /// Saves the store after a change; false when the file could not be replaced.
    bool changed();

private:
    CPlacesStore m_store;
    browserhost::IServiceManager* m_manager = nullptr;
    CObserverService* m_observers = nullptr;
};

} // namespace vbrowser
