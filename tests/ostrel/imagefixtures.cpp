/*
 * Draws the test pictures and carries them to and from ImageMagick through PNG files. A test draws
 * a picture, saves it, has it converted to or from another format, and compares the pixels.
 * Failure travels as a value: a conversion that fails while reading back gives a null image, which
 * the comparison then refuses.
 */
#include "imagefixtures.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QPainter>

namespace ostreltest {

QImage blocks(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, QColor(12, 200, 99), Qt::white};
    for (int y = 0; y < height; ++y) {
        // Blocks are 4 wide and 3 high, and the five colours run along diagonals: pixel (13, 4)
        // has 3 + 1 = 4, white.
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colours[(x / 4 + y / 3) % 5]);
    }
    return image;
}

QImage blackAndWhite(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < width; x += 3)
        painter.fillRect(x, 0, 1, height, Qt::black);
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, Qt::black);
    return image;
}

QString savePng(const QImage& image, const QString& name)
{
    const QString path = support::scratchPath(name);
    image.save(path, "PNG");
    return path;
}

bool convert(const QStringList& arguments)
{
    return support::run(QStringLiteral("convert"), arguments).exitCode == 0;
}

QImage readWithImageMagick(const QString& path, const QString& coder)
{
    const QString png = path + QStringLiteral(".magick.png");
    if (!convert({coder + path, QStringLiteral("PNG24:") + png}))
        return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

bool samePixels(const QImage& a, const QImage& b)
{
    // Two null images have equal sizes, so null is tested too; otherwise two failed reads would
    // count as the same picture.
    if (a.size() != b.size() || a.isNull())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
        }
    }
    return true;
}

} // namespace ostreltest
