#pragma once

#include "platform/export.h"

#include <QString>
#include <QVariant>

namespace platform {

/// The folder of the suite's programs and libraries, wherever the tree has been copied.
KAVREL_EXPORT QString suiteFolder();

/// The suite's "resource" folder, which holds the theme modules.
KAVREL_EXPORT QString resourceFolder();

/// The suite's "lang" folder, which holds the language modules.
KAVREL_EXPORT QString languageFolder();

/// The language that a program loads its language modules in: `stored`, the installation's
/// "Current Language", or English ("eng"), which every installation carries, when the value is
/// missing, empty, not a text, or more than a plain name.
KAVREL_EXPORT QString languageOrEnglish(const QVariant& stored);

/// The file or folder that `path` names, in any letter case and with "\" or "/" between its
/// names, as callers that upper-case paths or build them the Windows way have it; an exact
/// spelling wins over another letter case. A relative path starts at the suite's folder.
/// Empty when there is none.
KAVREL_EXPORT QString findPath(const QString& path);

/// The suite's program of that name ("Ferrule.exe" or "Ferrule", in any letter case), or an empty
/// text. A name with a folder is looked for there; a relative folder starts at the suite's.
KAVREL_EXPORT QString findProgram(const QString& name);

/// Likewise for a library or plug-in: "Sarvel.dll" finds "libSarvel.so" or "Sarvel.so".
KAVREL_EXPORT QString findLibrary(const QString& name);

} // namespace platform
