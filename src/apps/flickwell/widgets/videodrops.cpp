/*
 * Tells videos from other files by their names, collects the local paths of a drop and marks a
 * drop as a copy.
 */
#include "flickwell/widgets/videodrops.h"

#include "flickwell/core/base/product.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace flickwell {

bool holdsOnlyVideos(const QMimeData& data)
{
    // True for an empty URL list as well, as all_of finds nothing that fails.
    return std::ranges::all_of(data.urls(),
                               [](const QUrl& url) { return hasVideoSuffix(url.path()); });
}

bool matchesVideoPattern(const QString& path)
{
    return std::ranges::any_of(videoSuffixes(), [&](const QString& suffix) {
        return path.contains('.' + suffix, Qt::CaseInsensitive);
    });
}

QStringList intakeDroppedFiles(const QMimeData& data, MissingFile missing)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        const QString path = url.toLocalFile();
        // One missing file empties the whole result, even when its name is no video's, because
        // this test comes before the pattern.
        if (missing == MissingFile::RefusesDrop && !QFileInfo::exists(path))
            return {};
        if (matchesVideoPattern(path))
            paths.append(path);
    }
    return paths;
}

void acceptAsCopy(QDropEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace flickwell
