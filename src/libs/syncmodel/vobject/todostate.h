#pragma once

// Whether a to-do that the PC's side of a synchronisation holds is done: a phone says that one
// done with no date at all is done by its STATUS alone, with no COMPLETED beside it.

#include "syncmodel/vobject/data.h"

#include "platform/export.h"

namespace syncmodel {

/// Whether the to-do says that it is done by its status alone: a STATUS of COMPLETED and no
/// COMPLETED, as a phone gives a to-do done with no date.
KAVREL_EXPORT bool IsDoneByStatusAlone(const CvData& data);

} // namespace syncmodel
