// Loading by file name and from resource modules, the system picture loader, the two
// black-and-white formats, and saving.

#include "ostrel/imaging/bitmaputil.h"

#include "platform/resources/resourcemodule.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryFile>

#include <cstring>

namespace ostrel {

namespace {

// Sizes from this up are refused, so 8196 bytes is the most that passes. The largest picture the
// one-byte OTA dimensions can describe, 255 by 255, needs 4 header bytes and 8129 of pixels, which
// stays below it.
constexpr qsizetype kOtaLimit = 8197;

/// Reads a WBMP multi-byte integer of at most two bytes; none when it is longer or cut short.
std::optional<int> readMultiByte(const QByteArray& data, qsizetype& position)
{
    // Seven bits come from each byte, high group first, and a clear top bit ends the number: 0x81
    // 0x00 gives (1 << 7) | 0 = 128. Two bytes reach 16383 at most. The position moves on even
    // when the result is none.
    int value = 0;
    for (int length = 1; length <= 2; ++length) {
        if (position >= data.size())
            return std::nullopt;
        const auto byte = std::uint8_t(data[position++]);
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            return value;
    }
    return std::nullopt;
}

// Cuts the value into 7-bit groups, lowest first, then writes them in reverse with the top bit set
// on all but the last: 300 = 2 * 128 + 44 becomes 0x82 0x2C. The do loop runs once for 0 too,
// which gives a single zero byte.
void appendMultiByte(QByteArray& out, std::uint32_t value)
{
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0 && count < 5);
    for (int i = count - 1; i >= 0; --i)
        out.append(char(groups[i] | (i > 0 ? 0x80 : 0)));
}

/// A pixel is white when each channel, blue first, is above a fresh random number of 0 to 128.
bool isWhite(const std::uint8_t* bgr)
{
    // The first channel that fails ends the test, so the count of random numbers drawn varies by
    // pixel. A channel of 0 fails at each draw and one above 128 passes at each; values between
    // turn out by chance, which dithers the picture.
    for (int channel = 0; channel < 3; ++channel) {
        if (bgr[channel] <= CQuibBitmapUtil::SystemRandom() / 255)
            return false;
    }
    return true;
}

// At most three characters after the last dot, in upper case: "a.wbmp" gives "WBM". A name without
// a dot gives an empty string.
QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return fileName.mid(dot + 1, 3).toUpper();
}

} // namespace

QImage CQuibBitmapUtil::LoadBitmapFromFile(const QString& fileName, int type, int index)
{
    if (!validType(type))
        return {};
    // Runs after the type check, so a wrong type leaves the buffers alone; a load that fails
    // further down has still dropped them.
    DeleteAlphaBlendBuffers();
    const QString extension = extensionOf(fileName);
    if (extension.size() < 3)
        return {};
    if (extension == QLatin1String("JPG") || extension == QLatin1String("BMP"))
        return LoadBitmapUsingStream(fileName, type, index);
    if (extension == QLatin1String("GIF")) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        if (data.isEmpty())
            return {};
        // The GIF loader gets the bytes first, and Qt's image reader gets the same bytes when it
        // returns nothing.
        QImage first = LoadGifPicture(data, type);
        return first.isNull() ? LoadBitmapUsingStream(data, type, index) : first;
    }
    if (extension == QLatin1String("PNG"))
        return LoadPNGFile(fileName, type, index);
    // Any other extension is tried as both headerless-name formats. The headers exclude each
    // other: WBMP needs a zero second byte, while OTA keeps its width there and refuses 0. After
    // two failures m_lastError is that of the OTA attempt, which resets it.
    QImage wbmp = LoadWBMPFile(fileName, type, index);
    return wbmp.isNull() ? LoadOTABMPFile(fileName, type, index) : wbmp;
}

QImage CQuibBitmapUtil::LoadBitmapUsingStream(const QString& fileName, int type, int index)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return LoadBitmapUsingStream(file.readAll(), type, index);
}

