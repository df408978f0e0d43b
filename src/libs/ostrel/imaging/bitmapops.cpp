// The operations on frames already held: blending, tiling, backgrounds, resizing, regions,
// mirroring, cloning and pixel access.

#include "ostrel/imaging/bitmaputil.h"

#include "ostrel/imaging/blend.h"

#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstring>

namespace ostrel {

namespace {

/// The buffer that GetPixel and PutPixel use when they are given none.
struct PixelCursor
{
    std::uint8_t* buffer = nullptr;
    int width = 0;
    int height = 0;
};

PixelCursor g_source;
PixelCursor g_destination;

int strideOf(int width)
{
    return width * 3 + width % 4;
}

/// Padded top-down rows of a frame, into a buffer whose storage is kept from call to call.
void readPaddedRows(const QImage& frame, std::vector<std::uint8_t>& rows)
{
    const int stride = strideOf(frame.width());
    rows.resize(std::size_t(stride) * frame.height());
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(&rows[std::size_t(y) * stride], frame.constScanLine(y),
                    std::size_t(frame.width()) * 3);
}

std::vector<std::uint8_t> paddedRows(const QImage& frame)
{
    std::vector<std::uint8_t> rows;
    readPaddedRows(frame, rows);
    return rows;
}

void writePaddedRows(QImage& frame, const std::uint8_t* rows)
{
    const int stride = strideOf(frame.width());
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(frame.scanLine(y), rows + std::size_t(y) * stride,
                    std::size_t(frame.width()) * 3);
}

QImage blackFrame(int width, int height)
{
    QImage frame(width, height, QImage::Format_BGR888);
    frame.fill(Qt::black);
    return frame;
}

std::uint8_t clampByte(int value)
{
    return std::uint8_t(std::clamp(value, 0, 255));
}

} // namespace

void CQuibBitmapUtil::DeleteAlphaBlendBuffers()
{
    m_blendImage.clear();
    m_blendMask.clear();
    m_blendRows = 0;
    m_blendSet = 0;
    m_lastBlendedIndex = -1;
}

void CQuibBitmapUtil::AlphaBlendFunction(const std::uint8_t* image, const std::uint8_t* mask,
                                         const std::uint8_t* background, std::uint8_t* result,
                                         std::size_t length)
{
    if (!image || !mask || !background || !result) {
        m_lastError = !image        ? kZolbArgument1
                      : !mask       ? kZolbArgument2
                      : !background ? kZolbArgument3
                                    : kZolbWidth;
        return;
    }
    // The mask weighs the background over the image.
    blendBytes(mask, background, image, result, length);
}

int CQuibBitmapUtil::AlphaBlendBitmaps(int mode, int set, int index)
{
    if (set != 0 && set != 1)
        return -1;
    if (std::uint32_t(set) != m_blendSet) {
        DeleteAlphaBlendBuffers();
        m_blendSet = std::uint32_t(set);
    }
    if (mode == 1) {
        DeleteAlphaBlendBuffers();
        return -1;
    }
    const int base = set * 4;
    const QImage image = GetBitmapHandle(base + kImage, index);
    const QImage mask = GetBitmapHandle(base + kMask, index);
    const QImage background = GetBitmapHandle(base + kBackground, index);
    // Without an image or a mask there is nothing to blend: the buffers would hold no pixels.
    if (image.isNull()) {
        m_lastError = kZolbNoImageFrame;
        return -1;
    }
    if (mask.isNull()) {
        m_lastError = kZolbNoMaskFrame;
        return -1;
    }
    if (background.isNull()) {
        m_lastError = kZolbNoBackgroundFrame;
        return -1;
    }
    const int size = GetBitmapInfo(base + kImage)->dataSize();
    if (GetBitmapInfo(base + kMask)->dataSize() != size
        || GetBitmapInfo(base + kBackground)->dataSize() != size)
        return -1;

    const bool fresh = m_blendImage.empty();
    if (fresh)
        m_blendRows = std::uint32_t(image.height());
    if (fresh || index != m_lastBlendedIndex) {
        readPaddedRows(image, m_blendImage);
        readPaddedRows(mask, m_blendMask);
    }

    // A result frame of the size is written over in place.
    QImage result = GetBitmapHandle(base + kResult, index);
    if (result.size() != image.size())
        result = QImage(image.size(), QImage::Format_BGR888);
    else
        m_slots[base + kResult]->frames[index] = QImage();
    // The background is read where it lies, row by row, and the result written where it goes.
    // One of another shape but the same size is blended byte for byte from its padded rows.
    std::vector<std::uint8_t> reshaped;
    if (background.size() != image.size())
        readPaddedRows(background, reshaped);
    const int stride = strideOf(image.width());
    const std::size_t rowBytes = std::size_t(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y) {
        const std::size_t at = std::size_t(y) * std::size_t(stride);
        const std::uint8_t* below = reshaped.empty() ? background.constScanLine(y) : &reshaped[at];
        AlphaBlendFunction(&m_blendImage[at], &m_blendMask[at], below, result.scanLine(y),
                           rowBytes);
    }
    storeFrame(base + kResult, index, result);
    if (mode == 2)
        DeleteAlphaBlendBuffers();
    m_lastBlendedIndex = index;
    return image.height();
}

int CQuibBitmapUtil::AlphaBlendBitmapsBGPos(int mode, int x, int y, int set, int index)
{
    if (x < 0) {
        m_lastError = kZolbArgument2;
        return -1;
    }
    if (y < 0) {
        m_lastError = kZolbArgument3;
        return -1;
    }
    const int base = set * 4;
    const QuibBitmapInfo* image = GetBitmapInfo(base + kImage);
    const QuibBitmapInfo* background = GetBitmapInfo(base + kBackground);
    if (!image || !background) {
        m_lastError = kZolbNoImage;
        return -1;
    }
    if (background->stride() < image->stride() || background->dataSize() < image->dataSize())
        return AlphaBlendBitmaps(mode, set, index);
    const QImage whole = GetBitmapHandle(base + kBackground, index);
    auto saved = std::move(m_slots[base + kBackground]);
    replaceSlot(base + kBackground);
    QImage section = blackFrame(image->width, image->height);
    QPainter(&section).drawImage(QPoint(0, 0), whole, QRect(x, y, image->width, image->height));
    storeFrame(base + kBackground, index, section);
    const int rows = AlphaBlendBitmaps(mode, set, index);
    m_slots[base + kBackground] = std::move(saved);
    return rows;
}

QImage CQuibBitmapUtil::GetBackgroundStatic(QWidget* window, int x, int y, int width, int height,
                                            int set, int index)
{
    if (!window)
        return {};
    return GetBackgroundStatic(window->grab().toImage(), x, y, width, height, set, index);
}

QImage CQuibBitmapUtil::GetBackgroundStatic(const QImage& source, int x, int y, int width,
                                            int height, int set, int index)
{
    if (width <= 0) {
        m_lastError = kZolbWidth;
        return {};
    }
    if (height <= 0) {
        m_lastError = kZolbHeight;
        return {};
    }
    const int type = set == 0 ? kBackground : kBackground2;
    QImage frame = blackFrame(width, height);
    QPainter(&frame).drawImage(QPoint(0, 0), source, QRect(x, y, width, height));
    return storeFrame(type, index, frame);
}

int CQuibBitmapUtil::CreateColorBackground(COLORREF colour, int set, int index)
{
    const int base = set == 0 ? 0 : 4;
    const QuibBitmapInfo* image = GetBitmapInfo(base + kImage);
    if (!image || GetBitmapHandle(base + kImage, index).isNull()) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    if (image->width <= 0 || image->height <= 0) {
        m_lastError = kZolbFailed;
        return 0;
    }
    DeleteBitmap(base + kBackground, index);
    QImage frame(image->width, image->height, QImage::Format_BGR888);
    frame.fill(colorFromColorRef(colour));
    return storeFrame(base + kBackground, index, frame).isNull() ? 0 : 1;
}

int CQuibBitmapUtil::CreateTiledBitmap(int width, int height, int type, int index)
{
    if (width <= 0) {
        m_lastError = kZolbArgument1;
        return 0;
    }
    if (height <= 0) {
        m_lastError = kZolbArgument2;
        return 0;
    }
    const QImage source = GetBitmapHandle(type, index);
    if (source.isNull()) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    DeleteBitmap(kResult, index);
    // Every byte is written below.
    QImage tiled(width, height, QImage::Format_BGR888);
    if (tiled.isNull()) {
        m_lastError = kZolbDrawing;
        return 0;
    }
    const qsizetype tileBytes = qsizetype(source.width()) * 3;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = source.constScanLine(y % source.height());
        std::uint8_t* to = tiled.scanLine(y);
        for (qsizetype x = 0; x < qsizetype(width) * 3; x += tileBytes)
            std::memcpy(to + x, from, std::size_t(std::min(tileBytes, qsizetype(width) * 3 - x)));
    }
    return storeFrame(kResult, index, tiled).isNull() ? 0 : 1;
}

