#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace bookmarks {

/// The value of a key in a section of INI text ("[Section]" lines, then "Key=Value" lines), as
/// the shortcut files and the browser's profile list hold them. Section and key names ignore
/// letter case; the first of each counts; blanks around names and values are dropped. Text
/// without a byte-order mark is read as UTF-8. None when the section or key is missing.
KAVREL_EXPORT std::optional<QString> IniValue(const QByteArray& text, const QString& section,
                                              const QString& key);

/// The file's value; none also when the file cannot be read.
KAVREL_EXPORT std::optional<QString> IniFileValue(const QString& path, const QString& section,
                                                  const QString& key);

/// The entry of that name in the folder, its letter case ignored; the exact name wins.
KAVREL_EXPORT QString EntryIgnoringCase(const QString& folder, const QString& name);

} // namespace bookmarks
