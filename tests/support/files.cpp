#include "support/files.h"

#include "support/surroundings.h"

#include <QDir>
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

} // namespace support
