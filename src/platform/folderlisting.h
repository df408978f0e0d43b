#pragma once

#include "platform/export.h"

#include <QString>

#include <optional>
#include <vector>

#include <sys/stat.h>

namespace platform {

/// A file, folder or other entry of a folder, as one lstat shows it.
struct FolderEntry
{
    QString name;
    struct stat status;
};

/// Everything that `folder` holds but "." and "..", each looked at where it stands, a link not
/// followed: one read of the folder and one lstat an entry, relative to the open folder. Cheaper
/// than a QDir listing, which makes a file information of each path and may look again. An entry
/// that is gone by the time it is looked at is left out; the order is the folder's own. Nothing
/// when the folder cannot be opened or read.
KAVREL_EXPORT std::optional<std::vector<FolderEntry>> listFolder(const QString& folder);

} // namespace platform
