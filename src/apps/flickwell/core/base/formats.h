#pragma once

#include <QDateTime>
#include <QString>

namespace flickwell {

inline constexpr qint64 kKilobyte = 1024;
inline constexpr qint64 kMegabyte = 1024 * kKilobyte;

QString formatMegabytes(qint64 bytes, int decimals);

/// In the unit that fits, or with `megabytes` always in whole megabytes.
QString formatFileSize(qint64 bytes, bool megabytes = false);

/// "01:02:05". A day or more wraps around.
QString formatDuration(int seconds);

/// Only the time for a moment of today.
QString formatDateTime(const QDateTime& when);

/// A tool tip that shows outside text as it stands, on one line: a tool tip takes whatever looks
/// like markup for markup.
QString literalToolTip(const QString& text);

} // namespace flickwell
