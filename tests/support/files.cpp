#include "support/files.h"

#include "support/surroundings.h"

#include "platform/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace support {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QString& path, const QByteArray& content)
{
    QFile file(QDir(scratchPath()).absoluteFilePath(path));
    QDir().mkpath(QFileInfo(file).path());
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

} // namespace support
