#pragma once

#include "platform/export.h"
#include "platform/resources/menu.h"

#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace ostrel {

/// The menu of a window, which a frame shows as its menu bar: set by whoever builds the window.
KAVREL_EXPORT void SetMenu(QWidget* window, const std::optional<platform::Menu>& menu);
/// None when the window has no menu.
KAVREL_EXPORT const platform::Menu* GetMenu(const QWidget* window);

/// Shows the popup's action in bold and makes it what Enter chooses, when its item is the
/// menu's default one.
void ShowDefaultItem(QMenu& popup, QAction* action, const platform::MenuItem& item);

} // namespace ostrel
