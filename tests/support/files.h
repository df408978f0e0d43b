#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace support {

/// Empty when the file cannot be read.
QByteArray readFile(const QString& path);

/// Writes a file, with the folders that lead to it, and returns its path. A relative path lies in
/// the scratch folder.
QString writeFile(const QString& path, const QByteArray& content);

/// The files below the user's temporary folder, sorted.
QStringList temporaryFiles();

/// What each file at or below `places` is, by its path: its size, the moment of its last write to
/// the nanosecond and a hash of its bytes, so that a file written again with the same bytes reads
/// otherwise. A place that is not there holds nothing.
using FileStamps = std::map<QString, QString>;
FileStamps fileStamps(const QStringList& places);

/// The paths that one of the two holds and the other does not, or that they hold otherwise,
/// sorted.
QStringList changedFiles(const FileStamps& before, const FileStamps& after);

} // namespace support
