/*
 * Runs the ID3 tag on small tags built byte by byte and on sounds made by an encoder. The helpers
 * produce the bytes, an OpenTag reads or edits them, and the outcome is checked through a tag, the
 * raw file or mutagen as an independent reader. Edits are made on a fresh tag that is given some
 * values and then written without a read() call, so whatever else turns up afterwards has been
 * carried over from the file.
 */
#include "tamlin/base/exception.h"
#include "tamlin/tags/tagfixture.h"

namespace tamlin::test {
namespace {

using namespace std::string_literals;

constexpr FourCC kId3 = TAMLIN_FOURCC_METADATA_ID3;
constexpr FrameId kTitle = packedCode("TIT2");

/// For payloads below 128 bytes, whose size is written alike in versions 2.3 and 2.4.
std::string frame(const std::string& id, const std::string& payload, char flags = 0)
{
    // Version 2.2 has three-letter ids, three size bytes and no flags.
    if (id.size() == 3)
        return id + "\0\0"s + char(payload.size()) + payload;
    // Four size bytes, then two flag bytes, of which the second is the one a caller can set.
    return id + "\0\0\0"s + char(payload.size()) + '\0' + flags + payload;
}

QString fileWithTag(char version, const std::string& body, char flags = 0,
                    const std::string& sound = "sound")
{
    // The tag size is stored with 7 bits per byte and two bytes are filled here, so body must stay
    // below 16384 bytes. A body of 282 bytes gives 2 and 26, as 2 * 128 + 26 = 282.
    const std::string header = "ID3"s + version + '\0' + flags + "\0\0"s + char(body.size() >> 7)
                               + char(body.size() & 0x7F);
    return support::writeFile("tagged.mp3", QByteArray::fromStdString(header + body + sound));
}

TEST(Id3Tag, ReadsEveryEncodingAndLayout)
{
    const std::string plain = frame("TIT2", "\0AB"s);
    // In order: a zero byte between the letters, which is dropped; UTF-16 in both byte orders;
    // UTF-8 with a second title, where the first counts; extended headers whose size leaves itself
    // out (2.3) or includes itself (2.4); flags 3, meaning a data length of 7 in front and a 0
    // stuffed in after 0xFF; and a frame whose size of 256 runs past the tag and is ignored.
    const std::tuple<char, char, std::string> cases[] = {
        {3, 0, frame("TIT2", "\0A\0B"s)},
        {3, 0, frame("TIT2", "\1\xFF\xFE"s + "A\0B\0\0\0"s)},
        {3, 0, frame("TIT2", "\1\xFE\xFF\0A\0B"s)},
        {4, 0, frame("TIT2", "\3AB\0"s) + frame("TIT2", "\3second")},
        {3, 0x40, "\0\0\0\6\0\0\0\0\0\0"s + plain},
        {4, 0x40, "\0\0\0\6\1\0"s + plain},
        {4, 0, frame("TIT2", "\0\0\0\7\1\xFF\0\xFE"s + "A\0B\0"s, 3)},
        {3, 0, plain + "TPE1\0\0\1\0\0\0too long"s},
    };
    for (const auto& [version, flags, body] : cases) {
        // What follows a tag without padding is sound, even if it looks like a frame.
        OpenTag tag(kId3, fileWithTag(version, body, flags, frame("TALB", "\0sound"s)));
        EXPECT_TRUE(tag->read());
        EXPECT_EQ(tag.text(kTitle), "AB") << testing::PrintToString(body);
        EXPECT_EQ(tag->frameCount(), 1u);
    }
}

TEST(Id3Tag, ReadsTheTrailerWhateverTheTagIs)
{
    std::string trailer = "TAGCafé";
    // Zeros fill the trailer up to 127 bytes, so that the genre becomes the last of its 128. The
    // tag's version 9 yields no frames, yet read() succeeds and still finds the trailer.
    trailer.resize(127);
    OpenTag tag(kId3, fileWithTag(9, frame("TIT2", "\0AB"s), 0, trailer + '\x11'));
    EXPECT_TRUE(tag->read());
    EXPECT_EQ(tag->frameCount(), 0u);
    EXPECT_EQ(tag->legacyTrailer()->title, u"Café");
    EXPECT_EQ(tag->legacyTrailer()->genre, 17);
}

TEST(Id3Tag, DoesNotWriteOverATagThatItCannotRead)
{
    const QString path =
        fileWithTag(3, frame("TIT2", "\0AB"s) + frame("PRIV", "0123456789"), 0, "");
    // No sound follows the tag, so the 3 bytes are missing from the PRIV payload. The title in
    // front of it is kept although read() throws, but a tag rewritten from that state would lose
    // the cut frame.
    const QByteArray cut = support::readFile(path).chopped(3);
    support::writeFile(path, cut);

    OpenTag tag(kId3, path);
    EXPECT_THROW(tag->read(), OutOfResourceException);
    EXPECT_EQ(tag.text(kTitle), "AB");
    EXPECT_FALSE(tag->write());
    EXPECT_EQ(support::readFile(path), cut);
}

TEST(Id3Tag, AnEditKeepsWhatFollowsAPlainSizeInVersion4)
{
    // The size 256 is written plainly as 0 0 1 0, where version 2.4 asks for 7 bits per byte. Read
    // by that rule it would be 128, the next frame would be sought among the zeros, and TALB would
    // be lost.
    const std::string large = "PRIV\0\0\1\0\0\0owner"s + std::string(251, '\0');
    const QString path = fileWithTag(4, large + frame("TALB", "\0Album"s));

    OpenTag edited(kId3, path);
    edited->addTextFrame(kTitle, u"New");
    ASSERT_TRUE(edited->write());

    OpenTag tag(kId3, path);
    EXPECT_TRUE(tag->read());
    EXPECT_EQ(tag.text(packedCode("TALB")), "Album");
    EXPECT_EQ(tag.text(kTitle), "New");
}

TEST(Id3Tag, SizesANewTagAndReusesOneThatIsLargeEnough)
{
    const QString path = support::writeFile("bare.mp3", "sound");
    // Each round edits the file that the round before left. 2000 bytes do not fit into 1025, so
    // the tag grows to 2208; 100 bytes then stay within those 2208. The sound starts after the 10
    // header bytes and the tag.
    for (const auto& [framesSize, tagSize] : {std::pair(1000, 1025), {2000, 2208}, {100, 2208}}) {
        OpenTag tag(kId3, path);
        tag->addTextFrame(kTitle, std::u16string(framesSize - 12, u'x'));
        EXPECT_TRUE(tag->write());
        EXPECT_EQ(support::readFile(path).mid(10 + tagSize), "sound");
    }
}

TEST(Id3Tag, AnEditKeepsTheOtherFramesAndTheSound)
{
    const QString path = support::makeTone("tone.mp3");
    mutagen(path, "for t in (id3.TIT2(text='Old'), id3.TXXX(desc='a', text='1'),"
                  " id3.TXXX(desc='b', text='2'), id3.COMM(lang='eng', text='Nice'),"
                  " id3.APIC(encoding=1, desc='é', mime='image/png', data=b'old')): f.tags.add(t)\n"
                  "f.save(v2_version=3)");
    const QByteArray sound = soundDigest(path);

    OpenTag before(kId3, path);
    before->read();
    EXPECT_EQ(before.data(packedCode("APIC")), (Bytes{'o', 'l', 'd'}));

    OpenTag tag(kId3, path);
    // Two frames share the id TXXX, and handing a value back under it must not cost either of
    // them.
    tag.takeValuesOf(before, {packedCode("TXXX")});
    tag->addTextFrame(kTitle, u"Nëw");
    tag->addBinaryFrame(packedCode("APIC"), Bytes(70000, 0xFF));
    ASSERT_TRUE(tag->write());

    EXPECT_EQ(mutagen(path, "print(f['TIT2'], f['TXXX:a'], f['TXXX:b'], f['COMM::eng'],"
                            " [len(p.data) for p in f.tags.getall('APIC')])"),
              "Nëw 1 2 Nice [70000]");
    EXPECT_EQ(soundDigest(path), sound);
}

TEST(Id3Tag, AnEditCarriesVersion2FramesOver)
{
    const std::string sound =
        support::readFile(support::makeTone("tone.mp3", 1, {"-id3v2_version", "0"})).toStdString();
    // The three-letter frames have to come out under four-letter ids. The old title handed back as
    // TT2 gives way to the new TIT2, and PIC, which is not handed back, has its PNG turned into
    // image/png.
    const QString path = fileWithTag(
        2, frame("TT2", "\0Old"s) + frame("TP1", "\0Artist"s) + frame("PIC", "\0PNG\3\0bytes"s), 0,
        sound);

    OpenTag before(kId3, path);
    before->read();
    OpenTag tag(kId3, path);
    tag.takeValuesOf(before, {packedCode("TT2"), packedCode("TP1")});
    tag->addTextFrame(kTitle, u"New");
    ASSERT_TRUE(tag->write());
    EXPECT_EQ(mutagen(path, "print(f['TIT2'], f['TPE1'], f['APIC:'].mime, f['APIC:'].data)"),
              "New Artist image/png b'bytes'");
}

} // namespace
} // namespace tamlin::test
