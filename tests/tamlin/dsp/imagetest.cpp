/*
 * Exercises pictures from the bottom up: first the cursors of ByteImage, then the size choice and
 * scaling of CImageDownScale, then CVideoProc as a whole, and last the plain pixel conversions.
 * Pictures are mostly of one grey value, so a wrong or unwritten byte stands out against a single
 * expected number. Black and white in RGB become 16 and 235 in luma, with chroma at 128.
 */
#include "tamlin/dsp/image/pixelconversion.h"
#include "tamlin/dsp/image/videoproc.h"

#include <gmock/gmock.h>

#include <numeric>

namespace tamlin {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Each;

ByteImage rgbPicture(int width, int height, std::uint8_t value)
{
    ByteImage image(width, height, nullptr, 0, ImageType::Interleaved);
    std::fill_n(image.row(0, 0), image.size(), value);
    return image;
}

ByteImage toPlanar(const ByteImage& source, int width, int height)
{
    ByteImage result(width, height, nullptr, 0, ImageType::Planar);
    CVideoProc(source.width(), source.height(), width, height, !source.isPlanar())
        .convert(source, result);
    return result;
}

Bytes rows(const ByteImage& image, int plane, int first, int end)
{
    // The row at `end` serves as the end pointer, so it is one past the last row compared and may
    // equal the height.
    return {image.row(plane, first), image.row(plane, end)};
}

TEST(Image, CursorsWalkAlongRowsAndColumns)
{
    Bytes bytes(24);
    std::iota(bytes.begin(), bytes.end(), 0);

    ByteImage planar(4, 4, bytes.data(), 0, ImageType::Planar);
    // The 4 x 4 luma takes bytes 0 to 15 and the two 2 x 2 chroma planes begin at 16 and 20. Each
    // call returns the byte under the cursor and then moves: 20, down a row to 22, along to 23.
    // Braces guarantee the calls run from left to right.
    EXPECT_EQ((Bytes{planar.nextRow(2), planar.next(2), planar.next(2)}), (Bytes{20, 22, 23}));
    // The second cursor set starts one row below the first, here at byte 4, and the calls above
    // have not moved it.
    EXPECT_EQ(planar.next(0, CursorSet::Second), 4);

    ByteImage padded(3, 2, bytes.data(), 3, ImageType::Interleaved);
    padded.setCursor(1, 0, 1);
    // A row is 3 * 3 + 3 = 12 bytes. The cursor starts at byte 4, steps one pixel to 7, then one
    // row down to 7 + 12 = 19.
    EXPECT_EQ((Bytes{padded.next(1), padded.nextRow(1), padded.next(1)}), (Bytes{4, 7, 19}));
}

TEST(ImageDownScale, ChoosesTheScaledSizeAndTheFrame)
{
    // The first two sizes are the scaled picture and the last two the frame around it. A picture
    // is never enlarged: 100 x 80 stays as it is in a frame of 128 x 96. One of another shape
    // keeps its proportions: 640 x 320 in a width of 176 gets the height 176 * 320 / 640 = 88.
    const struct
    {
        int width, height, targetWidth, targetHeight;
        CImageDownScale::Sizes sizes;
        bool scaling, filling;
    } cases[] = {
        {176, 144, 352, 288, {176, -144, 352, -288}, false, true},
        {100, 80, 176, 144, {100, -80, 128, -96}, false, true},
        {640, 480, 320, 240, {320, -240, 320, -240}, true, false},
        {640, 320, 176, 144, {176, -88, 176, -144}, true, true},
        {320, 640, 176, 144, {72, -144, 176, -144}, true, true},
    };
    for (const auto& c : cases) {
        CImageDownScale scaler;
        scaler.setup(c.width, -c.height, c.targetWidth, c.targetHeight, true);
        EXPECT_EQ(scaler.sizes(), c.sizes) << c.width;
        EXPECT_EQ(scaler.isScaling(), c.scaling) << c.width;
        EXPECT_EQ(scaler.isFilling(), c.filling) << c.width;
    }
}

TEST(ImageDownScale, TurnsABottomUpPictureUpright)
{
    ByteImage source = rgbPicture(64, 64, 200);
    // The later half of the rows is dark. The positive height passed to setup() marks the picture
    // as bottom-up, so these rows must come out on top.
    std::fill(source.row(0, 32), source.row(0, 64), 10);
    ByteImage result = rgbPicture(16, 16, 0);
    CImageDownScale scaler;
    scaler.setup(64, 64, 16, 16, true);
    scaler.scale(source, result);
    // The edge falls at row 8 of 16. Rows 5 to 10 are left out because scaling may blend the two
    // values there.
    EXPECT_THAT(rows(result, 0, 0, 5), Each(10));
    EXPECT_THAT(rows(result, 0, 11, 16), Each(200));
}

TEST(VideoProc, CentresAWidePictureOnBlack)
{
    const ByteImage result = toPlanar(rgbPicture(640, 320, 255), 176, 144);
    // The picture shrinks to 176 x 88, which leaves (144 - 88) / 2 = 28 black rows above and as
    // many below.
    EXPECT_THAT(rows(result, 0, 0, 28), Each(16));
    EXPECT_THAT(rows(result, 0, 28, 116), Each(235));
    EXPECT_THAT(rows(result, 0, 116, 144), Each(16));
    EXPECT_THAT(rows(result, 1, 0, 144), Each(128));
}

TEST(VideoProc, LeavesNoEdgeUnwrittenAtOddSizes)
{
    // These sizes are slightly more than twice the target, so a rounding slip would leave a strip
    // that is not 235.
    for (const int excess : {1, 2, 3}) {
        const ByteImage result = toPlanar(rgbPicture(64 + excess, 48 + excess, 255), 32, 24);
        EXPECT_THAT(rows(result, 0, 0, 24), Each(235)) << excess;
    }
}

TEST(VideoProc, StaysWithinPicturesOfAnySize)
{
    for (const int width : {1, 2, 5, 33, 300}) {
        for (const int height : {1, 3, 8, 301}) {
            const ByteImage planar = toPlanar(rgbPicture(width, height, 0), width, height);
            for (const int divisor : {2, 3, 100}) {
                // A width of 1 divided by 2 would be 0, and a picture needs at least one pixel
                // each way.
                const int w = std::max(1, width / divisor);
                const int h = std::max(1, height / 2);
                // Black on a black frame gives 16 everywhere, however the picture is scaled or
                // centred.
                EXPECT_THAT(rows(toPlanar(planar, w, h), 0, 0, h), Each(16));
                toPlanar(rgbPicture(width, height, 0), w, h);
            }
        }
    }
}

TEST(PixelConversion, ConvertsPlanarToEachRgbLayout)
{
    using enum pixels::RgbLayout;
    // Four luma bytes, then U = 90 and V = 200. The resulting colour is blue 24, green 55, red
    // 212. In Rgb565 that is 26 << 11 | 13 << 5 | 3 = 0xD1A3, stored low byte first; Bgr565 swaps
    // the outer fields and gives 0x19BA.
    const Bytes picture = {100, 100, 100, 100, 90, 200};
    const std::pair<pixels::RgbLayout, Bytes> cases[] = {
        {Xrgb, {24, 55, 212, 0}},
        {Rgb24, {24, 55, 212}},
        {Rgb565, {0xA3, 0xD1}},
        {Bgr565, {0xBA, 0x19}},
    };
    for (const auto& [layout, pixel] : cases) {
        Bytes out(20, 7);
        pixels::planarToRgb({picture.data(), 2}, pixels::ChromaOrder::UFirst, {out.data(), 10},
                            layout, {2, 2});
        // Rows are 10 bytes apart, so this is the first pixel of the second row. Two pixels take
        // at most 8 bytes, which leaves byte 9 as padding in each layout.
        EXPECT_EQ(Bytes(&out[10], &out[10 + pixel.size()]), pixel);
        EXPECT_EQ(out[9], 7) << "the padding is left alone";
    }
}

TEST(PixelConversion, RearrangesPlanes)
{
    // Each row holds U, Y, V, Y and two bytes of padding. The rows differ in chroma, 50 and 51,
    // yet share one U sample in I420, which comes out as 50.
    const Bytes packed = {50, 1, 60, 2, 0, 0, 51, 3, 61, 4, 0, 0};
    Bytes planar(6);
    pixels::uyvyToI420({packed.data(), 6}, {planar.data(), 2}, {2, 2});
    EXPECT_EQ(planar, (Bytes{1, 2, 3, 4, 50, 60}));

    Bytes wider(12);
    pixels::swapChromaPlanes({planar.data(), 2}, {wider.data(), 4}, {2, 2});
    // Luma rows grow to 4 bytes and chroma rows to 2, half the stride. V, 60, now comes before U,
    // 50.
    EXPECT_EQ(wider, (Bytes{1, 2, 0, 0, 3, 4, 0, 0, 60, 0, 50, 0}));
}

} // namespace
} // namespace tamlin
