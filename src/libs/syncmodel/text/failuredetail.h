#pragma once

// The second text of a failure entry in the sync log. Its first text says what failed and why,
// naming a file by its name only, so that the window at the end of a run shows it whole; the
// second says what the user can do, and holds the file's full path on a line of its own, which
// the log keeps and the window leaves out.

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// What to do, then the place of the file, each left out when empty; a place that is not a full
/// path adds nothing, since the name in the first text is all there is of it.
KAVREL_EXPORT QString failureDetail(const QString& remedy, const QString& place);

/// What a failure's second text tells the user: its lines other than a file's place.
KAVREL_EXPORT QString remedyOfDetail(const QString& detail);

} // namespace syncmodel
