/*
 * Converts whole pictures row by row between packed RGB, UYVY and planar 4:2:0 layouts, through
 * pointers and pitches that the caller supplies. No state is kept between calls. A planar picture
 * is one block: the luma rows, then two chroma planes of half the pitch, whose position
 * chromaPlane() works out for the planar routines. For planar input the layout is chosen once per
 * picture and becomes a template argument, so the pixel loop carries no run-time layout test.
 * Buffer sizes are not checked here; a planar buffer must hold planarSize() bytes.
 */
#include "tamlin/dsp/image/pixelconversion.h"

#include <algorithm>

namespace tamlin::pixels {
namespace {

/// The first (0) or second (1) chroma plane of a 4:2:0 picture.
template<typename Byte>
Rows<Byte> chromaPlane(Rows<Byte> picture, std::size_t height, int index)
{
    // With a pitch of 640 and a height of 480, plane 0 starts at byte 307200 and plane 1 at 307200
    // + 320 * 240 = 384000.
    const std::size_t pitch = picture.pitch / 2;
    return {picture.row(height) + index * pitch * (height / 2), pitch};
}

/// Each output pixel is the input pixel's bytes B0, B1 and B2, and a zero.
template<int PixelBytes, int B0, int B1, int B2>
void shuffleToXrgb(Input in, Output out, Size size)
{
    // Input and output must not share memory. With the byte order 3, 2, 1, for instance, to[1]
    // would overwrite from[1] before it is read for to[2].
    for (std::size_t y = 0; y < size.height; ++y) {
        const std::uint8_t* from = in.row(y);
        std::uint8_t* to = out.row(y);
        for (std::size_t x = 0; x < size.width; ++x, from += PixelBytes, to += 4) {
            to[0] = from[B0];
            to[1] = from[B1];
            to[2] = from[B2];
            to[3] = 0;
        }
    }
}

/// What a chroma sample adds to the luma of its pixels, in 16-bit fixed point.
struct ChromaOffsets
{
    // Neutral chroma (128, 128) gives three zeros. For u = v = 255 the offsets are blue 253, red
    // 200 and green -145. Red is multiplied by 4 after the shift, so it moves in steps of 4.
    ChromaOffsets(int u, int v)
        : blue(((u - 128) * 4 * 32767) >> 16)
        , red((((v - 128) * 26149) >> 16) * 4)
        , green((blue * -11010 + 2 * red * -16692) >> 16)
    {}

