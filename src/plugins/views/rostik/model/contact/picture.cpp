/*
 * Encodes a pixmap as JPEG at quality 50, writing through a buffer straight into m_bytes.
 */
#include "rostik/model/contact/picture.h"

#include <QBuffer>

namespace {

constexpr int kJpegQuality = 50;

} // namespace

CPicture::CPicture(const QPixmap& pixmap)
    : m_format(u"JPG"_qs)
{
    QBuffer buffer(&m_bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "JPG", kJpegQuality);
}
