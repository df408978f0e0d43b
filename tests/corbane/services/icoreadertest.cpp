/*
 * Builds an icon file with icotool and reads it through CIcoReader, from the path and from bytes.
 * Damaged copies are made by overwriting single little-endian fields, and the number of images
 * returned tells which entries were accepted.
 */
#include "corbane/shell/icoreader.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The file header takes 6 bytes and each directory entry 16, and an entry keeps its image's offset
// at byte 12. The second entry's offset field is therefore at 34.
constexpr int kSecondEntryOffsetAt = 6 + 16 + 12;

class IcoReader : public testing::Test
{
protected:
    /// An icon with a PNG, a 32-bit and an 8-bit entry, each red above and blue below.
    void SetUp() override
    {
        QImage picture(16, 16, QImage::Format_ARGB32);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                picture.setPixelColor(x, y, y < 8 ? Qt::red : Qt::blue);
        }
        const QString png = support::scratchPath("picture.png");
        ASSERT_TRUE(picture.save(png));
        // The PNG is given first, so the second entry is the 32-bit bitmap that the patches aim
        // at.
        ASSERT_EQ(
            support::run("icotool", {"-c", "-o", path, "-r", png, "-b", "32", png, "-b", "8", png})
                .exitCode,
            0);
        bytes = support::readFile(path);
    }

    // Also checks that the result is true exactly when there are images.
    static qsizetype imagesIn(const QByteArray& data)
    {
        QVector<QImage> images;
        const bool read = CIcoReader::ConvertIcoToImages(data, images);
        EXPECT_EQ(read, !images.isEmpty());
        return images.size();
    }

    // Changes a copy, so `bytes` stays whole for the next patch. The four bytes at `offset` must
    // lie inside the data.
    QByteArray patched(qsizetype offset, qint32 value) const
    {
        QByteArray copy = bytes;
        qToLittleEndian(value, copy.data() + offset);
        return copy;
    }

    QString path = support::scratchPath("icon.ico");
    QByteArray bytes;
};

TEST_F(IcoReader, AppendsThePngAndTheTrueColourEntryUpright)
{
    // The list starts with one image, which must be kept: 1 + 2 = 3, as the 8-bit entry is left
    // out. Bitmap rows are stored from the bottom up, so red at the top shows that they were
    // turned.
    QVector<QImage> images(1);
    ASSERT_TRUE(CIcoReader::ConvertIcoToImages(path, images));
    ASSERT_EQ(images.size(), 3);
    for (const QImage& image : images.mid(1)) {
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::blue));
    }
}

TEST_F(IcoReader, LeavesOutAnEntryThatClaimsMoreThanItHolds)
{
    // In the bitmap's header the width is at byte 4 and the height at byte 8. Each patch spoils
    // the bitmap alone, so the PNG must still be read and the count is 1.
    const qint32 bitmap = qFromLittleEndian<qint32>(bytes.constData() + kSecondEntryOffsetAt);
    EXPECT_EQ(imagesIn(patched(bitmap + 4, 4000)), 1) << "too wide";
    EXPECT_EQ(imagesIn(patched(bitmap + 8, 0x7FFFFFFF)), 1) << "too high";
    EXPECT_EQ(imagesIn(patched(bitmap + 8, -32)), 1) << "negative height";
    EXPECT_EQ(imagesIn(patched(kSecondEntryOffsetAt, 0x7FFFFFFF)), 1) << "beyond the file";
    // The size field is 4 bytes before the offset field, and 20 bytes cannot hold the 40 of a
    // bitmap header.
    EXPECT_EQ(imagesIn(patched(kSecondEntryOffsetAt - 4, 20)), 1) << "shorter than its header";
}

TEST_F(IcoReader, RefusesWhatIsNoIcon)
{
    // Six bytes are the header without any entry, and 30 end inside the second entry.
    EXPECT_EQ(imagesIn(bytes.left(6)), 0);
    EXPECT_EQ(imagesIn(bytes.left(30)), 0);
    // Little-endian, the value is the bytes 00 00 02 00: the reserved word stays 0 and the type
    // becomes 2, a cursor.
    EXPECT_EQ(imagesIn(patched(0, 0x00020000)), 0) << "a cursor file";

    QVector<QImage> images;
    EXPECT_FALSE(CIcoReader::ConvertIcoToImages(support::scratchPath("missing.ico"), images));
}

} // namespace