    // Members are initialised in the order of declaration, so green has to stay behind blue and
    // red, from which it is computed.
    int blue;
    int red;
    int green;
};

// Returns the place behind the written pixel, which lets the caller step 4, 3 or 2 bytes without
// knowing the layout.
template<RgbLayout Layout>
std::uint8_t* putPixel(std::uint8_t* out, int luma, const ChromaOffsets& chroma)
{
    // Luma plus offset can leave the byte range on both sides, so it is clamped before the cast,
    // which would otherwise wrap.
    const auto blue = std::uint8_t(std::clamp(luma + chroma.blue, 0, 255));
    const auto green = std::uint8_t(std::clamp(luma + chroma.green, 0, 255));
    const auto red = std::uint8_t(std::clamp(luma + chroma.red, 0, 255));

    if constexpr (Layout == RgbLayout::Xrgb || Layout == RgbLayout::Rgb24) {
        *out++ = blue;
        *out++ = green;
        *out++ = red;
        if constexpr (Layout == RgbLayout::Xrgb)
            *out++ = 0;
    } else {
        // The two 565 layouts differ only in which colour takes the top five bits. For Rgb565, red
        // 255, green 128 and blue 0 give 0xFC00, stored low byte first on any machine.
        const int high = Layout == RgbLayout::Rgb565 ? red : blue;
        const int low = Layout == RgbLayout::Rgb565 ? blue : red;
        const int word = (high & 0xF8) << 8 | (green & 0xFC) << 3 | low >> 3;
        *out++ = std::uint8_t(word);
        *out++ = std::uint8_t(word >> 8);
    }
    return out;
}

template<RgbLayout Layout>
void convertPlanes(Input luma, Input u, Input v, Output out, Size size)
{
    // Below two pixels either way there is no chroma sample to read, and `size.height / 2 - 1`
    // would wrap around for a height under 2. The output stays untouched.
    if (size.width < 2 || size.height < 2)
        return;

    // An odd last row or column has no chroma of its own and takes its neighbour's.
    for (std::size_t y = 0; y < size.height; ++y) {
        // For a height of 5, the rows 0 to 4 use the chroma rows 0, 0, 1, 1, 1.
        const std::size_t chromaRow = std::min(y / 2, size.height / 2 - 1);
        const std::uint8_t* lumaRow = luma.row(y);
        const std::uint8_t* uRow = u.row(chromaRow);
        const std::uint8_t* vRow = v.row(chromaRow);
        std::uint8_t* to = out.row(y);

        const std::size_t pairs = size.width / 2;
        for (std::size_t pair = 0; pair < pairs; ++pair) {
            const ChromaOffsets chroma(uRow[pair], vRow[pair]);
            to = putPixel<Layout>(to, lumaRow[2 * pair], chroma);
            to = putPixel<Layout>(to, lumaRow[2 * pair + 1], chroma);
        }
        if (size.width % 2 != 0)
            putPixel<Layout>(to, lumaRow[2 * pairs], {uRow[pairs - 1], vRow[pairs - 1]});
    }
}

// Each picture's chroma is located with its own pitch, so the two pitches may differ. When
// exchanging, plane 0 is written over plane 1's place before plane 1 is read, so this cannot work
// in place.
void copyPlanar(Input in, Output out, Size size, bool exchangeChroma)
{
    copyRows(in, out, size.width, size.height);
    for (const int plane : {0, 1}) {
        copyRows(chromaPlane(in, size.height, plane),
                 chromaPlane(out, size.height, exchangeChroma ? 1 - plane : plane), size.width / 2,
                 size.height / 2);
    }
}

} // namespace

std::size_t planarSize(std::size_t pitch, std::size_t height)
{
    // The pitch is halved before it is doubled again, to agree with chromaPlane() when it is odd:
    // pitch 5 and height 4 give 20 + 2 * 2 * 2 = 28.
    return pitch * height + 2 * (pitch / 2) * (height / 2);
}

void rgb24ToXrgb(Input in, Output out, Size size)
{
    shuffleToXrgb<3, 0, 1, 2>(in, out, size);
}

void rgbaToXrgb(Input in, Output out, Size size)
{
    // Byte 0 of each input pixel is dropped, and the three behind it move forward by one.
    shuffleToXrgb<4, 1, 2, 3>(in, out, size);
}

void bgraToXrgb(Input in, Output out, Size size)
{
    shuffleToXrgb<4, 3, 2, 1>(in, out, size);
}

void planarToRgb(Input in, ChromaOrder order, Output out, RgbLayout layout, Size size)
{
    // Under VFirst the plane right behind the luma supplies v, and the second one u.
    const Input u = chromaPlane(in, size.height, order == ChromaOrder::UFirst ? 0 : 1);
    const Input v = chromaPlane(in, size.height, order == ChromaOrder::UFirst ? 1 : 0);
    switch (layout) {
    case RgbLayout::Xrgb:
        return convertPlanes<RgbLayout::Xrgb>(in, u, v, out, size);
    case RgbLayout::Rgb24:
        return convertPlanes<RgbLayout::Rgb24>(in, u, v, out, size);
    case RgbLayout::Rgb565:
        return convertPlanes<RgbLayout::Rgb565>(in, u, v, out, size);
    case RgbLayout::Bgr565:
        return convertPlanes<RgbLayout::Bgr565>(in, u, v, out, size);
    }
}

void copyPlanes(Input in, Output out, Size size)
{
    copyPlanar(in, out, size, false);
}

void swapChromaPlanes(Input in, Output out, Size size)
{
    copyPlanar(in, out, size, true);
}

void uyvyToI420(Input in, Output out, Size size)
{
    // Four input bytes describe two pixels, with luma in the odd bytes.
    for (std::size_t y = 0; y < size.height; ++y) {
        const std::uint8_t* from = in.row(y);
        std::uint8_t* luma = out.row(y);
        for (std::size_t x = 0; x < size.width; ++x)
            luma[x] = from[2 * x + 1];
    }
    // Chroma is taken from the even rows alone; that of the odd rows is dropped, not averaged in.
    for (std::size_t y = 0; y < size.height / 2; ++y) {
        const std::uint8_t* from = in.row(2 * y);
        std::uint8_t* u = chromaPlane(out, size.height, 0).row(y);
        std::uint8_t* v = chromaPlane(out, size.height, 1).row(y);
        for (std::size_t x = 0; x < size.width / 2; ++x) {
            // The output sample x = 1 takes its u from byte 4 and its v from byte 6.
            u[x] = from[4 * x];
            v[x] = from[4 * x + 2];
        }
    }
}

void copyRows(Input in, Output out, std::size_t rowBytes, std::size_t rows)
{
    for (std::size_t y = 0; y < rows; ++y)
        std::copy_n(in.row(y), rowBytes, out.row(y));
}

} // namespace tamlin::pixels
