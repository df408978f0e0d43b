#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

/// Reduces a name from a phone, message or server to one component that is safe to join to a
/// folder: separators and control characters become "_", and the name is cut to what a file system
/// takes, keeping its suffix. A name that is empty or only dots gives `fallback`.
KAVREL_EXPORT QString safeFileName(const QString& name, const QString& fallback = u"_"_qs);

/// Likewise, but of a name with folders ("..\..\a.jpg") only the last part is kept.
KAVREL_EXPORT QString safeLastComponent(const QString& path, const QString& fallback = u"_"_qs);

} // namespace platform
