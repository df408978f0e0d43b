/*
 * Counts openers and releases per path under one lock, so that a refused opener sleeps until a
 * release it has not seen, or until no opener remains.
 */
#include "heldfiles.h"

namespace synch {

CHeldFiles& CHeldFiles::ofProcess()
{
    static CHeldFiles files;
    return files;
}

CHeldFiles::Releases CHeldFiles::hold(const QString& path)
{
    const std::lock_guard guard(m_lock);
    Openers& openers = m_files[path];
    ++openers.holding;
    return openers.releases;
}

void CHeldFiles::release(const QString& path)
{
    {
        const std::lock_guard guard(m_lock);
        const auto file = m_files.find(path);
        if (file == m_files.end() || file->second.holding == 0)
            return;
        --file->second.holding;
        ++file->second.releases;
    }
    m_changed.notify_all();
}

bool CHeldFiles::waitAfterRefusal(const QString& path, Releases seen, Clock::time_point deadline)
{
    std::unique_lock guard(m_lock);
    Openers& openers = m_files[path];
    // The hold had nothing to let go of: no release, but one fewer opener to wait for.
    if (openers.holding > 0)
        --openers.holding;
    // Refused openers wait on each other's counts too: of two, the second brings `holding` to 0
    // here and wakes the first.
    m_changed.notify_all();
    // Tested before sleeping: with `seen` 4 and `releases` already 5, it returns at once.
    m_changed.wait_until(guard, deadline,
                         [&] { return openers.releases != seen || openers.holding == 0; });
    return openers.releases != seen;
}

} // namespace synch