// Decodes whatever format Qt recognises in the bytes and flattens it onto an opaque canvas before
// it is stored. Empty or undecodable data gives a null image and leaves m_lastError as it was.
QImage CQuibBitmapUtil::LoadBitmapUsingStream(const QByteArray& data, int type, int index)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage picture = reader.read();
    if (picture.isNull() || !validType(type))
        return {};
    // Transparent parts show the GIF background setting; its default, which is no colour,
    // shows white.
    QImage canvas(picture.size(), QImage::Format_RGB32);
    const COLORREF fill = m_gifBackground == 0xFFFFFFFF ? 0x00FFFFFF : m_gifBackground;
    canvas.fill(colorFromColorRef(fill));
    QPainter painter(&canvas);
    painter.drawImage(0, 0, picture);
    // Painting has to be finished before the canvas is handed on.
    painter.end();
    return storeFrame(type, index, canvas);
}

QImage CQuibBitmapUtil::LoadWBMPFile(const QString& fileName, int type, int index)
{
    // The result of readWholeFile is judged by m_lastError alone, so an error left from an earlier
    // call would pass for a failed read without this reset.
    m_lastError = kZolbOk;
    QByteArray data;
    readWholeFile(fileName, data);
    if (m_lastError != kZolbOk)
        return {};
    return LoadWBMPFromMem(data, type, index);
}

QImage CQuibBitmapUtil::LoadOTABMPFile(const QString& fileName, int type, int index)
{
    m_lastError = kZolbOk;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = kZolbCannotOpen;
        return {};
    }
    // Tested before the read, so that an oversized file is not taken into memory first.
    // loadMonochrome repeats the test for data that comes straight from memory.
    if (file.size() >= kOtaLimit) {
        m_lastError = kZolbInvalidData;
        return {};
    }
    QByteArray data;
    readWholeFile(fileName, data);
    if (m_lastError != kZolbOk)
        return {};
    return LoadOTABMPFromMem(data, type, index);
}

QImage CQuibBitmapUtil::LoadWBMPFromMem(const QByteArray& data, int type, int index)
{
    m_lastError = kZolbOk;
    return loadMonochrome(data, true, type, index);
}

QImage CQuibBitmapUtil::LoadOTABMPFromMem(const QByteArray& data, int type, int index)
{
    m_lastError = kZolbOk;
    return loadMonochrome(data, false, type, index);
}

// Reads the header of either format, checks that enough bits follow, widens each bit to three
// equal bytes and stores the result as a frame. A wrong type or index gives a null image without
// setting m_lastError.
QImage CQuibBitmapUtil::loadMonochrome(const QByteArray& data, bool wbmp, int type, int index)
{
    if (!validType(type) || index < 0 || index >= kFrames)
        return {};
    int width = 0;
    int height = 0;
    qsizetype position = 0;
    if (wbmp) {
        position = 2;
        const auto w = readMultiByte(data, position);
        const auto h = w ? readMultiByte(data, position) : std::nullopt;
        // The size test stands first, so data[0] and data[1] are read only when they exist. The
        // two number reads above check the bounds themselves.
        if (data.size() <= 5 || data[0] != 0 || data[1] != 0 || !w || !h || *w <= 0 || *h <= 0) {
            m_lastError = kZolbInvalidData;
            return {};
        }
        width = *w;
        height = *h;
    } else {
        if (data.size() >= kOtaLimit || data.size() < 4) {
            m_lastError = kZolbInvalidData;
            return {};
        }
        width = std::uint8_t(data[1]);
        height = std::uint8_t(data[2]);
        // A slot of another size is emptied before the header is checked.
        slotFor(type, width, height);
        position = 4;
        if (data[0] != 0 || data[3] != 1 || width == 0 || height == 0) {
            m_lastError = kZolbInvalidData;
            return {};
        }
    }
    // WBMP starts each row on a new byte, while OTA lets rows follow each other bit by bit. A
    // picture of 10 by 3 needs 2 * 3 = 6 bytes as WBMP and (30 + 7) / 8 = 4 as OTA.
    const qsizetype rowBytes = (width + 7) / 8;
    const qsizetype needed = wbmp ? rowBytes * height : (qsizetype(width) * height + 7) / 8;
    // Comes before the pixel buffer is allocated, which keeps the buffer to at most 24 times the
    // data supplied. Surplus bytes at the end are ignored.
    if (data.size() - position < needed) {
        m_lastError = kZolbInvalidData;
        return {};
    }
    const auto* bits = reinterpret_cast<const std::uint8_t*>(data.constData()) + position;
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The highest bit of a byte is the leftmost pixel. With a width of 10, the pixel x =
            // 1, y = 1 is bit 17 in WBMP (byte 2, shift 6) and bit 11 in OTA (byte 1, shift 4).
            const qsizetype bit = wbmp ? y * rowBytes * 8 + x : qsizetype(y) * width + x;
            const bool set = (bits[bit / 8] >> (7 - bit % 8)) & 1;
            const bool white = wbmp ? set : !set;
            std::memset(&pixels[(std::size_t(y) * width + x) * 3], white ? 0xFF : 0x00, 3);
        }
    }
    QImage image = imageFromRgbBuffer(width, height, pixels.data());
    if (image.isNull()) {
        m_lastError = kZolbInvalidData;
        return {};
    }
    return storeFrame(type, index, image);
}

