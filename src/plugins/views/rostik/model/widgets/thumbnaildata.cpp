#include "rostik/model/widgets/thumbnaildata.h"

#include "rostik/common/helpers.h"

#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace {

const QStringList kPictureSuffixes = {u"jpg"_qs,  u"jpeg"_qs, u"jpe"_qs,
                                      u"jfif"_qs, u"bmp"_qs,  u"png"_qs};

QPixmap fitted(const QPixmap& picture)
{
    return rostik::scaledPixmap(picture, kPictureBox.width(), kPictureBox.height());
}

} // namespace

bool isSupportedImageFile(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    return kPictureSuffixes.contains(path.mid(dot + 1), Qt::CaseInsensitive);
}

bool canDecodeThumbnail(const QMimeData* data)
{
    if (!data)
        return false;
    if (data->hasImage())
        return true;
    if (!data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) {
        return url.isLocalFile() && isSupportedImageFile(url.toLocalFile());
    });
}

QPixmap thumbnailFromMimeData(const QMimeData* data)
{
    if (!data)
        return {};
    if (data->hasImage())
        return fitted(QPixmap::fromImage(qvariant_cast<QImage>(data->imageData())));
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || !isSupportedImageFile(url.toLocalFile()))
            continue;
        QPixmap picture;
        if (picture.load(url.toLocalFile()))
            return fitted(picture);
    }
    return {};
}
