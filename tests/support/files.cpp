/*
 * Reads and writes the files of tests and finds out which files a step touched. A test takes
 * `fileStamps` before and after the step and gives both to `changedFiles`, which compares the
 * stamps as plain text.
 */
#include "support/files.h"

#include "support/surroundings.h"

#include "platform/folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <filesystem>

#include <gtest/gtest.h>

namespace support {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QString& path, const QByteArray& content)
{
    // An absolute path passes through unchanged; only a relative one is put below the scratch
    // folder.
    QFile file(QDir(scratchPath()).absoluteFilePath(path));
    QDir().mkpath(QFileInfo(file).path());
    // A short write counts as a failure too. The test is marked as failed but runs on, and still
    // gets the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "Cannot write " << qPrintable(file.fileName());
    return file.fileName();
}

QStringList temporaryFiles()
{
    QStringList files;
    QDirIterator walk(platform::knownFolder(platform::Folder::Temporary), QDir::Files,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        files << walk.next();
    files.sort();
    return files;
}

namespace {

QString stampOf(const QString& path)
{
    // With an error code the call does not throw when the file has gone meanwhile; the stamp then
    // says -1 for the time.
    std::error_code failed;
    const auto written =
        std::filesystem::last_write_time(QFile::encodeName(path).toStdString(), failed);
    const QByteArray bytes = readFile(path);
    return u"%1 bytes, written %2, %3"_qs.arg(bytes.size())
        .arg(failed ? -1 : written.time_since_epoch().count())
        .arg(
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
}

} // namespace

FileStamps fileStamps(const QStringList& places)
{
    FileStamps stamps;
    for (const QString& place : places) {
        if (QFileInfo(place).isFile()) {
            stamps[place] = stampOf(place);
            continue;
        }
        // Hidden files are left out unless asked for. A folder that does not exist yields no
        // entries.
        QDirIterator walk(place, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            stamps[path] = stampOf(path);
        }
    }
    return stamps;
}

QStringList changedFiles(const FileStamps& before, const FileStamps& after)
{
    QStringList changed;
    // This pass finds the removed and the altered paths, the next one only the new ones, so no
    // path is listed twice. From a and b to an altered b and c, the result is a, b, c.
    for (const auto& [path, stamp] : before) {
        const auto now = after.find(path);
        if (now == after.end() || now->second != stamp)
            changed << path;
    }
    for (const auto& [path, stamp] : after) {
        if (!before.contains(path))
            changed << path;
    }
    changed.sort();
    return changed;
}

} // namespace support
