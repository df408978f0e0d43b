#include "platform/disksync.h"

#include "platform/filedescriptor.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool syncFile(int descriptor)
{
    while (::fsync(descriptor) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool syncFolder(const QString& folder)
{
    const FileDescriptor opened(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return opened && syncFile(opened.get());
}

bool syncFileSystem(int descriptor)
{
    while (::syncfs(descriptor) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace platform
