#pragma once

#include "platform/export.h"
#include "platform/filedescriptor.h"

#include <QString>

namespace platform {

/// A lock that the user's processes share by its name. It is held by one object at a time, and is
/// released when that is destroyed or its process ends in any way. Works with std::lock_guard.
class KAVREL_EXPORT NamedLock
{
public:
    explicit NamedLock(const QString& name);

    void lock();
    bool tryLock();
    void unlock();

    /// Whether any object, of this process or another, holds the lock now. It may hold the lock
    /// shared for a moment to ask, so a tryLock() of another at that moment can be refused.
    bool isHeld() const;

private:
    QString m_name;
    FileDescriptor m_file;
};

} // namespace platform
