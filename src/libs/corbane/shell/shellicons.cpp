/*
 * Builds icons for files and tree places from the desktop's theme, with the style's icons to fall
 * back on. `fileIcon` starts from the plain icon of a path and composes a new one only when a
 * thumbnail or a link arrow has to go in. Thumbnails are read as a `QImage`, which needs no GUI
 * thread, and become pixmaps only when the icon is put together.
 */
#include "corbane/shell/shellicons.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kSmallExtent = 16;
constexpr int kLargeExtent = 32;
constexpr QSize kThumbnailSize(100, 100);
constexpr QStringView kThumbnailSuffixes[] = {u".jpg",  u".png", u".jpeg", u".bmp", u".mpg",
                                              u".mpeg", u".jpe", u".jfif", u".gif", u".tif",
                                              u".tiff", u".dib", u".mng",  u".wmv"};

QIcon desktopIcon(QFileIconProvider::IconType type, QStyle::StandardPixmap fallback)
{
    const QIcon icon = QFileIconProvider().icon(type);
    return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
}

QIcon plainIcon(const QFileInfo& file)
{
    // The root is a folder as well, so it has to be tested first.
    if (file.isRoot())
        return desktopIcon(QFileIconProvider::Drive, QStyle::SP_DriveHDIcon);
    return file.isDir() ? genericIcon(true) : fileTypeIcon(file.fileName());
}

/// Draws an arrow in a box over the bottom-left quarter.
void markAsLink(QPixmap& pixmap)
{
    const QSizeF size = pixmap.deviceIndependentSize();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on the origin lies halfway down the left edge and one unit is a sixteenth of the
    // pixmap: at 32 pixels, the box of 7 units is 14 pixels wide.
    painter.translate(0, size.height() / 2);
    painter.scale(size.width() / 16, size.height() / 16);

    painter.setPen(Qt::darkGray);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(0.5, 0.5, 7, 7));
    painter.setPen(Qt::black);
    painter.drawLine(QLineF(2, 6, 5.5, 2.5));
    painter.drawPolyline(QPolygonF({{3, 2.5}, {5.5, 2.5}, {5.5, 5}}));
}

QPixmap pixmapOf(const QIcon& icon, int extent, bool isLink)
{
    QPixmap pixmap = icon.pixmap(extent);
    if (isLink && !pixmap.isNull())
        markAsLink(pixmap);
    return pixmap;
}

bool mayHaveThumbnail(const QString& path)
{
    return std::ranges::any_of(kThumbnailSuffixes, [&](QStringView suffix) {
        return path.endsWith(suffix, Qt::CaseInsensitive);
    });
}

} // namespace

QIcon fileIcon(const QString& path, bool thumbnail)
{
    return fileIcon(path, thumbnail ? fileThumbnail(path) : QImage());
}

QIcon fileIcon(const QString& path, const QImage& thumbnail)
{
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink())
        return {};

    const QIcon plain = plainIcon(file);
    if (thumbnail.isNull() && !file.isSymLink())
        return plain;

    QIcon icon(thumbnail.isNull() ? pixmapOf(plain, kLargeExtent, file.isSymLink())
                                  : QPixmap::fromImage(thumbnail));
    // The small picture comes from the plain icon even when there is a thumbnail. For a link with
    // a thumbnail, it is therefore the only one that bears the arrow.
    icon.addPixmap(pixmapOf(plain, kSmallExtent, file.isSymLink()));
    return icon;
}

QImage fileThumbnail(const QString& path)
{
    // Opening something that is not a regular file, such as a pipe, could block for ever.
    if (!mayHaveThumbnail(path) || !QFileInfo(path).isFile())
        return {};

    QImageReader reader(path);
    // The suffix only decides whether to try. The format is taken from the content, so a PNG named
    // ".jpg" can still be read.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Pictures are only shrunk: 400 x 20 becomes 100 x 5, and 80 x 60 stays. A side can round down
    // to 0, as for 1000 x 2, and is then raised to 1. As the limit is square, it also holds after
    // the picture has been turned upright.
    if (size.width() > kThumbnailSize.width() || size.height() > kThumbnailSize.height())
        reader.setScaledSize(size.scaled(kThumbnailSize, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return reader.read();
}

QIcon genericIcon(bool folder)
{
    return folder ? desktopIcon(QFileIconProvider::Folder, QStyle::SP_DirIcon)
                  : desktopIcon(QFileIconProvider::File, QStyle::SP_FileIcon);
}

QIcon itemIcon(ItemIdSpan item)
{
    if (item.empty())
        return {};
    const QString path = pathOfItem(item);
    // An item that is not empty but has no path lies outside the file system.
    return path.isEmpty() ? desktopIcon(QFileIconProvider::Network, QStyle::SP_DriveNetIcon)
                          : fileIcon(path, false);
}

QIcon fileTypeIcon(const QString& fileName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // The icon of the exact type is preferred to that of its wider family.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return genericIcon(false);
}
