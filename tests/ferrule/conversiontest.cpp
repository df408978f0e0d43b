/*
 * Runs the Ferrule program as a separate process on generated clips and probes the files it
 * writes. Most tests go through convert(), which also has ffmpeg decode the whole result, so a
 * file that has the right properties but is damaged still fails. The size of the picture depends
 * on the stored phone selection, which selectPhone() sets up before a conversion. The expected
 * values are worked out from the generated input, such as its frame rate times its length.
 */
#include "phone/phoneconfiguration.h"
#include "platform/settings.h"

#include "support/files.h"
#include "support/media.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace support;

namespace {

/// `settings` are the six words after the destination.
Probe convert(const QString& source, const QString& name, const QStringList& settings)
{
    const QString destination = scratchPath(name);
    // Three words and the six settings make nine arguments, the full number that the program
    // takes.
    const Finished ferrule =
        run("Ferrule", QStringList{" NO_pipe ", source, destination} + settings);
    EXPECT_EQ(ferrule.exitCode, 0);
    EXPECT_EQ(ferrule.errors, "");
    // Decoding to the null output reads every packet, and at this log level ffmpeg prints errors
    // only, so an empty text means that the whole file could be decoded.
    EXPECT_EQ(run("ffmpeg", {"-v", "error", "-i", destination, "-f", "null", "-"}).errors, "");
    return probe(destination);
}

// Three places have to agree on the number 42: the stored selection, the configuration file that
// names manufacturer and model, and the properties file found by those two names. If one of them
// differed, the screen size would not be found and the usual size would be used.
void selectPhone(const QByteArray& model, const QByteArray& phoneElement)
{
    platform::Settings("Kavrel", "Portmoot").setValue("selectedPhone", "42");
    writeFile(phone::configurationFilePath("Conf_CO42.xml"),
              "<Conf><General><Manufacturer>M</Manufacturer><Model>" + model
                  + "</Model></General></Conf>");
    writeFile(phone::phonePropertiesPath({"M", model}, "HarvaneConf", "42"),
              "<Conf>" + phoneElement + "</Conf>");
}

// The outer value of 1,1 must lose against the one in the group; no expected size could come from
// it.
QByteArray screen(const QByteArray& size)
{
    return "<Phone><Property Name='ImgWallpaperSize' Value='1,1'/>"
           "<Group><Property Name='ImgWallpaperSize' Value='"
           + size + "'/></Group></Phone>";
}

} // namespace

TEST(Ferrule, SizesVideoForTheSelectedPhone)
{
    // The screen chooses among fixed results: 208,208 gives a square picture, and 640,360 gives
    // 320x240, not its own size. A value without a second number or a file without a phone also
    // falls back to 320x240. The small size word wins over the screen, giving 176x144 for the same
    // 208,208.
    const struct
    {
        QByteArray phoneElement;
        const char* smallSize;
        QSize expected;
    } cases[] = {
        {screen("640,360"), "0", {320, 240}}, {screen("208,208"), "0", {208, 208}},
        {screen("208,208"), "1", {176, 144}}, {screen("208"), "0", {320, 240}},
        {"<NoPhone/>", "0", {320, 240}},
    };
    // The space and the umlaut in the name also show that the path reaches the program unharmed.
    const QString source = makeClip("ä clip.avi", {.seconds = 3, .size = {640, 480}});

    for (const auto& [phoneElement, smallSize, expected] : cases) {
        SCOPED_TRACE(phoneElement.constData());
        selectPhone("X", phoneElement);
        const Probe result = convert(source, "out.mp4", {"0", "0", "0", "0", "", smallSize});

        EXPECT_EQ(result.video["codec_name"].toString(), "h264");
        EXPECT_EQ(result.audio["codec_name"].toString(), "aac");
        EXPECT_EQ(QSize(result.video["width"].toInt(), result.video["height"].toInt()), expected);
        EXPECT_NEAR(result.seconds, 3, 0.2);
    }
}

TEST(Ferrule, UsesTheUsualSizeWithoutAConfigurationAndKeepsEveryFrame)
{
    // Streams of unequal length, and pictures so rare that the sound has to wait for them.
    const struct
    {
        // Frames are rate times length: 10 * 12 = 120, 60 * 1 = 60 and 0.1 * 20 = 2. The expected
        // length is that of the longer stream, so neither may be cut off where the other ends. The
        // odd size 321x241 must still come out as 320x240.
        const char *name, *pictures, *sound, *frames;
        double seconds;
    } cases[] = {
        {"short sound.mov", "testsrc=r=10:d=12", "sine=d=1", "120", 12},
        {"short pictures.avi", "testsrc=r=60:d=1:s=321x241", "sine=d=8", "60", 8},
        {"slides.mp4", "testsrc=r=0.1:d=20", "sine=d=20:r=8000", "2", 20},
    };

    for (const auto& [name, pictures, sound, frames, seconds] : cases) {
        SCOPED_TRACE(name);
        const QString source = makeMedia(
            name, {"-f", "lavfi", "-i", pictures, "-f", "lavfi", "-i", sound, "-c:v", "mjpeg"});
        const Probe result = convert(source, "out.mp4", {"0", "0", "0", "0", "", "0"});

        EXPECT_EQ(QSize(result.video["width"].toInt(), result.video["height"].toInt()),
                  QSize(320, 240));
        EXPECT_EQ(result.video["nb_frames"].toString(), frames);
        EXPECT_NEAR(result.seconds, seconds, 0.2);
    }
}

