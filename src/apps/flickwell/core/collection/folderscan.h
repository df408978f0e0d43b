#pragma once

#include "flickwell/core/collection/cachefiles.h"

#include <functional>
#include <stop_token>

namespace flickwell {

/// Calls `found` with the path and the stamp of every video in a tree: a folder's files, newest
/// first, and then its folders. Empty files, hidden entries and symbolic links are left out.
void scanFolder(const QString& folder, const std::function<void(CachedFile)>& found,
                std::stop_token stop = {});

} // namespace flickwell
