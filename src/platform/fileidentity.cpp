/*
 * Takes one stat() of a path and keeps what tells the file and its state; any failure of the call
 * gives none.
 */
#include "platform/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

std::optional<FileIdentity> fileIdentityOf(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    constexpr std::int64_t kNanoseconds = 1'000'000'000;
    // Two seconds and 5 nanoseconds become 2,000,000,005.
    return FileIdentity{
        std::uint64_t(status.st_dev),
        std::uint64_t(status.st_ino),
        std::int64_t(status.st_size),
        std::int64_t(status.st_mtim.tv_sec) * kNanoseconds + status.st_mtim.tv_nsec,
    };
}

} // namespace platform
