#include "harvane/grid/applicationlistitem.h"

#include <QPixmap>

namespace harvane {

namespace {

/// The grid draws its pictures at 48 pixels; a smaller one is scaled up to that.
constexpr int kIconSize = 48;

QIcon iconOf(const QImage& image)
{
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.width() < kIconSize || pixmap.height() < kIconSize)
        pixmap = pixmap.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QIcon(pixmap);
}

} // namespace

QIcon QellApplicationListItem::toolkitIcon() const
{
    return iconOf(icon);
}

QIcon QellApplicationListItem::centeredToolkitIcon() const
{
    return iconOf(centeredIcon);
}

} // namespace harvane
