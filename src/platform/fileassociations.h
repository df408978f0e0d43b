#pragma once

#include "platform/export.h"

#include <QStringList>

namespace platform {

// File associations live in the registry under "Software\Classes", the user's before the machine's:
// an extension's key names a file type, whose "shell\<verb>\Command" holds a command line.

/// Makes the desktop follow the registry: a desktop file and a default for each associated
/// extension whose program is there. An extension that has lost its association, or whose
/// program has gone, goes back to its earlier program.
KAVREL_EXPORT bool mirrorFileAssociations();

/// Mirrors, and makes the extension's association the default again whatever the user chose since.
KAVREL_EXPORT bool reclaimFileType(const QString& extension);

/// The program and arguments that open files with this extension (".mp4"), with "%1" standing for
/// the file; empty when the registry has none.
KAVREL_EXPORT QStringList openCommandFor(const QString& extension);

/// The program of that command; empty too when the user has since chosen another on the desktop,
/// or when the program is gone.
KAVREL_EXPORT QString programOpening(const QString& extension);

} // namespace platform
