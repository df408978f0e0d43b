// FileManager's walk through a folder tree in search of videos.

#include "flickwell/core/collection/durationstore.h"
#include "flickwell/core/collection/filemanager.h"

#include <QDir>

#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace flickwell {
namespace {

struct Entry
{
    QByteArray name;
    struct stat status;
};

/// One name pattern, as bytes: most names of a tree are not videos, and not worth decoding.
class NamePattern
{
public:
    explicit NamePattern(const QString& pattern)
        : m_pattern(QFile::encodeName(pattern))
    {
        // "*.avi" and its like, which are all that scans ask for, need no wildcard matching.
        const QByteArray rest = m_pattern.mid(1);
        if (m_pattern.startsWith("*.") && !rest.contains('*') && !rest.contains('?')
            && !rest.contains('['))
            m_ending = rest;
    }

    bool matches(const char* name) const
    {
        if (m_ending.isEmpty())
            return fnmatch(m_pattern.constData(), name, FNM_CASEFOLD) == 0;
        const size_t length = std::strlen(name);
        const size_t ending = size_t(m_ending.size());
        return length > ending && qstricmp(name + length - ending, m_ending.constData()) == 0;
    }

private:
    QByteArray m_pattern;
    /// With its dot; empty for a pattern that needs matching.
    QByteArray m_ending;
};

std::vector<NamePattern> namePatternsOf(const QString& patterns)
{
    std::vector<NamePattern> parsed;
    for (const QString& pattern : patterns.split(',', Qt::SkipEmptyParts))
        parsed.emplace_back(pattern);
    return parsed;
}

/// One scan: the walk, and the durations of what it finds.
class FolderWalk
{
public:
    FolderWalk(QList<CachedFile>& found, const QString& patterns, DurationStore& durations,
               const FileManager::ScanReport& report, std::stop_token stop)
        : m_found(found)
        , m_patterns(namePatternsOf(patterns))
        , m_durations(durations)
        , m_report(report)
        , m_stop(std::move(stop))
    {}

    /// `folder` ends with a separator.
    void walk(const QByteArray& folder);
    /// Measures the videos that wait for the known durations to be read.
    void measureWaiting();

private:
    bool matches(const char* name) const;
    std::vector<Entry> candidates(const QByteArray& folder) const;
    void take(const QByteArray& path, const struct stat& status);

    QList<CachedFile>& m_found;
    const std::vector<NamePattern> m_patterns;
    DurationStore& m_durations;
    const FileManager::ScanReport& m_report;
    const std::stop_token m_stop;
    /// The walk goes on while the known durations are read, so that the two overlap.
    QList<CachedFile> m_waiting;
};

bool FolderWalk::matches(const char* name) const
{
    return std::ranges::any_of(
        m_patterns, [name](const NamePattern& pattern) { return pattern.matches(name); });
}

/// The videos and the folders, newest first. QDir would ask the disk about every other file too,
/// and those are most of a tree.
std::vector<Entry> FolderWalk::candidates(const QByteArray& folder) const
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder), closedir);
    if (!listing)
        return {};

    std::vector<Entry> entries;
    while (const dirent* entry = readdir(listing.get())) {
        if (entry->d_name[0] == '.')
            continue;
        const bool isVideo = matches(entry->d_name);
        if (!isVideo && entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
            continue;

        struct stat status = {};
        if (fstatat(dirfd(listing.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(status.st_mode) || (isVideo && S_ISREG(status.st_mode) && status.st_size > 0))
            entries.push_back({entry->d_name, status});
    }
    std::ranges::stable_sort(entries, std::greater(), [](const Entry& entry) {
        return std::pair(entry.status.st_mtim.tv_sec, entry.status.st_mtim.tv_nsec);
    });
    return entries;
}

void FolderWalk::walk(const QByteArray& folder)
{
    const std::vector<Entry> entries = candidates(folder);
    for (const auto& [name, status] : entries) {
        if (!S_ISDIR(status.st_mode) && !m_stop.stop_requested())
            take(folder + name, status);
    }
    for (const auto& [name, status] : entries) {
        if (S_ISDIR(status.st_mode) && !m_stop.stop_requested())
            walk(folder + name + '/');
    }
}

void FolderWalk::take(const QByteArray& path, const struct stat& status)
{
    m_waiting.append({.path = QFile::decodeName(path), .stamp = DurationStore::stampOf(status)});
    if (m_durations.isLoaded())
        measureWaiting();
}

void FolderWalk::measureWaiting()
{
    for (const CachedFile& video : std::as_const(m_waiting)) {
        if (m_stop.stop_requested())
            break;
        m_found.append({video.path, m_durations.durationOf(video.path, video.stamp)});
        if (m_report)
            m_report(m_found.constLast());
    }
    m_waiting.clear();
}

} // namespace

void FileManager::scanFolder(QList<CachedFile>& found, const QString& folder,
                             const QString& patterns, DurationStore& durations,
                             const ScanReport& report, std::stop_token stop)
{
    FolderWalk scan(found, patterns, durations, report, std::move(stop));
    const QByteArray top = QFile::encodeName(QDir(folder).absolutePath());
    scan.walk(top.endsWith('/') ? top : top + '/');
    scan.measureWaiting();
}

} // namespace flickwell
