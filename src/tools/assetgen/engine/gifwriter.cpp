/*
 * Writes an image as a single-frame GIF. The picture is reduced to a palette, to which a
 * transparent entry is added if there is room, and then the header, the palette and the pixels are
 * appended in the order the format fixes. `BitWriter` packs the 9-bit pixel codes into bytes and
 * those into length-prefixed blocks.
 */
#include "assetgen/engine/gifwriter.h"

#include <QBuffer>

namespace assetgen {
namespace {

constexpr int kColourBits = 8;
constexpr int kClearCode = 1 << kColourBits;
constexpr int kEndCode = kClearCode + 1;
/// The codes stay 9 bits wide when the table is cleared before it would grow: each pixel is its
/// own code, which every reader decodes.
constexpr int kCodesBetweenClears = (1 << (kColourBits + 1)) - kEndCode - 2;

class BitWriter
{
public:
    explicit BitWriter(QByteArray& out)
        : m_out(out)
    {}
    // Packs codes from the lowest bit up. At most 7 bits wait between calls, so the buffer has
    // ample room for the next 9. Code 256 emits the byte 0x00 and leaves a single 1 bit; code 5
    // then joins it as 0x0B and leaves 2 bits.
    void write(int code, int bits)
    {
        m_buffer |= std::uint32_t(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            pushByte(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_count -= 8;
        }
    }
    // Must be the last call, once: it pads the final byte with zero bits and ends the data with an
    // empty block.
    void finish()
    {
        if (m_count > 0)
            pushByte(char(m_buffer & 0xFF));
        // An empty block here would have the length 0 and end the data itself.
        if (!m_block.isEmpty())
            flushBlock();
        m_out.append('\0');
    }

private:
    void pushByte(char byte)
    {
        m_block.append(byte);
        // A block's length has to fit the one byte written before it.
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }

    QByteArray& m_out;
    QByteArray m_block;
    std::uint32_t m_buffer = 0;
    int m_count = 0;
};

// Low byte first: 300 becomes 0x2C 0x01.
void appendWord(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

} // namespace

QByteArray gifOf(const QImage& image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is dropped before the reduction, so it has no say in the palette; `source` keeps it
    // for the test below.
    QImage indexed = source.convertToFormat(QImage::Format_RGB32)
                         .convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
    QList<QRgb> colours = indexed.colorTable();
    // Pixels that are mostly transparent take a colour of their own, the transparent one.
    int transparent = -1;
    if (source.hasAlphaChannel() && colours.size() < (1 << kColourBits)) {
        // The new entry's index is the old count, which no pixel uses yet.
        transparent = int(colours.size());
        colours.append(qRgba(0, 0, 0, 0));
        for (int y = 0; y < source.height(); ++y) {
            const QRgb* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            uchar* line = indexed.scanLine(y);
            for (int x = 0; x < source.width(); ++x) {
                if (qAlpha(pixels[x]) < 128)
                    line[x] = uchar(transparent);
            }
        }
    }
    // The header announces 256 entries whatever the image uses, so the rest is filled with black.
    colours.resize(1 << kColourBits, qRgb(0, 0, 0));

    QByteArray out = "GIF89a";
    appendWord(out, indexed.width());
    appendWord(out, indexed.height());
    out.append(char(0x80 | ((kColourBits - 1) << 4) | (kColourBits - 1)));
    out.append('\0');
    out.append('\0');
    for (const QRgb colour : colours) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    if (transparent >= 0) {
        // The length is given because the literal contains zero bytes, at which a plain append
        // would stop.
        out.append("\x21\xF9\x04\x01\x00\x00", 6);
        out.append(char(transparent));
        out.append('\0');
    }
    out.append(',');
    appendWord(out, 0);
    appendWord(out, 0);
    appendWord(out, indexed.width());
    appendWord(out, indexed.height());
    out.append('\0');
    out.append(char(kColourBits));
    // The writer appends to `out` directly, so nothing else may be added to `out` before `finish`.
    BitWriter bits(out);
    bits.write(kClearCode, kColourBits + 1);
    int written = 0;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            // This is 512 - 257 - 2 = 253 codes. A reader adds an entry for each code but the
            // first after a clear, so it gets no further than entry 509.
            if (written == kCodesBetweenClears) {
                bits.write(kClearCode, kColourBits + 1);
                written = 0;
            }
            bits.write(line[x], kColourBits + 1);
            ++written;
        }
    }
    bits.write(kEndCode, kColourBits + 1);
    bits.finish();
    out.append(';');
    return out;
}

} // namespace assetgen
