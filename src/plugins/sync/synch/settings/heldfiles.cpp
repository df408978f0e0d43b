#include "heldfiles.h"

namespace synch {

CHeldFiles& CHeldFiles::ofProcess()
{
    static CHeldFiles files;
    return files;
}

void CHeldFiles::hold(const QString& path)
{
    const std::lock_guard guard(m_lock);
    ++m_openers[path];
}

void CHeldFiles::release(const QString& path)
{
    {
        const std::lock_guard guard(m_lock);
        const auto openers = m_openers.find(path);
        if (openers == m_openers.end())
            return;
        if (--openers->second > 0)
            return;
        m_openers.erase(openers);
    }
    m_released.notify_all();
}

bool CHeldFiles::waitForRelease(const QString& path, Clock::time_point deadline)
{
    std::unique_lock guard(m_lock);
    if (!m_openers.contains(path))
        return false;
    return m_released.wait_until(guard, deadline, [&] { return !m_openers.contains(path); });
}

} // namespace synch
