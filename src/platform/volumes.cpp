#include "platform/volumes.h"

#include "platform/folders.h"

#include <QDir>

namespace platform {

QString volumesFolder()
{
    // The suite's own folder of this user: the desktop's own data stays as it is.
    const QString folder = knownFolder(Folder::Runtime) + QStringLiteral("/volumes");
    QDir().mkpath(folder);
    return folder;
}

} // namespace platform
