#pragma once

#include <QString>

namespace glimmet {

enum class FolderTreeResult { Made, Failed, Denied };

/// Makes a PC folder with every missing folder above it; an existing folder is made already.
/// Denied when the system refuses access on the way, Failed for any other reason, such as a plain
/// file where a folder should be. What was made before a failure stays.
FolderTreeResult makeFolderTree(const QString& path);

} // namespace glimmet
