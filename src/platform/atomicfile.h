#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

/// Gives a file new content, creating its folder when missing. After a failure or a crash the file
/// is as it was.
KAVREL_EXPORT bool replaceFile(const QString& path, const QByteArray& content);

} // namespace platform
