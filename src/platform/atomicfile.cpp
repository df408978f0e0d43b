#include "platform/atomicfile.h"

#include <QDir>
#include <QSaveFile>

namespace platform {

bool replaceFile(const QString& path, const QByteArray& content, QFileDevice::FileError* error)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    const bool replaced =
        file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
    if (error)
        *error = replaced ? QFileDevice::NoError : file.error();
    return replaced;
}

} // namespace platform
