// What every shadow stores of a text, checked against plain references over many random texts:
// the text hash, folded one unit at a time, and the binary form's UTF-8 texts, converted whole.

#include "streams.h"

#include "syncmodel/vobject/binaryform.h"
#include "syncmodel/vobject/property.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace syncmodel;
using vobjecttest::bytesOf;
using vobjecttest::streamOf;

namespace {

/// The text hash as the shadow defines it: starting from 0x01234578, a unit at an even place is
/// added, and a unit at an odd place, unless it is 0, multiplies the hash and takes its top four
/// bits into the bottom ones.
std::uint32_t plainHash(const QString& text)
{
    std::uint32_t hash = 0x01234578;
    for (qsizetype place = 0; place < text.size(); ++place) {
        const std::uint32_t unit = text.at(place).unicode();
        if (place % 2 == 0)
            hash += unit;
        else if (unit != 0)
            hash = (hash * unit) | (hash >> 28);
    }
    return hash;
}

/// A unit of a kind chosen at random: ASCII, NUL, Latin-1, other BMP characters, the highest
/// units, and surrogates that may or may not pair.
char16_t randomUnit(QRandomGenerator& random)
{
    switch (random.bounded(8)) {
    case 0:
        return 0;
    case 1:
        return char16_t(0x80 + random.bounded(0x80));
    case 2:
        return char16_t(0x100 + random.bounded(0xD800 - 0x100));
    case 3:
        return char16_t(0xFFF0 + random.bounded(0x10));
    case 4:
        return char16_t(0xD800 + random.bounded(0x400));
    case 5:
        return char16_t(0xDC00 + random.bounded(0x400));
    default:
        return char16_t(0x20 + random.bounded(0x5F));
    }
}

QString randomText(QRandomGenerator& random, qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    for (QChar& unit : text)
        unit = QChar(randomUnit(random));
    return text;
}

TEST(StoredText, HashFoldsOneUnitAtATime)
{
    QRandomGenerator random(33);
    for (qsizetype length = 0; length <= 64; ++length) {
        for (int round = 0; round < 20; ++round) {
            const QString text = randomText(random, length);
            ASSERT_EQ(HashText(text), plainHash(text)) << length;
        }
    }
    for (const qsizetype length : {1000, 1001, 65535, 65536, 65537}) {
        const QString text = randomText(random, length);
        EXPECT_EQ(HashText(text), plainHash(text)) << length;
    }
}

TEST(StoredText, HashesOfFixedTextsStayAsStored)
{
    // The values that shadows hold for these texts.
    QString photo(1000001, Qt::Uninitialized);
    for (qsizetype i = 0; i < photo.size(); ++i)
        photo[i] = QChar(char16_t(i * 7 + (i >> 9)));
    const struct
    {
        QString text;
        std::uint32_t hash;
    } cases[] = {
        {QString(), 0x01234578},
        {u"A"_qs, 0x012345B9},
        {u"AB"_qs, 0x4B17F9B2},
        {u"ABC"_qs, 0x4B17F9F5},
        {u"BEGIN:VCARD"_qs, 0x505DCC93},
        {QString(3, QChar(0xFFFF)), 0x4453BA88},
        {QString::fromUtf16(u"a\0b", 3), 0x0123463B},
        {u"\U0001F600x"_qs, 0x51C2F678},
        {photo, 0x716684E7},
    };
    for (const auto& [text, hash] : cases) {
        EXPECT_EQ(HashText(text), hash) << text.size() << " units";
        EXPECT_EQ(plainHash(text), hash) << text.size() << " units";
    }
}

/// A text whose units around the converter's pieces are random: ASCII with random units spread
/// through it, denser near every multiple of 32,768 units, where a surrogate pair often straddles
/// the multiple.
QString randomLargeText(QRandomGenerator& random, qsizetype length)
{
    QString text(length, u'x');
    const int spread = int(random.bounded(1, 2000));
    for (qsizetype place = 0; place < length; place += random.bounded(1, spread))
        text[place] = QChar(randomUnit(random));
    for (qsizetype edge = 32 * 1024; edge + 1 < length; edge += 32 * 1024) {
        for (qsizetype place = edge - 4; place < edge + 4 && place < length; ++place)
            if (random.bounded(2))
                text[place] = QChar(randomUnit(random));
        if (random.bounded(2)) {
            text[edge - 1] = QChar(0xD83D);
            text[edge] = QChar(0xDE00);
        }
    }
    return text;
}

TEST(StoredText, LargeTextsStoreTheBytesOfAWholeConversion)
{
    QRandomGenerator random(1252);
    for (int round = 0; round < 60; ++round) {
        const qsizetype length = random.bounded(32 * 1024 - 2, 200 * 1024);
        const QString text = round == 0 ? QString(length, u'a') : randomLargeText(random, length);
        const std::uint32_t options = round % 2 ? VBF_UTF8 : VBF_UTF8 | VBF_MBINT;
        auto stream = streamOf();
        stream->write("head", 4, nullptr);
        ASSERT_EQ(SaveText(text, stream.get(), options), S_OK);
        stream->write("tail", 4, nullptr);

        const QByteArray utf8 = text.toUtf8();
        auto expected = streamOf();
        SaveCount(std::uint32_t(utf8.size()), expected.get(), options);
        ASSERT_EQ(bytesOf(stream.get()), "head" + bytesOf(expected.get()) + utf8 + "tail")
            << "round " << round << ", " << length << " units";

        stream->seek(4, platform::SeekOrigin::Start);
        QString back;
        ASSERT_EQ(LoadText(back, stream.get(), options), S_OK);
        ASSERT_EQ(back, QString::fromUtf8(utf8)) << "round " << round;
    }
}

/// A byte of a kind chosen at random: ASCII, continuation, lead bytes of every length, bytes
/// that never occur in UTF-8, and the first byte of a byte order mark.
char randomByte(QRandomGenerator& random)
{
    static constexpr int kinds[][2] = {{0x20, 0x7F}, {0x80, 0xC0},  {0xC0, 0xE0}, {0xE0, 0xF0},
                                       {0xF0, 0xF8}, {0xF8, 0x100}, {0xED, 0xEE}, {0xEF, 0xF0}};
    const auto& kind = kinds[random.bounded(int(std::size(kinds)))];
    return char(random.bounded(kind[0], kind[1]));
}

TEST(StoredText, DamagedLargeTextsLoadAsAWholeConversion)
{
    // A profile may hold any bytes: each round's bytes are random around every 64 KB piece end.
    QRandomGenerator random(65001);
    constexpr qsizetype kPiece = 64 * 1024;
    for (int round = 0; round < 60; ++round) {
        const qsizetype size = random.bounded(kPiece + 1, 4 * kPiece);
        QByteArray bytes(size, 'b');
        for (qsizetype place = 0; place < size; place += random.bounded(1, 3000))
            bytes[place] = randomByte(random);
        for (qsizetype edge = 0; edge < size; edge += kPiece)
            for (qsizetype place = std::max<qsizetype>(edge - 5, 0);
                 place < edge + 5 && place < size; ++place)
                bytes[place] = randomByte(random);
        // A byte order mark at the start is dropped; one that begins a later piece is kept.
        if (round % 3 == 0)
            bytes.replace(0, 3, "\xEF\xBB\xBF");
        if (round % 3 == 1)
            bytes.replace(kPiece - 1, 4, "a\xEF\xBB\xBF");
        const auto count = std::uint32_t(bytes.size());
        auto stream = streamOf(QByteArray(reinterpret_cast<const char*>(&count), 4) + bytes);
        QString back;
        ASSERT_EQ(LoadText(back, stream.get(), VBF_UTF8), S_OK);
        ASSERT_EQ(back, QString::fromUtf8(bytes)) << "round " << round;
    }
}

} // namespace
