#pragma once

#include <QString>
#include <QStringList>

namespace support {

/// Empty when the file cannot be read.
QByteArray readFile(const QString& path);

/// Writes a file, with the folders that lead to it, and returns its path. A relative path lies in
/// the scratch folder.
QString writeFile(const QString& path, const QByteArray& content);

/// The files below the user's temporary folder, sorted.
QStringList temporaryFiles();

} // namespace support
