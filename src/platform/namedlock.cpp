#include "platform/namedlock.h"

#include "platform/runtimefile.h"

#include <sys/file.h>

namespace platform {

NamedLock::NamedLock(const QString& name)
    : m_file(openRuntimeFile(name, QLatin1String(".lock")))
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

} // namespace platform
