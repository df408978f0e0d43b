#pragma once

#include "platform/filedescriptor.h"

#include <QString>

namespace platform {

/// The path in the runtime folder that stands for a named object. Any name is allowed.
QString runtimePath(const QString& name, QLatin1String suffix);

/// Opens that file for reading and writing, creating it when missing.
FileDescriptor openRuntimeFile(const QString& name, QLatin1String suffix);

/// flock() that goes on after a signal.
bool lockFile(const FileDescriptor& file, int operation);

} // namespace platform
