/*
 * Changes the pixels of a picture in place, on the premise that they are 32-bit and premultiplied
 * by alpha. Tinting is left to a painter, dimming goes pixel by pixel, and blurring runs the same
 * row pass twice, with the axes swapped each time so that the second pass restores them.
 */
#include "assetgen/engine/effects.h"

#include <QPainter>

#include <array>
#include <span>

namespace assetgen {
namespace {

constexpr int kDimPercent = 38;
constexpr int kChannels = 4;

std::span<QRgb> row(QImage& image, int y)
{
    return {reinterpret_cast<QRgb*>(image.scanLine(y)), size_t(image.width())};
}

/// Averages along each row with triangular weights and swaps the axes, so that two passes blur in
/// both directions. Pixels beyond the ends count as transparent.
QImage blurRowsTransposed(const QImage& source, int radius)
{
    QImage result(source.size().transposed(), source.format());
    // The sum of the full triangle of weights: a radius of 2 gives 1 + 2 + 3 + 2 + 1 = 9. It stays
    // the divisor near the ends too, which is what makes missing pixels count as transparent.
    const int totalWeight = (radius + 1) * (radius + 1);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* line = source.constScanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            std::array<int, kChannels> sums{};
            const int last = std::min(source.width() - 1, x + radius);
            for (int from = std::max(0, x - radius); from <= last; ++from) {
                const int weight = radius + 1 - std::abs(from - x);
                for (int channel = 0; channel < kChannels; ++channel)
                    sums[channel] += weight * line[from * kChannels + channel];
            }
            uchar* target = result.scanLine(x) + y * kChannels;
            for (int channel = 0; channel < kChannels; ++channel)
                target[channel] = uchar((sums[channel] + totalWeight / 2) / totalWeight);
        }
    }
    return result;
}

} // namespace

void tint(QImage& image, const QColor& color)
{
    QPainter painter(&image);
    // The colour is multiplied by the alpha already there, so a half-opaque colour also halves the
    // coverage.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

void dim(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (QRgb& pixel : row(image, y)) {
            const int grey = qGray(pixel) * kDimPercent / 100;
            // Grey and alpha shrink by the same factor, so no channel exceeds alpha, as
            // premultiplied pixels require. Opaque white becomes 96 in all four channels.
            pixel = qRgba(grey, grey, grey, qAlpha(pixel) * kDimPercent / 100);
        }
    }
}

void blur(QImage& image, int radius)
{
    image = blurRowsTransposed(blurRowsTransposed(image, radius), radius);
}

} // namespace assetgen
