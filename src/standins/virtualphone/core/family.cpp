/*
 * Counts nested initialisations and keeps the open objects in a map by handle number. The mutex
 * guards only the counters and the map: close() runs after it is released, so that an object which
 * waits for its threads there cannot block their lookups.
 */
#include "virtualphone/core/family.h"

namespace virtualphone {

phone::Code Family::initialize()
{
    const std::lock_guard lock(m_mutex);
    ++m_users;
    return phone::SARV_OK;
}

phone::Code Family::terminate()
{
    decltype(m_objects) leftOpen;
    {
        const std::lock_guard lock(m_mutex);
        if (m_users == 0)
            return phone::ESARV_NOT_INITIALIZED;
        if (--m_users == 0)
            leftOpen.swap(m_objects);
    }
    // From the highest number down, so the handle opened last is closed first.
    for (auto entry = leftOpen.rbegin(); entry != leftOpen.rend(); ++entry)
        entry->second->close();
    return phone::SARV_OK;
}

std::uintptr_t Family::insert(std::shared_ptr<HandleObject> object)
{
    const std::lock_guard lock(m_mutex);
    m_objects.emplace(++m_lastHandle, std::move(object));
    return m_lastHandle;
}

std::shared_ptr<HandleObject> Family::lookUp(const void* handle) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == m_objects.end() ? nullptr : found->second;
}

phone::Code Family::remove(const void* handle)
{
    std::unique_lock lock(m_mutex);
    // Of two threads that remove one handle, only one gets the node, so close() runs once.
    const auto node = m_objects.extract(reinterpret_cast<std::uintptr_t>(handle));
    lock.unlock();
    if (!node)
        return phone::ESARV_INVALID_HANDLE;
    node.mapped()->close();
    return phone::SARV_OK;
}

} // namespace virtualphone
