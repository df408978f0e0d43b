/*
 * Checks the parts that tag formats share: decoding text, parsing number pairs, the ID3v1 block,
 * and the export of frames into a ParameterSet. The text functions are called directly, the block
 * goes through a bare subclass of CTagBase and in-memory buffers, and the export uses an ID3 tag
 * that is filled but not written.
 */
#include "tamlin/parameters/parameterset.h"
#include "tamlin/tags/tagfixture.h"
#include "tamlin/tags/tagtext.h"

#include <QBuffer>

namespace tamlin::test {
namespace {

TEST(TagText, DecodesUtf8AndKeepsStrayBytes)
{
    EXPECT_EQ(utf8ToWide(bytesOf("é\U0001F3B5")), u"é\U0001F3B5");
    // A byte that is not part of valid UTF-8 becomes U+10FE00 plus its value, so 0xC3 turns into
    // U+10FEC3 and stays recoverable. The final A is a letter, as \U takes exactly eight digits.
    EXPECT_EQ(utf8ToWide(Bytes{0x41, 0xC3, 0x41}), u"A\U0010FEC3A");
    EXPECT_EQ(utf8ToWide(Bytes{0xE2, 0x82}), u"\U0010FEE2\U0010FE82");
    EXPECT_EQ(readLegacyText(bytesOf("Café")), u"Café");
    // E9 80 begins a three-byte UTF-8 sequence that the zero cuts off, so both are kept as stray
    // bytes. 80 cannot begin one, and the next line gets Windows-1252. Both texts end at the zero.
    EXPECT_EQ(readLegacyText(Bytes{'C', 0xE9, 0x80, 0, 'x'}), u"C\U0010FEE9\U0010FE80");
    EXPECT_EQ(readLegacyText(Bytes{0x80, 0xE9, 0, 'x'}), u"€é");
}

TEST(TagText, ParsesNumberPairs)
{
    EXPECT_EQ(parseNumberPair(u"3/12"), (NumberPair{3, 12}));
    // Spaces between digits are passed over, so "1 2" is 12. A missing second number is 0, but a
    // first number of 0 makes the whole text invalid.
    EXPECT_EQ(parseNumberPair(u"3 of 1 2"), (NumberPair{3, 12}));
    EXPECT_EQ(parseNumberPair(u"12"), (NumberPair{12, 0}));
    for (const char16_t* text : {u"", u"x1", u"0/5"})
        EXPECT_FALSE(parseNumberPair(text));
}

/// A tag of no format of its own, to reach the ID3v1 block.
class LegacyTrailerTag : public CTagBase
{
public:
    using CTagBase::CTagBase;
    using CTagBase::readLegacyTrailer;
    using CTagBase::writeLegacyTrailer;

    bool read() override { return false; }
    bool write() override { return false; }
};

// The width counts bytes, not letters: "Café" takes 5 and gets 25 zeros. Longer text is cut to the
// width.
QByteArray legacyText(const QByteArray& text, int width)
{
    return text.leftJustified(width, '\0', true);
}

TEST(TagModel, ReadsTheLegacyTrailerAtThePositionOrAtTheEndAndWritesItAgain)
{
    const QByteArray block = "TAG" + legacyText("Caf\xC3\xA9", 30) + legacyText("Band", 30)
                             + legacyText("Album", 30) + "1999" + legacyText("Comment", 28)
                             + QByteArray("\0\0\x11", 3);
    ASSERT_EQ(block.size(), 128);
    mcuIO reader;

    // The cursor stands at 10 in a file of 198 bytes. The block is first right at the cursor, then
    // in the last 128 bytes, from 70 on; the cursor must come back to 10 either way.
    for (const qint64 blockPosition : {qint64(10), qint64(70)}) {
        SCOPED_TRACE(blockPosition);
        QByteArray bytes = QByteArray(70, 'x');
        bytes.insert(blockPosition, block);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        file.seek(10);
        LegacyTrailerTag tag(reader);
        tag.readLegacyTrailer(file);
        EXPECT_EQ(file.pos(), 10);
        ASSERT_TRUE(tag.legacyTrailer());
        EXPECT_EQ(tag.legacyTrailer()->title, u"Café");
        EXPECT_EQ(tag.legacyTrailer()->comment, u"Comment");
        EXPECT_EQ(tag.legacyTrailer()->genre, 0x11);

        QBuffer written;
        written.open(QIODevice::WriteOnly);
        tag.writeLegacyTrailer(written);
        EXPECT_EQ(written.data(), block);
    }
}

TEST(TagModel, ExportsEntriesInIdOrderAndLinksTheKeys)
{
    OpenTag tag(TAMLIN_FOURCC_METADATA_ID3, writeBytes("a.mp3", Bytes(10)));
    tag->addTextFrame(packedCode("TPE1"), u"Artist");
    tag->addTextFrame(packedCode("TIT2"), u"First");
    // A second value for an id is dropped, so there are three entries: APIC is TAG0, TIT2 is TAG1
    // and TPE1 is TAG2, whatever the order of adding.
    tag->addTextFrame(packedCode("TIT2"), u"Second");
    tag->addBinaryFrame(packedCode("APIC"), Bytes{1, 2, 3});

    ParameterSet root;
    ParameterSet& metadata = root.createSubset(KEY::metadata);
    tag->exportFrames(metadata, TAMLIN_FOURCC_METADATA_ID3);
    EXPECT_EQ(root.getString(u"metadata.title"), u"First");
    EXPECT_EQ(root.getParameter(u"metadata.picture")->getSize(), 3u);
    EXPECT_EQ(metadata.getString(u"TAG2.sID"), u"TPE1");
    EXPECT_EQ(metadata.getString(u"TAG1.IDDescription"), u"Title/songname/content description");

    // Even without a value the frame gets the next number, TAG3, and its key must lead to the same
    // place as the entry's Data.
    tag->exportFrame(metadata, TAMLIN_FOURCC_METADATA_ID3, packedCode("TALB"), nullptr);
    EXPECT_EQ(root.getParameter(u"metadata.album"), metadata.getParameter(u"TAG3.Data"));
}

} // namespace
} // namespace tamlin::test
