#pragma once

#include "platform/registry.h"

#include <QString>

namespace glimmet {

/// Reads the registry values that name other programs.
class CRegistry
{
public:
    virtual ~CRegistry() = default;

    /// The longest text that a read takes; a longer value counts as missing.
    static constexpr qsizetype kMaximumLength = 129;

    /// The text value (the default value for an empty name). With `manufacturer` not empty, its
    /// "%ws" in the key stands for that name. False, leaving `text` alone, when the value is
    /// missing, of another kind or too long.
    static bool ReadString(const platform::Registry& part, const QString& key, const QString& name,
                           QString& text, const QString& manufacturer = {});
};

} // namespace glimmet
