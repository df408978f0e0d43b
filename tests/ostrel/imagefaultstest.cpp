// Damaged and cut-off pictures, and the operations that must not work on missing frames.

#include "imagefixtures.h"

#include "ostrel/imaging/bitmaputil.h"

#include "support/files.h"
#include "support/filesizelimit.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostreltest;

namespace {

// The target is a file name, with an optional format before a colon: "wbmp:cut.wbmp" writes
// cut.wbmp in the scratch directory and passes "wbmp:" plus its full path to the converter. A
// failed conversion gives empty bytes, which the caller has to check. Each call reuses the same
// source file name, which works because the conversion is over when the call returns.
QByteArray madeByImageMagick(const QImage& source, const QString& target)
{
    const QString path = support::scratchPath(target.section(QLatin1Char(':'), -1));
    if (!convert({savePng(source, QStringLiteral("fault-source.png")),
                  target.contains(QLatin1Char(':'))
                      ? target.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':') + path
                      : path}))
        return {};
    return support::readFile(path);
}

/// A palette PNG of two colours whose pixels name entry 5.
QByteArray pngWithIndexBeyondItsPalette()
{
    // The image is 4 × 2 pixels with 8-bit palette indices. The palette's 6 bytes hold entries 0
    // and 1, while each row holds the indices 5, 5, 0, 1 after its filter byte. Chunk lengths and
    // checksums are correct, so only the index can make the loader fail.
    const QString script = QStringLiteral(R"(
import struct, sys, zlib
def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
rows = b''.join(b'\x00' + bytes([5, 5, 0, 1]) for _ in range(2))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 4, 2, 8, 3, 0, 0, 0))
       + chunk(b'PLTE', b'\xff\x00\x00\x00\xff\x00') + chunk(b'IDAT', zlib.compress(rows))
       + chunk(b'IEND', b''))
open(sys.argv[1], 'wb').write(png)
)");
    const QString path = support::scratchPath(QStringLiteral("palette.png"));
    if (support::runPython(script, {path}).exitCode != 0)
        return {};
    return support::readFile(path);
}

} // namespace

// Tries each length from 0 up to one byte short of the whole file. A new utility for each length
// keeps an earlier error from passing for the present one.
TEST(ImageFaults, EveryTruncationGivesItsFormatsError)
{
    const QByteArray wbmp =
        madeByImageMagick(blackAndWhite(30, 9), QStringLiteral("wbmp:cut.wbmp"));
    const QByteArray ota = madeByImageMagick(blackAndWhite(32, 9), QStringLiteral("otb:cut.otb"));
    const QByteArray png = madeByImageMagick(blocks(30, 9), QStringLiteral("PNG24:cut.png"));
    ASSERT_FALSE(wbmp.isEmpty() || ota.isEmpty() || png.isEmpty());

    for (qsizetype length = 0; length < wbmp.size(); ++length) {
        CQuibBitmapUtil utility;
        EXPECT_TRUE(utility.LoadWBMPFromMem(wbmp.left(length), kImage, 0).isNull()) << length;
        EXPECT_EQ(utility.GetLastError(), kZolbInvalidData) << length;
    }
    for (qsizetype length = 0; length < ota.size(); ++length) {
        CQuibBitmapUtil utility;
        EXPECT_TRUE(utility.LoadOTABMPFromMem(ota.left(length), kImage, 0).isNull()) << length;
        EXPECT_EQ(utility.GetLastError(), kZolbInvalidData) << length;
    }
    // The PNG signature is 8 bytes long: lengths 0 to 7 cut into it, and from 8 on the data count
    // as a damaged PNG.
    for (qsizetype length = 0; length < png.size(); ++length) {
        CQuibBitmapUtil utility;
        EXPECT_TRUE(utility.LoadPNGFromMem(png.left(length), kImage, 0).isNull()) << length;
        // Without its signature a file is no PNG at all, which sets no error.
        EXPECT_EQ(utility.GetLastError(), length < 8 ? kZolbOk : kZolbPngDecode) << length;
    }
}

// Saves a small picture, then lets a larger one fail under the same name and compares the file's
// bytes with those of the first save.
TEST(ImageFaults, APictureThatTheDiskCannotHoldIsNotSavedAndTheOldFileStays)
{
    const QString path = support::scratchPath(u"kept.png"_qs);
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    CQuibBitmapUtil utility;
    ASSERT_NE(utility.EncodeSavePNG(path, small), 0);
    const QByteArray before = support::readFile(path);
    QImage large(64, 64, QImage::Format_RGB32);
    large.fill(Qt::blue);
    {
        // No PNG fits into 16 bytes, since the signature and the header chunk alone take 33. The
        // limit holds only within this block, so the file is read back without it.
        const support::FileSizeLimit full(16);
        EXPECT_EQ(utility.EncodeSavePNG(path, large), 0);
    }
    EXPECT_EQ(support::readFile(path), before);
}

