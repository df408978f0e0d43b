#pragma once

// Pictures, sounds and videos made on the spot. Each index gives other colours.

#include <QByteArray>
#include <QSize>

namespace virtualphone {

/// JPEG images.
QByteArray inventPortrait(int index);
QByteArray inventLandscape(int index, QSize size);

// These need the ffmpeg program, and are empty without it.
QByteArray inventAmrSound();
/// `suffix` is "3gp" or "mp4".
QByteArray inventVideo(int index, const QString& suffix, int seconds);

} // namespace virtualphone
