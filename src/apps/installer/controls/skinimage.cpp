#include "installer/controls/skinimage.h"

#include "installer/config/records.h"
#include "installer/resources/installerresources.h"

#include <map>

namespace installer {
namespace {

/// A picture made from an image object, with the key of the frame that it was made from: a
/// later object at the same address has frames of other keys.
struct MadeImage
{
    qint64 frameKey = 0;
    QImage picture;
};

std::map<const ostrel::CQuibBitmapUtil*, MadeImage>& madeImages()
{
    static std::map<const ostrel::CQuibBitmapUtil*, MadeImage> images;
    return images;
}

} // namespace

QImage ImageWithAlpha(const ostrel::CQuibBitmapUtil* image)
{
    if (!image)
        return {};
    const QImage colour = image->GetBitmapHandle(ostrel::kImage, 0);
    if (colour.isNull())
        return {};
    const auto made = madeImages().find(image);
    if (made != madeImages().end() && made->second.frameKey == colour.cacheKey())
        return made->second.picture;
    QImage picture = colour.convertToFormat(QImage::Format_ARGB32);
    const QImage mask = image->GetBitmapHandle(ostrel::kMask, 0);
    if (!mask.isNull() && mask.size() == picture.size()) {
        const QImage alpha = mask.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            const uchar* levels = alpha.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x)
                row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), 255 - levels[x]);
        }
    }
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    madeImages()[image] = {colour.cacheKey(), picture};
    return picture;
}

QImage SkinImage(int id)
{
    CInstallerResources* resources = GetInstallerResources();
    return resources ? ImageWithAlpha(resources->GetImage(id)) : QImage();
}

QImage PackageIcon(const PackageRecord* package)
{
    CInstallerResources* resources = GetInstallerResources();
    if (!resources || !package)
        return {};
    return ImageWithAlpha(resources->GetPackageImage(package->packageDirectory, package->iconFile));
}

void DrawSkin(QPainter& painter, int x, int y, const QImage& picture)
{
    if (!picture.isNull())
        painter.drawImage(x, y, picture);
}

void DrawSkinStretched(QPainter& painter, const QRect& target, const QImage& picture)
{
    if (!picture.isNull() && target.isValid())
        painter.drawImage(target, picture);
}

} // namespace installer
