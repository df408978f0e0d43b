// The image utility's operations on frames.

#include "imagefixtures.h"

#include "ostrel/core/zeltlib.h"
#include "ostrel/imaging/bitmaputil.h"

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostreltest;

namespace {

QImage flat(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(ImageOps, BlendingWeighsTheBackgroundByTheMaskAndDividesBy256)
{
    struct Case
    {
        QRgb mask;
        QRgb expected;
    };
    // Image 200, background 100 in every byte.
    const Case cases[] = {{0x000000, 0xC7C7C7}, {0xFFFFFF, 0x636363}, {0x808080, 0x959595}};
    // Each byte becomes (image * (255 - mask) + background * mask) / 256, cut to a whole number.
    // Mask 0x80 gives (200 * 127 + 100 * 128) / 256 = 149, or 0x95. The weights add up to 255
    // while the divisor is 256, so even a mask of 0 takes the image from 200 to 199, 0xC7.
    for (const Case& test : cases) {
        CQuibBitmapUtil utility;
        utility.CreateBitmapFromHandle(flat(6, 3, 0xC8C8C8), kImage, 0);
        utility.CreateBitmapFromHandle(flat(6, 3, test.mask), kMask, 0);
        utility.CreateBitmapFromHandle(flat(6, 3, 0x646464), kBackground, 0);
        EXPECT_EQ(utility.AlphaBlendBitmaps(2, 0, 0), 3);
        EXPECT_EQ(utility.GetBitmapHandle(kResult, 0).pixel(5, 2) & 0xFFFFFF, test.expected)
            << std::hex << test.mask;
    }
}

TEST(ImageOps, BlendingFramesOfUnequalSizesGivesMinusOneAndNoError)
{
    CQuibBitmapUtil utility;
    utility.CreateBitmapFromHandle(flat(6, 3, 0), kImage, 0);
    utility.CreateBitmapFromHandle(flat(6, 3, 0), kMask, 0);
    utility.CreateBitmapFromHandle(flat(7, 3, 0), kBackground, 0);
    // The refusal shows in the return value alone. A caller that asks GetLastError finds kZolbOk,
    // so it has to test for -1.
    EXPECT_EQ(utility.AlphaBlendBitmaps(0, 0, 0), -1);
    EXPECT_EQ(utility.GetLastError(), kZolbOk);
}

TEST(ImageOps, TilingRepeatsTheSourceFromTheTopLeft)
{
    CQuibBitmapUtil utility;
    const QImage source = blocks(10, 10);
    utility.CreateBitmapFromHandle(source, kImage, 0);
    ASSERT_EQ(utility.CreateTiledBitmap(25, 20, kImage, 0), 1);
    const QImage tiled = utility.GetBitmapHandle(kResult, 0);
    ASSERT_EQ(tiled.size(), QSize(25, 20));
    // Three of the points lie beyond the first tile. (13, 4) has to show source pixel (3, 4),
    // which is green; the block pattern simply drawn on to that width would be white there.
    for (const QPoint point : {QPoint(0, 0), QPoint(13, 4), QPoint(24, 19), QPoint(21, 11)})
        EXPECT_EQ(tiled.pixel(point), source.pixel(point.x() % 10, point.y() % 10));
}

TEST(ImageOps, DitheredResizingWithoutDitherInterpolatesAndKeepsSamplesOnPixels)
{
    CQuibBitmapUtil utility;
    const QImage source = blocks(8, 6);
    utility.CreateBitmapFromHandle(source, kImage, 0);
    // A target of the source's size samples every pixel itself; the last column and row take
    // the edge pixels beyond them.
    utility.ResizeDither(kImage, 0, 0, 0, 8, 6, 8, 6, 0, 0);
    EXPECT_TRUE(samePixels(utility.GetBitmapHandle(kImage2, 0), source));

    CQuibBitmapUtil halves;
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, 0x000000);
    two.setPixel(1, 0, 0xC8C8C8);
    halves.CreateBitmapFromHandle(two, kImage, 0);
    // Target column x samples the source at x * 2 / 4. Column 1 falls at 0.5, midway between 0 and
    // 200; column 3 falls at 1.5, where the edge pixel stands in for the missing neighbour.
    halves.ResizeDither(kImage, 0, 0, 0, 2, 1, 4, 1, 0, 0);
    const QImage wide = halves.GetBitmapHandle(kImage2, 0);
    EXPECT_EQ(wide.pixel(1, 0) & 0xFF, 100u) << "halfway between 0 and 200";
    EXPECT_EQ(wide.pixel(3, 0) & 0xFF, 200u) << "beyond the last column the edge pixel";
}

TEST(ImageOps, DitheredResizingScattersColoursAroundTheInterpolation)
{
    CQuibBitmapUtil utility;
    utility.CreateBitmapFromHandle(blocks(40, 30), kImage, 0);
    utility.ResizeDither(kImage, 0, 0, 0, 40, 30, 97, 71, 2, 200);
    const QImage dithered = utility.GetBitmapHandle(kImage2, 0);
    ASSERT_EQ(dithered.size(), QSize(97, 71));
    CQuibBitmapUtil plain;
    plain.CreateBitmapFromHandle(blocks(40, 30), kImage, 0);
    plain.ResizeDither(kImage, 0, 0, 0, 40, 30, 97, 71, 0, 0);
    EXPECT_FALSE(samePixels(dithered, plain.GetBitmapHandle(kImage2, 0)));
}

TEST(ImageOps, KeyColourTestsReachOneFurtherBelowThanAbove)
{
    struct Case
    {
        std::uint32_t pixel, colour, tolerance;
        int match;
    };
    // A byte matches from colour - tolerance - 1 up to colour + tolerance: for 0x80 and 1 that is
    // 0x7E to 0x81. Each byte has its own tolerance and all three have to match, so 0x7D8080 fails
    // by its red alone. Even where the tolerance is 0, 0x0A still matches 0x0B.
    const Case cases[] = {
        {0x808080, 0x808080, 0, 1},        {0x808081, 0x808080, 0, 0},
        {0x7E7E7E, 0x808080, 0x010101, 1}, {0x818181, 0x808080, 0x010101, 1},
        {0x7D8080, 0x808080, 0x010101, 0}, {0x808082, 0x808080, 0x010101, 0},
        {0x0A0A0A, 0x0B0B0B, 0x000100, 1}, {0x0C0C0C, 0x0B0B0B, 0x000100, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CQuibBitmapUtil::TestColorMatch(test.pixel, test.colour, test.tolerance),
                  test.match)
            << std::hex << test.pixel << " " << test.colour << " " << test.tolerance;
}

TEST(ImageOps, RegionsHoldTheRunsThatDoNotMatch)
{
    CQuibBitmapUtil utility;
    QImage stripes(3000, 2, QImage::Format_RGB32);
    // Even columns are black, odd ones white. White is the key, so the region keeps the 1500 black
    // columns, and as both rows are equal each becomes one rectangle two high.
    for (int x = 0; x < 3000; ++x) {
        stripes.setPixel(x, 0, x % 2 ? 0xFFFFFF : 0x000000);
        stripes.setPixel(x, 1, x % 2 ? 0xFFFFFF : 0x000000);
    }
    utility.CreateBitmapFromHandle(stripes, kMask, 0);
    const QRegion region = utility.BitmapToRegion(kMask, 0, 0xFFFFFF, 0);
    EXPECT_EQ(region.rectCount(), 1500) << "one rectangle for each run, two rows high";
    EXPECT_TRUE(region.contains(QPoint(2998, 1)));
    EXPECT_FALSE(region.contains(QPoint(2999, 1)));

    utility.CreateBitmapFromHandle(flat(5, 5, 0xFFFFFF), kMask, 1);
    EXPECT_TRUE(utility.BitmapToRegion(kMask, 1, 0xFFFFFF, 0).isEmpty());
}

/// The union of one rectangle for each run of each row, the region's plain reading.
QRegion regionRowByRow(const QImage& image, std::uint32_t key, std::uint32_t tolerance)
{
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        int start = -1;
        // Goes one column past the end so that a run touching the right edge is closed too; the
        // width test comes first in the condition and keeps that column from being read. In a row
        // 5 wide with a run from 3, x = 5 closes it as QRect(3, y, 2, 1).
        for (int x = 0; x <= image.width(); ++x) {
            const bool inside =
                x < image.width()
                && !CQuibBitmapUtil::TestColorMatch(image.pixel(x, y) & 0xFFFFFF, key, tolerance);
            if (inside && start < 0)
                start = x;
            if (!inside && start >= 0) {
                region += QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return region;
}

TEST(ImageOps, RegionsEqualTheUnionOfTheirRowsRuns)
{
    QImage noise(37, 29, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat after a few steps, so higher ones are used.
            // About two pixels in three become white, which leaves many short runs of uneven
            // length.
            noise.setPixel(x, y, (seed >> 16) % 3 ? 0xFFFFFF : 0x102030);
        }
    }
    QImage gaps = flat(20, 12, 0xFFFFFF);
    // The same run, x 4 to 8, in rows 1 to 3, 6 to 7 and 10. Joining rows merely because their
    // runs are equal would bridge the white rows between; the right region has three separate
    // parts.
    for (int y : {1, 2, 3, 6, 7, 10})
        for (int x = 4; x < 9; ++x)
            gaps.setPixel(x, y, 0x000000);
    struct Case
    {
        const char* name;
        QImage picture;
        std::uint32_t tolerance;
    };
    // With key 0xFFFFFF and tolerance 0x40 the upper bound is 0xFF + 0x40, more than a byte holds.
    // The tolerant row checks that the region and TestColorMatch agree there.
    const Case cases[] = {{"blocks", blocks(64, 48), 0},
                          {"blocks, tolerant", blocks(64, 48), 0x404040},
                          {"black and white", blackAndWhite(40, 30), 0},
                          {"noise", noise, 0},
                          {"equal rows parted by empty ones", gaps, 0},
                          {"all white", flat(9, 7, 0xFFFFFF), 0},
                          {"nothing white", flat(9, 7, 0x000000), 0}};
    for (const Case& test : cases) {
        CQuibBitmapUtil utility;
        utility.CreateBitmapFromHandle(test.picture, kMask, 0);
        // The expected region is read from the frame as the utility keeps it, so both sides see
        // the same pixels even if storing changes them.
        const QImage stored = utility.GetBitmapHandle(kMask, 0);
        const QRegion region = utility.BitmapToRegion(kMask, 0, 0xFFFFFF, test.tolerance);
        const QRegion expected = regionRowByRow(stored, 0xFFFFFF, test.tolerance);
        // The same pixels, whichever rectangles hold them.
        EXPECT_TRUE(region.xored(expected).isEmpty()) << test.name;
        EXPECT_EQ(region.boundingRect(), expected.boundingRect()) << test.name;
        EXPECT_LE(region.rectCount(), expected.rectCount()) << test.name;
    }
}

TEST(ImageOps, LoadingAnotherSizeIntoAFrameEmptiesTheSlot)
{
    CQuibBitmapUtil utility;
    utility.CreateBitmapFromHandle(blocks(32, 32), kImage, 0);
    utility.CreateBitmapFromHandle(blocks(32, 32), kImage, 1);
    // Frames of a slot share one size. The 16 by 16 picture therefore drops both frames of 32 by
    // 32, and the count falls from 2 to 1 instead of rising to 3.
    utility.CreateBitmapFromHandle(blocks(16, 16), kImage, 3);
    EXPECT_EQ(utility.GetNumberOfBitmaps(kImage), 1);
    EXPECT_EQ(utility.GetBitmapWidth(kImage), 16);
}

TEST(ImageOps, CloningAFrameOntoItselfFails)
{
    CQuibBitmapUtil utility;
    utility.CreateBitmapFromHandle(blocks(4, 4), kImage, 2);
    EXPECT_EQ(utility.Clone(kImage, 2, kImage, 2), 0);
    EXPECT_EQ(utility.GetLastError(), kZolbFailed);
    EXPECT_EQ(utility.Clone(kImage, 2, kResult2, 0), 1);
    EXPECT_TRUE(samePixels(utility.GetBitmapHandle(kResult2, 0), blocks(4, 4)));
}

TEST(ImageOps, RelativeResizingTruncatesThePercentOfTheSize)
{
    CQuibBitmapUtil utility;
    utility.CreateBitmapFromHandle(blocks(33, 10), kImage, 0);
    // 50 percent of 33 is 16.5, cut to 16.
    ASSERT_EQ(utility.ResizeRelative(kImage, 0, 50, 100, 1), 1);
    EXPECT_EQ(utility.GetBitmapWidth(kImage2), 16);
    EXPECT_EQ(utility.SetJPEGCompressionFactor(101), -1);
    // The setter returns the factor it replaces. Getting 50 here shows that the refused 101 was
    // not stored.
    EXPECT_EQ(utility.SetJPEGCompressionFactor(60), 50);
}

TEST(ImageOps, FramesDrawnIntoAWidgetShowOverItsOwnPainting)
{
    QWidget window;
    window.resize(40, 30);
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(QColor(0, 0, 200)));
    CQuibBitmapUtil utility;
    ASSERT_EQ(utility.CreateBitmapFromHandle(blocks(20, 10), kImage, 0), 1);
    const QImage frame = utility.GetBitmapHandle(kImage, 0);

    // The area starts at (5, 6), is 8 by 4, and reads the frame from (10, 2). Its last pixel (12,
    // 9) thus shows frame pixel (10 + 7, 2 + 3), and column 13 is the first outside it.
    ASSERT_NE(utility.SetBitmapStatic(&window, 5, 6, 8, 4, kImage, 0, 10, 2), 0);
    QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixel(5, 6), frame.pixel(10, 2));
    EXPECT_EQ(shown.pixel(12, 9), frame.pixel(17, 5));
    EXPECT_EQ(shown.pixel(13, 6), qRgb(0, 0, 200)) << "beyond the area";

    // A constant alpha of 128 mixes the picture and what lies below about half and half.
    ASSERT_NE(utility.SetBitmapStaticAlpha(&window, 20, 0, 4, 4, kImage, 0, 0, 0, 128), 0);
    shown = window.grab().toImage();
    const QRgb picture = frame.pixel(0, 0);
    // The frame's first block is pure red and the window has no red, so about half of 255 remains.
    // Blue comes from the window alone, (0 + 200) / 2 = 100. The margin of 2 covers rounding and
    // 128 being slightly over half of 255.
    EXPECT_NEAR(qRed(shown.pixel(21, 1)), qRed(picture) / 2, 2);
    EXPECT_NEAR(qBlue(shown.pixel(21, 1)), (qBlue(picture) + 200) / 2, 2);

    // Mirrored in a right-to-left widget, from its right edge.
    QWidget rtl;
    rtl.resize(40, 30);
    rtl.setLayoutDirection(Qt::RightToLeft);
    // Counted from the right edge, the area covers x 20 to 39. Frame column 0 lands at 39 only if
    // the picture is mirrored as well as moved; otherwise the white column 19 would be there.
    ASSERT_NE(utility.SetBitmapStatic(&rtl, 0, 0, 20, 10, kImage, 0, 0, 0), 0);
    EXPECT_EQ(rtl.grab().toImage().pixel(39, 0), frame.pixel(0, 0));
}

TEST(ImageOps, DrawingIntoAWidgetChecksItsArgumentsInOrder)
{
    QWidget window;
    window.resize(20, 20);
    CQuibBitmapUtil utility;
    ASSERT_EQ(utility.CreateBitmapFromHandle(blocks(8, 8), kImage, 0), 1);
    const struct
    {
        QWidget* window;
        int x, y, width, height, sourceX, sourceY, index;
        int error;
    } cases[] = {{nullptr, 0, 0, 4, 4, 0, 0, 0, kZolbArgument1},
                 {&window, -1, 0, 0, 4, 0, 0, 0, kZolbArgument2},
                 {&window, 0, -1, 4, 4, 0, 0, 0, kZolbArgument3},
                 {&window, 0, 0, 0, 4, 0, 0, 0, kZolbWidth},
                 {&window, 0, 0, 4, 0, 0, 0, 0, kZolbHeight},
                 {&window, 0, 0, 4, 4, -1, 0, 0, kZolbSourceX},
                 {&window, 0, 0, 4, 4, 0, -1, 0, kZolbSourceY},
                 {&window, 0, 0, 4, 4, 0, 0, 1, kZolbNoFrame}};
    // The second row has both a bad x and a width of 0 and has to report the x: the earlier check
    // wins. Both functions are held to the same order and the same errors.
    for (const auto& test : cases) {
        EXPECT_EQ(utility.SetBitmapStatic(test.window, test.x, test.y, test.width, test.height,
                                          kImage, test.index, test.sourceX, test.sourceY),
                  0);
        EXPECT_EQ(utility.GetLastError(), test.error);
        EXPECT_EQ(utility.SetBitmapStaticAlpha(test.window, test.x, test.y, test.width, test.height,
                                               kImage, test.index, test.sourceX, test.sourceY, 255),
                  0);
        EXPECT_EQ(utility.GetLastError(), test.error);
    }
    // Columns 6 to 9 are asked of a frame 8 wide. The blend refuses the whole area, while the
    // plain copy still succeeds with the two columns that exist.
    EXPECT_EQ(utility.SetBitmapStaticAlpha(&window, 0, 0, 4, 4, kImage, 0, 6, 0, 255), 0);
    EXPECT_EQ(utility.GetLastError(), kZolbFailed) << "a blend of an area beyond the frame";
    EXPECT_NE(utility.SetBitmapStatic(&window, 0, 0, 4, 4, kImage, 0, 6, 0), 0)
        << "a copy takes what the frame holds";
}

TEST(ImageOps, IconsGiveTheirMaskTheirColoursOrBothAndMirror)
{
    QImage half(16, 8, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            half.setPixel(x, y, qRgb(200, 0, 0));
    }
    const QIcon icon(QPixmap::fromImage(half));
    const struct
    {
        std::uint32_t flags;
        QRgb opaque, transparent;
    } cases[] = {{CZeltLib::DI_NORMAL, qRgb(200, 0, 0), qRgb(0, 0, 0)},
                 {CZeltLib::DI_MASK, qRgb(0, 0, 0), qRgb(255, 255, 255)},
                 {CZeltLib::DI_IMAGE, qRgb(200, 0, 0), qRgb(0, 0, 0)}};
    // The mask is black where the icon is opaque and white where it is clear. The other two modes
    // give black for clear pixels, and since qRgb carries full alpha, that black has to be opaque.
    for (const auto& test : cases) {
        const QImage drawn = CZeltLib::IconToBitmap(icon, test.flags);
        ASSERT_EQ(drawn.size(), QSize(16, 8)) << test.flags;
        EXPECT_EQ(drawn.pixel(2, 2), test.opaque) << test.flags;
        EXPECT_EQ(drawn.pixel(12, 2), test.transparent) << test.flags;
    }
    EXPECT_TRUE(CZeltLib::IconToBitmap(QIcon(), CZeltLib::DI_NORMAL).isNull());
    const QImage mirrored =
        CZeltLib::IconToBitmap(CZeltLib::CreateMirroredIcon(icon), CZeltLib::DI_MASK);
    EXPECT_EQ(mirrored.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(mirrored.pixel(12, 2), qRgb(0, 0, 0));
}
