/*
 * Finds names regardless of case through one index per folder, built at the first search and kept
 * while the folder's time of change equals the one stored with it. Code that changes a folder
 * itself reports the names with add() or remove() and then calls settled(), which takes over the
 * new time without a walk. One mutex guards the indexes and the count of uses, and is held during
 * a walk as well.
 */
#include "virtualphone/files/foldernames.h"

#include <QDirIterator>
#include <QFile>

#include <chrono>
#include <ctime>

#include <sys/stat.h>

namespace virtualphone {
namespace {

/// Longer than a tick of the clock by which the system stamps changes.
constexpr std::int64_t kStampGrain =
    std::chrono::nanoseconds(std::chrono::milliseconds(20)).count();
/// The time of change of a folder that cannot be looked at, which no index is current with.
constexpr std::int64_t kUnknown = std::numeric_limits<std::int64_t>::max();

std::int64_t nanosecondsOf(const timespec& time)
{
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

/// One stat of the folder, which the index is looked at by before each search.
std::int64_t changeOf(const QString& folder)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return kUnknown;
    return nanosecondsOf(status.st_mtim);
}

std::int64_t now()
{
    // The wall clock, because build() subtracts a file time from it.
    timespec time = {};
    ::clock_gettime(CLOCK_REALTIME, &time);
    return nanosecondsOf(time);
}

} // namespace

FolderNames& FolderNames::instance()
{
    static FolderNames names;
    return names;
}

FolderNames::Use::Use()
{
    FolderNames& names = instance();
    const std::lock_guard lock(names.m_mutex);
    ++names.m_uses;
}

FolderNames::Use::~Use()
{
    FolderNames& names = instance();
    const std::lock_guard lock(names.m_mutex);
    // Uses may overlap: with two running, the first to end leaves 1 and the indexes stay.
    if (--names.m_uses == 0)
        names.m_folders = {};
}

FolderNames::Index FolderNames::build(const QString& folder)
{
    Index index;
    // Read before the walk: a change made during it gives the folder a later time, and the next
    // search builds again.
    const std::int64_t changed = changeOf(folder);
    // A folder changed 5 ms ago is stored with kNever, which matches no real time, so the next
    // search walks it again; one changed 30 ms ago keeps its time. A folder that cannot be looked
    // at gets kNever too.
    const bool isSettled = changed != kUnknown && now() - changed > kStampGrain;
    index.changed = isSettled ? changed : kNever;
    QDirIterator entries(folder, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot
                                     | QDir::NoSymLinks);
    while (entries.hasNext())
        put(index, entries.nextFileInfo().fileName());
    return index;
}

void FolderNames::put(Index& index, const QString& name)
{
    const CaselessName key{name};
    // QSet::insert() keeps an equal element that is already there, so without this "Photo.jpg"
    // would leave the old spelling "photo.jpg" in place.
    index.names.remove(key);
    index.names.insert(key);
}

QString FolderNames::find(const QString& folder, const QString& name)
{
    return find(folder, name, changeOf(folder));
}

QString FolderNames::find(const QString& folder, const QString& name, const struct stat& status)
{
    return find(folder, name, nanosecondsOf(status.st_mtim));
}

QString FolderNames::find(const QString& folder, const QString& name, std::int64_t changed)
{
    const std::lock_guard lock(m_mutex);
    auto found = m_folders.find(folder);
    // Tests for a different time, not a later one, so that a time set back also leads to a new
    // walk.
    if (found == m_folders.end() || found->changed != changed)
        found = m_folders.insert(folder, build(folder));
    const auto named = found->names.constFind(CaselessName{name});
    return named == found->names.cend() ? QString() : named->name;
}

void FolderNames::add(const QString& folder, const QString& name)
{
    const std::lock_guard lock(m_mutex);
    // A folder without an index needs nothing, since its first search reads the names from disk.
    if (const auto found = m_folders.find(folder); found != m_folders.end())
        put(*found, name);
}

void FolderNames::remove(const QString& folder, const QString& name)
{
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_folders.find(folder); found != m_folders.end())
        found->names.remove(CaselessName{name});
}

void FolderNames::settled(const QString& folder)
{
    settled(folder, changeOf(folder));
}

void FolderNames::settled(const QString& folder, const struct stat& status)
{
    settled(folder, nanosecondsOf(status.st_mtim));
}

void FolderNames::settled(const QString& folder, std::int64_t changed)
{
    const std::lock_guard lock(m_mutex);
    // Only the time is replaced. Names not yet reported by then would stay wrong in the index
    // until the folder changes again or is forgotten.
    if (const auto found = m_folders.find(folder); found != m_folders.end())
        found->changed = changed;
}

void FolderNames::forget(const QString& folder)
{
    const std::lock_guard lock(m_mutex);
    m_folders.remove(folder);
}

} // namespace virtualphone
