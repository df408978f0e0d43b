#include "virtualphone/vphone/phoneicons.h"

#include "phone/api/devices.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>

namespace virtualphone {
namespace {

/// Pictures are drawn in these units, and fitted into each image.
constexpr QSizeF kCanvas(88, 200);

struct IconImage
{
    QSize size;
    bool isDisabled = false;
    /// The height the picture is fitted into, from the top; 0 for the whole image.
    int drawnHeight = 0;
};

/// The launcher's phone pane draws the 68-pixel-wide picture at its full height and shows a
/// transfer's label, bar and cancel button over its lower part, so the phone stands in the height
/// of the pane's own phone picture and the rest stays clear.
constexpr int kPhonePaneDrawnHeight = 114;

constexpr IconImage kImages[] = {{{16, 16}},         {{32, 32}},
                                 {{48, 48}},         {{68, 159}, false, kPhonePaneDrawnHeight},
                                 {{200, 200}, true}, {{200, 200}}};

QLinearGradient gradient(const QRectF& area, QRgb top, QRgb bottom)
{
    QLinearGradient result(area.topLeft(), area.bottomRight());
    result.setStops({{0, QColor(top)}, {1, QColor(bottom)}});
    return result;
}

void fillRounded(QPainter& painter, const QRectF& area, qreal radius, const QBrush& brush)
{
    painter.setBrush(brush);
    painter.drawRoundedRect(area, radius, radius);
}

void drawKeys(QPainter& painter, const QRectF& area, int columns, int rows, const QColor& colour)
{
    constexpr qreal kGap = 4;
    const QSizeF step((area.width() + kGap) / columns, (area.height() + kGap) / rows);
    for (int key = 0; key < columns * rows; ++key) {
        const QPointF offset(key % columns * step.width(), key / columns * step.height());
        fillRounded(painter, {area.topLeft() + offset, step - QSizeF(kGap, kGap)}, 3, colour);
    }
}

void drawPhone(QPainter& painter, const Model& model)
{
    const bool hasKeypad = model.deviceType != phone::kDeviceTypeSmart;
    const QRectF body(2, 2, 84, 196);
    const QRectF screen(9, 24, 70, hasKeypad ? 76 : 144);
    fillRounded(painter, body, 15, QColor(0x9AA4B2));
    fillRounded(painter, body.adjusted(2, 2, -2, -2), 13, gradient(body, 0x3C4452, 0x171B22));
    fillRounded(painter, {32, 12, 24, 4}, 2, QColor(0x7C8696));
    fillRounded(painter, screen, 3, gradient(screen, 0x5CC8F5, 0x1D4FB0));
    if (hasKeypad) {
        fillRounded(painter, {32, 106, 24, 16}, 6, QColor(0xAEB7C4));
        drawKeys(painter, {11, 128, 66, 58}, 3, 4, QColor(0x687384));
    } else {
        drawKeys(painter, {15, 100, 58, 60}, 3, 3, QColor(255, 255, 255, 150));
        fillRounded(painter, {33, 178, 22, 9}, 4, QColor(0xAEB7C4));
    }
}

void drawCard(QPainter& painter)
{
    const QRectF card(-26, 10, 140, 180);
    painter.setBrush(gradient(card, 0x3F6FC4, 0x1D3566));
    painter.drawPolygon(
        QPolygonF({card.topLeft(), card.topRight() - QPointF(30, 0),
                   card.topRight() + QPointF(0, 30), card.bottomRight(), card.bottomLeft()}));
    drawKeys(painter, {-14, 20, 94, 34}, 6, 1, QColor(0xE8C35A));
    fillRounded(painter, {-12, 80, 112, 94}, 6, QColor(0xEEF2F7));
}

void greyOut(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width())) {
            const int grey = qGray(pixel);
            pixel = qRgba(grey, grey, grey, qAlpha(pixel) / 2);
        }
    }
}

QByteArray drawImage(const IconImage& wanted, const std::function<void(QPainter&)>& draw)
{
    QImage image(wanted.size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const int height = wanted.drawnHeight ? wanted.drawnHeight : image.height();
        const qreal scale = height / kCanvas.height();
        painter.translate((image.width() - kCanvas.width() * scale) / 2, 0);
        painter.scale(scale, scale);
        draw(painter);
    }
    if (wanted.isDisabled)
        greyOut(image);
    QBuffer png;
    image.save(&png, "PNG");
    return png.data();
}

} // namespace

QByteArray drawIcon(const Model& model, const Memory& memory)
{
    constexpr quint16 kIconType = 1;
    constexpr quint16 kBitsPerPixel = 32;
    constexpr quint32 kDirectorySize = 6 + 16 * std::size(kImages);

    QByteArray directory;
    QByteArray images;
    QDataStream out(&directory, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << kIconType << quint16(std::size(kImages));
    for (const IconImage& image : kImages) {
        const QByteArray png = drawImage(image, [&](QPainter& painter) {
            memory.type == u"DEV" ? drawPhone(painter, model) : drawCard(painter);
        });
        out << quint8(image.size.width()) << quint8(image.size.height()) << quint16(0) << quint16(1)
            << kBitsPerPixel << quint32(png.size()) << quint32(kDirectorySize + images.size());
        images += png;
    }
    return directory + images;
}

} // namespace virtualphone
