#pragma once

#include <QImage>
#include <QPainter>

namespace ostrel {
class CQuibBitmapUtil;
}

namespace installer {

struct PackageRecord;

/// The skin's pictures as the controls paint them: the image with its mask as alpha. A child
/// paints over its parent, so drawing with alpha is the blend over the parent's picture.

/// Skin image `id`, or a null image when the skin has none.
QImage SkinImage(int id);
/// The picture of a package's ICONFILE, or the skin's package picture.
QImage PackageIcon(const PackageRecord* package);
/// The first frame of an image object with its mask as alpha (the mask holds 255 - alpha).
QImage ImageWithAlpha(const ostrel::CQuibBitmapUtil* image);

/// Draws the picture at its own size; nothing for a null picture.
void DrawSkin(QPainter& painter, int x, int y, const QImage& picture);
/// Stretches the picture over the rectangle.
void DrawSkinStretched(QPainter& painter, const QRect& target, const QImage& picture);

} // namespace installer
