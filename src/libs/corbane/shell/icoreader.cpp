/*
 * Turns the bytes of an icon file into images. The directory is checked first; then each entry is
 * cut out of the data and decoded by Qt if it is a PNG, or else by `readBitmap`. Sizes, offsets
 * and counts come from the file itself, so they are compared with the bytes present before they
 * are used. An entry that fails is skipped and the others are still read.
 */
#include "corbane/shell/icoreader.h"

#include <QFile>
#include <QtEndian>

namespace {

// The directory.
constexpr qsizetype kReservedAt = 0;
constexpr qsizetype kTypeAt = 2;
constexpr qsizetype kCountAt = 4;
constexpr qsizetype kHeaderSize = 6;
constexpr qint16 kIconType = 1;

// An entry of the directory.
constexpr qsizetype kImageSizeAt = 8;
constexpr qsizetype kImageOffsetAt = 12;
constexpr qsizetype kEntrySize = 16;

// The header of a bitmap.
constexpr qsizetype kWidthAt = 4;
constexpr qsizetype kHeightAt = 8;
constexpr qsizetype kBitsPerPixelAt = 14;
constexpr qsizetype kCompressionAt = 16;
constexpr qsizetype kColoursUsedAt = 32;
constexpr qsizetype kBitmapHeaderSize = 40;
constexpr qsizetype kBytesPerPixel = 4;

constexpr QByteArrayView kPngSignature = "\x89PNG\r\n\x1A\n";

// Does not check bounds: the caller must know that the whole number lies within `data`.
template<typename Number>
Number numberAt(QByteArrayView data, qsizetype offset)
{
    return qFromLittleEndian<Number>(data.data() + offset);
}

bool isPlainTrueColourBitmap(QByteArrayView bitmap)
{
    return bitmap.size() >= kBitmapHeaderSize
           && numberAt<quint16>(bitmap, kBitsPerPixelAt) == kBytesPerPixel * 8
           && numberAt<quint32>(bitmap, kCompressionAt) == 0
           && numberAt<quint32>(bitmap, kColoursUsedAt) == 0;
}

/// Null when the bitmap is of another kind or holds fewer pixels than its header claims.
QImage readBitmap(QByteArrayView bitmap)
{
    if (!isPlainTrueColourBitmap(bitmap))
        return {};

    const int width = numberAt<qint32>(bitmap, kWidthAt);
    const int height = numberAt<qint32>(bitmap, kHeightAt) / 2; // The mask's rows count too.
    const QByteArrayView pixels = bitmap.sliced(kBitmapHeaderSize);
    // The product is taken in 64 bits, as two large sides would overflow an int. A 16 x 16 image
    // needs 256 pixels, or 1024 bytes after the header. Negative sides are refused here too.
    if (width <= 0 || height <= 0 || qint64(width) * height > pixels.size() / kBytesPerPixel)
        return {};

    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < image.height(); ++row) {
        const char* stored = pixels.data() + row * kBytesPerPixel * width;
        qFromLittleEndian<quint32>(stored, width, image.scanLine(height - 1 - row));
    }
    return image;
}

} // namespace

bool CIcoReader::ConvertIcoToImages(const QString& fileName, QVector<QImage>& images)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && ConvertIcoToImages(file.readAll(), images);
}

bool CIcoReader::ConvertIcoToImages(const QByteArray& data, QVector<QImage>& images)
{
    if (data.size() <= kHeaderSize || numberAt<qint16>(data, kReservedAt) != 0
        || numberAt<qint16>(data, kTypeAt) != kIconType) {
        return false;
    }

    // The header may claim more entries than the file can hold: in 38 bytes there is room for (38
    // - 6) / 16 = 2. A negative count runs the loop no times.
    const qsizetype entriesPresent = (data.size() - kHeaderSize) / kEntrySize;
    const qsizetype count = qMin<qsizetype>(numberAt<qint16>(data, kCountAt), entriesPresent);
    for (qsizetype index = 0; index < count; ++index) {
        const qsizetype entryAt = kHeaderSize + index * kEntrySize;
        const iconEntry entry{numberAt<qint32>(data, entryAt + kImageSizeAt),
                              numberAt<qint32>(data, entryAt + kImageOffsetAt)};
        QImage image;
        if (analyzeEntry(entry, data, image))
            images.append(image);
    }
    return !images.isEmpty();
}

bool CIcoReader::analyzeEntry(const iconEntry& entry, QByteArrayView data, QImage& image)
{
    // Widened before adding, so that a large offset and size cannot wrap round and pass the test.
    if (entry.offset < 0 || entry.size < 0 || qint64(entry.offset) + entry.size > data.size())
        return false;

    const QByteArrayView content = data.sliced(entry.offset, entry.size);
    if (content.startsWith(kPngSignature)) {
        // A damaged PNG keeps its place in the list, as a null image.
        image = QImage::fromData(content, "PNG");
        return true;
    }
    image = readBitmap(content);
    return !image.isNull();
}
