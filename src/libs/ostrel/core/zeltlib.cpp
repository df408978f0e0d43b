/*
 * Keeps process-wide module handles, layout flags and display scale, and offers static picture
 * operations: blending, tiling, mirroring, colour regions and icons turned into bitmaps. Init
 * fills the handles, the system flags and the scale; until it runs the scale is 1 and the flags
 * are false. The blends all end in BlendBitmap, which brings its three pictures to one size and
 * byte layout and passes them on row by row. BlendBitmapOffset and BlendBitmapColor just prepare
 * the top picture for it.
 */
#include "ostrel/core/zeltlib.h"

#include "ostrel/imaging/blend.h"

#include "platform/resources/systemversion.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace ostrel {

ModuleHandle CZeltLib::m_hInst = nullptr;
ModuleHandle CZeltLib::m_hInstRes = nullptr;
std::uint32_t CZeltLib::m_dwLayout = 0;
double CZeltLib::m_ScaleX = 1.0;
double CZeltLib::m_ScaleY = 1.0;
bool CZeltLib::m_IsAutoScale = false;
bool CZeltLib::m_IsWindows9x = false;
bool CZeltLib::m_IsWindowsXP = false;

namespace {

constexpr double kStandardDpi = 96.0;

QImage asBgr(const QImage& image)
{
    return image.format() == QImage::Format_BGR888 ? image
                                                   : image.convertToFormat(QImage::Format_BGR888);
}

} // namespace

void CZeltLib::Init(ModuleHandle instance, ModuleHandle resources)
{
    m_hInst = instance;
    m_hInstRes = resources;
    CheckOS();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the standard value makes both scales 1.
    const double dpiX = screen ? screen->logicalDotsPerInchX() : kStandardDpi;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : kStandardDpi;
    m_ScaleX = dpiX / kStandardDpi;
    m_ScaleY = dpiY / kStandardDpi;
    if (dpiX != kStandardDpi) {
        // The system font of 16 by 7 pixels at 96 dots per inch measures the scale instead.
        const QFontMetrics metrics(QApplication::font());
        // 0.0625 is 1/16: a font 20 pixels high gives 1.25, and an average width of 14 gives 2.
        // These replace both ratios computed above, and the horizontal resolution alone decides
        // whether that happens.
        m_ScaleY = metrics.height() * 0.0625;
        m_ScaleX = metrics.averageCharWidth() / 7.0;
    }
}

void CZeltLib::CheckOS()
{
    const platform::SystemVersion version = platform::systemVersion();
    m_IsWindows9x = version.platformId == platform::SystemVersion::Windows;
    m_IsWindowsXP = version.majorVersion >= 5 && version.minorVersion >= 1;
}

std::uint32_t CZeltLib::SetLayout(std::uint32_t layout)
{
    // The previous layout is returned, so a caller can put it back afterwards.
    return std::exchange(m_dwLayout, layout);
}

void CZeltLib::BlenderFunc(const std::uint8_t* weight, const std::uint8_t* top,
                           const std::uint8_t* bottom, std::uint8_t* out, std::size_t length)
{
    blendBytes(weight, top, bottom, out, length);
}

QImage CZeltLib::BlendBitmap(const QImage& weight, const QImage& top, const QImage& bottom)
{
    if (weight.isNull() || top.isNull() || bottom.isNull())
        return {};
    // The bottom picture sets the size of the result.
    const QSize size = bottom.size();
    // Every image is read at the bottom's size, as rows of that header.
    auto rowsOf = [&](const QImage& image) {
        QImage rows(size, QImage::Format_BGR888);
        // A picture smaller than the bottom is surrounded by black, meaning zero bytes; a larger
        // one is cut at the right and lower edges.
        rows.fill(Qt::black);
        QPainter(&rows).drawImage(0, 0, image);
        return rows;
    };
    const QImage w = rowsOf(weight), t = rowsOf(top), b = asBgr(bottom);
    QImage out(size, QImage::Format_BGR888);
    // Rows go one at a time because QImage pads each to a multiple of four bytes: 5 pixels take 15
    // bytes in a row of 16. The length passed covers the pixels without the padding.
    for (int y = 0; y < size.height(); ++y)
        BlenderFunc(w.constScanLine(y), t.constScanLine(y), b.constScanLine(y), out.scanLine(y),
                    std::size_t(size.width()) * 3);
    return out;
}