QImage CQuibBitmapUtil::LoadBitmapFromRes(ModuleHandle module, std::uint32_t id, int type,
                                          int index)
{
    if (!validType(type)) {
        m_lastError = kZolbArgument1;
        return {};
    }
    if (!module) {
        m_lastError = kZolbArgument2;
        return {};
    }
    if (id == 0) {
        m_lastError = kZolbArgument3;
        return {};
    }
    DeleteAlphaBlendBuffers();
    std::optional<QByteArray> data;
    // The first kind that holds the id wins, so an id used under several kinds is taken as PNG
    // before GIF and JPEG.
    for (const auto kind :
         {platform::ResourceType::Png, platform::ResourceType::Gif, platform::ResourceType::Jpeg}) {
        data = module->data(kind, id);
        if (data)
            break;
    }
    if (!data) {
        m_lastError = kZolbNoResource;
        return {};
    }
    if (data->isEmpty()) {
        m_lastError = kZolbEmptyResource;
        return {};
    }
    QImage frame = LoadPNGFromMem(*data, type, index);
    if (!frame.isNull())
        return frame;
    const QString folder = QDir::tempPath();
    if (folder.isEmpty()) {
        m_lastError = kZolbNoTemporaryFolder;
        return {};
    }
    QTemporaryFile file(folder + QStringLiteral("/ZolbXXXXXX.tmp"));
    if (!file.open() || file.write(*data) != data->size()) {
        m_lastError = kZolbNoTemporaryFile;
        return {};
    }
    // Closing flushes the written bytes, so that opening by name sees them all. The file stays on
    // disk until the object is destroyed on return, after the load.
    file.close();
    return LoadBitmapFromFile(file.fileName(), type, index);
}

// Returns the size of the written file, or 0 on failure. The frame is checked before the format,
// so an empty slot reports kZolbNoImage even when the format is unknown too.
std::int64_t CQuibBitmapUtil::SaveBitmap(const QString& fileName, int format, int type, int index)
{
    m_lastError = kZolbOk;
    if (fileName.isEmpty()) {
        m_lastError = kZolbArgument1;
        return 0;
    }
    const QImage frame = GetBitmapHandle(type, index);
    if (frame.isNull()) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    switch (format) {
    case kFormatBmp:
        return EncodeSaveBMP(fileName, frame);
    case kFormatPng:
        return EncodeSavePNG(fileName, frame);
    case kFormatOta:
        return EncodeSaveOTABMP(fileName, frame);
    case kFormatWbmp:
        return EncodeSaveWBMP(fileName, frame);
    default:
        m_lastError = kZolbInvalidData;
        return 0;
    }
}

std::int64_t CQuibBitmapUtil::EncodeSaveGIF(const QString&, int, int)
{
    m_lastError = kZolbInvalidData;
    return 0;
}

std::int64_t CQuibBitmapUtil::EncodeSaveJPEG(const QString&, int, int)
{
    m_lastError = kZolbInvalidData;
    return 0;
}

