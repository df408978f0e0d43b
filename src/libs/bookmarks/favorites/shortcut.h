#pragma once

#include "platform/export.h"

#include <QString>

namespace bookmarks {

/// The "URL" value of the "[InternetShortcut]" section of a shortcut file; empty when absent or
/// when the file cannot be read.
KAVREL_EXPORT QString ReadShortcutUrl(const QString& path);

/// The url with the default protocol added when it has none ("example.com" becomes
/// "http://example.com"); empty for an empty url.
KAVREL_EXPORT QString WithDefaultProtocol(const QString& url);

/// The text of a shortcut file for the url: its section and "URL=" line. Line breaks in the url
/// are dropped, so that it stays one value.
KAVREL_EXPORT QByteArray ShortcutText(const QString& url);

/// Replaces the file at once with a shortcut to the url (the default protocol added): false,
/// with the old file kept, when it cannot be written.
KAVREL_EXPORT bool WriteShortcut(const QString& path, const QString& url);

} // namespace bookmarks
