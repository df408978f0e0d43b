// Animated GIF: the file is scanned for its frames, each frame is decoded as a GIF of its own
// and composed on the logical screen, so that playing needs only the stored frames. Every
// offset and size read from the file is bounded by the file.

#include "ostrel/imaging/bitmaputil.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <array>

namespace ostrel {

namespace {

// One below the 512 places of a slot, so each scanned frame has an index and a delay entry there.
constexpr int kMaximumFrames = 511;
constexpr std::uint8_t kImageDescriptor = 0x2C;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr int kHeaderSize = 13;
/// Every frame is composed on the whole screen and kept: a file of a few bytes may not ask for
/// more pixels than these.
constexpr qint64 kLargestScreen = 64LL * 1024 * 1024;
// Counts the pixels of all frames together: a screen of 1000 × 1000 passes with 268 frames and is
// refused with 269.
constexpr qint64 kLargestAnimation = 256LL * 1024 * 1024;

// One image block of the file. The offset points at its descriptor byte and the length runs
// through the zero that ends its data; the control bytes are kept raw, to be written into the
// frame's own GIF.
struct GifFrame
{
    qsizetype offset = 0;
    qsizetype length = 0;
    int disposal = 0;
    int delay = 0;
    std::array<char, 4> control{};
    bool hasControl = false;
};

} // namespace

struct CQuibBitmapUtil::CGIFFileStruct
{
    std::vector<GifFrame> frames;
    // Where the first image block starts; the bytes before it are the head that each single-frame
    // GIF begins with.
    qsizetype firstDescriptor = -1;
    std::uint32_t loopCount = 1;
    COLORREF background = 0;
    bool valid = false;
};

namespace {

using CGIFFileStruct = CQuibBitmapUtil::CGIFFileStruct;

class ByteReader
{
public:
    explicit ByteReader(const QByteArray& data)
        : m_data(data)
    {}

    bool has(qsizetype position, qsizetype count) const
    {
        // The count is subtracted from the size, not added to the position, so a large position
        // cannot overflow; a count above the size gives a negative limit and fails.
        return position >= 0 && count >= 0 && position <= m_data.size() - count;
    }
    std::uint8_t at(qsizetype position) const { return std::uint8_t(m_data[position]); }
    // Low byte first, as GIF stores its numbers. Neither this nor at() checks the range, so
    // callers ask has() beforehand.
    int word(qsizetype position) const { return at(position) | (at(position + 1) << 8); }

