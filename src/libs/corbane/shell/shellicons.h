#pragma once

#include "corbane/shell/itemidlist.h"
#include "platform/export.h"

#include <QIcon>

// The desktop's icons, or the style's where there is no icon theme. For the GUI thread only,
// except for `fileThumbnail`.

/// A link is marked with an arrow. With `thumbnail`, a picture file is its own large icon.
KAVREL_EXPORT QIcon fileIcon(const QString& path, bool thumbnail);
/// The same with a thumbnail, which may be null, that was read beforehand.
KAVREL_EXPORT QIcon fileIcon(const QString& path, const QImage& thumbnail);
/// At most 100 x 100 pixels; null for a file that is no picture. May be called from any thread.
KAVREL_EXPORT QImage fileThumbnail(const QString& path);

/// The icon of any folder, or of any file.
KAVREL_EXPORT QIcon genericIcon(bool folder);
/// Null for the empty list.
KAVREL_EXPORT QIcon itemIcon(ItemIdSpan item);
/// Judged by the name alone; the file need not exist.
KAVREL_EXPORT QIcon fileTypeIcon(const QString& fileName);
