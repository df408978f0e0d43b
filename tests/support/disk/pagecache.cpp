#include "support/disk/pagecache.h"

#include "support/disk/diskfolder.h"

#include "platform/filedescriptor.h"

#include <QFile>

#include <cstdint>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace support {
namespace {

// The system call that reports a file's pages in memory, which the C library does not wrap yet.
#ifdef SYS_cachestat
constexpr long kCacheStatCall = SYS_cachestat;
#else
constexpr long kCacheStatCall = 451;
#endif

struct PageRange
{
    std::uint64_t offset = 0;
    std::uint64_t length = 0; ///< 0: to the end of the file.
};

struct PageCounts
{
    std::uint64_t cached = 0;
    std::uint64_t dirty = 0;
    std::uint64_t writingBack = 0;
    std::uint64_t evicted = 0;
    std::uint64_t recentlyEvicted = 0;
};

} // namespace

std::optional<bool> isOnTheDisk(const QString& path)
{
    const platform::FileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file || !isOnADisk(path))
        return std::nullopt;
    PageRange wholeFile;
    PageCounts counts;
    if (::syscall(kCacheStatCall, file.get(), &wholeFile, &counts, 0) != 0)
        return std::nullopt;
    return counts.dirty == 0 && counts.writingBack == 0;
}

} // namespace support