TEST(Ferrule, AModelNameCannotLeadOutOfTheConfigurationFolder)
{
    const QString folder = QFileInfo(phone::configurationFilePath("a")).path();
    // Both the manufacturer and the model try to leave, one by climbing and one with an absolute
    // path. The result has to lie directly in the configuration folder, not even in a subfolder.
    const QString path = phone::phonePropertiesPath({"../..", "/etc/x"}, "HarvaneConf", "42");
    EXPECT_EQ(QFileInfo(path).path(), folder);
}

TEST(Ferrule, EncodesSoundAtTheChosenBitRate)
{
    // Noise, since an encoder spends fewer bits than it may on a pure tone.
    const QString source =
        makeMedia("noise.wav", {"-f", "lavfi", "-i", "anoisesrc=d=6:r=44100", "-ac", "2"});
    const struct
    {
        const char *name, *format, *quality;
        double bitRate;
    } cases[] = {
        {"a.aac", "0", "0", 160'000}, {"b.aac", "x", "7", 128'000}, {"c.m4a", "1", "2", 32'000}};

    // Format and quality are the first two of the six settings. An encoder meets its rate only
    // roughly, hence the 12 percent: for 128,000 anything from 112,640 to 143,360 passes.
    for (const auto& [name, format, quality, bitRate] : cases) {
        const Probe result = convert(source, name, {format, quality, "0", "0", "", "0"});
        EXPECT_NEAR(result.audio["bit_rate"].toString().toDouble(), bitRate, bitRate * 0.12)
            << name;
    }
}

TEST(Ferrule, NineWordsAreTooFewAndItSaysWhatItTakes)
{
    // Eight arguments follow, which make nine words with the program's own name; the last setting
    // is missing. The usage goes to the error output, and the standard output stays empty.
    const auto finished = run("Ferrule", {"no_pipe", "a", "b", "0", "0", "0", "0", ""});
    EXPECT_EQ(finished.exitCode, 108);
    EXPECT_TRUE(finished.output.isEmpty());
    EXPECT_TRUE(finished.errors.startsWith("Usage: Ferrule PIPE SOURCE DESTINATION"))
        << finished.errors.constData();
}

TEST(Ferrule, TurnsAClipUprightAsItsMarkAsks)
{
    // Chroma halved only across is turned through a layout that halves it both ways. A QuickTime
    // file, as some phones film, is read another way than an MP4 file.
    const struct
    {
        int degrees;
        const char *layout, *marked;
    } cases[] = {{0, "yuv420p", "marked.mp4"},   {90, "yuv420p", "marked.mp4"},
                 {180, "yuv420p", "marked.mp4"}, {270, "yuv420p", "marked.mp4"},
                 {90, "yuv422p", "marked.mp4"},  {90, "yuv420p", "marked.mov"}};
    for (const auto& [degrees, layout, name] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(degrees).arg(layout, name).toStdString());
        const QString source = makeClip(
            "filmed.mov",
            {.seconds = 2, .options = {"-c:v", "libx264", "-crf", "12", "-pix_fmt", layout}});
        const QString marked = markTurn(name, source, degrees);
        // The reference has its pictures really turned, while the marked file only carries the
        // angle. Both go through the same conversion, so a difference between the results comes
        // from how the mark was handled.
        const QString upright = turnPictures("upright.mp4", source, degrees);
        const Probe fromMarked = convert(marked, "from marked.mp4", {"0", "0", "0", "0", "", "0"});
        const Probe fromUpright =
            convert(upright, "from upright.mp4", {"0", "0", "0", "0", "", "0"});

        EXPECT_EQ(fromMarked.video["width"], fromUpright.video["width"]);
        EXPECT_EQ(fromMarked.video["height"], fromUpright.video["height"]);
        // The mark must be gone once the pictures are turned, or a player would turn them a second
        // time.
        EXPECT_FALSE(fromMarked.video.contains("side_data_list"));
        EXPECT_NEAR(fromMarked.seconds, fromUpright.seconds, 0.05);
        EXPECT_GT(picturesMatch(scratchPath("from marked.mp4"), scratchPath("from upright.mp4")),
                  30);
    }
}
