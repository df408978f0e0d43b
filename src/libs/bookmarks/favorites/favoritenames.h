#pragma once

#include "platform/export.h"

#include <QString>

namespace bookmarks {

/// A title or folder name as the favourites folder takes it: backslashes, control characters
/// such as line breaks and the characters / : * ? " < > | removed, blanks trimmed, and leading
/// dots dropped, since they would hide the entry from every later read.
KAVREL_EXPORT QString CleanFavoriteName(const QString& name);
/// A parent path as the favourites folder takes it: each of its folders cleaned as a name, and
/// "." and ".." left as they are, for the caller to refuse.
KAVREL_EXPORT QString CleanFavoriteParentPath(const QString& path);
/// True for "." and "..", which would name another folder than the one meant.
KAVREL_EXPORT bool IsDotName(const QString& name);

/// The part after the last backslash or slash of a path, cut before its last dot; empty for a
/// path without one.
KAVREL_EXPORT QString GetFavoriteTitle(const QString& path);

} // namespace bookmarks
