/*
 * Checks the WMA tag against files from an encoder whose attributes mutagen sets and reads back,
 * and isContentProtected() against a patched header. taggedFile() supplies one attribute of each
 * type the tests need. Edits follow the client's way of handing back values it has read, so
 * conversions on reading must be undone exactly on writing.
 */
#include "tamlin/contentprotection.h"
#include "tamlin/parameters/parameterset.h"
#include "tamlin/tags/tagfixture.h"

namespace tamlin::test {
namespace {

constexpr FourCC kWma = TAMLIN_FOURCC_METADATA_WM;

QString taggedFile()
{
    const QString path =
        support::makeTone("tone.wma", 3, {"-metadata", "title=Old", "-metadata", "artist=Me"});
    // The picture value is a type byte, a 4-byte length of 3, two zero-terminated UTF-16 strings
    // and then the image bytes.
    mutagen(path,
            "from mutagen.asf import ASFByteArrayAttribute, ASFDWordAttribute, ASFWordAttribute\n"
            "f['WM/Track'] = ASFDWordAttribute(4)\n"
            "f['WM/Year'] = ASFWordAttribute(0xFFFF)\n"
            "f['WM/AlbumTitle'] = 'Album'\n"
            "f['WM/Picture'] = ASFByteArrayAttribute(b'\\3\\3\\0\\0\\0'"
            " + 'image/png\\0front\\0'.encode('utf-16le') + b'old')\n"
            "f.save()");
    return path;
}

TEST(WmaTag, ReadsAttributesOfEveryType)
{
    OpenTag tag(kWma, taggedFile());
    ASSERT_TRUE(tag->read());
    // WM/Track counts from 0, so the stored 4 reads as 5. The 16-bit year 0xFFFF is taken as
    // signed and reads as -1.
    EXPECT_EQ(tag.text(WmaTrack), "5");
    EXPECT_EQ(tag.text(WmaYear), "-1");
    EXPECT_NEAR(tag.text(WmaDuration).toInt(), 3000, 100);
    EXPECT_EQ(tag.data(WmaPicture), (Bytes{'o', 'l', 'd'}));

    ParameterSet root;
    ParameterSet& metadata = root.createSubset(KEY::metadata);
    tag->exportFrames(metadata, kWma);
    EXPECT_EQ(metadata.getString(KEY::title), u"Old");
    EXPECT_EQ(metadata.getString(u"TAG1.IDStr"), u"WM/AlbumTitle");
    EXPECT_EQ(metadata.getString(u"TAG11.IDDescription"), u"<UNKNOWN>");
}

TEST(WmaTag, AnEditKeepsTheOtherAttributesAndTheSound)
{
    const QString path = taggedFile();
    const QByteArray sound = soundDigest(path);

    // All rounds edit one file. 70000 bytes exceed what a 16-bit length can hold, and going back
    // to 200 must leave no trace of the large picture.
    for (const std::size_t pictureSize : {100, 70000, 200}) {
        OpenTag before(kWma, path);
        before->read();
        OpenTag tag(kWma, path);
        // The track goes back as 5 and must be stored as 4 again. The file has no genre, and
        // handing its value back must not create one.
        tag.takeValuesOf(before, {WmaTrack, WmaGenre, WmaDuration});
        tag->addTextFrame(WmaTitle, u"Nëw");
        // An empty text for an attribute that exists leaves it in place with an empty value. The
        // author is not handed back at all and must survive.
        tag->addTextFrame(WmaAlbumTitle, u"");
        tag->addBinaryFrame(WmaPicture, Bytes(pictureSize, 7));
        ASSERT_TRUE(tag->write());

        // 29 is the number of bytes in front of the image in a written picture value. The list has
        // one element, so a picture replaces the former one.
        EXPECT_EQ(mutagen(path, "print(f['Title'][0], f['Author'][0], f['WM/Track'][0].value,"
                                " repr(f['WM/AlbumTitle'][0].value), 'WM/Genre' in f,"
                                " [len(p.value) - 29 for p in f['WM/Picture']])"),
                  "Nëw Me 4 '' False [" + QByteArray::number(qint64(pictureSize)) + "]");
    }
    EXPECT_EQ(soundDigest(path), sound);
}

TEST(WmaTag, AnotherKindOfFileHasNoFramesAndTakesNone)
{
    // Bytes that are no WMA file are not an error for read(), which just finds nothing; write()
    // refuses them.
    OpenTag tag(kWma, writeBytes("other.wma", Bytes(600, 1)));
    EXPECT_TRUE(tag->read());
    EXPECT_EQ(tag->frameCount(), 0u);
    EXPECT_FALSE(tag->write());
}

TEST(ContentProtection, IsAnEncryptionObjectInTheHeader)
{
    const QString plain = support::makeTone("plain.wma");
    const QByteArray codecList = QByteArray::fromHex("4052d1861d31d011a3a400a0c90348f6");
    const QByteArray encryption = QByteArray::fromHex("fbb3112223bdd211b4b700a0c955fc6e");
    // Both ids have 16 bytes, so the exchange keeps the sizes in the header right and changes just
    // the kind of one object.
    const QString locked =
        support::writeFile("locked.wma", support::readFile(plain).replace(codecList, encryption));

    EXPECT_TRUE(isContentProtected(locked.toStdU16String()));
    EXPECT_FALSE(isContentProtected(plain.toStdU16String()));
    EXPECT_FALSE(isContentProtected(u"/no/such/file.wma"));
}

} // namespace
} // namespace tamlin::test
