#pragma once

#include "platform/export.h"

#include <QString>

#include <array>
#include <cstdint>

namespace syncmodel {

/// The suite's version in four parts (major, minor, build, revision), from the installation's
/// build number; parts that it does not give are 0.
KAVREL_EXPORT std::array<std::uint16_t, 4> SuiteFileVersion();

/// A loaded module's file: its folder, its name and, for a module of the suite's tree, its
/// version text "%d.%d%d (%d)" and whether it is a debug build. The modules of one tree share the
/// suite's version; any other module has no version text and is no debug build. False when the
/// module is unknown.
KAVREL_EXPORT bool GetModuleInfo(const void* addressInModule, QString& fileName, QString& folder,
                                 QString& versionText, bool& debug);

} // namespace syncmodel
