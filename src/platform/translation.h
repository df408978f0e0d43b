#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

/// Loads a translation file and installs it for the whole application, which keeps it. False, with
/// nothing installed, when the file cannot be read as one.
KAVREL_EXPORT bool installTranslation(const QString& file);

} // namespace platform
