#pragma once

#include "corbane/shell/itemidlist.h"
#include "platform/export.h"

// What the desktop knows about files and folders. These functions may be called from any thread,
// and answer a failure with an empty text or false.

KAVREL_EXPORT QString displayNameOfPath(const QString& path);
KAVREL_EXPORT QString displayNameOfItem(ItemIdSpan item);
/// Such as "plain text document". Judged by the name alone, so no file is read.
KAVREL_EXPORT QString typeNameOfPath(const QString& path);
KAVREL_EXPORT QString typeNameOfItem(ItemIdSpan item);

/// Whether the folder holds a folder whose name does not start with a dot.
KAVREL_EXPORT bool hasSubfolders(const QString& path);
/// False only when writing is known to be refused; true for a path that does not exist.
KAVREL_EXPORT bool isWritable(const QString& path);
/// The absolute path that a symbolic link points to, whether or not anything is there.
KAVREL_EXPORT QString shortcutTargetPath(const QString& shortcut);
/// Moves the file or folder to the trash without asking.
KAVREL_EXPORT bool moveToRecycleBin(const QString& path);