QImage CZeltLib::BlendBitmapOffset(const QImage& weight, const QImage& source, const QImage& bottom,
                                   QPoint offset)
{
    if (source.isNull() || bottom.isNull())
        return {};
    // The source must cover the whole bottom from the offset on: a width of 100 is too small for a
    // bottom of 80 at offset 30. Otherwise copy() would fill the uncovered part with zero pixels.
    if (source.width() < bottom.width() + offset.x()
        || source.height() < bottom.height() + offset.y())
        return {};
    return BlendBitmap(weight, source.copy(QRect(offset, bottom.size())), bottom);
}

QImage CZeltLib::BlendBitmapColor(const QImage& weight, const QImage& bottom, COLORREF colour)
{
    if (bottom.isNull())
        return {};
    return BlendBitmap(weight, CreateColorBitmap(colour, bottom.size()), bottom);
}

QImage CZeltLib::TileBitmap(const QImage& bitmap, QSize size)
{
    QImage out(size, QImage::Format_BGR888);
    if (bitmap.isNull() || out.isNull())
        return out;
    out.fill(Qt::black);
    QPainter painter(&out);
    // Tiles start at the top left and the painter clips the last ones: a 40-pixel tile over 100
    // pixels is drawn at 0, 40 and 80, the last showing 20 columns.
    for (int y = 0; y < size.height(); y += bitmap.height()) {
        for (int x = 0; x < size.width(); x += bitmap.width())
            painter.drawImage(x, y, bitmap);
    }
    return out;
}

std::optional<QRegion> CZeltLib::BitmapToRegion(const QImage& bitmap, std::uint32_t key,
                                                std::uint32_t tolerance)
{
    if (bitmap.isNull())
        return std::nullopt;
    return regionOfImage(bitmap, key, tolerance);
}

int CZeltLib::TestColorMatch(std::uint32_t pixel, std::uint32_t key, std::uint32_t tolerance)
{
    return testColorMatch(pixel, key, tolerance);
}

QImage CZeltLib::CreateColorBitmap(COLORREF colour, QSize size)
{
    QImage out(size, QImage::Format_BGR888);
    if (out.isNull())
        return {};
    // A COLORREF has red in its low byte, so it is converted rather than used as a Qt pixel value.
    out.fill(colorFromColorRef(colour));
    return out;
}

QImage CZeltLib::CreateMirroredBitmap(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    return bitmap.mirrored(true, false);
}

int CZeltLib::MirrorBitmap(QImage& bitmap)
{
    if (bitmap.isNull())
        return 0;
    // The caller's image is replaced; 1 reports this, and 0 a null image left alone.
    bitmap = bitmap.mirrored(true, false);
    return 1;
}

QIcon CZeltLib::CreateMirroredIcon(const QIcon& icon)
{
    if (icon.isNull())
        return {};
    QIcon mirrored;
    // Each size is mirrored on its own, in the icon's normal, off state; other modes and states
    // are not carried over. An icon that reports no sizes gives an empty one.
    for (const QSize& size : icon.availableSizes())
        mirrored.addPixmap(QPixmap::fromImage(icon.pixmap(size).toImage().mirrored(true, false)));
    return mirrored;
}

QImage CZeltLib::IconToBitmap(const QIcon& icon, std::uint32_t flags)
{
    const QList<QSize> sizes = icon.availableSizes();
    if (icon.isNull() || sizes.isEmpty())
        return {};
    // The size with the largest area wins: 32 by 32 (1024) goes before 16 by 48 (768).
    const QSize size = *std::max_element(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    const QImage picture = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QImage out(size, QImage::Format_BGR888);
    out.fill(Qt::black);
    // DI_NORMAL is DI_IMAGE and DI_MASK together, so it serves as the mask for both bits. With
    // neither set the result stays black.
    switch (flags & DI_NORMAL) {
    case DI_NORMAL:
        // Transparency is blended over the black ground here, so half-transparent pixels come out
        // darker.
        QPainter(&out).drawImage(0, 0, picture);
        break;
    case DI_IMAGE:
        // The colours as they are, the transparent ones too.
        QPainter(&out).drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
        break;
    case DI_MASK:
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // White marks fully transparent pixels; a pixel with any opacity, even an alpha of
                // 1, stays black.
                if (qAlpha(picture.pixel(x, y)) == 0)
                    out.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
        break;
    default:
        break;
    }
    return out;
}

} // namespace ostrel
