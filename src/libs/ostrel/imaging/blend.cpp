#include "ostrel/imaging/blend.h"

#include <vector>

namespace ostrel {

void blendBytes(const std::uint8_t* weight, const std::uint8_t* top, const std::uint8_t* bottom,
                std::uint8_t* out, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        out[i] = std::uint8_t((top[i] * weight[i] + (255 - weight[i]) * bottom[i]) >> 8);
}

int testColorMatch(std::uint32_t pixel, std::uint32_t key, std::uint32_t tolerance)
{
    if (tolerance == 0)
        return pixel == key ? 1 : 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int p = int((pixel >> shift) & 0xFF);
        const int k = int((key >> shift) & 0xFF);
        const int t = int((tolerance >> shift) & 0xFF);
        if (p < k - t - 1 || p > k + t)
            return 0;
    }
    return 1;
}

QRegion regionOfImage(const QImage& image, std::uint32_t key, std::uint32_t tolerance)
{
    // Frames are read where they lie; other images are converted once.
    const QImage pixels = image.format() == QImage::Format_BGR888
                              ? image
                              : image.convertToFormat(QImage::Format_BGR888);
    const int width = pixels.width();
    // The runs come row by row, left to right: the bands of the region as they stand.
    std::vector<QRect> runs;
    for (int y = 0; y < pixels.height(); ++y) {
        const std::uint8_t* row = pixels.constScanLine(y);
        auto matches = [&](int x) {
            const std::uint8_t* p = row + 3 * x;
            return testColorMatch(p[0] | (p[1] << 8) | (p[2] << 16), key, tolerance) == 1;
        };
        int x = 0;
        while (x < width) {
            if (matches(x)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && !matches(x))
                ++x;
            runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

} // namespace ostrel
