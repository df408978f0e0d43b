#pragma once

#include "assetgen/engine/bundle.h"

namespace assetgen {

struct SearchPaths
{
    QString iconTheme;
    QString library; ///< Searched for a file that is not beside the manifest naming it.
};

/// Runs the manifest at `path`. Throws `Error`, which names the file and line at fault.
Bundle renderManifest(const QString& path, const SearchPaths& paths);

} // namespace assetgen
