/*
 * Blocks its thread on one key and emits a signal for each change; destruction breaks the wait
 * through the stop token, while a stop request is looked at only between waits.
 */
#include "corbane/services/registrylistener.h"

#include "platform/registrywatcher.h"

CRegistryListener::CRegistryListener(const QString& keyPath)
    : m_keyPath(keyPath)
{}

CRegistryListener::~CRegistryListener()
{
    // A `QThread` must not be destroyed while it runs, so the wait is cancelled first and then
    // joined.
    m_destruction.request_stop();
    wait();
}

void CRegistryListener::StopListening()
{
    m_stopRequested = true;
}

void CRegistryListener::run()
{
    const platform::Registry registry = platform::Registry::user();
    platform::RegistryWatcher watcher(registry, m_keyPath);
    while (!m_stopRequested && registry.createKey(m_keyPath)
           && watcher.waitForChange(m_destruction.get_token())) {
        emit Sig_ValueChanged();
    }
    m_stopRequested = false;
}
