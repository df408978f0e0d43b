// The stored form of entries: every option combination, BINARY2 bytes of every value, the marks
// of the flag word, and damaged or cut streams that must fail the load.

#include "streams.h"

#include "syncmodel/vobject/binaryform.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace syncmodel;
using vobjecttest::bytesOf;
using vobjecttest::streamOf;

namespace {

QByteArray saved(const CEntry& entry, std::uint32_t options)
{
    auto stream = streamOf();
    // A failed save is only reported here; the bytes written so far still go back to the caller.
    EXPECT_EQ(entry.Save(stream.get(), options), S_OK);
    return bytesOf(stream.get());
}

std::unique_ptr<CEntry> loaded(const QByteArray& bytes, std::uint32_t options, HRESULT* result)
{
    auto stream = streamOf(bytes);
    // Starts with type 0 and card format, so other values must come from the stream. The entry is
    // returned even when the load fails, so callers look at the result before using it.
    auto entry = std::make_unique<CEntry>(0, kVCard);
    *result = entry->Load(stream.get(), options);
    return entry;
}

std::vector<std::unique_ptr<CEntry>> sampleEntries()
{
    std::vector<std::unique_ptr<CEntry>> entries;
    for (const char* name : {"card.vcf", "calendar.vcs"}) {
        QFile file(QStringLiteral(VOBJECT_TEST_DATA "/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        auto stream = streamOf(file.readAll());
        CvStream reader(stream.get());
        // Only the .vcf sample is read with bare objects allowed; the reader ends the loop by
        // returning null.
        reader.SetOption(VSF_BARE_OBJECTS, QByteArray(name).endsWith(".vcf"));
        int result = 0;
        while (auto entry = reader.ReadEntry(0, &result))
            entries.push_back(std::move(entry));
    }
    // Guards the tests built on the samples: a reader that stopped early would leave them with too
    // little to compare.
    EXPECT_EQ(entries.size(), 3u);
    return entries;
}

QString everyByteValue(int count)
{
    QByteArray bytes;
    // Byte i has the value i modulo 256, so a count of 256 holds each value once and 257 starts
    // again with zero.
    for (int i = 0; i < count; ++i)
        bytes.append(char(i % 256));
    return MakeBinaryValue(u"all.bin"_qs, bytes);
}

class EveryOption : public testing::TestWithParam<std::uint32_t>
{
};

TEST_P(EveryOption, EntriesComeBackWithTheirHashes)
{
    const std::uint32_t options = GetParam();
    auto entries = sampleEntries();
    // Two bytes share one 16-bit unit: 256 fills 128 units exactly, while 257 leaves the last unit
    // half used, so the byte count has to survive as well.
    for (int count : {256, 257}) {
        auto binary = std::make_unique<CEntry>(0, kVCard);
        binary->GetUid()->SetValue(u"binary"_qs);
        binary->GetData()->AddProperty(std::make_unique<CvProperty>(
            u"PHOTO"_qs, u"ENCODING=BASE64;value=binary2"_qs, everyByteValue(count)));
        entries.push_back(std::move(binary));
    }
    for (const auto& entry : entries) {
        HRESULT result = E_FAIL;
        // Written and read with the same options; the stream is not asked to tell which ones were
        // used.
        const auto back = loaded(saved(*entry, options), options, &result);
        ASSERT_EQ(result, S_OK);
        EXPECT_EQ(back->GetType(), entry->GetType());
        EXPECT_EQ(back->GetUid()->GetValue(), entry->GetUid()->GetValue());
        EXPECT_EQ(back->GetData()->GetHash(), entry->GetData()->GetHash());
        // Ends the test on a difference, because the loop indexes both entries by the same count.
        ASSERT_EQ(back->GetData()->GetCount(), entry->GetData()->GetCount());
        for (int i = 0; i < entry->GetData()->GetCount(); ++i) {
            EXPECT_EQ(back->GetData()->GetAt(i)->GetHash(), entry->GetData()->GetAt(i)->GetHash());
            EXPECT_EQ(back->GetData()->GetAt(i)->GetValue(),
                      entry->GetData()->GetAt(i)->GetValue());
        }
    }
}

// No option, each one alone and both together, since the form of texts and the form of counts are
// chosen independently.
INSTANTIATE_TEST_SUITE_P(BinaryForm, EveryOption,
                         testing::Values(0u, std::uint32_t(VBF_UTF8), std::uint32_t(VBF_MBINT),
                                         std::uint32_t(VBF_UTF8 | VBF_MBINT)));

TEST(BinaryForm, BinaryValuesStayUtf16AndKeepEveryByte)
{
    // Zero bytes, the odd counts with a half-used last unit, and both sides of 256 are where a
    // wrong byte count would show.
    for (int count : {0, 1, 2, 255, 256, 257}) {
        const QString value = everyByteValue(count);
        QByteArray expected;
        for (int i = 0; i < count; ++i)
            expected.append(char(i % 256));
        EXPECT_EQ(BinaryValueBytes(value), expected) << count;
        EXPECT_EQ(SplitBinaryValue(value).text, u"all.bin"_qs);
    }
    CEntry entry(0, kVCard);
    entry.GetData()->AddProperty(
        std::make_unique<CvProperty>(u"PHOTO"_qs, u"VALUE=BINARY2"_qs, everyByteValue(3)));
    const QByteArray bytes = saved(entry, VBF_UTF8);
    // The value's unit count and its units: "all.bin;", two byte units and the mark.
    const QByteArray units = QByteArray("\x0b\x00\x00\x00", 4);
    // Two bytes a letter although VBF_UTF8 is set: binary units need not be valid text and would
    // not survive a conversion to UTF-8.
    EXPECT_TRUE(bytes.contains(units + QByteArray("a\0l\0l\0", 6)));
}

/// A text of many pieces whose piece ends fall inside surrogate pairs, next to lone surrogates
/// and on a byte order mark.
QString textAcrossPieces()
{
    QString text;
    for (int piece = 1; piece <= 4; ++piece) {
        // Fills up to one unit before a multiple of 32768, so the high surrogate is the last unit
        // of a piece and the low one the first of the next. In the first round 32767 letters put
        // the pair at 32767 and 32768; later rounds subtract what is already there.
        text += QString(32 * 1024 * piece - text.size() - 1, u'x');
        text += QChar(0xD83D);
        text += QChar(0xDE00);
        // Odd rounds add a low surrogate with no partner, even ones a byte order mark, which
        // inside a text must be kept.
        text += piece % 2 ? QChar(0xDC00) : QChar(0xFEFF);
        text += u"\u00e9\u65e5"_qs;
    }
    // Ends on a high surrogate with nothing to follow, so a converter that holds it back for the
    // next piece must still write something for it.
    text += QChar(0xD800);
    return text;
}

TEST(BinaryForm, LargeUtf8TextsGiveTheBytesOfAWholeConversion)
{
    // ASCII, a count that keeps its length when put right afterwards, and one that grows from
    // three bytes to four.
    const struct
    {
        QString text;
        std::uint32_t options;
    } cases[] = {
        {QString(100 * 1024, u'A'), VBF_UTF8 | VBF_MBINT},
        {textAcrossPieces(), VBF_UTF8},
        {textAcrossPieces(), VBF_UTF8 | VBF_MBINT},
        {QString(1100 * 1000, QChar(0xE9)), VBF_UTF8 | VBF_MBINT},
    };
    for (const auto makeStream : vobjecttest::kEveryKindOfStream) {
        for (const auto& [text, options] : cases) {
            auto stream = makeStream({});
            // Text before and after shows that SaveText starts at the current position, and leaves
            // the stream at the end of its own bytes even if it went back to correct the count.
            stream->write("head", 4, nullptr);
            ASSERT_EQ(SaveText(text, stream.get(), options), S_OK);
            stream->write("tail", 4, nullptr);
            const QByteArray utf8 = text.toUtf8();
            auto expected = streamOf();
            // A multi-byte count carries seven bits a byte. The last case has 1,100,000 units but
            // 2,200,000 bytes of UTF-8, more than the 2,097,151 that three bytes can express, so
            // its count needs a fourth byte and the text must move along.
            SaveCount(std::uint32_t(utf8.size()), expected.get(), options);
            EXPECT_EQ(bytesOf(stream.get()), "head" + bytesOf(expected.get()) + utf8 + "tail")
                << text.size() << " " << options;
            stream->seek(4, platform::SeekOrigin::Start);
            QString back;
            ASSERT_EQ(LoadText(back, stream.get(), options), S_OK);
            // Compared with the converted bytes, not with the text itself, because lone surrogates
            // are replaced on the way to UTF-8 and cannot return.
            EXPECT_EQ(back, QString::fromUtf8(utf8));
            QByteArray tail(4, '\0');
            stream->read(tail.data(), 4, nullptr);
            // Holds only if LoadText consumed exactly the bytes of its own text.
            EXPECT_EQ(tail, "tail");
        }
    }
}

TEST(BinaryForm, LargeUtf8TextsLoadAsAWholeConversion)
{
    // Whole, cut, overlong and stray sequences and a byte order mark on every side of the point
    // where the reader's first piece ends; at the start the mark is dropped.
    const QList<QByteArray> sequences = {
        "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x82", "\xF0\x9F\x98", "\xC0\x80",
        "\xED\xA0\x80", "\x80\x80",         "\xFF",     "\xEF\xBB\xBF", "\xC3"};
    const qsizetype pieceEnd = 64 * 1024;
    for (const QByteArray& sequence : sequences) {
        for (qsizetype before = 0; before <= 4; ++before) {
            // The mark and the letters take 65536 - before bytes, so the sequence starts that far
            // ahead of the piece end. With before = 2, E2 82 AC has two bytes in the first piece
            // and one in the second. The copy at the end puts cut sequences at the very end of the
            // text too.
            const QByteArray bytes = "\xEF\xBB\xBF" + QByteArray(pieceEnd - 3 - before, 'a')
                                     + sequence + QByteArray(70 * 1024, 'b') + sequence;
            const auto size = std::uint32_t(bytes.size());
            for (const auto makeStream : vobjecttest::kEveryKindOfStream) {
                // Without VBF_MBINT the count is four plain bytes, low byte first, and it counts
                // bytes of UTF-8 rather than units.
                auto stream =
                    makeStream(QByteArray(reinterpret_cast<const char*>(&size), 4) + bytes);
                QString back;
                ASSERT_EQ(LoadText(back, stream.get(), VBF_UTF8), S_OK);
                // The conversion of the whole array in one call is the measure, including how many
                // replacement characters a broken sequence gives.
                EXPECT_EQ(back, QString::fromUtf8(bytes)) << sequence.toHex().constData() << before;
            }
        }
    }
}

TEST(BinaryForm, DamagedBinaryValueIsTextWithoutBytes)
{
    QString value = u"photo;"_qs;
    value += QChar(0x4142);
    // The last unit of a binary value should be its mark, and 7 is not accepted as one. The text
    // before the semicolon is still returned, but no bytes are.
    value += QChar(0x0007);
    const BinaryValueParts parts = SplitBinaryValue(value);
    EXPECT_EQ(parts.text, u"photo"_qs);
    EXPECT_EQ(parts.count, 0u);
    EXPECT_TRUE(BinaryValueBytes(value).isEmpty());
}

TEST(BinaryForm, FlagWordAndAction)
{
    CEntry entry(0, kVCard);
    entry.GetUid()->SetValue(u"x"_qs);
    entry.SetHoldMark(1);
    entry.SetMarkWord(7);
    entry.SetFilterWord(2);
    entry.SetAttachmentWord(1);
    const QByteArray bytes = saved(entry, 0);
    // Each of the four words set above has a single bit in the upper half of this byte. The cast
    // matters because a plain char may be signed, and then 0xF0 would compare as a negative
    // number.
    EXPECT_EQ(std::uint8_t(bytes[1]), 0xF0);
    HRESULT result = E_FAIL;
    auto back = loaded(bytes, 0, &result);
    ASSERT_EQ(result, S_OK);
    EXPECT_EQ(back->GetAction(), 4);
    EXPECT_EQ(back->IsNew(), 0);
    EXPECT_EQ(back->GetHoldMark(), 1);
    // Set to 7, and the filter word to 2, but one bit can only say zero or not zero, so both come
    // back as 1.
    EXPECT_EQ(back->GetMarkWord(), 1);
    EXPECT_EQ(back->GetFilterWord(), 1);
    EXPECT_EQ(back->GetAttachmentWord(), 1);

    // An entry whose UID has no value comes back as new with action 0, while the one with the UID
    // "x" above came back with action 4 and not new.
    CEntry unnamed(0, kVCard);
    back = loaded(saved(unnamed, 0), 0, &result);
    EXPECT_EQ(back->GetAction(), 0);
    EXPECT_EQ(back->IsNew(), 1);
}

TEST(BinaryForm, MultiByteCounts)
{
    auto stream = streamOf();
    SaveCount(200, stream.get(), VBF_MBINT);
    // 200 is 1 * 128 + 72: the high group comes first as 0x81, with the top bit saying that more
    // follows, then 72 as 0x48.
    EXPECT_EQ(bytesOf(stream.get()), QByteArray("\x81\x48"));
    std::uint32_t count = 0;
    EXPECT_EQ(LoadCount(count, stream.get(), VBF_MBINT), S_OK);
    EXPECT_EQ(count, 200u);
    // Five groups of seven bits already cover 32 bits, so a fifth byte that still announces
    // another one must end in a failure, not in an overflowing count.
    auto tooLong = streamOf(QByteArray("\x81\x81\x81\x81\x81\x01", 6));
    EXPECT_EQ(LoadCount(count, tooLong.get(), VBF_MBINT), E_FAIL);
}

TEST(BinaryForm, CountsBeyondTheStreamFailTheLoad)
{
    CEntry entry(0, kVCard);
    entry.GetUid()->SetValue(u"uid"_qs);
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(u"N"_qs, QString(), u"Doe"_qs));
    const QByteArray good = saved(entry, 0);
    HRESULT result = S_OK;

    // The UID's name count, the data's property count and every cut.
    QByteArray hugeText = good;
    // Offset 10 is 2 + 4 + 4, the bytes ahead of the first text. The new count is 2,147,483,647,
    // far more than the stream holds; the load has to fail on it.
    hugeText.replace(10, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    loaded(hugeText, 0, &result);
    EXPECT_EQ(result, E_FAIL);

    QByteArray hugeArray = good;
    // Comes to 42. A text is a four-byte count and two bytes a unit: three units, none, then the
    // three of "uid". If the stored layout changes, this sum and the offset 10 above must change
    // with it.
    const qsizetype arrayCount = 2 + 4 + 4 + (4 + 6) + (4 + 0) + (4 + 6) + 4 + 4;
    hugeArray.replace(arrayCount, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    loaded(hugeArray, 0, &result);
    EXPECT_EQ(result, E_FAIL);

    // Every length short of the whole is tried, the empty stream included, so no field at the end
    // may be treated as optional.
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        loaded(good.left(cut), 0, &result);
        EXPECT_EQ(result, E_FAIL) << cut;
    }
    // Other options give other lengths and offsets, so the cuts run over bytes saved anew with
    // each option.
    for (std::uint32_t options : {std::uint32_t(VBF_UTF8), std::uint32_t(VBF_MBINT)}) {
        const QByteArray other = saved(entry, options);
        for (qsizetype cut = 0; cut < other.size(); ++cut) {
            loaded(other.left(cut), options, &result);
            EXPECT_EQ(result, E_FAIL) << cut;
        }
    }
}

} // namespace
