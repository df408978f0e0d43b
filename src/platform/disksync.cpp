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

void startWritingOut(int descriptor)
{
    // Whole file; a failure only leaves the writing to the flush.
    ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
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
