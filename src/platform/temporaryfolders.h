#pragma once

// Folders of a call's own inside the user's private temporary folder, for files that it writes
// and removes before it returns. A process that is killed while it holds one leaves it behind;
// the folder's name carries the process's id, so that a later process of the same kind finds
// and removes it.

#include "platform/export.h"

#include <QString>

namespace platform {

/// The path of a new folder, "PREFIX-PROCESS-UNIQUE" inside the temporary folder; not made yet.
KAVREL_EXPORT QString newTemporaryFolderPath(const QString& prefix);

/// Removes, with what they hold, the folders of that prefix whose processes no longer run.
KAVREL_EXPORT void removeAbandonedTemporaryFolders(const QString& prefix);

} // namespace platform
