/*
 * Makes media files for tests by running ffmpeg on its built-in sources or on earlier files,
 * builds a MIDI song byte by byte, and measures files through ffprobe or ffmpeg's psnr filter.
 * Everything ffmpeg makes goes through makeMedia, whose check marks the test as failed but still
 * returns the path, so a path alone does not prove that the file exists.
 */
#include "support/media.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtEndian>

#include <limits>

#include <gtest/gtest.h>

namespace support {
namespace {

QStringList toneInput(double seconds)
{
    return {"-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(seconds)};
}

} // namespace

QString makeMedia(const QString& name, const QStringList& arguments)
{
    const QString path = scratchPath(name);
    // The "file:" prefix keeps ffmpeg from taking a colon in the path for the end of a protocol
    // name, and -y replaces a file of the same name without asking.
    const Finished ffmpeg =
        run("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"} << arguments << "file:" + path);
    EXPECT_EQ(ffmpeg.exitCode, 0) << ffmpeg.errors.constData();
    return path;
}

QString makeClip(const QString& name, const Clip& clip)
{
    const QString picture = QStringLiteral("testsrc2=size=%1x%2:rate=%3:duration=%4")
                                .arg(clip.size.width())
                                .arg(clip.size.height())
                                .arg(clip.frameRate)
                                .arg(clip.seconds);
    QStringList arguments{"-f", "lavfi", "-i", picture};
    if (clip.sound)
        arguments << toneInput(clip.seconds);
    // The clip's own options come last, so a -pix_fmt among them overrides yuv420p.
    return makeMedia(name, arguments << "-pix_fmt"
                                     << "yuv420p" << clip.options);
}

QString markTurn(const QString& name, const QString& source, int degrees)
{
    // This ffmpeg takes the tag of a QuickTime file for a counter-clockwise turn, and a stream
    // copy carries it into an MP4 file as its display matrix.
    const bool isQuickTime = name.endsWith(".mov");
    // The tag counts the other way round, so 90 degrees clockwise is written as 270; the remainder
    // keeps 0 at 0 instead of 360.
    const QString tagged = makeMedia(isQuickTime ? name : name + ".mov",
                                     {"-i", source, "-c", "copy", "-metadata:s:v:0",
                                      QString::number((360 - degrees) % 360).prepend("rotate=")});
    return isQuickTime ? tagged : makeMedia(name, {"-i", tagged, "-c", "copy"});
}

QString turnPictures(const QString& name, const QString& source, int degrees)
{
    const QHash<int, QString> filters = {
        {0, "null"}, {90, "transpose=clock"}, {180, "hflip,vflip"}, {270, "transpose=cclock"}};
    return makeMedia(name, {"-i", source, "-vf", filters.value(degrees), "-c:v", "libx264", "-crf",
                            "12", "-c:a", "copy"});
}

double picturesMatch(const QString& first, const QString& second)
{
    // Pictures are paired in their order, not by their times, which a conversion may round.
    const Finished compared = run(
        "ffmpeg", {"-i", "file:" + first, "-i", "file:" + second, "-lavfi",
                   "[0:v]setpts=N/TB[a];[1:v]setpts=N/TB[b];[a][b]psnr", "-an", "-f", "null", "-"});
    const QString average =
        QRegularExpression("average:([0-9.]+|inf)").match(compared.errors).captured(1);
    // Identical pictures have no error to divide by, and ffmpeg then prints "inf". When the
    // summary line is missing, as after a failed run, the capture is empty and the result is 0,
    // the worst match.
    return average == "inf" ? std::numeric_limits<double>::infinity() : average.toDouble();
}

QByteArray midiSong()
{
    const auto chunk = [](const char* id, const QByteArray& body) {
        QByteArray length(4, 0);
        qToBigEndian(quint32(body.size()), length.data());
        return id + length + body;
    };
    // A text event long enough for the engine, which takes no smaller file for media.
    const QByteArray text = QByteArray("A test song. ").repeated(34);
    QByteArray textEvent = QByteArray::fromHex("00 ff01");
    // The length is a MIDI variable-length number, seven bits a byte, with the high bit set on all
    // but the last. The text has 13 * 34 = 442 bytes, which gives 0x83 0x3A (3 * 128 + 58). Two
    // bytes reach up to 16383.
    textEvent += char(0x80 | text.size() >> 7);
    textEvent += char(text.size() & 0x7F);
    textEvent += text;

    const QByteArray header = QByteArray::fromHex("0001 0002 0060");
    // The delta 8140 is 1 * 128 + 64 = 192 ticks, two quarters: 1 s at the first tempo and 0.5 s
    // at the second, so the track ends at 1.5 s.
    const QByteArray tempoTrack = textEvent
                                  + QByteArray::fromHex("00 ff5103 07a120"   // 500000 us a quarter
                                                        "8140 ff5103 03d090" // tick 192: 250000 us
                                                        "8140 ff2f00");      // tick 384: the end
    // Deltas count from the event before: 0x60 is 96 ticks, so two of them in a row bring G to
    // tick 192.
    const QByteArray pianoTrack =
        QByteArray::fromHex("00 c000"   // acoustic grand piano
                            "00 903c64" // C on
                            "00 4064"   // E on, running status
                            "60 3c00"   // tick 96: C off as a note on without velocity
                            "00 4000"   // E off
                            "60 904364" // tick 192: G on
                            "8140 4300" // tick 384: G off
                            "00 ff2f00");
    return chunk("MThd", header) + chunk("MTrk", tempoTrack) + chunk("MTrk", pianoTrack);
}

QString makeMidiSong(const QString& name)
{
    return writeFile(name, midiSong());
}

QString makeTone(const QString& name, double seconds, const QStringList& options)
{
    return makeMedia(name, toneInput(seconds) << options);
}

Probe probe(const QString& path)
{
    const Finished ffprobe = run(
        "ffprobe", {"-v", "error", "-of", "json", "-show_format", "-show_streams", "file:" + path});
    const QJsonDocument answer = QJsonDocument::fromJson(ffprobe.output);

    Probe found;
    found.format = answer["format"].toObject();
    // ffprobe writes the duration as a JSON string, so it is read as text first; without one the
    // result is 0.
    found.seconds = found.format.value("duration").toString().toDouble();
    for (const QJsonValue stream : answer["streams"].toArray()) {
        // The first stream of each kind is kept and later ones are passed over.
        if (stream["codec_type"] == "video" && found.video.isEmpty())
            found.video = stream.toObject();
        else if (stream["codec_type"] == "audio" && found.audio.isEmpty())
            found.audio = stream.toObject();
    }
    return found;
}

} // namespace support
