#include "flickwell/core/collection/folderscan.h"

#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/durationstore.h"

#include <QDir>

#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace flickwell {
namespace {

struct Entry
{
    QByteArray name;
    struct stat status;
};

/// The video suffixes as bytes: most names of a tree are not videos, and not worth decoding.
const std::vector<QByteArray>& videoSuffixBytes()
{
    static const std::vector<QByteArray> suffixes = [] {
        std::vector<QByteArray> bytes;
        for (const QString& suffix : videoSuffixes())
            bytes.push_back(suffix.toLatin1());
        return bytes;
    }();
    return suffixes;
}

bool isVideoName(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return false;
    for (const QByteArray& suffix : videoSuffixBytes()) {
        if (qstricmp(dot + 1, suffix.constData()) == 0)
            return true;
    }
    return false;
}

/// The videos and the folders, newest first. QDir would ask the disk about every other file too,
/// and those are most of a tree.
std::vector<Entry> listCandidates(const QByteArray& folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder), closedir);
    if (!listing)
        return {};

    std::vector<Entry> entries;
    while (const dirent* entry = readdir(listing.get())) {
        if (entry->d_name[0] == '.')
            continue;
        const bool isVideo = isVideoName(entry->d_name);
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

/// `folder` ends with a separator.
void scanTree(const QByteArray& folder, const std::function<void(CachedFile)>& found,
              const std::stop_token& stop)
{
    const std::vector<Entry> entries = listCandidates(folder);
    for (const auto& [name, status] : entries) {
        if (!S_ISDIR(status.st_mode) && !stop.stop_requested())
            found({.path = QFile::decodeName(folder + name),
                   .stamp = DurationStore::stampOf(status)});
    }
    for (const auto& [name, status] : entries) {
        if (S_ISDIR(status.st_mode) && !stop.stop_requested())
            scanTree(folder + name + '/', found, stop);
    }
}

} // namespace

void scanFolder(const QString& folder, const std::function<void(CachedFile)>& found,
                std::stop_token stop)
{
    const QByteArray top = QFile::encodeName(QDir(folder).absolutePath());
    scanTree(top.endsWith('/') ? top : top + '/', found, stop);
}

} // namespace flickwell
