#pragma once

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// Every folder of `relative` below `base` ("\" and "/" both separate), which must exist:
/// 0, or the errno of the first folder that could not be made.
KAVREL_EXPORT int CreateDirectoryPath(const QString& base, const QString& relative);

/// The file beside a partnership's settings file at `settingsPath` in which the SyncML server
/// keeps the phone's identifiers of a session cut short. It belongs to that partnership and goes
/// when the partnership goes.
KAVREL_EXPORT QString KeptPairsPathOf(const QString& settingsPath);

/// The file beside a partnership's settings file at `settingsPath` in which the SyncML server
/// keeps the anchors that the profile held before its own. It too goes with the partnership.
KAVREL_EXPORT QString PreviousAnchorsPathOf(const QString& settingsPath);

} // namespace syncmodel