int CQuibBitmapUtil::Resize(int type, int index, int width, int height, int halftone)
{
    if (type < 0 || type > 3)
        return 0;
    if (width <= 0) {
        m_lastError = kZolbArgument2;
        return 0;
    }
    if (height <= 0) {
        m_lastError = kZolbArgument3;
        return 0;
    }
    const QImage source = GetBitmapHandle(type, index);
    if (source.isNull()) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    const QImage scaled =
        source.scaled(width, height, Qt::IgnoreAspectRatio,
                      halftone == 1 ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (scaled.isNull()) {
        m_lastError = kZolbDrawing;
        return 0;
    }
    return storeFrame(type + 4, index, scaled).isNull() ? 0 : 1;
}

int CQuibBitmapUtil::ResizeRelative(int type, int index, int widthPercent, int heightPercent,
                                    int halftone)
{
    if (widthPercent <= 0) {
        m_lastError = kZolbArgument2;
        return 0;
    }
    if (heightPercent <= 0) {
        m_lastError = kZolbArgument3;
        return 0;
    }
    const QuibBitmapInfo* info = GetBitmapInfo(type);
    if (!info) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    const int width = int(float(widthPercent) / 100.0f * float(info->width));
    const int height = int(float(heightPercent) / 100.0f * float(info->height));
    return Resize(type, index, width, height, halftone);
}

namespace {

struct Bgr
{
    int channel[3];
};

Bgr pixelAt(const QImage& image, int x, int y)
{
    // Samples beyond the last column or row take the edge pixel.
    x = std::clamp(x, 0, image.width() - 1);
    y = std::clamp(y, 0, image.height() - 1);
    const std::uint8_t* p = image.constScanLine(y) + 3 * x;
    return {{p[0], p[1], p[2]}};
}

Bgr mix(const Bgr& a, const Bgr& b, int weight)
{
    Bgr out;
    for (int c = 0; c < 3; ++c)
        out.channel[c] = (weight * a.channel[c] + (100 - weight) * b.channel[c]) / 100;
    return out;
}

int contrast(const Bgr& a, const Bgr& b)
{
    int sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += std::abs(a.channel[c] - b.channel[c]);
    return sum / 3;
}

void scaleChannels(Bgr& colour, int factor)
{
    for (int& channel : colour.channel)
        channel = clampByte((channel * factor) >> 8);
}

int ditherFactor(int difference, int divisor, float fraction, int noise, int random)
{
    return int(255.0f
               - float(difference) / float(divisor) * std::sin(3.14159f * fraction)
                     * float(noise - random));
}

} // namespace

int CQuibBitmapUtil::ResizeDither(int type, int index, int sourceX, int sourceY, int sourceWidth,
                                  int sourceHeight, int targetWidth, int targetHeight,
                                  int contrastDivisor, int noiseLevel)
{
    if (type < 0 || type > 3 || targetWidth <= 0 || targetHeight <= 0)
        return 0;
    const QImage source = GetBitmapHandle(type, 0);
    if (source.isNull() || !m_slots[type + 4])
        return 0;
    std::vector<std::uint8_t> noise(131072);
    for (std::uint8_t& byte : noise)
        byte = std::uint8_t(SystemRandom() / 128);
    std::size_t noisePosition = 0;

    QImage target = blackFrame(targetWidth, targetHeight);
    const float stepX = float(sourceWidth) / float(targetWidth);
    const float stepY = float(sourceHeight) / float(targetHeight);
    const bool dither = contrastDivisor != 0 && noiseLevel != 0;
    float y = float(sourceY);
    for (int i = 0; i < targetHeight; ++i, y += stepY) {
        std::uint8_t* row = target.scanLine(i);
        float x = float(sourceX);
        for (int k = 0; k < targetWidth; ++k, x += stepX) {
            const int xi = int(x);
            const int yi = int(y);
            const float fx = x - float(xi);
            const float fy = y - float(yi);
            const int wx = int((1.0f - fx) * 100.0f);
            const int wy = int((1.0f - fy) * 100.0f);
            const Bgr p00 = pixelAt(source, xi, yi), p10 = pixelAt(source, xi + 1, yi);
            const Bgr p01 = pixelAt(source, xi, yi + 1), p11 = pixelAt(source, xi + 1, yi + 1);
            const Bgr top = mix(p00, p10, wx);
            const Bgr bottom = mix(p01, p11, wx);
            Bgr colour = mix(top, bottom, wy);
            if (dither) {
                const int q1 = noise[noisePosition];
                const int q2 = noise[noisePosition + 1];
                noisePosition = (noisePosition + 2) % noise.size();
                scaleChannels(colour, ditherFactor(contrast(top, bottom), contrastDivisor, fy,
                                                   noiseLevel, q1));
                const Bgr left = mix(p00, p01, wy);
                const Bgr right = mix(p10, p11, wy);
                scaleChannels(colour, ditherFactor(contrast(left, right), contrastDivisor, fx,
                                                   noiseLevel, q2));
            }
            for (int c = 0; c < 3; ++c)
                row[3 * k + c] = clampByte(colour.channel[c]);
        }
    }
    storeFrame(type + 4, index, target);
    return 0;
}

int CQuibBitmapUtil::TestColorMatch(std::uint32_t pixel, std::uint32_t colour,
                                    std::uint32_t tolerance)
{
    return testColorMatch(pixel, colour, tolerance);
}

QRegion CQuibBitmapUtil::BitmapToRegion(int type, int index, std::uint32_t colour,
                                        std::uint32_t tolerance)
{
    const QImage frame = GetBitmapHandle(type, index);
    if (frame.isNull()) {
        m_lastError = kZolbNoImage;
        return {};
    }
    return regionOfImage(frame, colour, tolerance);
}

int CQuibBitmapUtil::MirrorSection(int type, int index, int x, int y, int width, int height,
                                   int mirrorX, int mirrorY)
{
    CQuibBitmap* slot = GetBitmapObject(type);
    if (!slot || index < 0 || index >= kFrames || slot->frames[index].isNull())
        return 0;
    QImage& frame = slot->frames[index];
    const QRect section = QRect(x, y, width, height).intersected(frame.rect());
    if (section.isEmpty())
        return 0;
    const QImage mirrored = frame.copy(section).mirrored(mirrorX == 1, mirrorY == 1);
    QPainter painter(&frame);
    painter.drawImage(section.topLeft(), mirrored);
    return 1;
}

int CQuibBitmapUtil::Clone(int sourceType, int sourceIndex, int targetType, int targetIndex)
{
    m_lastError = kZolbOk;
    const QImage source = GetBitmapHandle(sourceType, sourceIndex);
    if (source.isNull() || !GetBitmapInfo(sourceType)) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    if (sourceType == targetType && sourceIndex == targetIndex) {
        m_lastError = kZolbFailed;
        return 0;
    }
    if (!validType(targetType))
        return 0;
    return storeFrame(targetType, targetIndex, source.copy()).isNull() ? 0 : 1;
}

int CQuibBitmapUtil::CreateBitmapFromHandle(const QImage& bitmap, int type, int index)
{
    if (bitmap.isNull() || !validType(type))
        return 0;
    DeleteBitmap(type, index);
    return storeFrame(type, index, bitmap.convertToFormat(QImage::Format_BGR888)).isNull() ? 0 : 1;
}

QImage CQuibBitmapUtil::CreateBitmapFromBitmapSection(int x, int y, int width, int height,
                                                      const QImage& bitmap)
{
    if (bitmap.isNull() || width <= 0 || height <= 0)
        return {};
    QImage section = blackFrame(width, height);
    QPainter(&section).drawImage(QPoint(0, 0), bitmap, QRect(x, y, width, height));
    return section;
}

int CQuibBitmapUtil::GetBitmapData(int type, int index, std::uint8_t* buffer)
{
    if (!buffer) {
        m_lastError = kZolbArgument2;
        return 0;
    }
    if (!validType(type)) {
        m_lastError = kZolbBadType;
        return 0;
    }
    const QImage frame = GetBitmapHandle(type, index);
    if (frame.isNull() || !GetBitmapInfo(type)) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    const std::vector<std::uint8_t> rows = paddedRows(frame);
    std::memcpy(buffer, rows.data(), rows.size());
    return 1;
}

int CQuibBitmapUtil::SetBitmapData(int type, int index, const std::uint8_t* buffer)
{
    if (!buffer) {
        m_lastError = kZolbArgument2;
        return 0;
    }
    if (!validType(type)) {
        m_lastError = kZolbBadType;
        return 0;
    }
    QImage& frame = m_slots[type]->frames[std::size_t(std::clamp(index, 0, kFrames - 1))];
    if (frame.isNull() || index < 0 || index >= kFrames) {
        m_lastError = kZolbNoImage;
        return 0;
    }
    writePaddedRows(frame, buffer);
    return 1;
}

int CQuibBitmapUtil::GetBitmapDataNA(int type, int index, std::uint8_t* buffer)
{
    const QImage frame = GetBitmapHandle(type, index);
    if (!buffer || frame.isNull())
        return 0;
    const std::size_t rowBytes = std::size_t(frame.width()) * 3;
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(buffer + rowBytes * y, frame.constScanLine(y), rowBytes);
    return 1;
}

int CQuibBitmapUtil::SetBitmapDataNA(int type, int index, const std::uint8_t* buffer)
{
    if (!buffer || GetBitmapHandle(type, index).isNull())
        return 0;
    QImage& frame = m_slots[type]->frames[index];
    const std::size_t rowBytes = std::size_t(frame.width()) * 3;
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(frame.scanLine(y), buffer + rowBytes * y, rowBytes);
    return 1;
}

std::vector<std::uint8_t> CQuibBitmapUtil::frameBuffer(int type, int index)
{
    const QuibBitmapInfo* info = describedSlot(type);
    if (!info)
        return {};
    if (GetBitmapHandle(type, index).isNull()) {
        m_lastError = kZolbNoImage;
        return {};
    }
    return std::vector<std::uint8_t>(std::size_t(info->dataSize()));
}

std::vector<std::uint8_t> CQuibBitmapUtil::GetBitmapDataAlloc(int type, int index)
{
    std::vector<std::uint8_t> buffer = frameBuffer(type, index);
    if (!buffer.empty())
        GetBitmapData(type, index, buffer.data());
    return buffer;
}

std::vector<std::uint8_t> CQuibBitmapUtil::GetBitmapDataNAAlloc(int type, int index)
{
    std::vector<std::uint8_t> buffer = frameBuffer(type, index);
    if (!buffer.empty())
        GetBitmapDataNA(type, index, buffer.data());
    return buffer;
}

int CQuibBitmapUtil::GetColorDifRatio(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return sum / 3;
}

std::uint32_t CQuibBitmapUtil::MixColors(std::uint32_t a, std::uint32_t b, int percent)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int mixed =
            (percent * int((a >> shift) & 0xFF) + (100 - percent) * int((b >> shift) & 0xFF)) / 100;
        out |= std::uint32_t(clampByte(mixed)) << shift;
    }
    return out;
}

