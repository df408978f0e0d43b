#pragma once

#include <QString>

/// Makes a folder that nothing can be written into, not even by root (which ignores the
/// permissions): immutable where the file system has the flag, else read-only. True when done.
bool lockFolder(const QString& folder);
bool unlockFolder(const QString& folder);
