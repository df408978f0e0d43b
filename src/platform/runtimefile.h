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

} // namespace platform
