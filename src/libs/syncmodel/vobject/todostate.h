#pragma once

// Whether a to-do that the PC's side of a synchronisation holds is done: a phone says that one
// done with no date at all is done by its STATUS alone, with no COMPLETED beside it.

#include "syncmodel/vobject/data.h"

#include "platform/export.h"

#include <optional>

namespace syncmodel {

/// Whether a to-do's STATUS value says that it is done, in any case and with blanks around it.
KAVREL_EXPORT bool IsDoneStatus(const QString& status);

/// Whether the to-do says that it is done by its status alone: a STATUS of COMPLETED and no
/// COMPLETED, as a phone gives a to-do done with no date.
KAVREL_EXPORT bool IsDoneByStatusAlone(const CvData& data);

/// Whether the to-do says that it is done: by its COMPLETED, done where that holds a time and
/// open again where it is empty, or where it carries none, by its STATUS. None where it says
/// neither, and a store leaves its own state as it is.
KAVREL_EXPORT std::optional<bool> DoneStateOf(const CvData& data);

} // namespace syncmodel
