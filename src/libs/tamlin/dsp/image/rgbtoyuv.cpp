/*
 * Converts the middle of a blue, green, red picture into three planes, two rows at a time, because
 * one chroma sample covers a block of 2 by 2 pixels. setup() fixes the area, and convert() checks
 * both pictures against it, places it and runs the row helpers. setup() also switches filling back
 * on, so setFill(false) has to follow it.
 */
#include "tamlin/dsp/image/rgbtoyuv.h"

#include <cstdlib>

namespace tamlin {
namespace {

struct Pixel
{
    explicit Pixel(const unsigned char* bytes)
        : blue(bytes[0])
        , green(bytes[1])
        , red(bytes[2])
    {}

    // The 16.5 is the black level of 16 and a half for rounding. Black gives 16 and white 235, so
    // no clamp is needed.
    int luma() const { return int(0.504f * green + 0.257f * red + 0.098f * blue + 16.5f); }
    // The weights cancel out for grey, which gives 128; pure blue gives 240.
    int cb() const { return clamped(0.439f * blue - (0.291f * green + 0.148f * red) + 128.5f); }
    int cr() const { return clamped(0.439f * red - 0.368f * green - 0.071f * blue + 128.5f); }
    static int clamped(float value) { return std::clamp(int(value), 0, 255); }

    float blue;
    float green;
    float red;
};

void convertLumaRow(const unsigned char* in, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x)
        out[x] = static_cast<unsigned char>(Pixel(in + 3 * x).luma());
}

// Converts each pixel first and averages afterwards; the division by 4 drops the fraction.
void convertChromaRow(const unsigned char* upper, const unsigned char* lower, int width,
                      unsigned char* u, unsigned char* v)
{
    for (int x = 0; x < width / 2; ++x, upper += 6, lower += 6) {
        int cb = 0;
        int cr = 0;
        for (const Pixel pixel : {Pixel(upper), Pixel(upper + 3), Pixel(lower), Pixel(lower + 3)}) {
            cb += pixel.cb();
            cr += pixel.cr();
        }
        u[x] = static_cast<unsigned char>(cb / 4);
        v[x] = static_cast<unsigned char>(cr / 4);
    }
}

} // namespace

void CRgbToYuv::setup(int width, int height)
{
    // The remainder takes the sign of the dividend, so a negative height shrinks towards zero as
    // well: -270 becomes -268.
    m_width = width - width % 4;
    m_height = height - height % 4;
    m_fill = true;
}

bool CRgbToYuv::convert(const ByteImage& source, ByteImage& destination) const
{
    const int height = std::abs(m_height);
    const auto holdsArea = [&](const ByteImage& image) {
        return image.width() >= m_width && image.height() >= height;
    };
    if (source.isPlanar() || !holdsArea(source) || !holdsArea(destination))
        return false;

    int left = 0;
    int top = 0;
    // An area as large as the destination overwrites every pixel, so painting is skipped. Without
    // filling, the area goes to the top left corner and the rest keeps its content.
    if (m_fill && (destination.width() != m_width || destination.height() != height)) {
        destination.fillBlack();
        left = std::max(0, (destination.width() - source.width() + 1) / 2);
        top = std::max(0, (destination.height() - source.height() + 1) / 2);
    }

    // Cuts the surplus from both sides: a width of 642 with an area of 640 starts at column 1. The
    // size check above keeps this from going negative.
    const int firstColumn = (source.width() - m_width + 1) / 2;
    const int firstRow = (source.height() - height + 1) / 2;
    // The height is a multiple of 4, so `y + 1` stays inside the area.
    for (int y = 0; y < height; y += 2) {
        const unsigned char* upper = source.row(0, firstRow + y) + 3 * firstColumn;
        const unsigned char* lower = source.row(0, firstRow + y + 1) + 3 * firstColumn;
        convertLumaRow(upper, m_width, destination.row(0, top + y) + left);
        convertLumaRow(lower, m_width, destination.row(0, top + y + 1) + left);

        const int chromaRow = (top + y) / 2;
        convertChromaRow(upper, lower, m_width, destination.row(1, chromaRow) + left / 2,
                         destination.row(2, chromaRow) + left / 2);
    }
    return true;
}

} // namespace tamlin
