#pragma once

// What every place that takes dropped videos does in the same way.

#include <QStringList>

class QDropEvent;
class QMimeData;

namespace flickwell {

/// Whether every dragged URL ends in a video's suffix.
bool holdsOnlyVideos(const QMimeData& data);

/// Whether a video's suffix, with its dot, occurs anywhere in the path.
bool matchesVideoPattern(const QString& path);

enum class MissingFile { IsTaken, RefusesDrop };

/// The dropped files that match a video pattern.
QStringList intakeDroppedFiles(const QMimeData& data, MissingFile missing);

/// Never as a move, after which the source would delete its files.
void acceptAsCopy(QDropEvent* event);

} // namespace flickwell