std::uint32_t CQuibBitmapUtil::FadeColor(std::uint32_t colour, int factor)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::uint32_t(clampByte((int((colour >> shift) & 0xFF) * factor) >> 8)) << shift;
    return out;
}

std::uint32_t CQuibBitmapUtil::GetPixel(int x, int y, const std::uint8_t* buffer, int width,
                                        int height)
{
    if (buffer)
        g_source = {const_cast<std::uint8_t*>(buffer), width, height};
    if (!g_source.buffer || x < 0 || y < 0 || x >= g_source.width || y >= g_source.height)
        return 0;
    const std::uint8_t* p =
        g_source.buffer + std::size_t(y) * strideOf(g_source.width) + 3 * std::size_t(x);
    return p[0] | (p[1] << 8) | (p[2] << 16);
}

int CQuibBitmapUtil::PutPixel(int x, int y, std::uint32_t colour, std::uint8_t* buffer, int width,
                              int height)
{
    if (buffer)
        g_destination = {buffer, width, height};
    if (!g_destination.buffer || x < 0 || y < 0 || x >= g_destination.width
        || y >= g_destination.height)
        return 0;
    std::uint8_t* p =
        g_destination.buffer + std::size_t(y) * strideOf(g_destination.width) + 3 * std::size_t(x);
    p[0] = colour & 0xFF;
    p[1] = (colour >> 8) & 0xFF;
    p[2] = (colour >> 16) & 0xFF;
    return 1;
}

} // namespace ostrel
