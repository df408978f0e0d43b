/*
 * Decodes PNG resources into images with an alpha channel and paints them plain, stretched, tiled
 * or colour-keyed. Loading fetches the bytes from the module, decodes the colours and then merges
 * in the decoder's separate mask. The module and id are kept with the image, and copying repeats
 * the load from them instead of sharing pixels. An empty picture draws nothing.
 */
#include "quenlolv/toolkit/pngimage.h"

#include "platform/resources/resourcemodule.h"

#include <QPainter>

namespace quenlolv {
namespace {

/// The colours of the image utility's frame, with the alpha that its mask keeps inverted.
QImage withAlpha(const QImage& colours, const QImage& inverseAlpha)
{
    QImage image = colours.convertToFormat(QImage::Format_ARGB32);
    // Without a mask of the same size the picture keeps the alpha it already has.
    if (inverseAlpha.isNull() || inverseAlpha.size() != image.size())
        return image;
    // Three bytes a pixel, hence the index x * 3 below. A mask byte of 0 gives alpha 255, opaque,
    // and 255 gives alpha 0.
    const QImage mask = inverseAlpha.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* masked = mask.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            pixels[x] =
                qRgba(qRed(pixels[x]), qGreen(pixels[x]), qBlue(pixels[x]), 255 - masked[x * 3]);
    }
    return image;
}

QImage decodePng(const QByteArray& bytes)
{
    ostrel::CQuibBitmapUtil decoder;
    const QImage colours = decoder.LoadPNGFromMem(bytes, ostrel::kImage, 0);
    if (colours.isNull())
        return {};
    return withAlpha(colours, decoder.GetBitmapHandle(ostrel::kMask, 0));
}

} // namespace

int CPNGImage::LoadFromResource(ostrel::ModuleHandle module, std::uint32_t id)
{
    const std::optional<QByteArray> bytes =
        module ? module->data(platform::ResourceType::Png, id) : std::nullopt;
    if (!bytes)
        return kNotLoaded;
    // The source is recorded before decoding, so it stays set even when the decode fails and
    // leaves the image empty.
    m_module = module;
    m_resourceId = id;
    m_image = decodePng(*bytes);
    return m_image.isNull() ? kNotLoaded : kLoaded;
}

int CPNGImage::CopyFrom(const CPNGImage& other)
{
    // If the other was never loaded, its module is null and this picture stays as it was.
    return LoadFromResource(other.m_module, other.m_resourceId);
}

void CPNGImage::Destroy()
{
    // Module and id remain, so CopyFrom can still load the picture from a destroyed one.
    m_image = QImage();
}

void CPNGImage::Draw(QPainter& painter, int x, int y) const
{
    if (!IsNull())
        painter.drawImage(QPoint(x, y), m_image);
}

void CPNGImage::Draw(QPainter& painter, int x, int y, int width, int height) const
{
    if (!IsNull() && width > 0 && height > 0)
        painter.drawImage(QRect(x, y, width, height), m_image);
}

void CPNGImage::Draw(QPainter& painter, const QRect& destination, const QRect& source) const
{
    if (!IsNull() && !destination.isEmpty())
        painter.drawImage(destination, m_image, source);
}

void CPNGImage::DrawTiled(QPainter& painter, const QSize& area) const
{
    // This check also keeps the loops finite, as an empty picture would give steps of 0.
    if (IsNull())
        return;
    for (int y = 0; y < area.height(); y += GetHeight()) {
        for (int x = 0; x < area.width(); x += GetWidth())
            painter.drawImage(QPoint(x, y), m_image);
    }
}

void CPNGImage::DrawTransparent(QPainter& painter, int x, int y, ostrel::COLORREF key) const
{
    if (IsNull())
        return;
    QImage keyed = m_image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, so a pixel matches the key by colour alone, whatever its
    // transparency.
    const QRgb keyColour = ostrel::colorFromColorRef(key).rgb() & RGB_MASK;
    for (int row = 0; row < keyed.height(); ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(keyed.scanLine(row));
        for (int column = 0; column < keyed.width(); ++column) {
            if ((pixels[column] & RGB_MASK) == keyColour)
                pixels[column] = 0;
        }
    }
    painter.drawImage(QPoint(x, y), keyed);
}

} // namespace quenlolv
