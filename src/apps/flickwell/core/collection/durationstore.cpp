/*
 * Answers how long a video plays, from the cache file where it can and from the converter where it
 * must. A background task reads the cache, and the first lookup waits for it in known(), which
 * moves the result into the table. New answers go into the table and into a list of unsaved ones,
 * which save() merges into the file.
 */
#include "flickwell/core/collection/durationstore.h"

#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/media/videoconverter.h"

#include <QFile>

#include <sys/stat.h>

namespace flickwell {

// readKnown() is static and touches no member, so it can run while the rest of the object is still
// being built.
DurationStore::DurationStore()
    : m_loading(std::async(std::launch::async, &DurationStore::readKnown))
{}

DurationStore::Known DurationStore::readKnown()
{
    Known known;
    for (const CachedFile& file :
         readFileList(FileManager::myCollectionCachePath(), kDurationsSection))
        known.insert(file.path, file);
    return known;
}

DurationStore::Known& DurationStore::known()
{
    // get() leaves the future invalid, so the result is taken once, and from then on valid() tells
    // that the table is filled.
    if (m_loading.valid())
        m_known = m_loading.get();
    return m_known;
}

bool DurationStore::isLoaded() const
{
    return !m_loading.valid()
           || m_loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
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
    const auto entry = known().constFind(path);
    // An entry without a stamp is accepted for whatever version of the file is there now.
    if (entry != m_known.cend() && (entry->stamp.isEmpty() || entry->stamp == stamp))
        return entry->duration;

    const CachedFile file{path, Kavrel_API::VideoConverter::instance()->durationSeconds(path),
                          stamp};
    m_known.insert(path, file);
    m_unsaved.append(file);
    return file.duration;
}

bool DurationStore::save()
{
    // The list is emptied as it is handed over, so the destructor's save does not write the same
    // entries again.
    return m_unsaved.isEmpty()
           || FileManager::saveMyCollectionScanResults(std::exchange(m_unsaved, {}),
                                                       /*overwrite=*/false);
}

} // namespace flickwell
