#include "support/disk/flushes.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {
namespace {

std::mutex recording;
/// The calls of the live recorder; empty while there is none.
std::optional<std::vector<DiskFlushes::Call>> recorded;

/// Adds a call that succeeded on the open file `descriptor` to the live recorder's.
void noteFlush(DiskFlushes::Kind kind, int descriptor)
{
    const int callersError = errno;
    struct stat status = {};
    if (::fstat(descriptor, &status) == 0) {
        const std::scoped_lock lock(recording);
        if (recorded)
            recorded->push_back({kind, status.st_dev, status.st_ino, status.st_size});
    }
    errno = callersError;
}

/// What runs before the next change of a name; empty when nothing waits.
std::function<void()> beforeNameChange;

/// The flush that is to fail: its kind, its error and how many of that kind pass before it.
struct FailingFlush
{
    DiskFlushes::Kind kind;
    int error;
    int passing;
};

/// The flush that is to fail; empty when none is.
std::optional<FailingFlush> failingFlush;

/// Whether this call is the one to fail, which then fails no other.
bool failsNow(DiskFlushes::Kind kind)
{
    const std::scoped_lock lock(recording);
    if (!failingFlush || failingFlush->kind != kind)
        return false;
    if (failingFlush->passing > 0) {
        --failingFlush->passing;
        return false;
    }
    errno = failingFlush->error;
    failingFlush.reset();
    return true;
}

bool isRecording()
{
    const std::scoped_lock lock(recording);
    return recorded.has_value();
}

/// Runs what waits for the next change of a name, outside the lock, so that it may change names.
void nameChanging()
{
    const int callersError = errno;
    std::function<void()> act;
    {
        const std::scoped_lock lock(recording);
        act = std::exchange(beforeNameChange, {});
    }
    if (act)
        act();
    errno = callersError;
}

/// Passes a call that makes or renames a name on.
template<typename Function, typename... Arguments>
int changeName(Function* system, Arguments... arguments)
{
    nameChanging();
    return system(arguments...);
}

/// Passes the removal of `name` in `folder` on, and records it once it succeeded.
template<typename Function, typename... Arguments>
int removeAndNote(Function* system, int folder, const char* name, int flags, Arguments... arguments)
{
    nameChanging();
    struct stat status = {};
    const bool known = isRecording() && ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    const int result = system(arguments...);
    if (result == 0 && known && (flags & AT_REMOVEDIR) == 0) {
        const std::scoped_lock lock(recording);
        if (recorded)
            recorded->push_back({DiskFlushes::Kind::Removal, status.st_dev, status.st_ino});
    }
    return result;
}

/// The C library's function of that name, or the next stand-in for it.
template<typename Function>
Function* systemFunction(const char* name)
{
    auto* function = reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
    if (!function)
        qFatal("No system function %s", name);
    return function;
}

/// Passes the call on, unless it is to fail, and records it once it succeeded.
template<typename Function, typename... Arguments>
int flushAndNote(Function* system, DiskFlushes::Kind kind, int descriptor, Arguments... arguments)
{
    if (failsNow(kind))
        return -1;
    const int result = system(descriptor, arguments...);
    if (result == 0)
        noteFlush(kind, descriptor);
    return result;
}

/// Passes a flush of every file system on, which tells no failure, and records it.
void syncAndNote(void (*system)())
{
    system();
    const std::scoped_lock lock(recording);
    if (recorded)
        recorded->push_back({DiskFlushes::Kind::Everything, 0, 0});
}

} // namespace

DiskFlushes::DiskFlushes()
{
    const std::scoped_lock lock(recording);
    if (recorded)
        qFatal("Two recorders of the disk's flushes would each miss what the other took");
    recorded.emplace();
}

DiskFlushes::~DiskFlushes()
{
    const std::scoped_lock lock(recording);
    recorded.reset();
    beforeNameChange = {};
    failingFlush.reset();
}

void DiskFlushes::beforeNextNameChange(std::function<void()> act)
{
    const std::scoped_lock lock(recording);
    beforeNameChange = std::move(act);
}

void DiskFlushes::failNextFlush(Kind kind, int error)
{
    failFlush(kind, 0, error);
}

void DiskFlushes::failFlush(Kind kind, int passing, int error)
{
    const std::scoped_lock lock(recording);
    failingFlush = FailingFlush{kind, error, passing};
}

std::vector<DiskFlushes::Call> DiskFlushes::calls() const
{
    const std::scoped_lock lock(recording);
    return *recorded;
}

std::optional<DiskFlushes::File> DiskFlushes::fileAt(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return File{status.st_dev, status.st_ino};
}

std::optional<std::size_t> DiskFlushes::firstCall(Kind kind, const QString& path,
                                                  std::size_t from) const
{
    const std::optional<File> file = fileAt(path);
    return file ? firstCall(kind, *file, from) : std::nullopt;
}

