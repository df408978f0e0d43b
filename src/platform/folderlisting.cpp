/*
 * Reads a folder through one open stream and looks at each entry relative to it, so the folder
 * stays the same one even if its path is renamed meanwhile.
 */
#include "platform/folderlisting.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>

namespace platform {
namespace {

bool isDotOrDotDot(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

} // namespace

std::optional<std::vector<FolderEntry>> listFolder(const QString& folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(
        ::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!listing)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    while (true) {
        // readdir() returns null both at the end and on failure, and only errno tells which. A
        // failed fstatat() below sets it too, so it is cleared before each read.
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (!entry)
            break;
        if (isDotOrDotDot(entry->d_name))
            continue;
        struct stat status = {};
        if (::fstatat(::dirfd(listing.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // What QFile::decodeName() gives here, where file names are UTF-8, without a decoder
        // made for each name.
        entries.push_back({QString::fromUtf8(entry->d_name), status});
    }
    // A read that fails midway gives nothing rather than part of the list.
    if (errno != 0)
        return std::nullopt;
    return entries;
}

} // namespace platform
