#include "ostrel/imaging/blend.h"

#include <utility>
#include <vector>

namespace ostrel {

void blendBytes(const std::uint8_t* weight, const std::uint8_t* top, const std::uint8_t* bottom,
                std::uint8_t* out, std::size_t length)
{
    // The sum is at most 255 × 255, so sixteen bits hold it, which lets the compiler blend many
    // bytes at once.
    for (std::size_t i = 0; i < length; ++i) {
        const auto w = std::uint16_t(weight[i]);
        out[i] = std::uint8_t(
            std::uint16_t(std::uint16_t(top[i] * w) + std::uint16_t(bottom[i] * (255 - w))) >> 8);
    }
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

namespace {

/// The runs of one row that do not match the key, as [start, end) pairs, left to right.
void unmatchedRuns(const std::uint8_t* row, int width, std::uint32_t key, std::uint32_t tolerance,
                   std::vector<std::pair<int, int>>& runs)
{
    runs.clear();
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
        runs.emplace_back(start, x);
    }
}

/// The bands of a region, built a row at a time: a row whose runs equal those of the row above
/// makes the band above one row taller, any other row starts a band of its own. The rectangles
/// stand in the order and form that a region keeps, so they become one in a single pass.
class BandBuilder
{
public:
    /// Rows come one after the other, from the top.
    void addRow(int y, const std::vector<std::pair<int, int>>& runs)
    {
        if (!runs.empty() && runs == m_bandRuns) {
            for (std::size_t i = m_bandStart; i < m_rects.size(); ++i)
                m_rects[i].setBottom(y);
            return;
        }
        m_bandRuns = runs;
        m_bandStart = m_rects.size();
        for (const auto& [start, end] : runs)
            m_rects.emplace_back(start, y, end - start, 1);
    }

    QRegion region() const
    {
        QRegion region;
        region.setRects(m_rects.data(), int(m_rects.size()));
        return region;
    }

private:
    std::vector<QRect> m_rects;
    std::vector<std::pair<int, int>> m_bandRuns;
    std::size_t m_bandStart = 0;
};

} // namespace

QRegion regionOfImage(const QImage& image, std::uint32_t key, std::uint32_t tolerance)
{
    // Frames are read where they lie; other images are converted once.
    const QImage pixels = image.format() == QImage::Format_BGR888
                              ? image
                              : image.convertToFormat(QImage::Format_BGR888);
    BandBuilder bands;
    std::vector<std::pair<int, int>> runs;
    runs.reserve(std::size_t(pixels.width() / 2 + 1));
    for (int y = 0; y < pixels.height(); ++y) {
        unmatchedRuns(pixels.constScanLine(y), pixels.width(), key, tolerance, runs);
        bands.addRow(y, runs);
    }
    return bands.region();
}

} // namespace ostrel
