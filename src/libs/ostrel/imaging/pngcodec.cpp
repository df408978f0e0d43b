// PNG through libpng: reading from files and memory into a slot (with the alpha mask of set 0),
// and writing a frame.

#include "ostrel/imaging/bitmaputil.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ostrel {

namespace {

constexpr std::size_t kSignatureSize = 8;
/// No allocation of a picture's reading is larger: a row of the widest picture takes 64 KB.
constexpr png_alloc_size_t kLargestAllocation = 16 * 1024 * 1024;

struct MemorySource
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

/// A read beyond the end is an error of libpng's, so that no stale bytes are decoded.
void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "the image ends early");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

void readFromFile(png_structp png, png_bytep out, png_size_t length)
{
    auto* file = static_cast<QFile*>(png_get_io_ptr(png));
    if (file->read(reinterpret_cast<char*>(out), qint64(length)) != qint64(length))
        png_error(png, "the file ends early");
}

void writeToFile(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (file->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        png_error(png, "the file cannot be written");
}

void flushFile(png_structp) {}

void silentWarning(png_structp, png_const_charp) {}

void errorExit(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

/// libpng takes a chunk's memory as its header claims, before reading it: a claim beyond what any
/// picture needs gets none, which libpng reports as an error or skips the chunk for.
png_voidp boundedAllocation(png_structp, png_alloc_size_t size)
{
    return size <= kLargestAllocation ? std::malloc(size) : nullptr;
}

void release(png_structp, png_voidp memory)
{
    std::free(memory);
}

png_structp newReader()
{
    return png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, errorExit, silentWarning,
                                    nullptr, boundedAllocation, release);
}

bool hasSignature(const QByteArray& head)
{
    return head.size() >= qsizetype(kSignatureSize)
           && png_sig_cmp(reinterpret_cast<png_const_bytep>(head.constData()), 0, kSignatureSize)
                  == 0;
}

/// Whether the image that the header describes can come out of data of that size. Deflate makes
/// at most 1032 bytes of one, so a few bytes that claim a large image are damaged: they are refused
/// before libpng takes the memory for all the rows that they claim.
bool fitsItsData(QByteArrayView head, qint64 size)
{
    constexpr qsizetype kHeaderEnd = 8 + 8 + 13;
    constexpr double kDeflateRatio = 1032.0;
    if (head.size() < kHeaderEnd || head.sliced(12, 4) != "IHDR")
        return true; // libpng judges what is no header
    auto word = [&](qsizetype at) {
        return double(std::uint32_t(std::uint8_t(head[at])) << 24 | std::uint8_t(head[at + 1]) << 16
                      | std::uint8_t(head[at + 2]) << 8 | std::uint8_t(head[at + 3]));
    };
    const int depth = std::uint8_t(head[24]);
    // The samples of a pixel by colour type: grey, -, colour, palette, grey and alpha, -, RGBA.
    constexpr int kSamples[] = {1, 0, 3, 1, 2, 0, 4};
    const int type = std::uint8_t(head[25]);
    const int samples = type < int(std::size(kSamples)) ? kSamples[type] : 0;
    // Each row starts with its filter byte.
    const double rows = word(20) * (std::ceil(word(16) * samples * depth / 8.0) + 1);
    return rows <= kDeflateRatio * double(size);
}

/// What the rows of one image turn into: colours and, for four-byte pixels, 255 - alpha.
struct ConvertedRows
{
    std::vector<std::uint8_t> colour;
    std::vector<std::uint8_t> alpha;
    bool refused = false;
};

ConvertedRows convertRows(png_structp png, png_infop info)
{
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    const int depth = png_get_bit_depth(png, info) * channels;
    png_bytepp rows = png_get_rows(png, info);
    png_colorp palette = nullptr;
    int paletteSize = 0;
    const bool hasPalette = png_get_PLTE(png, info, &palette, &paletteSize) != 0
                            && png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;

    ConvertedRows out;
    if (depth < 8 || !rows) {
        out.refused = true;
        return out;
    }
    const int pixelBytes = depth / 8;
    out.colour.resize(std::size_t(width) * height * 3);
    const bool withAlpha = depth == 32 && channels == 4;
    if (withAlpha)
        out.alpha.resize(out.colour.size());
    for (png_uint_32 y = 0; y < height; ++y) {
        const png_bytep row = rows[y];
        for (png_uint_32 x = 0; x < width; ++x) {
            const png_bytep pixel = row + std::size_t(x) * pixelBytes;
            std::uint8_t* bgr = &out.colour[(std::size_t(y) * width + x) * 3];
            if (depth >= 48) {
                bgr[0] = pixel[4], bgr[1] = pixel[2], bgr[2] = pixel[0];
            } else if (depth >= 24) {
                bgr[0] = pixel[2], bgr[1] = pixel[1], bgr[2] = pixel[0];
            } else if (hasPalette) {
                if (pixel[0] >= paletteSize) {
                    out.refused = true;
                    return out;
                }
                const png_color& entry = palette[pixel[0]];
                bgr[0] = entry.blue, bgr[1] = entry.green, bgr[2] = entry.red;
            } else {
                std::memset(bgr, pixel[0], 3);
            }
            if (withAlpha)
                std::memset(&out.alpha[(std::size_t(y) * width + x) * 3], 255 - pixel[3], 3);
        }
    }
    return out;
}

} // namespace

