#pragma once

#include "platform/export.h"
#include "platform/resources/menu.h"

#include <optional>

class QWidget;

namespace ostrel {

/// The menu of a window, which a frame shows as its menu bar: set by whoever builds the window.
KAVREL_EXPORT void SetMenu(QWidget* window, const std::optional<platform::Menu>& menu);
/// None when the window has no menu.
KAVREL_EXPORT const platform::Menu* GetMenu(const QWidget* window);

} // namespace ostrel
