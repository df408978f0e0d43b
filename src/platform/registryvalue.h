#pragma once

#include <QVariant>

namespace platform {

/// A value as the registry's file holds it.
struct RegistryValue
{
    /// These numbers are stored.
    enum class Kind { Text = 1, Number = 2, Binary = 3, OtherType = 4, TextWithSuiteFolder = 5 };

    static RegistryValue from(const QVariant& value);
    QVariant toVariant() const;

    Kind kind = Kind::Text;
    QVariant data;
};

} // namespace platform
