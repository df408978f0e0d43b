#pragma once

// Pictures for the image utility's tests, made by the tools that users' files come from.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ostreltest {

/// A picture of flat colour blocks, so that every format keeps its pixels exactly.
QImage blocks(int width, int height);
/// Black and white stripes and a square, for the one-bit formats.
QImage blackAndWhite(int width, int height);
/// Writes the picture as a PNG in the scratch folder and returns its path.
QString savePng(const QImage& image, const QString& name);
/// ImageMagick's `convert` with these arguments; false when it failed.
bool convert(const QStringList& arguments);
/// The picture that ImageMagick reads from a file, with a coder such as "otb:" when the suffix
/// does not name it, as RGB32.
QImage readWithImageMagick(const QString& path, const QString& coder = {});
/// Pixels equal in RGB, ignoring alpha.
bool samePixels(const QImage& a, const QImage& b);

} // namespace ostreltest
