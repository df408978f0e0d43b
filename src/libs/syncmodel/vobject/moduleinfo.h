#pragma once

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// A loaded module's file: its folder, its name and, for a library of the suite, its version
/// text "%d.%d%d (%d)" and whether it is a debug build. False when the module is unknown.
KAVREL_EXPORT bool GetModuleInfo(const void* addressInModule, QString& fileName, QString& folder,
                                 QString& versionText, bool& debug);

} // namespace syncmodel
