#include "tessaly/model/mms/attachmentfile_image.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr int kPreviewLimit = 500;

QPixmap svgPixmap(const QByteArray& data)
{
    QSvgRenderer renderer(data);
    if (!renderer.isValid())
        return {};
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    image.fill(0);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

int CAttachmentFile_Image::GetPixmap(QPixmap*& pixmap) const
{
    auto loaded = std::make_unique<QPixmap>();
    if (!loaded->loadFromData(GetDataRef())) {
        pixmap = nullptr;
        return -1;
    }
    pixmap = loaded.release();
    return 0;
}

int CAttachmentFile_Image::GetSvg(QSvgRenderer*& renderer) const
{
    auto loaded = std::make_unique<QSvgRenderer>(GetDataRef());
    if (!loaded->isValid()) {
        renderer = nullptr;
        return -1;
    }
    renderer = loaded.release();
    return 0;
}

QPixmap CAttachmentFile_Image::GetPreviewPixmap() const
{
    QPixmap pixmap;
    if (!pixmap.loadFromData(GetDataRef()))
        pixmap = svgPixmap(GetDataRef());
    if (pixmap.width() > kPreviewLimit)
        return pixmap.scaled(kPreviewLimit, kPreviewLimit, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return pixmap;
}