    /// The position after a chain of sub-blocks, or -1 when the data ends first.
    qsizetype skipSubBlocks(qsizetype position) const
    {
        while (has(position, 1)) {
            const int size = at(position);
            if (size == 0)
                return position + 1;
            // May step past the end; the loop's test then fails and the result is -1. The bytes 02
            // AA BB 00 at 20 lead to 23, then to 24 as the result.
            position += size + 1;
        }
        return -1;
    }

private:
    // Only a reference, so the bytes must outlive the reader.
    const QByteArray& m_data;
};

int colourTableSize(std::uint8_t packed)
{
    // The high bit says that a table follows, the low three bits give its size: 0x81 means 4
    // entries, thus 12 bytes, and 0x01 means none.
    return (packed & 0x80) ? 3 * (1 << ((packed & 7) + 1)) : 0;
}

/// The scan of blocks; -1 as the next position ends it.
qsizetype scanExtension(const ByteReader& bytes, qsizetype position, GifFrame& pending,
                        CGIFFileStruct& scan)
{
    if (!bytes.has(position, 3))
        return -1;
    const std::uint8_t label = bytes.at(position + 1);
    const int size = bytes.at(position + 2);
    if (label == 0xF9) {
        if (size < 4 || !bytes.has(position + 3, 4))
            return -1;
        const qsizetype fields = position + 3;
        for (int i = 0; i < 4; ++i)
            pending.control[std::size_t(i)] = char(bytes.at(fields + i));
        // Kept in pending until the next image block takes it; a second control before that image
        // overwrites the first.
        pending.hasControl = true;
        // The disposal lies in bits 2 to 4: a field of 0x09 gives 2.
        pending.disposal = (bytes.at(fields) >> 2) & 7;
        pending.delay = bytes.word(fields + 1);
        return bytes.skipSubBlocks(position + 3 + size);
    }
    if (label == 0xFF && size == 11) {
        // The 11 bytes of the application identifier are stepped over; the loop count is in the
        // sub-block behind them.
        const qsizetype sub = position + 3 + 11;
        if (bytes.has(sub, 4) && bytes.at(sub) == 3 && bytes.at(sub + 1) == 1)
            scan.loopCount = std::uint32_t(bytes.word(sub + 2)) + 1;
        return bytes.skipSubBlocks(sub);
    }
    return bytes.skipSubBlocks(position + 3 + size);
}

} // namespace

CQuibBitmapUtil::CGIFFileStruct CQuibBitmapUtil::GetGIFFileStructure(const QByteArray& data)
{
    CGIFFileStruct scan;
    const ByteReader bytes(data);
    if (!bytes.has(0, kHeaderSize) || !data.startsWith("GIF"))
        return scan;
    const std::uint8_t packed = bytes.at(10);
    const int globalTable = colourTableSize(packed);
    if (!bytes.has(kHeaderSize, globalTable))
        return scan;
    if (globalTable > 0) {
        // Byte 11 is the background's index in the table: index 2 is read at 13 + 6 = 19. The
        // entry's red, green, blue order fits COLORREF, with red lowest.
        const qsizetype entry = kHeaderSize + 3 * qsizetype(bytes.at(11));
        if (bytes.has(entry, 3))
            scan.background =
                bytes.at(entry) | (bytes.at(entry + 1) << 8) | (bytes.at(entry + 2) << 16);
    }
    GifFrame pending;
    qsizetype position = kHeaderSize + globalTable;
    while (bytes.has(position, 1) && int(scan.frames.size()) < kMaximumFrames) {
        const std::uint8_t block = bytes.at(position);
        if (block == kExtension) {
            position = scanExtension(bytes, position, pending, scan);
        } else if (block == kImageDescriptor) {
            // Eleven bytes are the descriptor's ten and the code size byte that follows when there
            // is no local colour table.
            if (!bytes.has(position, 11))
                break;
            const qsizetype start = position;
            // The code size byte stands behind the local table: a descriptor at 100 with packed
            // byte 0x81 puts it at 122. The sub-blocks start one byte later.
            const qsizetype lzw = position + 10 + colourTableSize(bytes.at(position + 9));
            const qsizetype end = bytes.has(lzw, 1) ? bytes.skipSubBlocks(lzw + 1) : -1;
            // An image cut off by the end of the file is dropped, while the frames before it stay.
            if (end < 0)
                break;
            if (scan.firstDescriptor < 0)
                scan.firstDescriptor = start;
            pending.offset = start;
            pending.length = end - start;
            scan.frames.push_back(pending);
            // A control applies to one image only, so the next starts without disposal, delay or
            // control bytes.
            pending = GifFrame();
            position = end;
        } else {
            // The trailer ends the scan here, as does an unknown block byte.
            break;
        }
        if (position < 0)
            break;
    }
    scan.valid = scan.frames.size() >= 2;
    return scan;
}

namespace {

/// The file's head, the frame's image block and the trailer, with the frame's own control.
QByteArray standAloneGif(const QByteArray& data, const CGIFFileStruct& scan, std::size_t index)
{
    const GifFrame& frame = scan.frames[index];
    QByteArray single = data.left(scan.firstDescriptor);
    // The head already carries the first frame's control, so only later frames have their own four
    // bytes written over it.
    if (index > 0 && frame.hasControl) {
        const qsizetype control = single.indexOf(QByteArrayView("\x21\xF9\x04", 3));
        if (control >= 0 && control + 7 <= single.size()) {
            for (int i = 0; i < 4; ++i)
                single[control + 3 + i] = frame.control[std::size_t(i)];
        }
    }
    single.append(data.mid(frame.offset, frame.length));
    single.append(char(kTrailer));
    return single;
}

// Gives a null image when decoding fails; the composing loop then draws nothing for that frame but
// still stores the canvas.
QImage decodeSingle(const QByteArray& gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    return reader.read();
}

// Expects a frame from the scan, which has checked that the whole descriptor lies within the data.
QRect frameRectangle(const QByteArray& data, const GifFrame& frame)
{
    const ByteReader bytes(data);
    return QRect(bytes.word(frame.offset + 1), bytes.word(frame.offset + 3),
                 bytes.word(frame.offset + 5), bytes.word(frame.offset + 7));
}

} // namespace

QImage CQuibBitmapUtil::LoadGifPicture(const QByteArray& file, int type)
{
    m_loopCount = 1;
    if (!validType(type))
        return {};
    const CGIFFileStruct scan = GetGIFFileStructure(file);
    // Taken before the validity test, so a file with fewer than two frames still sets the loop
    // count.
    m_loopCount = scan.loopCount;
    if (!scan.valid)
        return {};
    const ByteReader bytes(file);
    const QSize screen(bytes.word(6), bytes.word(8));
    // Widened first, since two sizes of up to 65535 overflow an int when multiplied. These limits
    // are tested before the slot is replaced, so a refused file leaves its frames alone.
    const qint64 area = qint64(screen.width()) * screen.height();
    if (screen.isEmpty() || area > kLargestScreen
        || area * qint64(scan.frames.size()) > kLargestAnimation)
        return {};
    LoadGIFFileImages(file, scan, screen, type);
    return m_slots[type]->frames[0];
}

void CQuibBitmapUtil::LoadGIFFileImages(const QByteArray& file, const CGIFFileStruct& scan,
                                        QSize screen, int type)
{
    replaceSlot(type);
    // The value 0xFFFFFFFF stands for no colour set, and the file's own background is used.
    const QColor background =
        colorFromColorRef(m_gifBackground == 0xFFFFFFFF ? scan.background : m_gifBackground);

    // One canvas serves all frames, since a frame may cover just part of the screen and rely on
    // what earlier ones left.
    QImage canvas(screen, QImage::Format_RGB32);
    canvas.fill(background);
    QRect previous;
    int previousDisposal = 0;
    for (std::size_t index = 0; index < scan.frames.size(); ++index) {
        const GifFrame& frame = scan.frames[index];
        // A frame is drawn within the screen, whatever its descriptor claims.
        const QRect area = frameRectangle(file, frame).intersected(canvas.rect());
        QPainter painter(&canvas);
        if (index > 0 && (previousDisposal == 2 || previousDisposal == 3)) {
            painter.fillRect(previous, background);
            painter.fillRect(area, background);
        }
        const QImage picture = decodeSingle(standAloneGif(file, scan, index));
        // The decoder may give the frame alone or placed on the whole screen.
        if (picture.size() == screen)
            painter.drawImage(area.topLeft(), picture.copy(area));
        else if (!picture.isNull())
            painter.drawImage(area.topLeft(), picture.copy(QRect(QPoint(0, 0), area.size())));
        // Drawing must be finished before the canvas is handed over; the next painter then works
        // on the canvas without changing the stored image.
        painter.end();
        storeFrame(type, int(index), canvas);
        // GIF counts delays in hundredths of a second, the slot in milliseconds: 7 becomes 70.
        m_slots[type]->delays[index] = std::uint32_t(frame.delay) * 10;
        // A frame's disposal takes effect only before the next one is drawn, so its area and
        // disposal are carried over.
        previous = area;
        previousDisposal = frame.disposal;
    }
}

} // namespace ostrel
