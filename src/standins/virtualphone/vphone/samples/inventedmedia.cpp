/*
 * Draws pictures with QPainter and has ffmpeg turn them and a computed tune into sounds and
 * videos. Both kinds of picture go through paintJpeg(), which lets them paint in units of a
 * hundredth of the image. A video starts as a wide landscape saved in a temporary folder, over
 * which ffmpeg moves a crop window while the tune plays. Results are returned as bytes in memory,
 * so the folder can vanish afterwards.
 */
#include "virtualphone/vphone/samples/inventedmedia.h"

#include "virtualphone/vphone/command.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace virtualphone {
namespace {

constexpr QSize kPortraitSize(96, 96);
constexpr QSize kPanoramaSize(1280, 480);

/// Paints on a square of 100 units, stretched to `size`.
QByteArray paintJpeg(QSize size, const std::function<void(QPainter&)>& paint)
{
    // The pixels start out undefined, so `paint` has to cover the whole square; both callers begin
    // by filling it.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(size.width() / 100.0, size.height() / 100.0);
    paint(painter);
    painter.end();

    // The buffer needs no open(): the image writer behind save() opens a closed device itself.
    QBuffer buffer;
    image.save(&buffer, "JPEG", 88);
    return buffer.data();
}

void paintEllipse(QPainter& painter, const QColor& colour, QPointF centre, qreal width,
                  qreal height)
{
    painter.setBrush(colour);
    painter.drawEllipse(centre, width / 2, height / 2);
}

// A closed shape from the bottom edge up to a wavy line. As y grows downwards, a larger `height`
// lies lower; the two sines stray from it by at most 7 units. `seed` shifts their phases.
QPainterPath ridge(int seed, qreal height)
{
    QPainterPath path(QPointF(0, 100));
    for (qreal x = 0; x <= 100; x += 0.5)
        path.lineTo(x, height + 5 * std::sin(x / 13 + seed * 2.1) + 2 * std::sin(x / 4.7 + seed));
    path.lineTo(100, 100);
    return path;
}

QString tune(int seconds)
{
    // A new note starts each half second, 5 semitones up from the last within one octave above 330
    // Hz, and fades until the next. The quotes keep ffmpeg from reading the commas as filter
    // separators, and the text must stay free of spaces for runFfmpeg().
    return u"aevalsrc='0.2*exp(-6*mod(t,0.5))*sin(2*PI*t*330*pow(2,mod(floor(2*t)*5,12)/12))':d=%1"_qs
        .arg(seconds);
}

/// What ffmpeg writes, when run in `folder` with `arguments` (separated by spaces).
QByteArray runFfmpeg(const QTemporaryDir& folder, const QString& arguments, const QString& suffix)
{
    const QString output = folder.filePath(u"output."_qs + suffix);
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(folder.path());
    // Splitting at spaces means that no argument may hold one and that two in a row would pass an
    // empty argument. The output path is added after the split, so it may contain spaces.
    ffmpeg.start(u"ffmpeg"_qs,
                 QStringList{u"-nostdin"_qs} + arguments.split(u' ') + QStringList(output));
    QFile file(output);
    // The order matters: the exit code and the file count only once the process has ended. A
    // program that could not be started makes waitForFinished() false.
    const bool isMade =
        ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0 && file.open(QIODevice::ReadOnly);
    return isMade ? file.readAll() : QByteArray();
}

} // namespace

QByteArray inventPortrait(int index)
{
    constexpr QRgb kSkins[] = {0xF3CFB3, 0xD9A57E, 0x9A6443, 0xEBC29A, 0x6B442E};
    constexpr QRgb kHairs[] = {0x2B2118, 0x6B4423, 0xC9A15A, 0x8E3B1F,
                               0x9A9A9A, 0x151515, 0x4A3323};
    return paintJpeg(kPortraitSize, [&](QPainter& painter) {
        const int hue = index * 47 % 360;
        painter.fillRect(QRectF(0, 0, 100, 100), QColor::fromHsv(hue, 60, 235));
        const qreal hairLength = index % 4 == 0 ? 62 : 44;
        // The centre moves with the length, so the top of the hair stays at 14. Hair and shoulders
        // come before the face, which has to cover them.
        paintEllipse(painter, kHairs[index % 7], {50, 14 + hairLength / 2}, 47, hairLength);
        paintEllipse(painter, QColor::fromHsv((hue + 150) % 360, 140, 160), {50, 104}, 78, 66);
        paintEllipse(painter, kSkins[index / 2 % 5], {50, 47}, 38, 46);
        for (const qreal x : {42.0, 58.0})
            paintEllipse(painter, QRgb(0x2A2220), {x, 45}, 4, 4);
        painter.setPen(QPen(QColor(QRgb(0x7A3A30)), 1.8, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, anticlockwise from the right, so 200 to 340
        // degrees is the lower curve: a smile.
        painter.drawArc(QRectF(42, 50, 16, 11), 200 * 16, 140 * 16);
    });
}

QByteArray inventLandscape(int index, QSize size)
{
    constexpr QRgb kSkies[][2] = {
        {0x2E3A78, 0xFFA45C}, {0x3F8FDB, 0xDDF1FF}, {0x5B3A80, 0xFFB7A8}, {0x1F6F8B, 0xF6E7A8}};
    return paintJpeg(size, [&](QPainter& painter) {
        QLinearGradient sky(0, 0, 0, 62);
        sky.setColorAt(0, kSkies[index % 4][0]);
        sky.setColorAt(1, kSkies[index % 4][1]);
        painter.fillRect(QRectF(0, 0, 100, 100), sky);
        // The width makes up for the stretching, so the sun is round: at 1280 x 480 it is 5.625 *
        // 12.8 = 72 pixels wide and 15 * 4.8 = 72 high.
        paintEllipse(painter, QRgb(0xFFF4D6), QPointF(25 + index * 23 % 55, 34),
                     15.0 * size.height() / size.width(), 15);
        // Far ridges come first; each nearer one lies 11 units lower, is darker and covers the
        // last.
        for (int layer = 0; layer < 4; ++layer) {
            const QColor colour = QColor::fromHsv(250 - index % 4 * 30 - layer * 14,
                                                  70 + layer * 30, 165 - layer * 32);
            painter.fillPath(ridge(index * 4 + layer, 54 + layer * 11), colour);
        }
    });
}

QByteArray inventAmrSound()
{
    return runFfmpeg(QTemporaryDir(), u"-f lavfi -i %1 -ar 8000 -b:a 12200"_qs.arg(tune(4)),
                     u"amr"_qs);
}

QByteArray inventVideo(int index, const QString& suffix, int seconds)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    saveFile(folder.filePath(u"scene.jpg"_qs), inventLandscape(index, kPanoramaSize));

    // ffmpeg runs inside the folder, so the bare file name is enough. The crop moves from 0 to
    // 640, the 1280 of the panorama less the 640 of the window; in a video of 8 seconds it stands
    // at 320 after 4.
    const QString pan =
        u"-loop 1 -r 15 -i scene.jpg -f lavfi -i %1 -t %2 -vf crop=640:480:640*t/%2:0"_qs
            .arg(tune(seconds))
            .arg(seconds);
    const QString codecs =
        suffix == u"3gp"
            ? u"-s 176x144 -c:v h263 -b:v 96k -c:a libopencore_amrnb -ar 8000 -b:a 12200"_qs
            : u"-s 320x240 -c:v mpeg4 -b:v 320k -c:a aac -b:a 48k"_qs;
    return runFfmpeg(folder, pan + u" -pix_fmt yuv420p "_qs + codecs, suffix);
}

} // namespace virtualphone
