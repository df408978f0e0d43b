#include "platform/sections/sharedsection.h"

#include "platform/runtimefile.h"

#include <QFile>

#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace platform {
namespace {

const QLatin1String kSectionSuffix(".section");
/// The file whose lock keeps the user's other processes from making, opening or releasing the
/// same section at once, so that a section's holders are known from the shared locks on its file.
const QLatin1String kGuardSuffix(".section-guard");

/// A plain name is one of the session's, as "Local\" gives.
QString objectName(const QString& name)
{
    const QString local = QStringLiteral("Local\\");
    return name.startsWith(local, Qt::CaseInsensitive) ? name.mid(local.size()) : name;
}

FileDescriptor openSectionFile(const QString& path, int flags)
{
    return FileDescriptor(::open(QFile::encodeName(path).constData(),
                                 O_RDWR | O_CLOEXEC | O_NOFOLLOW | flags, S_IRUSR | S_IWUSR));
}

/// Each holder keeps a shared lock; an exclusive one is had only when there is no other holder.
bool hasOtherHolders(const FileDescriptor& file)
{
    if (!lockFile(file, LOCK_EX | LOCK_NB))
        return true;
    lockFile(file, LOCK_UN);
    return false;
}

std::uint64_t sizeOf(const FileDescriptor& file)
{
    struct stat status;
    return ::fstat(file.get(), &status) == 0 ? std::uint64_t(status.st_size) : 0;
}

/// Zeros that are on the disk, so that a full one does not fault a write into the section.
bool fillWithZeros(const FileDescriptor& file, std::size_t size)
{
    return ::ftruncate(file.get(), 0) == 0 && ::posix_fallocate(file.get(), 0, off_t(size)) == 0;
}

std::byte* map(const FileDescriptor& file, std::size_t size)
{
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    return memory == MAP_FAILED ? nullptr : static_cast<std::byte*>(memory);
}

} // namespace

std::unique_ptr<SharedSection> SharedSection::create(const QString& name, std::size_t size)
{
    const QString object = objectName(name);
    const LockedRuntimeFile guard(object, kGuardSuffix);
    if (!guard || size == 0)
        return nullptr;

    const QString path = runtimePath(object, kSectionSuffix);
    FileDescriptor file = openSectionFile(path, O_CREAT);
    if (!file)
        return nullptr;
    if (hasOtherHolders(file)) {
        if (sizeOf(file) < size)
            return nullptr;
    } else if (!fillWithZeros(file, size)) {
        ::unlink(QFile::encodeName(path).constData());
        return nullptr;
    }

    std::byte* data = map(file, size);
    if (!data)
        return nullptr;
    lockFile(file, LOCK_SH);
    return std::unique_ptr<SharedSection>(new SharedSection(object, std::move(file), data, size));
}

std::unique_ptr<SharedSection> SharedSection::open(const QString& name, std::size_t size)
{
    const QString object = objectName(name);
    const LockedRuntimeFile guard(object, kGuardSuffix);
    if (!guard)
        return nullptr;

    const QString path = runtimePath(object, kSectionSuffix);
    FileDescriptor file = openSectionFile(path, 0);
    if (!file)
        return nullptr;
    if (!hasOtherHolders(file)) {
        // Left by a process that ended without releasing it.
        ::unlink(QFile::encodeName(path).constData());
        return nullptr;
    }
    const std::uint64_t held = sizeOf(file);
    if (held < size || held == 0)
        return nullptr;
    if (size == 0)
        size = std::size_t(held);

    std::byte* data = map(file, size);
    if (!data)
        return nullptr;
    lockFile(file, LOCK_SH);
    return std::unique_ptr<SharedSection>(new SharedSection(object, std::move(file), data, size));
}

SharedSection::SharedSection(QString object, FileDescriptor file, std::byte* data, std::size_t size)
    : m_object(std::move(object))
    , m_file(std::move(file))
    , m_data(data)
    , m_size(size)
{}

SharedSection::~SharedSection()
{
    ::munmap(m_data, m_size);
    const LockedRuntimeFile guard(m_object, kGuardSuffix);
    if (lockFile(m_file, LOCK_EX | LOCK_NB))
        ::unlink(QFile::encodeName(runtimePath(m_object, kSectionSuffix)).constData());
}

void SharedSection::clear()
{
    std::memset(m_data, 0, m_size);
}

} // namespace platform