TEST(ImageFaults, ACutAnimatedGifLoadsNoFrameFromBeyondItsEnd)
{
    QStringList frames;
    // The frames are 20, 21 and 22 pixels wide, so no two are alike.
    for (int i = 0; i < 3; ++i) {
        const QString gif = support::scratchPath(QStringLiteral("cut%1.gif").arg(i));
        ASSERT_TRUE(
            convert({savePng(blocks(20 + i, 10), QStringLiteral("cut%1.png").arg(i)), gif}));
        frames << gif;
    }
    const QString animation = support::scratchPath(QStringLiteral("cut-animation.gif"));
    ASSERT_EQ(support::run(QStringLiteral("gifsicle"),
                           frames + QStringList{QStringLiteral("-o"), animation})
                  .exitCode,
              0);
    const QByteArray whole = support::readFile(animation);
    for (qsizetype length = 0; length < whole.size(); ++length) {
        CQuibBitmapUtil utility;
        const QImage first = utility.LoadGifPicture(whole.left(length), kImage);
        // A cut file may still hold complete frames, so any count up to 3 is accepted. What must
        // hold is that a picture is returned exactly when at least one frame was counted.
        EXPECT_LE(utility.GetNumberOfBitmaps(kImage), 3) << length;
        EXPECT_EQ(first.isNull(), utility.GetNumberOfBitmaps(kImage) == 0) << length;
    }
}

TEST(ImageFaults, APaletteIndexBeyondThePaletteIsInvalidData)
{
    const QByteArray png = pngWithIndexBeyondItsPalette();
    ASSERT_FALSE(png.isEmpty());
    CQuibBitmapUtil utility;
    EXPECT_TRUE(utility.LoadPNGFromMem(png, kImage, 0).isNull());
    // The error differs from `kZolbPngDecode`, which a PNG cut after its signature gives: here the
    // file's structure is intact and its content is wrong.
    EXPECT_EQ(utility.GetLastError(), kZolbInvalidData);
}

// The background is there from the start, and the image is added between the two attempts. This
// shows that a missing image is reported before a missing mask, and that neither attempt leaves a
// result frame.
TEST(ImageFaults, BlendingWithoutAnImageOrAMaskBlendsNothing)
{
    CQuibBitmapUtil utility;
    ASSERT_EQ(utility.CreateBitmapFromHandle(blocks(8, 4), kBackground, 0), 1);
    EXPECT_EQ(utility.AlphaBlendBitmaps(0, 0, 0), -1);
    EXPECT_EQ(utility.GetLastError(), kZolbNoImageFrame);
    ASSERT_EQ(utility.CreateBitmapFromHandle(blocks(8, 4), kImage, 0), 1);
    EXPECT_EQ(utility.AlphaBlendBitmaps(0, 0, 0), -1);
    EXPECT_EQ(utility.GetLastError(), kZolbNoMaskFrame);
    EXPECT_TRUE(utility.GetBitmapHandle(kResult, 0).isNull());
}

TEST(ImageFaults, AGifAsksForNoMoreThanItsScreenAndTheScreenForNoMoreThanItsLimit)
{
    QStringList frames;
    for (int i = 0; i < 2; ++i) {
        const QString gif = support::scratchPath(QStringLiteral("big%1.gif").arg(i));
        ASSERT_TRUE(convert({savePng(blocks(12, 8), QStringLiteral("big%1.png").arg(i)), gif}));
        frames << gif;
    }
    const QString animation = support::scratchPath(QStringLiteral("big-animation.gif"));
    ASSERT_EQ(support::run(QStringLiteral("gifsicle"),
                           frames + QStringList{QStringLiteral("-o"), animation})
                  .exitCode,
              0);
    const QByteArray whole = support::readFile(animation);

    // A frame whose descriptor reaches far beyond the screen is drawn within it.
    QByteArray wide = whole;
    // The GIF header and screen descriptor take 13 bytes, so the search for the image separator
    // 0x2C starts behind them.
    const qsizetype descriptor = wide.indexOf(char(0x2C), 13);
    ASSERT_GT(descriptor, 0);
    // Bytes 5 and 6 after the separator hold the frame's width, low byte first, so two 0xFF bytes
    // make it 65535.
    wide[descriptor + 5] = char(0xFF);
    wide[descriptor + 6] = char(0xFF);
    CQuibBitmapUtil clipped;
    const QImage first = clipped.LoadGifPicture(wide, kImage);
    // Refusing the frame is as acceptable as clipping it; a picture larger than the 12 × 8 screen
    // is not.
    EXPECT_TRUE(first.isNull() || first.size() == QSize(12, 8));

    // A screen of 65535 × 65535 pixels from a file of a few hundred bytes is refused.
    QByteArray huge = whole;
    // Bytes 6 to 9 hold the screen's width and height, two bytes each.
    for (int at = 6; at < 10; ++at)
        huge[at] = char(0xFF);
    CQuibBitmapUtil refused;
    EXPECT_TRUE(refused.LoadGifPicture(huge, kImage).isNull());
}
