/*
 * Checks editing of MP4 user data, where a change in size can shift the media data and make the
 * chunk offsets wrong. One test edits encoder output and asks mutagen and a digest of the decoded
 * sound; the others build tiny files from box(), movieBox() and joined(), so that sizes and
 * offsets can be worked out exactly. A write or a layout change must either correct the offsets or
 * leave the file as it is.
 */
#include "tamlin/mp4/box.h"
#include "tamlin/tags/tagfixture.h"

namespace tamlin::test {
namespace {

constexpr FourCC kUdta = TAMLIN_FOURCC_METADATA_UDTA;
constexpr FrameId kTitle = packedCode("\251nam");

Bytes box(std::string_view type, std::initializer_list<Bytes> parts)
{
    ByteWriter out;
    {
        // The inner block closes the scope before take() hands out the bytes, as a box's size is
        // known only once its parts are in.
        const BoxScope scope(out, type);
        for (const Bytes& part : parts)
            out.append(part);
    }
    return out.take();
}

/// A movie box with one chunk offset, and 1000 bytes of free space.
Bytes movieBox(std::string_view table, std::uint64_t offset)
{
    ByteWriter entries;
    // Version and flags, an entry count of 1, then the offset in 8 bytes for co64 or 4 for stco.
    // With stco the whole movie box has 1060 bytes.
    entries.u32(0).u32(1).number(offset, table == "co64" ? 8 : 4);
    const Bytes stbl = box("stbl", {box(table, {entries.take()})});
    return box("moov",
               {box("trak", {box("mdia", {box("minf", {stbl})})}), box("free", {Bytes(992)})});
}

Bytes joined(const Bytes& first, const Bytes& second)
{
    ByteWriter out;
    return out.append(box("ftyp", {{'m', 'p', '4', '2'}})).append(first).append(second).take();
}

const Bytes kMedia = box("mdat", {{1, 2, 3}});

TEST(UdtaTag, AnEditKeepsTheOtherItemsAndTheSound)
{
    // The flag decides whether the movie box stands before or after the media data, so both
    // layouts are edited.
    for (const char* flags : {"+faststart", "-faststart"}) {
        const QString path =
            support::makeTone(QString("tone%1.m4a").arg(flags), 1,
                              {"-movflags", flags, "-metadata", "title=Old", "-metadata",
                               "comment=Nice", "-metadata", "disc=1/2"});
        const QByteArray sound = soundDigest(path);

        OpenTag tag(kUdta, path);
        tag->addTextFrame(kTitle, u"Nëw");
        tag->addTextFrame(packedCode("trkn"), u"3 of 12");
        tag->addTextFrame(packedCode("tmpo"), u"120");
        // A first number of 0 is no valid pair, so this takes the existing disc number out instead
        // of replacing it.
        tag->addTextFrame(packedCode("disk"), u"0/5");
        tag->addBinaryFrame(packedCode("covr"), Bytes(5000, 7));
        ASSERT_TRUE(tag->write());

        EXPECT_EQ(mutagen(path, "print(f['©nam'], f['©cmt'], f['trkn'], f['tmpo'], 'disk' in f,"
                                " len(f['covr'][0]))"),
                  "['Nëw'] ['Nice'] [(3, 12)] [120] False 5000");
        EXPECT_EQ(soundDigest(path), sound);

        OpenTag after(kUdta, path);
        ASSERT_TRUE(after->read());
        EXPECT_EQ(after.text(kTitle), "Nëw");
        EXPECT_EQ(after.text("trkn"), "3/12");
        EXPECT_EQ(after.text("tmpo"), "120");
        EXPECT_EQ(after.data(packedCode("covr")), Bytes(5000, 7));
    }
}

TEST(UdtaTag, GrowsTheFileOnlyForTheRequestedFreeSpace)
{
    const Bytes file = joined(movieBox("stco", 2000), kMedia);
    // The 300 bytes of user data and the requested space share the 1000 bytes of the free box: 300
    // + 700 just fits, while 300 + 800 needs 100 more.
    for (const auto& [request, growth] : {std::pair(255, 0), {700, 0}, {800, 100}}) {
        const QString path = writeBytes("a.mp4", file);
        OpenTag tag(kUdta, path);
        tag->addTextFrame(kTitle, std::u16string(214, u'x')); // makes 300 bytes of user data
        tag->setFreeSpaceRequest(request);
        ASSERT_TRUE(tag->write());

        const QByteArray written = support::readFile(path);
        EXPECT_EQ(written.size(), std::ssize(file) + growth);
        // The offset comes 12 bytes after the start of "stco": 4 type, 4 version and flags, 4
        // count. The media data lies behind the movie box, so the offset rises by the growth.
        EXPECT_EQ(written.mid(written.indexOf("stco") + 12, 4).toHex().toInt(nullptr, 16),
                  2000 + growth);
    }
}

TEST(UdtaTag, LeavesAFileAloneThatItCannotChangeSafely)
{
    const QString otherBrand = support::makeTone("tone.mp4");
    const QString wideOffsets = writeBytes("wide.mp4", joined(movieBox("co64", 2000), kMedia));
    const QString noSpace = writeBytes("full.mp4", joined(box("moov", {}), kMedia));
    // In order: a brand that is not handled, 64-bit offsets, and a movie box without any free
    // space. The text of 2000 letters is more than the 992 free bytes could take.
    for (const QString& path : {otherBrand, wideOffsets, noSpace}) {
        const QByteArray before = support::readFile(path);
        OpenTag tag(kUdta, path);
        tag->addTextFrame(kTitle, std::u16string(2000, u'x'));
        EXPECT_FALSE(tag->write());
        tag->optimizeLayout();
        EXPECT_EQ(support::readFile(path), before);
    }
}

TEST(UdtaTag, MovesTheMovieBoxInFrontOfTheMediaData)
{
    // The media payload starts at 20, after 12 bytes of ftyp and 8 of header. With the movie box
    // moved in front, it starts 1060 bytes later, at 1080.
    const Bytes movie = movieBox("stco", 20);
    const QString path = writeBytes("a.mp4", joined(kMedia, movie));
    OpenTag tag(kUdta, path);
    std::int64_t position = 0;
    std::int64_t size = 0;
    // The result is false here, yet both values are filled in. They describe the payload of the
    // free box, which is last in the file, without its 8 header bytes.
    EXPECT_FALSE(tag->queryFreeSpace(position, size));
    EXPECT_EQ(position, QFileInfo(path).size() - 992);
    EXPECT_EQ(size, 992);

    tag->optimizeLayout();
    const Bytes expected = joined(movieBox("stco", 20 + movie.size()), kMedia);
    EXPECT_EQ(support::readFile(path), QByteArrayView(expected).toByteArray());
}

} // namespace
} // namespace tamlin::test
