/*
 * Hands out handles as slot index plus one, which keeps 0 free as an invalid handle, and reuses
 * the most recently closed slot first.
 */
#include "handles.h"

namespace orgapi32 {

organizer::OrgHandle HandleTable::add(OpenObject object)
{
    if (!m_free.empty()) {
        const organizer::OrgHandle handle = m_free.back();
        m_free.pop_back();
        m_objects[std::size_t(handle) - 1] = std::move(object);
        return handle;
    }
    m_objects.push_back(std::move(object));
    return organizer::OrgHandle(m_objects.size());
}

void HandleTable::remove(organizer::OrgHandle handle)
{
    // The monostate test keeps a handle closed twice from entering the free list twice.
    if (handle <= 0 || std::size_t(handle) > m_objects.size()
        || std::holds_alternative<std::monostate>(m_objects[std::size_t(handle) - 1]))
        return;
    m_objects[std::size_t(handle) - 1] = std::monostate{};
    m_free.push_back(handle);
}

} // namespace orgapi32
