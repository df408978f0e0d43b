#include "tessaly/model/utils/fileremover.h"

#include <QFile>
#include <QMutexLocker>

CFileRemover::~CFileRemover()
{
    Stop();
}

void CFileRemover::RemoveFile(const QString& path)
{
    if (!QFile::exists(path) || QFile::remove(path))
        return;
    {
        const QMutexLocker lock(&m_mutex);
        m_pending.append(path);
    }
    start();
}

void CFileRemover::Stop()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_stop = true;
    }
    wait();
}

QStringList CFileRemover::DeleteAll(const QStringList& paths)
{
    QStringList failed;
    for (const QString& path : paths) {
        if (QFile::exists(path) && !QFile::remove(path))
            failed.append(path);
    }
    return failed;
}

void CFileRemover::run()
{
    for (;;) {
        {
            const QMutexLocker lock(&m_mutex);
            if (m_stop)
                return;
            m_pending = DeleteAll(m_pending);
            if (m_stop || m_pending.isEmpty())
                return;
        }
        msleep(kRetryIntervalMs);
    }
}
