#pragma once

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace platform {
class ResourceModule;
}
namespace syncmodel {
class CEnvironmentControl;
}

namespace syncdialogs {

/// The environment control of the program whose dialogs this library shows. Each program sets
/// its own once at start, before its first dialog; its resource libraries serve every text,
/// template, picture and theme colour of the dialogs.
KAVREL_EXPORT void SetEnvironmentControl(syncmodel::CEnvironmentControl* environment);
/// Null until a program set one.
KAVREL_EXPORT syncmodel::CEnvironmentControl* GetEnvironment();
/// Lets the control's message boxes be the suite's skinned box, standing over the owner that
/// each caller names.
KAVREL_EXPORT void UseSkinnedMessageBoxes(syncmodel::CEnvironmentControl& environment);
/// Lays out every window of the process from the right when the control's language is written
/// that way (Arabic, Hebrew); any other language leaves the layout as it is. Programs call it
/// once at start, before their first window.
KAVREL_EXPORT void ApplyRightToLeftLayout(const syncmodel::CEnvironmentControl& environment);

/// The program's language and theme libraries; null when none is set.
KAVREL_EXPORT const platform::ResourceModule* LanguageLibrary();
KAVREL_EXPORT const platform::ResourceModule* ThemeLibrary();

/// The language library's string; empty when there is none.
KAVREL_EXPORT QString LoadResourceString(std::uint32_t id);

} // namespace syncdialogs
