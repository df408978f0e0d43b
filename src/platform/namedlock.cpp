#include "platform/namedlock.h"

#include "platform/runtimefile.h"

#include <cerrno>

#include <sys/file.h>

namespace platform {

NamedLock::NamedLock(const QString& name)
    : m_name(name)
    , m_file(openRuntimeFile(name, QLatin1String(".lock")))
{}

void NamedLock::lock()
{
    lockFile(m_file, LOCK_EX);
}

bool NamedLock::tryLock()
{
    return lockFile(m_file, LOCK_EX | LOCK_NB);
}

void NamedLock::unlock()
{
    lockFile(m_file, LOCK_UN);
}

/// The kernel's list of locks cannot be read in one piece while other processes take and drop
/// theirs, so a holder could be missed there. Instead a descriptor of its own asks for the lock
/// shared, without waiting: that is refused exactly while some object holds it, this one
/// included, and when it is granted it is given back at once.
bool NamedLock::isHeld() const
{
    if (!m_file)
        return false;
    const FileDescriptor probe = openRuntimeFile(m_name, QLatin1String(".lock"));
    if (!probe)
        return false;
    if (lockFile(probe, LOCK_SH | LOCK_NB)) {
        lockFile(probe, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

} // namespace platform
