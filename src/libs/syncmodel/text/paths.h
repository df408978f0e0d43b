#pragma once

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// Every folder of `relative` below `base` ("\" and "/" both separate), which must exist:
/// 0, or the errno of the first folder that could not be made.
KAVREL_EXPORT int CreateDirectoryPath(const QString& base, const QString& relative);

} // namespace syncmodel
