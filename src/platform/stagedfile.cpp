#include "platform/stagedfile.h"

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
constexpr mode_t kNewFileMode = 0666; // narrowed by the process's umask

QString temporaryBeside(const QString& path)
{
    static constexpr char16_t kLetters[] =
        u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = path + u'.';
    for (int letter = 0; letter < 6; ++letter)
        name += QChar(kLetters[QRandomGenerator::global()->bounded(int(std::size(kLetters) - 1))]);
    return name;
}

QByteArray nameOf(int descriptor)
{
    return "/proc/self/fd/" + QByteArray::number(descriptor);
}

/// Gives the open file without a name the name `path`; false when a file has it.
bool linkAs(int descriptor, const QString& path)
{
    return ::linkat(AT_FDCWD, nameOf(descriptor).constData(), AT_FDCWD,
                    QFile::encodeName(path).constData(), AT_SYMLINK_FOLLOW)
           == 0;
}

} // namespace

StagedFile::StagedFile(QString path)
    : m_path(std::move(path))
{}

StagedFile::~StagedFile()
{
    if (!m_committed && !m_temporary.isEmpty()) {
        close();
        QFile::remove(m_temporary);
    }
}

bool StagedFile::create()
{
    if (!makeUnnamed() && !makeTemporary())
        return false;
    struct stat existing = {};
    if (::stat(QFile::encodeName(m_path).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(handle(), existing.st_mode & 07777);
    return true;
}

bool StagedFile::openDescriptor(int descriptor)
{
    if (QFile::open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    return false;
}

bool StagedFile::makeUnnamed()
{
    // A file that has no name until it is whole: a process killed while writing it leaves nothing.
    const QString folder = QFileInfo(m_path).path();
    const int descriptor = ::open(QFile::encodeName(folder).constData(),
                                  O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0 || !openDescriptor(descriptor))
        return false;
    m_unnamed = true;
    return true;
}

bool StagedFile::makeTemporary()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString temporary = temporaryBeside(m_path);
        const int descriptor = ::open(QFile::encodeName(temporary).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
            return false;
        m_temporary = temporary;
        if (openDescriptor(descriptor))
            return true;
        QFile::remove(temporary);
        m_temporary.clear();
        return false;
    }
    return false;
}

bool StagedFile::nameTemporary()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString temporary = temporaryBeside(m_path);
        if (linkAs(handle(), temporary)) {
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
    if (!isOpen() || error() != QFileDevice::NoError || !flush())
        return false;
    if (m_unnamed && linkAs(handle(), m_path)) {
        m_committed = true;
        return true;
    }
    // A file of that name is replaced by a rename, which needs a name to rename.
    if (m_unnamed && (errno != EEXIST || !nameTemporary()))
        return false;
    if (std::rename(QFile::encodeName(m_temporary).constData(),
                    QFile::encodeName(m_path).constData())
        != 0)
        return false;
    m_committed = true;
    return true;
}

} // namespace platform
