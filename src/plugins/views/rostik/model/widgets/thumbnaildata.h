#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QMimeData;

// Contact pictures in dragged and copied data.

/// Pictures are shown and stored fitted into this box.
inline constexpr QSize kPictureBox(80, 96);

/// A path whose suffix is that of a picture that a contact can have.
bool isSupportedImageFile(const QString& path);
/// The data holds an image, or names a local file with a picture's suffix.
bool canDecodeThumbnail(const QMimeData* data);
/// The first usable picture of the data, fitted into the picture box; null when there is none.
QPixmap thumbnailFromMimeData(const QMimeData* data);
