/*
 * Tests the helper functions of QellUtil that need no server or process: file categories, version
 * comparison, folder sizes, the PNG images in icon files, field lengths, manufacturers and date
 * names. Most tests run a table of inputs against expected results. The icon tests build their
 * files in memory with iconFile() and pngImage(), then damage single bytes or lengths to reach the
 * edge cases. The folder test writes real files below the temporary folder.
 */
#include "harvane/base/util.h"
#include "platform/folders.h"
#include "support/files.h"

#include <QBuffer>
#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

/// An icon file of the given images: PNG data, or anything else for a bitmap.
QByteArray iconFile(const QList<QByteArray>& images)
{
    // The header has six bytes: a zero word, the type 1 and the number of images, each a
    // little-endian 16-bit value. A 16-byte directory entry follows for each image, and the image
    // data comes after the whole directory.
    QByteArray header(6, '\0');
    qToLittleEndian<quint16>(1, header.data() + 2);
    qToLittleEndian<qint16>(qint16(images.size()), header.data() + 4);
    QByteArray directory;
    QByteArray data;
    // Image data starts behind the header and all entries: with two images at 6 + 16 * 2 = 38. The
    // size of the data collected so far is then added for each further image.
    qint64 offset = 6 + 16 * images.size();
    for (const QByteArray& image : images) {
        QByteArray entry(16, '\0');
        // Only the size at byte 8 and the offset at byte 12 of an entry are filled in. Width,
        // height and colour fields stay zero, so a reader has to tell PNG from bitmap by the data
        // itself.
        qToLittleEndian<quint32>(quint32(image.size()), entry.data() + 8);
        qToLittleEndian<quint32>(quint32(offset + data.size()), entry.data() + 12);
        directory += entry;
        data += image;
    }
    return header + directory + data;
}

QByteArray pngImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

// Only the last suffix of the last path part counts: "games.jar/readme" has none, and
// "archive.mp3.zip" goes by "zip", not by "mp3".
TEST(Util, FileCategoriesGoBySuffixInAnyCase)
{
    const struct
    {
        const char* name;
        int category;
    } cases[] = {
        {"song.MP3", QellUtil::Audio},           {"a/b.c/clip.3G2", QellUtil::Video},
        {"game.T-QUAD", QellUtil::PhonePackage}, {"games.jar/readme", QellUtil::OtherFile},
        {"noextension", QellUtil::OtherFile},    {"archive.mp3.zip", QellUtil::OtherFile},
    };
    for (const auto& file : cases)
        EXPECT_EQ(QellUtil::fileCategory(QString::fromUtf8(file.name)), file.category) << file.name;
}

// Parts are compared as numbers, so 1.10 is newer than 1.9. Parts that only one version has are
// ignored: 2.1.1 is not newer than 2.1. An empty version is newer than nothing here, and in "3.x"
// the 3 already decides against 2.9.
TEST(Util, VersionsCompareTheirCommonPartsAsNumbers)
{
    const struct
    {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"1.10", "1.9", true}, {"1.9", "1.10", false}, {"2.1.1", "2.1", false},
        {"2.1", "2.1", false}, {"3.x", "2.9", true},   {"", "1.0", false},
    };
    for (const auto& pair : cases) {
        EXPECT_EQ(QellUtil::isNewerVersion(QString::fromUtf8(pair.a), QString::fromUtf8(pair.b)),
                  pair.newer)
            << pair.a << " against " << pair.b;
    }
}

TEST(Util, AFolderCountsItsFilesBelowButNotItsHiddenOnes)
{
    const QString folder = platform::knownFolder(platform::Folder::Temporary) + u"/sized"_qs;
    support::writeFile(folder + u"/a.bin"_qs, QByteArray(10, 'a'));
    support::writeFile(folder + u"/deep/er/b.bin"_qs, QByteArray(5, 'b'));
    support::writeFile(folder + u"/.hidden"_qs, QByteArray(100, 'h'));
    // The 10 bytes of a.bin and the 5 bytes two folders down add up to 15; the 100 hidden bytes
    // are left out. A path that names a file gives that file's own size, and a missing path gives
    // 0.
    EXPECT_EQ(QellUtil::folderSize(folder), 15);
    EXPECT_EQ(QellUtil::folderSize(folder + u"/a.bin"_qs), 10);
    EXPECT_EQ(QellUtil::folderSize(folder + u"/missing"_qs), 0);
}

TEST(Util, OnlyThePngImagesOfAnIconAreTaken)
{
    QList<QImage> images;
    EXPECT_TRUE(
        QellUtil::pngImagesFromIcon(iconFile({pngImage(16), "BMbitmap", pngImage(32)}), images));
    // The bitmap between the two PNG images is passed over without ending the search, so the
    // 32-pixel image moves up to index 1.
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images.at(1).width(), 32);

    QList<QImage> none;
    EXPECT_FALSE(QellUtil::pngImagesFromIcon(iconFile({"BMbitmap data"}), none));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(QellUtil::pngImagesFromIcon("\0\0\1\0\0", none));
}

