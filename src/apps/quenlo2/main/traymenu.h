#pragma once

#include "platform/resources/menu.h"

#include <QString>

#include <cstdint>
#include <memory>

class QMenu;
class QWidget;

namespace quenlo2 {

/// The item of that command anywhere below `menu`; null when there is none.
platform::MenuItem* FindMenuItem(platform::MenuItem& menu, std::uint32_t command);

/// Puts `submenu` (its text and items) into `menu` as a popup before the item of `command`,
/// followed by a separator; nothing when `menu` has no such item.
bool InsertSubmenuBefore(platform::MenuItem& menu, const platform::MenuItem& submenu,
                         std::uint32_t command);

/// Checks or unchecks the item of `command`; false when there is none.
bool SetItemChecked(platform::MenuItem& menu, std::uint32_t command, bool checked);

/// A popup of `menu`'s items, each action carrying its command as data; greyed items are
/// disabled, and the item of `defaultCommand` is the default, in bold.
std::unique_ptr<QMenu> BuildPopupMenu(const platform::MenuItem& menu, std::uint32_t defaultCommand,
                                      QWidget* parent);

} // namespace quenlo2
