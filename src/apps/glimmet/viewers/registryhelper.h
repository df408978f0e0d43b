#pragma once

#include "platform/registry.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace glimmet {

/// Reads and writes the registry values that name other programs.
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

    /// The most bytes that ReadValue takes.
    static constexpr qsizetype kMaximumBytes = 260;

    /// The value's data as it is stored: a text's UTF-16 code units with their terminator, a
    /// number's four bytes with the lowest first, or a binary value's bytes. False, leaving
    /// `bytes` alone, when the value is missing or longer than kMaximumBytes.
    static bool ReadValue(const platform::Registry& part, const QString& key, const QString& name,
                          QByteArray& bytes, const QString& manufacturer = {});

    /// Writes a 32-bit number into a key that exists; false when there is no such key or the
    /// value cannot be written.
    static bool WriteDWord(const platform::Registry& part, const QString& key, const QString& name,
                           std::uint32_t value);

    /// What FindSubKey looks for below a key.
    struct SubKeySearch
    {
        /// Looks below each subkey at its own subkey of this name instead, when not empty;
        /// subkeys without it are passed over.
        QString subKeyName;
        QString valueName;
        /// Read from the subkey that matches, when not empty.
        QString secondValueName;
        QString firstMatch;
        /// Must be in the value too, when not empty.
        QString secondMatch;
    };

    /// The first subkey of `key`, in the order the store lists them, whose text value holds the
    /// search's matches in any letter case. `value` receives that value and, when the subkey has
    /// it, `secondValue` the second value. False when no subkey matches.
    static bool FindSubKey(const platform::Registry& part, const QString& key,
                           const SubKeySearch& search, QString& value, QString& secondValue,
                           const QString& manufacturer = {});
};

} // namespace glimmet
