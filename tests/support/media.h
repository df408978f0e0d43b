#pragma once

#include <QJsonObject>
#include <QSize>
#include <QStringList>

namespace support {

/// Runs ffmpeg with `arguments` to make the file `name` in the scratch folder; returns its path.
QString makeMedia(const QString& name, const QStringList& arguments);

struct Clip
{
    double seconds = 1;
    QSize size{320, 240};
    int frameRate = 15;
    bool sound = true;
    /// Further output options, such as codecs. Without them ffmpeg goes by the name's suffix.
    QStringList options;
};

/// A moving test picture with a 440 Hz tone.
QString makeClip(const QString& name, const Clip& clip = {});

/// The clip at `source` as a phone that films upright stores it: its pictures as they are, and a
/// mark in its track that asks for them to be turned `degrees` clockwise (0, 90, 180 or 270). A
/// name that ends in ".mov" gives a QuickTime file, any other an MP4 file.
QString markTurn(const QString& name, const QString& source, int degrees);

/// The clip at `source` with its pictures turned `degrees` clockwise and no mark: what the clip
/// that `markTurn` makes looks like when played.
QString turnPictures(const QString& name, const QString& source, int degrees);

/// How closely the pictures of two clips of one size match, in dB (PSNR), the first picture of
/// one against the first of the other and so on.
double picturesMatch(const QString& first, const QString& second);

/// A Standard MIDI File of two tracks, 96 ticks to a quarter note: a tempo track that starts at
/// 0.5 s a quarter and halves that at tick 192, and a piano part whose notes are written with
/// running status: C and E sound from 0 to 0.5 s, G from 1 s to 1.5 s, where the song ends. A
/// text event makes it as large as the smallest file that the media engine reads.
QByteArray midiSong();

/// `midiSong()` as the file `name` in the scratch folder; returns its path.
QString makeMidiSong(const QString& name);

/// A 440 Hz tone.
QString makeTone(const QString& name, double seconds = 1, const QStringList& options = {});

/// What ffprobe says of a file. The objects are empty for what it does not find.
struct Probe
{
    double seconds = 0;
    QJsonObject format;
    QJsonObject video;
    QJsonObject audio;
};

Probe probe(const QString& path);

} // namespace support
