#include "platform/stagedpath.h"

#include "platform/writermarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kNameAttempts = 100;
constexpr int kRandomLetters = 6;
constexpr mode_t kNewFileMode = 0666; // narrowed by the process's umask
constexpr mode_t kPermissionBits = 07777;

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
/// Marks a file as a stage of ours while it is one, so that no file of the user's is ever taken
/// for an abandoned stage, whatever its name. Where a file system keeps no such marks, no stage
/// is ever taken away.
constexpr char kStageMark[] = "user.kavrel.stage";
/// What a media engine writes beside the file that it makes, and takes away when it closes it.
constexpr QLatin1StringView kEngineScratchSuffix(".tmp");

QString randomLetters()
{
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

/// Matches the names that stageName() gives, whatever the target.
QRegularExpression stageNames()
{
    const QString letters =
        QStringLiteral("[%1]{%2}").arg(QLatin1StringView(kLetters)).arg(kRandomLetters);
    return QRegularExpression(QStringLiteral("\\A\\..+-%1(\\.[^.]+)?\\z").arg(letters));
}

/// Makes the file locked and marked before it has a name, so that a writer killed at any moment
/// leaves no stage that a sweep would keep. -1 when the name was taken or the folder refused it,
/// with errno telling so; -2 where the file system cannot make a file without a name or give it
/// one.
int createNamedLocked(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    const int descriptor = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0)
        return errno == EOPNOTSUPP || errno == EISDIR ? -2 : -1;
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(descriptor);
    if (!lockAndMark(descriptor, kStageMark)
        || ::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, QFile::encodeName(path).constData(),
                    AT_SYMLINK_FOLLOW)
               != 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return error == EEXIST ? -1 : -2;
    }
    return descriptor;
}

/// Makes the file and locks it; -1 when the name was taken or the folder refused it, with errno
/// telling which.
int createLocked(const QString& path)
{
    if (const int descriptor = createNamedLocked(path); descriptor != -2)
        return descriptor;
    const QByteArray name = QFile::encodeName(path);
    int descriptor = -1;
    do {
        descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return -1;
    if (!lockAndMark(descriptor, kStageMark) || !stillNamed(descriptor, name)) {
        ::close(descriptor);
        errno = EEXIST;
        return -1;
    }
    return descriptor;
}

/// A media engine's scratch file beside an abandoned stage: a file of this user's, never a link.
void removeScratchOf(const QString& stagePath)
{
    const QByteArray name = QFile::encodeName(stagePath + kEngineScratchSuffix);
    struct stat scratch = {};
    if (::lstat(name.constData(), &scratch) == 0 && S_ISREG(scratch.st_mode)
        && scratch.st_uid == ::geteuid()) {
        ::unlink(name.constData());
    }
}

/// Takes away what writers that were killed left in `folder`: the stages that no one holds, each
/// with the engine's scratch file beside it.
void sweepAbandonedStages(const QString& folderPath)
{
    const QDir folder(folderPath);
    const QRegularExpression stages = stageNames();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : entries) {
        const QString path = folder.filePath(name);
        if (stages.match(name).hasMatch() && removeIfAbandoned(path, kStageMark))
            removeScratchOf(path);
    }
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
    sweepAbandonedStages(targetInfo.path());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString candidate = stageName(targetInfo);
        m_descriptor = createLocked(candidate);
        if (m_descriptor >= 0) {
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
    ::fremovexattr(m_descriptor, kStageMark);
    if (::fsync(m_descriptor) != 0 || ::rename(stage.constData(), target.constData()) != 0)
        return false;
    m_path.clear();
    release();
    return true;
}

void StagedPath::discard()
{
    if (m_path.isEmpty())
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
    release();
}

void StagedPath::release()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

} // namespace platform
