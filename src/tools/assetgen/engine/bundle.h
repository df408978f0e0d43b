#pragma once

#include <QImage>
#include <QMap>
#include <QStringList>

namespace assetgen {

/// What a manifest yields. The keys are resource paths without the leading ":/".
struct Bundle
{
    QMap<QString, QImage> images;
    QMap<QString, QString> files; ///< The file on disk that each is a copy of.
    /// Colour tables: a 32-bit count, then that many colours as 0x00BBGGRR, little-endian.
    QMap<QString, QByteArray> colourTables;
    QStringList inputs; ///< The manifests and other files of ours that were read.
};

/// Writes the images, as GIF or JPEG files where their names end so and else as PNG, the colour
/// tables as they are, and "images.qrc", into `folder`. Throws `Error`.
void writeBundle(const Bundle& bundle, const QString& folder);

/// Writes a make rule that has `target` depend on the bundle's inputs. Throws `Error`.
void writeDepfile(const Bundle& bundle, const QString& path, const QString& target);

} // namespace assetgen