std::optional<std::size_t> DiskFlushes::firstCall(Kind kind, const File& file,
                                                  std::size_t from) const
{
    const std::vector<Call> made = calls();
    for (std::size_t index = from; index < made.size(); ++index) {
        if (made[index].kind == kind && made[index].device == file.device
            && made[index].inode == file.inode)
            return index;
    }
    return std::nullopt;
}

bool DiskFlushes::putOnTheDisk(const QString& path, std::size_t from, std::size_t to) const
{
    const std::optional<File> file = fileAt(path);
    if (!file)
        return false;
    const std::vector<Call> made = calls();
    for (std::size_t index = from; index < std::min(to, made.size()); ++index) {
        const Call& call = made[index];
        const bool sameFileSystem = call.device == file->device;
        if (call.kind == Kind::Everything || (call.kind == Kind::FileSystem && sameFileSystem)
            || (call.kind == Kind::File && sameFileSystem && call.inode == file->inode))
            return true;
    }
    return false;
}

} // namespace support

// The program's own definitions come before the C library's for every library that it loads,
// once they are seen outside it.

extern "C" [[gnu::visibility("default")]] int fsync(int descriptor)
{
    static auto* const system = support::systemFunction<int(int)>("fsync");
    return support::flushAndNote(system, support::DiskFlushes::Kind::File, descriptor);
}

extern "C" [[gnu::visibility("default")]] int fdatasync(int descriptor)
{
    static auto* const system = support::systemFunction<int(int)>("fdatasync");
    return support::flushAndNote(system, support::DiskFlushes::Kind::File, descriptor);
}

extern "C" [[gnu::visibility("default")]] int syncfs(int descriptor) noexcept
{
    static auto* const system = support::systemFunction<int(int)>("syncfs");
    return support::flushAndNote(system, support::DiskFlushes::Kind::FileSystem, descriptor);
}

extern "C" [[gnu::visibility("default")]] void sync() noexcept
{
    static auto* const system = support::systemFunction<void()>("sync");
    support::syncAndNote(system);
}

extern "C" [[gnu::visibility("default")]] int sync_file_range(int descriptor, off64_t offset,
                                                              off64_t length, unsigned int flags)
{
    static auto* const system =
        support::systemFunction<int(int, off64_t, off64_t, unsigned int)>("sync_file_range");
    return support::flushAndNote(system, support::DiskFlushes::Kind::StartWriting, descriptor,
                                 offset, length, flags);
}

extern "C" [[gnu::visibility("default")]] int unlink(const char* path) noexcept
{
    static auto* const system = support::systemFunction<int(const char*)>("unlink");
    return support::removeAndNote(system, AT_FDCWD, path, 0, path);
}

extern "C" [[gnu::visibility("default")]] int unlinkat(int folder, const char* name,
                                                       int flags) noexcept
{
    static auto* const system = support::systemFunction<int(int, const char*, int)>("unlinkat");
    return support::removeAndNote(system, folder, name, flags, folder, name, flags);
}

extern "C" [[gnu::visibility("default")]] int rmdir(const char* path) noexcept
{
    static auto* const system = support::systemFunction<int(const char*)>("rmdir");
    return support::changeName(system, path);
}

extern "C" [[gnu::visibility("default")]] int mkdir(const char* path, mode_t mode) noexcept
{
    static auto* const system = support::systemFunction<int(const char*, mode_t)>("mkdir");
    return support::changeName(system, path, mode);
}

extern "C" [[gnu::visibility("default")]] int mkdirat(int folder, const char* name,
                                                      mode_t mode) noexcept
{
    static auto* const system = support::systemFunction<int(int, const char*, mode_t)>("mkdirat");
    return support::changeName(system, folder, name, mode);
}

extern "C" [[gnu::visibility("default")]] int rename(const char* from, const char* to) noexcept
{
    static auto* const system = support::systemFunction<int(const char*, const char*)>("rename");
    return support::changeName(system, from, to);
}

extern "C" [[gnu::visibility("default")]] int renameat(int fromFolder, const char* from,
                                                       int toFolder, const char* to) noexcept
{
    static auto* const system =
        support::systemFunction<int(int, const char*, int, const char*)>("renameat");
    return support::changeName(system, fromFolder, from, toFolder, to);
}

extern "C" [[gnu::visibility("default")]] int renameat2(int fromFolder, const char* from,
                                                        int toFolder, const char* to,
                                                        unsigned int flags) noexcept
{
    static auto* const system =
        support::systemFunction<int(int, const char*, int, const char*, unsigned int)>("renameat2");
    return support::changeName(system, fromFolder, from, toFolder, to, flags);
}
