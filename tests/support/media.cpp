#include "support/media.h"

#include "support/process.h"
#include "support/surroundings.h"

#include <QJsonArray>
#include <QJsonDocument>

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
    return makeMedia(name, arguments << "-pix_fmt"
                                     << "yuv420p" << clip.options);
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
    found.seconds = found.format.value("duration").toString().toDouble();
    for (const QJsonValue stream : answer["streams"].toArray()) {
        if (stream["codec_type"] == "video" && found.video.isEmpty())
            found.video = stream.toObject();
        else if (stream["codec_type"] == "audio" && found.audio.isEmpty())
            found.audio = stream.toObject();
    }
    return found;
}

} // namespace support
