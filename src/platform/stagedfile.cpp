/*
 * Writes a file's new content under no name or a temporary one and then puts it in place in a
 * single step. One of the create() calls comes first, then write() as often as needed, then
 * commit() or commitAsNew(). An empty temporary name tells the later steps that the open file has
 * no name yet, which decides between linking and renaming. A failed write is remembered and bars
 * both commits.
 */
#include "platform/stagedfile.h"

#include "platform/unnamedfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666; // narrowed by the process's umask

/// Whether the system refused to name an open file by its descriptor alone, which older systems
/// allow only to a privileged process: the file is then named through /proc.
std::atomic<bool> namingByDescriptorRefused = false;

QByteArray temporaryBeside(const QByteArray& name)
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray temporary = name + '.';
    // The array's size counts the literal's closing zero, so one is taken off: 62 letters, picked
    // by 0 to 61.
    for (int letter = 0; letter < 6; ++letter)
        temporary += kLetters[QRandomGenerator::global()->bounded(int(std::size(kLetters) - 1))];
    return temporary;
}

QByteArray procNameOf(int descriptor)
{
    return "/proc/self/fd/" + QByteArray::number(descriptor);
}

int openRetrying(int folder, const QByteArray& name, int flags)
{
    while (true) {
        const int descriptor = ::openat(folder, name.constData(), flags, kNewFileMode);
        if (descriptor >= 0 || errno != EINTR)
            return descriptor;
    }
}

} // namespace

// Both names stay relative to the working directory when the path is, so that directory must not
// change between create() and commit().
StagedFile::StagedFile(const QString& path)
    : m_folderName(QFile::encodeName(QFileInfo(path).path()))
    , m_name(QFile::encodeName(path))
{}

StagedFile::StagedFile(std::shared_ptr<const FileDescriptor> folder, const QString& name)
    : m_folder(std::move(folder))
    , m_folderName(".")
    , m_name(QFile::encodeName(name))
{}

StagedFile::~StagedFile()
{
    // A file that never got a name needs no unlinking: the system frees it when its descriptor
    // closes.
    if (!m_committed && !m_temporary.isEmpty())
        ::unlinkat(folder(), m_temporary.constData(), 0);
}

int StagedFile::folder() const
{
    return m_folder ? m_folder->get() : AT_FDCWD;
}

bool StagedFile::create()
{
    if (!makeUnnamed() && !makeTemporary())
        return false;
    struct stat existing = {};
    // Only a regular file passes on its permissions; with none there, the new file keeps the mode
    // that the umask left it.
    if (::fstatat(folder(), m_name.constData(), &existing, 0) == 0 && S_ISREG(existing.st_mode))
        setPermissions(existing.st_mode);
    return true;
}

bool StagedFile::create(std::optional<mode_t> replaced)
{
    if (!makeUnnamed() && !makeTemporary())
        return false;
    setPermissions(replaced);
    return true;
}

bool StagedFile::create(std::optional<mode_t> replaced, UnnamedFiles& made)
{
    m_file = made.take();
    if (!m_file)
        return create(replaced);
    setPermissions(replaced);
    return true;
}

void StagedFile::setPermissions(std::optional<mode_t> replaced)
{
    // The mask drops the file type: 0100644 becomes 0644. Unlike the mode given on opening,
    // fchmod() is not narrowed by the umask, so the old permissions are met exactly.
    if (replaced)
        ::fchmod(m_file.get(), *replaced & 07777);
}

// O_TMPFILE takes the folder's name, not the file's. O_EXCL must stay out of these flags, since
// with O_TMPFILE it forbids linking the file to a name later.
bool StagedFile::makeUnnamed()
{
    // A file that has no name until it is whole: a process killed while writing it leaves nothing.
    m_file = FileDescriptor(
        openRetrying(folder(), m_folderName, O_TMPFILE | O_WRONLY | O_CLOEXEC | O_NOCTTY));
    return bool(m_file);
}

bool StagedFile::makeTemporary()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray temporary = temporaryBeside(m_name);
        m_file = FileDescriptor(openRetrying(
            folder(), temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
        if (m_file) {
            m_temporary = temporary;
            return true;
        }
        // Only a taken name is worth another try; other errors would come back with the next name
        // too.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool StagedFile::write(const char* data, qint64 size)
{
    while (size > 0 && !m_failed) {
        const ssize_t written = ::write(m_file.get(), data, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure, or the loop would never end. A short write is no
        // failure: when 60 of 100 bytes were taken, the next round writes the other 40.
        if (written <= 0) {
            m_failed = true;
            break;
        }
        data += written;
        size -= written;
    }
    return !m_failed;
}

// Linking never replaces a file. The callers read errno after a failure, where EEXIST means that
// the name is taken.
bool StagedFile::linkAs(const QByteArray& name) const
{
    if (!namingByDescriptorRefused) {
        if (::linkat(m_file.get(), "", folder(), name.constData(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != ENOENT && errno != EPERM)
            return false;
        namingByDescriptorRefused = true;
    }
    // The /proc entry is itself a symbolic link, so it must be followed to reach the open file.
    return ::linkat(AT_FDCWD, procNameOf(m_file.get()).constData(), folder(), name.constData(),
                    AT_SYMLINK_FOLLOW)
           == 0;
}

bool StagedFile::nameTemporary()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray temporary = temporaryBeside(m_name);
        if (linkAs(temporary)) {
            // Noted so that the destructor removes the name if the rename fails, and so that
            // another commit() goes straight to the rename.
            m_temporary = temporary;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool StagedFile::commit()
{
    if (!m_file || m_failed)
        return false;
    // Kept from before nameTemporary(), which fills the temporary name.
    const bool unnamed = m_temporary.isEmpty();
    if (unnamed && linkAs(m_name)) {
        m_committed = true;
        return true;
    }
    // A file of that name is replaced by a rename, which needs a name to rename.
    if (unnamed && (errno != EEXIST || !nameTemporary()))
        return false;
    if (::renameat(folder(), m_temporary.constData(), folder(), m_name.constData()) != 0)
        return false;
    // The temporary name is no longer this file's; without the flag the destructor would unlink
    // whatever bore it by then.
    m_committed = true;
    return true;
}

bool StagedFile::commitAsNew(const QString& name)
{
    if (!m_file || m_failed)
        return false;
    const QByteArray target = QFile::encodeName(name);
    // Both ways refuse a taken name in one step with the system, with no gap between a check and
    // the naming. After a refusal the file keeps its state, so the caller can try another name.
    const bool named = m_temporary.isEmpty()
                           ? linkAs(target)
                           : ::renameat2(folder(), m_temporary.constData(), folder(),
                                         target.constData(), RENAME_NOREPLACE)
                                 == 0;
    if (!named)
        return false;
    m_committed = true;
    return true;
}

} // namespace platform
