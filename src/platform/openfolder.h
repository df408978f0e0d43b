#pragma once

#include "platform/export.h"
#include "platform/filedescriptor.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

/// Whether `name` names something in its folder and nothing beyond it: not empty, not "." or
/// "..", and without a "/" or a zero.
KAVREL_EXPORT bool isPlainName(const QString& name);

/// The folder at `path`, open to work in relative to it; nothing when what stands at the path
/// itself is a link or no folder. A link on the way to it is followed, as the user may have put one
/// there.
KAVREL_EXPORT FileDescriptor openFolder(const QString& path);

/// The folder `names` below the open folder `base`, opened one level at a time with no link
/// followed, so that what is done in it is done there even if a link is put in a folder's place
/// meanwhile. Nothing when a name is not a plain one, or a level is missing or is no folder.
KAVREL_EXPORT FileDescriptor openFolderBelow(int base, const QStringList& names);

/// Called with the open folder that holds a folder just made, whose new name is then in it.
using FolderMade = std::function<void(int holder)>;

/// The same, making each level that is missing.
KAVREL_EXPORT FileDescriptor makeFolderBelow(int base, const QStringList& names,
                                             const FolderMade& made = {});

/// Gives `name` in the open folder `folder` the name `newName` in the same folder, never over
/// something of that name: false, with nothing renamed, when there is one (`errno` EEXIST) or the
/// rename failed. With `folder` AT_FDCWD, the names are paths.
KAVREL_EXPORT bool renameInFolder(int folder, const QString& name, const QString& newName);

} // namespace platform
