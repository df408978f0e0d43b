#include "tamlin/parameters/parameterset.h"
#include "tamlin/tags/tagfixture.h"
#include "tamlin/tags/tagtext.h"

namespace tamlin::test {
namespace {

TEST(TagText, DecodesUtf8AndKeepsStrayBytes)
{
    EXPECT_EQ(utf8ToWide(bytesOf("é\U0001F3B5")), u"é\U0001F3B5");
    EXPECT_EQ(utf8ToWide(Bytes{0x41, 0xC3, 0x41}), u"A\U0010FEC3A");
    EXPECT_EQ(utf8ToWide(Bytes{0xE2, 0x82}), u"\U0010FEE2\U0010FE82");
    EXPECT_EQ(readLegacyText(bytesOf("Café")), u"Café");
    EXPECT_EQ(readLegacyText(Bytes{'C', 0xE9, 0x80, 0, 'x'}), u"C\U0010FEE9\U0010FE80");
    EXPECT_EQ(readLegacyText(Bytes{0x80, 0xE9, 0, 'x'}), u"€é");
}

TEST(TagText, ParsesNumberPairs)
{
    EXPECT_EQ(parseNumberPair(u"3/12"), (NumberPair{3, 12}));
    EXPECT_EQ(parseNumberPair(u"3 of 1 2"), (NumberPair{3, 12}));
    EXPECT_EQ(parseNumberPair(u"12"), (NumberPair{12, 0}));
    for (const char16_t* text : {u"", u"x1", u"0/5"})
        EXPECT_FALSE(parseNumberPair(text));
}

TEST(TagModel, ExportsEntriesInIdOrderAndLinksTheKeys)
{
    OpenTag tag(TAMLIN_FOURCC_METADATA_ID3, writeBytes("a.mp3", Bytes(10)));
    tag->addTextFrame(packedCode("TPE1"), u"Artist");
    tag->addTextFrame(packedCode("TIT2"), u"First");
    tag->addTextFrame(packedCode("TIT2"), u"Second");
    tag->addBinaryFrame(packedCode("APIC"), Bytes{1, 2, 3});

    ParameterSet root;
    ParameterSet& metadata = root.createSubset(KEY::metadata);
    tag->exportFrames(metadata, TAMLIN_FOURCC_METADATA_ID3);
    EXPECT_EQ(root.getString(u"metadata.title"), u"First");
    EXPECT_EQ(root.getParameter(u"metadata.picture")->getSize(), 3u);
    EXPECT_EQ(metadata.getString(u"TAG2.sID"), u"TPE1");
    EXPECT_EQ(metadata.getString(u"TAG1.IDDescription"), u"Title/songname/content description");

    tag->exportFrame(metadata, TAMLIN_FOURCC_METADATA_ID3, packedCode("TALB"), nullptr);
    EXPECT_EQ(root.getParameter(u"metadata.album"), metadata.getParameter(u"TAG3.Data"));
}

} // namespace
} // namespace tamlin::test
