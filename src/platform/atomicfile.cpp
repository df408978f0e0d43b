#include "platform/atomicfile.h"

#include <QDir>
#include <QSaveFile>

namespace platform {

bool replaceFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
           && file.commit();
}

} // namespace platform
