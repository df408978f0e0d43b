#include "platform/stagedpath.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kNameAttempts = 100;
constexpr int kRandomLetters = 6;
constexpr mode_t kNewFileMode = 0666; // narrowed by the process's umask
constexpr mode_t kPermissionBits = 07777;

QString randomLetters()
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString letters;
    for (int letter = 0; letter < kRandomLetters; ++letter)
        letters += kLetters[QRandomGenerator::global()->bounded(int(std::size(kLetters) - 1))];
    return letters;
}

/// ".name-XXXXXX.suffix" in the target's folder.
QString stageName(const QFileInfo& target)
{
    const QString suffix = target.suffix();
    const QString stem = suffix.isEmpty() ? target.fileName() : target.completeBaseName();
    const QString name = u'.' + stem + u'-' + randomLetters();
    return target.path() + u'/' + (suffix.isEmpty() ? name : name + u'.' + suffix);
}

/// Makes the file; false when the name was taken or the folder refused it.
bool createExclusive(const QString& path)
{
    int descriptor = -1;
    do {
        descriptor = ::open(QFile::encodeName(path).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

bool flushToDisk(const QByteArray& path)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool flushed = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return flushed;
}

/// A link is followed, so that the file it leads to gets the new content and the link stays.
QString followingLinks(const QString& target)
{
    const QFileInfo info(target);
    if (!info.isSymLink())
        return target;
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.symLinkTarget() : resolved;
}

} // namespace

StagedPath::StagedPath(QString target)
    : m_target(followingLinks(target))
{
    if (m_target.isEmpty())
        return;
    const QFileInfo targetInfo(m_target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString candidate = stageName(targetInfo);
        if (createExclusive(candidate)) {
            m_path = candidate;
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

StagedPath::~StagedPath()
{
    discard();
}

bool StagedPath::commit()
{
    if (m_path.isEmpty())
        return false;
    const QByteArray stage = QFile::encodeName(m_path);
    const QByteArray target = QFile::encodeName(m_target);

    struct stat replaced = {};
    if (::stat(target.constData(), &replaced) == 0
        && ::chmod(stage.constData(), replaced.st_mode & kPermissionBits) != 0) {
        return false;
    }
    if (!flushToDisk(stage) || ::rename(stage.constData(), target.constData()) != 0)
        return false;
    m_path.clear();
    return true;
}

void StagedPath::discard()
{
    if (m_path.isEmpty())
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
}

} // namespace platform