TEST(Util, AnIconEntryPastItsDataOrTooShortIsSkipped)
{
    const QByteArray png = pngImage(16);
    QByteArray cut = iconFile({png, png});
    // Dropping half of the last image leaves the second entry's size reaching past the end of the
    // data, while the first entry stays whole. One good image is enough for the call to return
    // true.
    cut.chop(png.size() / 2);
    QList<QImage> images;
    EXPECT_TRUE(QellUtil::pngImagesFromIcon(cut, images));
    EXPECT_EQ(images.size(), 1);

    // A size below the signature's eight bytes, at the very end of the data.
    QByteArray shortEntry = iconFile({"\x89PNG"});
    QList<QImage> none;
    EXPECT_FALSE(QellUtil::pngImagesFromIcon(shortEntry, none));

    // An offset and size whose 32-bit sum would wrap around.
    QByteArray huge = iconFile({png});
    // The first entry starts at byte 6, so its size is at byte 14 and its offset at byte 18. In 32
    // bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which would look like an end inside the file; the
    // bounds check must not be fooled by that.
    qToLittleEndian<quint32>(0xFFFFFFF0u, huge.data() + 6 + 8);
    qToLittleEndian<quint32>(0x20u, huge.data() + 6 + 12);
    EXPECT_FALSE(QellUtil::pngImagesFromIcon(huge, none));
}

TEST(Util, FieldLengthsAreAHundredWhereAPhoneDidNotSay)
{
    EXPECT_EQ(QellUtil::fieldLength(u"never read"_qs, 3), 100);
    QellUtil::setFieldLengths(u"35"_qs, {{3, 40}});
    EXPECT_EQ(QellUtil::fieldLength(u"35"_qs, 3), 40);
    EXPECT_EQ(QellUtil::fieldLength(u"35"_qs, 4), 100);
    // Setting the lengths of a phone again replaces its whole table: field 3 loses its 40 and
    // falls back to 100.
    QellUtil::setFieldLengths(u"35"_qs, {{4, 20}});
    EXPECT_EQ(QellUtil::fieldLength(u"35"_qs, 3), 100);
}

TEST(Util, TheSuitesManufacturerComesFromThePhoneInfoLibrary)
{
    EXPECT_EQ(QellUtil::uiManufacturer(), u"Kavrel"_qs);
    // The list is filled beforehand to show that the call replaces its contents instead of adding
    // to them.
    QStringList manufacturers = {u"old entry"_qs};
    QellUtil::phoneManufacturers(manufacturers);
    EXPECT_FALSE(manufacturers.contains(u"old entry"_qs));
    EXPECT_FALSE(manufacturers.isEmpty());
}

// Days count from 1 for Monday to 7 for Sunday, so 2 and 4 are Tuesday and Thursday, both "T".
// Months count from 1 to 12. A number outside its range gives an empty name.
TEST(Dates, NamesAreEmptyOutsideTheirRange)
{
    EXPECT_EQ(QellUtil::dayLetter(2), u"T"_qs);
    EXPECT_EQ(QellUtil::dayLetter(4), u"T"_qs);
    EXPECT_EQ(QellUtil::longDayName(7), u"Sunday"_qs);
    EXPECT_EQ(QellUtil::shortMonthName(5), u"May"_qs);
    EXPECT_EQ(QellUtil::longMonthName(12), u"December"_qs);
    for (int outside : {0, -1, 8})
        EXPECT_TRUE(QellUtil::shortDayName(outside).isEmpty());
    EXPECT_TRUE(QellUtil::shortMonthName(0).isEmpty());
    EXPECT_TRUE(QellUtil::longMonthName(13).isEmpty());
}

TEST(Dates, TheDatePatternJoinsItsPartsInOrder)
{
    EXPECT_EQ(QellUtil::formatDate(u"Tue"_qs, u"Dec"_qs, u"29"_qs, u"2026"_qs),
              u"Tue Dec 29 2026"_qs);
}

// The last two formats hold no day at all. The results agree with comparing the positions of "d"
// and "M" with -1 for an absent letter: -1 is before 0 in "MM yyyy", but not before -1 in "yyyy".
TEST(Dates, TheDayComesFirstInDayFirstFormats)
{
    const struct
    {
        const char* format;
        bool dayFirst;
    } cases[] = {
        {"dd.MM.yyyy", true},  {"d/M/yy", true},  {"M/d/yy", false},
        {"yyyy-MM-dd", false}, {"MM yyyy", true}, {"yyyy", false},
    };
    for (const auto& format : cases) {
        EXPECT_EQ(QellUtil::isDayBeforeMonth(QString::fromUtf8(format.format)), format.dayFirst)
            << format.format;
    }
}
