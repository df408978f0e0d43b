#include "backupfolder.h"

#include "platform/filereader.h"
#include "platform/openfolder.h"
#include "platform/stagedfile.h"

#include <QFile>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace fenlow {
namespace {

/// Opens a file to read, never a link; a pipe put in its place does not wait for a writer.
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr std::size_t kChunk = 64 * 1024;

/// The plain file `name` in the open folder, open to read.
platform::FileDescriptor openFileIn(int folder, const QString& name, struct stat& status)
{
    platform::FileDescriptor file(
        ::openat(folder, QFile::encodeName(name).constData(), kReadFlags));
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return file;
}

/// All of `from` into `to`, with its time of modification.
bool copyContent(int from, const struct stat& source, platform::StagedFile& to)
{
    // A file that grew since it was looked at is copied to its end.
    platform::FileReader reader(from, source.st_size);
    std::vector<char> chunk(kChunk);
    while (true) {
        const qint64 read = reader.read(chunk.data(), qint64(chunk.size()));
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (!to.write(chunk.data(), read))
            return false;
    }
    // A backup keeps the time of the file that it saves, as a copy by the file manager does.
    const timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
    ::futimens(to.handle(), times);
    return true;
}

} // namespace

CBackupFolder::CBackupFolder(const QString& pcLocation, QString name)
    : m_name(std::move(name))
    , m_sourceFolder(pcLocation)
    , m_backupFolder(pcLocation)
{}

bool CBackupFolder::backUp(const QStringList& folders, const QString& name)
{
    if (!platform::isPlainName(m_name) || !platform::isPlainName(name))
        return false;
    const auto sourceFolder = m_sourceFolder.openStillThere(folders);
    struct stat status = {};
    const platform::FileDescriptor source =
        sourceFolder ? openFileIn(sourceFolder->get(), name, status) : platform::FileDescriptor();
    if (!source)
        return false;

    // The names of the folders made for the backup must reach the disk with it.
    const auto noteMade = [this](int holder) { m_flushes.note(holder); };
    const auto backupFolder = m_backupFolder.make(QStringList{m_name} + folders, noteMade);
    if (!backupFolder)
        return false;
    platform::StagedFile backup(backupFolder, name);
    if (!backup.create(status.st_mode) || !copyContent(source.get(), status, backup)
        || !m_flushes.note(backup.handle()) || !backup.commit())
        return false;
    m_waiting.append(folders.join(u'/') + (folders.isEmpty() ? u""_qs : u"/"_qs) + name);
    return true;
}

QStringList CBackupFolder::putOnDisk()
{
    QStringList waiting = std::exchange(m_waiting, {});
    if (m_flushes.flush())
        return {};
    return waiting;
}

} // namespace fenlow
