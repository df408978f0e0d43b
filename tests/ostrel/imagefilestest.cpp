// The image utility's readers and writers, against ImageMagick and gifsicle.

#include "imagefixtures.h"

#include "ostrel/imaging/bitmaputil.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostreltest;

namespace {

// One row of the tables behind the two format tests. Saving uses all four fields; the reading test
// leaves the format at 0, because QuibLoadBitmap is given only the path.
struct SavedFormat
{
    int format;
    const char* suffix;
    /// ImageMagick's coder, when the suffix does not name it.
    const char* coder;
    // Picks the source picture. A one-bit format holds two colours, so the coloured blocks could
    // not come back pixel for pixel.
    bool blackAndWhite;
};

} // namespace

TEST(ImageFiles, SavedFramesReadBackPixelForPixelInImageMagick)
{
    const SavedFormat formats[] = {
        {kFormatBmp, "bmp", "", false},
        {kFormatPng, "png", "", false},
        {kFormatWbmp, "wbmp", "wbmp:", true},
        {kFormatOta, "ota", "otb:", true},
    };
    for (const SavedFormat& saved : formats) {
        // ImageMagick's OTA coder starts each row on a byte, this format does not: they agree
        // on widths of whole bytes.
        const QImage source = saved.blackAndWhite ? blackAndWhite(40, 21) : blocks(37, 21);
        CQuibBitmapUtil utility;
        ASSERT_EQ(utility.CreateBitmapFromHandle(source, kImage, 0), 1);
        const QString path = support::scratchPath(QStringLiteral("saved.") + saved.suffix);
        SCOPED_TRACE(saved.suffix);
        const std::int64_t written = utility.SaveBitmap(path, saved.format, kImage, 0);
        // SaveBitmap returns the number of bytes it wrote. A refused save gives 0, which is also
        // the size of a file that is not there, so the pixel comparison below is needed as well.
        EXPECT_EQ(written, QFileInfo(path).size()) << saved.suffix;
        EXPECT_TRUE(samePixels(readWithImageMagick(path, QString::fromLatin1(saved.coder)), source))
            << saved.suffix;
    }
}

TEST(ImageFiles, ReadsWhatImageMagickWrites)
{
    const SavedFormat formats[] = {
        {0, "wbmp", "wbmp:", true},
        {0, "ota", "otb:", true},
        {0, "png", "PNG24:", false},
        {0, "bmp", "BMP3:", false},
    };
    for (const SavedFormat& written : formats) {
        // 200 pixels are 25 whole bytes, so OTA rows with and without padding are the same, and
        // the width still fits the single byte of the OTA header. It also passes 127, beyond which
        // a WBMP width takes two bytes.
        const QImage source = written.blackAndWhite ? blackAndWhite(200, 14) : blocks(200, 14);
        const QString path = support::scratchPath(QStringLiteral("magick.") + written.suffix);
        SCOPED_TRACE(written.suffix);
        ASSERT_TRUE(convert({savePng(source, QStringLiteral("source.png")),
                             QString::fromLatin1(written.coder) + path}));
        CQuibBitmapUtil utility;
        const QImage read = utility.QuibLoadBitmap(path, kImage, 0);
        EXPECT_TRUE(samePixels(read, source))
            << written.suffix << " error " << utility.GetLastError();
    }
}

TEST(ImageFiles, AnAnimatedGifGivesTheFramesOfCoalesceWithDelaysAndLoops)
{
    QStringList frames;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        // The frames start from the same blocks and differ only in one stretch of row 5: frame 1
        // has green at x 8 to 15. Such a small change gives -O2 something to cut to.
        QImage frame = blocks(24, 16);
        for (int x = 0; x < 8; ++x)
            frame.setPixelColor(8 * i + x % 8, 5, colours[i]);
        const QString png = savePng(frame, QStringLiteral("frame%1.png").arg(i));
        const QString gif = support::scratchPath(QStringLiteral("frame%1.gif").arg(i));
        ASSERT_TRUE(convert({png, gif}));
        frames << gif;
    }
    // Whole frames, and frames that gifsicle cuts to what changes, over a transparent rest.
    for (const QString& optimise : {QString(), QStringLiteral("-O2")}) {
        SCOPED_TRACE(optimise.toStdString());
        const QString animation = support::scratchPath(QStringLiteral("animation.gif"));
        // gifsicle takes the delay in hundredths of a second, so 7 reads back as 70 milliseconds
        // below. The loop count of 5 reads back as 6, one more than asked for.
        QStringList arguments{QStringLiteral("--delay=7"), QStringLiteral("--loopcount=5")};
        if (!optimise.isEmpty())
            arguments << optimise;
        const support::Finished made =
            support::run(QStringLiteral("gifsicle"),
                         arguments + frames + QStringList{QStringLiteral("-o"), animation});
        ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();
        // ImageMagick rebuilds each frame as a whole picture and puts its number in place of %d,
        // giving coalesced-0.png to coalesced-2.png. Cropped frames have to come out of the
        // utility equal to these whole ones.
        ASSERT_TRUE(convert({animation, QStringLiteral("-coalesce"),
                             support::scratchPath(QStringLiteral("coalesced-%d.png"))}));

        CQuibBitmapUtil utility;
        ASSERT_FALSE(utility.QuibLoadBitmap(animation, kImage2, 0).isNull());
        EXPECT_EQ(utility.GetNumberOfBitmaps(kImage2), 3);
        EXPECT_EQ(utility.GetLoopCount(), 6u);
        for (int i = 0; i < 3; ++i) {
            const QImage expected(support::scratchPath(QStringLiteral("coalesced-%1.png").arg(i)));
            EXPECT_TRUE(samePixels(utility.GetBitmapHandle(kImage2, i), expected)) << "frame " << i;
            EXPECT_EQ(utility.GetFrameDelay(kImage2, i), 70u);
        }
    }
}

