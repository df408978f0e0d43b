#pragma once

#include "platform/export.h"

#include <cstdint>

namespace syncdialogs {

/// The registered messages of the sync programs' skinned buttons and menus, the same number in
/// all of the user's processes; each is registered on first use from its name with the
/// program's company and product filled in.
///
/// Makes the skinned buttons and menus among a window's descendants underline their hot keys.
KAVREL_EXPORT std::uint32_t SkinButtonShowHotkeyMessage();
/// Asks a skinned button whether another of the asker's drag group may take its place.
KAVREL_EXPORT std::uint32_t SkinButtonEnquiryMessage();

} // namespace syncdialogs
