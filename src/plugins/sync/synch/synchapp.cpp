/*
 * Holds the one shared instance and its locked count of open synchronizers.
 */
#include "synchapp.h"

namespace synch {

CSynchApp& CSynchApp::instance()
{
    static CSynchApp application;
    return application;
}

CSynchApp::CSynchApp()
    : LibraryState(u"Vossa_Synch"_qs)
{}

void CSynchApp::synchronizerOpened()
{
    const std::lock_guard lock(m_openLock);
    // The count is tested before it grows: going from 0 to 1 resets the timer, 1 to 2 does not.
    if (m_openSynchronizers++ == 0)
        timer().Reset();
}

void CSynchApp::synchronizerClosed()
{
    const std::lock_guard lock(m_openLock);
    --m_openSynchronizers;
}

} // namespace synch
