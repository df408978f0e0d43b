#pragma once

#include "platform/export.h"

#include <QFileDevice>
#include <QString>

namespace platform {

/// Gives a file new content, creating its folder when missing. After a failure or a crash the file
/// is as it was; `error` (may be null) then tells why.
KAVREL_EXPORT bool replaceFile(const QString& path, const QByteArray& content,
                               QFileDevice::FileError* error = nullptr);

} // namespace platform
