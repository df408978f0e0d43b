#pragma once

#include "platform/export.h"

#include <QString>

#include <optional>

namespace bookmarks {

/// The "URL" value of the "[InternetShortcut]" section of a shortcut file; empty when absent or
/// when the file cannot be read.
KAVREL_EXPORT QString ReadShortcutUrl(const QString& path);

/// The url with the default protocol added when it has none ("example.com" becomes
/// "http://example.com"); empty for an empty url.
KAVREL_EXPORT QString WithDefaultProtocol(const QString& url);

/// The bookmark's own title, kept in the file when the file's name could not hold it as it is;
/// none when the file keeps none.
KAVREL_EXPORT std::optional<QString> ReadShortcutTitle(const QString& path);

/// The text of a shortcut file for the url: its section and "URL=" line, then, for a title that
/// is not empty, a "[Bookmark]" section with a "Title=" line. Line breaks in the url are dropped,
/// so that it stays one value; the title keeps them, and every other character, encoded.
KAVREL_EXPORT QByteArray ShortcutText(const QString& url, const QString& title = {});

/// Replaces the file at once with a shortcut to the url (the default protocol added) that keeps
/// the title when one is given: false, with the old file kept, when it cannot be written.
KAVREL_EXPORT bool WriteShortcut(const QString& path, const QString& url,
                                 const QString& title = {});

} // namespace bookmarks