QImage CQuibBitmapUtil::LoadPNGFromMem(const QByteArray& data, int type, int index)
{
    if (!hasSignature(data))
        return {};
    if (!fitsItsData(data, data.size())) {
        m_lastError = kZolbPngDecode;
        return {};
    }
    png_structp png = newReader();
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        m_lastError = kZolbPngDecode;
        return {};
    }
    MemorySource source{reinterpret_cast<const std::uint8_t*>(data.constData()),
                        std::size_t(data.size()), kSignatureSize};
    png_set_read_fn(png, &source, readFromMemory);
    QImage frame = LoadPNG(png, info, type, index);
    png_destroy_read_struct(&png, &info, nullptr);
    return frame;
}

QImage CQuibBitmapUtil::LoadPNGFile(const QString& fileName, int type, int index)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = kZolbCannotOpen;
        return {};
    }
    const QByteArray head = file.peek(64);
    if (!hasSignature(head))
        return {};
    if (!fitsItsData(head, file.size())) {
        m_lastError = kZolbPngDecode;
        return {};
    }
    file.skip(kSignatureSize);
    png_structp png = newReader();
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        m_lastError = kZolbPngDecode;
        return {};
    }
    png_set_read_fn(png, &file, readFromFile);
    QImage frame = LoadPNG(png, info, type, index);
    png_destroy_read_struct(&png, &info, nullptr);
    return frame;
}

QImage CQuibBitmapUtil::LoadPNG(png_structp png, png_infop info, int type, int index)
{
    png_set_sig_bytes(png, int(kSignatureSize));
    // Nothing with a destructor may live across the jump.
    if (setjmp(png_jmpbuf(png))) {
        m_lastError = kZolbPngDecode;
        return {};
    }
    // A few compressed bytes may not ask for more than 64 megapixels.
    png_set_user_limits(png, 8192, 8192);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    if (!validType(type) || index < 0 || index >= kFrames)
        return {};

    const int width = int(png_get_image_width(png, info));
    const int height = int(png_get_image_height(png, info));
    const ConvertedRows rows = convertRows(png, info);
    if (rows.refused) {
        m_lastError = kZolbInvalidData;
        return {};
    }
    slotFor(type, width, height);
    DeleteBitmap(type, index);
    QImage frame = storeFrame(type, index, imageFromRgbBuffer(width, height, rows.colour.data()));
    if (frame.isNull()) {
        m_lastError = kZolbInvalidData;
        return {};
    }
    if (!rows.alpha.empty() && type == kImage) {
        slotFor(kMask, width, height);
        if (storeFrame(kMask, index, imageFromRgbBuffer(width, height, rows.alpha.data())).isNull())
            m_lastError = kZolbInvalidData;
    }
    return frame;
}

std::int64_t CQuibBitmapUtil::EncodeSavePNG(const QString& fileName, const QImage& frame)
{
    // The file is replaced whole, or not at all.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, errorExit, silentWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    std::vector<png_bytep> rows(std::size_t(frame.height()));
    for (int y = 0; y < frame.height(); ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(frame.constScanLine(y));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, static_cast<QIODevice*>(&file), writeToFile, flushFile);
    png_set_IHDR(png, info, png_uint_32(frame.width()), png_uint_32(frame.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color_8 significant{8, 8, 8, 0, 0};
    png_set_sBIT(png, info, &significant);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_BGR, nullptr);
    png_destroy_write_struct(&png, &info);
    // A write that waits in the buffer fails only in the flush; the commit would not see it.
    if (!file.flush() || !file.commit())
        return 0;

    QFile written(fileName);
    if (!written.open(QIODevice::ReadOnly)) {
        m_lastError = kZolbCannotOpen;
        return 0;
    }
    return written.size();
}

} // namespace ostrel
