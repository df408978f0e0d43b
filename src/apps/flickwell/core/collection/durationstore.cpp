#include "flickwell/core/collection/durationstore.h"

#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/media/videoconverter.h"

#include <QFile>

#include <sys/stat.h>

namespace flickwell {

DurationStore::DurationStore()
{
    for (const CachedFile& file :
         readFileList(FileManager::myCollectionCachePath(), kDurationsSection))
        m_known.insert(file.path, file);
}

QString DurationStore::stampOf(const struct stat& status)
{
    return QString::number(status.st_size) + '@' + QString::number(status.st_mtime);
}

int DurationStore::durationOf(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path), &status) == 0 ? durationOf(path, stampOf(status)) : 0;
}

int DurationStore::durationOf(const QString& path, const QString& stamp)
{
    const auto known = m_known.constFind(path);
    if (known != m_known.cend() && (known->stamp.isEmpty() || known->stamp == stamp))
        return known->duration;

    const CachedFile file{path, Kavrel_API::VideoConverter::instance()->durationSeconds(path),
                          stamp};
    m_known.insert(path, file);
    m_unsaved.append(file);
    return file.duration;
}

bool DurationStore::save()
{
    if (m_unsaved.isEmpty())
        return true;

    QSet<QString> renewed;
    for (const CachedFile& file : std::as_const(m_unsaved))
        renewed.insert(file.path);

    // Read again under the lock, so that no store loses what another has saved meanwhile.
    static QMutex fileLock;
    const QMutexLocker locker(&fileLock);
    const QString path = FileManager::myCollectionCachePath();
    QList<CachedFile> files = readFileList(path, kDurationsSection);
    files.removeIf([&](const CachedFile& file) { return renewed.contains(file.path); });
    return writeFileList(path, kDurationsSection, files + std::exchange(m_unsaved, {}));
}

} // namespace flickwell