TEST(ImageFiles, AGifOfOneImageGoesToThePictureLoaderAtTheIndexGiven)
{
    const QString gif = support::scratchPath(QStringLiteral("single.gif"));
    ASSERT_TRUE(convert({savePng(blocks(10, 6), QStringLiteral("single.png")), gif}));
    CQuibBitmapUtil utility;
    // Nothing is loaded at 0 to 3. The count below is still 1, so it tells how many frames are
    // held, not the highest index plus one.
    ASSERT_FALSE(utility.QuibLoadBitmap(gif, kImage, 4).isNull());
    EXPECT_TRUE(samePixels(utility.GetBitmapHandle(kImage, 4), blocks(10, 6)));
    EXPECT_EQ(utility.GetNumberOfBitmaps(kImage), 1);
}

TEST(ImageFiles, AnRgbaPngFillsTheMaskOfTheFirstSetOnly)
{
    QImage image(4, 2, QImage::Format_ARGB32);
    // The mask holds 255 less the alpha: 200 gives 55, or 0x37, and the clear pixel gives 0xFF.
    // The colour is not multiplied by the alpha: 10, 20, 30 stays 0x0A141E.
    image.fill(qRgba(10, 20, 30, 200));
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const QByteArray png = support::readFile(savePng(image, QStringLiteral("alpha.png")));

    CQuibBitmapUtil utility;
    ASSERT_FALSE(utility.LoadPNGFromMem(png, kImage, 2).isNull());
    const QImage mask = utility.GetBitmapHandle(kMask, 2);
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(mask.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(mask.pixel(1, 0) & 0xFFFFFF, 0x373737u);
    EXPECT_EQ(utility.GetBitmapHandle(kImage, 2).pixel(1, 1) & 0xFFFFFF, 0x0A141Eu);

    ASSERT_FALSE(utility.LoadPNGFromMem(png, kImage2, 0).isNull());
    EXPECT_TRUE(utility.GetBitmapHandle(kMask2, 0).isNull());
}

TEST(ImageFiles, RefusesOneBitPngsAndOversizedOtaBitmaps)
{
    const QString path = support::scratchPath(QStringLiteral("mono.png"));
    ASSERT_TRUE(
        convert({savePng(blackAndWhite(9, 9), QStringLiteral("bw.png")), QStringLiteral("-depth"),
                 QStringLiteral("1"), QStringLiteral("-type"), QStringLiteral("Bilevel"), path}));
    CQuibBitmapUtil utility;
    EXPECT_TRUE(utility.QuibLoadBitmap(path, kImage, 0).isNull());
    EXPECT_EQ(utility.GetLastError(), kZolbInvalidData);

    // The OTA header has one byte for the width, so 256 is the first width that does not fit; the
    // save returns 0.
    ASSERT_EQ(utility.CreateBitmapFromHandle(blocks(256, 2), kImage, 0), 1);
    EXPECT_EQ(
        utility.SaveBitmap(support::scratchPath(QStringLiteral("wide.ota")), kFormatOta, kImage, 0),
        0);
    EXPECT_EQ(utility.GetLastError(), kZolbOtaTooLarge);
}

TEST(ImageFiles, AnOtaBitmapOfFifteenPixelsTakesTwoBytesAfterItsHeader)
{
    CQuibBitmapUtil utility;
    ASSERT_EQ(utility.CreateBitmapFromHandle(blackAndWhite(5, 3), kImage, 0), 1);
    const QString path = support::scratchPath(QStringLiteral("small.ota"));
    // Rows follow each other without padding: 5 times 3 is 15 bits, in 2 bytes, after a header of
    // 4. Rows padded to whole bytes would need 3 and make it 7.
    EXPECT_EQ(utility.SaveBitmap(path, kFormatOta, kImage, 0), 6);
    const QByteArray bytes = support::readFile(path);
    EXPECT_EQ(bytes.left(4), QByteArray("\x00\x05\x03\x01", 4));
    EXPECT_EQ(std::uint8_t(bytes[5]) & 0x01, 0) << "the bit after the fifteenth stays clear";
}

TEST(ImageFiles, FileNamesChooseTheReaderByTheirFirstThreeSuffixLetters)
{
    const QString wbmp = support::scratchPath(QStringLiteral("picture.jpeg"));
    ASSERT_TRUE(convert(
        {savePng(blackAndWhite(8, 8), QStringLiteral("bw8.png")), QStringLiteral("wbmp:") + wbmp}));
    CQuibBitmapUtil utility;
    EXPECT_FALSE(utility.QuibLoadBitmap(wbmp, kImage, 0).isNull()) << "'jpe' reads as WBMP";
    // The same bytes under a suffix of two letters. Only the name differs, so it is the suffix
    // that makes the load fail.
    const QString shortSuffix =
        support::writeFile(QStringLiteral("picture.gi"), support::readFile(wbmp));
    EXPECT_TRUE(utility.QuibLoadBitmap(shortSuffix, kImage, 0).isNull());
}
