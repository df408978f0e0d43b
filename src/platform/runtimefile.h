#pragma once

#include "platform/filedescriptor.h"

#include <QString>

namespace platform {

/// The path in the runtime folder that stands for a named object. Any name is allowed.
QString runtimePath(const QString& name, QLatin1String suffix);

/// Opens that file for reading and writing, creating it when missing.
FileDescriptor openRuntimeFile(const QString& name, QLatin1String suffix);

/// Likewise for a file that is mapped: it holds at least `size` bytes, all on the disk, so that
/// writing to its mapping cannot fail for want of space (which would end the process). A new one
/// is made whole under a temporary name and then linked, so that no process sees it shorter.
/// Invalid when the runtime folder cannot hold it.
FileDescriptor openWholeRuntimeFile(const QString& name, QLatin1String suffix, off_t size);

/// flock() that goes on after a signal.
bool lockFile(const FileDescriptor& file, int operation);

/// A runtime file opened as openRuntimeFile() does and locked for this object alone while it
/// lives, so that what it reads and writes there no other process of the user's interleaves.
class LockedRuntimeFile
{
public:
    LockedRuntimeFile(const QString& name, QLatin1String suffix);
    ~LockedRuntimeFile();
    LockedRuntimeFile(const LockedRuntimeFile&) = delete;
    LockedRuntimeFile& operator=(const LockedRuntimeFile&) = delete;

    /// False when the file could not be opened.
    explicit operator bool() const { return bool(m_file); }
    const FileDescriptor& file() const { return m_file; }

private:
    FileDescriptor m_file;
};

} // namespace platform
