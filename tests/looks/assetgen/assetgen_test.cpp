/*
 * Renders small manifests into bundles held in memory and compares single pixels, table bytes and
 * error texts with what the manifest asks for. The fixture writes a manifest and the files it
 * refers to into one temporary folder, so that plain file names in the manifest find them. The
 * tests after the namespace start from hand-made bundles instead and look at what writeBundle()
 * leaves on the disk, both when it succeeds and when a file grows too large.
 */
#include "assetgen/engine/bundle.h"
#include "assetgen/engine/error.h"
#include "assetgen/engine/interpreter.h"
#include "support/filesizelimit.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace assetgen {
namespace {

// Gives a test its own folder, which is removed with the fixture, so files of the same name in two
// tests never meet.
class Assetgen : public testing::Test
{
protected:
    QString write(const char* name, const QByteArray& text)
    {
        // The file is closed and flushed when this object goes out of scope on return, so the
        // renderer finds the whole text under the returned path.
        QFile file(m_folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    Bundle render(const QByteArray& manifest)
    {
        // The manifest has a fixed name, which is why error texts can be compared with
        // "test.images:2". A second call in the same test replaces the first manifest.
        return renderManifest(write("test.images", manifest), {ICON_THEME, {}});
    }

    QTemporaryDir m_folder;
};

TEST_F(Assetgen, LoopsRecipesAndVariablesMakeNamedImages)
{
    // The recipe's x has no default and must be given, while color falls back to blue. The
    // included file has to exist before render() runs.
    const QString shared =
        write("shared.images", "recipe dot x color=blue | box at=$x,0,1,1 fill=$color");
    // For n = 1 the first image is f2.png and its dot sits at x = 2, in the default blue. The g
    // images override the colour with red, and their backslash joins two lines into one call of
    // the recipe.
    const Bundle bundle = render(R"(
include shared.images  # a comment
folder "My Images"
for n in 0..1
    image f$(n+1).png 4x1 dim=_dim | dot $(n*2)
    image g$n 4x1
        dot 3 \
            color=#f00
)");
    // Two values of n give f1.png and f2.png, a dimmed copy of both, and g0 and g1.
    EXPECT_EQ(bundle.images.size(), 6);
    const QImage second = bundle.images["My Images/f2.png"];
    EXPECT_EQ(second.pixelColor(2, 0), QColor(Qt::blue));
    EXPECT_EQ(second.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(bundle.images["My Images/g0"].pixelColor(3, 0), QColor(Qt::red));
    // An included file counts as an input just as the manifest does, so a change to it can be
    // noticed.
    EXPECT_TRUE(bundle.inputs.contains(shared));

    // The suffix _dim goes before the extension. The copy of the blue dot has to be grey and less
    // than half opaque.
    const QColor dimmed = bundle.images["My Images/f2_dim.png"].pixelColor(2, 0);
    EXPECT_EQ(dimmed.saturation(), 0);
    EXPECT_LT(dimmed.alpha(), 128);
}

TEST_F(Assetgen, LayersArePlacedAndComposed)
{
    // The left half of this drawing is lime and the right half empty, so lime at the right edge of
    // the result can come only from mirroring. SVG's lime is 00ff00, the same as Qt::green.
    write("dot.svg", "<svg viewBox='0 0 2 1'><rect width='1' height='1' fill='lime'/></svg>");
    const Bundle bundle = render(R"(
image erased 4 | box fill=red | box at=2,0,0,-2 fill=black erase=yes
image mirrored 4 | svg dot.svg mirror=yes
image tinted 4 | path "M0 0h1v1h-1z" view=2 fill=black tint=white
image icon 16 | icon document-save tint=red
)");
    // In a 4 by 4 image, at=2,0,0,-2 starts at x = 2 and reaches the right edge, and its height is
    // 4 - 2 = 2. Row 1 is therefore erased and row 2 still red.
    EXPECT_EQ(bundle.images["erased"].pixelColor(3, 1).alpha(), 0);
    EXPECT_EQ(bundle.images["erased"].pixelColor(3, 2), QColor(Qt::red));
    EXPECT_EQ(bundle.images["mirrored"].pixelColor(3, 0), QColor(Qt::green));
    // With view=2 the unit square covers half of the width and height, pixels 0 and 1 of 4. Pixel
    // 1,1 is inside and takes the tint instead of the black fill; pixel 2,2 is outside and stays
    // empty.
    EXPECT_EQ(bundle.images["tinted"].pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(bundle.images["tinted"].pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(bundle.images["icon"].pixelColor(2, 8), QColor(Qt::red));
}

TEST_F(Assetgen, AColourTableHoldsItsCountAndEachColourAsRedGreenBlueWords)
{
    const Bundle bundle = render("folder TABLE\ncolours 7.table #102030 blue\n");
    // The count 2 comes first with its lowest byte in front. The colour #102030 then becomes 10 20
    // 30 and a zero byte, and blue becomes 00 00 ff and a zero byte.
    EXPECT_EQ(bundle.colourTables["TABLE/7.table"], QByteArray::fromHex("02000000"
                                                                        "10203000"
                                                                        "0000ff00"));
}

TEST_F(Assetgen, FaultsNameTheirLine)
{
    // Pairs a manifest with a part of the message it must cause. The first has its fault on the
    // second line and so checks the line number too. Three values cannot fill rows of two loop
    // variables, and a recipe that calls itself must end in an error instead of exhausting the
    // stack.
    const std::pair<const char*, const char*> cases[] = {
        {"image a 4\n  icon no-such-icon", "test.images:2: unknown icon"},
        {"image a 4 | nonesuch", "unknown recipe"},
        {"image a 4 | box fil=red", "unknown option \"fil\""},
        {"image a 4 | box fill=$x", "unknown variable"},
        {"image a 4 | box fill=#12", "not a colour"},
        {"image a 0x4", "not a size"},
        {"image a 4\nimage a 4", "exists already"},
        {"image ../a 4", "outside the bundle"},
        {"image \"a 4", "not closed"},
        {"for a b in 1 2 3", "whole rows"},
        {"recipe r x | box\nimage a 4 | r", "parameter x is missing"},
        {"recipe r | r\nr", "without end"},
        {"file missing.qss", "unknown file"},
        {"colours t.table", "colour is missing"},
        {"colours t.table #12", "not a colour"},
    };
    for (const auto& [manifest, message] : cases) {
        try {
            render(manifest);
            // Reached when render() did not throw. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << manifest;
        } catch (const Error& error) {
            EXPECT_THAT(error.text().toStdString(), testing::HasSubstr(message));
        }
    }
}

} // namespace
} // namespace assetgen

TEST(Bundle, GifAndJpegNamesAreWrittenInTheirFormats)
{
    // A transparent border of two pixels surrounds an opaque square of 4 by 4, so both
    // transparency and colour can be checked after the round trip.
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x)
            picture.setPixelColor(x, y, QColor(0x2f, 0x7f, 0xb5));
    }
    assetgen::Bundle bundle;
    bundle.images.insert(QStringLiteral("GIF/1.gif"), picture);
    bundle.images.insert(QStringLiteral("JPEG/2.jpg"), picture);
    bundle.images.insert(QStringLiteral("PNG/3.png"), picture);
    QTemporaryDir folder;
    assetgen::writeBundle(bundle, folder.path());

    // The reader goes by the content and not just by the name, so a PNG stored as 1.gif would be
    // reported as png here.
    QImageReader gif(folder.filePath(QStringLiteral("GIF/1.gif")));
    EXPECT_EQ(gif.format(), "gif");
    const QImage read = gif.read().convertToFormat(QImage::Format_ARGB32);
    // Stops the test before pixels of an empty or smaller picture are asked for.
    ASSERT_EQ(read.size(), QSize(8, 8));
    EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0);
    EXPECT_EQ(read.pixelColor(3, 3), QColor(0x2f, 0x7f, 0xb5));
    // JPEG has no transparency and changes colours slightly, so just the format is compared.
    EXPECT_EQ(QImageReader(folder.filePath(QStringLiteral("JPEG/2.jpg"))).format(), "jpeg");
    EXPECT_EQ(QImageReader(folder.filePath(QStringLiteral("PNG/3.png"))).format(), "png");
}

TEST(Bundle, AFileThatTheDiskCannotHoldFailsTheBundleAndKeepsTheOldFile)
{
    // Noise compresses badly, which keeps the PNG of these 65536 pixels above the limit of 16384
    // bytes set below. The fixed seed makes the same picture in every run, and the unsigned
    // arithmetic wraps around by definition.
    QImage noise(256, 256, QImage::Format_ARGB32);
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed | 0xff000000u);
        }
    }
    assetgen::Bundle picture;
    picture.images.insert(QStringLiteral("big.png"), noise);
    assetgen::Bundle table;
    // A table is 65536 bytes long before it is written, four times the limit.
    table.colourTables.insert(QStringLiteral("big.pal"), QByteArray(64 * 1024, '\x7f'));

    // Images and colour tables are separate members of the bundle, so both kinds are tried, each
    // in a new folder.
    for (const auto& [bundle, name] :
         {std::pair{picture, "big.png"}, std::pair{table, "big.pal"}}) {
        SCOPED_TRACE(name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        {
            // The limit is held for this block alone, after the old file was written and before it
            // is read again.
            const support::FileSizeLimit limit(16 * 1024);
            EXPECT_THROW(assetgen::writeBundle(bundle, folder.path()), assetgen::Error);
        }
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Writing straight into the existing file would have emptied or cut it before the error,
        // and this comparison would fail.
        EXPECT_EQ(kept.readAll(), "old");
    }
}
