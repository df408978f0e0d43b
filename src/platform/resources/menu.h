#pragma once

#include "platform/export.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

/// One command, separator or sub-menu of a menu.
struct MenuItem
{
    /// The Windows menu flags that a template keeps.
    enum Flag : std::uint32_t {
        Grayed = 0x1,
        Disabled = 0x2,
        Checked = 0x8,
        MenuBarBreak = 0x20,
        MenuBreak = 0x40,
        Separator = 0x800,
        /// The item that a double click or Enter chooses; shown in bold.
        Default = 0x1000,
        Help = 0x4000,
    };

    /// "&Open\tCtrl+O": "&" marks the mnemonic, a tab starts the shortcut's text.
    QString text;
    /// The command id; 0 for separators and sub-menus.
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    /// A sub-menu's items; a sub-menu is an item that has some, or none with `popup` set.
    std::vector<MenuItem> items;
    bool popup = false;

    bool isSeparator() const { return (flags & Separator) != 0; }
    bool isPopup() const { return popup || !items.empty(); }

    /// Greys the item out, or makes it usable again, whether it was greyed or disabled.
    void setGreyed(bool greyed)
    {
        flags = greyed ? flags | Grayed : flags & ~std::uint32_t(Grayed | Disabled);
    }
    void setDefault(bool isDefault)
    {
        flags = isDefault ? flags | Default : flags & ~std::uint32_t(Default);
    }
};

/// A menu bar or pop-up menu: its items in order.
struct Menu
{
    std::vector<MenuItem> items;
};

/// Reads a MENU entry, which is JSON:
///
///     {"items": [{"text": "&File", "items": [{"text": "&Open\tCtrl+O", "id": 57601},
///                                            {"separator": true},
///                                            {"text": "E&xit", "id": 57665}]}]}
///
/// An item may also carry "grayed", "disabled", "checked", "menuBarBreak", "menuBreak" and
/// "help" as true, or "flags" as a number. None when the text is no such menu.
KAVREL_EXPORT std::optional<Menu> readMenu(QByteArrayView json);

} // namespace platform
