#include "platform/namedlock.h"

#include "platform/runtimefile.h"

#include <QFile>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

NamedLock::NamedLock(const QString& name)
    : m_file(openRuntimeFile(name, QLatin1String(".lock")))
{}

void NamedLock::lock()
{
    lockFile(m_file, LOCK_EX);
}

bool NamedLock::tryLock()
{
    return lockFile(m_file, LOCK_EX | LOCK_NB);
}

void NamedLock::unlock()
{
    lockFile(m_file, LOCK_UN);
}

/// The kernel lists every flock() lock in /proc/locks as "n: FLOCK ADVISORY WRITE pid
/// major:minor:inode start end", the device numbers in hexadecimal.
bool NamedLock::isHeld() const
{
    struct stat file = {};
    if (!m_file || ::fstat(m_file.get(), &file) != 0)
        return false;
    const QByteArray identity = QByteArray::number(major(file.st_dev), 16).rightJustified(2, '0')
                                + ':'
                                + QByteArray::number(minor(file.st_dev), 16).rightJustified(2, '0')
                                + ':' + QByteArray::number(quint64(file.st_ino));

    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "FLOCK" && fields[5] == identity)
            return true;
    }
    return false;
}

} // namespace platform
