#pragma once

#include "platform/export.h"

#include <QByteArrayView>
#include <QKeyCombination>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

/// A key that sends a command to its window.
struct Accelerator
{
    QKeyCombination keys;
    std::uint16_t command = 0;
};

using AcceleratorTable = std::vector<Accelerator>;

/// "Ctrl+Shift+F5", "Alt+Left", "Tab": modifiers Ctrl, Shift and Alt, then a letter, a digit,
/// F1 to F24 or a key's name (Left, Right, Up, Down, Tab, Return, Enter, Escape, Space, Backspace,
/// Delete, Insert, Home, End, PageUp, PageDown, Plus, Minus). Letter case does not matter.
KAVREL_EXPORT std::optional<QKeyCombination> readKeyCombination(QStringView text);

/// Reads an ACCELERATOR entry, which is JSON:
///
///     {"accelerators": [{"key": "Alt+Left", "command": 32778}, {"key": "Tab", "command": 32776}]}
///
/// None when the text is no such table.
KAVREL_EXPORT std::optional<AcceleratorTable> readAccelerators(QByteArrayView json);

} // namespace platform
