#pragma once

#include "flickwell/core/collection/cachefiles.h"

#include <QHash>

#include <future>

struct stat;

namespace flickwell {

/// The playing times of videos on the PC. The media engine is asked once for each version of a
/// file; its answers are kept in MyCollectionCache.xml, which is read once and written once per
/// store, not once per video. One object serves one thread, and several may work at the same time.
class DurationStore
{
public:
    /// Starts reading the cache file, which the first question waits for.
    DurationStore();
    ~DurationStore() { save(); }
    Q_DISABLE_COPY_MOVE(DurationStore)

    /// In seconds; 0 for a file that cannot be read.
    int durationOf(const QString& path);
    /// For a caller that has the file's stamp already.
    int durationOf(const QString& path, const QString& stamp);
    /// Adds what was read since the last time to the cache file.
    bool save();
    /// Whether a question would be answered without waiting for the cache file.
    bool isLoaded() const;

    /// Tells one version of a file from the next.
    static QString stampOf(const struct stat& status);

private:
    using Known = QHash<QString, CachedFile>;

    static Known readKnown();
    Known& known();

    std::future<Known> m_loading;
    Known m_known;
    QList<CachedFile> m_unsaved;
};

} // namespace flickwell