namespace {

// Lowest byte first, whatever the machine's own order: 0x4D42 in two bytes comes out as 0x42 0x4D,
// the letters "BM" that open a BMP file.
void appendLittle(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

std::int64_t CQuibBitmapUtil::EncodeSaveBMP(const QString& fileName, const QImage& frame)
{
    const QuibBitmapInfo info{frame.width(), frame.height()};
    const std::uint32_t dataSize = std::uint32_t(info.dataSize());
    QByteArray out;
    out.reserve(qsizetype(dataSize) + 54);
    // The file header takes 2 + 4 + 4 + 4 = 14 bytes and the information header 40, so the pixels
    // start at 54.
    appendLittle(out, 0x4D42, 2);
    appendLittle(out, dataSize + 54, 4);
    appendLittle(out, 0, 4);
    appendLittle(out, 54, 4);
    appendLittle(out, 40, 4);
    appendLittle(out, std::uint32_t(info.width), 4);
    appendLittle(out, std::uint32_t(info.height), 4);
    appendLittle(out, 1, 2);
    appendLittle(out, 24, 2);
    // Zero is valid in all six remaining fields of an uncompressed 24-bit picture, from the
    // compression to the colour counts.
    for (int i = 0; i < 6; ++i)
        appendLittle(out, 0, 4);
    // BMP rows fill whole four-byte units: 5 pixels take 15 bytes and one of padding.
    const QByteArray padding(info.stride() - info.width * 3, '\0');
    // A positive height in the header means that the bottom row comes first. Rows are copied as
    // they are, so the frame must hold blue, green and red bytes in that order.
    for (int y = info.height - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(frame.constScanLine(y)), info.width * 3);
        out.append(padding);
    }
    // QSaveFile replaces the target only in commit(), so a failed write leaves an existing file as
    // it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        m_lastError = kZolbWrite;
        return 0;
    }
    return out.size();
}

std::int64_t CQuibBitmapUtil::EncodeSaveOTABMP(const QString& fileName, const QImage& frame)
{
    // Width and height get one byte each in the header, and encodeMonochrome narrows them without
    // a check of its own.
    if (frame.width() > 255 || frame.height() > 255) {
        m_lastError = kZolbOtaTooLarge;
        return 0;
    }
    return encodeMonochrome(fileName, frame, false);
}

std::int64_t CQuibBitmapUtil::EncodeSaveWBMP(const QString& fileName, const QImage& frame)
{
    return encodeMonochrome(fileName, frame, true);
}

std::int64_t CQuibBitmapUtil::encodeMonochrome(const QString& fileName, const QImage& frame,
                                               bool wbmp)
{
    const int width = frame.width();
    const int height = frame.height();
    QByteArray out;
    if (wbmp) {
        out.append('\0').append('\0');
        appendMultiByte(out, std::uint32_t(width));
        appendMultiByte(out, std::uint32_t(height));
    } else {
        // The same four bytes that loadMonochrome expects: 0, width, height, 1.
        out.append('\0').append(char(width)).append(char(height)).append('\1');
    }
    std::uint8_t byte = 0;
    int bits = 0;
    auto flush = [&] {
        out.append(char(byte));
        byte = 0;
        bits = 0;
    };
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = frame.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const bool white = isWhite(row + 3 * x);
            // WBMP sets white pixels, OTA bitmap black ones.
            if (white == wbmp)
                byte |= std::uint8_t(0x80 >> bits);
            if (++bits == 8)
                flush();
        }
        // Ends the row on a byte boundary, with the unused low bits zero: 10 pixels fill one byte
        // and two bits of the next.
        if (wbmp && bits > 0)
            flush();
    }
    // Only OTA can have bits left here, since WBMP flushed them at the end of each row.
    if (bits > 0)
        flush();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        m_lastError = kZolbWrite;
        return 0;
    }
    if (QFileInfo(fileName).size() != out.size()) {
        m_lastError = kZolbWrite;
        return 0;
    }
    return out.size();
}

} // namespace ostrel
